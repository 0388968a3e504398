#pragma once

// One chart drawing for the screen, PDF and SVG: line and point series over two numeric axes, with
// round tick steps, marked points with labels, a legend and hover. The drawing is a function of a
// painter, a rectangle and the chart's data, so the same code draws the widget, a page of a report
// (QPdfWriter, vector) and an SVG file (QSvgGenerator). One include for:
//   chart_axes.h     round ticks, the ticks' texts and a point's, the range an axis shows
//   chart_palette.h  the colours on a light or dark background, each keeping its contrast
//   chart_data.h     the series, marks and axes a chart shows
//   chart_drawing.h  the drawing itself, and where it put the parts
//   chart_export.h   the chart as a table, an SVG document and a picture
//   chart_view.h     the chart on the screen

#include "platform/chart_axes.h"
#include "platform/chart_data.h"
#include "platform/chart_drawing.h"
#include "platform/chart_export.h"
#include "platform/chart_palette.h"
#include "platform/chart_view.h"
