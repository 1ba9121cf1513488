// The game's page on phones and small screens, a table of sizes and pixel
// ratios: the whole window and the on-screen keys fit inside the page's
// margins without scrolling, with the gap between them; on the four phones
// the window spans at least 3/4 of the screen's shorter side; each window
// pixel is drawn as a sharp square of whole device pixels where that keeps
// most of the largest size that fits, and otherwise the window has that
// size, resampled. On three of the phones a tap on any square, at its
// centre or just inside the edges of its click bands, plays that square
// (the game writes its number), and the on-screen Reset key wraps the bar
// again (an empty line); turned to the other orientation, the page fits
// again and taps still play the squares under them. A change of the pixel
// ratio alone fits the page again.
//
//   node page_fit_test.cjs WEB_BUILD
//
// WEB_BUILD holds index.html and the game's .js and .wasm.
'use strict';
const {
  serve, launch, openPage, frames, pngToRgb, windowCanvas, pageErrors, pageContract, countPageFrames,
} = require('./browser.cjs');
const {usage, verdict, checks, runCommand} = require('./command.cjs');

// Each size's fit: sharp (whole device pixels a window pixel) or the
// largest size resampled; `phone`, at least 3/4 of the shorter side; `taps`,
// every square tapped, and turned over.
const FITS = [
  {name: 'landscape 740 x 320', width: 740, height: 320, ratio: 3, sharp: false, phone: true,
   taps: true},
  {name: 'portrait 320 x 640', width: 320, height: 640, ratio: 3, sharp: false, phone: true},
  {name: 'portrait 360 x 740', width: 360, height: 740, ratio: 3, sharp: true, phone: true,
   taps: true},
  {name: 'portrait 412 x 915', width: 412, height: 915, ratio: 3, sharp: true, phone: true,
   taps: true},
  // 2.7 device pixels a window pixel fit: 2 would keep under 4/5 of it, 3
  // would not fit; at 4 device pixels a CSS pixel 3.6 fit and 3 are kept.
  {name: 'portrait 466 x 900', width: 466, height: 900, ratio: 3, sharp: false},
  {name: 'portrait 466 x 900 at 4', width: 466, height: 900, ratio: 4, sharp: true},
  // 3.9 device pixels a window pixel fit: 3 would keep 0.77 of it, more
  // than 3/4 but under 4/5, so it is resampled.
  {name: 'portrait 504 x 900 at 4', width: 504, height: 900, ratio: 4, sharp: false},
  // Portrait, its height the limit: the keys below the window, with the gap.
  {name: 'portrait 400 x 440 at 1', width: 400, height: 440, ratio: 1, sharp: false},
];
// The page's margin around the window and the keys, and the gap between them.
const MARGIN = 8, GAP = 12;
// The game window's client area, as the page and the game agree on it.
let CLIENT = null;
// The game's click bands in client pixels, within the client area: columns
// left to right, rows top to bottom (below the last, a miss).
const COLUMNS = [[0, 125], [126, 248], [249, 371], [372, 493]];
const ROWS = [[0, 105], [106, 217], [218, 326], [327, 440]];

const {check, failed} = checks();

