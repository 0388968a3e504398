#pragma once

namespace platform {

// Draws a ring around the control that has the keyboard focus, in black and white so that it shows on
// any background, from the first call on, for every window. It follows the focus moved by the
// keyboard or by the program and stays away while the user works with the mouse.
void showKeyboardFocus();

} // namespace platform
