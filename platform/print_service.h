#pragma once

// The client of the print service (CUPS): the default printer and its state, a job's document sent
// to it, a job the service left unconfirmed cleaned up, and the memory a job needs checked before it
// starts. What is printed, and how it is laid out on the page, is printing.h's.

#include <QPageSize>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

class QPrinter;
class QTemporaryFile;

namespace platform {

// What went wrong with a print job, in a sentence for the user: no default printer, the print
// service not running or not answering, the printer refusing or holding the job, too little memory,
// or a job of the program still running. The message says whether anything was printed, or, when
// the service stopped answering once it had made the job, that the job was sent but not confirmed
// (such a job, left without its document, is cancelled once the service answers again).
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Print jobs go to the default printer of the print service. Tests may send them to a PDF file
// instead; an empty path restores the default printer.
void setPrintToFileForTesting(const QString& pdfPath);

// Tests may run code on the thread that sends a job, just after the print service has made the job
// and before its document goes (to stop the service at that moment). An empty function removes it.
void setJobCreatedHookForTesting(std::function<void()> hook);

// The paper of a media name of the print service ("iso_a4_210x297mm", "na_letter_8.5x11in"), or
// nothing when the name gives no size.
std::optional<QPageSize> pageSizeOfMedia(const QString& media);

// ---- A job, for the drawing side (printing.cpp) --------------------------------------------------

// The messages the drawing side gives as well.
extern const char* const kNoMemoryToPrint;
extern const char* const kPrintNotStarted;

// One job at a time: the program's printer is shared by all its windows. True while a job runs.
bool& printJobRunning();

// Marks a job as running for as long as it lives.
struct PrintJobGuard {
    PrintJobGuard() { printJobRunning() = true; }
    ~PrintJobGuard() { printJobRunning() = false; }
    PrintJobGuard(const PrintJobGuard&) = delete;
    PrintJobGuard& operator=(const PrintJobGuard&) = delete;
};

// Throws PrintError when memory for drawing and writing the document cannot be had now. An
// allocation that fails here is caught; one that fails inside the PDF writer ends the program.
void ensureMemoryFor(std::size_t bytes);

// The printer, asked where it stands, and the document the job is drawn into.
struct PrintJob {
    std::string printer;
    std::unique_ptr<QTemporaryFile> document; // empty when printing to a file for tests
    std::unique_ptr<QPrinter> device;
};

// Asks the service for the default printer and opens a PDF document for its paper at a resolution
// where every whole point is a whole number of dots; throws PrintError.
PrintJob openPrintJob();
// Hands the finished document to the printer. A paused printer keeps the job, and the user hears
// of it (a PrintError).
void sendPrintJob(PrintJob& job);
// Removes the document of a job that is not to be sent.
void discardPrintJob(PrintJob& job);

} // namespace platform
