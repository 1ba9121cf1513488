// The game's page on phones: in portrait and in landscape, at three device
// pixels a CSS pixel with a touch screen, the whole window and the
// on-screen keys fit the screen without scrolling, each window pixel is
// drawn as a sharp square of whole device pixels, and a tap on any square,
// at its centre or just inside the edges of its click bands, plays that
// square (the game writes its number); the on-screen Reset key wraps the
// bar again (an empty line). Turned to the other orientation, the page fits
// again and taps still play the squares under them.
//
//   node page_fit_test.cjs WEB_BUILD
//
// WEB_BUILD holds index.html and the game's .js and .wasm.
'use strict';
const {serve, launch, openPage, frames, pngToRgb, windowCanvas, pageErrors} = require('./browser.cjs');
const {usage, verdict, checks, runCommand} = require('./command.cjs');

const DEVICES = [
  {name: 'portrait 360 x 740', width: 360, height: 740},
  {name: 'portrait 412 x 915', width: 412, height: 915},
  {name: 'landscape 740 x 360', width: 740, height: 360},
];
const RATIO = 3;
const CLIENT = {width: 494, height: 462};
// The game's click bands in client pixels, within the client area: columns
// left to right, rows top to bottom (below the last, a miss).
const COLUMNS = [[0, 125], [126, 248], [249, 371], [372, 493]];
const ROWS = [[0, 105], [106, 217], [218, 326], [327, 440]];

const {check, failed} = checks();

function emulate(page, width, height) {
  return page.emulate({
    viewport: {width, height, deviceScaleFactor: RATIO, isMobile: true, hasTouch: true,
               isLandscape: width > height},
    userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
  });
}

