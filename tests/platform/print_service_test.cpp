// The print service's client: window images and text jobs end to end through the default printer of
// the test run's print scheduler, one job at a time, the paper of the service's media names, and what
// the user is told, with the window kept working, when the print service or its printer fails.
#include "platform/controls.h"
#include "platform/errorbox.h"
#include "platform/fonts.h"
#include "platform/form.h"
#include "platform/print_service.h"
#include "platform/printing.h"
#include "tests/platform/printing_test_support.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/platform_test_support.h"
#include "tests/support/print_outbox.h"
#include "tests/support/ui_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <functional>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using namespace platform;
using namespace print_tests;
using testing_support::pageCount;
using testing_support::runTool;

TEST(PageSizeOfMedia, the_paper_is_read_from_the_size_at_the_end_of_the_media_name)
{
    const struct {
        const char* media;
        std::optional<QPageSize::PageSizeId> id;
        QSizeF millimetres;
    } cases[] = {
        {"iso_a4_210x297mm", QPageSize::A4, {210, 297}},
        {"na_letter_8.5x11in", QPageSize::Letter, {215.9, 279.4}},
        {"na_legal_8.5x14in", QPageSize::Legal, {215.9, 355.6}},
        {"custom_100x150mm", QPageSize::Custom, {100, 150}},
        {"", std::nullopt, {}},
        {"auto", std::nullopt, {}},
        {"iso_a4_0x297mm", std::nullopt, {}},
        {"iso_a4_210x297", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.media);
        const auto paper = pageSizeOfMedia(QString::fromLatin1(c.media));
        ASSERT_EQ(paper.has_value(), c.id.has_value());
        if (!paper)
            continue;
        EXPECT_EQ(paper->id(), *c.id);
        EXPECT_NEAR(paper->size(QPageSize::Millimeter).width(), c.millimetres.width(), 0.2);
        EXPECT_NEAR(paper->size(QPageSize::Millimeter).height(), c.millimetres.height(), 0.2);
    }
}

namespace {

class PrintJobs : public testing_support::WindowTest {};

// A window's client area with something drawn in it, at its designed size.
std::unique_ptr<Form> windowToPrint()
{
    // A size of its own, so that its printout is told apart from the windows' printouts of other tests.
    auto window = std::make_unique<Form>(QStringLiteral("Printed"), QStringLiteral("Printed"), QSize(481, 322),
                                         Form::Border::Fixed, Qt::lightGray);
    auto* label = new Label(window->client(), QStringLiteral("Label1"), QStringLiteral("Efficiency"));
    place(label, 10, 10, 200, 20);
    return window;
}

} // namespace

TEST_F(PrintJobs, a_second_job_is_refused_while_one_is_running_and_allowed_once_it_is_closed)
{
    printToPdf(QStringLiteral("first.pdf"));
    const auto window = windowToPrint();
    std::optional<TextPrintChannel> running;
    running.emplace();
    running->writeLine(QStringLiteral("Running"));

    printToPdf(QStringLiteral("second.pdf"));
    EXPECT_FALSE(guarded([&] { printWindowImage(window->client()); }));
    EXPECT_FALSE(guarded([] { TextPrintChannel another; }));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("in progress"))) << errors[0].toStdString();
    EXPECT_EQ(errors[1], errors[0]);
    EXPECT_FALSE(QFileInfo::exists(tempDir.filePath(QStringLiteral("second.pdf"))));

    running->close();
    // A closed channel takes no more text and ends nothing twice.
    running->setFont(sheetFont());
    running->writeLine(QStringLiteral("Late"));
    running.reset();
    EXPECT_TRUE(guarded([&] { printWindowImage(window->client()); }));
    EXPECT_TRUE(QFileInfo::exists(tempDir.filePath(QStringLiteral("second.pdf"))));
    EXPECT_EQ(textLines(tempDir.filePath(QStringLiteral("first.pdf"))), QStringList{QStringLiteral("Running")});
}

