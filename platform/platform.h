#pragma once

// The platform layer (platform/): what the windows expect of their platform, built on Qt Widgets.
//
//   numbertext.h  the user's locale as the model's number format, and its texts as QStrings
//   errorbox.h    the application's one error box, and `guarded` to run a handler under it
//   fonts.h       the fonts the windows name, mapped to installed faces of similar metrics
//   form.h        the window protocol: Show, Hide, Close, ShowModal, Terminate; centring
//   controls.h    controls whose change and exit events follow user actions only; one include for:
//     control_basics.h  a control's place and text colour, the handler type of control events
//     edit_controls.h   edit fields and selectors, whose exit check runs when the user leaves them
//     labels.h          labels and result fields, drawing a text too long for them in a smaller font
//     button.h          the push button
//     containers.h      pages, the tabs that pick them, captioned groups of radio items
//     viewers.h         a picture and a read-only text, loaded when first shown
//     focus_ring.h      the ring around the control that has the keyboard focus
//     accessibility.h   what a screen reader reads: a value beside its caption, the selector
//   rows.h        a window's controls as a table, one row per control, built in one call
//   printing.h    window images and lines of text to the default printer
//   saving.h      the save dialog, asking before replacing, files written whole, PDF documents
//
// Event handlers of the windows throw on failure (a conversion error, a floating point fault, a
// printer error); the layer catches the error where the event entered, shows it in the error box,
// and the handler has stopped where it failed, keeping what it had already written.
