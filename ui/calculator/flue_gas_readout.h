#pragma once

#include "platform/controls.h"

#include "calc/flue_gas.h"

#include <optional>

namespace ui {

// What an analyzer shows beside the efficiency, for one reading: the excess air, the carbon dioxide
// on the dry basis and, when the combustibles are given in ppm, the combustibles corrected to
// air-free. The Efficiency page shows it for the current reading, the What If page for the desired.
struct FlueGasReadout {
    platform::Label* ExcessAir = nullptr;
    platform::Label* CarbonDioxide = nullptr;
    platform::Label* AirFreeCaption = nullptr;
    platform::Label* AirFreeCombustibles = nullptr;

    // Shows the figures of a reading. The air-free combustibles, caption and all, show only for
    // combustibles in ppm (`ppm` given). A figure that cannot be worked out is left empty: these
    // figures come beside the efficiency and never stop its flow.
    void show(calc::FuelKind fuel, calc::Extended oxygen, calc::OxygenBasis basis, std::optional<calc::Extended> ppm);
};

} // namespace ui
