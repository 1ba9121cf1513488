#include "frame_record.h"

#include "bitmap_tessellation.h"
#include "primitive_tessellation.h"

#include <cstdint>
#include <cstring>

namespace
{

// Each command is one of these headers, four-byte fields without padding,
// followed for a primitive by its vertices and for a bitmap by its rows
// (padded to four bytes), so that two frames compare with memcmp.
enum Op : uint32_t { kViewport = 1, kClear, kPrimitive, kBitmap };

struct ViewportCommand {
    uint32_t op;
    int32_t viewport[4];
};

struct ClearCommand {
    uint32_t op;
    uint32_t mask;
    float colour[4];
};

struct PrimitiveCommand {
    uint32_t op;
    uint32_t mode;
    float line_width;
    uint32_t count; // ImmediateVertex records follow
};

struct BitmapCommand {
    uint32_t op;
    int32_t left, bottom, width, height;
    float colour[4]; // height rows of (width + 7) / 8 bytes follow
};

size_t row_bytes(int width) { return (static_cast<size_t>(width) + 7) / 8; }

size_t padded(size_t size) { return (size + 3) & ~size_t{3}; }

// Past this, a frame that is never swapped is drawn as it goes and is not
// kept for comparison.
constexpr size_t kLimit = size_t{4} << 20;

constexpr size_t kNone = ~size_t{0};

} // namespace

FrameRecord::FrameRecord(const int viewport[4]) { start(viewport); }

void FrameRecord::prepare()
{
    if (drawable())
        batch_.prepare();
}

void FrameRecord::release()
{
    batch_.release();
    if (watched_)
        webgl_unwatch_surface(&surface_);
    watched_ = false;
}

// While the frame is the one on screen so far, its bytes are that frame's
// and are only compared with them; from the first difference on they are
// written into commands_, after a copy of the part that was the same.
void FrameRecord::put(const void *data, size_t size)
{
    if (!diverged_) {
        if (size_ + size <= on_screen_size_ &&
            std::memcmp(on_screen_.data() + size_, data, size) == 0) {
            size_ += size;
            return;
        }
        diverge();
    }
    if (size_ + size > commands_.size())
        commands_.resize((size_ + size) * 2);
    std::memcpy(commands_.data() + size_, data, size);
    size_ += size;
}

void FrameRecord::diverge()
{
    if (commands_.size() < size_)
        commands_.resize(size_ * 2);
    std::memcpy(commands_.data(), on_screen_.data(), size_);
    diverged_ = true;
}

void FrameRecord::append(const void *data, size_t size)
{
    static const unsigned char zeros[3] = {};
    put(data, size);
    put(zeros, padded(size) - size);
}

const unsigned char *FrameRecord::frame() const
{
    return diverged_ ? commands_.data() : on_screen_.data();
}

void FrameRecord::viewport(const int viewport[4])
{
    make_room();
    ViewportCommand c = {kViewport, {viewport[0], viewport[1], viewport[2], viewport[3]}};
    // A viewport nothing was drawn in is no part of the frame: two frames
    // that set the same one before drawing are the same, whatever viewport
    // each began with.
    if (last_viewport_ != kNone && last_viewport_ >= drawn_)
        size_ = last_viewport_;
    last_viewport_ = size_;
    append(&c, sizeof c);
}

void FrameRecord::clear(unsigned int mask, const float colour[4])
{
    make_room();
    last_viewport_ = kNone;
    ClearCommand c = {kClear, mask, {colour[0], colour[1], colour[2], colour[3]}};
    append(&c, sizeof c);
}

void FrameRecord::primitive(unsigned int mode, float line_width, const ImmediateVertex *vertices,
                            size_t count)
{
    make_room();
    last_viewport_ = kNone;
    PrimitiveCommand c = {kPrimitive, mode, line_width, static_cast<uint32_t>(count)};
    append(&c, sizeof c);
    append(vertices, count * sizeof(ImmediateVertex));
}

