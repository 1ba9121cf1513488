// The browser build's figures, in headless Chromium, against a bare WebGL
// page (bare_webgl.html: it clears a canvas of the game's client size and
// draws one quad each frame) in the same run:
//   - the size of each of the page's files, and gzipped, and of the wasm
//     linked without Asyncify and with Asyncify on every function (no
//     ASYNCIFY_IGNORE_INDIRECT), which shows what the sleep in SwapBuffers
//     costs;
//   - the first frame after navigation: from the start of navigation to the
//     first frame handed to the browser, medians of ROUNDS fresh loads,
//     interleaved with the bare page's;
//   - the time a frame costs, medians of ROUNDS runs of a second each,
//     interleaved, by the program's own clock and Chromium's script and
//     task times (frameCost): the game left alone (a frame that is the one
//     on screen) against the bare page, and the game clicked once every
//     animation frame (each frame changes: a square and its neighbours
//     turn, and the status line says which square; the game's standard
//     output is dropped, see frameCost) against the bare page clicked
//     alike;
//   - both also for the layer's loop with nothing drawn (layer_loop.cpp on
//     layer_loop.html, a page as bare as the bare WebGL one): its first
//     frame is the program's start without the game's page, and its frame
//     what the layer and Asyncify's sleep cost before the game draws
//     anything; and the frame's cost of the layer's frame wait alone
//     (frame_wait.cpp on frame_wait.html), what Asyncify's sleep costs.
//
//   node web_bench.cjs PAGE WEB_BUILD [ROUNDS]
//
// PAGE is the folder build-web.sh made: every file in it is the page's.
// WEB_BUILD is the CMake tree's web/ folder, which holds
// brimblewick_without_asyncify.wasm, brimblewick_asyncify_all.wasm, and
// the .js and .wasm of brimblewick_layer_loop and brimblewick_frame_wait.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {serve, launch, openPage} = require(path.join(__dirname, '../tests/browser.cjs'));
const {usage, runCommand} = require(path.join(__dirname, '../tests/command.cjs'));

const median = (values) => {
  const s = values.slice().sort((a, b) => a - b);
  const mid = s.length >> 1;
  return s.length % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2;
};

const kib = (bytes) => (bytes / 1024).toFixed(1) + ' KiB';
const column = (text, width) => text + ' '.repeat(Math.max(width - text.length, 1));

async function firstFrame(browser, url) {
  const page = await openPage(browser, [], false);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.frameStats &&
                                   Module.frameStats.firstFrame > 0, {polling: 'raf'});
  const ms = await page.evaluate(() => Module.frameStats.firstFrame);
  await page.close();
  return ms;
}

// Milliseconds a frame over `seconds`, by two clocks: the program's own
// time (Module.frameStats: from waking for a frame to the wait for the
// next, or the bare page's frame callback), and Chromium's count of all the
// script the page runs (ScriptDuration: JavaScript and wasm, animation-frame
// callbacks and event handlers included) and of all its main-thread tasks
// (TaskDuration); and frames a second. With `clicking`, a click on the
// window's first square is dispatched at the start of every animation frame
// meanwhile (on the bare page too, whose canvas does nothing with it).
async function frameCost(browser, url, seconds, clicking) {
  const page = await openPage(browser, [], false);
  // The game writes a line to standard output (the console) for each
  // square played. With DevTools attached, as puppeteer is, a console line
  // costs the page about half a millisecond, which a player's browser does
  // not charge; the line goes nowhere here.
  await page.evaluateOnNewDocument(() => { console.log = () => {}; });
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.frameStats &&
                                   Module.frameStats.frames > 30, {polling: 100});
  const devtools = await page.target().createCDPSession();
  await devtools.send('Performance.enable');
  if (clicking) {
    await page.evaluate(() => {
      const canvas = document.querySelector('canvas');
      const box = canvas.getBoundingClientRect();
      const at = {clientX: box.left + 62, clientY: box.top + 54, button: 0, bubbles: true};
      const click = () => {
        canvas.dispatchEvent(new MouseEvent('mousedown', {...at, buttons: 1}));
        canvas.dispatchEvent(new MouseEvent('mouseup', at));
        requestAnimationFrame(click);
      };
      requestAnimationFrame(click);
    });
  }
  const sample = async () => {
    const stats = await page.evaluate(() => ({...Module.frameStats, now: performance.now()}));
    const {metrics} = await devtools.send('Performance.getMetrics');
    for (const m of metrics) stats[m.name] = m.value;
    return stats;
  };
  const before = await sample();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await sample();
  await page.close();
  const frames = after.frames - before.frames;
  const perFrame = (name, scale) => (after[name] - before[name]) * scale / frames;
  return {
    fps: frames * 1000 / (after.now - before.now),
    programMs: perFrame('programMs', 1),
    scriptMs: perFrame('ScriptDuration', 1000),
    taskMs: perFrame('TaskDuration', 1000),
  };
}

