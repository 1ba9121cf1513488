// How the browser's WGL drives the GL subset: one subset context per WGL
// rendering context, current on the thread while WebGL's context is; and
// how the browser's present ends a frame.
#pragma once

struct GlSubsetContext;

// A fresh context's state: identity matrices, GL_MODELVIEW mode, white
// current colour; its WebGL objects are made on first use.
GlSubsetContext *gl_subset_create_context();
void gl_subset_destroy_context(GlSubsetContext *context);

// Makes the context current (nullptr for none). The first time a context
// is made current, its viewport becomes the drawable's size, as OpenGL's is.
void gl_subset_make_current(GlSubsetContext *context, int drawable_width, int drawable_height);

// Sends whatever the current context still batches to WebGL: before the
// buffers are swapped.
void gl_subset_flush();

// The frame is done: the text the bitmap font drew in it becomes the text
// of the frame presented (gl_subset_frame_text), and the next frame's text
// starts empty. Called when the frame is presented, after gl_subset_flush.
void gl_subset_end_frame_text();

// The text the bitmap font drew in the frame presented last: its
// characters in the order drawn, a line feed before each run that does not
// start where the one before left the raster position; NUL-terminated, and
// kept until the next frame ends. Empty before the first.
const char *gl_subset_frame_text();

// Whether the frame the last flush ended differed from the one before it,
// command for command; one that did not was left undrawn.
bool gl_subset_frame_changed();
