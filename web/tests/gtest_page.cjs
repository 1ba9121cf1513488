// Runs a GoogleTest program built for the browser in a real page, as a
// launcher runs a program elsewhere: its arguments go to the program, its
// output to this command's (a line at a time, as it prints them), and its
// exit status is this command's. CTest lists and runs the cases through it.
//
//   node gtest_page.cjs PROGRAM.js [ARGUMENT...]
//
// PROGRAM.js's folder holds test_page.html and PROGRAM.wasm. The page may
// ask for real input through window.layerDriverInput(action), which sends
// Chromium mouse and key events through the DevTools protocol, one action
// after another, and resolves once they are taken (the layer tables'
// driver, dom_driver.cpp):
//   {type: 'key', code, released}   a key of the keyboard by its DOM code;
//                                   a press of a key down is its repeat
//   {type: 'taps', code, count}     the key pressed and released count times
//   {type: 'button', button, pressed, x, y}  button 1, 2 or 3 at page pixels
//   {type: 'click', x, y}           button 1 pressed and released there
//   {type: 'clicks', clicks: [{x, y, after}]}  clicks of button 1 timed to
//                                   the millisecond on the page's clock,
//                                   each press after ms after the one
//                                   before, each release 1 ms after its press
//   {type: 'wheel', x, y}           the wheel a notch away from the user
//   {type: 'focus'}                 another tab takes the keyboard, then
//                                   this one has it back
//   {type: 'numLock', on}           Num Lock pressed and released unless
//                                   it is already as asked; the keypad's
//                                   digit and decimal keys follow it
'use strict';
const path = require('path');
const {serve, launch, exitStatus} = require('./browser.cjs');
const {usage, runCommand} = require('./command.cjs');

// Chromium's names of buttons 1, 2 and 3.
const BUTTONS = {1: 'left', 2: 'middle', 3: 'right'};

// Clicks of button 1 at page pixels, timed to the millisecond as the page
// sees them: Chromium takes each event's time from the protocol
// (Input.dispatchMouseEvent's timestamp, in seconds of the wall clock), and
// the page's events count it from the page's own origin to a tenth of a
// millisecond (event.timeStamp, which the layer reads in whole ones). A
// move's time on the page gives the offset between the two clocks, and each
// press is put half-way through a millisecond of the page's, so that the
// tenth either way the browser may add keeps it in the millisecond meant.
async function timedClicks(page, session, clicks) {
  await page.evaluate(() => {
    window.layerDriverMoves = [];
    if (window.layerDriverMovesSeen) return;
    window.layerDriverMovesSeen = true;
    window.addEventListener('pointermove', (e) => {
      window.layerDriverMoves.push({x: e.clientX, y: e.clientY, time: e.timeStamp});
    }, true);
  });
  const send = (event) => session.send('Input.dispatchMouseEvent', event);
  const first = clicks[0];
  const sent = Date.now() / 1000;
  await send({type: 'mouseMoved', x: first.x + 3, y: first.y, buttons: 0, timestamp: sent - 0.005});
  await send({type: 'mouseMoved', x: first.x, y: first.y, buttons: 0, timestamp: sent});
  const seen = await (await page.waitForFunction((x, y) => {
    const move = window.layerDriverMoves.find(
        (m) => Math.abs(m.x - x) < 0.25 && Math.abs(m.y - y) < 0.25);
    return move ? move.time : null;
  }, {timeout: 10000}, first.x, first.y)).jsonValue();
  // The page's time of a press, to the wall clock's.
  const stamp = (pageTime) => sent + (pageTime - seen) / 1000;
  let at = Math.floor(seen) + 10.5;
  for (const c of clicks) {
    at += c.after;
    const where = {x: c.x, y: c.y, button: 'left', clickCount: 1};
    await send({type: 'mouseMoved', ...where, button: 'none', buttons: 0, timestamp: stamp(at)});
    await send({type: 'mousePressed', ...where, buttons: 1, timestamp: stamp(at)});
    await send({type: 'mouseReleased', ...where, buttons: 0, timestamp: stamp(at + 1)});
  }
}

