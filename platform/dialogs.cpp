#include "platform/dialogs.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

DialogForTesting& dialogForTesting()
{
    static DialogForTesting instance;
    return instance;
}

} // namespace

int runDialog(QDialog& dialog)
{
    if (dialogForTesting()) {
        dialog.show();
        const int result = dialogForTesting()(dialog);
        dialog.hide();
        return result;
    }
    return dialog.exec();
}

void setDialogForTesting(DialogForTesting answer)
{
    dialogForTesting() = std::move(answer);
}

void resizeWithinScreen(QWidget& window, const QSize& designed)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(designed);
        return;
    }
    // A window manager's frame and title bar are not known before the window is shown: room is left for them.
    constexpr int kFrame = 8, kTitleBar = 32;
    const QSize room = screen->availableGeometry().size() - QSize(2 * kFrame, kTitleBar + kFrame);
    window.resize(designed.boundedTo(room).expandedTo(window.minimumSizeHint().boundedTo(room)));
}

} // namespace platform
