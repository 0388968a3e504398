#pragma once

// What the windows print, laid out on the page: an image of a window as one page, and lines of text
// in the windows' fonts over as many pages as they need. The jobs go to the default printer through
// the print service's client (print_service.h), which also holds the errors and the seams for tests.

#include "platform/print_service.h"

#include <QFont>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;
class QTemporaryFile;
class QWidget;

namespace platform {

// Prints an image of the widget (a window's client area) as one page: drawn at the top-left corner
// of the printable area, scaled by the printer's dots per inch over the screen's 96, so that the
// print has the size the window has on screen. The job is ended also when drawing fails.
//
// The print service is asked from a thread of its own, for a few seconds at most, while the
// window's events go on being processed; the job is drawn into a PDF document that the default
// printer receives.
void printWindowImage(QWidget* clientArea);

// A print job that takes lines of text, on the default printer.
//   line pitch  the height of the printed text plus 2 printer dots; an empty line advances by the
//               character height
//   new page    when the next line would start below the page height less twice the line pitch
//   wide lines  broken after the last character that fits the printable width
//   tabs        move to the next multiple of eight average character widths
// The job goes to the printer when the channel is closed; a channel destroyed unclosed sends it
// without reporting what became of it.
class TextPrintChannel {
public:
    TextPrintChannel();  // opens the job; throws PrintError
    ~TextPrintChannel(); // ends the job if still open
    TextPrintChannel(const TextPrintChannel&) = delete;
    TextPrintChannel& operator=(const TextPrintChannel&) = delete;

    // The font of the following text; its point size applies at the printer's resolution.
    void setFont(const QFont& font);
    void writeLine(const QString& text);
    // Ends the job and hands it to the printer; throws PrintError when the printer did not take
    // it or holds it.
    void close();

    int pageCount() const { return m_pages; }

private:
    void startLine();
    void newPage();
    int lineHeight() const;
    void finish(bool report);

    std::unique_ptr<QTemporaryFile> m_document; // empty when printing to a file for tests
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    QString m_printerName;
    int m_y = 0;
    int m_pages = 1;
};

// The point size at which a font prints. The program's fonts are given in whole points and shown
// at the whole number of screen pixels nearest to them; such a pixel size prints at its whole point
// size again, any other at its size on a 96 dpi screen.
double printedPointSize(const QFont& font);

} // namespace platform
