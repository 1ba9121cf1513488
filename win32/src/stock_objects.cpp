// GetStockObject: the stock brushes, pens, fonts and palette as handles; the
// brushes also know their colour, for erasing a window's background.
#include "stock_objects.h"

#include <cstdint>

namespace
{

constexpr uintptr_t stock_tag = 0x00A30000;

bool is_stock_object(int i) { return i >= WHITE_BRUSH && i <= DC_PEN && i != 9; }

} // namespace

HGDIOBJ WINAPI GetStockObject(int i)
{
    if (!is_stock_object(i))
        return nullptr;
    return reinterpret_cast<HGDIOBJ>(stock_tag | static_cast<uintptr_t>(i));
}

bool brush_colour(HBRUSH brush, unsigned int *rgb)
{
    uintptr_t bits = reinterpret_cast<uintptr_t>(brush);
    if ((bits & ~uintptr_t{0xFF}) != stock_tag)
        return false;
    switch (bits & 0xFF) {
    case WHITE_BRUSH:
        *rgb = 0xFFFFFF;
        return true;
    case LTGRAY_BRUSH:
        *rgb = 0xC0C0C0;
        return true;
    case GRAY_BRUSH:
        *rgb = 0x808080;
        return true;
    case DKGRAY_BRUSH:
        *rgb = 0x404040;
        return true;
    case BLACK_BRUSH:
        *rgb = 0x000000;
        return true;
    default:
        return false;
    }
}