namespace {

class DefaultPrinter : public testing_support::WindowTest {};

} // namespace

TEST_F(DefaultPrinter, a_window_image_arrives_as_one_page_at_its_size_on_screen)
{
    ASSERT_TRUE(testing_support::PrintOutbox::isTheDefaultPrinter());
    const auto window = windowToPrint();
    const testing_support::PrintOutbox outbox;
    ASSERT_TRUE(guarded([&] { printWindowImage(window->client()); })) << lastError().toStdString();

    // pdfimages lists: page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    QStringList image;
    const QString pdf = outbox.awaitDelivery([&image](const QString& path) {
        for (const QString& line : runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split('\n')) {
            const QStringList columns = line.simplified().split(QLatin1Char(' '));
            if (columns.size() > 13 && columns[3] == QLatin1String("481") && columns[4] == QLatin1String("322")) {
                image = columns;
                return true;
            }
        }
        return false;
    });
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF with the window's image arrived within "
                                << testing_support::PrintOutbox::kDeliverySeconds << " s\n"
                                << testing_support::PrintOutbox::queueState().toStdString();
    EXPECT_EQ(pageCount(pdf), 1);
    // 481 x 322 pixels at 96 per inch: 5.01 x 3.35 inches on paper, the size on screen.
    EXPECT_NEAR(image[12].toDouble(), 96.0, 1.0) << image.join(' ').toStdString();
    EXPECT_NEAR(image[13].toDouble(), 96.0, 1.0) << image.join(' ').toStdString();
}

TEST_F(DefaultPrinter, a_text_job_arrives_with_every_line_over_several_pages)
{
    ASSERT_TRUE(testing_support::PrintOutbox::isTheDefaultPrinter());
    const QString token = QUuid::createUuid().toString(QUuid::Id128).left(12);
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Sheet %1 line %2").arg(token).arg(i);
    const testing_support::PrintOutbox outbox;
    int pages = 0;
    ASSERT_TRUE(guarded([&] {
        TextPrintChannel channel;
        channel.setFont(sheetFont());
        for (const QString& line : lines)
            channel.writeLine(line);
        pages = channel.pageCount();
        channel.close();
    })) << lastError().toStdString();

    const QString pdf =
        outbox.awaitDelivery([&token](const QString& path) { return textLines(path).join('\n').contains(token); });
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF with the text job arrived within "
                                << testing_support::PrintOutbox::kDeliverySeconds << " s\n"
                                << testing_support::PrintOutbox::queueState().toStdString();
    EXPECT_GE(pages, 2);
    EXPECT_EQ(pageCount(pdf), pages);
    EXPECT_EQ(textLines(pdf), lines);
}

// --- Faults -------------------------------------------------------------------------------------

namespace {

// What the child process reports of one print: what it printed, how long Print took, how many
// ticks of a 50 ms timer the window processed meanwhile, whether an event posted just before
// Print was processed before it returned, whether the window looked and held the same afterwards,
// and the error box's message.
struct PrintReport {
    QString kind;
    bool printed = false;
    qint64 milliseconds = 0;
    int ticks = 0;
    bool postedEventProcessed = false;
    bool windowUnchanged = false;
    QString message;
};

// The address space the process has in use now, in bytes.
qint64 addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const auto match =
        QRegularExpression(QStringLiteral("VmSize:\\s+(\\d+) kB")).match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : 0;
}

QStringList sheetLines(const QString& token)
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("Sheet %1 line %2").arg(token).arg(i);
    return lines;
}

} // namespace

