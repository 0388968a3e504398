#pragma once

#include "platform/controls.h"

namespace ui {

// What an analyzer shows beside the efficiency, for one reading: the excess air, the carbon dioxide
// on the dry basis and, when the combustibles are given in ppm, the combustibles corrected to
// air-free. The Efficiency page shows it for the current reading, the What If page for the desired.
// The model writes the texts; the air-free figure shows, caption and all, only beside ppm.
struct FlueGasReadout {
    platform::Label* ExcessAir = nullptr;
    platform::Label* CarbonDioxide = nullptr;
    platform::Label* AirFreeCaption = nullptr;
    platform::Label* AirFreeCombustibles = nullptr;

    void showAirFree(bool shown)
    {
        AirFreeCaption->setVisible(shown);
        AirFreeCombustibles->setVisible(shown);
    }
};

} // namespace ui
