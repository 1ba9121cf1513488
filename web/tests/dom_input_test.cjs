// Real input in a browser page, as a window procedure receives it: the
// DevTools protocol sends Chromium real mouse and key events over the probe
// window (web_dom_input_probe), which prints every message it gets. The
// tables hold what the X layer gives for the same input: virtual keys with
// their lParam bits and the characters TranslateMessage posts, buttons with
// client positions and flags, the wheel, a held key's repeats, held keys
// forgotten when the page loses the keyboard, releases only of presses the
// window got, a posted message before the input behind it, and the close
// box reaching WM_DESTROY and the quit message's exit status.
//
//   node dom_input_test.cjs BUILD_DIR
//
// BUILD_DIR holds test_page.html and web_dom_input_probe.js / .wasm.
'use strict';
const {serve, launch, openPage, windowCanvas} = require('./browser.cjs');
const {usage, verdict, runCommand} = require('./command.cjs');
const {m, down, up, char, CLOSED, frames, probeReady, playCases, probeEnded} =
    require('./probe_messages.cjs');

// The probe's window: 500 x 500 at the page's top left, its client area at
// (3, 35) in screen pixels; the mouse is placed in client coordinates.
const CLIENT_ORIGIN = {x: 3, y: 35};
const AT = {x: 100, y: 50};
const CLIENT_AT = '0x320064'; // MAKELPARAM(100, 50)

const SHIFT = [0x10, 0x2A], CONTROL = [0x11, 0x1D], ALT = [0x12, 0x38];
const Q = [0x51, 0x10], R = [0x52, 0x13];

