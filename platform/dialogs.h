#pragma once

#include <functional>

class QDialog;

namespace platform {

// Runs a dialog of the program modally and returns its result (QDialog::Accepted or Rejected).
// Tests fill in and answer the dialog instead of a user: the function set for testing gets the
// dialog, already shown, and returns the result. An empty function restores the modal run.
int runDialog(QDialog& dialog);

using DialogForTesting = std::function<int(QDialog& dialog)>;
void setDialogForTesting(DialogForTesting answer);

} // namespace platform
