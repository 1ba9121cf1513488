// The game's start: loads the game unless something keeps it from
// starting (page_notice.js says what), with its WebAssembly compiled and
// its window's WebGL context opened while its run time loads; hands the
// game's reports to the squares and the announcements; presses R and Q for
// the on-screen keys; and, once the game's first frame is drawn, lays out
// the page's text and fits the window (page_fit.js). The last of the
// page's scripts.
'use strict';

// What the game's run time (brimblewick.js) reads: only the properties
// page_contract.js names.
var Module;

(function() {
  // The keys the on-screen ones press, as the keyboard names them.
  var KEYS = {
    'key-reset': {code: 'KeyR', key: 'r', keyCode: 0x52},
    'key-quit': {code: 'KeyQ', key: 'q', keyCode: 0x51},
  };

  var $ = Page.$, root = document.documentElement, desktop = $('win32-desktop');
  var lastError = '';

  Page.gameCanvas = function() { return desktop.querySelector('canvas.win32-client'); };

  // While the game's window is on the page, its canvas is named, the
  // squares lie over its board and the keys are there to press.
  function windowsChanged() {
    var canvas = Page.gameCanvas();
    if (canvas && !canvas.hasAttribute('aria-describedby')) {
      canvas.setAttribute('aria-label', "Brimblewick's board");
      canvas.setAttribute('aria-describedby', 'board-description');
    }
    for (var id in KEYS) $(id).disabled = !canvas;
    Page.squares.over(canvas);
  }

  function pressKey(event) {
    if (Module.win32PressKey) Module.win32PressKey(KEYS[event.currentTarget.id]);
  }

  // The game's WebAssembly, fetched and compiled from the start, while the
  // page is laid out and its run time (brimblewick.js) loads, instead of
  // only once that run time asks for it.
  function compileGame() {
    var wasm = fetch('brimblewick.wasm', {credentials: 'same-origin'}).then(function(response) {
      if (!response.ok) throw new Error('brimblewick.wasm: HTTP ' + response.status);
      return response;
    });
    return WebAssembly.compileStreaming
        ? WebAssembly.compileStreaming(wasm)
        : wasm.then(function(response) { return response.arrayBuffer(); })
              .then(function(bytes) { return WebAssembly.compile(bytes); });
  }

  // The canvas of the game's window, with its WebGL context opened now,
  // while the game loads, rather than when the game asks for it: opening
  // it is the slowest step of the first frame. The layer takes it for its
  // first window (dom_library.js), and asks for the same context: both
  // take its size and attributes from page_contract.js.
  function canvasWithContext() {
    var canvas = document.createElement('canvas');
    canvas.width = PageContract.CLIENT_SIZE.width;
    canvas.height = PageContract.CLIENT_SIZE.height;
    try {
      canvas.getContext('webgl', PageContract.CONTEXT_ATTRIBUTES);
    } catch (e) {
      // The game says so when it asks for the context itself.
    }
    return canvas;
  }

  function couldNotLoad(why) {
    Page.ended('abort', 'Brimblewick could not be loaded (' + why + ').');
    console.error('Brimblewick could not be loaded: ' + why);
  }

  function start() {
    if (location.protocol === 'file:') {
      fitThePage();
      Page.cannotStart('file', ['Brimblewick cannot start from a file on the disk: the ' +
                                'browser loads no WebAssembly from a file: address. Serve its ' +
                                'folder over HTTP instead, for instance with ',
                                {code: 'python3 -m http.server'},
                                ' run in that folder, and open http://localhost:8000/.']);
      return;
    }
    if (typeof WebAssembly !== 'object') {
      fitThePage();
      Page.cannotStart('webassembly', ['Brimblewick runs on WebAssembly, which this browser ' +
                                       'does not offer or has turned off, so the game cannot ' +
                                       'start.']);
      return;
    }
    var compiled = compileGame();
    // The page's text (the keys, the notice) is laid out, and the page
    // fitted to the screen, only once the game has drawn its first frame
    // (or said why it cannot), in the same task, so that the first paint
    // shows both: laying out text is a slow step, and the game's start
    // need not wait for it.
    // Until then the page shows no text at all (html.starting, page.css),
    // but for a start slower than a blink: the notice then says that the
    // game is loading.
    var fitted = false;
    var fitOnce = function() {
      if (fitted) return;
      fitted = true;
      clearTimeout(slowStart);
      fitThePage();
    };
    var slowStart = setTimeout(fitOnce, 250);

    Module = {
      // The game's standard output and error, a line at a time.
      print: function(line) { console.log(line); },
      printErr: function(line) { lastError = line; console.error(line); },
      preRun: [Page.hideNotice],
      // main has returned to the browser: the game's first frame is drawn.
      postRun: [fitOnce],
      // The module compileGame has been compiling, instantiated with the
      // run time's imports.
      instantiateWasm: function(imports, receiveInstance) {
        compiled.then(function(module) {
          return WebAssembly.instantiate(module, imports).then(function(instance) {
            receiveInstance(instance, module);
          });
        }).catch(function(error) {
          fitOnce();
          couldNotLoad(error.message);
        });
        return {};
      },
      // The keys the page's controls keep (page_squares.js).
      win32ControlKeys: Page.controlKeys,
      // Where the game draws its squares, once; then its reports.
      onBoardSquares: Page.squares.place,
      onGameReport: function(report) {
        Page.squares.name(report.board);
        Page.announce.report(report);
      },
      onExit: function(status) {
        fitOnce();
        Page.announce.stop();
        if (status === 0)
          Page.ended(status, 'The game is over.');
        else if (!Page.hasWebGL())
          Page.ended(status, 'Brimblewick draws with WebGL, which this browser does not offer ' +
                             'or has turned off, so the game cannot start.');
        else
          Page.ended(status, 'Brimblewick could not start' + (lastError ? ': ' + lastError : '.'));
      },
      onAbort: function(what) {
        fitOnce();
        Page.announce.stop();
        Page.ended('abort', 'Brimblewick stopped with an internal error (' + what + ').');
      },
    };
    var script = document.createElement('script');
    script.src = 'brimblewick.js';
    script.onerror = function() {
      fitOnce();
      couldNotLoad('brimblewick.js did not arrive');
    };
    document.body.appendChild(script);
    Module.win32Canvas = canvasWithContext();

    // Installable: the manifest, linked here rather than in the page, where
    // a page opened from the disk would fetch it and be refused.
    var manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'brimblewick.webmanifest';
    document.head.appendChild(manifest);
    Page.keepForOffline();
  }

  // The notice, the keys, the squares and the window, fitted to the screen
  // and kept so.
  function fitThePage() {
    $('again').addEventListener('click', Page.reload);
    for (var id in KEYS) $(id).addEventListener('click', pressKey);
    $('keys').hidden = false;
    root.classList.remove('starting');
    new MutationObserver(windowsChanged).observe(desktop, {childList: true});
    windowsChanged();
    Page.keepFitted();
  }

  // The squares are there before the game's first pass names them.
  Page.squares.make();
  start();
})();
