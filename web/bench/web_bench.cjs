// The browser build's figures, in headless Chromium, against a bare WebGL
// page (bare_webgl.html) in the same run:
//   - the size of brimblewick.wasm and .js, and of the same program linked
//     without Asyncify and with Asyncify on every function (no
//     ASYNCIFY_IGNORE_INDIRECT), which shows what the sleep in SwapBuffers
//     costs;
//   - the first frame after navigation: from the start of navigation to the
//     first frame handed to the browser, medians of ROUNDS fresh loads,
//     interleaved with the bare page's;
//   - the frame rate and the program's own time per frame over a few
//     seconds of the game left alone.
//
//   node web_bench.cjs WEB_BUILD [ROUNDS]
//
// WEB_BUILD is the CMake tree's web/ folder: index.html, brimblewick.js and
// .wasm, and brimblewick_without_asyncify.wasm and
// brimblewick_asyncify_all.wasm beside them.
'use strict';
const fs = require('fs');
const path = require('path');
const {serve, launch, openPage} = require(path.join(__dirname, '../tests/browser.cjs'));
const {usage, runCommand} = require(path.join(__dirname, '../tests/command.cjs'));

const median = (values) => {
  const s = values.slice().sort((a, b) => a - b);
  const mid = s.length >> 1;
  return s.length % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2;
};

const kib = (bytes) => (bytes / 1024).toFixed(1) + ' KiB';

async function firstFrame(browser, url) {
  const page = await openPage(browser, [], false);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.frameStats &&
                                   Module.frameStats.firstFrame > 0, {polling: 'raf'});
  const ms = await page.evaluate(() => Module.frameStats.firstFrame);
  await page.close();
  return ms;
}

// Frames a second and program milliseconds a frame over `seconds`.
async function running(browser, url, seconds) {
  const page = await openPage(browser, [], false);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.frameStats &&
                                   Module.frameStats.frames > 30, {polling: 100});
  const result = await page.evaluate((s) => new Promise((resolve) => {
    const before = {...Module.frameStats}, t0 = performance.now();
    setTimeout(() => {
      const after = Module.frameStats, elapsed = (performance.now() - t0) / 1000;
      const frames = after.frames - before.frames;
      resolve({fps: frames / elapsed, programMs: (after.programMs - before.programMs) / frames});
    }, s * 1000);
  }), seconds);
  await page.close();
  return result;
}

async function main() {
  const [webBuild, roundsArg] = process.argv.slice(2);
  if (!webBuild) return usage('node web_bench.cjs WEB_BUILD [ROUNDS]');
  const rounds = Number(roundsArg || 7);
  const size = (name) => fs.statSync(path.join(webBuild, name)).size;

  console.log('=== Sizes ===');
  const wasm = size('brimblewick.wasm');
  const bare = size('brimblewick_without_asyncify.wasm');
  const all = size('brimblewick_asyncify_all.wasm');
  console.log('  brimblewick.wasm                 ' + kib(wasm) + '   (target <= 160 KiB)');
  console.log('  brimblewick.js                   ' + kib(size('brimblewick.js')));
  console.log('  without Asyncify                 ' + kib(bare) + '   game / this ' +
              (wasm / bare).toFixed(3));
  console.log('  Asyncify on every function       ' + kib(all) + '   this / without ' +
              (all / bare).toFixed(3));

  const server = await serve(webBuild);
  const benchPages = await serve(__dirname);
  const browser = await launch();
  try {
    console.log('\n=== First frame after navigation (' + rounds + ' loads each) ===');
    const game = [], plain = [];
    for (let i = 0; i < rounds; ++i) {
      game.push(await firstFrame(browser, server.url + 'index.html'));
      plain.push(await firstFrame(browser, benchPages.url + 'bare_webgl.html'));
    }
    const g = median(game), b = median(plain);
    console.log('  game        ' + g.toFixed(1) + ' ms   (loads ' +
                Math.min(...game).toFixed(0) + ' to ' + Math.max(...game).toFixed(0) + ' ms)');
    console.log('  bare WebGL  ' + b.toFixed(1) + ' ms');
    console.log('  game / bare ' + (g / b).toFixed(2));

    console.log('\n=== Left alone, 3 s ===');
    const gr = await running(browser, server.url + 'index.html', 3);
    const br = await running(browser, benchPages.url + 'bare_webgl.html', 3);
    console.log('  game        ' + gr.fps.toFixed(1) + ' frames a second, ' +
                gr.programMs.toFixed(3) + ' ms of program time a frame');
    console.log('  bare WebGL  ' + br.fps.toFixed(1) + ' frames a second, ' +
                br.programMs.toFixed(3) + ' ms of program time a frame');
    console.log('  game / bare frame rate ' + (gr.fps / br.fps).toFixed(3));
  } finally {
    await browser.close();
    await server.close();
    await benchPages.close();
  }
  return 0;
}

runCommand(main);
