// The game's page when the browser is not the usual one:
//   - a browser without WebGL: the page says so in place of the window, the
//     program ends with status 1 and one line on the console, as a start-up
//     failure does on the desktop;
//   - without WebAssembly, or opened from the disk (file:): the page says
//     what keeps the game from starting (for the disk, the command that
//     serves it over HTTP), once on the console too, and calls neither an
//     internal error;
//   - a site with a strict Content-Security-Policy: the page plays with no
//     violation of it;
//   - assistive technology: the canvas has a text alternative, and the text
//     of the game's status line is said in a polite live region once it has
//     settled, the instructions at the start, a miss's and a win's;
//   - a high-DPI screen (two device pixels a CSS pixel): the canvas keeps
//     the client area's size, each of its pixels shown as a sharp 2 x 2
//     square, and clicks play the squares under them;
//   - the page hidden behind another tab: the game draws no frames while it
//     is hidden, a click made meanwhile is handled once when it shows again,
//     with no catch-up: no more frames than the browser's.
//
//   node page_states_test.cjs WEB_BUILD
//
// WEB_BUILD holds index.html and the game's .js and .wasm.
'use strict';
const path = require('path');
const {
  STRICT_POLICY, serve, launch, openPage, frames, countPageFrames, exitStatus, pngToRgb,
  windowCanvas, pageErrors, squareCentres,
} = require('./browser.cjs');
const {usage, verdict, checks, runCommand} = require('./command.cjs');

const {check, failed} = checks();

// The game's frames so far (countPageFrames).
const swaps = (page) => page.evaluate(() => window.pageFrames.count);

async function withoutWebGL(url) {
  const browser = await launch(['--disable-webgl']);
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    await page.goto(url);
    const status = await exitStatus(page, 30000);
    check(status === '1', 'without WebGL the game ends with status 1 (got ' + status + ')');
    const said = lines.map((l) => l.type + ': ' + l.text);
    const expected = ['error: brimblewick: cannot open the game window: ' +
                      'this browser offers no WebGL, or has it turned off'];
    check(JSON.stringify(said) === JSON.stringify(expected),
          'one line on the console says why: ' + JSON.stringify(said));
    const page_ = await page.evaluate(() => ({
      notice: document.getElementById('notice').hidden ? '' :
                  document.getElementById('notice-text').textContent,
      windows: document.querySelectorAll('.win32-window').length,
    }));
    check(/WebGL/.test(page_.notice) && page_.windows === 0,
          'the page says "' + page_.notice + '" in place of the window');
  } finally {
    await browser.close();
  }
}

// What the page says and the console shows when the game cannot start:
// the notice's text, the console's lines and the windows on the page, once
// the page has given its reason, or after 10 s.
async function startFailure(page, lines, url) {
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.startFailure, {timeout: 10000})
      .catch(() => {});
  return page.evaluate(() => ({
    reason: document.body.dataset.startFailure,
    notice: document.getElementById('notice').hidden ? '' :
                document.getElementById('notice-text').textContent,
    windows: document.querySelectorAll('.win32-window').length,
  })).then((said) => ({...said, console: lines.map((l) => l.type + ': ' + l.text)}));
}

function checkStartFailure(said, what, pattern) {
  check(pattern.test(said.notice) && !/internal error/i.test(said.notice) && said.windows === 0,
        what + ': the page says "' + said.notice + '" in place of the window');
  check(JSON.stringify(said.console) === JSON.stringify(['error: ' + said.notice]),
        what + ': once on the console: ' + JSON.stringify(said.console));
}

// V8 without its compilers offers no WebAssembly, as a browser that turns
// it off for safety does.
async function withoutWebAssembly(url) {
  const browser = await launch(['--js-flags=--jitless']);
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    checkStartFailure(await startFailure(page, lines, url), 'without WebAssembly',
                      /WebAssembly, which this browser does not offer/);
  } finally {
    await browser.close();
  }
}

async function fromDisk(webBuild) {
  const browser = await launch();
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    const url = 'file://' + path.resolve(webBuild, 'index.html');
    checkStartFailure(await startFailure(page, lines, url), 'opened from the disk',
                      /over HTTP.*python3 -m http\.server.*http:\/\/localhost:8000\//);
  } finally {
    await browser.close();
  }
}

