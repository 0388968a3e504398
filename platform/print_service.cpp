#include "platform/print_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <system_error>
#include <thread>

namespace platform {

const char* const kNoMemoryToPrint =
    "There is not enough memory to print, so nothing was printed. Close other programs and print again.";
const char* const kPrintNotStarted = "The print job could not be started on the default printer.";

bool& printJobRunning()
{
    static bool running = false;
    return running;
}

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long one request to the print service may take, and how much longer the window waits for
// the thread that asks before it gives up on it.
constexpr auto kServiceDeadline = 3000ms;
constexpr auto kWindowGrace = 750ms;

// Every whole point is a whole number of dots at this resolution (20 dots a point), so that text
// keeps its point size exactly.
constexpr int kPrinterDotsPerInch = 1440;

// Room that drawing and writing a document may need beyond the page's image: the PDF writer cannot
// survive running out of memory, so a job starts only when this much can be had.
constexpr std::size_t kDocumentHeadroom = 48u << 20;

const char* const kInProgress = "Printing in progress: wait until the current print job has finished.";
const char* const kNoDefaultPrinter =
    "There is no default printer. Choose a default printer in the system's printer settings.";
const char* const kNotRunning =
    "The print service is not running, so nothing was printed. Start the system's print service and print again.";
const char* const kNoAnswer = "The print service does not answer, so nothing was printed. Try again later.";

// How long, after the print service stopped answering, the program goes on looking for a job it
// left without its document, and how often it asks.
constexpr auto kCleanUpPeriod = std::chrono::minutes(10);
constexpr auto kCleanUpPoll = 500ms;

QString& printFilePath()
{
    static QString path;
    return path;
}

std::function<void()>& jobCreatedHook()
{
    static std::function<void()> hook;
    return hook;
}

// --- The print service, asked from a worker thread ----------------------------------------------
// Nothing here touches Qt objects: the worker reads and returns plain values.

struct ServiceAnswer {
    // Unconfirmed: the service made the job and then stopped answering; whether it prints is not known.
    enum class Outcome { Done, NotRunning, NoAnswer, NoDefaultPrinter, Refused, Failed, Unconfirmed };
    Outcome outcome = Outcome::Failed;
    std::string printer;
    bool paused = false;
    std::string media;  // the printer's default paper, as the service names it
    std::string detail; // the service's words when it failed otherwise
};

// A connection to the print service that gives up at a deadline, whatever it is waiting for.
class Connection {
public:
    explicit Connection(Clock::time_point deadline)
        : m_deadline(deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              int(std::max<long long>(left.count(), 1)), nullptr);
        if (m_http)
            httpSetTimeout(m_http, 0.1, &Connection::keepWaiting, this);
    }
    ~Connection()
    {
        if (m_http)
            httpClose(m_http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return m_http; }
    bool timedOut() const { return m_timedOut || Clock::now() >= m_deadline; }

private:
    static int keepWaiting(http_t*, void* self)
    {
        auto* connection = static_cast<Connection*>(self);
        if (Clock::now() < connection->m_deadline)
            return 1;
        connection->m_timedOut = true;
        return 0;
    }

    Clock::time_point m_deadline;
    http_t* m_http = nullptr;
    bool m_timedOut = false;
};

ServiceAnswer failure(const Connection& connection, ServiceAnswer answer)
{
    if (connection.timedOut()) {
        answer.outcome = ServiceAnswer::Outcome::NoAnswer;
    } else if (cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        answer.outcome = ServiceAnswer::Outcome::Refused;
    } else if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE && httpError(connection.http()) != 0) {
        answer.outcome = ServiceAnswer::Outcome::NoAnswer;
    } else {
        answer.outcome = ServiceAnswer::Outcome::Failed;
        answer.detail = cupsLastErrorString() ? cupsLastErrorString() : "";
    }
    return answer;
}

// Fills in the printer's state and paper; false when the service did not say.
bool askPrinterState(const Connection& connection, const cups_dest_t& dest, ServiceAnswer& answer)
{
    char uri[HTTP_MAX_URI];
    if (const char* supported = cupsGetOption("printer-uri-supported", dest.num_options, dest.options))
        std::snprintf(uri, sizeof uri, "%s", supported);
    else
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                         dest.name);
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-state", "printer-is-accepting-jobs", "media-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t* response = cupsDoRequest(connection.http(), request, "/");
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(response);
        return false;
    }
    if (ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
        answer.paused = ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        if (!ippGetBoolean(accepting, 0))
            answer.outcome = ServiceAnswer::Outcome::Refused;
    if (ipp_attribute_t* media = ippFindAttribute(response, "media-default", IPP_TAG_ZERO))
        if (const char* name = ippGetString(media, 0, nullptr))
            answer.media = name;
    ippDelete(response);
    return true;
}

