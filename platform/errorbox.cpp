#include "platform/errorbox.h"

#include "text/bidi.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {
ErrorSink& sink()
{
    static ErrorSink instance;
    return instance;
}
ErrorSink& informationSink()
{
    static ErrorSink instance;
    return instance;
}
bool isBidiControl(QChar c)
{
    return text::isBidiControl(c.unicode());
}

// A message quoting a long paste would make the box taller than the screen, its button out of
// reach: its middle is cut out of the box's text. The cut may part a typed text's bidirectional
// controls from the isolate that holds them, so the shortened text goes without any.
QString shortenedForTheBox(const QString& message, qsizetype keep)
{
    if (message.size() <= 2 * keep + 1)
        return message;
    QString shortened = message.left(keep) + QChar(0x2026) + message.right(keep);
    shortened.removeIf(isBidiControl);
    return shortened;
}

} // namespace

void setErrorSinkForTesting(ErrorSink newSink)
{
    sink() = std::move(newSink);
}

void setInformationSinkForTesting(ErrorSink newSink)
{
    informationSink() = std::move(newSink);
}

// An error quotes one text, kept to its ends; an information lists several lines, kept longer.
static void showMessageBox(QMessageBox::Icon icon, const QString& message, qsizetype keep)
{
    // Parented to the active window so it stays in front of it and blocks only this program.
    QMessageBox box(icon, QApplication::applicationName(), shortenedForTheBox(message, keep), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // a typed "<b>x</b>" appears as typed
    if (box.text() != message)
        box.setDetailedText(message); // the whole of it, in a text box that scrolls
    box.exec();
}

void showError(const QString& message)
{
    if (sink()) {
        sink()(message);
        return;
    }
    showMessageBox(QMessageBox::Critical, message, 80);
}

void showInformation(const QString& message)
{
    if (informationSink()) {
        informationSink()(message);
        return;
    }
    showMessageBox(QMessageBox::Information, message, 400);
}

} // namespace platform
