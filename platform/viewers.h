#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

namespace platform {

// Read-only views of what the program ships: a picture and a page of text. Each reads or lays out
// its content when it is first shown or asked for rather than when it is created, as most windows
// are created at start-up and many are never opened.

// A picture stretched to fill the control, read from the program's content when it is first shown
// or asked for, rather than when it is created.
class Picture : public QLabel {
    Q_OBJECT
public:
    Picture(QWidget* parent, const QString& objectName, const QString& resourcePath);
    QPixmap picture(); // loads it if the window has not been shown yet

protected:
    bool event(QEvent* event) override;

private:
    QString m_resourcePath;
};

// A read-only multi-line text that the user can scroll, select and copy.
// Tab stops are at multiples of eight average character widths of its font. The text is laid out
// when the memo is first shown or its lines are asked for, not when it is created.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    Memo(QWidget* parent, const QString& objectName, const QString& text);
    QStringList lines();
    // Another text: at once when the memo has shown, else on its first showing, as the first one.
    void setText(const QString& text);
    // The height at which the memo shows all its lines at its width, with no vertical scroll bar.
    int wholeTextHeight();

protected:
    bool event(QEvent* event) override;

private:
    void ensureText();

    QString m_pendingText;
    bool m_textSet = false;
};

} // namespace platform
