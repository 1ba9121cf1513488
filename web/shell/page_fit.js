// Fitting the game's window, with the on-screen keys beside or below it,
// to the screen: as large as fits, never larger than a desktop window, and
// sharp where that costs little; fitted again whenever the room for it or
// the pixel ratio changes.
'use strict';

(function() {
  // The space left around the window and the keys, and between them, in
  // CSS pixels.
  var MARGIN = 8;
  var GAP = 12;
  // Whole device pixels a window pixel are kept while they keep at least
  // this share of the largest scale that fits; below it the largest scale
  // is shown, resampled. A fifth is the most that sharpness may cost: on
  // the narrowest phones (320 CSS pixels, 304 of them inside the margins)
  // the window then still spans 3/4 of the screen, and the squares stay
  // large enough for a finger.
  var SHARP_SHARE = 0.8;
  // The desktop the game's window fills, in window pixels.
  var WINDOW = PageContract.WINDOW_SIZE;

  var $ = Page.$, root = document.documentElement;
  var desktop = $('win32-desktop'), keys = $('keys'), update = $('update');
  var set = function(name, value) { root.style.setProperty(name, value); };
  set('--desktop-width', WINDOW.width + 'px');
  set('--desktop-height', WINDOW.height + 'px');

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
    set('--keys-direction', direction);
    return {width: keys.offsetWidth, height: keys.offsetHeight};
  }

  function fit() {
    var ratio = window.devicePixelRatio || 1;
    // The update bar, when there is one, takes the top of the screen.
    var above = update.offsetHeight;
    var width = root.clientWidth - 2 * MARGIN, height = root.clientHeight - above - 2 * MARGIN;
    var row = keysSize('row'), column = keysSize('column');
    var beside = Math.min((width - GAP - column.width) / WINDOW.width, height / WINDOW.height);
    var below = Math.min(width / WINDOW.width, (height - GAP - row.height) / WINDOW.height);
    var side = beside >= below;
    var scale = fittedScale(Math.max(beside, below, 0.05), ratio);
    var across = WINDOW.width * scale, down = WINDOW.height * scale, k = side ? column : row;
    var groupWidth = side ? across + GAP + k.width : Math.max(across, k.width);
    var groupHeight = side ? Math.max(down, k.height) : down + GAP + k.height;
    // On whole device pixels, as every edge of the window inside is then.
    var snap = function(v) { return Math.round(Math.max(v, 0) * ratio) / ratio; };
    var left = snap(MARGIN + (width - groupWidth) / 2);
    var top = snap(above + MARGIN + (height - groupHeight) / 2);
    set('--scale', String(scale));
    set('--desktop-left', left + 'px');
    set('--desktop-top', top + 'px');
    set('--keys-direction', side ? 'column' : 'row');
    set('--keys-left', snap(side ? left + across + GAP : left + (across - k.width) / 2) + 'px');
    set('--keys-top', snap(side ? top + (down - k.height) / 2 : top + down + GAP) + 'px');
    var devicePixels = scale * ratio;
    desktop.classList.toggle('resampled', Math.abs(devicePixels - Math.round(devicePixels)) > 1e-6);
    watchPixelRatio(ratio);
  }
  Page.fit = fit;

  // A window moved to a screen of another pixel ratio (or the page zoomed)
  // is fitted again, as on resize and rotation; each fit watches for the
  // next change.
  var ratioQuery = null;
  function watchPixelRatio(ratio) {
    if (ratioQuery) ratioQuery.removeEventListener('change', fit);
    ratioQuery = window.matchMedia('(resolution: ' + ratio + 'dppx)');
    ratioQuery.addEventListener('change', fit);
  }

  // Fitted now and kept so: on a resize or a turn, and whenever the room
  // inside the viewport changes without one (a scrollbar that comes or
  // goes changes the root's size alone).
  Page.keepFitted = function() {
    fit();
    window.addEventListener('resize', fit);
    window.addEventListener('orientationchange', fit);
    if (typeof ResizeObserver === 'function') new ResizeObserver(fit).observe(root);
  };
})();
