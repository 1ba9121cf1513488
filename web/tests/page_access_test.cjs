// The game's page for a player without a mouse, or with a screen reader,
// served under the strict Content-Security-Policy:
//   - the keyboard alone wins: Tab reaches the board, whose name says how
//     to play it with keys, the arrow keys reach C, E, L and N, Enter and
//     Space play them, and the game congratulates;
//   - the accessibility tree has the 16 squares, named by letter and state
//     from the game's board: all wrapped at the start, and after C exactly
//     B, C, D and G unwrapped, C in focus pressed (its state its own);
//   - the live region says what the squares played did, a win, a reset and
//     a miss, once each has settled: the keys with the instructions at the
//     start, two moves within the settling time once, and after an
//     announcement a key cut short, everything since the one before; never
//     the letter a frame shows for a move, nor the instructions again, and
//     no text within 200 ms of the one before;
//   - after Q the page has no window, hides the squares and disables its
//     keys, and its notice is shown before it says that the game is over;
//   - axe-core's default rules find nothing while playing, after a miss,
//     once won and after Quit, on a desktop and on a phone; on the phone,
//     where the window is scaled down, the square in focus is still ringed
//     3 CSS pixels wide, and taps on the squares' controls play them;
//   - the page has a description for search results, and without script it
//     says that the game needs JavaScript and WebAssembly.
//
//   node page_access_test.cjs WEB_BUILD
//
// WEB_BUILD holds index.html and the game's .js and .wasm; axe-core comes
// from BRIMBLEWICK_NODE_MODULES.
'use strict';
const fs = require('fs');
const path = require('path');
const {STRICT_POLICY, serve, launch, openPage, frames, exitStatus, windowCanvas, pageErrors} =
    require('./browser.cjs');
const {usage, verdict, checks, runCommand} = require('./command.cjs');

const {check, failed} = checks();
const AXE = fs.readFileSync(
    path.join(process.env.BRIMBLEWICK_NODE_MODULES, 'axe-core', 'axe.min.js'), 'utf8');

const INSTRUCTIONS = 'Instructions: click squares to unwrap the candy bar. ' +
                     'Press R to reset the game, or Q to quit';
const KEYS = 'On the keyboard, Tab to the squares, move among them with the arrow keys, ' +
             'and play one with Enter or Space.';
const WON = 'Congratulations!! You won! Press R to reset the game, or Q to quit';
const WRAPPED = 'Every square is wrapped.';

// Longer than the page waits for what the game shows to settle.
const settled = (page) => page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 700)));
// Long enough after the last announcement for a screen reader to have said
// it whole, at 60 ms a character, before the next key.
const heard = (page) => page.evaluate(() => new Promise((resolve) => {
  const last = window.spoken[window.spoken.length - 1];
  setTimeout(resolve, Math.max(0, last.at + 60 * last.text.length + 200 - performance.now()));
}));

// The live region's texts as they arrive, with their times in ms, from
// before the page loads.
function recordLiveRegion(page) {
  return page.evaluateOnNewDocument(() => {
    window.spoken = [];
    // And the notice's changes in order: shown, hidden, or its text.
    window.notice = [];
    document.addEventListener('DOMContentLoaded', () => {
      const region = document.getElementById('status-line');
      new MutationObserver(() => {
        window.spoken.push({text: region.textContent, at: performance.now()});
      }).observe(region, {childList: true, characterData: true, subtree: true});
      const notice = document.getElementById('notice');
      new MutationObserver((records) => {
        for (const r of records) {
          if (r.type === 'attributes' && r.target === notice)
            window.notice.push(r.oldValue === null ? 'hidden' : 'shown');
          else if (r.type === 'childList' && r.target.id === 'notice-text' && r.addedNodes.length)
            window.notice.push('text: ' + [...r.addedNodes].map((n) => n.textContent).join(''));
        }
      }).observe(notice, {attributes: true, attributeFilter: ['hidden'], attributeOldValue: true,
                          childList: true, subtree: true});
    });
  });
}

// axe-core's findings on the page as it is: "rule (n)" for each rule broken
// on n elements. The DevTools protocol's evaluation is no script of the
// page, so the strict policy lets axe in.
async function axeFindings(page) {
  if (!await page.evaluate(() => typeof axe === 'object')) await page.evaluate(AXE);
  return page.evaluate(async () => {
    const results = await axe.run(document, {resultTypes: ['violations']});
    return results.violations.map((v) => v.id + ' (' + v.nodes.length + ')');
  });
}

async function checkAxe(page, what) {
  const findings = await axeFindings(page);
  check(findings.length === 0, 'axe on ' + what + ': ' + (findings.join(', ') || 'nothing'));
}

// The squares in the accessibility tree, by their names, and the node in
// focus and the board's (the grid).
async function squareNames(page) {
  return (await accessibility(page)).names;
}

async function accessibility(page) {
  const found = {names: [], focused: null, board: null};
  const walk = (node) => {
    if (/button/.test(node.role) && /^[A-P](,|$)/.test(node.name || '')) found.names.push(node.name);
    if (node.focused) found.focused = node;
    if (node.role === 'grid') found.board = node;
    (node.children || []).forEach(walk);
  };
  walk(await page.accessibility.snapshot({interestingOnly: false}));
  return found;
}

