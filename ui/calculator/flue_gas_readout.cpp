#include "ui/calculator/flue_gas_readout.h"

#include "platform/numbertext.h"

namespace ui {

using calc::Extended;

void FlueGasReadout::show(calc::FuelKind fuel, Extended oxygen, calc::OxygenBasis basis, std::optional<Extended> ppm)
{
    QString excessAir, carbonDioxide, airFree;
    try {
        const calc::FlueGasFigures figures = calc::flueGasFigures(fuel, oxygen, basis);
        // Past 20.9 % dry there is no air left to be in excess: the figures would mean nothing.
        if (figures.dryOxygenPct >= 0 && figures.dryOxygenPct < calc::kOxygenInAirPct) {
            excessAir = platform::formatFixed(figures.excessAirPct, 5, 1) + QStringLiteral(" %");
            carbonDioxide = platform::formatFixed(figures.dryCarbonDioxidePct, 5, 1) + QStringLiteral(" %");
            if (ppm)
                airFree =
                    platform::formatFixed(calc::airFree(*ppm, figures.dryOxygenPct), 15, 0) + QStringLiteral(" PPM");
        }
    } catch (const calc::FloatError&) {
        // left empty, as said above
    }
    ExcessAir->setText(excessAir);
    CarbonDioxide->setText(carbonDioxide);
    AirFreeCombustibles->setText(airFree);
    AirFreeCaption->setVisible(ppm.has_value());
    AirFreeCombustibles->setVisible(ppm.has_value());
}

} // namespace ui
