// The browser build's figures, in headless Chromium, against a bare WebGL
// page (bare_webgl.html: it clears a canvas of the game's client size and
// draws one quad each frame) and a blank one (blank.html) in the same run,
// every kind of page loaded in turn, round after round, each figure a
// median over loads with its spread across them (quartiles and extremes),
// and each ratio one of loads side by side (a game load against the bare
// load beside it: next to it in turn for the first frame, run at the same
// time for a frame's cost):
//   - the size of each of the page's files, and gzipped, and of the game
//     as it was built before the browser drove its loop (WinMain's own loop
//     sleeping in SwapBuffers through Asyncify: brimblewick_blocking_loop,
//     "the blocking loop" below, on the same page);
//   - the first frame after navigation: from the start of navigation to
//     the first frame handed to the browser (the page's first request for
//     an animation frame, which a page makes once its first frame is
//     drawn), 3 x ROUNDS fresh loads of the game, the bare page, the
//     blocking loop and the layer's loop with nothing drawn on a page as
//     bare as the bare one (layer_loop.html), after one load of each that
//     is not counted;
//   - the time a frame costs, ROUNDS loads of each pair of pages run side
//     by side (framePair), WARM_FRAMES frames after the first and over
//     the same MEASURE_FRAMES more (see there): the time the page's
//     animation-frame callbacks take (the program's passes, or the bare
//     page's frame), Chromium's script and task times and the CPU time of
//     the page's main thread: the game with the pointer moving over it (a
//     message every frame, the frame the one on screen) beside the bare
//     page with the pointer moving alike, and the game clicked every frame
//     (each frame changes: a square and its neighbours turn, and the
//     status line says which square; the game's standard output is
//     dropped, see openInstrumented) beside the bare page clicked alike;
//   - at rest, after REST_MS left alone: the whole browser's CPU time a
//     second (every process of it, from /proc) and the animation frames a
//     second the page runs, for the game, the blocking loop, the bare
//     WebGL page and a blank page, ROUNDS loads; then, on the same loads,
//     the time from a click (a real one, through DevTools) to the frame
//     that shows it (the page's first WebGL draw after the press), for the
//     game after its rest, the game while its loop runs (the pointer
//     moving), and the blocking loop;
//   - the machine's load average at the start and at the end, the cores
//     the benchmark kept busy and those other work did meanwhile (other
//     processes, and the host's other machines), and whether it was
//     loaded.
//
//   node web_bench.cjs PAGE WEB_BUILD [ROUNDS] [NAME=OTHER_PAGE...]
//
// PAGE is the folder build-web.sh made: every file in it is the page's.
// WEB_BUILD is the CMake tree's web/ folder, which holds the .js and .wasm
// of brimblewick_blocking_loop and brimblewick_layer_loop. Each
// OTHER_PAGE, another build's page folder, has its first frame measured in
// turn with the rest, and its frame costs beside this page's (the rest is
// left out): how a change to the game is measured alone.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {serve, launch, openPage, countPageFrames} =
    require(path.join(__dirname, '../tests/browser.cjs'));
const {usage, runCommand} = require(path.join(__dirname, '../tests/command.cjs'));

const REST_MS = 4000;     // left alone this long before the rest is measured
const MEASURE_MS = 4000;  // and measured this long (/proc counts 10 ms ticks)
// A page's frames are measured once its program runs the code that a
// player's browser runs after a moment of play. V8 first compiles the wasm
// with its baseline compiler (Liftoff) and compiles a function again with
// its optimising one (TurboFan) once the function has used up a budget of
// execution (dynamic tiering), so the functions a frame runs are
// optimised one by one as frames go by; traced in Chromium
// (--js-flags=--trace-wasm-compilation-times), the game's last function of
// a frame with the pointer moving or clicked every frame is optimised by
// about its 900th frame. Its JavaScript (the run time, the layer's page
// side, the page) is optimised sooner. The bare page is warmed alike.
const WARM_FRAMES = 1000;
const MEASURE_FRAMES = 300;  // 5 s at 60 frames a second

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