function emulate(page, width, height, ratio) {
  return page.emulate({
    viewport: {width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true,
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

// Where the window and the keys are, in CSS pixels, and whether the page
// scrolls.
function layout(page) {
  return page.evaluate(() => {
    const root = document.documentElement;
    const box = (e) => e.getBoundingClientRect().toJSON();
    return {
      width: innerWidth, height: innerHeight,
      scrolls: root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight,
      window: box(document.querySelector('.win32-window')),
      keys: box(document.getElementById('keys')),
      resampled: getComputedStyle(document.querySelector('canvas.win32-client')).imageRendering,
    };
  });
}

// Whether the window and the keys are inside the margins, the gap between
// them, and the page does not scroll; within a device pixel, where the page
// puts edges.
async function checkFit(page, what, ratio) {
  const f = await layout(page);
  const e = 1 / ratio + 0.01;
  const inside = (r) => r.left >= MARGIN - e && r.top >= MARGIN - e &&
                        r.right <= f.width - MARGIN + e && r.bottom <= f.height - MARGIN + e;
  const gap = Math.max(f.keys.left - f.window.right, f.keys.top - f.window.bottom);
  const round = (r) => [r.left, r.top, r.right, r.bottom].map((v) => +v.toFixed(2)).join(' ');
  check(!f.scrolls && inside(f.window) && inside(f.keys) && gap >= GAP - e,
        what + ': the window (' + round(f.window) + ') and the keys (' + round(f.keys) +
        ') fit inside the margins, ' + gap.toFixed(2) + ' px apart' +
        (f.scrolls ? ', but the page scrolls' : ''));
  return f;
}

// The size of the window: at least 3/4 of the shorter side on a phone; a
// sharp fit at a whole number of device pixels a window pixel, and a
// resampled one as large as the space allows (the window and the keys
// reaching the margins across or down).
async function checkSize(page, fit, f) {
  const short = Math.min(fit.width, fit.height);
  if (fit.phone) {
    check(f.window.width >= 0.75 * short,
          fit.name + ': the window is ' + f.window.width.toFixed(1) + ' px wide, at least 3/4 ' +
          'of the shorter side, ' + short);
  }
  if (fit.sharp) return checkSharp(page, fit.name, fit.ratio);
  const across = Math.max(f.window.right, f.keys.right) - Math.min(f.window.left, f.keys.left);
  const down = Math.max(f.window.bottom, f.keys.bottom) - Math.min(f.window.top, f.keys.top);
  const filled = Math.max(across / (fit.width - 2 * MARGIN), down / (fit.height - 2 * MARGIN));
  check(f.resampled === 'auto' && filled > 0.99,
        fit.name + ': resampled (' + f.resampled + '), filling ' + (100 * filled).toFixed(1) +
        ' % of the room across or down');
}

// Whether the canvas's pixels are squares of whole device pixels.
async function checkSharp(page, what, RATIO) {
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

// A phone whose pixel ratio alone changes (the page moved to another
// screen, or zoomed), twice: no resize, and the page fits again each time,
// here from two device pixels a window pixel to the largest size
// resampled, and then to three at four device pixels a CSS pixel; and the
// game, at rest, is woken each time to draw its frame for the new screen.
async function ratioChange(browser, url) {
  const lines = [];
  const page = await openPage(browser, lines, false);
  await countPageFrames(page);
  await emulate(page, 412, 915, 3);
  await page.goto(url);
  await windowCanvas(page);
  await frames(page, 5);
  const widths = [(await layout(page)).window.width];
  await page.evaluate(() => {
    window.resizes = 0;
    addEventListener('resize', () => ++window.resizes);
  });
  const cdp = await page.createCDPSession();
  const rendered = [], woken = [];
  const gameFrames = () => page.evaluate(() => window.pageFrames.count);
  for (const [ratio, motion] of [[1, 'reduce'], [4, 'no-preference']]) {
    // At rest first: no frame for 300 ms.
    let before = await gameFrames();
    for (let i = 0; i < 20; ++i) {
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
      const now = await gameFrames();
      if (now === before) break;
      before = now;
    }
    await emulate(page, 412, 915, ratio);
    // DevTools' emulation changes the ratio without having the page's
    // media queries evaluated again, which a real change of screen does; a
    // change of an emulated media feature has them evaluated.
    await cdp.send('Emulation.setEmulatedMedia',
                   {features: [{name: 'prefers-reduced-motion', value: motion}]});
    await frames(page, 5);
    const f = await layout(page);
    widths.push(f.window.width);
    rendered.push(f.resampled);
    woken.push((await gameFrames()) - before);
  }
  const resizes = await page.evaluate(() => window.resizes);
  // 396 CSS pixels fit: at 3, two device pixels a window pixel (333.33);
  // at 1, all 396 resampled; at 4, three (375).
  const expected = [1000 / 3, 396, 375];
  check(widths.every((w, n) => Math.abs(w - expected[n]) < 0.01) && rendered[0] === 'auto' &&
        rendered[1] === 'pixelated' && woken.every((n) => n > 0),
        'from 3 to 1 to 4 device pixels a CSS pixel at 412 x 915, with ' + resizes + ' resize ' +
        'events: the window ' + widths.map((w) => w.toFixed(2)).join(', then ') + ' px wide, ' +
        rendered.join(', then ') + '; the game woken for ' + woken.join(', then ') + ' frames');
  await page.close();
}

// A scrollbar that comes and goes changes the room in the viewport with no
// resize event: the page fits again each time, the window and the keys
// centred in what is left.
async function scrollbar(url) {
  const browser = await launch([], {scrollbars: true});
  const lines = [];
  const page = await openPage(browser, lines, false);
  await page.setViewport({width: 900, height: 600, deviceScaleFactor: 1});
  await page.goto(url);
  await windowCanvas(page);
  await frames(page, 5);
  await page.evaluate(() => {
    window.resizes = 0;
    addEventListener('resize', () => ++window.resizes);
  });
  const centred = () => page.evaluate(() => {
    const root = document.documentElement;
    const w = document.querySelector('.win32-window').getBoundingClientRect();
    const k = document.getElementById('keys').getBoundingClientRect();
    return {room: root.clientWidth,
            off: (Math.min(w.left, k.left) + Math.max(w.right, k.right)) / 2 - root.clientWidth / 2};
  });
  const seen = [await centred()];
  for (const tall of [true, false]) {
    await page.evaluate((tall) => {
      if (tall) {
        const filler = document.createElement('div');
        filler.id = 'filler';
        filler.style.height = '3000px';
        document.body.appendChild(filler);
      } else {
        document.getElementById('filler').remove();
      }
    }, tall);
    await frames(page, 5);
    seen.push(await centred());
  }
  const resizes = await page.evaluate(() => window.resizes);
  check(seen[1].room < seen[0].room && seen[2].room === seen[0].room &&
        seen.every((c) => Math.abs(c.off) <= 0.5),
        'a scrollbar come and gone, with ' + resizes + ' resize events: fitted to the room ' +
        'each time: ' + JSON.stringify(seen));
  await browser.close();
}

async function main() {
  const [webBuild] = process.argv.slice(2);
  if (!webBuild) return usage('node page_fit_test.cjs WEB_BUILD');
  CLIENT = pageContract(webBuild).CLIENT_SIZE;
  const server = await serve(webBuild);
  const browser = await launch();
  try {
    for (const fit of FITS) {
      const lines = [];
      const page = await openPage(browser, lines, false);
      await emulate(page, fit.width, fit.height, fit.ratio);
      await page.goto(server.url + 'index.html');
      await windowCanvas(page);
      await frames(page, 5);
      await checkSize(page, fit, await checkFit(page, fit.name, fit.ratio));
      if (!fit.taps) {
        await page.close();
        continue;
      }
      const device = fit;
      const cdp = await page.createCDPSession();
      await playEverySquare(page, cdp, lines, device.name);

      // Turned over: fitted again, and a tap still plays the square under it.
      const turned = 'turned to ' + device.height + ' x ' + device.width;
      await emulate(page, device.height, device.width, device.ratio);
      await frames(page, 5);
      await checkFit(page, device.name + ', ' + turned, device.ratio);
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
    await ratioChange(browser, server.url + 'index.html');
    await scrollbar(server.url + 'index.html');
  } finally {
    await browser.close();
    await server.close();
  }
  return verdict(failed());
}

runCommand(main);