// The default printer (the user's choice where made, else the service's) and its state.
ServiceAnswer findDefaultPrinter(Clock::time_point deadline)
{
    ServiceAnswer answer;
    const Connection connection(deadline);
    if (!connection.http()) {
        answer.outcome = connection.timedOut() ? ServiceAnswer::Outcome::NoAnswer : ServiceAnswer::Outcome::NotRunning;
        return answer;
    }
    cups_dest_t* dest = cupsGetNamedDest(connection.http(), nullptr, nullptr);
    if (!dest) {
        if (connection.timedOut())
            answer.outcome = ServiceAnswer::Outcome::NoAnswer;
        else
            answer.outcome = ServiceAnswer::Outcome::NoDefaultPrinter;
        return answer;
    }
    answer.printer = dest->name;
    answer.outcome = ServiceAnswer::Outcome::Done;
    const bool told = askPrinterState(connection, *dest, answer);
    cupsFreeDests(1, dest);
    if (!told)
        return failure(connection, answer);
    return answer;
}

// The job's state and how many documents it holds; false when the service did not answer.
struct JobState {
    bool answered = false;
    bool exists = false;
    int state = 0;
    int documents = -1; // -1: not said
};

JobState askJobState(const Connection& connection, int job)
{
    JobState result;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"job-state", "number-of-documents"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t* response = cupsDoRequest(connection.http(), request, "/");
    if (!response)
        return result;
    result.answered = true;
    result.exists = cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        result.state = ippGetInteger(state, 0);
    if (ipp_attribute_t* documents = ippFindAttribute(response, "number-of-documents", IPP_TAG_INTEGER))
        result.documents = ippGetInteger(documents, 0);
    ippDelete(response);
    return result;
}

// A job that waits without its document prints nothing and blocks nothing, but stays in the queue
// for the user to wonder about, and a document that arrives late would print after the user was told
// to check the queue. Such a job is cancelled once the print service answers again: asked twice a
// little apart, so that a document still being read from the broken connection is not taken for a
// missing one. A job that has its document is left to print.
void cancelIfLeftWithoutDocument(const std::string& printer, int job)
{
    const auto giveUp = Clock::now() + kCleanUpPeriod;
    int timesSeenWithoutDocument = 0;
    while (Clock::now() < giveUp) {
        std::this_thread::sleep_for(kCleanUpPoll);
        const Connection connection(Clock::now() + kServiceDeadline);
        if (!connection.http())
            continue;
        const JobState state = askJobState(connection, job);
        if (!state.answered)
            continue;
        const bool waiting = state.state == IPP_JSTATE_PENDING || state.state == IPP_JSTATE_HELD;
        if (!state.exists || !waiting || state.documents != 0)
            return; // gone, printing or printed, or holding its document
        if (++timesSeenWithoutDocument < 2)
            continue;
        cupsCancelJob2(connection.http(), printer.c_str(), job, 0);
        return;
    }
}

// Looks after the job on a thread of its own; a system without a thread to spare keeps the job.
void watchUnconfirmedJob(const std::string& printer, int job)
{
    try {
        std::thread([printer, job] { cancelIfLeftWithoutDocument(printer, job); }).detach();
    } catch (const std::system_error&) {
    }
}

// What the thread that sends a document has got from the print service so far, for the window
// that may stop waiting for it: a thread held up inside the service's library past its deadline
// must not leave the user told that nothing was printed when the job already exists.
struct SendProgress {
    std::atomic<int> job{0}; // the job the service made for the document; 0 until then
};

// Ends the document and reads the service's answer to it. A missing answer is a failure: the
// library's own cupsFinishDocument reports the last error, which an answer that never came leaves
// as it was, so a document the service never confirmed would pass as printed.
bool finishDocument(const Connection& connection, const std::string& printer)
{
    const std::string resource = "/printers/" + printer;
    ipp_t* response = cupsGetResponse(connection.http(), resource.c_str());
    const bool confirmed = response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    ippDelete(response);
    return confirmed;
}

