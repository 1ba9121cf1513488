// The game's page played in one browser engine (engines.cjs: Chromium,
// Firefox ESR or WebKitGTK), with the engine's own mouse and keys, served
// under the strict Content-Security-Policy:
//   - a mouse win: clicks on C, E, L and N win, R wraps the board again, a
//     click beside the squares is a miss; every frame at rest is, pixel for
//     pixel, the frame Chromium shows (for Chromium itself, the frames are
//     the reference, and web.play.* compare them with the desktop's);
//   - a keyboard win, from a fresh page: Tab comes to square A, whose board
//     says (in its accessible name or description) that Enter or Space
//     plays a square; the arrow keys reach C, E, L and N, and Enter and
//     Space play them; each frame, the square in focus ringed, is
//     Chromium's too;
//   - the live region says what each move did, the win, the reset and the
//     miss, in turn;
//   - at rest the page asks for no animation frame: none in 4 s after it
//     has started, none in 1 s after each win;
//   - after Q the program ends, and when "The game is over." was set the
//     box that says it was already shown (a screen reader reads a status
//     as it changes, and says nothing of a box that is hidden then);
//   - after one visit, with the server gone, the page loads from its
//     service worker at index.html and at the folder's own address, and
//     plays;
//   - no errors on the page, and Firefox and WebKitGTK asked nothing of the
//     network (Chromium's requests of its own are printed: see engines.cjs).
//
//   node page_engines_test.cjs ENGINE WEB_BUILD
//
// ENGINE is chromium, firefox or webkit (the last two need an X display:
// run them under tests/with-xvfb.sh); WEB_BUILD holds index.html and its
// files.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {STRICT_POLICY, serve, pageFrameCounter, pngToRgb} = require('./browser.cjs');
const {ENGINES, noNetwork, launchEngine} = require('./engines.cjs');
const {usage, verdict, checks, runCommand} = require('./command.cjs');

const {check, failed} = checks();

// The page's size in every engine: room for the window at its own size.
const VIEW = {width: 1024, height: 720};
const REST_MS = 4000;
// Longer than the page waits for what the game shows to settle.
const SETTLE_MS = 700;
const WRAPPED = 0x808080, UNWRAPPED = 0xcc9966;
const LETTERS = 'ABCDEFGHIJKLMNOP';
const INSTRUCTIONS = 'Instructions: ';
const WON = 'Congratulations!! You won! Press R to reset the game, or Q to quit';
const ALL_WRAPPED = 'Every square is wrapped.';
const MISS = 'Incorrect choice! Try again...';
const OVER = 'The game is over.';
// What the live region says after each move of the winning game, C, E, L,
// then N: each text holds these words (the last of the squares unwrapped
// since the board was last said, and how many are left wrapped; how far
// back an announcement goes is web.page_access's to check).
const WINNING_TEXTS = [
  ['B, C, D and G unwrapped. 12 wrapped.'], ['I unwrapped. 8 wrapped.'],
  ['P unwrapped. 4 wrapped.'], ['unwrapped. None wrapped.', WON],
];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Run in the page before its own scripts (the play server puts it first in
// index.html's head): the page's animation frames counted (browser.cjs),
// its errors kept, and what its live region and its status box say kept
// as they are said; for the box, whether it was shown at that moment, from
// the order of the changes (a mutation observer hears of them only once the
// script that made them has finished).
function recorders() {
  window.testErrors = [];
  window.addEventListener('error', (e) => window.testErrors.push(String(e.message)));
  window.addEventListener('unhandledrejection',
                          (e) => window.testErrors.push('unhandled rejection: ' + e.reason));
  const consoleError = console.error;
  console.error = (...parts) => {
    window.testErrors.push(parts.join(' '));
    consoleError.apply(console, parts);
  };
  window.spoken = [];
  window.noticeTexts = [];
  document.addEventListener('DOMContentLoaded', () => {
    const region = document.getElementById('status-line');
    new MutationObserver(() => window.spoken.push(region.textContent))
        .observe(region, {childList: true, characterData: true, subtree: true});
    // The box and the elements it lies in, each hidden or not when the
    // observer last heard: the changes in a batch are replayed in order.
    const notice = document.getElementById('notice');
    const chain = [];
    for (let e = notice; e; e = e.parentElement) chain.push(e);
    const hiddenNow = () => new Map(chain.map((e) => [e, e.hasAttribute('hidden')]));
    let before = hiddenNow();
    new MutationObserver((records) => {
      const hidden = new Map(before);
      records.forEach((record, n) => {
        if (record.type === 'attributes') {
          if (!hidden.has(record.target)) return;
          // What this change set: what the next change of it found, or it
          // as it is now.
          const next = records.slice(n + 1).find((r) => r.type === 'attributes' &&
                                                        r.target === record.target);
          hidden.set(record.target,
                     next ? next.oldValue !== null : record.target.hasAttribute('hidden'));
        } else if (notice.contains(record.target)) {
          const text = record.type === 'characterData' ? record.target.data :
              Array.from(record.addedNodes, (node) => node.textContent).join('');
          if (text.trim()) {
            window.noticeTexts.push({text: text.trim(),
                                     shown: chain.every((e) => !hidden.get(e))});
          }
        }
      });
      before = hiddenNow();
    }).observe(document.documentElement, {
      subtree: true, childList: true, characterData: true,
      attributes: true, attributeFilter: ['hidden'], attributeOldValue: true,
    });
  });
}

// The page's build served under the strict policy; with recorders, its
// index.html runs the script above first.
async function servePage(webBuild, withRecorders) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'brimblewick-engines-'));
  const preload = path.join(folder, 'engines-test-preload.js');
  fs.writeFileSync(preload, '(' + pageFrameCounter + ')();\n(' + recorders + ')();\n');
  const server = await serve(webBuild, {
    headers: {'Content-Security-Policy': STRICT_POLICY},
    files: withRecorders ? {'/engines-test-preload.js': preload} : {},
    rewrite: (name, data) => {
      if (!withRecorders || name !== '/index.html') return data;
      const page = data.toString('utf8');
      if (!page.includes('<head>')) throw new Error('index.html has no <head>');
      return page.replace('<head>', '<head>\n<script src="engines-test-preload.js"></script>');
    },
  });
  return {...server, close: async () => {
    await server.close();
    fs.rmSync(folder, {recursive: true});
  }};
}

