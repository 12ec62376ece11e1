#pragma once
// Where the keyboard's focus is, in every window: the desktop's own style draws no sign of it on
// lists, tables and text boxes, and on a window's default button the sign of focus looks the
// same as the sign of the default.

namespace plimora::gui {

/// Wraps the application's present style (the desktop's, or the one named with -style) in one
/// that rings the focused list, table or text box in the highlight colour, and draws the focus
/// of a button, check box or radio button as a ring of that colour inside it. Call it once the
/// QApplication exists and, where a palette is set, before it.
void useVisibleFocus();

}  // namespace plimora::gui
