// GetStockObject: the stock brushes, pens, fonts and palette as handles; the
// brushes also know their colour, for erasing a window's background.
#include "stock_objects.h"

#include "handles.h"

namespace
{

bool is_stock_object(int i) { return i >= WHITE_BRUSH && i <= DC_PEN && i != 9; }

} // namespace

HGDIOBJ WINAPI GetStockObject(int i)
{
    if (!is_stock_object(i))
        return nullptr;
    return fixed_handle<HGDIOBJ>(HandleKind::stock_object, static_cast<unsigned int>(i));
}

bool brush_colour(HBRUSH brush, unsigned int *rgb)
{
    unsigned int number;
    if (!fixed_number_of(brush, HandleKind::stock_object, &number))
        return false;
    switch (number) {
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
