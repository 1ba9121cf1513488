// What the GL subset asks of WebGL: clears, viewports and coloured
// triangles and quads in clip coordinates, batched in drawing order and
// drawn in one call (one buffer upload of the vertices that changed, four
// a quad) at the next clear, viewport change or flush. The WebGL state it
// sets (program, buffer, attributes, viewport, clear colour) is
// remembered, so that a frame sets only what changed.
#pragma once

#include <vector>

struct ClipVertex {
    float x, y;            // clip coordinates (w = 1)
    unsigned char rgba[4]; // colour, 0 to 255 (pack_colour)
};

// A colour as the drawing buffer keeps it: each component clamped to 0 to
// 1 and rounded to the nearest of 256 steps, as the fixed-function
// pipeline converts it, so that WebGL draws the same bytes. (Smooth
// shading then blends the vertices' 8-bit colours.)
void pack_colour(const float colour[4], unsigned char rgba[4]);

class WebGlBatch
{
  public:
    // Queues one triangle, or the two of a quad (a, b, c) and (a, c, d).
    void triangle(const ClipVertex &a, const ClipVertex &b, const ClipVertex &c);
    void quad(const ClipVertex &a, const ClipVertex &b, const ClipVertex &c, const ClipVertex &d);
    // Draws what is queued, then clears (WebGL's clear mask) or sets the
    // viewport of the current WebGL context.
    void clear(unsigned int mask, const float colour[4]);
    void viewport(const int viewport[4]);
    // Draws what is queued, in order, into the current WebGL context.
    void flush();
    // Makes the WebGL objects in the current context ahead of the first
    // draw, so that the browser compiles and links the program meanwhile;
    // false when the context is lost.
    bool prepare();
    // Frees the WebGL objects (the context must be current).
    void release();
    // Forgets the WebGL objects and state without freeing them: after the
    // context was lost and restored, they belong to the lost one.
    void forget();

  private:
    bool ready();
    void point_attributes(size_t first);
    void upload_changed();

    std::vector<ClipVertex> vertices_; // the first count_, four a quad
    size_t count_ = 0;
    unsigned int program_ = 0;
    bool in_use_ = false; // program_ is WebGL's current program
    unsigned int buffer_ = 0;
    unsigned int indices_ = 0;
    size_t indexed_quads_ = 0; // the quads the index buffer holds
    size_t buffer_bytes_ = 0;  // the size of the vertex buffer's store
    // What the store's start holds, as last uploaded (empty when unknown).
    std::vector<ClipVertex> uploaded_;
    // WebGL's viewport and clear colour as last set here (unknown at first).
    int viewport_[4] = {-1, -1, -1, -1};
    float clear_colour_[4] = {-1, -1, -1, -1};
};

// What a WebGL context's drawing buffer shows, for the frame comparison:
// whether the context is lost, how often it was restored, and a count that
// grows whenever the buffer may have lost what it showed (context lost or
// restored, canvas size set, page shown again).
struct WebGlSurface {
    int lost;
    int restores;
    int invalidations;
};
// The page keeps *surface up to date for the current WebGL context from
// now on (webgl_surface.js), until it is unwatched; it must stay in place.
extern "C" void webgl_watch_surface(WebGlSurface *surface);
extern "C" void webgl_unwatch_surface(WebGlSurface *surface);

// WebGL calls the subset makes outside the batch, by their OpenGL ES names.
void webgl_finish();
void webgl_read_pixels(int x, int y, int width, int height, int pack_alignment, void *pixels);
