// The browser side of the Win32 layer: each window as page elements (a
// frame with the caption and its close box, and a canvas as the client
// area), the DOM events queued in arrival order until the layer's message
// pump takes them, and the browser's turns a program's loop runs in: a
// blocking loop's sleep until the next frame (dom_frame_wait.cpp), or a
// pass of a loop the browser drives (browser_loop.h), and the wake-up of
// such a loop at rest when the page has something for it.
//
// The page may scale a window's frame with CSS (a transform, say): a
// pointer's position is mapped back through the canvas's box on the page to
// the client pixel under it. Keys go to the window the keyboard belongs to,
// except the keys a focused page control acts on, by the page's rule
// (Module.win32ControlKeys) or the layer's (Tab, Enter and Space on a
// button, the arrows, Home and End in a grid); Module.win32PressKey lets the
// page's own controls press a key as the keyboard does, and
// Module.win32Click click a client pixel as the mouse does. Every property
// of Module the page and the program hand each other is named in
// web/shell/page_contract.js, which is linked in before this.
//
// Event records, as the layer reads them (int32 fields):
//   type, slot, x, y, button, buttons, modifiers, key code, scan code,
//   extended, character, repeat, time, wheel delta
// written straight into the program's memory, into the ring of its event
// queue (DomEventQueue in dom_library.h), with no call across and no
// object made for an event; those that come while the ring is full wait
// here, in order, until the program has room for them.
mergeInto(LibraryManager.library, {
  $Win32Dom: {
    windows: {},     // slot -> {frame, canvas}
    focusSlot: -1,   // the window the keyboard goes to
    listening: false,
    EVENT_FIELDS: 14,
    // Event types; the layer's dom_library.h mirrors them.
    MOUSE_DOWN: 1, MOUSE_UP: 2, MOUSE_MOVE: 3, WHEEL: 4,
    KEY_DOWN: 5, KEY_UP: 6, CLOSE: 7, FOCUS_LOST: 8,
    // The PC scan codes of DOM key codes (bit 8: an extended key).
    SCAN_CODES: {
      Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05,
      Digit5: 0x06, Digit6: 0x07, Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A,
      Digit0: 0x0B, Minus: 0x0C, Equal: 0x0D, Backspace: 0x0E, Tab: 0x0F,
      KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13, KeyT: 0x14, KeyY: 0x15,
      KeyU: 0x16, KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A,
      BracketRight: 0x1B, Enter: 0x1C, ControlLeft: 0x1D, KeyA: 0x1E,
      KeyS: 0x1F, KeyD: 0x20, KeyF: 0x21, KeyG: 0x22, KeyH: 0x23, KeyJ: 0x24,
      KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27, Quote: 0x28, Backquote: 0x29,
      ShiftLeft: 0x2A, Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D, KeyC: 0x2E,
      KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32, Comma: 0x33,
      Period: 0x34, Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37,
      AltLeft: 0x38, Space: 0x39, CapsLock: 0x3A, F1: 0x3B, F2: 0x3C,
      F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41, F8: 0x42, F9: 0x43,
      F10: 0x44, NumLock: 0x145, ScrollLock: 0x46, Numpad7: 0x47,
      Numpad8: 0x48, Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B,
      Numpad5: 0x4C, Numpad6: 0x4D, NumpadAdd: 0x4E, Numpad1: 0x4F,
      Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52, NumpadDecimal: 0x53,
      IntlBackslash: 0x56, F11: 0x57, F12: 0x58, NumpadEnter: 0x11C,
      ControlRight: 0x11D, NumpadDivide: 0x135, PrintScreen: 0x137,
      AltRight: 0x138, Home: 0x147, ArrowUp: 0x148, PageUp: 0x149,
      ArrowLeft: 0x14B, ArrowRight: 0x14D, End: 0x14F, ArrowDown: 0x150,
      PageDown: 0x151, Insert: 0x152, Delete: 0x153, MetaLeft: 0x15B,
      MetaRight: 0x15C, ContextMenu: 0x15D,
    },

    // The program's event queue (win32_dom_share_queue), as the index of
    // its first int32: the counts of events written into the ring and taken
    // from it, which only grow (and wrap at 2^32), the number waiting
    // beyond it, then the ring's RING_SIZE records; 0 until the program
    // shares it, and until then every event waits here.
    queueAt: 0,
    RING_SIZE: 64,   // DomEventQueue::capacity
    RING_AT: 3,      // the ring's first int32, from queueAt
    overflow: [],    // the records that wait beyond the ring, oldest first
    record: null,    // the event being queued (an Int32Array, made once)
    // The first int32 of the ring's record for the nth event written.
    recordAt: function(q, n) {
      return q + Win32Dom.RING_AT + (n & (Win32Dom.RING_SIZE - 1)) * Win32Dom.EVENT_FIELDS;
    },
    // Tells the program how many records wait beyond the ring.
    countOverflow: function(q) {
      HEAPU32[q + 2] = Win32Dom.overflow.length;
    },
    // Whether the ring has room for one more.
    roomInRing: function(q) {
      return ((HEAPU32[q] - HEAPU32[q + 1]) >>> 0) < Win32Dom.RING_SIZE;
    },
    // Writes a record into the ring, which has room.
    writeToRing: function(q, record) {
      var written = HEAPU32[q];
      HEAP32.set(record, Win32Dom.recordAt(q, written));
      HEAPU32[q] = written + 1;
    },
    // Moves the records waiting beyond the ring into it, oldest first, as
    // many as fit; the number moved.
    refill: function() {
      var q = Win32Dom.queueAt, overflow = Win32Dom.overflow, moved = 0;
      while (overflow.length > 0 && Win32Dom.roomInRing(q)) {
        Win32Dom.writeToRing(q, overflow.shift());
        ++moved;
      }
      Win32Dom.countOverflow(q);
      return moved;
    },
    // Queues an event for the layer, its fields in the record's order.
    push: function(type, slot, x, y, button, buttons, modifiers, keyCode, scanCode, extended,
                   character, repeat, time, wheelDelta) {
      var r = Win32Dom.record || (Win32Dom.record = new Int32Array(Win32Dom.EVENT_FIELDS));
      r[0] = type, r[1] = slot, r[2] = x, r[3] = y, r[4] = button, r[5] = buttons;
      r[6] = modifiers, r[7] = keyCode, r[8] = scanCode, r[9] = extended, r[10] = character;
      r[11] = repeat, r[12] = time, r[13] = wheelDelta;
      var q = Win32Dom.queueAt;
      if (q && Win32Dom.overflow.length === 0 && Win32Dom.roomInRing(q)) {
        Win32Dom.writeToRing(q, r);
      } else {
        Win32Dom.overflow.push(r.slice());
        if (q) Win32Dom.countOverflow(q);
      }
      Win32Dom.wake();
    },
    // Forgets the waiting events of a window taken off the page: those in
    // the ring are marked forgotten (type 0), the others dropped.
    forget: function(slot) {
      var q = Win32Dom.queueAt;
      Win32Dom.overflow = Win32Dom.overflow.filter(function(r) { return r[1] !== slot; });
      if (!q) return;
      for (var n = HEAPU32[q + 1], end = HEAPU32[q]; n !== end; n = (n + 1) >>> 0) {
        var at = Win32Dom.recordAt(q, n);
        if (HEAP32[at + 1] === slot) HEAP32[at] = 0;
      }
      Win32Dom.countOverflow(q);
    },
    // The wake-up a loop at rest waits for (win32_dom_wake_on_event): called
    // once, at the first event queued or page change after it was asked for.
    wakeUp: null,
    wake: function() {
      var wakeUp = Win32Dom.wakeUp;
      Win32Dom.wakeUp = null;
      if (wakeUp) wakeUp();
    },
    // Calls back after that many of the browser's animation frames, or for 0
    // once the browser has had its turn: its waiting events and rendering,
    // then a message back at once (a timer would be held to 4 ms). While the
    // page is hidden the browser runs no frames, and the callback waits:
    // there is no catch-up when it shows again.
    // A loop's one wait at a time is made with no function made for it: its
    // callbacks are kept here, and called by functions made once.
    afterFrames: function(frames, callback) {
      if (frames <= 0) {
        if (!Win32Dom.turn) {
          Win32Dom.turn = new MessageChannel();
          Win32Dom.turn.port1.onmessage = function() { Win32Dom.afterTurn.shift()(); };
        }
        Win32Dom.afterTurn.push(callback);
        Win32Dom.turn.port2.postMessage(0);
        return;
      }
      if (!Win32Dom.afterFrame) {
        Win32Dom.afterFrame = callback;
        Win32Dom.framesLeft = frames;
        requestAnimationFrame(Win32Dom.frame);
        return;
      }
      var left = frames; // a second wait meanwhile
      var next = function() {
        if (--left > 0) requestAnimationFrame(next);
        else callback();
      };
      requestAnimationFrame(next);
    },
    afterTurn: [],
    afterFrame: null,
    pass: 0,        // the pass a loop asked for (win32_dom_request_pass)
    runPass: null,  // and what calls it
    framesLeft: 0,
    frame: function() {
      if (--Win32Dom.framesLeft > 0) {
        requestAnimationFrame(Win32Dom.frame);
        return;
      }
      var callback = Win32Dom.afterFrame;
      Win32Dom.afterFrame = null;
      callback();
    },
    // The page changes after which a window's picture may need drawing
    // again, though no input came: the page resized, moved to a screen of
    // another pixel ratio (or zoomed), or shown again.
    watchPage: function() {
      window.addEventListener('resize', Win32Dom.wake);
      document.addEventListener('visibilitychange', function() {
        if (!document.hidden) Win32Dom.wake();
      });
      var watchRatio = function() {
        var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        query.addEventListener('change', function() {
          Win32Dom.wake();
          watchRatio();
        }, {once: true});
      };
      watchRatio();
    },
    // And a window's canvas: its WebGL context restored, or its size set
    // (which clears its drawing buffer), by the layer or the page.
    watchCanvas: function(canvas) {
      canvas.addEventListener('webglcontextrestored', Win32Dom.wake);
      if (window.ResizeObserver) new ResizeObserver(Win32Dom.moved).observe(canvas);
      new MutationObserver(Win32Dom.wake)
          .observe(canvas, {attributes: true, attributeFilter: ['width', 'height']});
    },
    modifiers: function(e) {
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
             (e.metaKey ? 8 : 0);
    },
    // The character a key types, before Control is applied; 0 for none.
    character: function(e) {
      if (e.key.length === 1) {
        var c = e.key.charCodeAt(0);
        return c < 256 ? c : 0;
      }
      return {Enter: 13, Backspace: 8, Tab: 9, Escape: 27}[e.key] || 0;
    },
    // Queues a key event (or anything with a KeyboardEvent's code, key,
    // keyCode, modifier flags, repeat and timeStamp) for slot.
    pushKey: function(type, slot, e) {
      var scan = Win32Dom.SCAN_CODES[e.code] || 0;
      Win32Dom.push(type, slot, 0, 0, 0, 0, Win32Dom.modifiers(e), e.keyCode | 0, scan & 0xFF,
                    scan >> 8, Win32Dom.character(e), e.repeat ? 1 : 0, e.timeStamp | 0, 0);
    },
    // The keys a page's controls keep (Module.win32ControlKeys, as
    // page_contract.js describes it) when the page gives none: Tab moves
    // the focus, a text field takes every key, the arrows, Home and End
    // move the focus in a grid, and Enter and Space press a button or
    // follow a link.
    CONTROL_KEYS: [
      {keys: ['Tab']},
      {controls: 'input, textarea, select, [contenteditable]'},
      {keys: ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End'],
       controls: '[role="grid"]'},
      {keys: ['Enter', ' '], controls: 'button, a[href]'},
    ],
    // Whether a focused page control acts on this key itself, by the page's
    // rule or else the layer's.
    pageControlKey: function(e) {
      var rules = Module['win32ControlKeys'] || Win32Dom.CONTROL_KEYS;
      var target = e.target;
      var focused = target && target.closest && target !== document.body;
      return rules.some(function(rule) {
        if (rule.keys && rule.keys.indexOf(e.key) < 0) return false;
        return !rule.controls || (focused && !!target.closest(rule.controls));
      });
    },
    // The codes of the keys down whose presses went to a window, whose
    // releases go there too wherever the focus is then.
    keysDown: {},
    key: function(type, e) {
      var slot = Win32Dom.focusSlot;
      var pressedHere = e.code in Win32Dom.keysDown;
      if (type === Win32Dom.KEY_UP) delete Win32Dom.keysDown[e.code];
      if (!(slot in Win32Dom.windows)) return;
      if (!(type === Win32Dom.KEY_UP && pressedHere) && Win32Dom.pageControlKey(e)) return;
      if (type === Win32Dom.KEY_DOWN) Win32Dom.keysDown[e.code] = true;
      Win32Dom.pushKey(type, slot, e);
      // The page's own keys (reload, zoom, developer tools) keep working.
      if (!e.ctrlKey && !e.metaKey && !/^F(5|11|12)$/.test(e.code)) e.preventDefault();
    },
    // A key pressed and released at once for the window the keyboard
    // belongs to, as the keyboard sends it: key is {code, key, keyCode}
    // (KeyboardEvent's), with no modifier held.
    pressKey: function(key) {
      var slot = Win32Dom.focusSlot;
      if (!(slot in Win32Dom.windows)) return;
      var e = {code: key.code, key: key.key, keyCode: key.keyCode, repeat: false,
               timeStamp: performance.now()};
      Win32Dom.pushKey(Win32Dom.KEY_DOWN, slot, e);
      Win32Dom.pushKey(Win32Dom.KEY_UP, slot, e);
    },
    // A left click at client pixel (x, y) of the window whose client area is
    // canvas, as the mouse sends it: moved there, pressed and released, with
    // no modifier held. The keyboard's focus stays where it is.
    click: function(canvas, x, y) {
      for (var slot in Win32Dom.windows) {
        if (Win32Dom.windows[slot].canvas !== canvas) continue;
        var now = performance.now() | 0;
        Win32Dom.push(Win32Dom.MOUSE_MOVE, slot | 0, x, y, -1, 0, 0, 0, 0, 0, 0, 0, now, 0);
        Win32Dom.push(Win32Dom.MOUSE_DOWN, slot | 0, x, y, 0, 1, 0, 0, 0, 0, 0, 0, now, 0);
        Win32Dom.push(Win32Dom.MOUSE_UP, slot | 0, x, y, 0, 0, 0, 0, 0, 0, 0, 0, now, 0);
      }
    },
    // Each window's canvas's box on the page (getBoundingClientRect), kept
    // from one pointer event to the next, since reading it makes the
    // browser lay out the page first; null until read. It is dropped
    // (Win32Dom.moved) at whatever could move or scale the canvas: the
    // window resized, anything scrolled, a page element's style, class,
    // hidden state or size attributes set, elements or text added or taken
    // away, the canvas's own size changed, or the page's fonts loaded.
    boxes: {},
    moved: function() { Win32Dom.boxes = {}; },
    watchLayout: function() {
      var moved = Win32Dom.moved;
      window.addEventListener('resize', moved);
      document.addEventListener('scroll', moved, {capture: true, passive: true});
      if (window.visualViewport) {
        window.visualViewport.addEventListener('resize', moved);
        window.visualViewport.addEventListener('scroll', moved);
      }
      new MutationObserver(moved).observe(document.documentElement, {
        subtree: true, childList: true, characterData: true, attributes: true,
        attributeFilter: ['style', 'class', 'hidden', 'width', 'height', 'dir', 'open'],
      });
      if (document.fonts) document.fonts.addEventListener('loadingdone', moved);
    },
    box: function(slot, canvas) {
      var box = Win32Dom.boxes[slot];
      if (!box) box = Win32Dom.boxes[slot] = canvas.getBoundingClientRect();
      return box;
    },
    // A pointer event's record, at the client pixel under it: where it is in
    // the canvas's box on the page, in canvas pixels, whatever CSS scale
    // the page shows the window at.
    mouse: function(type, slot, canvas, e) {
      var box = Win32Dom.box(slot, canvas);
      var sx = box.width > 0 ? canvas.width / box.width : 1;
      var sy = box.height > 0 ? canvas.height / box.height : 1;
      Win32Dom.push(type, slot, Math.floor((e.clientX - box.left) * sx),
                    Math.floor((e.clientY - box.top) * sy), e.button, e.buttons,
                    Win32Dom.modifiers(e), 0, 0, 0, 0, 0, e.timeStamp | 0,
                    type === Win32Dom.WHEEL ? (e.deltaY < 0 ? 120 : e.deltaY > 0 ? -120 : 0) : 0);
    },
    // The buttons bit of each DOM button number.
    BUTTON_BITS: [1, 4, 2, 8, 16],
    // What a pointer event does to a button: MOUSE_DOWN, MOUSE_UP or 0. A
    // button pressed or released while another is held comes as a
    // pointermove that names it.
    buttonChange: function(e) {
      if (e.type === 'pointerdown') return Win32Dom.MOUSE_DOWN;
      if (e.type === 'pointerup') return Win32Dom.MOUSE_UP;
      if (e.button < 0) return 0;
      return e.buttons & Win32Dom.BUTTON_BITS[e.button] ? Win32Dom.MOUSE_DOWN : Win32Dom.MOUSE_UP;
    },
    listen: function() {
      if (Win32Dom.listening) return;
      Win32Dom.listening = true;
      Win32Dom.watchPage();
      Win32Dom.watchLayout();
      window.addEventListener('keydown', function(e) { Win32Dom.key(Win32Dom.KEY_DOWN, e); });
      window.addEventListener('keyup', function(e) { Win32Dom.key(Win32Dom.KEY_UP, e); });
      // A button released off a window's canvas ends that window's press
      // (which Win32 does not report, having no capture).
      var releasedElsewhere = function(e) {
        if (Win32Dom.buttonChange(e) !== Win32Dom.MOUSE_UP) return;
        for (var slot in Win32Dom.windows) {
          var canvas = Win32Dom.windows[slot].canvas;
          if (e.target !== canvas) Win32Dom.mouse(Win32Dom.MOUSE_UP, slot | 0, canvas, e);
        }
      };
      window.addEventListener('pointerup', releasedElsewhere);
      window.addEventListener('pointermove', releasedElsewhere);
      // Keys held while the page loses the keyboard are released elsewhere.
      var lost = function() {
        Win32Dom.keysDown = {};
        Win32Dom.push(Win32Dom.FOCUS_LOST, Win32Dom.focusSlot, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                      0);
      };
      window.addEventListener('blur', lost);
      document.addEventListener('visibilitychange', function() {
        if (document.hidden) lost();
      });
    },
  },

  // The page's ways to press a key for the window the keyboard belongs to,
  // and to click a window's client pixel.
  $Win32Dom__postset: 'Module["win32PressKey"] = Win32Dom.pressKey; ' +
                      'Module["win32Click"] = Win32Dom.click;',

  win32_dom_create_window__deps: ['$Win32Dom'],
  win32_dom_create_window: function(slot, titlePtr, x, y, width, height, clientX, clientY,
                                    clientWidth, clientHeight, captionHeight, background) {
    Win32Dom.listen();
    var titleText = UTF8ToString(titlePtr);
    var desktop = document.getElementById('win32-desktop') || document.body;
    var frame = document.createElement('div');
    frame.className = 'win32-window';
    frame.id = 'win32-window-' + slot;
    frame.setAttribute('role', 'group');
    frame.setAttribute('aria-label', titleText);
    frame.style.cssText = 'position:absolute;box-sizing:border-box;overflow:hidden;' +
        'left:' + x + 'px;top:' + y + 'px;width:' + width + 'px;height:' + height + 'px;' +
        'background:#d4d0c8;border:1px solid #404040;user-select:none;';
    if (captionHeight > 0) {
      var caption = document.createElement('div');
      caption.className = 'win32-caption';
      caption.style.cssText = 'position:absolute;left:' + (clientX - 1) + 'px;top:' +
          (clientX - 1) + 'px;right:' + (clientX - 1) + 'px;height:' +
          (captionHeight - clientX - 1) + 'px;display:flex;align-items:center;' +
          'background:#0a246a;color:#fff;font:bold 14px sans-serif;padding-left:6px;';
      var title = document.createElement('span');
      title.className = 'win32-title';
      title.style.cssText = 'flex:1;white-space:nowrap;overflow:hidden;';
      title.textContent = titleText;
      var close = document.createElement('button');
      close.className = 'win32-close';
      close.type = 'button';
      close.title = 'Close';
      close.setAttribute('aria-label', 'Close');
      // Clicked, not tabbed to: a caption's buttons are no Tab stops.
      close.tabIndex = -1;
      close.textContent = '\u00d7';
      close.style.cssText = 'width:24px;height:22px;margin-right:3px;padding:0;' +
          'font:bold 16px sans-serif;line-height:18px;cursor:default;';
      close.addEventListener('click', function() {
        Win32Dom.push(Win32Dom.CLOSE, slot, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
      });
      caption.appendChild(title);
      caption.appendChild(close);
      frame.appendChild(caption);
    }
    // The first window's client area may be a canvas the page made ready
    // (Module.win32Canvas), its WebGL context started while the program
    // loaded: opening a context is the slowest step of a page's first frame.
    var ready = Module['win32Canvas'];
    Module['win32Canvas'] = null;
    var canvas = ready && !ready.parentNode ? ready : document.createElement('canvas');
    canvas.className = 'win32-client';
    canvas.id = 'win32-canvas-' + slot;
    // The backing store has the client area's size in CSS pixels, so a
    // client pixel is a canvas pixel whatever the screen's pixel ratio; on
    // a high-DPI screen each is shown as a square of whole device pixels,
    // not blurred.
    // (Set only when it differs: setting a size reallocates the drawing
    // buffer of a context already open on the canvas.)
    var backingWidth = Math.max(clientWidth, 1), backingHeight = Math.max(clientHeight, 1);
    if (canvas.width !== backingWidth) canvas.width = backingWidth;
    if (canvas.height !== backingHeight) canvas.height = backingHeight;
    canvas.style.cssText = 'position:absolute;left:' + (clientX - 1) + 'px;top:' +
        (clientY - 1) + 'px;width:' + clientWidth + 'px;height:' + clientHeight + 'px;' +
        'background:#' + ('00000' + background.toString(16)).slice(-6) + ';' +
        'image-rendering:pixelated;touch-action:none;outline:none;';
    // Focusable by a press (and not by Tab, so it shows no focus), so that
    // the keys a page control would take go to the window again; named for
    // assistive technology by the window's title until the page says more.
    canvas.tabIndex = -1;
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', titleText);
    // Pointer events, for the mouse, touch and pen alike: their positions
    // are in fractions of a CSS pixel, which a scaled window needs to reach
    // every client pixel. A touch is not captured by the canvas, so that it
    // moves and ends as the mouse does.
    canvas.addEventListener('pointerdown', function(e) {
      Win32Dom.focusSlot = slot;
      if (canvas.hasPointerCapture(e.pointerId)) canvas.releasePointerCapture(e.pointerId);
      // (Focusing it again would make the browser bring the page's style
      // up to date first, for nothing.)
      if (document.activeElement !== canvas) canvas.focus({preventScroll: true});
      Win32Dom.mouse(Win32Dom.MOUSE_DOWN, slot, canvas, e);
      e.preventDefault();
    });
    canvas.addEventListener('pointerup', function(e) {
      Win32Dom.mouse(Win32Dom.MOUSE_UP, slot, canvas, e);
    });
    canvas.addEventListener('pointermove', function(e) {
      var change = Win32Dom.buttonChange(e);
      Win32Dom.mouse(change || Win32Dom.MOUSE_MOVE, slot, canvas, e);
    });
    // A touch the browser takes over ends the press, with no release.
    canvas.addEventListener('pointercancel', function(e) {
      Win32Dom.push(Win32Dom.MOUSE_UP, slot, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, e.timeStamp | 0, 0);
    });
    canvas.addEventListener('wheel', function(e) {
      Win32Dom.mouse(Win32Dom.WHEEL, slot, canvas, e);
      e.preventDefault();
    }, {passive: false});
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    Win32Dom.watchCanvas(canvas);
    frame.appendChild(canvas);
    desktop.appendChild(frame);
    Win32Dom.windows[slot] = {frame: frame, canvas: canvas};
    Win32Dom.focusSlot = slot; // a new window is the active one
  },

  win32_dom_destroy_window__deps: ['$Win32Dom'],
  win32_dom_destroy_window: function(slot) {
    var w = Win32Dom.windows[slot];
    if (!w) return;
    w.frame.remove();
    delete Win32Dom.windows[slot];
    delete Win32Dom.boxes[slot];
    Win32Dom.forget(slot);
    if (Win32Dom.focusSlot === slot) Win32Dom.focusSlot = -1;
  },

  // From now on queues events straight into the program's DomEventQueue
  // at queue, those that have waited so far first.
  win32_dom_share_queue__deps: ['$Win32Dom'],
  win32_dom_share_queue: function(queue) {
    Win32Dom.queueAt = queue >> 2;
    Win32Dom.refill();
  },

  // Moves events that waited beyond the ring into it; the number moved.
  win32_dom_refill_queue__deps: ['$Win32Dom'],
  win32_dom_refill_queue: function() {
    return Win32Dom.refill();
  },

  // Sleeps (through Asyncify) for that many of the browser's animation
  // frames, or for 0 only until the browser has had its turn.
  win32_dom_wait_for_frame__deps: ['$Win32Dom', '$callUserCallback'],
  win32_dom_wait_for_frame: function(frames) {
    return Asyncify.handleSleep(function(wakeUp) {
      // As a callback of the run time, so that the program's exit() on the
      // way ends it quietly instead of as an uncaught exception.
      Win32Dom.afterFrames(frames, function() { callUserCallback(wakeUp); });
    });
  },

  // Calls the program's pass() once, after that many of the browser's
  // animation frames, or for 0 once the browser has had its turn.
  win32_dom_request_pass__deps: ['$Win32Dom', '$callUserCallback'],
  win32_dom_request_pass: function(frames, pass) {
    if (!Win32Dom.runPass) {
      var run = function() {
        var next = Win32Dom.pass;
        Win32Dom.pass = 0;
        {{{ makeDynCall('v', 'next') }}}();
      };
      Win32Dom.runPass = function() { callUserCallback(run); };
    }
    if (!Win32Dom.pass) { // the loop's next pass, as it nearly always is
      Win32Dom.pass = pass;
      Win32Dom.afterFrames(frames, Win32Dom.runPass);
      return;
    }
    Win32Dom.afterFrames(frames, function() {
      callUserCallback(function() { {{{ makeDynCall('v', 'pass') }}}(); });
    });
  },

  // Calls the program's wake() once, at the first event queued or page
  // change from now on (Win32Dom.wake).
  win32_dom_wake_on_event__deps: ['$Win32Dom', '$callUserCallback'],
  win32_dom_wake_on_event: function(wake) {
    Win32Dom.wakeUp = function() {
      callUserCallback(function() { {{{ makeDynCall('v', 'wake') }}}(); });
    };
  },
});
