#include "platform/saving.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextDocument>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace platform {

namespace {

SaveDialogForTesting& dialogForTesting()
{
    static SaveDialogForTesting instance;
    return instance;
}

QuestionForTesting& questionForTesting()
{
    static QuestionForTesting instance;
    return instance;
}

OpenDialogForTesting& openDialogForTesting()
{
    static OpenDialogForTesting instance;
    return instance;
}

// The folder of the last save in this run; the next dialog opens there.
QString& lastFolder()
{
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

[[noreturn]] void failSaving(const QString& path, const QString& reason)
{
    throw SaveError(QStringLiteral("The file %1 could not be saved: %2.")
                        .arg(QDir::toNativeSeparators(path), reason)
                        .toStdString());
}

// The system's own words for an error number ("No space left on device"), which Qt's file classes
// lose when a write stops part way ("Unknown error").
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes the bytes to the open file and makes sure they are on the disk, not only in the system's
// cache: a full disk or a file size limit may show only when the data is synced. Returns 0, or the
// error number of the first failure.
int writeAndSync(int handle, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(handle, next, static_cast<std::size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO; // a system that takes nothing and says nothing: never report that as written
        next += written;
        left -= written;
    }
    if (::fsync(handle) != 0 && errno != EINVAL && errno != ENOTSUP)
        return errno; // EINVAL and ENOTSUP: a file that cannot be synced, such as a pipe
    return 0;
}

} // namespace

std::optional<SaveChoice> askSavePath(QWidget* parent, const QString& title, const QString& suggestedName,
                                      const QStringList& fileTypes)
{
    const QString startPath = QDir(lastFolder()).filePath(suggestedName);
    std::optional<SaveChoice> choice;
    if (dialogForTesting()) {
        choice = dialogForTesting()(startPath, fileTypes);
    } else {
        QString selectedType;
        const QString path =
            QFileDialog::getSaveFileName(parent, title, startPath, fileTypes.join(QStringLiteral(";;")), &selectedType,
                                         QFileDialog::DontConfirmOverwrite);
        if (!path.isEmpty())
            choice = SaveChoice{path, std::max(0, static_cast<int>(fileTypes.indexOf(selectedType)))};
    }
    if (choice && !choice->path.isEmpty()) {
        lastFolder() = QFileInfo(choice->path).absolutePath();
        return choice;
    }
    return std::nullopt;
}

bool askReplace(QWidget* parent, const QStringList& existingPaths)
{
    QStringList names;
    for (const QString& path : existingPaths)
        names << QDir::toNativeSeparators(path);
    const QString question = existingPaths.size() == 1
                                 ? QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(names.front())
                                 : QStringLiteral("These files already exist:\n%1\nDo you want to replace them?")
                                       .arg(names.join(QLatin1Char('\n')));
    return askQuestion(parent, question);
}

QString withSuffix(const QString& path, const QString& suffix, const QStringList& known, NameSuffix rule)
{
    const QString ownSuffix = QFileInfo(path).suffix().toLower();
    if (ownSuffix == suffix || (rule == NameSuffix::KeptIfAny && !ownSuffix.isEmpty()))
        return path;
    if (known.contains(ownSuffix))
        return path.left(path.size() - ownSuffix.size()) + suffix;
    return path + QLatin1Char('.') + suffix;
}

std::optional<SaveAsChoice> askSaveAs(QWidget* parent, const QString& title, const QString& suggestedName,
                                      const std::vector<SaveType>& types, NameSuffix rule, const SaveAsCheck& check)
{
    QStringList filters, known;
    for (const SaveType& type : types) {
        filters << type.filter;
        known << type.suffixes;
    }
    const std::optional<SaveChoice> choice = askSavePath(parent, title, suggestedName, filters);
    if (!choice)
        return std::nullopt;
    const auto chosen = static_cast<std::size_t>(std::clamp(choice->fileType, 0, static_cast<int>(types.size()) - 1));
    SaveAsChoice saving{static_cast<int>(chosen), {}};
    for (const QString& suffix : types[chosen].suffixes)
        saving.paths << withSuffix(choice->path, suffix, known, rule);
    if (check)
        check(saving.paths);
    QStringList existing;
    for (const QString& path : saving.paths)
        if (QFileInfo::exists(path))
            existing << path;
    if (!existing.isEmpty() && !askReplace(parent, existing))
        return std::nullopt;
    return saving;
}

bool askQuestion(QWidget* parent, const QString& question)
{
    if (questionForTesting())
        return questionForTesting()(question);
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText); // a name in the question is shown as it is, whatever it holds
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> askOpenPath(QWidget* parent, const QString& title, const QStringList& fileTypes)
{
    std::optional<QString> path;
    if (openDialogForTesting()) {
        path = openDialogForTesting()(fileTypes);
    } else {
        const QString chosen =
            QFileDialog::getOpenFileName(parent, title, lastFolder(), fileTypes.join(QStringLiteral(";;")));
        if (!chosen.isEmpty())
            path = chosen;
    }
    if (!path || path->isEmpty())
        return std::nullopt;
    lastFolder() = QFileInfo(*path).absolutePath();
    return path;
}

void writeWhole(const std::vector<FileContents>& files)
{
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const FileContents& file : files) {
        auto& out = written.emplace_back(std::make_unique<QSaveFile>(file.path));
        if (!out->open(QIODevice::WriteOnly))
            failSaving(file.path, out->errorString());
        // Written straight to the temporary file's handle, so that a failure is seen here with the
        // system's reason: QSaveFile's commit can take the name for a file whose last write failed.
        if (const int error = writeAndSync(out->handle(), file.bytes))
            failSaving(file.path, systemReason(error));
    }
    // Every file is written whole; now each takes its name. A QSaveFile left uncommitted removes
    // its temporary file when it is destroyed, so an existing file is replaced only by a whole one.
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (!written[i]->commit())
            failSaving(files[i].path, written[i]->errorString());
    }
}

