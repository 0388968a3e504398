#include "cli/batch.h"

#include "logs/columns.h"

#include "model/calculator.h"
#include "model/reading.h"

#include "text/csv_field.h"

#include <array>
#include <cerrno>
#include <iterator>
#include <optional>

namespace cli {

namespace {

using logs::Block;
using logs::CsvRecord;
using logs::RowError;
using logs::RowProcessor;
using logs::RowReadings;

void writeAll(std::FILE* output, const std::string& text)
{
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), output) != text.size())
        throw BatchWriteError(errno);
}

// The emissions' columns, after the flue gas's: the figures of the flue gas, then each gas's.
constexpr const char* kEmissionColumns[] = {
    "lambda",      "flue_gas_loss",        "net_efficiency", "co_at_reference_ppm", "co_mg_m3",
    "co_lb_mmbtu", "nox_at_reference_ppm", "nox_mg_m3",      "nox_lb_mmbtu",        "so2_at_reference_ppm",
    "so2_mg_m3",   "so2_lb_mmbtu",
};
constexpr std::size_t kEmissionColumnCount = std::size(kEmissionColumns);

// A row's emissions as the columns above, empty where not measured or not worked out.
void emissionCells(const model::Emissions& e, std::array<std::string, kEmissionColumnCount>& cells)
{
    const auto text = [](const std::optional<model::ShownFigure>& figure) {
        return figure ? figure->text : std::string();
    };
    cells[0] = text(e.airRatio);
    cells[1] = e.lossNotApplicable ? model::kNotApplicableText : text(e.flueGasLoss);
    cells[2] = e.lossNotApplicable ? model::kNotApplicableText : text(e.netEfficiency);
    for (std::size_t i = 0; i < e.gases.size(); ++i) {
        cells[3 + 3 * i] = text(e.gases[i].atReference);
        cells[4 + 3 * i] = text(e.gases[i].milligrams);
        cells[5 + 3 * i] = text(e.gases[i].pounds);
    }
}

void appendHeader(std::string& out, const CsvRecord& header, char delimiter, bool flueGas, bool emissions)
{
    for (std::size_t i = 0; i < header.fieldCount; ++i) {
        if (i > 0)
            out += delimiter;
        text::appendCsvField(out, header.field(i), delimiter);
    }
    out += delimiter;
    text::appendCsvField(out, "Efficiency (%)", delimiter);
    out += delimiter;
    out += "Error";
    if (flueGas)
        for (const char* name : {"excess_air", "co2_dry", "air_free_combustibles_ppm"}) {
            out += delimiter;
            out += name;
        }
    if (emissions)
        for (const char* name : kEmissionColumns) {
            out += delimiter;
            out += name;
        }
    out += "\r\n";
}

// The row's first `width` fields, as CSV. The fields of a plain row need no quotes: its bytes go
// back as they came.
void appendFields(std::string& out, const CsvRecord& row, std::size_t width, char delimiter)
{
    if (!row.plain) {
        for (std::size_t i = 0; i < width; ++i) {
            if (i > 0)
                out += delimiter;
            text::appendCsvField(out, row.field(i), delimiter);
        }
        return;
    }
    // Sized once and copied in, rather than grown a field and a delimiter at a time.
    std::size_t size = width - 1;
    for (std::size_t i = 0; i < width; ++i)
        size += row.field(i).size();
    const std::size_t at = out.size();
    out.resize(at + size);
    char* to = out.data() + at;
    for (std::size_t i = 0; i < width; ++i) {
        if (i > 0)
            *to++ = delimiter;
        to += row.field(i).copy(to, std::string_view::npos); // a missing field is empty, with no bytes to copy
    }
}

// The output of every row of a block, each row on its own: the same bytes whichever thread runs it.
void writeBlock(Block& block, const RowProcessor& processor, std::size_t width, char delimiter, bool withFlueGas,
                bool withEmissions)
{
    block.out.clear();
    block.failures.clear();
    model::FlueGasTexts flueGas;
    std::array<std::string, kEmissionColumnCount> emissions;
    std::string& out = block.out;
    for (std::size_t r = 0; r < block.count; ++r) {
        const CsvRecord& row = block.rows[r];
        appendFields(out, row, width, delimiter);
        out += delimiter;
        try {
            const RowReadings readings = processor.readings(row);
            const std::string efficiency = processor.efficiency(readings);
            if (withFlueGas)
                processor.flueGas(readings, flueGas);
            if (withEmissions)
                emissionCells(processor.emissions(row, readings), emissions);
            // A decimal comma in a comma-separated log is quoted, so the row keeps its columns.
            text::appendCsvField(out, efficiency, delimiter);
            out += delimiter;
        } catch (const RowError& error) {
            std::string message = "line " + std::to_string(row.line) + ": " + error.message;
            out += delimiter;
            text::appendCsvField(out, message, delimiter);
            block.failures.emplace_back(r, std::move(message));
            flueGas = {};
            emissions = {};
        }
        if (withFlueGas)
            for (const std::string* text : {&flueGas.excessAir, &flueGas.carbonDioxide, &flueGas.airFreeCombustibles}) {
                out += delimiter;
                text::appendCsvField(out, *text, delimiter);
            }
        if (withEmissions)
            for (const std::string& cell : emissions) {
                out += delimiter;
                text::appendCsvField(out, cell, delimiter);
            }
        // Fields past the header's are kept after every column the header names.
        if (logs::hasExtraFields(row, width))
            for (std::size_t i = width; i < row.fieldCount; ++i) {
                out += delimiter;
                text::appendCsvField(out, row.field(i), delimiter);
            }
        out += "\r\n";
    }
}

} // namespace

