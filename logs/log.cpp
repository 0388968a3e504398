#include "logs/log.h"

#include "logs/encodings.h"

#include <algorithm>
#include <deque>
#include <future>
#include <stdexcept>

namespace logs {

struct Log::State {
    State(std::FILE* input, const LogOptions& d, const model::NumberFormat& f, LogListener* l)
        : defaults(d)
        , format(f)
        , listener(l)
        , csv(input, d.delimiter.value_or(','))
    {
        csv.setMaxFieldBytes(defaults.maxFieldBytes);
        csv.setOneLinePerRecord(defaults.oneLinePerRow);
    }

    LogOptions defaults;
    const model::NumberFormat& format;
    LogListener* listener;
    CsvReader csv;
    char delimiter = ',';
    CsvRecord header;
    Columns columns;
    model::NumberFormat commaFormat;
    bool readsDecimalCommas = false;
    model::NumberFormat readFormat; // every number, with LogOptions::decimalSign
    bool readsFixedForm = false;
    Utf8Fields utf8;
    std::optional<LogTimes> times; // with a date or time column
    bool keepsTimes = false;       // a run into a RowSink: the rows' times are read
    bool orderDecided = false;

    // The order of day and month, from the first rows whose dates tell it, else the locale's; said
    // when a date of the log needs it.
    void decideDateOrder(const Block& block)
    {
        orderDecided = true;
        const std::size_t cells[] = {columns.date, columns.time};
        bool needed = false;
        for (std::size_t r = 0; r < block.count; ++r) {
            for (const std::size_t c : cells) {
                if (c == Columns::kNone)
                    continue;
                const std::string_view cell = block.rows[r].field(c);
                needed |= needsDateOrder(cell);
                if (const auto order = dateOrderOf(cell)) {
                    times->order = *order;
                    if (listener)
                        listener->notice("dates read " + std::string(dateOrderText(*order)) + ", as line " +
                                         std::to_string(block.rows[r].line) + " writes '" + std::string(trimmed(cell)) +
                                         "'");
                    return;
                }
            }
        }
        times->order = defaults.localeDateOrder;
        if (needed && listener)
            listener->notice("dates read " + std::string(dateOrderText(times->order)) +
                             " as the locale writes them: no date of the first rows tells");
    }
};

Log::Log(std::FILE* input, const LogOptions& defaults, const model::NumberFormat& format, LogListener* listener)
    : m_state(std::make_unique<State>(input, defaults, format, listener))
{
    State& s = *m_state;
    const std::string wide = wideEncoding(s.csv.start(4));
    if (!wide.empty())
        throw std::runtime_error("the input is " + wide + ", which the batch does not read: save the log as UTF-8");
    s.delimiter = defaults.delimiter ? *defaults.delimiter : s.csv.detectDelimiter();
    if (!s.csv.next(s.header))
        throw std::runtime_error("the input is empty: a header row is needed");
    if (auto notice = s.utf8.convert(s.header); notice && listener)
        listener->notice(*notice);
    s.columns = mapHeader(s.header, s.defaults);
    // A zone asked for is checked whatever the columns, so that a mistyped one is never passed over.
    std::optional<TimeZone> zone;
    if (defaults.timeZone)
        zone = TimeZone::named(*defaults.timeZone);
    if (s.columns.date != Columns::kNone || s.columns.time != Columns::kNone)
        s.times = LogTimes{zone ? *zone : TimeZone::local(), defaults.localeDateOrder};
    if (defaults.decimalSign) {
        s.readFormat = format;
        s.readFormat.symbols.decimalPoint.assign(1, *defaults.decimalSign);
        s.readFormat.symbols.groupSeparator.assign(1, *defaults.decimalSign == ',' ? '.' : ',');
        s.readsFixedForm = true;
    } else if (s.delimiter == ';' && format.symbols.decimalPoint != ",") {
        // With ';' between the fields a comma is free to be the decimal sign, as German exports write it.
        s.commaFormat = format;
        s.commaFormat.symbols.decimalPoint = ",";
        s.commaFormat.symbols.groupSeparator = ".";
        s.readsDecimalCommas = true;
    }
}

Log::~Log() = default;

const CsvRecord& Log::header() const
{
    return m_state->header;
}

const Columns& Log::columns() const
{
    return m_state->columns;
}

char Log::delimiter() const
{
    return m_state->delimiter;
}

const LogOptions& Log::options() const
{
    return m_state->defaults;
}

namespace {

// Rows per block and the input per block, small enough that the blocks in flight keep memory low,
// large enough that a thread's start is nothing against its work.
constexpr std::size_t kRowsPerBlock = 2048;
constexpr std::uint64_t kBytesPerBlock = std::uint64_t(1) << 19;

// The rows of a block as a RowSink takes them.
void keepBlock(Block& block, const RowProcessor& processor, bool withFlueGas)
{
    block.failures.clear();
    if (block.kept.size() < block.count)
        block.kept.resize(block.count);
    for (std::size_t r = 0; r < block.count; ++r) {
        const CsvRecord& row = block.rows[r];
        LogRow& kept = block.kept[r];
        kept.line = static_cast<long long>(row.line);
        kept.error.reset();
        kept.flueGas = {};
        try {
            processor.keep(row, kept, withFlueGas);
        } catch (const RowError& error) {
            kept.error = "line " + std::to_string(row.line) + ": " + error.message;
            block.failures.emplace_back(r, *kept.error);
        }
    }
}

// The output of every row of a block, each row on its own: the same bytes whichever thread runs it.

} // namespace

LogCounts Log::run(RowSink& sink)
{
    m_state->keepsTimes = true;
    const bool withFlueGas = m_state->defaults.flueGas;
    return runBlocks(
        [withFlueGas](Block& block, const RowProcessor& processor) { keepBlock(block, processor, withFlueGas); },
        [&sink](Block& block) {
            for (std::size_t r = 0; r < block.count; ++r)
                sink.row(block.kept[r]);
        });
}

LogCounts Log::runBlocks(const ComputeBlock& compute, const DeliverBlock& deliver)
{
    State& s = *m_state;
    const LogOptions& defaults = s.defaults;
    const unsigned threads = std::max(1u, defaults.threads);

    // The day and month order is decided on the first block, before any row is computed.
    const RowProcessor processor(
        s.columns, s.header.fieldCount, defaults, s.format, s.readsDecimalCommas ? &s.commaFormat : nullptr,
        s.keepsTimes && s.times ? &*s.times : nullptr, s.readsFixedForm ? &s.readFormat : nullptr);
    LogCounts counts;
    // Each block is computed with a processor of its own thread: the same bytes whichever thread runs it.
    const auto computeOwn = [&processor, &compute](Block& block) {
        const RowProcessor own = processor; // with the remembered items of this thread alone
        compute(block, own);
    };

    // Reads the next block in order; false at the end of the input.
    const auto readBlock = [&](Block& block) {
        block.count = 0;
        block.notice.reset();
        const std::uint64_t start = s.csv.bytesConsumed();
        while (block.count < kRowsPerBlock && s.csv.bytesConsumed() - start < kBytesPerBlock) {
            if (block.count == block.rows.size())
                block.rows.emplace_back();
            CsvRecord& row = block.rows[block.count];
            if (!s.csv.next(row))
                break;
            if (auto notice = s.utf8.convert(row))
                block.notice.emplace(block.count, std::move(*notice));
            ++block.count;
        }
        block.bytesConsumed = s.csv.bytesConsumed();
        if (s.keepsTimes && s.times && !s.orderDecided)
            s.decideDateOrder(block);
        return block.count > 0;
    };
    // Says a computed block's messages, in the order of its rows, and hands it on.
    const auto emit = [&](Block& block) {
        counts.rows += static_cast<long long>(block.count);
        counts.failed += static_cast<long long>(block.failures.size());
        if (s.listener) {
            std::size_t f = 0;
            const auto sayFailuresBefore = [&](std::size_t row) {
                for (; f < block.failures.size() && block.failures[f].first < row; ++f)
                    s.listener->rowFailed(block.failures[f].second);
            };
            if (block.notice) {
                sayFailuresBefore(block.notice->first);
                s.listener->notice(block.notice->second);
            }
            sayFailuresBefore(block.count);
        }
        deliver(block);
        if (s.listener)
            s.listener->progress(block.bytesConsumed, counts.rows);
    };

    std::vector<std::unique_ptr<Block>> spare;
    const auto freshBlock = [&spare] {
        if (spare.empty())
            return std::make_unique<Block>();
        auto block = std::move(spare.back());
        spare.pop_back();
        return block;
    };
    // Blocks computed by other threads, written in the order they were read.
    std::deque<std::pair<std::future<void>, std::unique_ptr<Block>>> inFlight;
    const auto finishOldest = [&] {
        auto [done, block] = std::move(inFlight.front());
        inFlight.pop_front();
        done.get();
        emit(*block);
        spare.push_back(std::move(block));
    };
    try {
        for (;;) {
            std::unique_ptr<Block> block = freshBlock();
            if (!readBlock(*block))
                break;
            if (threads == 1) {
                computeOwn(*block);
                emit(*block);
                spare.push_back(std::move(block));
                continue;
            }
            Block* work = block.get();
            inFlight.emplace_back(std::async(std::launch::async, [&computeOwn, work] { computeOwn(*work); }),
                                  std::move(block));
            if (inFlight.size() >= 2 * threads)
                finishOldest();
        }
        while (!inFlight.empty())
            finishOldest();
    } catch (...) {
        for (auto& [done, block] : inFlight)
            done.wait(); // no thread may outlive the blocks it works on
        throw;
    }
    return counts;
}

} // namespace logs
