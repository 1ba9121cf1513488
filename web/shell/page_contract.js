// What a page and the program over the Win32 layer hand each other: every
// property and callback of Module that one of them sets and the other reads
// or calls, with what it carries, the game window's client size, and the
// WebGL context the layer opens on a window's canvas. A plain script: the
// page loads it before its other scripts (no inline script, for its strict
// Content-Security-Policy), and every program over the layer has it linked
// in (--pre-js), so that the page, the layer (dom_library.js,
// webgl_context.cpp) and the game use the same definitions.
// web.page_contract checks that the page's scripts, the layer, the GL
// subset and the game's browser entry use no other property of Module,
// that each one named here is used, and that the page repeats none of the
// sizes here nor the board's geometry.
var PageContract = {
  // The game window's size and its client area's, in pixels, as the game
  // opens it (src/main.cpp): the page fits a desktop of the window's size
  // to the screen, and readies a canvas of the client area's for it, so
  // that the layer keeps that canvas's drawing buffer as it is.
  // web.page_rest checks both against the window the game opens; the page
  // and its tests repeat neither (web.page_contract).
  WINDOW_SIZE: {width: 500, height: 500},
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

  // Module's properties, each with the side that sets it, the page or the
  // layer (dom_library.js), for the other side to read or call; the page's
  // onBoardSquares and onGameReport are called by the game's browser entry
  // (src/browser_main.cpp), the one place that tells the page about the
  // game.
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
    // The keys the page's controls keep while one has the focus, which the
    // layer then leaves to the page instead of giving them to the window:
    // a list of {keys, controls}, where keys are KeyboardEvent.key values
    // (all keys when left out) and controls a CSS selector the focused
    // element is in (any focus when left out). Without it the layer keeps
    // its own rule (Win32Dom.CONTROL_KEYS in dom_library.js).
    win32ControlKeys: 'page',
    // onBoardSquares(squares): once, before the game's first frame, where
    // the game draws each square in its window's client area: 16 rectangles
    // {x, y, width, height} in client pixels (fractions of them), from the
    // top left, square n's (the letter 'A' + n, row n / 4, column n % 4)
    // at n.
    onBoardSquares: 'page',
    // onGameReport({board, text, played, reset}): after the game's first
    // pass and each pass that changed anything of these, one report: the
    // board, bit n set for a wrapped square n; the status text the frame
    // drew (glutBitmapCharacter's characters, a line feed between lines);
    // the squares played in the pass, by number, from the game's trace;
    // whether the pass reset the game (its trace's empty line), even a
    // board already wrapped.
    onGameReport: 'page',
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