// The child process of the fault tests: a window with text typed into it prints its image and then
// a text job through the default printer of CUPS_SERVER. With a memory margin in megabytes, its
// address space is limited to what it uses before printing plus that margin. One line of
// PrintReport per print on standard output, tab-separated.
int platform_tests::printChild(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setCursorFlashTime(0); // the window's image stays the same while nothing changes
    const qint64 marginMegabytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 0;
    QString shown;
    setErrorSinkForTesting([&shown](const QString& message) { shown = message; });

    const auto window = windowToPrint();
    auto* field = new EditField(window->client(), QStringLiteral("Typed"));
    place(field, 10, 40, 200, 21);
    window->show();
    QTest::keyClicks(field, QStringLiteral("1234.5 typed"));
    (void)QTest::qWaitForWindowExposed(window.get());
    QTest::qWait(100); // every pending paint and layout done
    const QImage before = window->client()->grab().toImage();
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(50);
    QObject::connect(&ticker, &QTimer::timeout, &app, [&ticks] { ++ticks; });
    ticker.start();
    QCoreApplication::processEvents();

    if (marginMegabytes > 0) {
        const rlimit limit{rlim_t(addressSpaceInUse() + (marginMegabytes << 20)),
                           rlim_t(addressSpaceInUse() + (marginMegabytes << 20))};
        setrlimit(RLIMIT_AS, &limit);
    }
    QList<PrintReport> reports;
    const QString token = QString::fromLocal8Bit(qgetenv("PRINT_TOKEN"));
    for (const QString& kind : {QStringLiteral("image"), QStringLiteral("text")}) {
        PrintReport report;
        report.kind = kind;
        shown.clear();
        ticks = 0;
        bool posted = false;
        QTimer::singleShot(0, &app, [&posted] { posted = true; });
        QElapsedTimer clock;
        clock.start();
        report.printed = guarded([&] {
            if (kind == QLatin1String("image")) {
                printWindowImage(window->client());
            } else {
                TextPrintChannel channel;
                channel.setFont(sheetFont());
                for (const QString& line : sheetLines(token))
                    channel.writeLine(line);
                channel.close();
            }
        });
        report.milliseconds = clock.elapsed();
        report.ticks = ticks;
        report.postedEventProcessed = posted;
        report.message = shown;
        reports << report;
    }
    if (marginMegabytes > 0) {
        const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &none);
    }
    const bool unchanged = window->isVisible() && field->text() == QLatin1String("1234.5 typed") &&
                           window->client()->grab().toImage() == before;
    if (!unchanged) {
        QTextStream(stderr) << "visible " << window->isVisible() << ", text \"" << field->text() << "\", image "
                            << (window->client()->grab().toImage() == before ? "same" : "changed") << '\n';
        before.save(QDir::temp().filePath(QStringLiteral("print-child-before.png")));
        window->client()->grab().save(QDir::temp().filePath(QStringLiteral("print-child-after.png")));
    }
    QTextStream out(stdout);
    for (PrintReport& report : reports)
        out << report.kind << '\t' << int(report.printed) << '\t' << report.milliseconds << '\t' << report.ticks << '\t'
            << int(report.postedEventProcessed) << '\t' << int(unchanged) << '\t' << report.message << '\n';
    return 0;
}

namespace {

struct ChildRun {
    bool ended = false;
    bool crashed = false;
    int exitCode = -1;
    QList<PrintReport> reports;
    QString errorOutput;
};

ChildRun runPrintChild(const QProcessEnvironment& environment, int marginMegabytes = 0)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    QStringList arguments{QString::fromLatin1(platform_tests::kPrintChild)};
    if (marginMegabytes > 0)
        arguments << QString::number(marginMegabytes);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    ChildRun run;
    run.ended = child.waitForFinished(60000);
    if (!run.ended) {
        child.kill();
        child.waitForFinished();
    }
    run.crashed = child.exitStatus() != QProcess::NormalExit;
    run.exitCode = child.exitCode();
    run.errorOutput = QString::fromUtf8(child.readAllStandardError());
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList columns = line.split('\t');
        if (columns.size() < 7)
            continue;
        PrintReport report;
        report.kind = columns[0];
        report.printed = columns[1] == QLatin1String("1");
        report.milliseconds = columns[2].toLongLong();
        report.ticks = columns[3].toInt();
        report.postedEventProcessed = columns[4] == QLatin1String("1");
        report.windowUnchanged = columns[5] == QLatin1String("1");
        report.message = columns.mid(6).join('\t');
        run.reports << report;
    }
    return run;
}

