#pragma once

// The assumptions the calculations make, as the Assumptions page shows them and every report closes
// with them: the program's texts of them (content/) and, under metric units, the model's exact
// conversion factors (model::metricFactors).

#include "model/units.h"

#include <QString>

namespace ui {

// The assumptions of the efficiency model, then those of the dry oxygen readings and of the figures
// an analyzer shows, the basis of the efficiency and the emissions; under metric units, one more item with the exact
// factors the metric calculation converts with.
QString assumptionsText(const model::Units& units = {});

} // namespace ui