// A page, in a browser window of its own with inWindow (openInWindow),
// counted from before it loads (countPageFrames, watchDraws).
async function openInstrumented(browser, url, inWindow = false) {
  const page = inWindow ? await openInWindow(browser) : await openPage(browser, [], false);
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

// The CPU time, in ns, each renderer process's main thread (the page's
// one thread: its scripts, wasm, style, layout and painting) has had, by
// pid (/proc/PID/task/PID/schedstat, whose first field is in ns).
function rendererMainThreadNs(rootPid) {
  const used = {};
  for (const pid of descendants(rootPid)) {
    let cmdline, schedstat;
    try {
      cmdline = fs.readFileSync('/proc/' + pid + '/cmdline', 'latin1');
      if (!cmdline.includes('--type=renderer')) continue;
      schedstat = fs.readFileSync('/proc/' + pid + '/task/' + pid + '/schedstat', 'latin1');
    } catch (e) {
      continue; // ended meanwhile
    }
    used[pid] = Number(schedstat.split(' ')[0]);
  }
  return used;
}

// The fields of /proc/PID/stat after the command's name, which is in
// parentheses: [1] the parent's pid, [11] and [12] the user and system
// CPU time in ticks. Throws for a process that has ended.
function procStat(pid) {
  const stat = fs.readFileSync('/proc/' + pid + '/stat', 'latin1');
  return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
}

// The pids of a process's descendants.
function descendants(rootPid) {
  const children = {};
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let ppid;
    try {
      ppid = procStat(name)[1];
    } catch (e) {
      continue; // ended meanwhile
    }
    (children[ppid] = children[ppid] || []).push(name);
  }
  const found = [];
  const visit = (pid) => {
    for (const child of children[pid] || []) {
      found.push(child);
      visit(child);
    }
  };
  visit(String(rootPid));
  return found;
}

// A page opened in a browser window of its own, so that two run side by
// side, both shown and both given every animation frame (a second tab of
// one window would be hidden, and the browser runs no frames for it).
async function openInWindow(browser) {
  const session = await browser.target().createCDPSession();
  const {targetId} = await session.send('Target.createTarget', {url: 'about:blank',
                                                                newWindow: true});
  await session.detach();
  const target = await browser.waitForTarget((t) => t._targetId === targetId);
  const page = await target.page();
  await page.setViewport({width: 960, height: 720, deviceScaleFactor: 1});
  return page;
}

// The pid of the renderer whose main thread is busiest over a moment, but
// for those in `others`: the page's that has just started drawing every
// frame (the others are idle, or another page's).
async function busiestRenderer(browser, others) {
  const pid = browser.process().pid;
  const before = rendererMainThreadNs(pid);
  await pause(300);
  const after = rendererMainThreadNs(pid);
  let busiest = null, most = -1;
  for (const p in after) {
    const used = after[p] - (before[p] || 0);
    if (!others.includes(p) && used > most) busiest = p, most = used;
  }
  return busiest;
}

// A page with its frames and its renderer's main thread watched: `input`
// is everyFrame's kind, or none. Its sample() is Chromium's counts of the
// page's script and task time (ScriptDuration: JavaScript and wasm,
// animation-frame callbacks and event handlers included; TaskDuration: all
// its main-thread tasks), both wall-clock times, its frames and the time
// their callbacks took (window.pageFrames), and the CPU time of its
// renderer's main thread (the page's one thread: its scripts, wasm,
// style, layout and painting).
async function openMeasured(browser, url, input, otherPids) {
  const page = await openInstrumented(browser, url, true);
  await page.waitForFunction(() => window.pageFrames.first > 0, {polling: 100});
  if (input) await everyFrame(page, input);
  // A second on, once the renderer the page started in (about:blank's) is
  // gone.
  await page.waitForFunction(() => window.pageFrames.count >= 60, {polling: 100});
  const pid = await busiestRenderer(browser, otherPids);
  if (!pid) throw new Error('no renderer of its own for ' + url);
  const devtools = await page.target().createCDPSession();
  await devtools.send('Performance.enable');
  const sample = async () => {
    const stats = await page.evaluate(() => ({...window.pageFrames, now: performance.now()}));
    const {metrics} = await devtools.send('Performance.getMetrics');
    for (const m of metrics) stats[m.name] = m.value;
    stats.cpuNs = rendererMainThreadNs(browser.process().pid)[pid];
    if (stats.cpuNs === undefined) throw new Error('the renderer of ' + url + ' has gone');
    return stats;
  };
  const framesDone = (n) => page.waitForFunction((n) => window.pageFrames.count >= n,
                                                 {polling: 100, timeout: 120000}, n);
  return {page, pid, sample, framesDone};
}