// A fault of the print service or of its printer, made on a scheduler of the test's own.
struct Fault {
    const char* name;
    // Breaks the scheduler; returns the socket the program is to reach it by.
    std::function<QString(testing_support::PrintScheduler&)> make;
    QStringList messageHolds; // the error box's message holds each of these
    bool jobsWait = false;    // the jobs stay queued on the printer
    int minimumTicks = 0;     // the window's timer went on ticking while the program waited
    int memoryMargin = 0;     // megabytes of address space left to the printing program
};

void PrintTo(const Fault& fault, std::ostream* out)
{
    *out << fault.name;
}

QString printerCommand(testing_support::PrintScheduler& scheduler, const char* command)
{
    return scheduler.run(QString::fromLatin1(command), {QString::fromLatin1(testing_support::PrintScheduler::kQueue)});
}

const Fault kFaults[] = {
    {"scheduler_stopped",
     [](testing_support::PrintScheduler& scheduler) {
         ::kill(pid_t(scheduler.pid()), SIGSTOP);
         return scheduler.socket();
     },
     {QStringLiteral("print service does not answer")},
     false,
     20},
    {"scheduler_not_running",
     [](testing_support::PrintScheduler& scheduler) { return scheduler.socket() + QStringLiteral(".absent"); },
     {QStringLiteral("print service is not running")}},
    {"no_default_printer",
     [](testing_support::PrintScheduler& scheduler) {
         scheduler.run(QStringLiteral("lpadmin"),
                       {QStringLiteral("-x"), QLatin1String(testing_support::PrintScheduler::kQueue)});
         return scheduler.socket();
     },
     {QStringLiteral("There is no default printer.")}},
    {"queue_rejecting_jobs",
     [](testing_support::PrintScheduler& scheduler) {
         printerCommand(scheduler, "cupsreject");
         return scheduler.socket();
     },
     {QStringLiteral("refused"), QStringLiteral("\"TestPDF\"")}},
    {"queue_paused",
     [](testing_support::PrintScheduler& scheduler) {
         printerCommand(scheduler, "cupsdisable");
         return scheduler.socket();
     },
     {QStringLiteral("paused"), QStringLiteral("\"TestPDF\""), QStringLiteral("waiting")},
     true},
    {"memory_limit",
     [](testing_support::PrintScheduler& scheduler) { return scheduler.socket(); },
     {QStringLiteral("not enough memory")},
     false,
     0,
     16},
};

class PrintFault : public testing_support::WindowTest, public ::testing::WithParamInterface<Fault> {};

} // namespace

TEST_P(PrintFault, gives_its_message_within_five_seconds_with_the_window_working_and_unchanged)
{
    const Fault& fault = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (fault.memoryMargin > 0)
        GTEST_SKIP() << "the address sanitizer needs an address space without a limit";
#endif
    testing_support::PrintScheduler scheduler(tempDir.filePath(QStringLiteral("scheduler")));
    ASSERT_TRUE(scheduler.started()) << scheduler.log().toStdString();
    const QString socket = fault.make(scheduler);
    const ChildRun run =
        runPrintChild(testing_support::printingEnvironment(socket, tempDir.path()), fault.memoryMargin);
    ASSERT_TRUE(run.ended && !run.crashed && run.exitCode == 0)
        << "the printing program crashed or hung (exit code " << run.exitCode << ")\n"
        << run.errorOutput.toStdString();
    ASSERT_EQ(run.reports.size(), 2) << run.errorOutput.toStdString();
    for (const PrintReport& report : run.reports) {
        SCOPED_TRACE(report.kind.toStdString() + ": " + run.errorOutput.toStdString());
        EXPECT_FALSE(report.printed);
        for (const QString& part : fault.messageHolds)
            EXPECT_TRUE(report.message.contains(part)) << report.message.toStdString();
        EXPECT_FALSE(report.message.contains(QLatin1Char('<'))) << "a message is plain text";
        EXPECT_LT(report.milliseconds, 5000);
        EXPECT_TRUE(report.postedEventProcessed) << "the window processed no event while printing";
        EXPECT_GE(report.ticks, fault.minimumTicks) << "the window's timer stood still while printing";
        EXPECT_TRUE(report.windowUnchanged);
    }
    EXPECT_EQ(run.reports[0].message, run.reports[1].message);
    if (fault.memoryMargin == 0 && QString::fromLatin1(fault.name) != QLatin1String("scheduler_stopped")) {
        const QString jobs = scheduler.run(QStringLiteral("lpstat"), {QStringLiteral("-o")});
        EXPECT_EQ(jobs.count(QLatin1String(testing_support::PrintScheduler::kQueue)), fault.jobsWait ? 2 : 0)
            << jobs.toStdString();
    }
    EXPECT_TRUE(QDir(scheduler.outbox()).entryList(QDir::Files).isEmpty()) << "a job was printed";
}

