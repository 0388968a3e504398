#pragma once

#include <functional>

class QDialog;
class QSize;
class QWidget;

namespace platform {

// Runs a dialog of the program modally and returns its result (QDialog::Accepted or Rejected).
// Tests fill in and answer the dialog instead of a user: the function set for testing gets the
// dialog, already shown, and returns the result. An empty function restores the modal run.
int runDialog(QDialog& dialog);

using DialogForTesting = std::function<int(QDialog& dialog)>;
void setDialogForTesting(DialogForTesting answer);

// Gives a window laid out by Qt's layouts the size it was designed for, or less where the screen's
// free area (at the scale in force) is smaller, leaving room for the window's frame.
void resizeWithinScreen(QWidget& window, const QSize& designed);

} // namespace platform