// What a frame costs, in ms, each of two pages run side by side, in
// windows of their own and renderers of their own (a and b are served to
// two sites, 127.0.0.1 and localhost), measured over the same
// MEASURE_FRAMES frames once each has run WARM_FRAMES: whatever else the
// machine does meanwhile (other work, its clock speed) falls on both
// alike, and what each load's ratio keeps is the pages' own difference.
// Each of a and b is [url, input]; each result has the time the page's
// animation-frame callbacks took (the program's passes, the bare page's
// frame), its script, task and main-thread CPU time, a frame each, and its
// frames a second.
async function framePair(browser, [urlA, inputA], [urlB, inputB]) {
  const a = await openMeasured(browser, urlA, inputA, []);
  const b = await openMeasured(browser, urlB, inputB, [a.pid]);
  await a.framesDone(WARM_FRAMES);
  await b.framesDone(WARM_FRAMES);
  const a0 = await a.sample(), b0 = await b.sample();
  await a.framesDone(a0.count + MEASURE_FRAMES);
  await b.framesDone(b0.count + MEASURE_FRAMES);
  const a1 = await a.sample(), b1 = await b.sample();
  await a.page.close();
  await b.page.close();
  const cost = (before, after) => {
    const frames = after.count - before.count;
    const perFrame = (name, scale) => (after[name] - before[name]) * scale / frames;
    return {
      fps: frames * 1000 / (after.now - before.now),
      programMs: perFrame('ms', 1),
      scriptMs: perFrame('ScriptDuration', 1000),
      taskMs: perFrame('TaskDuration', 1000),
      cpuMs: perFrame('cpuNs', 1e-6),
    };
  };
  return [cost(a0, a1), cost(b0, b1)];
}

