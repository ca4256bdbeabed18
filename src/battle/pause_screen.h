#pragma once
// The pause box, drawn straight onto the picture on display; any key ends it.
namespace battle {

// Leaves the drawing page at 1, showing 0; the next page copy wipes the box.
void showPause();

}  // namespace battle
