#include "platform/dialogs.h"

#include <QDialog>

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

} // namespace platform