INSTANTIATE_TEST_SUITE_P(Printing, PrintFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// With more memory left the job prints; with less it fails with the same message; never does the
// program end.
TEST_F(PrintJobs, a_print_under_a_memory_limit_either_prints_or_says_there_is_not_enough_memory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs an address space without a limit";
#endif
    const struct {
        int marginMegabytes;
        bool prints;
    } cases[] = {{4, false}, {24, false}, {40, false}, {400, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marginMegabytes);
        testing_support::PrintScheduler scheduler(
            tempDir.filePath(QStringLiteral("scheduler-%1").arg(c.marginMegabytes)));
        ASSERT_TRUE(scheduler.started()) << scheduler.log().toStdString();
        const testing_support::PrintOutbox outbox(scheduler.outbox());
        const ChildRun run = runPrintChild(scheduler.environment(), c.marginMegabytes);
        ASSERT_TRUE(run.ended && !run.crashed && run.exitCode == 0)
            << "the printing program crashed (exit code " << run.exitCode << ")\n"
            << run.errorOutput.toStdString();
        ASSERT_EQ(run.reports.size(), 2) << run.errorOutput.toStdString();
        for (const PrintReport& report : run.reports) {
            EXPECT_EQ(report.printed, c.prints) << report.kind.toStdString() << ": " << report.message.toStdString();
            if (!c.prints) {
                EXPECT_TRUE(report.message.contains(QStringLiteral("not enough memory")))
                    << report.message.toStdString();
            }
            EXPECT_TRUE(report.windowUnchanged);
        }
        // Both jobs arrive when they printed, none when they did not.
        QDeadlineTimer deadline(c.prints ? 20000 : 1000);
        while (outbox.newDeliveries().size() < (c.prints ? 2 : 1) && !deadline.hasExpired())
            QThread::msleep(100);
        EXPECT_EQ(outbox.newDeliveries().size(), c.prints ? 2 : 0);
    }
}

namespace {

// A window whose image does not compress: its printed document is far larger than what the print
// service's socket takes in while the service is stopped, so the document cannot arrive whole.
std::unique_ptr<Form> noisyWindow()
{
    auto window = std::make_unique<Form>(QStringLiteral("Noisy"), QStringLiteral("Noisy"), QSize(900, 700),
                                         Form::Border::Fixed, Qt::white);
    QImage noise(900, 700, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xff000000u);
    auto* picture = new QLabel(window->client());
    picture->setPixmap(QPixmap::fromImage(noise));
    picture->setGeometry(0, 0, 900, 700);
    return window;
}

// Programs of this process print through the given scheduler for as long as this lives.
class PrintingThrough {
public:
    explicit PrintingThrough(const testing_support::PrintScheduler& scheduler, const QString& home)
        : m_server(qgetenv("CUPS_SERVER"))
        , m_home(qgetenv("HOME"))
    {
        qputenv("CUPS_SERVER", scheduler.socket().toLocal8Bit());
        qputenv("HOME", home.toLocal8Bit());
    }
    ~PrintingThrough()
    {
        qputenv("CUPS_SERVER", m_server);
        qputenv("HOME", m_home);
        setJobCreatedHookForTesting({});
    }
    PrintingThrough(const PrintingThrough&) = delete;
    PrintingThrough& operator=(const PrintingThrough&) = delete;

private:
    QByteArray m_server;
    QByteArray m_home;
};

QString accessLog(const testing_support::PrintScheduler& scheduler)
{
    QFile log(QFileInfo(scheduler.outbox()).dir().filePath(QStringLiteral("log/access_log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

} // namespace

// The print service stops answering just after it has made the job. The user is told the job was
// sent but not confirmed, not that nothing was printed; once the service answers again the job, left
// without its document, is cancelled by the program, so that no empty job stays queued and nothing
// prints behind the user's back. A small document goes whole into the service's socket and waits
// for an answer that never comes; a large one is cut off while it is being written.
TEST_F(PrintJobs, a_service_that_stops_once_the_job_is_made_is_reported_unconfirmed_and_no_empty_job_stays)
{
    const QString token = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const struct {
        const char* name;
        std::function<void()> print;
    } cases[] = {
        {
            "a small text job, written whole and never confirmed",
            [&token] {
                TextPrintChannel channel;
                channel.setFont(sheetFont());
                channel.writeLine(QStringLiteral("Unconfirmed %1").arg(token));
                channel.close();
            },
        },
        {
            "a large window image, cut off",
            [] {
                const auto window = noisyWindow();
                printWindowImage(window->client());
            },
        },
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::PrintScheduler scheduler(tempDir.filePath(QStringLiteral("scheduler-%1").arg(++run)));
        ASSERT_TRUE(scheduler.started()) << scheduler.log().toStdString();
        const testing_support::PrintOutbox outbox(scheduler.outbox());
        const PrintingThrough through(scheduler, tempDir.path());
        const auto cupsd = pid_t(scheduler.pid());
        ASSERT_GT(cupsd, 0);
        const auto resumeAlways = qScopeGuard([cupsd] { ::kill(cupsd, SIGCONT); }); // the scheduler can be stopped
        setJobCreatedHookForTesting([cupsd] { ::kill(cupsd, SIGSTOP); });

        errors.clear();
        EXPECT_FALSE(guarded(c.print));
        setJobCreatedHookForTesting({});
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.front().contains(QStringLiteral("the job was sent to the printer \"TestPDF\" but not "
                                                           "confirmed. Check the printer's queue")))
            << errors.front().toStdString();
        EXPECT_FALSE(errors.front().contains(QStringLiteral("nothing was printed"), Qt::CaseInsensitive));

        ::kill(cupsd, SIGCONT);
        // The queue empties: the program cancels the job for want of its document.
        QDeadlineTimer deadline(30000);
        QString jobs;
        do {
            QThread::msleep(200);
            QCoreApplication::processEvents();
            jobs = scheduler.run(QStringLiteral("lpstat"), {QStringLiteral("-o")});
        } while (jobs.contains(QLatin1String(testing_support::PrintScheduler::kQueue)) && !deadline.hasExpired());
        EXPECT_FALSE(jobs.contains(QLatin1String(testing_support::PrintScheduler::kQueue))) << jobs.toStdString();
        QThread::msleep(2000); // time for a document that did arrive to be delivered
        EXPECT_TRUE(outbox.newDeliveries().isEmpty());
        // The scheduler keeps no history of ended jobs; its access log says what was asked of it:
        // one job, made once and cancelled once.
        const QString requests = accessLog(scheduler);
        EXPECT_EQ(requests.count(QLatin1String("Create-Job successful-ok")), 1) << requests.toStdString();
        EXPECT_EQ(requests.count(QLatin1String("Cancel-Job successful-ok")), 1) << requests.toStdString();
    }
}
