#pragma once

// The platform layer (platform/): what the windows expect of their platform, built on Qt Widgets.
//
//   numbertext.h  the user's locale as the model's number format, and its texts as QStrings
//   errorbox.h    the application's one error box, and `guarded` to run a handler under it
//   fonts.h       the fonts the windows name, mapped to installed faces of similar metrics
//   form.h        the window protocol: Show, Hide, Close, ShowModal, Terminate; centring
//   controls.h    controls whose change and exit events follow user actions only
//   rows.h        a window's controls as a table, one row per control, built in one call
//   printing.h    window images and lines of text to the default printer
//   saving.h      the save dialog, asking before replacing, files written whole, PDF documents
//
// Event handlers of the windows throw on failure (a conversion error, a floating point fault, a
// printer error); the layer catches the error where the event entered, shows it in the error box,
// and the handler has stopped where it failed, keeping what it had already written.
