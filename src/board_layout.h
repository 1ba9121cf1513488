// Where the frame draws the board: the extent of the drawing coordinate
// system and the cells in it, in its units. Every number is fixed; the
// coordinate system is stretched over whatever client area the window has.
#ifndef BRIMBLEWICK_BOARD_LAYOUT_H
#define BRIMBLEWICK_BOARD_LAYOUT_H

// The drawing coordinate system: x from 0 at the left edge of the client
// area to 800 at its right edge, y from 0 at the bottom edge to 425 at the top.
constexpr int kDrawingWidth = 800;
constexpr int kDrawingHeight = 425;

// Cells are 200 by 100 units, the top row touching the top of the drawing
// area and the bottom row 25 units above its bottom, which leaves the status
// strip below the board.
constexpr int kCellWidth = 200;
constexpr int kCellHeight = 100;

#endif