// A tap at a point in CSS pixels, to a fraction of a pixel (puppeteer's
// touchscreen rounds to whole CSS pixels, which a scaled window cannot
// take every client pixel from).
async function tap(cdp, x, y) {
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

// The middle of client pixel (x, y) on the page.
async function clientPoint(page, x, y) {
  const box = await page.evaluate(
      () => document.querySelector('canvas.win32-client').getBoundingClientRect().toJSON());
  return [box.left + (x + 0.5) * box.width / CLIENT.width,
          box.top + (y + 0.5) * box.height / CLIENT.height];
}

// Whether the window and the keys are inside the viewport and the page does
// not scroll.
async function checkFit(page, what) {
  const fit = await page.evaluate(() => {
    const root = document.documentElement;
    const inside = (e) => {
      const r = e.getBoundingClientRect();
      return r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.01 &&
             r.bottom <= innerHeight + 0.01;
    };
    return {
      scrolls: root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight,
      window: inside(document.querySelector('.win32-window')),
      keys: [...document.querySelectorAll('#keys button')].map(inside),
    };
  });
  check(!fit.scrolls && fit.window && fit.keys.length === 2 && fit.keys.every(Boolean),
        what + ': the window and both keys fit, no scrolling (' + JSON.stringify(fit) + ')');
}

// Whether the canvas's pixels are squares of whole device pixels.
async function checkSharp(page, what) {
  const box = await page.evaluate(
      () => document.querySelector('canvas.win32-client').getBoundingClientRect().toJSON());
  const shot = pngToRgb(Buffer.from(await page.screenshot({type: 'png'})));
  const k = box.width * RATIO / CLIENT.width;
  const x0 = box.left * RATIO, y0 = box.top * RATIO;
  const whole = (v) => Math.abs(v - Math.round(v)) < 0.01;
  let mixed = 0;
  if (whole(k) && whole(x0) && whole(y0)) {
    const n = Math.round(k), left = Math.round(x0), top = Math.round(y0);
    const at = (x, y) => shot.rgb.readUIntBE((y * shot.width + x) * 3, 3);
    for (let cy = 0; cy < CLIENT.height; ++cy) {
      for (let cx = 0; cx < CLIENT.width; ++cx) {
        const first = at(left + cx * n, top + cy * n);
        let same = true;
        for (let dy = 0; dy < n && same; ++dy)
          for (let dx = 0; dx < n && same; ++dx)
            same = at(left + cx * n + dx, top + cy * n + dy) === first;
        if (!same) ++mixed;
      }
    }
  }
  check(whole(k) && k >= 1 && whole(x0) && whole(y0) && mixed === 0,
        what + ': each window pixel is a sharp ' + k.toFixed(3) + ' x ' + k.toFixed(3) +
        ' square of device pixels at (' + x0.toFixed(3) + ', ' + y0.toFixed(3) + '); ' +
        mixed + ' are not');
}

// The game's standard output lines since `from`, once `count` have come.
async function outputAfter(page, lines, from, count) {
  const log = () => lines.filter((l) => l.type === 'log').map((l) => l.text);
  for (let i = 0; i < 20 && log().length - from < count; ++i) await frames(page, 1);
  return log().slice(from);
}

async function playEverySquare(page, cdp, lines, what) {
  const expected = [], from = lines.filter((l) => l.type === 'log').length;
  for (let row = 0; row < 4; ++row) {
    for (let col = 0; col < 4; ++col) {
      const [x0, x1] = COLUMNS[col], [y0, y1] = ROWS[row];
      const cx = Math.floor((x0 + x1) / 2), cy = Math.floor((y0 + y1) / 2);
      for (const [x, y] of [[cx, cy], [x0, cy], [x1, cy], [cx, y0], [cx, y1]]) {
        await tap(cdp, ...await clientPoint(page, x, y));
        // The game takes one move a frame.
        await frames(page, 3);
        expected.push(String(4 * row + col));
      }
      // Reset after each square, so that no sequence of taps wins.
      const reset = await page.evaluate(() => {
        const r = document.getElementById('key-reset').getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      });
      await tap(cdp, ...reset);
      await frames(page, 3);
      expected.push('');
    }
  }
  const got = await outputAfter(page, lines, from, expected.length);
  check(JSON.stringify(got) === JSON.stringify(expected),
        what + ': taps at the centre and band edges of each square play it, Reset resets' +
        (JSON.stringify(got) === JSON.stringify(expected) ? '' :
            '\n  got:      ' + JSON.stringify(got) + '\n  expected: ' + JSON.stringify(expected)));
}

async function main() {
  const [webBuild] = process.argv.slice(2);
  if (!webBuild) return usage('node page_fit_test.cjs WEB_BUILD');
  const server = await serve(webBuild);
  const browser = await launch();
  try {
    for (const device of DEVICES) {
      const lines = [];
      const page = await openPage(browser, lines, false);
      await emulate(page, device.width, device.height);
      await page.goto(server.url + 'index.html');
      await windowCanvas(page);
      await frames(page, 5);
      const cdp = await page.createCDPSession();
      await checkFit(page, device.name);
      await checkSharp(page, device.name);
      await playEverySquare(page, cdp, lines, device.name);

      // Turned over: fitted again, and a tap still plays the square under it.
      const turned = 'turned to ' + device.height + ' x ' + device.width;
      await emulate(page, device.height, device.width);
      await frames(page, 5);
      await checkFit(page, device.name + ', ' + turned);
      const from = lines.filter((l) => l.type === 'log').length;
      await tap(cdp, ...await clientPoint(page, COLUMNS[3][1], ROWS[3][1]));
      const got = await outputAfter(page, lines, from, 1);
      check(JSON.stringify(got) === '["15"]',
            device.name + ', ' + turned + ': a tap at the last pixel of square P plays it (' +
            JSON.stringify(got) + ')');
      const errors = pageErrors(lines);
      check(errors.length === 0, device.name + ': no errors on the page: ' +
                                 JSON.stringify(errors));
      await page.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
  return verdict(failed());
}

runCommand(main);