QByteArray pdfOf(const QTextDocument& document, const QString& title, const PageFooter& footer,
                 const std::vector<FigurePage>& figurePages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QApplication::applicationName());
        writer.setResolution(300);
        const bool usUnits = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
        writer.setPageLayout(QPageLayout(QPageSize(usUnits ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        // Laid out for the writer, so that point sizes are points on paper; a page at a time.
        std::unique_ptr<QTextDocument> laidOut(document.clone());
        laidOut->documentLayout()->setPaintDevice(&writer);
        const QSizeF paper = writer.pageLayout().paintRectPixels(writer.resolution()).size();
        // The footer's line and a line of space above it are kept free of the document's text.
        QFont footerFont = document.defaultFont();
        footerFont.setPointSizeF(8);
        const qreal footerHeight = footer ? 2 * QFontMetricsF(footerFont, &writer).height() : 0;
        const QSizeF page(paper.width(), paper.height() - footerHeight);
        laidOut->setPageSize(page);
        QPainter painter(&writer);
        const int textPages = laidOut->pageCount();
        const int pageCount = textPages + static_cast<int>(figurePages.size());
        for (int index = 0; index < pageCount; ++index) {
            if (index > 0)
                writer.newPage();
            painter.save();
            if (index < textPages) {
                const QRectF onPage(0, index * page.height(), page.width(), page.height());
                painter.translate(0, -onPage.top());
                laidOut->drawContents(&painter, onPage);
            } else {
                painter.setFont(document.defaultFont());
                figurePages[static_cast<size_t>(index - textPages)](painter, QRectF(QPointF(0, 0), page));
            }
            painter.restore();
            if (footer) {
                painter.setFont(footerFont);
                painter.drawText(QRectF(0, page.height(), paper.width(), footerHeight),
                                 Qt::AlignHCenter | Qt::AlignBottom, footer(index + 1, pageCount));
            }
        }
    }
    return bytes;
}

void setSaveDialogForTesting(SaveDialogForTesting dialog)
{
    dialogForTesting() = std::move(dialog);
}

void setQuestionForTesting(QuestionForTesting answer)
{
    questionForTesting() = std::move(answer);
}

void setOpenDialogForTesting(OpenDialogForTesting dialog)
{
    openDialogForTesting() = std::move(dialog);
}

} // namespace platform
