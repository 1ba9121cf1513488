// The browser build's figures, in headless Chromium, against a bare WebGL
// page (bare_webgl.html: it clears a canvas of the game's client size and
// draws one quad each frame) and a blank one (blank.html) in the same run,
// every kind of page loaded in turn, round after round:
//   - the size of each of the page's files, and gzipped, and of the game
//     as it was built before the browser drove its loop (WinMain's own loop
//     sleeping in SwapBuffers through Asyncify: brimblewick_blocking_loop,
//     "the blocking loop" below, on the same page);
//   - the first frame after navigation: from the start of navigation to
//     the first frame handed to the browser (the page's first request for
//     an animation frame, which a page makes once its first frame is
//     drawn), medians of ROUNDS fresh loads;
//   - the time a frame costs, medians of ROUNDS runs of a second each, by
//     the time the page's animation-frame callbacks take (the program's
//     passes, or the bare page's frame) and Chromium's script and task
//     times: the game and the blocking loop with the pointer moving over
//     them (a message every frame, the frame the one on screen) against
//     the bare page with the pointer moving alike; the blocking loop left
//     alone (its loop runs every frame; the game's rests) against the bare
//     page left alone; the game and the blocking loop clicked every frame
//     (each frame changes: a square and its neighbours turn, and the
//     status line says which square; the game's standard output is
//     dropped, see frameCost) against the bare page clicked alike; and the
//     layer's blocking loop with nothing drawn (layer_loop.cpp) and its
//     frame wait alone (frame_wait.cpp), both with Asyncify's sleep, on
//     pages as bare as the bare WebGL one, against the bare page left
//     alone;
//   - at rest, after REST_MS left alone: the whole browser's CPU time a
//     second (every process of it, from /proc) and the animation frames a
//     second the page runs, for the game, the blocking loop, the bare
//     WebGL page and a blank page, medians of ROUNDS loads; then, on the
//     same loads, the time from a click (a real one, through DevTools) to
//     the frame that shows it (the page's first WebGL draw after the
//     press), for the game after its rest, the game while its loop runs
//     (the pointer moving), and the blocking loop.
//
//   node web_bench.cjs PAGE WEB_BUILD [ROUNDS]
//
// PAGE is the folder build-web.sh made: every file in it is the page's.
// WEB_BUILD is the CMake tree's web/ folder, which holds the .js and .wasm
// of brimblewick_blocking_loop, brimblewick_layer_loop and
// brimblewick_frame_wait.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {serve, launch, openPage, countPageFrames} =
    require(path.join(__dirname, '../tests/browser.cjs'));
const {usage, runCommand} = require(path.join(__dirname, '../tests/command.cjs'));

const REST_MS = 4000;     // left alone this long before the rest is measured
const MEASURE_MS = 4000;  // and measured this long (/proc counts 10 ms ticks)

const median = (values) => {
  const s = values.slice().sort((a, b) => a - b);
  const mid = s.length >> 1;
  return s.length % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2;
};

const kib = (bytes) => (bytes / 1024).toFixed(1) + ' KiB';
const column = (text, width) => text + ' '.repeat(Math.max(width - text.length, 1));
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// When the page last drew into WebGL (window.lastDraw), installed before
// it loads; its animation frames are counted by countPageFrames.
function watchDraws() {
  window.lastDraw = 0;
  const proto = WebGLRenderingContext.prototype;
  for (const name of ['drawArrays', 'drawElements']) {
    const draw = proto[name];
    proto[name] = function(...args) {
      window.lastDraw = performance.now();
      return draw.apply(this, args);
    };
  }
}

async function openInstrumented(browser, url) {
  const page = await openPage(browser, [], false);
  // The game writes a line to standard output (the console) for each
  // square played. With DevTools attached, as puppeteer is, a console line
  // costs the page about half a millisecond, which a player's browser does
  // not charge; the line goes nowhere here.
  await page.evaluateOnNewDocument(() => { console.log = () => {}; });
  await countPageFrames(page);
  await page.evaluateOnNewDocument(watchDraws);
  await page.goto(url);
  return page;
}

async function firstFrame(browser, url) {
  const page = await openInstrumented(browser, url);
  await page.waitForFunction(() => window.pageFrames.first > 0, {polling: 'raf'});
  const ms = await page.evaluate(() => window.pageFrames.first);
  await page.close();
  return ms;
}

