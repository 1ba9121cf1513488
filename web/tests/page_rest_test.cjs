// The game's page at rest, in headless Chromium:
//   - left alone, the game stops asking for animation frames once its frame
//     no longer changes: none in 4 s;
//   - a click on square F after that rest plays at once: within two of the
//     browser's frames the board on screen has turned F and its four
//     neighbours (pixels read back) and the trace line 5 is written;
//   - every frame that differs is drawn, in order: the status line's text
//     goes from the instructions to the letter F, shown by one frame alone,
//     and back to the instructions;
//   - then the game rests again;
//   - a key pressed at rest acts as well: R wraps the board again;
//   - the game tells the page, once, where it draws each square
//     (Module.onBoardSquares), and the page's squares lie there: the
//     colours read back at their centres are the board's; the window and
//     its client area the game opens are the sizes page_contract.js names;
//   - the game reports to the page (Module.onGameReport) after the first
//     pass and after each pass that changed anything alone: the board, the
//     frame's text, the square played and the reset, known from the game;
//   - hidden and shown again, the game draws again and then rests.
//
//   node page_rest_test.cjs WEB_BUILD
//
// WEB_BUILD holds index.html and the game's .js and .wasm.
'use strict';
const {
  serve, launch, openPage, frames, countPageFrames, pngToRgb, windowCanvas, pageErrors,
  squareCentres,
} = require('./browser.cjs');
const {usage, verdict, checks, runCommand} = require('./command.cjs');

const {check, failed} = checks();

const REST_MS = 4000;
const INSTRUCTIONS = 'Instructions: click squares to unwrap the candy bar.\n' +
                     'Press R to reset the game, or Q to quit';
const WRAPPED = 0x808080, UNWRAPPED = 0xcc9966;
// The centre of each of the page's squares in client pixels, A to P.
let centres = [];
const squareAt = (letter) => centres[letter.charCodeAt(0) - 65];

const pause = (page, ms) => page.evaluate((t) => new Promise((r) => setTimeout(r, t)), ms);
const pageFrames = (page) => page.evaluate(() => window.pageFrames.count);

// The colour of each square's centre on screen, by letter. (A screenshot
// that captures beyond the viewport resizes the page for a moment, which
// would wake the game.)
async function board(canvas) {
  const png = await canvas.screenshot({type: 'png', captureBeyondViewport: false});
  const shot = pngToRgb(Buffer.from(png));
  const colours = {};
  for (const letter of 'ABCDEFGHIJKLMNOP') {
    const at = squareAt(letter);
    colours[letter] = shot.rgb.readUIntBE((at.y * shot.width + at.x) * 3, 3);
  }
  return colours;
}

const unwrapped = (colours) => Object.keys(colours).filter((l) => colours[l] === UNWRAPPED);

