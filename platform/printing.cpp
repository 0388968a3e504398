#include "platform/printing.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QWidget>

#include <new>

namespace platform {

namespace {

// Screen pixels, the 96-dpi design pixels of the windows.
constexpr int kScreenDotsPerInch = 96;

} // namespace

double printedPointSize(const QFont& font)
{
    const int pixels = font.pixelSize();
    if (pixels <= 0)
        return font.pointSizeF();
    for (int points = 1; pixelsForPoints(points) <= pixels; ++points)
        if (pixelsForPoints(points) == pixels)
            return points;
    return pixels * 72.0 / kScreenDotsPerInch;
}

void printWindowImage(QWidget* clientArea)
{
    try {
        // The image as the user saw it on pressing Print, at the widget's size in logical pixels,
        // which are the 96-dpi design pixels.
        QPixmap image = clientArea->grab();
        image.setDevicePixelRatio(1);
        const QImage picture =
            image.toImage().scaled(clientArea->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image = QPixmap();

        PrintJob job = openPrintJob();
        const PrintJobGuard guard;
        try {
            ensureMemoryFor(std::size_t(picture.sizeInBytes()) * 4);
            QPainter painter;
            if (!painter.begin(job.device.get()))
                throw PrintError(kPrintNotStarted);
            const double scaleX = double(job.device->logicalDpiX()) / kScreenDotsPerInch;
            const double scaleY = double(job.device->logicalDpiY()) / kScreenDotsPerInch;
            const QRectF target(0, 0, picture.width() * scaleX, picture.height() * scaleY);
            painter.drawImage(target, picture);
            ensureMemoryFor(std::size_t(picture.sizeInBytes()) * 4);
            painter.end(); // ends the document
        } catch (...) {
            discardPrintJob(job);
            throw;
        }
        sendPrintJob(job);
    } catch (const std::bad_alloc&) {
        throw PrintError(kNoMemoryToPrint);
    }
}

TextPrintChannel::TextPrintChannel()
{
    const auto abandon = [this] {
        if (m_document)
            QFile::remove(m_document->fileName());
        m_painter.reset();
    };
    try {
        PrintJob job = openPrintJob();
        m_document = std::move(job.document);
        m_printer = std::move(job.device);
        m_printerName = QString::fromStdString(job.printer);
        ensureMemoryFor(0);
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_printer.get()))
            throw PrintError(kPrintNotStarted);
    } catch (const std::bad_alloc&) {
        abandon();
        throw PrintError(kNoMemoryToPrint);
    } catch (...) {
        abandon();
        throw;
    }
    printJobRunning() = true;
}

TextPrintChannel::~TextPrintChannel()
{
    try {
        finish(false);
    } catch (...) {
        // Nothing can be reported from here; the job went as far as it could.
    }
}

void TextPrintChannel::close()
{
    finish(true);
}

void TextPrintChannel::finish(bool report)
{
    if (!m_painter)
        return; // the job has ended
    PrintJob job;
    job.printer = m_printerName.toStdString();
    job.document = std::move(m_document);
    job.device = std::move(m_printer);
    const std::unique_ptr<QPainter> painter = std::move(m_painter);
    const PrintJobGuard guard; // running until it has been sent
    try {
        ensureMemoryFor(0);
    } catch (...) {
        // The PDF writer would fail on ending the document; the job cannot be sent.
        discardPrintJob(job);
        if (report)
            throw;
        return;
    }
    if (painter->isActive())
        painter->end();
    if (report) {
        sendPrintJob(job);
        return;
    }
    try {
        sendPrintJob(job);
    } catch (const PrintError&) {
    }
}

void TextPrintChannel::setFont(const QFont& font)
{
    if (!m_painter)
        return; // the job has ended

    // The point size applies at the printer's resolution.
    QFont printerFont(font, m_printer.get());
    printerFont.setPointSizeF(printedPointSize(font));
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
