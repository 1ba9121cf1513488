#include "bitmap_tessellation.h"

#include "viewport_transform.h"

#include <cstdint>

namespace
{

bool bit(const unsigned char *row, int i) { return (row[i / 8] & (0x80 >> (i % 8))) != 0; }

// Whether a row's set bits from `from` to before `to` are a run of their
// own: set, and not continued on either side.
bool is_run(const unsigned char *row, int width, int from, int to)
{
    if ((from > 0 && bit(row, from - 1)) || (to < width && bit(row, to)))
        return false;
    for (int i = from; i < to; ++i)
        if (!bit(row, i))
            return false;
    return true;
}

// A row of at most 64 pixels as a mask, its pixel i at bit i.
uint64_t row_mask(const unsigned char *row, int width)
{
    uint64_t mask = 0;
    for (int k = 0; k < (width + 7) / 8; ++k) {
        unsigned b = row[k];
        b = (b & 0xF0) >> 4 | (b & 0x0F) << 4;
        b = (b & 0xCC) >> 2 | (b & 0x33) << 2;
        b = (b & 0xAA) >> 1 | (b & 0x55) << 1;
        mask |= uint64_t{b} << (8 * k);
    }
    return width < 64 ? mask & ((uint64_t{1} << width) - 1) : mask;
}

// Whether a row (a mask) has the run `run` of its own, as is_run.
bool has_run(uint64_t row, uint64_t run) { return (row & (run | run << 1 | run >> 1)) == run; }

struct PixelRect {
    WebGlBatch &batch;
    const int *viewport;
    int left, bottom;
    unsigned char rgba[4];
    void operator()(int x0, int x1, int y0, int y1) const
    {
        const float l = static_cast<float>(left + x0), r = static_cast<float>(left + x1);
        const float b = static_cast<float>(bottom + y0), t = static_cast<float>(bottom + y1);
        batch.quad(clip_vertex_at(viewport, l, b, rgba), clip_vertex_at(viewport, r, b, rgba),
                   clip_vertex_at(viewport, r, t, rgba), clip_vertex_at(viewport, l, t, rgba));
    }
};

} // namespace

// Each run of set bits in a row is a rectangle of pixels, as tall as the
// rows above repeat it exactly: a stem or a bar is one rectangle, not one
// per row. The pixels are the same either way, and the set bits' colour
// is one, so the rectangles' order does not matter. Rows of up to 64
// pixels (glyphs) are read as masks.
void draw_bitmap(WebGlBatch &batch, const int viewport[4], int left, int bottom, int width,
                 int height, const float colour[4], const unsigned char *bits, size_t stride)
{
    PixelRect rect = {batch, viewport, left, bottom, {}};
    pack_colour(colour, rect.rgba);
    if (width <= 64) {
        uint64_t below = 0;
        for (int row = 0; row < height; ++row) {
            const uint64_t here = row_mask(bits + row * stride, width);
            for (uint64_t rest = here; rest != 0;) {
                const int from = __builtin_ctzll(rest);
                const uint64_t after = ~(rest >> from);
                const int length = after == 0 ? 64 - from : __builtin_ctzll(after);
                const uint64_t run = (length == 64 ? ~uint64_t{0} : (uint64_t{1} << length) - 1)
                                     << from;
                rest &= ~run;
                // A run the row below has too is part of that row's rectangle.
                if (row > 0 && has_run(below, run))
                    continue;
                int top = row + 1;
                while (top < height && has_run(row_mask(bits + top * stride, width), run))
                    ++top;
                rect(from, from + length, row, top);
            }
            below = here;
        }
        return;
    }
    for (int row = 0; row < height; ++row) {
        const unsigned char *here = bits + row * stride;
        for (int i = 0; i < width;) {
            if (!bit(here, i)) {
                ++i;
                continue;
            }
            int end = i + 1;
            while (end < width && bit(here, end))
                ++end;
            if (row == 0 || !is_run(here - stride, width, i, end)) {
                int top = row + 1;
                while (top < height && is_run(bits + top * stride, width, i, end))
                    ++top;
                rect(i, end, row, top);
            }
            i = end;
        }
    }
}
