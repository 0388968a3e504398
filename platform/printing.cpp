#include "platform/printing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace platform {

namespace {

QString& printFilePath()
{
    static QString path;
    return path;
}

// One job at a time: the program's printer is shared by all its windows.
bool& jobRunning()
{
    static bool running = false;
    return running;
}

constexpr int kScreenDotsPerInch = 96;

std::unique_ptr<QPrinter> openPrinter()
{
    if (jobRunning())
        throw PrintError("Printing in progress: wait until the current print job has finished.");
    std::unique_ptr<QPrinter> printer;
    if (!printFilePath().isEmpty()) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printFilePath());
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw PrintError("There is no default printer. Choose a default printer in the system's printer settings.");
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        if (!printer->isValid())
            throw PrintError(
                QStringLiteral("The default printer \"%1\" cannot be used.").arg(info.printerName()).toStdString());
    }
    printer->setDocName(QString());
    printer->setFullPage(false);
    return printer;
}

// Marks a job as running for as long as it lives.
struct JobGuard {
    JobGuard() { jobRunning() = true; }
    ~JobGuard() { jobRunning() = false; }
    JobGuard(const JobGuard&) = delete;
    JobGuard& operator=(const JobGuard&) = delete;
};

} // namespace

void setPrintToFileForTesting(const QString& pdfPath)
{
    printFilePath() = pdfPath;
}

void printWindowImage(QWidget* clientArea)
{
    auto printer = openPrinter();
    // The image at the widget's size in logical pixels, which are the 96-dpi design pixels.
    QPixmap image = clientArea->grab();
    image.setDevicePixelRatio(1);
    const QImage picture = image.toImage().scaled(clientArea->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const JobGuard guard;
    QPainter painter;
    if (!painter.begin(printer.get()))
        throw PrintError("The print job could not be started on the default printer.");
    const double scaleX = double(printer->logicalDpiX()) / kScreenDotsPerInch;
    const double scaleY = double(printer->logicalDpiY()) / kScreenDotsPerInch;
    const QRectF target(0, 0, picture.width() * scaleX, picture.height() * scaleY);
    painter.drawImage(target, picture);
    painter.end(); // ends the job
}

TextPrintChannel::TextPrintChannel()
    : m_printer(openPrinter())
    , m_painter(std::make_unique<QPainter>())
{
    if (!m_painter->begin(m_printer.get()))
        throw PrintError("The print job could not be started on the default printer.");
    jobRunning() = true;
}

TextPrintChannel::~TextPrintChannel()
{
    close();
}

void TextPrintChannel::close()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    if (m_painter)
        jobRunning() = false;
    m_painter.reset();
}

void TextPrintChannel::setFont(const QFont& font)
{
    if (!m_painter)
        return; // the job has ended

    // The point size applies at the printer's resolution.
    QFont printerFont(font, m_printer.get());
    if (font.pixelSize() > 0)
        printerFont.setPointSizeF(font.pixelSize() * 72.0 / kScreenDotsPerInch);
    m_painter->setFont(printerFont);
}

int TextPrintChannel::lineHeight() const
{
    return QFontMetrics(m_painter->font(), m_printer.get()).height() + 2;
}

void TextPrintChannel::newPage()
{
    m_printer->newPage();
    ++m_pages;
    m_y = 0;
}

void TextPrintChannel::startLine()
{
    // The line starts at m_y; it goes to a new page when that is below the page height less two
    // pitches. The first line of a page always stays, however tall the font.
    const int pageHeight = m_printer->pageLayout().paintRectPixels(m_printer->resolution()).height();
    if (m_y > 0 && m_y > pageHeight - 2 * lineHeight())
        newPage();
}

void TextPrintChannel::writeLine(const QString& text)
{
    if (!m_painter)
        return;
    const QFontMetrics metrics(m_painter->font(), m_printer.get());
    if (text.isEmpty()) {
        startLine();
        m_y += metrics.height();
        return;
    }
    const int printableWidth = m_printer->pageLayout().paintRectPixels(m_printer->resolution()).width();
    const int tabWidth = 8 * metrics.averageCharWidth();
    int x = 0;
    QString run;
    const auto flushRun = [&] {
        if (!run.isEmpty()) {
            m_painter->drawText(x, m_y + metrics.ascent(), run);
            x += metrics.horizontalAdvance(run);
            run.clear();
        }
    };
    startLine();
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            flushRun();
            x = (x / tabWidth + 1) * tabWidth;
            continue;
        }
        if (x + metrics.horizontalAdvance(run + c) > printableWidth && (x > 0 || !run.isEmpty())) {
            flushRun();
            m_y += lineHeight();
            x = 0;
            startLine();
        }
        run += c;
    }
    flushRun();
    m_y += lineHeight();
}

} // namespace platform
