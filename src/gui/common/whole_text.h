#pragma once
// Qt gives a window the least height of its layout with every wrapped text at no particular
// width; narrower than that width a paragraph takes more lines than counted, and either loses its
// last line or squeezes the widgets below it over each other.

class QWidget;

namespace plimora::gui {

/// Keeps `window`'s least height at what its layout needs at the window's present width for every
/// wrapped text to show whole (the height is followed as the player resizes the window). Call it
/// once the window's widgets are made: labels added later are not followed.
void KeepWrappedTextsWhole(QWidget* window);

}  // namespace plimora::gui