// Sends the PDF document to the printer as a job without a name; the file is removed afterwards.
ServiceAnswer submitDocument(const std::string& printer, const std::string& path, SendProgress& progress,
                             Clock::time_point deadline)
{
    ServiceAnswer answer;
    answer.printer = printer;
    const auto result = [&]() -> ServiceAnswer {
        const Connection connection(deadline);
        if (!connection.http()) {
            answer.outcome =
                connection.timedOut() ? ServiceAnswer::Outcome::NoAnswer : ServiceAnswer::Outcome::NotRunning;
            return answer;
        }
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            answer.detail = "the printed document could not be read";
            return answer;
        }
        const int job = cupsCreateJob(connection.http(), printer.c_str(), nullptr, 0, nullptr);
        if (job > 0)
            progress.job = job;
        if (job > 0 && jobCreatedHook())
            jobCreatedHook()();
        bool sent = job > 0 && cupsStartDocument(connection.http(), printer.c_str(), job, nullptr, CUPS_FORMAT_PDF,
                                                 1) == HTTP_STATUS_CONTINUE;
        char buffer[65536];
        std::size_t read = 0;
        // Past the deadline the window no longer waits, and the user hears that the job was not
        // confirmed: nothing more of the document goes, and a document cut short is never finished.
        while (sent && (read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            sent =
                !connection.timedOut() && cupsWriteRequestData(connection.http(), buffer, read) == HTTP_STATUS_CONTINUE;
        std::fclose(file);
        if (job > 0 && (!sent || !finishDocument(connection, printer))) {
            ServiceAnswer failed = failure(connection, answer);
            if (!connection.timedOut() && cupsCancelJob2(connection.http(), printer.c_str(), job, 0) == IPP_STATUS_OK)
                return failed; // the service took the job back: nothing was printed
            // The job exists and the service does not say what became of it: it may print when the
            // service answers again, or wait there without its document.
            failed.outcome = ServiceAnswer::Outcome::Unconfirmed;
            watchUnconfirmedJob(printer, job);
            return failed;
        }
        if (job <= 0)
            return failure(connection, answer);
        // Where the job stands now: a paused printer holds it.
        cups_dest_t dest{};
        dest.name = const_cast<char*>(printer.c_str());
        askPrinterState(connection, dest, answer);
        answer.outcome = ServiceAnswer::Outcome::Done;
        return answer;
    }();
    std::remove(path.c_str());
    return result;
}

ServiceAnswer noAnswer()
{
    ServiceAnswer silent;
    silent.outcome = ServiceAnswer::Outcome::NoAnswer;
    return silent;
}

// Runs the request on a thread of its own and keeps the window's events flowing until it answers
// or the deadline (and a little more) has passed; then the answer is what `silence` says of a
// thread that has not answered.
ServiceAnswer askPrintService(std::function<ServiceAnswer(Clock::time_point)> request,
                              const std::function<ServiceAnswer()>& silence = noAnswer)
{
    const auto deadline = Clock::now() + kServiceDeadline;
    std::packaged_task<ServiceAnswer()> task([request = std::move(request), deadline] { return request(deadline); });
    std::future<ServiceAnswer> answer = task.get_future();
    try {
        std::thread(std::move(task)).detach();
    } catch (const std::system_error&) {
        throw PrintError(kNoMemoryToPrint);
    }
    // The loop runs also when the answer is quick, so that the window behaves the same either way.
    const auto ready = [&answer] { return answer.wait_for(0s) == std::future_status::ready; };
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (ready() || Clock::now() > deadline + kWindowGrace)
            loop.quit();
    });
    poll.start();
    loop.exec();
    // A loop ended early means the program is ending: the request (a job being sent, perhaps) is
    // still given the rest of its time, so that no job is lost on the way.
    if (!ready())
        answer.wait_until(deadline + kWindowGrace);
    if (!ready())
        return silence(); // the thread ends on its own, its answer unread
    return answer.get();
}

QString quoted(const std::string& printer)
{
    return QStringLiteral("\"%1\"").arg(QString::fromStdString(printer));
}

// The answer for the user, when the job did not go as asked.
void throwUnlessDone(const ServiceAnswer& answer)
{
    switch (answer.outcome) {
    case ServiceAnswer::Outcome::Done:
        return;
    case ServiceAnswer::Outcome::NotRunning:
        throw PrintError(kNotRunning);
    case ServiceAnswer::Outcome::NoAnswer:
        throw PrintError(kNoAnswer);
    case ServiceAnswer::Outcome::NoDefaultPrinter:
        throw PrintError(kNoDefaultPrinter);
    case ServiceAnswer::Outcome::Refused:
        throw PrintError(QStringLiteral("The printer %1 refused the print job: it is not accepting jobs. Nothing "
                                        "was printed.")
                             .arg(quoted(answer.printer))
                             .toStdString());
    case ServiceAnswer::Outcome::Unconfirmed:
        throw PrintError(QStringLiteral("The print service stopped answering: the job was sent to the printer %1 but "
                                        "not confirmed. Check the printer's queue before printing again.")
                             .arg(quoted(answer.printer))
                             .toStdString());
    case ServiceAnswer::Outcome::Failed:
        break;
    }
    QString message = QStringLiteral("The printer %1 did not take the print job").arg(quoted(answer.printer));
    if (!answer.detail.empty())
        message += QStringLiteral(" (%1)").arg(QString::fromStdString(answer.detail));
    throw PrintError((message + QStringLiteral(". Nothing was printed.")).toStdString());
}

} // namespace