// Polls fn in the page until it returns something true (then that), or
// fails after timeoutMs saying what was awaited.
async function waitFor(engine, fn, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await engine.evaluate(fn).catch(() => null);
    if (value) return value;
    if (Date.now() > end) throw new Error('waited ' + timeoutMs / 1000 + ' s for ' + what);
    await sleep(100);
  }
}

// Where the window's client area and the board's squares are in the
// viewport: the canvas's rectangle, and each square's control's (which lie
// over the board the game draws), as {x, y, width, height}.
const layout = (engine) => engine.evaluate(() => {
  const rect = (e) => {
    const r = e.getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height};
  };
  const canvas = document.querySelector('canvas.win32-client');
  return canvas && {canvas: rect(canvas),
                    squares: Array.from(document.querySelectorAll('#board button'), rect)};
});

// The page loaded, the game's first frame drawn and what it said settled.
async function loaded(engine, url) {
  await engine.open(url);
  await waitFor(engine, () => document.querySelector('canvas.win32-client') !== null &&
                              document.querySelectorAll('#board button').length === 16 &&
                              (!window.pageFrames || window.pageFrames.count > 0),
                'the game\'s window');
  await sleep(SETTLE_MS);
  return layout(engine);
}

// The client area's pixels on screen: {width, height, rgb}, cut out of the
// viewport's picture.
async function clientPixels(engine, at) {
  const shot = pngToRgb(await engine.screenshot());
  const x0 = Math.round(at.canvas.x), y0 = Math.round(at.canvas.y);
  const width = Math.round(at.canvas.width), height = Math.round(at.canvas.height);
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y)
    shot.rgb.copy(rgb, y * width * 3, ((y0 + y) * shot.width + x0) * 3,
                  ((y0 + y) * shot.width + x0 + width) * 3);
  return {width, height, rgb};
}

// The letters of the squares whose centres show unwrapped, and whether
// every centre is one of the two colours.
function unwrapped(pixels, at) {
  const letters = [];
  let drawn = true;
  at.squares.forEach((square, n) => {
    const x = Math.floor(square.x - at.canvas.x + square.width / 2);
    const y = Math.floor(square.y - at.canvas.y + square.height / 2);
    const colour = pixels.rgb.readUIntBE((y * pixels.width + x) * 3, 3);
    if (colour === UNWRAPPED) letters.push(LETTERS[n]);
    else if (colour !== WRAPPED) drawn = false;
  });
  return drawn ? letters.join('') : 'not the board';
}

const centre = (r) => [Math.floor(r.x + r.width / 2), Math.floor(r.y + r.height / 2)];
const square = (letter) => LETTERS.indexOf(letter);

