// The page's word in place of the game's window: what keeps the game from
// starting (a page opened from the disk, a browser without WebAssembly or
// WebGL, a run time that does not arrive), that it is loading, and that it
// has ended, in the notice, a status box that assistive technology says.
// The first of the page's scripts after page_contract.js: it makes Page,
// which the others (page_fit.js, page_squares.js, page_announce.js,
// page_update.js and page_start.js, loaded in that order) fill.
'use strict';

// What the page's scripts share: each adds its part.
var Page = {};

(function() {
  // How long the notice is on the page, empty, before its text is set:
  // assistive technology says a status box's text when it changes, and a
  // box shown with its text already in it is not said in every browser.
  // Longer than a few of the browser's frames, so that the box is in the
  // accessibility tree before its text comes.
  var SHOWN_BEFORE_TEXT_MS = 100;

  var $ = Page.$ = document.getElementById.bind(document);
  var notice = $('notice'), noticeText = $('notice-text'), again = $('again');
  var saying = 0;

  // The notice in place of the window: parts are strings, or {code: text}
  // for a command to type. The box is shown at once, with "Play again"
  // focused when it is offered; its text is set a moment later, and then()
  // runs once it is.
  Page.say = function(parts, offerAgain, then) {
    clearTimeout(saying);
    noticeText.textContent = '';
    again.hidden = !offerAgain;
    notice.hidden = false;
    if (offerAgain) again.focus({preventScroll: true});
    saying = setTimeout(function() {
      [].concat(parts).forEach(function(part) {
        if (typeof part === 'string') {
          noticeText.appendChild(document.createTextNode(part));
        } else {
          var code = document.createElement('code');
          code.textContent = part.code;
          noticeText.appendChild(code);
        }
      });
      if (then) then();
    }, SHOWN_BEFORE_TEXT_MS);
  };

  // The notice out of the way, once the game runs.
  Page.hideNotice = function() {
    clearTimeout(saying);
    notice.hidden = true;
  };

  // What keeps the game from starting before it is loaded: said on the
  // page and once on the console; the page's start-up failure
  // (body[data-start-failure]) once it is said.
  Page.cannotStart = function(reason, parts) {
    $('keys').hidden = true;
    console.error(parts.map(function(p) { return p.code || p; }).join(''));
    Page.say(parts, false, function() { document.body.dataset.startFailure = reason; });
  };

  // The game has ended, or stopped, or could not be loaded: said, with
  // "Play again"; the page's exit status (body[data-exit-status]) once it
  // is said.
  Page.ended = function(status, text) {
    Page.say(text, true, function() { document.body.dataset.exitStatus = String(status); });
  };

  Page.hasWebGL = function() {
    try {
      return !!document.createElement('canvas').getContext('webgl');
    } catch (e) {
      return false;
    }
  };
})();