BatchCounts Batch::run(std::FILE* output)
{
    const char delimiter = this->delimiter();
    const std::size_t width = header().fieldCount;
    const bool flueGas = options().flueGas;
    const bool emissions = options().emissions;

    // Whole blocks go to the output at once; a row is never written in two calls' halves apart.
    constexpr std::size_t kWriteSize = std::size_t(1) << 20;
    std::string pending;
    pending.reserve(kWriteSize + (kWriteSize >> 2));
    appendHeader(pending, header(), delimiter, flueGas, emissions);
    const BatchCounts counts = runBlocks(
        [width, delimiter, flueGas, emissions](Block& block, const RowProcessor& processor) {
            writeBlock(block, processor, width, delimiter, flueGas, emissions);
        },
        [output, &pending](Block& block) {
            pending += block.out;
            if (pending.size() >= kWriteSize) {
                writeAll(output, pending);
                pending.clear();
            }
        });
    writeAll(output, pending);
    return counts;
}

BatchCounts runBatch(std::FILE* input, std::FILE* output, const BatchDefaults& defaults,
                     const model::NumberFormat& format, BatchListener* listener)
{
    Batch batch(input, defaults, format, listener);
    return batch.run(output);
}

const char* batchColumnsHelp()
{
    return R"help(Columns of the input (the header row names them; case, blanks and punctuation do not count,
a unit may follow in parentheses or brackets, or as the last word):
  Flue Temp      flue gas temperature; also Flue Temperature, Flue Gas Temperature, Stack Temp,
                 FT, T flue, T stack, Temp, Temperature, Abgastemperatur, Abgastemp. Unit in
                 the header: °F, F, degF, °C, C, degC; else a Temp Unit column, else
                 --temperature-unit (default Degrees F; Degrees C under --units metric or
                 metric-kwh).                                                         required
  O2             oxygen in percent; also Oxygen, Percent Oxygen, Sauerstoff.          required
  CO             combustibles; also Combustibles, Comb, CO unverdünnt. Unit in the header:
                 ppm or %; else a CO Unit column, else --combustibles-unit (default PPM).
                 Without the column the combustibles are 0.
  Fuel           Natural Gas, Light Oil, Heavy Oil or Coal (also gas, NG); also Fuel Type,
                 Brennstoff; without the column --fuel (default Natural Gas).
  An ambient or air temperature column (AT, Ambient Temp, Air Temp, Verbrennungslufttemperatur)
  is never the flue gas temperature. Two columns that could both be one reading are an error;
  --temperature-column, --oxygen-column, --combustibles-column and --fuel-column name the one
  to read, by its caption or its number (1 is the first).
  --air-temperature-column NAME: the column of that caption (unit in the header, else the flue
                 gas's) holds the combustion air temperature, kept within -40 to 400 °F or 204 °C;
                 --air-temperature T gives one for every row. Without either the air is at 60 °F.
Other columns are passed through unchanged. Two columns are appended: "Efficiency (%)", the
efficiency as the calculator shows it, and "Error", the line number and message of a row that
could not be computed (an empty or non-numeric reading, a reading beyond the calculator's bounds,
a row with too few or too many fields, a malformed quoted field, a field longer than
--max-field-bytes). The fields of a row with too many follow the last column. The oxygen is taken
as --oxygen-basis says (default Wet). With --flue-gas three more follow: excess_air and co2_dry in
percent, and air_free_combustibles_ppm (empty when the combustibles are in percent or there is no
CO column). With --emissions the NO, NO2, NOx and SO2 columns are read too (also Nitric Oxide,
Nitrogen Dioxide, Nitrogen Oxides, Sulfur Dioxide, Stickstoffmonoxid, Stickstoffdioxid, Stickoxide,
Schwefeldioxid; in ppm, dry) and twelve columns follow the others: lambda, flue_gas_loss and
net_efficiency (Siegert; "Not applicable" for heavy oil and coal), then co_at_reference_ppm, co_mg_m3,
co_lb_mmbtu and the same for nox and so2, at the fuel's reference oxygen (3 %, 6 % for coal); CO is
the combustibles in ppm, NOx the NOx column or else NO + NO2. A gas not measured, or a cell that is
no number or below 0, leaves its columns empty. The input is UTF-8; bytes that are not are read as Windows-1252; UTF-16 and UTF-32
are refused. With -o the result takes the file's name only once it is complete.)help";
}

} // namespace cli
