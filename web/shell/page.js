// The game's page: says what keeps the game from starting (a page opened
// from the disk, a browser without WebAssembly or WebGL) or loads it; fits
// its window to the screen; presses R and Q for the on-screen keys; lays
// the board's squares over the window as controls that the keyboard and
// assistive technology play, named after the game's own board; says what
// the game has said or done once it has settled, in a live region; and
// registers the service worker that keeps the page for offline play, and
// offers a new build once it has been kept.
'use strict';

// What the game's run time (brimblewick.js) reads: only the properties
// page_contract.js names.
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
  // Whole device pixels a window pixel are kept while they keep at least
  // this share of the largest scale that fits; below it the largest scale
  // is shown, resampled. A fifth is the most that sharpness may cost: on
  // the narrowest phones (320 CSS pixels, 304 of them inside the margins)
  // the window then still spans 3/4 of the screen, and the squares stay
  // large enough for a finger.
  var SHARP_SHARE = 0.8;
  // How the game draws its board (src/board_layout.h): a drawing 800 units
  // wide and 425 high stretched over the client area, four columns of 200
  // units from the left, four rows of 100 from the top.
  var DRAWING = {width: 800, height: 425}, CELL = {width: 200, height: 100};
  var LETTERS = 'ABCDEFGHIJKLMNOP', ALL_WRAPPED = 0xFFFF;
  // How long what the game shows must stay the same before it is said: the
  // letter of a square played lasts a frame, and is never said.
  var SETTLE_MS = 300;

  var $ = document.getElementById.bind(document);
  var root = document.documentElement;
  var notice = $('notice'), noticeText = $('notice-text'), again = $('again');
  var desktop = $('win32-desktop'), keys = $('keys'), statusLine = $('status-line');
  var board = $('board'), update = $('update');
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
  // than 1, the size a desktop window has. Then the largest whole number of
  // device pixels that fits, where that keeps SHARP_SHARE of it: each
  // window pixel is drawn as a square of whole device pixels, its lines and
  // letters as sharp as on the desktop. At one device pixel a CSS pixel and
  // room enough this is 1, the desktop's own picture.
  function fittedScale(fitting, ratio) {
    var largest = Math.min(fitting, 1);
    var sharp = Math.floor(largest * ratio + 1e-9) / ratio;
    return sharp > 0 && sharp >= SHARP_SHARE * largest ? sharp : largest;
  }

  // The keys' size laid out in a row or in a column.
  function keysSize(direction) {
    root.style.setProperty('--keys-direction', direction);
    return {width: keys.offsetWidth, height: keys.offsetHeight};
  }

  function fit() {
    var ratio = window.devicePixelRatio || 1;
    // The update bar, when there is one, takes the top of the screen.
    var above = update.offsetHeight;
    var width = root.clientWidth - 2 * MARGIN, height = root.clientHeight - above - 2 * MARGIN;
    var row = keysSize('row'), column = keysSize('column');
    var beside = Math.min((width - GAP - column.width) / DESKTOP, height / DESKTOP);
    var below = Math.min(width / DESKTOP, (height - GAP - row.height) / DESKTOP);
    var side = beside >= below;
    var scale = fittedScale(Math.max(beside, below, 0.05), ratio);
    var size = DESKTOP * scale, k = side ? column : row;
    var groupWidth = side ? size + GAP + k.width : Math.max(size, k.width);
    var groupHeight = side ? Math.max(size, k.height) : size + GAP + k.height;
    // On whole device pixels, as every edge of the window inside is then.
    var snap = function(v) { return Math.round(Math.max(v, 0) * ratio) / ratio; };
    var left = snap(MARGIN + (width - groupWidth) / 2);
    var top = snap(above + MARGIN + (height - groupHeight) / 2);
    var set = function(name, value) { root.style.setProperty(name, value); };
    set('--scale', String(scale));
    set('--desktop-left', left + 'px');
    set('--desktop-top', top + 'px');
    set('--keys-direction', side ? 'column' : 'row');
    set('--keys-left', snap(side ? left + size + GAP : left + (size - k.width) / 2) + 'px');
    set('--keys-top', snap(side ? top + (size - k.height) / 2 : top + size + GAP) + 'px');
    var devicePixels = scale * ratio;
    desktop.classList.toggle('resampled', Math.abs(devicePixels - Math.round(devicePixels)) > 1e-6);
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

  // ---- The window, the keys and the board's squares -----------------------

  var gameCanvas = function() { return desktop.querySelector('canvas.win32-client'); };

  // While the game's window is on the page, its canvas is named, the
  // squares lie over its board and the keys are there to press.
  function windowsChanged() {
    var canvas = gameCanvas();
    if (canvas && !canvas.hasAttribute('aria-describedby')) {
      canvas.setAttribute('aria-label', "Brimblewick's board");
      canvas.setAttribute('aria-describedby', 'board-description');
    }
    for (var id in KEYS) $(id).disabled = !canvas;
    board.hidden = !canvas;
    if (canvas) {
      // After the window, so that Tab from its canvas comes to them.
      var frame = canvas.offsetParent;
      if (frame.nextElementSibling !== board) desktop.appendChild(board);
      // In the desktop's own pixels, which the scale leaves as they are.
      var set = function(name, value) { root.style.setProperty(name, value + 'px'); };
      set('--board-left', frame.offsetLeft + frame.clientLeft + canvas.offsetLeft);
      set('--board-top', frame.offsetTop + frame.clientTop + canvas.offsetTop);
      set('--board-width', canvas.offsetWidth);
      set('--board-height', canvas.offsetHeight * 4 * CELL.height / DRAWING.height);
    }
  }

  function pressKey(event) {
    var key = KEYS[event.currentTarget.id];
    if (key.code === 'KeyR') resetAsked();
    if (Module.win32PressKey) Module.win32PressKey(key);
  }

  // The squares' controls, A to P by rows; the first is the Tab stop.
  var squares = [];
  function makeSquares() {
    for (var row = 0; row < 4; ++row) {
      var line = document.createElement('div');
      line.setAttribute('role', 'row');
      for (var col = 0; col < 4; ++col) {
        var cell = document.createElement('div');
        cell.setAttribute('role', 'gridcell');
        var square = document.createElement('button');
        square.type = 'button';
        square.tabIndex = squares.length === 0 ? 0 : -1;
        square.setAttribute('aria-label', LETTERS[squares.length]);
        square.addEventListener('click', play.bind(null, squares.length));
        cell.appendChild(square);
        line.appendChild(cell);
        squares.push(square);
      }
      board.appendChild(line);
    }
    board.addEventListener('keydown', moveAmongSquares);
  }

  // Plays square n: the window gets a click at the square's centre, as
  // from the mouse, while the keyboard's focus stays on the square.
  function play(n) {
    var canvas = gameCanvas();
    if (!canvas || !Module.win32Click) return;
    var x = ((n % 4) + 0.5) * CELL.width / DRAWING.width * canvas.width;
    var y = (Math.floor(n / 4) + 0.5) * CELL.height / DRAWING.height * canvas.height;
    Module.win32Click(canvas, Math.floor(x), Math.floor(y));
  }

  // The grid's keys: the arrows move to the next square, Home and End to
  // the ends of the row, with Control to the first and last square.
  function moveAmongSquares(e) {
    var n = squares.indexOf(e.target);
    if (n < 0 || e.altKey || e.metaKey || e.shiftKey) return;
    var row = Math.floor(n / 4), col = n % 4;
    if (e.key === 'ArrowLeft') col = Math.max(col - 1, 0);
    else if (e.key === 'ArrowRight') col = Math.min(col + 1, 3);
    else if (e.key === 'ArrowUp') row = Math.max(row - 1, 0);
    else if (e.key === 'ArrowDown') row = Math.min(row + 1, 3);
    else if (e.key === 'Home') { col = 0; if (e.ctrlKey) row = 0; }
    else if (e.key === 'End') { col = 3; if (e.ctrlKey) row = 3; }
    else return;
    e.preventDefault();
    var next = squares[4 * row + col];
    squares[n].tabIndex = -1;
    next.tabIndex = 0;
    next.focus();
  }

  // ---- What the game says and does, for assistive technology ---------------

  // The board as the game last reported it (bit n: square n is wrapped),
  // and its status text, now and when last said; null for never.
  var now = {board: null, text: null}, said = {board: null, text: null};
  var firstText = null, resetWasAsked = false, settling = 0;

  // The game's board has changed (or is reported for the first time): the
  // squares are named after it at once.
  function boardState(mask) {
    mask &= ALL_WRAPPED;
    squares.forEach(function(square, n) {
      square.setAttribute('aria-label', LETTERS[n] + ((mask >> n) & 1 ? ', wrapped' : ', unwrapped'));
    });
    if (now.board === null) said.board = mask;
    now.board = mask;
    settle();
  }

  function frameText(text) {
    if (firstText === null) firstText = text;
    now.text = text;
    settle();
  }

  // R pressed, on the keyboard or the page: a reset, even of a board that
  // was already wrapped, is said.
  function resetAsked() {
    resetWasAsked = true;
    settle();
  }

  function settle() {
    clearTimeout(settling);
    settling = setTimeout(sayWhatSettled, SETTLE_MS);
  }

  // "B, C and D unwrapped, G wrapped." and how many are wrapped.
  function boardChange(before, after) {
    if (after === ALL_WRAPPED) return 'Every square is wrapped.';
    var turned = {unwrapped: [], wrapped: []}, left = 0;
    for (var n = 0; n < 16; ++n) {
      var wrapped = (after >> n) & 1;
      left += wrapped;
      if (((before ^ after) >> n) & 1) turned[wrapped ? 'wrapped' : 'unwrapped'].push(LETTERS[n]);
    }
    var list = function(letters) {
      return letters.length < 2 ? letters.join('') :
          letters.slice(0, -1).join(', ') + ' and ' + letters[letters.length - 1];
    };
    var parts = ['unwrapped', 'wrapped'].filter(function(state) {
      return turned[state].length > 0;
    }).map(function(state) { return list(turned[state]) + ' ' + state; });
    return parts.join(', ') + '. ' + (left === 0 ? 'None' : left) + ' wrapped.';
  }

  // Once nothing has changed for SETTLE_MS: what the board did since it was
  // last said, and the game's text when it is new. The instructions, the
  // game's first text, which the board's description has too, are said
  // once, at the start, not each time they come back after a move.
  function sayWhatSettled() {
    var parts = [];
    if (now.board !== null && (now.board !== said.board ||
                               (resetWasAsked && now.board === ALL_WRAPPED)))
      parts.push(boardChange(said.board, now.board));
    if (now.text !== null && now.text !== said.text &&
        (now.text !== firstText || said.text === null))
      parts.push(now.text.replace(/\n/g, ' '));
    said.board = now.board;
    said.text = now.text;
    resetWasAsked = false;
    if (parts.length > 0) statusLine.textContent = parts.join(' ');
  }

  // R on the keyboard, as the game's window gets it.
  function keyDown(e) {
    if (e.code === 'KeyR' && !e.ctrlKey && !e.metaKey && !e.altKey) resetAsked();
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
      onFrameText: frameText,
      // The game's board: bit n set for a wrapped square n.
      onBoardState: boardState,
      onExit: function(status) {
        fitOnce();
        clearTimeout(settling);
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
    script.onerror = function() {
      fitOnce();
      document.body.dataset.exitStatus = 'abort';
      say('Brimblewick could not be loaded (brimblewick.js did not arrive).', true);
      console.error('Brimblewick could not be loaded: brimblewick.js did not arrive');
    };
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
        navigator.serviceWorker.register('service-worker.js').then(offerUpdates, function(error) {
          console.warn('Brimblewick cannot be kept for offline play: ' + error.message);
        });
      });
    }
  }

  // ---- A new build -----------------------------------------------------------

  // A new build's worker, installed while this page plays an older one,
  // waits for the player's word; until then the game plays on.
  var newBuild = null;
  function offerUpdates(registration) {
    if (registration.waiting && navigator.serviceWorker.controller)
      offerUpdate(registration.waiting);
    registration.addEventListener('updatefound', function() {
      var worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', function() {
        if (worker.state === 'installed' && navigator.serviceWorker.controller)
          offerUpdate(worker);
      });
    });
  }

  function offerUpdate(worker) {
    newBuild = worker;
    if (update.firstChild) return;
    var text = document.createElement('p');
    text.textContent = 'A new version of Brimblewick is ready.';
    var reload = document.createElement('button');
    reload.type = 'button';
    reload.id = 'update-reload';
    reload.textContent = 'Reload';
    reload.addEventListener('click', reloadPage);
    update.appendChild(text);
    update.appendChild(reload);
    fit();
  }

  // A reload, into the new build when there is one: its worker takes over
  // the page, which reloads once it has.
  function reloadPage() {
    if (!newBuild) {
      location.reload();
      return;
    }
    navigator.serviceWorker.addEventListener('controllerchange', function() { location.reload(); });
    newBuild.postMessage({type: 'SKIP_WAITING'});
  }

  // The notice, the keys, the squares and the window, fitted to the screen
  // and kept so.
  function fitThePage() {
    again.addEventListener('click', reloadPage);
    for (var id in KEYS) $(id).addEventListener('click', pressKey);
    keys.hidden = false;
    root.classList.remove('starting');
    new MutationObserver(windowsChanged).observe(desktop, {childList: true});
    windowsChanged();
    fit();
    window.addEventListener('resize', fit);
    window.addEventListener('orientationchange', fit);
  }

  // The squares are there before the game's first pass names them.
  makeSquares();
  window.addEventListener('keydown', keyDown);
  start();
})();
