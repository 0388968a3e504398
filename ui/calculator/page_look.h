#pragma once

#include "ui/look.h"

#include "platform/controls.h"

#include <QColor>
#include <QFont>
#include <QString>

// How the calculator's pages draw their controls: the designed colours, labels, result labels and
// fields, the inputs' look.
namespace ui::page_look {

using look::navy;
using look::red;
using look::silver;
using look::yellow;

// The inner right edge of a What If result panel: its texts end before its border.
constexpr int kPanelInnerRight = 136;
// The space between a figure and the unit label after it, once the figure reaches the unit.
constexpr int kUnitGap = 3;

// A label that follows its text from its top-left corner.
platform::Label* addLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, const QFont& font,
                          const QColor& color = Qt::black);

// A result label that follows its text from a fixed left edge, never past `right`.
platform::Label* addResult(QWidget* parent, const QString& name, const QString& text, int x, int y, int right);

// A read-only result field: a navy figure on silver, at the top of the field.
platform::ResultField* addResultField(QWidget* parent, const QString& name, int x, int y, int width, int height);

// An input field or selector: bold black on white.
void styleInput(QWidget* input);

} // namespace ui::page_look
