// Where the game's frame puts its cells on the client area, and the colours
// it draws them in: what a test reads back to see the board. The cells'
// positions come from the game's own layout (board_layout.h), stretched over
// the client area as the game's coordinate system is.
#pragma once

#include "board_layout.h"
#include "colour.h"

namespace test_support
{

// The client area of the game's 500 x 500 captioned window on the Win32
// layer, and under Wine with the caption height the tests give it.
constexpr int game_client_width = 494;
constexpr int game_client_height = 462;

// A client-area pixel: x to the right and y downwards from the top left.
struct ClientPixel {
    int x, y;
};

// The pixel nearest the centre of the cell at row, col (0 at the top left)
// on a client area of width by height pixels.
constexpr ClientPixel cell_centre(int row, int col, int width = game_client_width,
                                  int height = game_client_height)
{
    // The centre in drawing units, across from the left and down from the
    // top, scaled and rounded to the nearest pixel.
    const int across = kCellWidth * col + kCellWidth / 2;
    const int down = kCellHeight * row + kCellHeight / 2;
    return {(2 * across * width + kDrawingWidth) / (2 * kDrawingWidth),
            (2 * down * height + kDrawingHeight) / (2 * kDrawingHeight)};
}

// The same for the square of a letter, 'A' to 'P'.
constexpr ClientPixel square_centre(char letter)
{
    return cell_centre((letter - 'A') / 4, (letter - 'A') % 4);
}

static_assert(cell_centre(0, 0).x == 62 && cell_centre(0, 1).x == 185 &&
                  cell_centre(0, 2).x == 309 && cell_centre(0, 3).x == 432,
              "the columns' centres on the game's client area");
static_assert(cell_centre(0, 0).y == 54 && cell_centre(1, 0).y == 163 &&
                  cell_centre(2, 0).y == 272 && cell_centre(3, 0).y == 380,
              "the rows' centres on the game's client area");

// The frame's colours: glColor3f(0.5, 0.5, 0.5) for a wrapped square,
// (0.8, 0.6, 0.4) for an unwrapped one, black outlines and text, and the
// white clear colour.
constexpr Rgb wrapped_grey = {128, 128, 128};
constexpr Rgb unwrapped_brown = {204, 153, 102};
constexpr Rgb outline_black = {0, 0, 0};
constexpr Rgb background_white = {255, 255, 255};

} // namespace test_support
