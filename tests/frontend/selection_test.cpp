// Clicks become selections through fixed pixel bands.
#include "main.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct Press {
    int x;
    int y;
    char selects;
};

TEST(GetChoice, MapsClientPixelsThroughTheBands)
{
    const std::vector<Press> presses = {
        // The corners of square A and the edges between neighbouring bands.
        {0, 0, 'A'},
        {125, 105, 'A'},
        {126, 105, 'B'},
        {125, 106, 'E'},
        {248, 217, 'F'},
        {249, 218, 'K'},
        {371, 326, 'K'},
        {372, 327, 'P'},
        {550, 440, 'P'},
        {248, 0, 'B'},
        {249, 0, 'C'},
        {371, 0, 'C'},
        {372, 0, 'D'},
        {0, 217, 'E'},
        {0, 218, 'I'},
        {0, 326, 'I'},
        {0, 327, 'M'},
        // The last column reaches past the client area's right edge.
        {493, 200, 'H'},
        // Misses: right of the last column, below the last row.
        {551, 440, 'X'},
        {550, 441, 'X'},
        {551, 0, 'X'},
        {0, 441, 'X'},
        {300, 461, 'X'},
        // A 16-bit half with its top bit set is a large position.
        {0xFFFF, 0, 'X'},
        {0, 0xFFFF, 'X'},
        {0x8000, 0x8000, 'X'},
    };
    for (const Press &press : presses) {
        choice[0] = 'Z';
        getChoice(press.x, press.y);
        EXPECT_EQ(choice[0], press.selects) << "press at " << press.x << ", " << press.y;
        EXPECT_EQ(choice[1], '\0');
    }
}

TEST(GetChoice, ReplacesAWaitingSelection)
{
    choice[0] = 'Z';
    getChoice(130, 110); // F
    getChoice(600, 10);  // a miss
    EXPECT_EQ(choice[0], 'X');
    getChoice(10, 10);
    EXPECT_EQ(choice[0], 'A');
    choice[0] = 'Z';
}

} // namespace
