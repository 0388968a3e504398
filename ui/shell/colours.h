#pragma once

#include <QColor>

// The colours the information windows were designed with.
namespace ui::colours {
inline const QColor navy{0x00, 0x00, 0x80};
inline const QColor blue{0x00, 0x00, 0xFF};
inline const QColor maroon{0x80, 0x00, 0x00};
inline const QColor teal{0x00, 0x80, 0x80};
inline const QColor silver{0xC0, 0xC0, 0xC0};
inline const QColor white{0xFF, 0xFF, 0xFF};
inline const QColor black{0x00, 0x00, 0x00};
} // namespace ui::colours