// Every animation frame from now on, a pointer event of the given kind at
// the first square of the page's canvas: 'move' (the pointer moving over
// it) or 'click' (a press and a release).
function everyFrame(page, kind) {
  return page.evaluate((kind) => {
    const canvas = document.querySelector('canvas');
    const box = canvas.getBoundingClientRect();
    let x = box.left + 62;
    const at = () => ({clientX: x, clientY: box.top + 54, button: 0, pointerId: 1,
                       isPrimary: true, pointerType: 'mouse', bubbles: true});
    const send = () => {
      if (kind === 'move') {
        x = x === box.left + 62 ? box.left + 63 : box.left + 62;
        canvas.dispatchEvent(new PointerEvent('pointermove', {...at(), button: -1, buttons: 0}));
      } else {
        canvas.dispatchEvent(new PointerEvent('pointerdown', {...at(), buttons: 1}));
        canvas.dispatchEvent(new PointerEvent('pointerup', {...at(), buttons: 0}));
      }
      window.testAnimationFrame(send);
    };
    window.testAnimationFrame(send);
  }, kind);
}

// Milliseconds a frame over `seconds`, by the time the page's
// animation-frame callbacks take and Chromium's count of all the script
// the page runs (ScriptDuration: JavaScript and wasm, animation-frame
// callbacks and event handlers included) and of all its main-thread tasks
// (TaskDuration); and frames a second. `input` is everyFrame's kind, or
// none.
async function frameCost(browser, url, seconds, input) {
  const page = await openInstrumented(browser, url);
  await page.waitForFunction(() => window.pageFrames.first > 0, {polling: 100});
  if (input) await everyFrame(page, input);
  await page.waitForFunction(() => window.pageFrames.count > 30, {polling: 100});
  const devtools = await page.target().createCDPSession();
  await devtools.send('Performance.enable');
  const sample = async () => {
    const stats = await page.evaluate(() => ({...window.pageFrames, now: performance.now()}));
    const {metrics} = await devtools.send('Performance.getMetrics');
    for (const m of metrics) stats[m.name] = m.value;
    return stats;
  };
  const before = await sample();
  await pause(seconds * 1000);
  const after = await sample();
  await page.close();
  const frames = after.count - before.count;
  const perFrame = (name, scale) => (after[name] - before[name]) * scale / frames;
  return {
    fps: frames * 1000 / (after.now - before.now),
    programMs: perFrame('ms', 1),
    scriptMs: perFrame('ScriptDuration', 1000),
    taskMs: perFrame('TaskDuration', 1000),
  };
}

// The CPU time each process of the browser has used, in ms, by pid: the
// browser's own and all its descendants' (renderers, the GPU process,
// utilities).
const TICK_MS = 10; // USER_HZ, 100 on Linux
function browserCpuMs(rootPid) {
  const children = {};
  const cpu = {};
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync('/proc/' + name + '/stat', 'latin1');
    } catch (e) {
      continue; // ended meanwhile
    }
    // The fields after the command's name, which is in parentheses.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const ppid = fields[1];
    (children[ppid] = children[ppid] || []).push(name);
    cpu[name] = (Number(fields[11]) + Number(fields[12])) * TICK_MS;
  }
  const used = {};
  const visit = (pid) => {
    used[pid] = cpu[pid] || 0;
    for (const child of children[pid] || []) visit(child);
  };
  visit(String(rootPid));
  return used;
}

// The CPU ms the browser used between two browserCpuMs samples: what each
// process used meanwhile, all of it for one started meanwhile (one that
// ended meanwhile is not counted; the page before has long closed).
function cpuBetween(before, after) {
  let total = 0;
  for (const pid in after) total += after[pid] - (before[pid] || 0);
  return total;
}

// The page at rest, after REST_MS left alone: the whole browser's CPU ms a
// second and the page's animation frames a second over MEASURE_MS. Then,
// with `click`, the time from a real click on the canvas's first square
// to the page's next WebGL draw, which shows it; with `clickRunning` too,
// the same once the pointer has been moving over the canvas for a moment
// (the game's loop running).
async function atRest(browser, url, click, clickRunning) {
  const page = await openInstrumented(browser, url);
  await pause(REST_MS);
  const pid = browser.process().pid;
  const frames = () => page.evaluate(() => window.pageFrames.count);
  const cpu0 = browserCpuMs(pid), frames0 = await frames(), t0 = Date.now();
  await pause(MEASURE_MS);
  const cpu1 = browserCpuMs(pid), frames1 = await frames(), t1 = Date.now();
  const result = {cpuMs: cpuBetween(cpu0, cpu1) * 1000 / (t1 - t0),
                  fps: (frames1 - frames0) * 1000 / (t1 - t0)};
  const clickToFrame = async () => {
    const canvas = await page.$('canvas');
    const box = await canvas.boundingBox();
    await page.evaluate(() => {
      window.benchPress = 0;
      window.addEventListener('pointerdown', () => { window.benchPress = performance.now(); },
                              {capture: true, once: true});
    });
    await page.mouse.click(box.x + 62, box.y + 54);
    await page.waitForFunction(() => window.benchPress > 0 &&
                                     window.lastDraw > window.benchPress,
                               {polling: 'raf', timeout: 5000});
    return page.evaluate(() => window.lastDraw - window.benchPress);
  };
  if (click) result.clickMs = await clickToFrame();
  if (clickRunning) {
    await pause(500);
    await everyFrame(page, 'move');
    await pause(500);
    result.runningClickMs = await clickToFrame();
  }
  await page.close();
  return result;
}

