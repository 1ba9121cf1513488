// The game's page with the keyboard and its on-screen keys, over the probe
// window (web_dom_input_probe served as the page's program), which prints
// every message it gets: the on-screen Reset and Quit send the very
// messages R and Q send; Tab goes from the board's squares to Reset and
// Quit with a focus that shows, passes the close box by, and reaches no
// window; the arrow keys move among the squares, and Enter and Space on one
// send what a click at its centre sends, the focus staying on the square;
// Enter and Space press the focused control and nothing else, while the
// other keys still reach the window; a click after the page has scrolled,
// or after a style change has moved the window, plays the square under it;
// the close box still closes the window at a click; and once the window
// has closed, "Play again" has the focus.
//
//   node page_keys_test.cjs WEB_BUILD
//
// WEB_BUILD holds index.html and its files, and tests/ the probe.
'use strict';
const path = require('path');
const {serve, launch, openPage, windowCanvas, squareCentres} = require('./browser.cjs');
const {usage, verdict, runCommand} = require('./command.cjs');
const {m, down, up, char, CLOSED, frames, probeReady, playCases, probeEnded} =
    require('./probe_messages.cjs');

const Q = [0x51, 0x10], R = [0x52, 0x13], ESCAPE = [0x1B, 0x01];
const PRESS_R = [down(...R), char(0x72, R[1]), up(...R)];
const PRESS_Q = [down(...Q), char(0x71, Q[1]), up(...Q)];

// What has the focus: its id, class, accessible name or tag, and whether
// its focus shows.
function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    const style = getComputedStyle(e);
    return {
      name: e.id || e.className || e.getAttribute('aria-label') || e.tagName.toLowerCase(),
      shows: e.matches(':focus-visible') && style.outlineStyle !== 'none' &&
             parseFloat(style.outlineWidth) > 0,
    };
  });
}

// A check that the focus is on `name`, showing.
const focusOn = (name) => async (page) => {
  const f = await focused(page);
  return f.name === name && f.shows ? '' : 'the focus is on ' + f.name +
         (f.shows ? '' : ', not showing') + ', not on ' + name;
};

const click = (selector) => (p) => p.click(selector);
const press = (key) => (p) => p.keyboard.press(key);

// Where the probe's client area has the centre of square n (where the
// page lays square n, as the probe says the game draws it), and the lParam
// of a button message there.
const centre = (s, n) => [s.squares[n].x, s.squares[n].y];
const at = (s, n) => (centre(s, n)[1] << 16 | centre(s, n)[0]) >>> 0;
// The messages of a left click at square n's centre.
const clickAt = (n) => (s) => [m('WM_LBUTTONDOWN', 1, at(s, n)), 'WM_USER 0x1 0x0',
                               m('WM_LBUTTONUP', 0, at(s, n))];

// Presses each key, with Control held for "Control+KEY".
const keys = (...names) => async (p) => {
  for (const name of names) {
    const control = name.startsWith('Control+');
    if (control) await p.keyboard.down('Control');
    await p.keyboard.press(control ? name.slice(8) : name);
    if (control) await p.keyboard.up('Control');
  }
};
const CONTROL = [down(0x11, 0x1D), up(0x11, 0x1D)];

