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
//   - the page learns the board (Module.onBoardState) on the first pass and
//     at each change alone: all wrapped, F's five squares unwrapped, all
//     wrapped again.
//
//   node page_rest_test.cjs WEB_BUILD
//
// WEB_BUILD holds index.html and the game's .js and .wasm.
'use strict';
const {
  serve, launch, openPage, frames, countPageFrames, pngToRgb, windowCanvas, pageErrors,
} = require('./browser.cjs');
const {usage, verdict, checks, runCommand} = require('./command.cjs');

const {check, failed} = checks();

const REST_MS = 4000;
const INSTRUCTIONS = 'Instructions: click squares to unwrap the candy bar.\n' +
                     'Press R to reset the game, or Q to quit';
const WRAPPED = 0x808080, UNWRAPPED = 0xcc9966;
// The centre of each square in client pixels, by letter: the 494 x 462
// client area shows the 800 x 425 drawing units, whose cells are 200 x 100
// from the top left.
const squareAt = (letter) => {
  const n = letter.charCodeAt(0) - 65;
  return {x: Math.floor((n % 4 * 200 + 100) * 494 / 800),
          y: Math.floor((Math.floor(n / 4) * 100 + 50) * 462 / 425)};
};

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
    // The board as the page learns it, from the start: onBoardState set on
    // the Module the page makes.
    await page.evaluateOnNewDocument(() => {
      window.boardReports = [];
      let module;
      Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (value) => {
          module = value;
          if (value) value.onBoardState = (mask) => window.boardReports.push(mask);
        },
      });
    });
    await page.goto(server.url + 'index.html');
    const canvas = await windowCanvas(page);
    await page.waitForFunction(() => window.pageFrames.count > 0, {polling: 50});
    // The status line's text as each frame hands it on, from now on.
    await page.evaluate(() => {
      const show = Module.onFrameText;
      window.frameTexts = [];
      Module.onFrameText = (text) => {
        window.frameTexts.push(text);
        show(text);
      };
    });
    await frames(page, 5);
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
    const texts = await page.evaluate(() => window.frameTexts);
    check(JSON.stringify(texts) === JSON.stringify(['F', INSTRUCTIONS]),
          'every frame that differs is drawn: the status line went ' + JSON.stringify(texts));

    const afterPlay = await pageFrames(page);
    await pause(page, 1000);
    const again = (await pageFrames(page)) - afterPlay;
    check(again === 0, 'then it rests again: ' + again + ' frames in 1 s');

    await page.keyboard.press('r');
    await frames(page, 2);
    check(unwrapped(await board(canvas)).length === 0, 'R pressed at rest wraps the board again');

    // Bit n for square n wrapped: F (5) turned B (1), E (4), F, G (6), J (9).
    const afterF = 0xFFFF & ~(1 << 1 | 1 << 4 | 1 << 5 | 1 << 6 | 1 << 9);
    const reports = await page.evaluate(() => window.boardReports);
    check(JSON.stringify(reports) === JSON.stringify([0xFFFF, afterF, 0xFFFF]),
          'the page learnt the board at the start and at each change: ' + JSON.stringify(reports));

    const errors = pageErrors(lines);
    check(errors.length === 0, 'no errors on the page: ' + JSON.stringify(errors));
  } finally {
    await browser.close();
    await server.close();
  }
  return verdict(failed());
}

runCommand(main);
