#include "platform/errorbox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {
ErrorSink& sink()
{
    static ErrorSink instance;
    return instance;
}
} // namespace

void setErrorSinkForTesting(ErrorSink newSink)
{
    sink() = std::move(newSink);
}

void showError(const QString& message)
{
    if (sink()) {
        sink()(message);
        return;
    }
    // Parented to the active window so it stays in front of it and blocks only this program.
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // a typed "<b>x</b>" appears as typed
    box.exec();
}

} // namespace platform