function sizes(pageDir, webBuild) {
  const size = (file) => fs.statSync(file).size;
  console.log('=== Sizes ===');
  console.log('  ' + column('file', 34) + column('bytes', 12) + 'gzip -9');
  let total = 0, totalGzip = 0;
  for (const name of fs.readdirSync(pageDir).sort()) {
    const data = fs.readFileSync(path.join(pageDir, name));
    const gzip = zlib.gzipSync(data, {level: 9}).length;
    total += data.length, totalGzip += gzip;
    console.log('  ' + column(name, 34) + column(kib(data.length), 12) + kib(gzip));
  }
  console.log('  ' + column('the page, all of it', 34) + column(kib(total), 12) + kib(totalGzip));
  const wasm = size(path.join(pageDir, 'brimblewick.wasm'));
  const bare = size(path.join(webBuild, 'brimblewick_without_asyncify.wasm'));
  const all = size(path.join(webBuild, 'brimblewick_asyncify_all.wasm'));
  console.log('  brimblewick.wasm                  ' + kib(wasm) + '   (target <= 160 KiB)');
  console.log('  without Asyncify                  ' + kib(bare) + '   game / this ' +
              (wasm / bare).toFixed(3));
  console.log('  Asyncify on every function        ' + kib(all) + '   this / without ' +
              (all / bare).toFixed(3));
}

async function main() {
  const [pageDir, webBuild, roundsArg] = process.argv.slice(2);
  if (!pageDir || !webBuild) return usage('node web_bench.cjs PAGE WEB_BUILD [ROUNDS]');
  const rounds = Number(roundsArg || 7);
  sizes(pageDir, webBuild);

  const server = await serve(pageDir);
  const files = {};
  for (const program of ['brimblewick_layer_loop', 'brimblewick_frame_wait']) {
    for (const suffix of ['.js', '.wasm'])
      files['/' + program + suffix] = path.resolve(webBuild, program + suffix);
  }
  const benchPages = await serve(__dirname, {files});
  const game = server.url + 'index.html', bare = benchPages.url + 'bare_webgl.html';
  const layerLoop = benchPages.url + 'layer_loop.html';
  const frameWait = benchPages.url + 'frame_wait.html';
  const browser = await launch();
  try {
    console.log('\n=== First frame after navigation (' + rounds + ' loads each) ===');
    const gameLoads = [], bareLoads = [], loopLoads = [];
    for (let i = 0; i < rounds; ++i) {
      gameLoads.push(await firstFrame(browser, game));
      bareLoads.push(await firstFrame(browser, bare));
      loopLoads.push(await firstFrame(browser, layerLoop));
    }
    const g = median(gameLoads), b = median(bareLoads), l = median(loopLoads);
    const range = (loads) => ' (loads ' + Math.min(...loads).toFixed(0) + ' to ' +
                             Math.max(...loads).toFixed(0) + ' ms)';
    console.log('  game                           ' + g.toFixed(1) + ' ms' + range(gameLoads));
    console.log('  bare WebGL                     ' + b.toFixed(1) + ' ms' + range(bareLoads));
    console.log('  layer loop on a bare page      ' + l.toFixed(1) + ' ms' + range(loopLoads));
    console.log('  game / bare ' + (g / b).toFixed(2) + '   (target <= 1.5);  layer loop / bare ' +
                (l / b).toFixed(2));

    console.log('\n=== Time a frame, ms (medians of ' + rounds + ' runs of 1 s each) ===');
    const kinds = [['game left alone (frame unchanged)', game, false],
                   ['bare WebGL page', bare, false],
                   ['game clicked every frame (changing)', game, true],
                   ['bare WebGL page, clicked alike', bare, true],
                   ['layer loop, nothing drawn', layerLoop, false],
                   ['the layer\'s frame wait alone', frameWait, false]];
    const runs = kinds.map(() => ({fps: [], programMs: [], scriptMs: [], taskMs: []}));
    for (let i = 0; i < rounds; ++i) {
      for (let k = 0; k < kinds.length; ++k) {
        const r = await frameCost(browser, kinds[k][1], 1, kinds[k][2]);
        for (const name in runs[k]) runs[k][name].push(r[name]);
      }
    }
    const m = runs.map((r) => Object.fromEntries(Object.keys(r).map((n) => [n, median(r[n])])));
    console.log('  ' + column('', 38) + column('program', 10) + column('script', 10) +
                column('tasks', 10) + 'frames/s');
    kinds.forEach(([what], k) => console.log('  ' + column(what, 38) +
        column(m[k].programMs.toFixed(3), 10) + column(m[k].scriptMs.toFixed(3), 10) +
        column(m[k].taskMs.toFixed(3), 10) + m[k].fps.toFixed(1)));
    const ratio = (a, b, name) => (m[a][name] / m[b][name]).toFixed(2);
    console.log('  left alone / bare   program ' + ratio(0, 1, 'programMs') + ', script ' +
                ratio(0, 1, 'scriptMs') + ', tasks ' + ratio(0, 1, 'taskMs') + '   (target <= 1)');
    console.log('  changing / bare     program ' + ratio(2, 3, 'programMs') + ', script ' +
                ratio(2, 3, 'scriptMs') + ', tasks ' + ratio(2, 3, 'taskMs') + '   (target <= 2)');
    console.log('  layer loop / bare   program ' + ratio(4, 1, 'programMs') + ', script ' +
                ratio(4, 1, 'scriptMs') + ', tasks ' + ratio(4, 1, 'taskMs') +
                '   (the floor under the game left alone)');
    console.log('  frame wait / bare   program ' + ratio(5, 1, 'programMs') + ', script ' +
                ratio(5, 1, 'scriptMs') + ', tasks ' + ratio(5, 1, 'taskMs') +
                '   (Asyncify\'s sleep alone)');
  } finally {
    await browser.close();
    await server.close();
    await benchPages.close();
  }
  return 0;
}

runCommand(main);
