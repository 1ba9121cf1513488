// What the GL subset needs to know of a WebGL context's drawing buffer to
// leave an unchanged frame undrawn (WebGlSurface in webgl_draw.h, three
// int32s the page keeps up to date in the program's memory, so that a
// frame reads them without a call): whether the context is lost, how often
// it was restored, and a count of the events after which the buffer may
// no longer show the last frame drawn: the context lost or restored, the
// canvas's width or height set (even to the same value, which clears it),
// the page shown again after being hidden. A lost context is let come back
// (the default of webglcontextlost is prevented); the subset then makes
// its WebGL objects anew.
mergeInto(LibraryManager.library, {
  $GlSubsetSurfaces: {},  // the address of a WebGlSurface -> how to unwatch it

  webgl_watch_surface__deps: ['$GL', '$GlSubsetSurfaces'],
  webgl_watch_surface: function(surface) {
    if (!GL.currentContext) return;
    var at = surface >> 2;
    var canvas = GL.currentContext.GLctx.canvas;
    HEAP32[at] = GL.currentContext.GLctx.isContextLost() ? 1 : 0;
    var invalidate = function() { HEAP32[at + 2]++; };
    var lost = function(e) {
      e.preventDefault();
      HEAP32[at] = 1;
      invalidate();
    };
    var restored = function() {
      HEAP32[at] = 0;
      HEAP32[at + 1]++;
      invalidate();
    };
    var shown = function() {
      if (!document.hidden) invalidate();
    };
    var sized = new MutationObserver(invalidate);
    canvas.addEventListener('webglcontextlost', lost);
    canvas.addEventListener('webglcontextrestored', restored);
    document.addEventListener('visibilitychange', shown);
    sized.observe(canvas, {attributes: true, attributeFilter: ['width', 'height']});
    GlSubsetSurfaces[surface] = function() {
      canvas.removeEventListener('webglcontextlost', lost);
      canvas.removeEventListener('webglcontextrestored', restored);
      document.removeEventListener('visibilitychange', shown);
      sized.disconnect();
    };
  },

  webgl_unwatch_surface__deps: ['$GlSubsetSurfaces'],
  webgl_unwatch_surface: function(surface) {
    if (GlSubsetSurfaces[surface]) GlSubsetSurfaces[surface]();
    delete GlSubsetSurfaces[surface];
  },
});