void FrameRecord::bitmap(int left, int bottom, int width, int height, const float colour[4],
                         const unsigned char *bits, int stride)
{
    make_room();
    last_viewport_ = kNone;
    BitmapCommand c = {kBitmap, left,   bottom,
                       width,   height, {colour[0], colour[1], colour[2], colour[3]}};
    put(&c, sizeof c);
    const size_t row = row_bytes(width);
    if (static_cast<size_t>(stride) == row) // rows without padding, as glyphs are
        put(bits, row * static_cast<size_t>(height));
    else
        for (int y = 0; y < height; ++y)
            put(bits + y * stride, row);
    static const unsigned char zeros[3] = {};
    put(zeros, padded(row * static_cast<size_t>(height)) - row * static_cast<size_t>(height));
}

void FrameRecord::make_room()
{
    if (size_ < kLimit)
        return;
    draw_so_far();
    size_ = drawn_ = 0;
    last_viewport_ = kNone;
    whole_ = false;
    diverged_ = true;
}

bool FrameRecord::drawable()
{
    if (!watched_) {
        webgl_watch_surface(&surface_);
        watched_ = true;
    }
    if (surface_.restores != restores_) {
        // A new drawing buffer, and the objects made before are gone.
        restores_ = surface_.restores;
        batch_.forget();
        if (whole_)
            drawn_ = 0;
    }
    return surface_.lost == 0;
}

void FrameRecord::draw_so_far()
{
    if (drawable())
        draw();
}

void FrameRecord::draw()
{
    const unsigned char *p = frame() + drawn_;
    const unsigned char *end = frame() + size_;
    while (p < end) {
        uint32_t op;
        std::memcpy(&op, p, sizeof op);
        switch (op) {
        case kViewport: {
            ViewportCommand c;
            std::memcpy(&c, p, sizeof c);
            std::memcpy(viewport_, c.viewport, sizeof viewport_);
            batch_.viewport(viewport_);
            p += sizeof c;
            break;
        }
        case kClear: {
            modified_ = true;
            ClearCommand c;
            std::memcpy(&c, p, sizeof c);
            batch_.clear(c.mask, c.colour);
            p += sizeof c;
            break;
        }
        case kPrimitive: {
            modified_ = true;
            PrimitiveCommand c;
            std::memcpy(&c, p, sizeof c);
            p += sizeof c;
            draw_primitive(batch_, viewport_, c.mode, c.line_width,
                           reinterpret_cast<const ImmediateVertex *>(p), c.count);
            p += c.count * sizeof(ImmediateVertex);
            break;
        }
        default: {
            modified_ = true;
            BitmapCommand c;
            std::memcpy(&c, p, sizeof c);
            p += sizeof c;
            draw_bitmap(batch_, viewport_, c.left, c.bottom, c.width, c.height, c.colour, p,
                        row_bytes(c.width));
            p += padded(row_bytes(c.width) * static_cast<size_t>(c.height));
            break;
        }
        }
    }
    batch_.flush();
    // Viewports alone draw nothing: they are set again when the frame is.
    drawn_ = modified_ ? size_ : 0;
}

void FrameRecord::end_frame(const int viewport[4])
{
    const bool can_draw = drawable();
    const bool same = !diverged_ && size_ == on_screen_size_;
    const bool shown =
        same && comparable_ && whole_ && !modified_ && surface_.invalidations == invalidations_;
    if (can_draw && !shown)
        draw();
    changed_ = !same;
    if (!same) {
        if (!diverged_)
            diverge();
        commands_.swap(on_screen_);
        on_screen_size_ = size_;
    }
    comparable_ = can_draw && whole_;
    invalidations_ = surface_.invalidations;
    start(viewport);
}

void FrameRecord::start(const int viewport[4])
{
    size_ = drawn_ = 0;
    whole_ = true;
    modified_ = false;
    last_viewport_ = kNone;
    // A frame that is no longer on screen is not compared with.
    diverged_ = !comparable_;
    this->viewport(viewport);
}