// From E, round the board's edges and corners and back to E: each row's
// keys, and the square they leave the focus on. The window sees only
// Control, which the squares leave to it.
function edgeCases() {
  const rows = [
    [['Control+End'], 'P', 'Control+End from the second row: the last square'],
    [['ArrowRight', 'ArrowDown'], 'P', 'right and down at P stay'],
    [['ArrowUp', 'ArrowUp', 'Control+Home'], 'A', 'Control+Home from the second row: the first square'],
    [['ArrowLeft', 'ArrowUp'], 'A', 'left and up at A stay'],
    [['End', 'ArrowRight', 'ArrowUp'], 'D', 'right at the top row\'s end and up stay at D'],
    [['ArrowDown', 'ArrowDown', 'ArrowDown', 'Home', 'ArrowLeft', 'ArrowDown'], 'M',
     'left at the bottom row\'s start and down stay at M'],
    [['ArrowDown', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowDown'], 'P',
     'right along the bottom row stops at P'],
    [['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowLeft', 'ArrowUp', 'Home'], 'A',
     'up the last column stops at D, up at the top row stays, Home goes to A'],
    [['ArrowDown'], 'E', 'down from A: E'],
  ];
  return rows.map(([names, square, what]) => ({
    what, send: keys(...names), check: focusOn(square),
    expect: names.flatMap((name) => (name.startsWith('Control+') ? CONTROL : [])),
  }));
}

const cases = [
  {what: 'Tab: square A first, with its focus showing, and nothing for the window',
   send: press('Tab'), expect: [], check: focusOn('A')},
  {what: 'the arrow keys move among the squares and reach no window',
   send: async (p) => {
     for (const key of ['ArrowRight', 'ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp',
                        'ArrowDown'])
       await p.keyboard.press(key);
   },
   expect: [], check: focusOn('F')},
  {what: 'Home and End go to the ends of the row, and from a corner the arrows stay',
   send: async (p) => {
     for (const key of ['End', 'ArrowRight', 'Home', 'ArrowLeft']) await p.keyboard.press(key);
   },
   expect: [], check: focusOn('E')},
  // The board's edges stop the arrows: none wraps to the next row or
  // column; Control+Home and Control+End go to A and P from any row.
  ...edgeCases(),
  {what: 'a mouse click at the centre of square F, then Tab: back to the squares',
   send: async (p, s) => {
     const [x, y] = centre(s, 5);
     await p.mouse.click(s.x + x + 0.5, s.y + y + 0.5);
     await p.keyboard.press('Tab');
   },
   expect: clickAt(5), check: focusOn('E')},
  {what: 'Enter on square F sends those very messages, and F keeps the focus',
   send: async (p) => {
     for (const key of ['ArrowRight', 'Enter']) await p.keyboard.press(key);
   },
   expect: clickAt(5), check: focusOn('F')},
  {what: 'Space on square P, a click at its centre',
   send: async (p) => {
     for (const key of ['ArrowDown', 'ArrowDown', 'End', 'Space']) await p.keyboard.press(key);
   },
   expect: clickAt(15), check: focusOn('P')},
  {what: 'R and Escape on a square still reach the window',
   send: async (p) => {
     await p.keyboard.press('KeyR');
     await p.keyboard.press('Escape');
   },
   expect: [...PRESS_R, down(...ESCAPE), char(0x1B, ESCAPE[1]), up(...ESCAPE)]},
  {what: 'Tab: then Reset, past the close box', send: press('Tab'), expect: [],
   check: focusOn('key-reset')},
  {what: 'Enter on Reset is R', send: press('Enter'), expect: PRESS_R},
  {what: 'Space on Reset is R', send: press('Space'), expect: PRESS_R},
  {what: 'Tab: then Quit', send: press('Tab'), expect: [], check: focusOn('key-quit')},
  {what: 'the game\'s keys still reach the window with Quit focused',
   send: async (p) => {
     await p.keyboard.press('KeyR');
     await p.keyboard.press('Escape');
   },
   expect: [...PRESS_R, down(...ESCAPE), char(0x1B, ESCAPE[1]), up(...ESCAPE)]},
  // The layer leaves to the page's controls the keys the page's rule
  // (Module.win32ControlKeys) says they keep: a rule added for Quit keeps
  // X there, and X reaches the window again once the rule is gone.
  {what: 'a key the page\'s rule gives the focused control stays with it',
   send: async (p) => {
     await p.evaluate(() => Module.win32ControlKeys.push({keys: ['x'], controls: '#key-quit'}));
     await p.keyboard.press('KeyX');
     await p.evaluate(() => Module.win32ControlKeys.pop());
   },
   expect: [], check: focusOn('key-quit')},
  {what: 'and without that rule it goes to the window', send: press('KeyX'),
   expect: [down(0x58, 0x2D), char(0x78, 0x2D), up(0x58, 0x2D)]},
  {what: 'R', send: press('KeyR'), expect: PRESS_R},
  {what: 'the on-screen Reset sends what R does', send: click('#key-reset'), expect: PRESS_R},
  {what: 'Q', send: press('KeyQ'), expect: PRESS_Q},
  {what: 'the on-screen Quit sends what Q does', send: click('#key-quit'), expect: PRESS_Q},
  {what: 'a click on the client area gives the keyboard back to the window',
   send: async (p, s) => {
     await p.mouse.click(s.x + 100, s.y + 440);
     await p.keyboard.press('Space');
   },
   expect: ['WM_LBUTTONDOWN 0x1 0x1b80064', 'WM_USER 0x1 0x0', 'WM_LBUTTONUP 0x0 0x1b80064',
            down(0x20, 0x39), char(0x20, 0x39), up(0x20, 0x39)]},
  // The layer keeps the canvas's box from one pointer event to the next
  // until something could move it.
  {what: 'the page scrolled between two clicks: each plays the square under it',
   send: async (p, s) => {
     const [x, y] = centre(s, 5);
     await p.evaluate(() => {
       const tall = document.createElement('div');
       tall.id = 'tall';
       tall.style.height = '3000px';
       document.body.appendChild(tall);
     });
     await frames(p, 2);
     await p.mouse.click(s.x + x + 0.5, s.y + y + 0.5);
     await p.evaluate(() => window.scrollTo(0, 40));
     await frames(p, 2);
     await p.mouse.click(s.x + x + 0.5, s.y + y + 0.5 - 40);
     await p.evaluate(() => {
       window.scrollTo(0, 0);
       document.getElementById('tall').remove();
     });
     await frames(p, 2);
   },
   expect: (s) => [...clickAt(5)(s), ...clickAt(5)(s)]},
  {what: 'the window moved by a style change between two clicks: each plays the square ' +
         'under it',
   send: async (p, s) => {
     const [x, y] = centre(s, 6);
     await p.mouse.click(s.x + x + 0.5, s.y + y + 0.5);
     await p.evaluate(() => { document.getElementById('win32-desktop').style.marginTop = '30px'; });
     await frames(p, 2);
     await p.mouse.click(s.x + x + 0.5, s.y + y + 0.5 + 30);
     await p.evaluate(() => { document.getElementById('win32-desktop').style.marginTop = ''; });
     await frames(p, 2);
   },
   expect: (s) => [...clickAt(6)(s), ...clickAt(6)(s)]},
  {what: 'Tab from the client area: the squares, where the focus was last',
   send: press('Tab'), expect: [], check: focusOn('P')},
  {what: 'Shift+Tab from there: not the close box',
   send: async (p) => {
     await p.keyboard.down('Shift');
     await p.keyboard.press('Tab');
     await p.keyboard.up('Shift');
   },
   // The window sees Shift, which Tab leaves to the page.
   expect: [down(0x10, 0x2A), up(0x10, 0x2A)],
   check: async (p) => ((await focused(p)).name === 'win32-close' ? 'the close box is a Tab stop'
                                                                 : '')},
  {what: 'a click on the close box closes the window', send: click('.win32-close'),
   expect: CLOSED},
];

async function main() {
  const [webBuild] = process.argv.slice(2);
  if (!webBuild) return usage('node page_keys_test.cjs WEB_BUILD');
  // The page, with the probe in the game's place.
  const probe = path.join(webBuild, 'tests', 'web_dom_input_probe');
  const server = await serve(webBuild, {
    files: {'/brimblewick.js': probe + '.js', '/brimblewick.wasm': probe + '.wasm'},
  });
  const browser = await launch();
  let failures = 0;
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    // The service worker would keep the probe as the game.
    await page.setBypassServiceWorker(true);
    await page.goto(server.url + 'index.html');
    const canvas = await windowCanvas(page);
    const box = {...await canvas.boundingBox(),
                 ...await page.evaluate((c) => ({width: c.width, height: c.height}), canvas)};
    await probeReady(lines);
    await frames(page, 3);
    box.squares = await squareCentres(page);
    failures += await playCases(page, lines, cases, box);

    failures += await probeEnded(page, lines);
    const after = await focused(page);
    if (after.name !== 'again') {
      console.error('FAIL: once the window has closed, the focus is on ' + after.name +
                    ', not on "Play again"');
      ++failures;
    } else {
      console.log('ok: once the window has closed, "Play again" has the focus');
    }
  } finally {
    await browser.close();
    await server.close();
  }
  return verdict(failures);
}

runCommand(main);