// --- The job --------------------------------------------------------------------------------------

void ensureMemoryFor(std::size_t bytes)
{
    // Kept in a volatile place, so that the compiler cannot leave the allocation out.
    static void* volatile room = nullptr;
    room = std::malloc(bytes + kDocumentHeadroom);
    const bool had = room != nullptr;
    std::free(room);
    room = nullptr;
    if (!had)
        throw PrintError(kNoMemoryToPrint);
}

PrintJob openPrintJob()
{
    if (printJobRunning())
        throw PrintError(kInProgress);
    PrintJob job;
    QString output = printFilePath();
    QString media;
    if (output.isEmpty()) {
        const PrintJobGuard asking; // a second Print while the service is being asked waits its turn
        const ServiceAnswer answer = askPrintService(findDefaultPrinter);
        throwUnlessDone(answer);
        job.printer = answer.printer;
        media = QString::fromStdString(answer.media);
        job.document = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/print-XXXXXX.pdf"));
        if (!job.document->open())
            throw PrintError(kPrintNotStarted);
        job.document->setAutoRemove(false); // the thread that sends it removes it
        output = job.document->fileName();
        job.document->close();
    }
    job.device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    job.device->setOutputFormat(QPrinter::PdfFormat);
    job.device->setOutputFileName(output);
    job.device->setResolution(kPrinterDotsPerInch);
    if (const auto paper = pageSizeOfMedia(media))
        job.device->setPageSize(*paper);
    job.device->setDocName(QString());
    job.device->setFullPage(false);
    return job;
}

void sendPrintJob(PrintJob& job)
{
    if (!job.document)
        return; // printed to a file
    const std::string path = job.document->fileName().toStdString();
    job.document.reset(); // closed, not removed
    // The thread's progress outlives this call: the thread may go on after the window stopped waiting.
    const auto progress = std::make_shared<SendProgress>();
    const std::string printer = job.printer;
    const ServiceAnswer answer =
        askPrintService([printer, path, progress](
                            Clock::time_point deadline) { return submitDocument(printer, path, *progress, deadline); },
                        [printer, progress] {
                            if (progress->job == 0)
                                return noAnswer();
                            // The job exists; the thread, once the service lets it go, cancels it if it was left
                            // without its document.
                            ServiceAnswer unconfirmed;
                            unconfirmed.outcome = ServiceAnswer::Outcome::Unconfirmed;
                            unconfirmed.printer = printer;
                            return unconfirmed;
                        });
    throwUnlessDone(answer);
    if (answer.paused)
        throw PrintError(QStringLiteral("The printer %1 is paused: the print job is waiting and prints when the "
                                        "printer is resumed.")
                             .arg(quoted(answer.printer))
                             .toStdString());
}

void discardPrintJob(PrintJob& job)
{
    if (job.document)
        QFile::remove(job.document->fileName());
    job.document.reset();
}

// --- Seams for tests, and the service's paper names ----------------------------------------------

void setPrintToFileForTesting(const QString& pdfPath)
{
    printFilePath() = pdfPath;
}

void setJobCreatedHookForTesting(std::function<void()> hook)
{
    jobCreatedHook() = std::move(hook);
}

std::optional<QPageSize> pageSizeOfMedia(const QString& media)
{
    // The size ends the name: WIDTHxHEIGHT followed by the unit.
    static const QRegularExpression size(QStringLiteral("_(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)(mm|in)$"));
    const QRegularExpressionMatch match = size.match(media);
    if (!match.hasMatch())
        return std::nullopt;
    const double width = match.captured(1).toDouble();
    const double height = match.captured(2).toDouble();
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const auto unit = match.captured(3) == QLatin1String("mm") ? QPageSize::Millimeter : QPageSize::Inch;
    return QPageSize(QSizeF(width, height), unit, QString(), QPageSize::FuzzyMatch);
}

} // namespace platform
