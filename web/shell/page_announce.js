// What the game has said or done, for assistive technology, in a polite
// live region (#status-line), once it has settled: what the squares played
// did to the board and how many are wrapped, a reset, the game's own text
// when it is new (a miss, the congratulations), and at the start its
// instructions with the keys that play the squares. Never the letter a
// frame shows for a move, and the instructions only once.
//
// A screen reader stops speaking at the player's next key, so an
// announcement may never be heard whole: one that the player's next press
// or key came before it could have been said is taken as unheard, and the
// next one tells everything since the last one heard, so that each makes
// sense on its own.
'use strict';

(function() {
  var LETTERS = 'ABCDEFGHIJKLMNOP', ALL_WRAPPED = 0xFFFF;
  // How long what the game shows must stay the same before it is said: the
  // letter of a square played lasts a frame, and is never said.
  var SETTLE_MS = 300;
  // How long a screen reader takes to say a character of an announcement,
  // at about 200 words a minute, a usual rate: an announcement that a key
  // cut short sooner than that was not heard. (Taking one as unheard that
  // was heard only says a move again; the other way round loses one.)
  var SAYING_MS_PER_CHARACTER = 60;
  // What the page adds to the game's instructions, the first time.
  var KEYS = 'On the keyboard, Tab to the squares, move among them with the arrow keys, ' +
             'and play one with Enter or Space.';

  var region = Page.$('status-line');
  // The game as last reported (null before the first report), the board
  // as the last announcement heard left it, and the squares played and
  // whether the game was reset since, the squares counted from the reset;
  // the game's text as last said, and its first, the instructions.
  var now = null, heardBoard = 0, played = [], reset = false;
  var saidText = null, firstText = null;
  // The last announcement, while it may still be cut short: when it was
  // made, how long it takes to say, and the board it told.
  var last = null;
  var settling = 0, changedAt = 0, stopped = false;

  // A report of the game (Module.onGameReport): said once it has settled.
  function report(r) {
    if (stopped) return;
    if (now === null) {
      heardBoard = r.board;
      firstText = r.text;
    }
    now = {board: r.board, text: r.text};
    if (r.reset) {
      reset = true;
      played = [];
    }
    for (var i = 0; i < r.played.length; ++i) played.push(r.played[i]);
    changedAt = performance.now();
    // One timer while the game changes, which waits again until nothing
    // has changed for SETTLE_MS.
    if (!settling) settling = setTimeout(settle, SETTLE_MS);
  }

  function settle() {
    var wait = changedAt + SETTLE_MS - performance.now();
    if (wait > 0) {
      settling = setTimeout(settle, wait);
      return;
    }
    settling = 0;
    announce();
  }

  // The player pressed a key or a pointer: the last announcement was
  // heard if there was time to say it, and the next starts from it.
  function input(e) {
    if (!last || e.repeat) return;
    if (performance.now() - last.at >= last.saying) {
      heardBoard = last.board;
      played = [];
      reset = false;
    }
    last = null;
  }

  // "B, C and D unwrapped, G wrapped" between two boards, or ''.
  function turned(before, after) {
    var lists = {unwrapped: [], wrapped: []};
    for (var n = 0; n < 16; ++n) {
      if (((before ^ after) >> n) & 1) lists[(after >> n) & 1 ? 'wrapped' : 'unwrapped'].push(LETTERS[n]);
    }
    return ['unwrapped', 'wrapped'].filter(function(state) {
      return lists[state].length > 0;
    }).map(function(state) { return list(lists[state]) + ' ' + state; }).join(', ');
  }

  // The game's text as one line, ended as a sentence.
  function sentence(text) {
    var line = text.replace(/\n/g, ' ');
    return /[.!?]$/.test(line) ? line : line + '.';
  }

  function list(items) {
    return items.length < 2 ? items.join('') :
        items.slice(0, -1).join(', ') + ' and ' + items[items.length - 1];
  }

  function wrappedCount(mask) {
    var left = 0;
    for (var n = 0; n < 16; ++n) left += (mask >> n) & 1;
    return left;
  }

  // What the board did since the announcement heard last: "A and B
  // played: C, E and F unwrapped. 13 wrapped.", after a reset "Every
  // square wrapped again." first, or "Every square is wrapped." alone.
  function boardSince() {
    var from = reset ? ALL_WRAPPED : heardBoard, parts = [];
    if (played.length === 0) {
      if (reset && now.board === ALL_WRAPPED) return 'Every square is wrapped.';
      if (reset) parts.push('Every square wrapped again.');
      else if (now.board === from) return '';
    } else if (reset) {
      parts.push('Every square wrapped again.');
    }
    var changes = turned(from, now.board) || 'no square changed';
    var left = wrappedCount(now.board);
    parts.push((played.length > 0 ? list(played.map(function(n) { return LETTERS[n]; })) +
                                        ' played: ' : '') +
               changes + '. ' + (left === 0 ? 'None' : left) + ' wrapped.');
    return parts.join(' ');
  }

  // Once nothing has changed for SETTLE_MS: what the board did and the
  // game's text when it differs from the last said. The instructions, the
  // game's first text, are said at the start, with the keys, and not each
  // time they come back after a move.
  function announce() {
    var parts = [boardSince()];
    if (saidText === null) parts.push(sentence(now.text), KEYS);
    else if (now.text !== saidText && now.text !== firstText) parts.push(now.text.replace(/\n/g, ' '));
    saidText = now.text;
    var text = parts.filter(Boolean).join(' ');
    if (text === '') return;
    region.textContent = text;
    last = {at: performance.now(), saying: text.length * SAYING_MS_PER_CHARACTER,
            board: now.board};
  }

  // The game has ended: nothing more is said here.
  function stop() {
    stopped = true;
    clearTimeout(settling);
  }

  window.addEventListener('keydown', input, true);
  window.addEventListener('pointerdown', input, true);
  Page.announce = {report: report, stop: stop};
})();
