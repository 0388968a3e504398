#pragma once

#include <QFont>

namespace platform {

// The faces the windows were designed with, at 96 dots per inch.
enum class Face { MsSansSerif, System, Arial, ArialBlack };

// Maps a face to an installed one of similar metrics; sizes are pixels of character height.
QFont fontPx(Face face, int pixels, bool bold = false, bool italic = false);
// Points at 96 dots per inch, as pixels: 7 pt -> 9 px, 8 -> 11, 10 -> 13, 12 -> 16.
QFont fontPt(Face face, int points, bool bold = false, bool italic = false);
int pixelsForPoints(int points);

} // namespace platform
