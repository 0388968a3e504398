#pragma once

#include <QFont>
#include <QString>

#include <memory>
#include <stdexcept>

class QPainter;
class QPrinter;
class QWidget;

namespace platform {

// A print job that could not be started: no default printer, an unusable printer, or a job of the
// program still running. Nothing has been printed.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Print jobs go to the system's default printer. Tests may send them to a PDF file instead;
// an empty path restores the default printer.
void setPrintToFileForTesting(const QString& pdfPath);

// Prints an image of the widget (a window's client area) as one page: drawn at the top-left corner
// of the printable area, scaled by the printer's dots per inch over the screen's 96, so that the
// print has the size the window has on screen. The job is ended also when drawing fails.
void printWindowImage(QWidget* clientArea);

// A print job that takes lines of text, on the default printer.
//   line pitch  the height of the printed text plus 2 printer dots; an empty line advances by the
//               character height
//   new page    when the next line would start below the page height less twice the line pitch
//   wide lines  broken after the last character that fits the printable width
//   tabs        move to the next multiple of eight average character widths
// The job is ended when the channel is closed or destroyed.
class TextPrintChannel {
public:
    TextPrintChannel();  // opens the job; throws PrintError
    ~TextPrintChannel(); // ends the job if still open
    TextPrintChannel(const TextPrintChannel&) = delete;
    TextPrintChannel& operator=(const TextPrintChannel&) = delete;

    // The font of the following text; its point size applies at the printer's resolution.
    void setFont(const QFont& font);
    void writeLine(const QString& text);
    void close();

    int pageCount() const { return m_pages; }

private:
    void startLine();
    void newPage();
    int lineHeight() const;

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    int m_y = 0;
    int m_pages = 1;
};

} // namespace platform