// How many animation frames the page ran in ms.
async function framesIn(engine, ms) {
  const before = await engine.evaluate(() => window.pageFrames.count);
  await sleep(ms);
  return (await engine.evaluate(() => window.pageFrames.count)) - before;
}

// The live region's texts against the words each must hold, in turn.
function checkSpoken(spoken, expected, what) {
  const ok = spoken.length === expected.length &&
             spoken.every((text, n) => expected[n].every((words) => text.includes(words)));
  check(ok, what + ', the live region says in turn: ' + JSON.stringify(spoken) +
            (ok ? '' : '\n  expected texts holding: ' + JSON.stringify(expected)));
}

// The mouse's game: the frame at the start and after each step, and what
// the engine under test is checked on (the reference engine's run gives
// only its frames).
async function mouseGame(engine, url) {
  const at = await loaded(engine, url);
  const frames = [{what: 'at the start', pixels: await clientPixels(engine, at)}];
  const rested = await framesIn(engine, REST_MS);
  const steps = [
    ...['C', 'E', 'L', 'N'].map((letter) => ({
      what: 'a click on ' + letter, send: () => engine.click(...centre(at.squares[square(letter)])),
    })),
    {what: 'R', send: () => engine.press('KeyR')},
    // Between the last row of squares and the client area's foot.
    {what: 'a click beside the squares', send: () => {
      const p = at.squares[15], bottom = at.canvas.y + at.canvas.height;
      return engine.click(Math.floor(p.x + p.width / 2),
                          Math.floor((p.y + p.height + bottom) / 2));
    }},
    {what: 'R again', send: () => engine.press('KeyR')},
  ];
  const boards = [];
  let restedWon = null;
  for (const step of steps) {
    await step.send();
    await sleep(SETTLE_MS);
    const pixels = await clientPixels(engine, at);
    frames.push({what: 'after ' + step.what, pixels});
    boards.push(unwrapped(pixels, at));
    if (step.what === 'a click on N') restedWon = await framesIn(engine, 1000);
  }
  return {frames, rested, restedWon, boards,
          spoken: await engine.evaluate(() => window.spoken),
          errors: await engine.evaluate(() => window.testErrors)};
}

// Whether two pictures ({width, height, rgb}) are the same, pixel for
// pixel; and how they differ, for a check's line: the sizes, or how many
// pixels differ and the box around them.
const same = (a, b) => b && a.width === b.width && a.height === b.height && a.rgb.equals(b.rgb);
function differences(a, b) {
  if (!b) return ': nothing to compare with';
  if (a.width !== b.width || a.height !== b.height)
    return ': ' + a.width + ' x ' + a.height + ' against ' + b.width + ' x ' + b.height;
  let count = 0;
  const box = {left: a.width, top: a.height, right: -1, bottom: -1};
  for (let p = 0; p < a.width * a.height; ++p) {
    if (a.rgb.readUIntBE(p * 3, 3) === b.rgb.readUIntBE(p * 3, 3)) continue;
    ++count;
    const x = p % a.width, y = Math.floor(p / a.width);
    Object.assign(box, {left: Math.min(box.left, x), top: Math.min(box.top, y),
                        right: Math.max(box.right, x), bottom: Math.max(box.bottom, y)});
  }
  return count === 0 ? '' : ': ' + count + ' pixels differ, within (' + box.left + ', ' +
                            box.top + ') to (' + box.right + ', ' + box.bottom + ')';
}

// Each frame against the reference engine's, pixel for pixel.
function compareFrames(frames, reference) {
  frames.forEach((frame, n) => {
    const other = reference[n] && reference[n].pixels;
    check(same(frame.pixels, other),
          'the frame ' + frame.what + ' is Chromium\'s' + differences(frame.pixels, other));
  });
}

async function mouseWin(engine, url, reference) {
  const game = await mouseGame(engine, url);
  check(game.rested === 0, 'left alone after it has started, the page ran ' + game.rested +
                           ' animation frames in ' + REST_MS / 1000 + ' s');
  check(unwrapped(game.frames[0].pixels, await layout(engine)) === '' &&
        JSON.stringify(game.boards) === JSON.stringify(
            ['BCDG', 'ABCDEFGI', 'ABCDEFGHIKLP', LETTERS, '', '', '']),
        'with the mouse, C, E, L and N win, R wraps the board, a miss changes nothing: ' +
        'the squares unwrapped on screen after each step: ' + JSON.stringify(game.boards));
  check(game.restedWon === 0, 'won, the page rests: ' + game.restedWon + ' frames in 1 s');
  checkSpoken(game.spoken, [[INSTRUCTIONS], ...WINNING_TEXTS, [ALL_WRAPPED], [MISS], [ALL_WRAPPED]],
              'the mouse\'s game');
  check(game.errors.length === 0, 'no errors on the page: ' + JSON.stringify(game.errors));
  if (reference) compareFrames(game.frames, reference.frames);
  else console.log('ok: these frames, and the keyboard\'s, are the reference for the other engines');
}

