// What a page and the program over the Win32 layer hand each other: every
// property and callback of Module that one of them sets and the other reads
// or calls, with what it carries, the game window's client size, and the
// WebGL context the layer opens on a window's canvas. A plain script: the
// page loads it before page.js (no inline script, for its strict
// Content-Security-Policy), and every program over the layer has it linked
// in (--pre-js), so that the page, the layer (dom_library.js,
// webgl_context.cpp) and the game use the same definitions.
// web.page_contract checks that page.js, the layer, the GL subset and the
// game's browser entry use no other property of Module, and that each one
// named here is used.
var PageContract = {
  // The game window's client area, in pixels, as the game opens it
  // (src/main.cpp): the page readies a canvas of this size for it, so that
  // the layer keeps that canvas's drawing buffer as it is.
  CLIENT_SIZE: {width: 494, height: 462},

  // The WebGL 1 context the layer opens on each window's canvas
  // (webgl_context.cpp); a page that opens its first window's context
  // early asks for the same, so that the layer is given that one.
  CONTEXT_ATTRIBUTES: {
    alpha: false, // the pixel format has no alpha to show
    depth: true,
    stencil: false,
    // Aliased, as the fixed-function pipeline draws unless asked otherwise.
    antialias: false,
    premultipliedAlpha: false,
    preserveDrawingBuffer: false, // SwapBuffers exchanges the buffers
  },

  // Module's properties, each with the side that sets it: the page, the
  // layer (dom_library.js), the GL subset (web/gl) or the game's browser
  // entry (src/browser_main.cpp) set what the other side reads or calls.
  MODULE: {
    // A canvas, not on the page yet, its context opened with
    // CONTEXT_ATTRIBUTES, that the layer's first window takes as its client
    // area.
    win32Canvas: 'page',
    // win32PressKey({code, key, keyCode}): presses and releases a key for
    // the window the keyboard belongs to, with no modifier held, for the
    // page's own controls.
    win32PressKey: 'layer',
    // win32Click(canvas, x, y): a left click at client pixel (x, y) of the
    // window whose client area is canvas, as the mouse sends it.
    win32Click: 'layer',
    // The text the last frame drew (glutBitmapCharacter), a string, and
    // onFrameText(text), called with each frame's new text.
    frameText: 'GL subset',
    onFrameText: 'page',
    // onBoardState(mask): the board, bit n set for a wrapped square n, at
    // the first pass and at each change.
    onBoardState: 'page',
    // Emscripten's run time's own: the program's arguments, its standard
    // output and error a line at a time (print, printErr), what runs
    // before main and once main has returned to the browser, the program's
    // WebAssembly instantiated by the page, its exit status and its stop
    // on an internal error.
    arguments: 'page',
    print: 'page',
    printErr: 'page',
    preRun: 'page',
    postRun: 'page',
    instantiateWasm: 'page',
    onExit: 'page',
    onAbort: 'page',
  },
};
