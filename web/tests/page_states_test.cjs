// The game's page when the browser is not the usual one:
//   - a browser without WebGL: the page says so in place of the window, the
//     program ends with status 1 and one line on the console, as a start-up
//     failure does on the desktop;
//   - the page hidden behind another tab: the game draws no frames while it
//     is hidden, a click made meanwhile is handled once when it shows again,
//     and it comes back at one frame per browser frame, with no catch-up.
//
//   node page_states_test.cjs WEB_BUILD
//
// WEB_BUILD holds index.html and the game's .js and .wasm.
'use strict';
const {serve, launch, openPage, exitStatus} = require('./browser.cjs');

let failures = 0;
function check(ok, what) {
  if (ok) {
    console.log('ok: ' + what);
  } else {
    console.error('FAIL: ' + what);
    ++failures;
  }
}

function frames(page, count) {
  return page.evaluate((n) => new Promise((resolve) => {
    const next = () => (--n <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

const swaps = (page) => page.evaluate(() => Module.frameStats.frames);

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

async function hidden(url) {
  const browser = await launch();
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    await page.goto(url);
    const canvas = await page.waitForSelector('canvas.win32-client', {timeout: 30000});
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
    const shown = await swaps(page);
    await frames(page, 30);
    const after = (await swaps(page)) - shown;
    check(after >= 25 && after <= 31,
          'shown again, one frame per browser frame: ' + after + ' in 30');
    const clicked = await canvas.screenshot({type: 'png'});
    check(!clicked.equals(start), 'the click made while hidden has been handled');
    // The same square again: the board is as it started, so the hidden
    // click was handled once.
    await page.mouse.click(box.x + 185, box.y + 54);
    await frames(page, 5);
    const again = await canvas.screenshot({type: 'png'});
    check(again.equals(start), 'and handled once: a second click on it undoes it');
    const errors = lines.filter((l) => l.type === 'error' || l.type === 'pageerror');
    check(errors.length === 0, 'no errors on the page: ' + JSON.stringify(errors));
  } finally {
    await browser.close();
  }
}

async function main() {
  const [webBuild] = process.argv.slice(2);
  if (!webBuild) {
    console.error('usage: node page_states_test.cjs WEB_BUILD');
    return 2;
  }
  const server = await serve(webBuild);
  try {
    await withoutWebGL(server.url + 'index.html');
    await hidden(server.url + 'index.html');
  } finally {
    await server.close();
  }
  console.log(failures === 0 ? 'PASS' : failures + ' failures');
  return failures === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (error) => {
  console.error(error);
  process.exit(1);
});
