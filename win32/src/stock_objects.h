// GDI's stock objects (GetStockObject).
#pragma once

#include <windows.h>

// The colour (0x00RRGGBB) a brush fills with: true for the stock brushes
// other than NULL_BRUSH, false for anything else.
bool brush_colour(HBRUSH brush, unsigned int *rgb);