// Each case: what it sends (through the page and its canvas) and the
// messages that must follow, nothing more.
const cases = [
  {what: 'q', send: (p) => p.keyboard.press('KeyQ'),
   expect: [down(...Q), char(0x71, Q[1]), up(...Q)]},
  {what: 'Shift+q types Q', send: held(['Shift'], (p) => p.keyboard.press('KeyQ')),
   expect: [down(...SHIFT), down(...Q), char(0x51, Q[1]), up(...Q), up(...SHIFT)]},
  {what: 'Control+r types its control character',
   send: held(['Control'], (p) => p.keyboard.press('KeyR')),
   expect: [down(...CONTROL), down(...R), char(0x12, R[1]), up(...R), up(...CONTROL)]},
  {what: 'Alt+q is a system key', send: held(['Alt'], (p) => p.keyboard.press('KeyQ')),
   expect: [down(...ALT, {alt: true}), down(...Q, {alt: true}), char(0x71, Q[1], {alt: true}),
            up(...Q, {alt: true}), up(...ALT, {alt: true})]},
  {what: 'Escape', send: (p) => p.keyboard.press('Escape'),
   expect: [down(0x1B, 0x01), char(0x1B, 0x01), up(0x1B, 0x01)]},
  {what: 'Return', send: (p) => p.keyboard.press('Enter'),
   expect: [down(0x0D, 0x1C), char(0x0D, 0x1C), up(0x0D, 0x1C)]},
  {what: 'digit', send: (p) => p.keyboard.press('Digit7'),
   expect: [down(0x37, 0x08), char(0x37, 0x08), up(0x37, 0x08)]},
  {what: 'function key', send: (p) => p.keyboard.press('F5'),
   expect: [down(0x74, 0x3F), up(0x74, 0x3F)]},
  {what: 'arrow, an extended key', send: (p) => p.keyboard.press('ArrowLeft'),
   expect: [down(0x25, 0x4B, {extended: true}), up(0x25, 0x4B, {extended: true})]},
  {what: 'a held key repeats with the previous-state bit',
   send: async (p) => {
     await p.keyboard.down('KeyR');
     await p.keyboard.down('KeyR'); // held: an auto-repeat
     await p.keyboard.up('KeyR');
   },
   expect: [down(...R), char(0x72, R[1]), down(...R, {wasDown: true}),
            char(0x72, R[1], {wasDown: true}), up(...R)]},
  {what: 'a key held while the page loses the keyboard reads as newly pressed',
   send: async (p, s) => {
     await p.keyboard.down('KeyR');
     await s.loseFocus();
     await p.keyboard.down('KeyR'); // the browser's repeat, after the page has it again
     await p.keyboard.up('KeyR');
   },
   expect: [down(...R), char(0x72, R[1]), down(...R), char(0x72, R[1]), up(...R)]},
  {what: 'left button; the message it posts comes before the release',
   send: (p, s) => p.mouse.click(s.x(AT.x), s.y(AT.y)),
   expect: [m('WM_LBUTTONDOWN', 1, CLIENT_AT), 'WM_USER 0x1 0x0', m('WM_LBUTTONUP', 0, CLIENT_AT)]},
  {what: 'right button', send: (p, s) => p.mouse.click(s.x(AT.x), s.y(AT.y), {button: 'right'}),
   expect: [m('WM_RBUTTONDOWN', 2, CLIENT_AT), m('WM_RBUTTONUP', 0, CLIENT_AT)]},
  {what: 'middle button', send: (p, s) => p.mouse.click(s.x(AT.x), s.y(AT.y), {button: 'middle'}),
   expect: [m('WM_MBUTTONDOWN', 0x10, CLIENT_AT), m('WM_MBUTTONUP', 0, CLIENT_AT)]},
  {what: 'right pressed and released while left is held',
   send: async (p, s) => {
     await p.mouse.move(s.x(AT.x), s.y(AT.y));
     await p.mouse.down();
     await p.mouse.down({button: 'right'});
     await p.mouse.up({button: 'right'});
     await p.mouse.up();
   },
   expect: [m('WM_LBUTTONDOWN', 1, CLIENT_AT), 'WM_USER 0x1 0x0', m('WM_RBUTTONDOWN', 3, CLIENT_AT),
            m('WM_RBUTTONUP', 1, CLIENT_AT), m('WM_LBUTTONUP', 0, CLIENT_AT)]},
  {what: 'Shift+left',
   send: held(['Shift'], (p, s) => p.mouse.click(s.x(AT.x), s.y(AT.y))),
   expect: [down(...SHIFT), m('WM_LBUTTONDOWN', 5, CLIENT_AT), 'WM_USER 0x1 0x0',
            m('WM_LBUTTONUP', 4, CLIENT_AT), up(...SHIFT)]},
  {what: 'a wheel notch up: +120, at the screen position',
   send: async (p, s) => {
     await p.mouse.move(s.x(AT.x), s.y(AT.y));
     await p.mouse.wheel({deltaY: -100});
   },
   expect: [m('WM_MOUSEWHEEL', 120 << 16, (CLIENT_ORIGIN.y + AT.y) << 16 | CLIENT_ORIGIN.x + AT.x)]},
  {what: 'a press on the caption released over the client area is not the window\'s',
   send: async (p, s) => {
     await p.mouse.move(s.x(AT.x), s.y(-15));
     await p.mouse.down();
     await p.mouse.move(s.x(AT.x), s.y(AT.y));
     await p.mouse.up();
     await p.keyboard.press('KeyQ');
   },
   expect: [down(...Q), char(0x71, Q[1]), up(...Q)]},
  {what: 'a press released off the window has no release, nor has the next press off it',
   send: async (p, s) => {
     await p.mouse.move(s.x(AT.x), s.y(AT.y));
     await p.mouse.down();
     await p.mouse.move(s.x(600), s.y(AT.y));
     await p.mouse.up();
     await p.mouse.down();
     await p.mouse.move(s.x(AT.x), s.y(AT.y));
     await p.mouse.up();
   },
   expect: [m('WM_LBUTTONDOWN', 1, CLIENT_AT), 'WM_USER 0x1 0x0']},
  {what: 'the close box: the system command, then the window\'s end',
   send: (p) => p.click('.win32-close'),
   expect: CLOSED},
];

// Sends with the named keys held down around it.
function held(keys, send) {
  return async (p, s) => {
    for (const k of keys) await p.keyboard.down(k);
    await send(p, s);
    for (const k of keys.slice().reverse()) await p.keyboard.up(k);
  };
}

async function main() {
  const [dir] = process.argv.slice(2);
  if (!dir) return usage('node dom_input_test.cjs BUILD_DIR');
  const server = await serve(dir);
  const browser = await launch();
  let failures = 0;
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    await page.goto(server.url + 'test_page.html?program=web_dom_input_probe');
    const canvas = await windowCanvas(page);
    const box = await canvas.boundingBox();
    const sender = {
      x: (cx) => box.x + cx,
      y: (cy) => box.y + cy,
      // Another tab in front takes the keyboard from this one; then this
      // one is brought back.
      loseFocus: async () => {
        const other = await browser.newPage();
        await other.bringToFront();
        await page.waitForFunction(() => !document.hasFocus(), {timeout: 10000});
        await other.close();
        await page.bringToFront();
        await page.waitForFunction(() => document.hasFocus(), {timeout: 10000});
      },
    };
    await probeReady(lines);
    await frames(page, 3);
    failures += await playCases(page, lines, cases, sender);
    failures += await probeEnded(page, lines);
  } finally {
    await browser.close();
    await server.close();
  }
  return verdict(failures);
}

runCommand(main);
