// How the browser's WGL drives the GL subset: one subset context per WGL
// rendering context, current on the thread while WebGL's context is.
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

// Whether the frame the last flush ended differed from the one before it,
// command for command; one that did not was left undrawn.
bool gl_subset_frame_changed();