// A page whose run time does not arrive says so in place of the window,
// rather than a page with nothing on it.
async function withoutRunTime(webBuild) {
  const server = await serve(webBuild,
                             {files: {'/brimblewick.js': path.join(webBuild, 'missing.js')}});
  const browser = await launch();
  try {
    const page = await openPage(browser, [], false);
    await page.goto(server.url + 'index.html');
    await page.waitForFunction(() => document.body.dataset.exitStatus, {timeout: 10000})
        .catch(() => {});
    const said = await page.evaluate(() => {
      const notice = document.getElementById('notice');
      return {status: document.body.dataset.exitStatus, text: notice.textContent.trim(),
              shown: notice.getBoundingClientRect().height > 0};
    });
    check(said.status === 'abort' && said.shown && /could not be loaded/.test(said.text),
          'without its run time: the page says "' + said.text + '"');
  } finally {
    await browser.close();
    await server.close();
  }
}

// The page served with the strict policy: no violation of it is reported,
// as an event or on the console, and the game plays.
async function strictPolicy(webBuild) {
  const server = await serve(webBuild, {headers: {'Content-Security-Policy': STRICT_POLICY}});
  const browser = await launch();
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    await page.evaluateOnNewDocument(() => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation', (e) => {
        window.violations.push(e.violatedDirective + ' ' + e.blockedURI);
      });
    });
    await page.goto(server.url + 'index.html');
    const canvas = await windowCanvas(page)
        .catch(() => null);
    if (canvas) {
      const box = await canvas.boundingBox();
      await frames(page, 3);
      await page.mouse.click(box.x + 185, box.y + 163);
      await frames(page, 5);
      // The service worker and the manifest are fetched under it too.
      await page.evaluate(() => Promise.race([
        navigator.serviceWorker.ready, new Promise((resolve) => setTimeout(resolve, 10000))]));
    }
    const violations = await page.evaluate(() => window.violations);
    const played = lines.filter((l) => l.type === 'log').map((l) => l.text);
    check(canvas && JSON.stringify(played) === '["5"]',
          'under the strict policy the game plays: ' + JSON.stringify(played));
    const said = lines.filter((l) => l.type !== 'log').map((l) => l.type + ': ' + l.text);
    check(violations.length === 0 && said.length === 0,
          'with no violation of it: ' + JSON.stringify(violations) + ', and nothing on the ' +
          'console: ' + JSON.stringify(said));
  } finally {
    await browser.close();
    await server.close();
  }
}

// The status line's text in the live region, after a miss and after a win
// (R, then C, E, L and N).
async function statusLine(url) {
  const browser = await launch();
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    await page.goto(url);
    const canvas = await windowCanvas(page);
    const box = await canvas.boundingBox();
    await frames(page, 5);
    const described = await page.evaluate((c) => {
      const text = (ids) => (ids || '').split(' ').map(
          (id) => (document.getElementById(id) || {}).textContent || '').join(' ');
      return {role: c.getAttribute('role'), label: c.getAttribute('aria-label') || '',
              description: text(c.getAttribute('aria-describedby'))};
    }, canvas);
    check(described.role === 'img' && /Brimblewick/.test(described.label) &&
          /four by four squares/.test(described.description),
          'the canvas is an image named "' + described.label + '" and described by "' +
          described.description.replace(/\s+/g, ' ').slice(0, 60) + '..."');
    const region = () => page.evaluate(() => {
      const r = document.getElementById('status-line');
      return r.getAttribute('aria-live') + ': ' + r.textContent;
    });
    const steps = [
      {what: 'at the start', send: async () => {},
       expect: /^polite: Instructions: click squares to unwrap the candy bar\. Press R to reset the game, or Q to quit\. On the keyboard, .*Enter or Space\.$/},
      {what: 'after a miss', send: () => page.mouse.click(box.x + 490, box.y + 450),
       expect: /^polite: Incorrect choice! Try again\.\.\.$/},
      {what: 'after a win',
       send: async () => {
         await page.keyboard.press('KeyR');
         for (const [x, y] of [[309, 54], [62, 163], [432, 272], [185, 381]]) {
           await page.mouse.click(box.x + x, box.y + y);
           await frames(page, 3);
         }
       },
       expect: /Congratulations!! You won! Press R to reset the game, or Q to quit$/},
    ];
    for (const step of steps) {
      await step.send();
      await frames(page, 5);
      // What the page says once the game's text has settled.
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 600)));
      const text = await region();
      check(step.expect.test(text), 'the live region ' + step.what + ': ' + JSON.stringify(text));
    }
  } finally {
    await browser.close();
  }
}

