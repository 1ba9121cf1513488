// A frame as the commands that make its pixels: viewports, clears,
// primitives (their mode, line width and vertices in clip coordinates) and
// bitmaps (their pixels' place, colour and bits), recorded as the program
// calls GL and drawn at the buffer swap. A frame whose commands are the
// same, byte for byte, as those of the frame on screen, on a drawing
// buffer that has kept that frame, makes no WebGL call at all: WebGL shows
// an unmodified drawing buffer's last frame again. A changed frame is
// drawn in as few calls as the batch can (webgl_draw.h).
#pragma once

#include "primitive_tessellation.h"
#include "webgl_draw.h"

#include <cstddef>
#include <vector>

class FrameRecord
{
  public:
    // A frame starts with the viewport it is drawn in.
    explicit FrameRecord(const int viewport[4]);

    void viewport(const int viewport[4]);
    void clear(unsigned int mask, const float colour[4]);
    // A primitive's line width is 0 unless it is made of lines.
    void primitive(unsigned int mode, float line_width, const ImmediateVertex *vertices,
                   size_t count);
    // A bitmap's pixels from (left, bottom), `width` bits a row from the
    // bottom row up, each row starting at a byte and `stride` bytes apart.
    void bitmap(int left, int bottom, int width, int height, const float colour[4],
                const unsigned char *bits, int stride);

    // (The triangles of a primitive and of a bitmap are made when they are
    // drawn, by primitive_tessellation.h and bitmap_tessellation.h.)

    // Draws what is recorded and not drawn yet into the current WebGL
    // context, so that its drawing buffer shows the frame so far (before
    // reading its pixels).
    void draw_so_far();
    // Ends the frame, before the buffers are swapped: draws it unless the
    // drawing buffer still shows the same frame; the next frame starts in
    // the viewport given.
    void end_frame(const int viewport[4]);
    // Whether the frame last ended differed from the one before it.
    bool changed() const { return changed_; }
    // Makes the WebGL objects the frame is drawn with in the current
    // context, ahead of the first draw.
    void prepare();
    // Frees the WebGL objects (the context must be current).
    void release();

  private:
    // Adds bytes to the frame; append pads them to four.
    void put(const void *data, size_t size);
    void append(const void *data, size_t size);
    // The frame differs from the one on screen from here on.
    void diverge();
    // The frame's first size_ bytes.
    const unsigned char *frame() const;
    // Draws what the record holds and has not drawn yet, if need be first
    // draws it and starts afresh when it has grown too large.
    void make_room();
    void draw();
    // Whether the WebGL context can be drawn into (it is not lost); forgets
    // its WebGL objects when it has been restored since.
    bool drawable();
    void start(const int viewport[4]);

    // The frame's commands are the first size_ bytes of commands_, or of
    // on_screen_ while they are the same as those of the last frame drawn,
    // its first on_screen_size_ bytes.
    std::vector<unsigned char> commands_, on_screen_;
    size_t size_ = 0, on_screen_size_ = 0;
    bool diverged_ = true;
    bool changed_ = true;
    size_t drawn_ = 0;      // commands_ up to here are in WebGL
    bool modified_ = false; // and they have drawn into its buffer
    // Where the last command starts if it is a viewport, or ~0.
    size_t last_viewport_ = ~size_t{0};
    bool whole_ = true;    // commands_ holds the whole frame
    int viewport_[4] = {}; // the viewport of the commands drawn last
    // Whether the drawing buffer shows on_screen_, as it did when its
    // invalidation count was invalidations_.
    bool comparable_ = false;
    int invalidations_ = 0;
    // Kept up to date by the page (webgl_watch_surface) once watched.
    WebGlSurface surface_ = {};
    bool watched_ = false;
    int restores_ = 0;
    WebGlBatch batch_;
};
