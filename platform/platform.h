#pragma once

// The platform layer (platform/): what the windows expect of their platform, built on Qt Widgets.
// Each header has a .cpp of the same name, but for those marked (header only); CMakeLists.txt lists
// every file.
//
//   platform.h    (header only) this map
//   numbertext.h  the user's locale as the model's number format, and its texts as QStrings
//   errorbox.h    the application's one error box, and `guarded` to run a handler under it
//   dialogs.h     a dialog of the program run modally, or answered by a test instead of a user
//   fonts.h       the fonts the windows name, mapped to installed faces of similar metrics
//   form.h        the window protocol: Show, Hide, Close, ShowModal, Terminate; centring
//   controls.h    (header only) controls whose change and exit events follow user actions only; one include for:
//     control_basics.h  a control's place and text colour, the handler type of control events
//     edit_controls.h   edit fields and selectors, whose exit check runs when the user leaves them
//     labels.h          labels and result fields, drawing a text too long for them in a smaller font
//     button.h          the push button
//     containers.h      pages, the tabs that pick them, captioned groups of radio items
//     viewers.h         a picture and a read-only text, loaded when first shown
//     focus_ring.h      the ring around the control that has the keyboard focus
//     accessibility.h   what a screen reader reads: a value beside its caption, the selector
//   rows.h        a window's controls as a table, one row per control, built in one call
//   chart.h       (header only) one chart drawing for the screen, PDF and SVG; one include for:
//     chart_axes.h      round tick steps, the ticks' texts and a point's, the range an axis shows
//     chart_palette.h   the chart's colours on a light or dark background, each keeping its contrast
//     chart_data.h      (header only) the series, marked points and axes a chart shows
//     chart_drawing.h   the one drawing, in parts: title, legend, grid, series, marks, labels, captions
//     chart_export.h    the chart as a table, an SVG document and a picture; the "Show as Table" dialog
//     chart_view.h      the chart on the screen: hover, a chosen point, the context menu
//   printing.h    window images and lines of text laid out on pages for the default printer, over:
//     print_service.h   the print service's client: the default printer, a job sent and followed up,
//                       the memory a job needs; print errors and the seams for tests
//   saving.h      the save dialog, asking before replacing, files written whole, PDF documents
//
// Event handlers of the windows throw on failure (a conversion error, a floating point fault, a
// printer error); the layer catches the error where the event entered, shows it in the error box,
// and the handler has stopped where it failed, keeping what it had already written.
