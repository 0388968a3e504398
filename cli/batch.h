#pragma once

#include "model/number_format.h"

#include "calc/kinds.h"

#include <cstdint>

#include <cstdio>
#include <optional>
#include <string>

namespace cli {

// What a batch run assumes where the file says nothing: the fuel when there is no fuel column,
// the units when neither the header nor a unit column names them, the basis of the oxygen column;
// and whether the flue gas figures are written too.
struct BatchDefaults {
    calc::FuelKind fuel = calc::FuelKind::NaturalGas;
    calc::TemperatureUnit temperatureUnit = calc::TemperatureUnit::DegreesF;
    calc::CombustiblesUnit combustiblesUnit = calc::CombustiblesUnit::Ppm;
    calc::OxygenBasis oxygenBasis = calc::OxygenBasis::Wet;
    std::optional<char> delimiter; // decided from the header when not given
    bool flueGas = false;          // append excess_air, co2_dry, air_free_combustibles_ppm
    // The combustion air: a temperature for every row, in each row's flue gas temperature unit, or
    // the caption of the column that holds it, in the unit its header gives or else the flue gas's.
    // Neither: air at 60 degrees F, where the efficiency is fitted.
    std::optional<std::string> airTemperature;
    std::optional<std::string> airTemperatureColumn;
};

struct BatchCounts {
    long long rows = 0;
    long long failed = 0;
};

// Called for each bad row with its message ("line 7: ..."), and with progress now and then.
struct BatchListener {
    virtual ~BatchListener() = default;
    virtual void rowFailed(const std::string& message) = 0;
    virtual void progress(std::uint64_t bytesRead, long long rows) = 0;
};

// Reads a CSV of readings with a header row and writes it back, every row in order with its input
// fields as read, followed by the efficiency as the calculator shows it and an error column, and
// with flueGas the excess air, dry CO2 and air-free combustibles after them. A row that cannot be
// computed gets its line number and message in the error column and goes on.
// Throws std::runtime_error when the input has no header, no columns for the temperature or the
// oxygen, or not the air temperature column asked for: then nothing can be computed at all.
BatchCounts runBatch(std::FILE* input, std::FILE* output, const BatchDefaults& defaults,
                     const model::NumberFormat& format, BatchListener* listener);

// The column names the batch understands, for --help.
const char* batchColumnsHelp();

} // namespace cli
