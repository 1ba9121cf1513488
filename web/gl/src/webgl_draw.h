// The one thing the GL subset asks of WebGL: coloured triangles in clip
// coordinates, batched in drawing order and drawn in one call when flushed.
#pragma once

#include <vector>

struct ClipVertex {
    float x, y;       // clip coordinates (w = 1)
    float r, g, b, a; // colour, 0 to 1
};

class WebGlBatch
{
  public:
    // Queues one triangle.
    void triangle(const ClipVertex &a, const ClipVertex &b, const ClipVertex &c);
    // Draws what is queued, in order, into the current WebGL context.
    void flush();
    // Frees the WebGL objects (the context must be current).
    void release();

  private:
    bool ready();

    std::vector<ClipVertex> vertices_;
    unsigned int program_ = 0;
    unsigned int buffer_ = 0;
    int position_ = -1;
    int colour_ = -1;
};

// WebGL calls the subset makes outside the batch, by their OpenGL ES names.
void webgl_clear_colour(float r, float g, float b, float a);
void webgl_clear(unsigned int mask);
void webgl_viewport(int x, int y, int width, int height);
void webgl_finish();
void webgl_read_pixels(int x, int y, int width, int height, int pack_alignment, void *pixels);