async function highDpi(url) {
  const browser = await launch();
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    await page.setViewport({width: 960, height: 720, deviceScaleFactor: 2});
    await page.goto(url);
    const canvas = await windowCanvas(page);
    await frames(page, 5);
    const size = await page.evaluate((c) => ({width: c.width, height: c.height,
                                              client: PageContract.CLIENT_SIZE}), canvas);
    check(size.width === size.client.width && size.height === size.client.height,
          'at two device pixels a CSS pixel the canvas is ' + size.width + ' x ' + size.height +
          ', the client area');
    const box = await canvas.boundingBox();
    // The centres of squares A, F and P: the game writes each square's
    // number as it is played.
    const centres = await squareCentres(page);
    const squares = [0, 5, 15].map((n) => [centres[n].x, centres[n].y, n]);
    for (const [x, y] of squares) {
      await page.mouse.click(box.x + x, box.y + y);
      await frames(page, 3);
    }
    const played = lines.filter((l) => l.type === 'log').map((l) => l.text);
    check(JSON.stringify(played) === JSON.stringify(squares.map((s) => String(s[2]))),
          'clicks play the squares under them: ' + JSON.stringify(played));
    const shot = pngToRgb(Buffer.from(await canvas.screenshot({type: 'png'})));
    let blurred = 0;
    for (let y = 0; y < shot.height; y += 2) {
      for (let x = 0; x < shot.width; x += 2) {
        const at = (dx, dy) => shot.rgb.readUIntBE(((y + dy) * shot.width + x + dx) * 3, 3);
        if (at(1, 0) !== at(0, 0) || at(0, 1) !== at(0, 0) || at(1, 1) !== at(0, 0)) ++blurred;
      }
    }
    check(shot.width === 988 && shot.height === 924 && blurred === 0,
          'a ' + shot.width + ' x ' + shot.height + ' picture whose every 2 x 2 square is one ' +
          'canvas pixel (' + blurred + ' are not)');
  } finally {
    await browser.close();
  }
}

async function hidden(url) {
  const browser = await launch();
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    await countPageFrames(page);
    await page.goto(url);
    const canvas = await windowCanvas(page);
    const box = await canvas.boundingBox();
    await frames(page, 10);
    const start = await canvas.screenshot({type: 'png'});

    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden, {timeout: 10000});
    const whenHidden = await swaps(page);
    // A wait in the hidden page's own time: its animation frames are paused.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
    // The second square of the top row, clicked while nothing is drawn.
    await page.mouse.click(box.x + 185, box.y + 54);
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
    const stillHidden = await swaps(page);
    check(stillHidden === whenHidden,
          'no frames while hidden (' + (stillHidden - whenHidden) + ' in a second)');

    await other.close();
    await page.bringToFront();
    await page.waitForFunction(() => !document.hidden, {timeout: 10000});
    await frames(page, 30);
    const after = (await swaps(page)) - stillHidden;
    check(after >= 1 && after <= 30,
          'shown again, it draws with no catch-up: ' + after + ' frames in the browser\'s first 30');
    const clicked = await canvas.screenshot({type: 'png'});
    check(!clicked.equals(start), 'the click made while hidden has been handled');
    // The same square again: the board is as it started, so the hidden
    // click was handled once.
    await page.mouse.click(box.x + 185, box.y + 54);
    await frames(page, 5);
    const again = await canvas.screenshot({type: 'png'});
    check(again.equals(start), 'and handled once: a second click on it undoes it');
    const errors = pageErrors(lines);
    check(errors.length === 0, 'no errors on the page: ' + JSON.stringify(errors));
  } finally {
    await browser.close();
  }
}

async function main() {
  const [webBuild] = process.argv.slice(2);
  if (!webBuild) return usage('node page_states_test.cjs WEB_BUILD');
  const server = await serve(webBuild);
  try {
    await withoutWebGL(server.url + 'index.html');
    await withoutWebAssembly(server.url + 'index.html');
    await fromDisk(webBuild);
    await withoutRunTime(webBuild);
    await strictPolicy(webBuild);
    await statusLine(server.url + 'index.html');
    await highDpi(server.url + 'index.html');
    await hidden(server.url + 'index.html');
  } finally {
    await server.close();
  }
  return verdict(failed());
}

runCommand(main);