// What the board and the square in focus are called and described by
// (aria-labelledby or aria-label, aria-describedby or aria-description):
// {focus (its name), said (every name and description)}.
const focusNames = (engine) => engine.evaluate(() => {
  const texts = (ids) => ids.split(/\s+/).map((id) => {
    const e = document.getElementById(id);
    return e ? e.textContent : '';
  }).join(' ');
  const named = (e) => [
    e.hasAttribute('aria-labelledby') ? texts(e.getAttribute('aria-labelledby'))
                                      : e.getAttribute('aria-label') || '',
    e.hasAttribute('aria-describedby') ? texts(e.getAttribute('aria-describedby'))
                                       : e.getAttribute('aria-description') || '',
  ];
  const focus = document.activeElement;
  const grid = focus.closest('[role="grid"]');
  return {focus: focus.getAttribute('aria-label') || focus.id || focus.tagName,
          inBoard: grid !== null && grid.id === 'board',
          said: [...named(focus), ...(grid ? named(grid) : [])].join(' ').replace(/\s+/g, ' ')};
});

// The keyboard's game from a fresh page, C, E, L, then N: the frame after
// Tab and after each move (the square in focus ringed), what Tab came to
// and what the board is called there, and where each move's arrows went.
const MOVES = [
  {letter: 'C', keys: ['ArrowRight', 'ArrowRight', 'Enter']},
  {letter: 'E', keys: ['ArrowDown', 'ArrowLeft', 'ArrowLeft', 'Space']},
  {letter: 'L', keys: ['ArrowDown', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter']},
  {letter: 'N', keys: ['ArrowDown', 'ArrowLeft', 'ArrowLeft', 'Space']},
];
async function keyboardGame(engine, url) {
  const at = await loaded(engine, url);
  await engine.press('Tab');
  const tabbed = await focusNames(engine);
  const frames = [{what: 'after Tab', pixels: await clientPixels(engine, at)}];
  const reached = [];
  for (const move of MOVES) {
    await engine.press(...move.keys);
    reached.push((await focusNames(engine)).focus.split(',')[0]);
    await sleep(SETTLE_MS);
    frames.push({what: 'after ' + move.keys.join(', '), pixels: await clientPixels(engine, at)});
  }
  return {at, tabbed, reached, frames};
}

async function keyboardWin(engine, url, reference) {
  const game = await keyboardGame(engine, url);
  check(game.tabbed.inBoard && /^A\b/.test(game.tabbed.focus),
        'Tab comes to square A of the board: the focus is on ' +
        JSON.stringify(game.tabbed.focus));
  check(/\b(Enter|Space)\b/.test(game.tabbed.said),
        'the board\'s name or description names Enter or Space: ' +
        JSON.stringify(game.tabbed.said));
  const board = unwrapped(game.frames[game.frames.length - 1].pixels, game.at);
  check(game.reached.join('') === MOVES.map((m) => m.letter).join('') && board === LETTERS,
        'the arrows reach C, E, L and N (' + JSON.stringify(game.reached) + '), Enter and ' +
        'Space play them, and every square is unwrapped on screen: ' + JSON.stringify(board));
  if (reference) compareFrames(game.frames, reference.frames);
  const restedWon = await framesIn(engine, 1000);
  check(restedWon === 0, 'won, the page rests: ' + restedWon + ' frames in 1 s');
  checkSpoken(await engine.evaluate(() => window.spoken), [[INSTRUCTIONS], ...WINNING_TEXTS],
              'the keyboard\'s game');

  await engine.press('KeyQ');
  const status = await waitFor(engine, () => document.body.dataset.exitStatus, 'the game\'s end',
                               10000).catch(() => 'none');
  check(status === '0', 'Q ends the game (status ' + status + ')');
  await waitFor(engine, () => window.noticeTexts.length > 0, 'the status box\'s text', 5000)
      .catch(() => {});
  const said = await engine.evaluate(() => ({
    texts: window.noticeTexts,
    shown: document.getElementById('notice').checkVisibility(),
  }));
  const over = said.texts.filter((t) => t.text.includes(OVER));
  check(said.shown && over.length > 0 && over.every((t) => t.shown),
        'after Q, the status box was shown when "' + OVER + '" was set in it: ' +
        JSON.stringify(said));
  const errors = await engine.evaluate(() => window.testErrors);
  check(errors.length === 0, 'no errors on the page: ' + JSON.stringify(errors));
}

// The files the page names (its style sheet, scripts and icons, and the
// icons of its manifest) that cannot be fetched, from the page: with the
// server gone, those its service worker does not have.
async function namedFilesMissing() {
  const names = Array.from(document.querySelectorAll('link[href], script[src]'),
                           (e) => e.href || e.src);
  const manifest = document.querySelector('link[rel="manifest"]');
  if (manifest) {
    const icons = await fetch(manifest.href).then((r) => r.json()).then((m) => m.icons || [],
                                                                          () => []);
    names.push(...icons.map((icon) => new URL(icon.src, manifest.href).href));
  }
  const missing = [];
  for (const name of new Set(names)) {
    const ok = await fetch(name).then((r) => r.ok, () => false);
    if (!ok) missing.push(name.replace(location.origin, ''));
  }
  return missing;
}

// The page as it is built (no script of the test's), visited once, then
// loaded and played with its server gone.
async function offline(engine, webBuild) {
  const server = await servePage(webBuild, false);
  let closed = false;
  try {
    const onlineAt = await loaded(engine, server.url + 'index.html');
    const online = {at: onlineAt, pixels: await clientPixels(engine, onlineAt)};
    const kept = await waitFor(engine, async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const names = await caches.keys();
      return registration && registration.active && navigator.serviceWorker.controller &&
             names.length > 0 && names;
    }, 'the service worker to keep the page').catch((error) => error.message);
    check(Array.isArray(kept), 'after one visit the service worker keeps the page: ' +
                               JSON.stringify(kept));
    await server.close();
    closed = true;
    for (const address of [server.url + 'index.html', server.url]) {
      const at = await loaded(engine, address).catch(() => null);
      let board = 'no window';
      if (at) {
        const shown = await clientPixels(engine, at);
        check(JSON.stringify(at) === JSON.stringify(online.at) && same(shown, online.pixels),
              'with the server gone, ' + address + ' is laid out as it was online, and its ' +
              'window shows the same' + differences(shown, online.pixels));
        const missing = await engine.evaluate(namedFilesMissing);
        check(missing.length === 0, 'and every file it names is there: ' +
                                    (missing.join(', ') || 'none missing'));
        await engine.click(...centre(at.squares[square('F')]));
        await sleep(SETTLE_MS);
        board = unwrapped(await clientPixels(engine, at), at);
      }
      check(board === 'BEFGJ', 'with the server gone, ' + address + ' loads and a click on F ' +
                               'plays it: the squares unwrapped on screen are ' +
                               JSON.stringify(board));
    }
  } finally {
    if (!closed) await server.close();
  }
}

async function main() {
  const [name, webBuild] = process.argv.slice(2);
  if (!webBuild || !ENGINES.includes(name)) {
    return usage('node page_engines_test.cjs ' + ENGINES.join('|') + ' WEB_BUILD');
  }
  // The engine's own traffic goes to proxy, the reference's to another.
  const proxy = await noNetwork(), referenceProxy = await noNetwork();
  const server = await servePage(webBuild, true);
  const url = server.url + 'index.html';
  try {
    // Chromium's frames, which the others must show.
    let reference = null;
    if (name !== 'chromium') {
      const chromium = await launchEngine('chromium', referenceProxy.port, VIEW.width,
                                          VIEW.height);
      try {
        reference = {mouse: await mouseGame(chromium, url),
                     keyboard: await keyboardGame(chromium, url)};
      } finally {
        await chromium.close();
      }
    }
    const engine = await launchEngine(name, proxy.port, VIEW.width, VIEW.height);
    try {
      console.log('# ' + name + ': a mouse win');
      await mouseWin(engine, url, reference && reference.mouse);
      console.log('# ' + name + ': a keyboard win, then Q');
      await keyboardWin(engine, url, reference && reference.keyboard);
      console.log('# ' + name + ': offline after one visit');
      await offline(engine, webBuild);
    } finally {
      await engine.close();
    }
    const asked = [...new Set(proxy.requests.map((r) => r.replace(/[?].*/, '')))];
    if (name === 'chromium') {
      console.log('note: Chromium asked of the network, and was refused: ' +
                  JSON.stringify(asked));
    } else {
      check(asked.length === 0, name + ' asked nothing of the network: ' + JSON.stringify(asked));
    }
  } finally {
    await server.close();
    await proxy.close();
    await referenceProxy.close();
  }
  return verdict(failed());
}

runCommand(main);