// The CPU time each process of the browser has used, in ms, by pid: the
// browser's own and all its descendants' (renderers, the GPU process,
// utilities); withEnded adds to each the time of its children that have
// ended (a process is charged with theirs once it has waited for them).
const TICK_MS = 10; // USER_HZ, 100 on Linux
function browserCpuMs(rootPid, withEnded = false) {
  const used = {};
  for (const pid of [String(rootPid), ...descendants(rootPid)]) {
    try {
      const fields = procStat(pid);
      const ticks = Number(fields[11]) + Number(fields[12]) +
                    (withEnded ? Number(fields[13]) + Number(fields[14]) : 0);
      used[pid] = ticks * TICK_MS;
    } catch (e) {
      // ended meanwhile
    }
  }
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

// The median of values, and their spread as quartiles and extremes.
function quantile(values, q) {
  const s = values.slice().sort((a, b) => a - b);
  const at = (s.length - 1) * q, low = Math.floor(at);
  return low + 1 < s.length ? s[low] + (s[low + 1] - s[low]) * (at - low) : s[low];
}
const median = (values) => quantile(values, 0.5);
function spread(values, digits, unit = '') {
  const f = (v) => v.toFixed(digits);
  return f(median(values)) + unit + ' (IQR ' + f(quantile(values, 0.25)) + '-' +
         f(quantile(values, 0.75)) + ', all ' + f(Math.min(...values)) + '-' +
         f(Math.max(...values)) + ')';
}
const target = (ok, text) => '   (target ' + text + (ok ? '' : ': missed') + ')';

// The machine's load averages, as printed at the start and the end.
function loadAverage() {
  return os.loadavg().map((l) => l.toFixed(2)).join(', ');
}

// The CPU time, in ms, the machine has used so far on all its cores, and
// the time the host took from it for other machines (steal): /proc/stat's
// first line, in ticks of all cores summed.
function machineCpuMs() {
  const f = fs.readFileSync('/proc/stat', 'latin1').split('\n')[0].trim().split(/\s+/)
      .slice(1).map(Number);
  // user, nice, system, idle, iowait, irq, softirq, steal
  return {busy: (f[0] + f[1] + f[2] + f[5] + f[6]) * TICK_MS, steal: (f[7] || 0) * TICK_MS};
}

// The CPU ms the benchmark itself has used so far: this process's and
// the browser's, every process of it, those that have ended included.
function benchmarkCpuMs(browserPid) {
  const {user, system} = process.cpuUsage();
  let total = (user + system) / 1000;
  for (const ms of Object.values(browserCpuMs(browserPid, true))) total += ms;
  return total;
}

// Whether other work shared the machine while the benchmark ran, in cores
// kept busy on average: the machine's processes but the benchmark's (its
// browser and this), and the host's other machines (steal). Above
// OTHER_WORK_CORES the figures are not a quiet machine's. (The 1-minute
// load average, printed beside it, counts the benchmark's own pages too:
// two run side by side keep one or two cores busy.)
const OTHER_WORK_CORES = 1;
function otherWork(before, after) {
  const wallMs = after.at - before.at;
  const others = (after.machine.busy - before.machine.busy) - (after.own - before.own);
  return {cores: Math.max(others, 0) / wallMs,
          stealCores: (after.machine.steal - before.machine.steal) / wallMs,
          ownCores: (after.own - before.own) / wallMs};
}

async function main() {
  const [pageDir, webBuild, roundsArg, ...others] = process.argv.slice(2);
  if (!pageDir || !webBuild || others.some((o) => !/^[\w-]+=./.test(o)))
    return usage('node web_bench.cjs PAGE WEB_BUILD [ROUNDS] [NAME=OTHER_PAGE...]');
  const rounds = Number(roundsArg || 7);
  console.log('Load average at the start: ' + loadAverage() + ' (1, 5 and 15 minutes; ' +
              os.cpus().length + ' cores)');
  sizes(pageDir, webBuild);

  const server = await serve(pageDir);
  // The same page with the blocking loop's program in the game's place.
  const blockingFiles = {};
  for (const suffix of ['.js', '.wasm'])
    blockingFiles['/brimblewick' + suffix] = path.resolve(webBuild, 'brimblewick_blocking_loop' + suffix);
  const blockingServer = await serve(pageDir, {files: blockingFiles});
  const files = {};
  for (const suffix of ['.js', '.wasm'])
    files['/brimblewick_layer_loop' + suffix] = path.resolve(webBuild, 'brimblewick_layer_loop' + suffix);
  files['/page_contract.js'] = path.resolve(__dirname, '../shell/page_contract.js');
  const benchPages = await serve(__dirname, {files});
  // Other builds of the page, each measured beside this one.
  const otherServers = await Promise.all(others.map((o) => serve(o.slice(o.indexOf('=') + 1))));
  const otherPages = others.map((o, i) => [o.slice(0, o.indexOf('=')), otherServers[i].url + 'index.html']);
  const game = server.url + 'index.html', blocking = blockingServer.url + 'index.html';
  const bare = benchPages.url + 'bare_webgl.html', blank = benchPages.url + 'blank.html';
  const layerLoop = benchPages.url + 'layer_loop.html';
  const browser = await launch();
  const cpuNow = () => ({at: performance.now(), machine: machineCpuMs(),
                         own: benchmarkCpuMs(browser.process().pid)});
  const cpuAtStart = cpuNow();
  let cpuAtEnd;
  try {
    // The browser's first page of a kind starts its processes and caches:
    // one load of each is not counted.
    const loads = [['game', game], ['bare WebGL', bare], ['blocking loop', blocking],
                   ['layer loop on a bare page', layerLoop], ...otherPages];
    for (const [, url] of loads) await firstFrame(browser, url);
    const loadRounds = rounds * 3;
    console.log('\n=== First frame after navigation, ms (' + loadRounds +
                ' loads each, in turn; each load\'s ratio to the bare load beside it) ===');
    const loadTimes = loads.map(() => []);
    for (let i = 0; i < loadRounds; ++i) {
      for (let k = 0; k < loads.length; ++k)
        loadTimes[k].push(await firstFrame(browser, loads[k][1]));
    }
    const toBare = (k) => loadTimes[k].map((t, i) => t / loadTimes[1][i]);
    loads.forEach(([what], k) => console.log('  ' + column(what, 28) +
        column(spread(loadTimes[k], 1), 40) + (k === 1 ? '' : spread(toBare(k), 2) + ' x bare')));
    console.log('  game / bare ' + median(toBare(0)).toFixed(2) +
                target(median(toBare(0)) <= 1.5, '<= 1.5'));

    console.log('\n=== Time a frame, ms: two pages side by side, ' + WARM_FRAMES +
                ' frames to warm, then ' + MEASURE_FRAMES + ' measured, ' + rounds +
                ' loads of each pair ===');
    // The same pages at the other site (localhost for 127.0.0.1), so that
    // the two of a pair have renderers of their own; the sites change
    // sides from one load to the next.
    const elsewhere = (url) => url.replace('//127.0.0.1:', '//localhost:');
    const pairs = [
      [['game, pointer moving (frame unchanged)', game, 'move'],
       ['bare WebGL page, pointer moving', bare, 'move'], 1],
      [['game clicked every frame (changing)', game, 'click'],
       ['bare WebGL page, clicked alike', bare, 'click'], 2],
    ];
    for (const [name, url] of otherPages) {
      pairs.push([[name + ', pointer moving', url, 'move'],
                  ['game, pointer moving', game, 'move']]);
      pairs.push([[name + ', clicked every frame', url, 'click'],
                  ['game clicked every frame', game, 'click']]);
    }
    const clocks = ['programMs', 'scriptMs', 'taskMs', 'cpuMs'];
    const newRuns = () => ({fps: [], programMs: [], scriptMs: [], taskMs: [], cpuMs: []});
    const runs = pairs.map(() => [newRuns(), newRuns()]);
    for (let i = 0; i < rounds; ++i) {
      for (let k = 0; k < pairs.length; ++k) {
        const [[, urlA, inputA], [, urlB, inputB]] = pairs[k];
        const swap = i % 2 === 1;
        const [a, b] = await framePair(browser, [swap ? elsewhere(urlA) : urlA, inputA],
                                       [swap ? urlB : elsewhere(urlB), inputB]);
        for (const name in a) runs[k][0][name].push(a[name]), runs[k][1][name].push(b[name]);
      }
    }
    console.log('  medians of the loads: ' + column('', 30) + column('program', 10) +
                column('script', 10) + column('tasks', 10) + column('CPU', 10) + 'frames/s');
    pairs.forEach((pair, k) => pair.slice(0, 2).forEach(([what], side) =>
        console.log('  ' + column(what, 52) +
                    clocks.map((c) => column(median(runs[k][side][c]).toFixed(3), 10)).join('') +
                    median(runs[k][side].fps).toFixed(1))));
    // Each load's ratio of the first page to the second, run beside it.
    pairs.forEach(([[a], [b], scriptTarget], k) => {
      console.log('  ' + a + ' / ' + b);
      for (const clock of clocks) {
        const r = runs[k][0][clock].map((v, i) => v / runs[k][1][clock][i]);
        console.log('    ' + column({programMs: 'program', scriptMs: 'script', taskMs: 'tasks',
                                      cpuMs: 'main-thread CPU'}[clock], 18) + spread(r, 2) +
                    (clock === 'scriptMs' && scriptTarget ?
                         target(median(r) <= scriptTarget, 'script <= ' + scriptTarget) : ''));
      }
    });

    if (otherPages.length === 0) {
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
      console.log('  ' + column('', 20) + column('browser CPU ms/s', 40) + 'animation frames/s');
      resting.forEach(([what], k) => console.log('  ' + column(what, 20) +
          column(spread(rest[k].cpuMs, 1), 40) + median(rest[k].fps).toFixed(1)));
      console.log('  game / blank ' + (cpu[0] / cpu[3]).toFixed(2) + target(cpu[0] <= 2 * cpu[3], '<= 2') +
                  ', blocking loop / blank ' + (cpu[1] / cpu[3]).toFixed(2) + ', bare / blank ' +
                  (cpu[2] / cpu[3]).toFixed(2));
      console.log('  click to its frame, ms: game after its rest ' + spread(rest[0].clickMs, 1) +
                  ', game running ' + spread(rest[0].runningClickMs, 1) + ', blocking loop ' +
                  spread(rest[1].clickMs, 1));
      const late = median(rest[0].clickMs) - median(rest[0].runningClickMs);
      const frameMs = 1000 / median(runs[0][1].fps);
      console.log('  after rest - running ' + late.toFixed(1) + ' ms' +
                  target(late <= frameMs, 'within one animation frame, ' + frameMs.toFixed(1) + ' ms'));
    }
    cpuAtEnd = cpuNow();
  } finally {
    await browser.close();
    await server.close();
    await blockingServer.close();
    await benchPages.close();
    for (const other of otherServers) await other.close();
  }
  console.log('\nLoad average at the end: ' + loadAverage());
  const other = otherWork(cpuAtStart, cpuAtEnd);
  console.log('Cores kept busy on average: ' + other.ownCores.toFixed(2) + ' by the benchmark, ' +
              other.cores.toFixed(2) + ' by other work on the machine, ' +
              other.stealCores.toFixed(2) + ' taken by the host for other machines (of ' +
              os.cpus().length + ')');
  if (other.cores + other.stealCores > OTHER_WORK_CORES)
    console.log('The machine was loaded (other work kept more than ' + OTHER_WORK_CORES +
                ' core busy): these are not a quiet machine\'s figures.');
  return 0;
}

runCommand(main);