// The keypad's digit and decimal keys as the keyboard reports them (key,
// and keyCode), with Num Lock off and on: off, the keys printed under the
// digits, typing nothing; on, the digits and the decimal point, typing
// them. (Chromium's own keyboard has no Num Lock: its keypad keys are those
// of Num Lock off, but for the decimal key, which it names by a NUL.)
const KEYPAD = {
  Numpad0: [['Insert', 45], ['0', 96]], Numpad1: [['End', 35], ['1', 97]],
  Numpad2: [['ArrowDown', 40], ['2', 98]], Numpad3: [['PageDown', 34], ['3', 99]],
  Numpad4: [['ArrowLeft', 37], ['4', 100]], Numpad5: [['Clear', 12], ['5', 101]],
  Numpad6: [['ArrowRight', 39], ['6', 102]], Numpad7: [['Home', 36], ['7', 103]],
  Numpad8: [['ArrowUp', 38], ['8', 104]], Numpad9: [['PageUp', 33], ['9', 105]],
  NumpadDecimal: [['Delete', 46], ['.', 110]],
};

// What does each action, on page (in another browser tab for the focus).
function actions(browser, page) {
  const mouse = page.mouse, keyboard = page.keyboard;
  let session = null;
  let numLock = false;
  const keypadDown = new Set(); // the keypad keys down
  // A keypad key as Num Lock makes it, through the DevTools protocol
  // itself, with no modifier held (no table holds one with them); a press
  // of a key down is its repeat.
  const keypadKey = async (a) => {
    session = session || (await page.createCDPSession());
    const [key, keyCode] = KEYPAD[a.code][numLock ? 1 : 0];
    const types = !a.released && numLock;
    await session.send('Input.dispatchKeyEvent', {
      type: a.released ? 'keyUp' : types ? 'keyDown' : 'rawKeyDown', code: a.code, key,
      windowsVirtualKeyCode: keyCode, location: 3, text: types ? key : undefined,
      unmodifiedText: types ? key : undefined,
      autoRepeat: !a.released && keypadDown.has(a.code),
    });
    if (a.released) keypadDown.delete(a.code);
    else keypadDown.add(a.code);
  };
  const key = (a) => {
    if (KEYPAD[a.code]) return keypadKey(a);
    return a.released ? keyboard.up(a.code) : keyboard.down(a.code);
  };
  return {
    clicks: async (a) => {
      session = session || (await page.createCDPSession());
      await timedClicks(page, session, a.clicks);
    },
    key,
    numLock: async (a) => {
      if (a.on === numLock) return;
      await keyboard.press('NumLock');
      numLock = a.on;
    },
    taps: async (a) => {
      for (let i = 0; i < a.count; ++i) {
        await key({code: a.code, released: false});
        await key({code: a.code, released: true});
      }
    },
    button: async (a) => {
      await mouse.move(a.x, a.y);
      await (a.pressed ? mouse.down : mouse.up).call(mouse, {button: BUTTONS[a.button]});
    },
    click: (a) => mouse.click(a.x, a.y),
    wheel: async (a) => {
      await mouse.move(a.x, a.y);
      await mouse.wheel({deltaY: -100});
    },
    focus: async () => {
      const other = await browser.newPage();
      await other.bringToFront();
      await page.waitForFunction(() => !document.hasFocus(), {timeout: 10000});
      await other.close();
      await page.bringToFront();
      await page.waitForFunction(() => document.hasFocus(), {timeout: 10000});
    },
  };
}

async function main() {
  const [program, ...args] = process.argv.slice(2);
  if (!program || !program.endsWith('.js'))
    return usage('node gtest_page.cjs PROGRAM.js [ARGUMENT...]');
  const server = await serve(path.dirname(program));
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 960, height: 720, deviceScaleFactor: 1});
    page.on('console', (message) => {
      const out = message.type() === 'log' ? process.stdout : process.stderr;
      out.write(message.text() + '\n');
    });
    page.on('pageerror', (error) => process.stderr.write('page error: ' + error + '\n'));
    const does = actions(browser, page);
    let last = Promise.resolve();
    await page.exposeFunction('layerDriverInput', (action) => {
      last = last.then(() => does[action.type](action));
      return last;
    });
    const query = new URLSearchParams({program: path.basename(program, '.js')});
    for (const a of args) query.append('arg', a);
    await page.goto(server.url + 'test_page.html?' + query);
    const status = await exitStatus(page, 600000);
    if (status !== '0') process.stderr.write(program + ' ended with status ' + status + '\n');
    return /^\d+$/.test(status) ? Number(status) : 1;
  } finally {
    await browser.close();
    await server.close();
  }
}

runCommand(main);
