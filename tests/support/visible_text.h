#pragma once

// What a person can read: whether every text a window shows is drawn whole, measured in the font and
// with the room each control really gives its text.
#include <QStringList>

class QLineEdit;
class QWidget;

namespace testing_support {

// Every text of a visible control under `root` that is not drawn whole: its width (and height) in
// the control's own font exceeds the room the control gives it. Empty when every text fits.
// Each entry names the control and the text, for failure messages.
//
// Covered: labels (alignment, margin, indent, word wrap), line edits (the contents rect less the
// text margins), combo boxes (the current text in the edit part), push buttons, radio buttons and
// check boxes (after their indicator and spacing), group box captions, tab bar tabs, menu bar items
// and the items of their menus, and every line of a read-only plain-text memo against its
// viewport (no sideways scrolling needed). A text that fits its control but runs past the edge of
// a containing widget is cut there too, and is reported.
QStringList clippedTexts(QWidget* root);

struct ClipCheckOptions {
    // Text the user types may run past an input field's edge by design (the field scrolls); the
    // random walk types such texts, so it leaves editable fields out.
    bool skipEditableFields = false;
};
QStringList clippedTexts(QWidget* root, const ClipCheckOptions& options);

// Every visible line edit under `root` that has not the focus and shows its text from somewhere
// other than its start (a long text scrolled to its end): what it shows, for failure messages.
// Empty when each such field shows its first character at its left edge.
QStringList fieldsNotShowingTheirStart(QWidget* root);

// The part of a line edit's text that it shows, from its first visible character to its last.
QString shownPartOf(QLineEdit* edit);

} // namespace testing_support
