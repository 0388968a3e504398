#pragma once

// The colours of a chart, chosen for the background it stands on.

#include <QColor>

#include <vector>

namespace platform {

// The colours of a chart on a background: each keeps 4.5:1 against it, light or dark.
struct ChartPalette {
    QColor background;
    QColor text;
    QColor grid;
    std::vector<QColor> series;
};
ChartPalette chartPaletteFor(const QColor& background);

} // namespace platform