async function main() {
  const [webBuild] = process.argv.slice(2);
  if (!webBuild) return usage('node page_rest_test.cjs WEB_BUILD');
  const server = await serve(webBuild);
  const browser = await launch();
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    await countPageFrames(page);
    // What the game tells the page, from the start, recorded on the way to
    // the page's own handlers on the Module it makes.
    await page.evaluateOnNewDocument(() => {
      window.told = {squares: [], reports: []};
      let module;
      Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (value) => {
          module = value;
          // The run time sets Module to the page's object again.
          if (!value || value.recorded) return;
          value.recorded = true;
          for (const [name, list] of [['onBoardSquares', 'squares'], ['onGameReport', 'reports']]) {
            const handler = value[name];
            value[name] = (what) => {
              window.told[list].push(JSON.parse(JSON.stringify(what)));
              handler(what);
            };
          }
        },
      });
    });
    await page.goto(server.url + 'index.html');
    const canvas = await windowCanvas(page);
    await page.waitForFunction(() => window.pageFrames.count > 0, {polling: 50});
    await frames(page, 5);
    centres = await squareCentres(page);
    const sizes = await page.evaluate(() => {
      const c = document.querySelector('canvas.win32-client');
      const w = document.querySelector('.win32-window');
      const squares = window.told.squares;
      const last = squares.length === 1 ? squares[0][15] : {};
      return {contract: PageContract, canvas: {width: c.width, height: c.height},
              window: {width: w.offsetWidth, height: w.offsetHeight}, told: squares.length,
              board: {width: last.x + last.width, height: (last.y + last.height)}};
    });
    check(JSON.stringify(sizes.canvas) === JSON.stringify(sizes.contract.CLIENT_SIZE) &&
          JSON.stringify(sizes.window) === JSON.stringify(sizes.contract.WINDOW_SIZE) &&
          sizes.told === 1 && Math.abs(sizes.board.width - sizes.canvas.width) < 1e-3 &&
          sizes.board.height < sizes.canvas.height,
          'the game opens the window and client area page_contract.js names, and tells the page ' +
          'its squares once, over the client area: ' + JSON.stringify(sizes));
    const reportsFrom = (n) => page.evaluate((from) => window.told.reports.slice(from), n);
    const textOf = (n) => (n === INSTRUCTIONS ? 'the instructions' : JSON.stringify(n));
    const start = await board(canvas);
    check(unwrapped(start).length === 0 &&
              Object.values(start).every((c) => c === WRAPPED),
          'the board starts wrapped: ' + JSON.stringify(start));

    const rested = await pageFrames(page);
    await pause(page, REST_MS);
    const duringRest = (await pageFrames(page)) - rested;
    check(duringRest === 0, 'left alone, no animation frames in ' + REST_MS / 1000 + ' s (' +
                                duringRest + ')');

    const box = await canvas.boundingBox();
    const f = squareAt('F');
    const before = lines.length;
    await page.mouse.click(box.x + f.x, box.y + f.y);
    await frames(page, 2);
    const traced = lines.slice(before).some((l) => l.type === 'log' && l.text === '5');
    const played = await board(canvas);
    check(JSON.stringify(unwrapped(played)) === JSON.stringify(['B', 'E', 'F', 'G', 'J']),
          'a click on F after the rest plays at once: within two frames the squares unwrapped ' +
              'on screen are ' + JSON.stringify(unwrapped(played)));
    check(traced, 'and the trace line 5 is written in them');

    await frames(page, 10);
    const texts = (await reportsFrom(1)).map((r) => r.text);
    check(JSON.stringify(texts) === JSON.stringify(['F', INSTRUCTIONS]),
          'every frame that differs is drawn: the status line went ' +
          texts.map(textOf).join(', '));

    const afterPlay = await pageFrames(page);
    await pause(page, 1000);
    const again = (await pageFrames(page)) - afterPlay;
    check(again === 0, 'then it rests again: ' + again + ' frames in 1 s');

    await page.keyboard.press('r');
    await frames(page, 2);
    check(unwrapped(await board(canvas)).length === 0, 'R pressed at rest wraps the board again');

    // R again, on a board already wrapped: a reset all the same.
    await page.keyboard.press('r');
    await frames(page, 5);

    // Bit n for square n wrapped: F (5) turned B (1), E (4), F, G (6), J (9).
    const afterF = 0xFFFF & ~(1 << 1 | 1 << 4 | 1 << 5 | 1 << 6 | 1 << 9);
    const report = (board, text, played, reset) => ({board, text, played, reset});
    const expected = [
      report(0xFFFF, INSTRUCTIONS, [], false), report(afterF, 'F', [5], false),
      report(afterF, INSTRUCTIONS, [], false), report(0xFFFF, INSTRUCTIONS, [], true),
      report(0xFFFF, INSTRUCTIONS, [], true),
    ];
    const reports = await reportsFrom(0);
    const shown = (list) => list.map((r) => JSON.stringify({...r, text: textOf(r.text)})).join(', ');
    check(JSON.stringify(reports) === JSON.stringify(expected),
          'the game reported after the first pass and each pass that changed anything: ' +
          shown(reports) + (JSON.stringify(reports) === JSON.stringify(expected) ? '' :
                                '\n  expected: ' + shown(expected)));

    // Hidden behind another tab and shown again: the game draws once more
    // (a page shown may need its picture again), and rests.
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden, {timeout: 10000});
    const hiddenAt = await pageFrames(page);
    await other.close();
    await page.bringToFront();
    await page.waitForFunction(() => !document.hidden, {timeout: 10000});
    await frames(page, 10);
    const shownAt = await pageFrames(page);
    await pause(page, 1000);
    const afterShown = (await pageFrames(page)) - shownAt;
    check(shownAt > hiddenAt && afterShown === 0,
          'hidden and shown again, the game drew ' + (shownAt - hiddenAt) + ' frames, then ' +
          afterShown + ' in 1 s');

    const errors = pageErrors(lines);
    check(errors.length === 0, 'no errors on the page: ' + JSON.stringify(errors));
  } finally {
    await browser.close();
    await server.close();
  }
  return verdict(failed());
}

runCommand(main);