const keys = async (page, ...names) => {
  for (const name of names) await page.keyboard.press(name);
};

// The desktop, with the keyboard, and the mouse only for a miss.
async function desktop(browser, url) {
  const lines = [];
  const page = await openPage(browser, lines, false);
  await recordLiveRegion(page);
  await page.goto(url);
  const canvas = await windowCanvas(page);
  await page.waitForFunction(() => /wrapped$/.test(
      document.querySelector('#board button').getAttribute('aria-label')), {timeout: 10000});
  await settled(page);

  const start = await squareNames(page);
  const allWrapped = 'ABCDEFGHIJKLMNOP'.split('').map((l) => l + ', wrapped');
  check(JSON.stringify(start) === JSON.stringify(allWrapped),
        'the accessibility tree has 16 squares, all wrapped: ' + JSON.stringify(start));
  await checkAxe(page, 'the desktop, playing');

  // Tab to A: the board's name says how to play it with keys. Then C:
  // Enter plays it.
  await keys(page, 'Tab');
  const board = (await accessibility(page)).board || {};
  check(/arrow keys/.test(board.name) && /Enter or Space/.test(board.name) &&
        /\bR\b/.test(board.name) && /\bQ\b/.test(board.name),
        'Tabbed to, the board is named ' + JSON.stringify(board.name));
  await keys(page, 'ArrowRight', 'ArrowRight');
  const onC = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
  await keys(page, 'Enter');
  await settled(page);
  const afterC = await accessibility(page);
  const changed = afterC.names.filter((name, n) => name !== start[n]);
  check(onC === 'C, wrapped' &&
        JSON.stringify(changed) === '["B, unwrapped","C, unwrapped","D, unwrapped","G, unwrapped"]',
        'Tab and the arrows reach C (' + onC + '), and after Enter on it exactly these change: ' +
        JSON.stringify(changed));
  const focused = afterC.focused || {};
  check(focused.name === 'C, unwrapped' && focused.pressed === true,
        'C in focus has its new state as its own: ' +
        JSON.stringify({name: focused.name, pressed: focused.pressed}));

  // E with Space at once, before C's announcement could be said: E's says
  // both. Then L with Enter, N with Space, each once the last was heard:
  // won.
  await keys(page, 'ArrowDown', 'ArrowLeft', 'ArrowLeft', 'Space');
  await settled(page);
  await heard(page);
  await keys(page, 'ArrowDown', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter');
  await settled(page);
  await heard(page);
  await keys(page, 'ArrowDown', 'ArrowLeft', 'ArrowLeft', 'Space');
  await settled(page);
  await heard(page);
  const won = await page.evaluate(() => document.getElementById('status-line').textContent);
  check(/Congratulations/.test(won) &&
        (await squareNames(page)).every((name) => /, unwrapped$/.test(name)),
        'the keyboard alone has won: ' + JSON.stringify(won));
  await checkAxe(page, 'the desktop, won');

  await keys(page, 'KeyR');
  await settled(page);
  await heard(page);
  const box = await canvas.boundingBox();
  await page.mouse.click(box.x + 490, box.y + 450);
  await settled(page);
  await heard(page);
  await checkAxe(page, 'the desktop, after a miss');
  await keys(page, 'KeyR');
  await settled(page);
  await heard(page);
  // Back to the squares, at N: N and M played within the settling time
  // are said once.
  // (The game takes one move a frame.)
  await keys(page, 'Tab', 'Enter');
  await frames(page, 2);
  await keys(page, 'ArrowLeft', 'Enter');
  await settled(page);
  await heard(page);

  const texts = await page.evaluate(() => window.spoken.map((s) => s.text));
  const expected = [
    INSTRUCTIONS + '. ' + KEYS, 'C played: B, C, D and G unwrapped. 12 wrapped.',
    'C and E played: A, B, C, D, E, F, G and I unwrapped. 8 wrapped.',
    'L played: H, K, L and P unwrapped. 4 wrapped.',
    'N played: J, M, N and O unwrapped. None wrapped. ' + WON,
    WRAPPED, 'Incorrect choice! Try again...', WRAPPED,
    'N and M played: I, J and O unwrapped. 13 wrapped.',
  ];
  check(JSON.stringify(texts) === JSON.stringify(expected),
        'the live region says, in turn: ' + JSON.stringify(texts) +
        (JSON.stringify(texts) === JSON.stringify(expected) ? '' :
            '\n  expected: ' + JSON.stringify(expected)));

  // Squares, R and a miss as fast as the keys go: whatever is said then is
  // no letter of a square and no instructions, and stays 200 ms or more.
  await keys(page, 'Enter', 'ArrowLeft', 'Space', 'KeyR', 'Enter');
  await page.mouse.click(box.x + 490, box.y + 450);
  // Tab from the canvas the miss focused: back to the squares.
  await keys(page, 'Tab', 'Enter', 'KeyR', 'ArrowUp', 'Space');
  await settled(page);
  const spoken = await page.evaluate(() => window.spoken);
  const fast = spoken.slice(texts.length).map((s) => s.text);
  check(fast.length > 0 && fast.every((text) => !/(^| )[A-P]$|Instructions/.test(text)),
        'played fast, the live region says neither letters nor instructions: ' +
        JSON.stringify(fast));
  const soonest = Math.min(...spoken.slice(1).map((s, n) => s.at - spoken[n].at));
  check(soonest >= 200, 'each text stays at least 200 ms: the shortest stayed ' +
                        soonest.toFixed(0) + ' ms');

  await keys(page, 'KeyQ');
  const status = await exitStatus(page, 10000);
  check(status === '0', 'Q ends the game (status ' + status + ')');
  const after = await page.evaluate(() => ({
    windows: document.querySelectorAll('.win32-window').length,
    boardHidden: document.getElementById('board').hidden,
    keys: [...document.querySelectorAll('#keys button')].map((k) => k.disabled),
    notice: window.notice.slice(window.notice.lastIndexOf('shown')),
  }));
  check(after.windows === 0 && after.boardHidden && after.keys.every((d) => d) &&
        JSON.stringify(after.notice) === '["shown","text: The game is over."]',
        'after Q no window, the squares hidden, the keys disabled, and the notice shown before ' +
        'its text: ' + JSON.stringify(after));
  await checkAxe(page, 'the desktop, after Quit');
  const errors = pageErrors(lines);
  check(errors.length === 0, 'no errors on the desktop page: ' + JSON.stringify(errors));
  await page.close();
}

// A phone, with taps on the squares' controls (which pass them to the
// window under them) and on the keys.
async function phone(browser, url) {
  const lines = [];
  const page = await openPage(browser, lines, false);
  await page.emulate({
    viewport: {width: 412, height: 915, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
    userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
  });
  await page.goto(url);
  await windowCanvas(page);
  await frames(page, 5);
  const tap = async (selector) => {
    const r = await page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());
    await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
    await frames(page, 3);
  };
  await checkAxe(page, 'a phone, playing');
  // The square in focus at two thirds of the window's size: its rings are
  // still 3 CSS pixels wide (the browser rounds the black one's width down
  // to whole pixels of the desktop before the scale).
  await page.keyboard.press('Tab');
  const ring = await page.evaluate(() => {
    const style = getComputedStyle(document.activeElement);
    const scale = parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--scale'));
    return {name: document.activeElement.getAttribute('aria-label'), scale,
            outline: style.outlineStyle, width: parseFloat(style.outlineWidth) * scale,
            shadow: style.boxShadow};
  });
  check(ring.name === 'A, wrapped' && Math.abs(ring.scale - 2 / 3) < 1e-6 &&
        ring.outline === 'solid' && ring.width >= 2.5 && ring.width <= 3 &&
        /0px 0px 0px 4\.5px inset/.test(ring.shadow),
        'on a phone the square in focus shows a 3 CSS pixel ring: ' + JSON.stringify(ring));
  const canvas = await page.$eval('canvas.win32-client', (e) => e.getBoundingClientRect().toJSON());
  await page.touchscreen.tap(canvas.right - 2, canvas.bottom - 2);
  await settled(page);
  await checkAxe(page, 'a phone, after a miss');
  for (const n of [2, 4, 11, 13]) await tap('#board [role="row"]:nth-child(' + (1 + (n >> 2)) +
                                            ') [role="gridcell"]:nth-child(' + (1 + n % 4) + ')');
  await settled(page);
  const won = await page.evaluate(() => document.getElementById('status-line').textContent);
  check(/Congratulations/.test(won), 'taps on C, E, L and N win: ' + JSON.stringify(won));
  await checkAxe(page, 'a phone, won');
  await tap('#key-quit');
  await exitStatus(page, 10000);
  await checkAxe(page, 'a phone, after Quit');
  const errors = pageErrors(lines);
  check(errors.length === 0, 'no errors on the phone page: ' + JSON.stringify(errors));
  await page.close();
}

// What the page says of itself: its description, and without script.
async function withoutScript(browser, url) {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(url);
  const said = await page.evaluate(() => ({
    description: (document.querySelector('meta[name="description"]') || {}).content || '',
    shown: document.getElementById('notice').innerText.trim(),
  }));
  check(said.description.length >= 50 && /Brimblewick/.test(said.description),
        'the page describes itself: ' + JSON.stringify(said.description));
  check(/needs JavaScript and WebAssembly/.test(said.shown) && !/Loading/.test(said.shown),
        'without script it says ' + JSON.stringify(said.shown));
  await page.close();
}

async function main() {
  const [webBuild] = process.argv.slice(2);
  if (!webBuild) return usage('node page_access_test.cjs WEB_BUILD');
  const server = await serve(webBuild, {headers: {'Content-Security-Policy': STRICT_POLICY}});
  const browser = await launch();
  try {
    await desktop(browser, server.url + 'index.html');
    await phone(browser, server.url + 'index.html');
    await withoutScript(browser, server.url + 'index.html');
  } finally {
    await browser.close();
    await server.close();
  }
  return verdict(failed());
}

runCommand(main);
