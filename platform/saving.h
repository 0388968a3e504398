#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class QPainter;
class QTextDocument;
class QWidget;

// Saving documents the user keeps: where to, whether to replace what is there, and writing the files
// so that none is ever left half-written.
namespace platform {

// Where the user chose to save, and which of the offered file types was selected.
struct SaveChoice {
    QString path;
    int fileType = 0; // an index into the offered file types
};

// The standard save dialog, opened in the folder last saved to during this run (at first the user's
// documents folder) with the suggested file name. It does not ask about replacing a file itself:
// the caller knows every file it will write (askReplace). None when the user cancels.
std::optional<SaveChoice> askSavePath(QWidget* parent, const QString& title, const QString& suggestedName,
                                      const QStringList& fileTypes);

// Asks in a question box whether the files that already exist may be replaced; No is the default.
bool askReplace(QWidget* parent, const QStringList& existingPaths);

// A file type offered by Save As, and the suffixes of the files saved under it, in the order they
// are written: {"pdf"}, or {"pdf", "csv"} for a report with its table beside it.
struct SaveType {
    QString filter; // as the dialog lists it: "PDF report (*.pdf)"
    QStringList suffixes;
};

// How a chosen name takes the suffix of each file written.
enum class NameSuffix {
    // A name typed with a suffix of the offered types (in any case) keeps it for the file of that
    // suffix and has it replaced for the others; any other name gets the suffix added.
    Replaced,
    // A name typed with any suffix is kept as it is; only a name without one gets the suffix added.
    KeptIfAny,
};

// The chosen name with `suffix`, by the rule; `known` are the offered types' suffixes.
QString withSuffix(const QString& path, const QString& suffix, const QStringList& known, NameSuffix rule);

// Where Save As writes: the chosen type, and its files' paths in the order of its suffixes.
struct SaveAsChoice {
    int fileType = 0;
    QStringList paths;
};

// Runs on the paths before the question of replacing them; it throws to refuse them.
using SaveAsCheck = std::function<void(const QStringList& paths)>;

// Save As, as every window saves a document: asks for a file (askSavePath), gives the chosen name
// the suffix of each file of the chosen type, and asks before replacing any of them that exists
// (askReplace). None when the user cancels either.
std::optional<SaveAsChoice> askSaveAs(QWidget* parent, const QString& title, const QString& suggestedName,
                                      const std::vector<SaveType>& types, NameSuffix rule = NameSuffix::Replaced,
                                      const SaveAsCheck& check = {});

// Asks a yes-or-no question in a question box (plain text, whatever it holds); No is the default.
bool askQuestion(QWidget* parent, const QString& question);

// The standard open dialog, in the folder last saved to or opened from during this run. None when
// the user cancels.
std::optional<QString> askOpenPath(QWidget* parent, const QString& title, const QStringList& fileTypes);

// A file to write and its whole content.
struct FileContents {
    QString path;
    QByteArray bytes;
};

// What went wrong writing a file, in a sentence that names the file.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the files whole or not at all: each goes into a temporary file beside its name, is synced
// to the disk, and takes the name only once every file is written, so a failure (a full disk, a
// file size limit) leaves each file as it was before, never shorter (a failure while renaming
// leaves the earlier files written and whole). Throws SaveError with the system's reason.
void writeWhole(const std::vector<FileContents>& files);

// The line at the foot of a page, given the page's number (from 1) and the number of pages.
using PageFooter = std::function<QString(int page, int pageCount)>;

// The document as a PDF file's bytes, laid out on pages of the size used where the program runs
// (Letter where US units are used, A4 elsewhere), with the given title in the file's properties and,
// when given, a footer line at the foot of every page, below the document's text. Each figure page
// follows the document on a page of its own, drawn by its painter into the page's area above the
// footer, in vector form (a chart, say).
using FigurePage = std::function<void(QPainter& painter, const QRectF& area)>;
QByteArray pdfOf(const QTextDocument& document, const QString& title, const PageFooter& footer = {},
                 const std::vector<FigurePage>& figurePages = {});

// Tests answer the dialog and the question instead of the user. An empty function restores them.
using SaveDialogForTesting =
    std::function<std::optional<SaveChoice>(const QString& startPath, const QStringList& fileTypes)>;
void setSaveDialogForTesting(SaveDialogForTesting dialog);
using QuestionForTesting = std::function<bool(const QString& question)>;
void setQuestionForTesting(QuestionForTesting answer);
using OpenDialogForTesting = std::function<std::optional<QString>(const QStringList& fileTypes)>;
void setOpenDialogForTesting(OpenDialogForTesting dialog);

} // namespace platform
