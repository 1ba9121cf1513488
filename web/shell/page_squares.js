// The board's squares as controls of the page, laid over the game's window
// where the game says it draws them (Module.onBoardSquares): a grid with
// one Tab stop, the arrow keys moving among the squares, Enter or Space
// playing the square in focus as a click at its centre does; each named by
// its letter and state, with its state as the control's own (pressed for
// unwrapped), from the board the game reports.
'use strict';

(function() {
  var LETTERS = 'ABCDEFGHIJKLMNOP';
  var root = document.documentElement, board = Page.$('board');
  // The squares' controls, A to P by rows; the first is the Tab stop.
  var squares = [];
  // Where the game draws each square, in client pixels (onBoardSquares),
  // and the board they are named after (bit n: square n wrapped); null
  // until the game says.
  var rects = null, named = null;

  function make() {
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

  // Each row over its squares, each square's cell over the square, in the
  // client area's pixels (which are the desktop's: the page scales the
  // desktop as a whole).
  function place(squareRects) {
    rects = squareRects;
    [].forEach.call(board.children, function(line, row) {
      var first = rects[4 * row];
      line.style.top = first.y + 'px';
      line.style.height = first.height + 'px';
      [].forEach.call(line.children, function(cell, col) {
        var r = rects[4 * row + col];
        cell.style.left = r.x + 'px';
        cell.style.width = r.width + 'px';
      });
    });
  }

  // The squares over the client area of the game's window, after it in
  // the page's order, so that Tab from its canvas comes to them; hidden
  // while there is no window, or before the game has said where they go.
  function over(canvas) {
    board.hidden = !canvas || !rects;
    if (board.hidden) return;
    var frame = canvas.offsetParent;
    if (frame.nextElementSibling !== board) frame.parentNode.insertBefore(board, frame.nextSibling);
    var set = function(name, value) { root.style.setProperty(name, value + 'px'); };
    set('--board-left', frame.offsetLeft + frame.clientLeft + canvas.offsetLeft);
    set('--board-top', frame.offsetTop + frame.clientTop + canvas.offsetTop);
    set('--board-width', canvas.offsetWidth);
    set('--board-height', canvas.offsetHeight);
  }

  // The board the game reports: only the squares whose state changed are
  // named again.
  function name(mask) {
    var changed = named === null ? 0xFFFF : named ^ mask;
    named = mask;
    for (var n = 0; changed !== 0; ++n, changed >>= 1) {
      if (!(changed & 1)) continue;
      var wrapped = (mask >> n) & 1;
      squares[n].setAttribute('aria-label', LETTERS[n] + (wrapped ? ', wrapped' : ', unwrapped'));
      squares[n].setAttribute('aria-pressed', wrapped ? 'false' : 'true');
    }
  }

  // Plays square n: the window gets a click at the square's centre, as
  // from the mouse, while the keyboard's focus stays on the square.
  function play(n) {
    var canvas = Page.gameCanvas();
    if (!canvas || !rects || !Module.win32Click) return;
    var r = rects[n];
    Module.win32Click(canvas, Math.floor(r.x + r.width / 2), Math.floor(r.y + r.height / 2));
  }

  // The grid's keys: the arrows move to the next square, stopping at the
  // board's edges; Home and End to the ends of the row, with Control to
  // the first and last square.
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

  // The keys the squares keep while one has the focus, and the page's
  // other controls theirs (Module.win32ControlKeys): Tab moves the focus,
  // the grid's keys move among the squares, and Enter and Space press a
  // button.
  Page.controlKeys = [
    {keys: ['Tab']},
    {keys: ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End'],
     controls: '#board'},
    {keys: ['Enter', ' '], controls: 'button'},
  ];

  Page.squares = {make: make, place: place, over: over, name: name};
})();