function sizes(pageDir, webBuild) {
  const size = (file) => fs.statSync(file).size;
  const gzip = (file) => zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
  console.log('=== Sizes ===');
  console.log('  ' + column('file', 34) + column('bytes', 12) + 'gzip -9');
  let total = 0, totalGzip = 0;
  for (const name of fs.readdirSync(pageDir).sort()) {
    const file = path.join(pageDir, name);
    total += size(file), totalGzip += gzip(file);
    console.log('  ' + column(name, 34) + column(kib(size(file)), 12) + kib(gzip(file)));
  }
  console.log('  ' + column('the page, all of it', 34) + column(kib(total), 12) + kib(totalGzip));
  console.log('  brimblewick.wasm target <= 160 KiB');
  for (const suffix of ['.js', '.wasm']) {
    const game = path.join(pageDir, 'brimblewick' + suffix);
    const blocking = path.join(webBuild, 'brimblewick_blocking_loop' + suffix);
    console.log('  ' + column('blocking loop' + suffix, 34) + column(kib(size(blocking)), 12) +
                column(kib(gzip(blocking)), 12) + 'game / this ' +
                (size(game) / size(blocking)).toFixed(3));
  }
}

async function main() {
  const [pageDir, webBuild, roundsArg] = process.argv.slice(2);
  if (!pageDir || !webBuild) return usage('node web_bench.cjs PAGE WEB_BUILD [ROUNDS]');
  const rounds = Number(roundsArg || 7);
  sizes(pageDir, webBuild);

  const server = await serve(pageDir);
  // The same page with the blocking loop's program in the game's place.
  const blockingFiles = {};
  for (const suffix of ['.js', '.wasm'])
    blockingFiles['/brimblewick' + suffix] = path.resolve(webBuild, 'brimblewick_blocking_loop' + suffix);
  const blockingServer = await serve(pageDir, {files: blockingFiles});
  const files = {};
  for (const program of ['brimblewick_layer_loop', 'brimblewick_frame_wait']) {
    for (const suffix of ['.js', '.wasm'])
      files['/' + program + suffix] = path.resolve(webBuild, program + suffix);
  }
  files['/page_contract.js'] = path.resolve(__dirname, '../shell/page_contract.js');
  const benchPages = await serve(__dirname, {files});
  const game = server.url + 'index.html', blocking = blockingServer.url + 'index.html';
  const bare = benchPages.url + 'bare_webgl.html', blank = benchPages.url + 'blank.html';
  const layerLoop = benchPages.url + 'layer_loop.html';
  const frameWait = benchPages.url + 'frame_wait.html';
  const browser = await launch();
  try {
    console.log('\n=== First frame after navigation (' + rounds + ' loads each) ===');
    const loads = [['game', game], ['blocking loop', blocking], ['bare WebGL', bare],
                   ['layer loop on a bare page', layerLoop]];
    const loadTimes = loads.map(() => []);
    for (let i = 0; i < rounds; ++i) {
      for (let k = 0; k < loads.length; ++k)
        loadTimes[k].push(await firstFrame(browser, loads[k][1]));
    }
    const first = loadTimes.map(median);
    loads.forEach(([what], k) => console.log('  ' + column(what, 31) + column(first[k].toFixed(1) + ' ms', 10) +
        '(loads ' + Math.min(...loadTimes[k]).toFixed(0) + ' to ' +
        Math.max(...loadTimes[k]).toFixed(0) + ' ms), ' + (first[k] / first[2]).toFixed(2) +
        ' x bare'));
    console.log('  game / bare ' + (first[0] / first[2]).toFixed(2) + '   (target <= 1.8)');

    console.log('\n=== Time a frame, ms (medians of ' + rounds + ' runs of 1 s each) ===');
    const kinds = [['game, pointer moving (frame unchanged)', game, 'move'],
                   ['blocking loop, pointer moving', blocking, 'move'],
                   ['bare WebGL page, pointer moving', bare, 'move'],
                   ['blocking loop left alone', blocking, null],
                   ['bare WebGL page left alone', bare, null],
                   ['game clicked every frame (changing)', game, 'click'],
                   ['blocking loop clicked every frame', blocking, 'click'],
                   ['bare WebGL page, clicked alike', bare, 'click'],
                   ['layer loop, nothing drawn', layerLoop, null],
                   ['the layer\'s frame wait alone', frameWait, null]];
    const runs = kinds.map(() => ({fps: [], programMs: [], scriptMs: [], taskMs: []}));
    for (let i = 0; i < rounds; ++i) {
      for (let k = 0; k < kinds.length; ++k) {
        const r = await frameCost(browser, kinds[k][1], 1, kinds[k][2]);
        for (const name in runs[k]) runs[k][name].push(r[name]);
      }
    }
    const m = runs.map((r) => Object.fromEntries(Object.keys(r).map((n) => [n, median(r[n])])));
    console.log('  ' + column('', 40) + column('program', 10) + column('script', 10) +
                column('tasks', 10) + 'frames/s');
    kinds.forEach(([what], k) => console.log('  ' + column(what, 40) +
        column(m[k].programMs.toFixed(3), 10) + column(m[k].scriptMs.toFixed(3), 10) +
        column(m[k].taskMs.toFixed(3), 10) + m[k].fps.toFixed(1)));
    const ratio = (a, b, name) => (m[a][name] / m[b][name]).toFixed(2);
    const ratios = (what, a, b, target) => console.log('  ' + column(what, 34) + 'program ' +
        ratio(a, b, 'programMs') + ', script ' + ratio(a, b, 'scriptMs') + ', tasks ' +
        ratio(a, b, 'taskMs') + (target ? '   (' + target + ')' : ''));
    ratios('game unchanged / bare, moving', 0, 2, 'target: script <= 1');
    ratios('blocking loop / bare, moving', 1, 2);
    ratios('blocking loop alone / bare alone', 3, 4);
    ratios('game changing / bare', 5, 7, 'target <= 2');
    ratios('blocking loop changing / bare', 6, 7);
    ratios('layer loop / bare alone', 8, 4, 'the blocking loop\'s floor');
    ratios('frame wait / bare alone', 9, 4, 'Asyncify\'s sleep alone');

    console.log('\n=== At rest, after ' + REST_MS / 1000 + ' s left alone, over ' +
                MEASURE_MS / 1000 + ' s (medians of ' + rounds + ' loads) ===');
    const resting = [['game', game, true, true], ['blocking loop', blocking, true, false],
                     ['bare WebGL page', bare, false, false], ['blank page', blank, false, false]];
    const rest = resting.map(() => ({cpuMs: [], fps: [], clickMs: [], runningClickMs: []}));
    for (let i = 0; i < rounds; ++i) {
      for (let k = 0; k < resting.length; ++k) {
        const r = await atRest(browser, resting[k][1], resting[k][2], resting[k][3]);
        for (const name in r) rest[k][name].push(r[name]);
      }
    }
    const cpu = rest.map((r) => median(r.cpuMs));
    console.log('  ' + column('', 20) + column('browser CPU ms/s', 18) + 'animation frames/s');
    resting.forEach(([what], k) => console.log('  ' + column(what, 20) +
        column(cpu[k].toFixed(1), 18) + median(rest[k].fps).toFixed(1)));
    console.log('  game / blank ' + (cpu[0] / cpu[3]).toFixed(2) + '   (target <= 2), blocking loop / blank ' +
                (cpu[1] / cpu[3]).toFixed(2) + ', bare / blank ' + (cpu[2] / cpu[3]).toFixed(2));
    const ms = (values) => median(values).toFixed(1) + ' ms (' +
                           Math.min(...values).toFixed(1) + ' to ' +
                           Math.max(...values).toFixed(1) + ')';
    console.log('  click to its frame: game after its rest ' + ms(rest[0].clickMs) +
                ', game running ' + ms(rest[0].runningClickMs) + ', blocking loop ' +
                ms(rest[1].clickMs));
    console.log('  after rest - running ' +
                (median(rest[0].clickMs) - median(rest[0].runningClickMs)).toFixed(1) +
                ' ms   (target: within one animation frame, ' +
                (1000 / m[4].fps).toFixed(1) + ' ms)');
  } finally {
    await browser.close();
    await server.close();
    await blockingServer.close();
    await benchPages.close();
  }
  return 0;
}

runCommand(main);
