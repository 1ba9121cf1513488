// The game's page: says what keeps the game from starting (a page opened
// from the disk, a browser without WebAssembly or WebGL) or loads it; fits
// its window to the screen; presses R and Q for the on-screen keys; keeps
// the text of the game's status line on the page for assistive technology;
// and registers the service worker that keeps the page for offline play.
'use strict';

// What the game's run time (brimblewick.js) reads.
var Module;

(function() {
  // The desktop the game's window fills, in window pixels, and the space
  // left around it and between it and the keys, in CSS pixels.
  var DESKTOP = 500;
  var MARGIN = 8;
  var GAP = 12;
  // The keys the on-screen ones press, as the keyboard names them.
  var KEYS = {
    'key-reset': {code: 'KeyR', key: 'r', keyCode: 0x52},
    'key-quit': {code: 'KeyQ', key: 'q', keyCode: 0x51},
  };

  var $ = document.getElementById.bind(document);
  var root = document.documentElement;
  var notice = $('notice'), noticeText = $('notice-text'), again = $('again');
  var desktop = $('win32-desktop'), keys = $('keys'), statusLine = $('status-line');
  var lastError = '';

  // The notice in place of the window; parts are strings, or {code: text}
  // for a command to type.
  function say(parts, offerAgain) {
    noticeText.textContent = '';
    [].concat(parts).forEach(function(part) {
      if (typeof part === 'string') {
        noticeText.appendChild(document.createTextNode(part));
      } else {
        var code = document.createElement('code');
        code.textContent = part.code;
        noticeText.appendChild(code);
      }
    });
    again.hidden = !offerAgain;
    notice.hidden = false;
    if (offerAgain) again.focus({preventScroll: true});
  }

  // What keeps the game from starting before it is loaded: said on the
  // page and once on the console.
  function cannotStart(reason, parts) {
    document.body.dataset.startFailure = reason;
    keys.hidden = true;
    say(parts, false);
    console.error(parts.map(function(p) { return p.code || p; }).join(''));
  }

  function hasWebGL() {
    try {
      return !!document.createElement('canvas').getContext('webgl');
    } catch (e) {
      return false;
    }
  }

  // ---- Fitting the window to the screen ----------------------------------

  // The scale the desktop is shown at, in CSS pixels a window pixel: as
  // large as fits the viewport beside or above the keys, but never more
  // than 1, the size a desktop window has. Then, where that is at least one
  // device pixel a window pixel, the largest whole number of device pixels
  // that fits: each window pixel is drawn as a square of whole device
  // pixels, its lines and letters as sharp as on the desktop, instead of
  // resampled to a fraction. At one device pixel a CSS pixel this is 1, the
  // desktop's own picture.
  function sharpScale(fitting, ratio) {
    var devicePixels = Math.floor(Math.min(fitting, 1) * ratio + 1e-9);
    return devicePixels >= 1 ? devicePixels / ratio : fitting;
  }

  // The keys' size laid out in a row or in a column.
  function keysSize(direction) {
    root.style.setProperty('--keys-direction', direction);
    return {width: keys.offsetWidth, height: keys.offsetHeight};
  }

  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var width = root.clientWidth - 2 * MARGIN, height = root.clientHeight - 2 * MARGIN;
    var row = keysSize('row'), column = keysSize('column');
    var beside = Math.min((width - GAP - column.width) / DESKTOP, height / DESKTOP);
    var below = Math.min(width / DESKTOP, (height - GAP - row.height) / DESKTOP);
    var side = beside >= below;
    var scale = sharpScale(Math.max(beside, below, 0.05), ratio);
    var size = DESKTOP * scale, k = side ? column : row;
    var groupWidth = side ? size + GAP + k.width : Math.max(size, k.width);
    var groupHeight = side ? Math.max(size, k.height) : size + GAP + k.height;
    // On whole device pixels, as every edge of the window inside is then.
    var snap = function(v) { return Math.round(Math.max(v, 0) * ratio) / ratio; };
    var left = snap(MARGIN + (width - groupWidth) / 2);
    var top = snap(MARGIN + (height - groupHeight) / 2);
    var set = function(name, value) { root.style.setProperty(name, value); };
    set('--scale', String(scale));
    set('--desktop-left', left + 'px');
    set('--desktop-top', top + 'px');
    set('--keys-direction', side ? 'column' : 'row');
    set('--keys-left', snap(side ? left + size + GAP : left + (size - k.width) / 2) + 'px');
    set('--keys-top', snap(side ? top + (size - k.height) / 2 : top + size + GAP) + 'px');
    desktop.classList.toggle('resampled', scale * ratio < 1);
    watchPixelRatio(ratio);
  }

  // A window moved to a screen of another pixel ratio (or the page zoomed)
  // is fitted again, as on resize and rotation.
  var ratioQuery = null;
  function watchPixelRatio(ratio) {
    if (ratioQuery) ratioQuery.removeEventListener('change', fit);
    ratioQuery = window.matchMedia('(resolution: ' + ratio + 'dppx)');
    ratioQuery.addEventListener('change', fit);
  }

  // ---- The window, the keys and the status line ----------------------------

  // While the game's window is on the page, its canvas is described and
  // the keys are there to press.
  function windowsChanged() {
    var canvas = desktop.querySelector('canvas.win32-client');
    if (canvas && !canvas.hasAttribute('aria-describedby')) {
      canvas.setAttribute('aria-label', "Brimblewick's board");
      canvas.setAttribute('aria-describedby', 'board-description status-line');
    }
    for (var id in KEYS) $(id).disabled = !canvas;
  }

  function pressKey(event) {
    if (Module.win32PressKey) Module.win32PressKey(KEYS[event.currentTarget.id]);
  }

  // ---- Start ---------------------------------------------------------------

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
  // first window (dom_library.js), and asks for the same context, whose
  // attributes these are (webgl_context.cpp).
  function canvasWithContext() {
    var canvas = document.createElement('canvas');
    canvas.width = 494;
    canvas.height = 462;
    try {
      canvas.getContext('webgl', {alpha: false, depth: true, stencil: false, antialias: false,
                                  premultipliedAlpha: false, preserveDrawingBuffer: false});
    } catch (e) {
      // The game says so when it asks for the context itself.
    }
    return canvas;
  }

  function start() {
    if (location.protocol === 'file:') {
      fitThePage();
      cannotStart('file', ['Brimblewick cannot start from a file on the disk: the browser ' +
                           'loads no WebAssembly from a file: address. Serve its folder over ' +
                           'HTTP instead, for instance with ', {code: 'python3 -m http.server'},
                           ' run in that folder, and open http://localhost:8000/.']);
      return;
    }
    if (typeof WebAssembly !== 'object') {
      fitThePage();
      cannotStart('webassembly', ['Brimblewick runs on WebAssembly, which this browser does ' +
                                  'not offer or has turned off, so the game cannot start.']);
      return;
    }
    var compiled = compileGame();
    // The page's text (the keys, the notice) is laid out, and the page
    // fitted to the screen, only once the game has drawn its first frame
    // (or said why it cannot), in the same task, so that the first paint
    // shows both: laying out text is a slow step, and the game's start
    // need not wait for it.
    var fitted = false;
    var fitOnce = function() {
      if (fitted) return;
      fitted = true;
      fitThePage();
    };

    Module = {
      // The game's standard output and error, a line at a time.
      print: function(line) { console.log(line); },
      printErr: function(line) { lastError = line; console.error(line); },
      preRun: [function() { notice.hidden = true; }],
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
          document.body.dataset.exitStatus = 'abort';
          say('Brimblewick could not be loaded (' + error.message + ').', true);
          console.error('Brimblewick could not be loaded: ' + error.message);
        });
        return {};
      },
      // The text each frame draws (the GL subset's glutBitmapCharacter):
      // the status line.
      onFrameText: function(text) { statusLine.textContent = text; },
      onExit: function(status) {
        fitOnce();
        document.body.dataset.exitStatus = String(status);
        if (status === 0)
          say('The game is over.', true);
        else if (!hasWebGL())
          say('Brimblewick draws with WebGL, which this browser does not offer or has ' +
              'turned off, so the game cannot start.', true);
        else
          say('Brimblewick could not start' + (lastError ? ': ' + lastError : '.'), true);
      },
      onAbort: function(what) {
        fitOnce();
        document.body.dataset.exitStatus = 'abort';
        say('Brimblewick stopped with an internal error (' + what + ').', true);
      },
    };
    var script = document.createElement('script');
    script.src = 'brimblewick.js';
    document.body.appendChild(script);
    Module.win32Canvas = canvasWithContext();

    // Installable: the manifest, linked here rather than in the page, where
    // a page opened from the disk would fetch it and be refused.
    var manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'brimblewick.webmanifest';
    document.head.appendChild(manifest);
    // Kept for offline play once the page has loaded, so that the worker's
    // own fetches do not hold up the game's start.
    if ('serviceWorker' in navigator && window.isSecureContext) {
      window.addEventListener('load', function() {
        navigator.serviceWorker.register('service-worker.js').catch(function(error) {
          console.warn('Brimblewick cannot be kept for offline play: ' + error.message);
        });
      });
    }
  }

  // The notice, the keys and the window, fitted to the screen and kept so.
  function fitThePage() {
    again.addEventListener('click', function() { location.reload(); });
    for (var id in KEYS) $(id).addEventListener('click', pressKey);
    keys.hidden = false;
    new MutationObserver(windowsChanged).observe(desktop, {childList: true});
    windowsChanged();
    fit();
    window.addEventListener('resize', fit);
    window.addEventListener('orientationchange', fit);
  }

  start();
})();
