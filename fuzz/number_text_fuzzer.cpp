// Hostile text against the number conversions: nothing may crash or misbehave, and every text that
// is accepted must show the same text again after a round trip through its shown form.
#include "calc/decimal.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void roundTrip(calc::Extended value, const calc::NumberSymbols& symbols)
{
    // The forms the windows show, each read back under the same separators.
    for (const std::string& shown : {calc::formatFixed(value, 5, 1, symbols), calc::formatNumber(value, 15, 0, symbols),
                                     calc::formatGeneral(value, 15, symbols)}) {
        require(shown.find("inf") == std::string::npos && shown.find("nan") == std::string::npos);
        std::string plain = shown;
        // Thousands separators are not accepted on input; take them out as a user would.
        if (!symbols.groupSeparator.empty())
            for (auto at = plain.find(symbols.groupSeparator); at != std::string::npos;
                 at = plain.find(symbols.groupSeparator))
                plain.erase(at, symbols.groupSeparator.size());
        calc::Extended again = 0;
        require(calc::parseDecimal(plain, symbols.decimalPoint, again));
        require(std::isfinite(again));
        (void)calc::formatGeneral(again, 15, symbols);
    }
    const std::string fixed = calc::formatFixed(value, 5, 1, symbols);
    calc::Extended again = 0;
    if (fixed.find('E') == std::string::npos && calc::parseDecimal(fixed, symbols.decimalPoint, again))
        require(calc::formatFixed(again, 5, 1, symbols) == fixed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const calc::NumberSymbols point{".", ",", "-"};
    const calc::NumberSymbols comma{",", ".", "-"};
    for (const calc::NumberSymbols* symbols : {&point, &comma}) {
        calc::Extended value = 0;
        if (calc::parseDecimal(text, symbols->decimalPoint, value)) {
            require(std::isfinite(value));
            roundTrip(value, *symbols);
            try {
                (void)calc::store(value);
            } catch (const calc::FloatError&) {
            }
        }
    }
    return 0;
}
