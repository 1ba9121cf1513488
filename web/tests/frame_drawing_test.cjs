// What each of the game's frames sends to WebGL, counted by wrapping every
// method of the page's WebGL contexts before the game starts:
//   - a frame that is the one on screen sends nothing, and the canvas keeps
//     showing it;
//   - a frame that changes (a click) is drawn in a few calls: one buffer
//     upload and one draw;
//   - the frame is drawn again, the same, once the drawing buffer may have
//     lost it: the context lost and restored, the canvas's size set, the
//     page hidden and shown again; and then sends nothing again.
//
//   node frame_drawing_test.cjs WEB_BUILD
//
// WEB_BUILD holds index.html and the game's .js and .wasm.
'use strict';
const {
  serve, launch, openPage, frames, countPageFrames, pngToRgb, windowCanvas, pageErrors,
} = require('./browser.cjs');
const {usage, verdict, runCommand} = require('./command.cjs');

// The most calls a changed frame makes, and of them draws and uploads.
const CALLS_A_CHANGED_FRAME = 4;

let failures = 0;
function check(ok, what) {
  if (ok) {
    console.log('ok: ' + what);
  } else {
    console.error('FAIL: ' + what);
    ++failures;
  }
}

// Counts, in the page, every call of a WebGL 1 context's methods by name.
function countWebGlCalls() {
  window.webglCalls = {};
  const proto = WebGLRenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const descriptor = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof descriptor.value !== 'function' || name === 'constructor') continue;
    const original = descriptor.value;
    proto[name] = function(...args) {
      window.webglCalls[name] = (window.webglCalls[name] || 0) + 1;
      return original.apply(this, args);
    };
  }
}

// Starts counting, in the page, the WebGL calls made in each of the
// browser's animation frames from now on (at most one pass of the game's
// each); what comes next (a click, say) is counted from its first frame.
function startCounting(page) {
  return page.evaluate(() => {
    window.webglCalls = {};
    const counting = window.counting = {perFrame: [], byName: window.webglCalls};
    let last = 0;
    const total = () => Object.values(counting.byName).reduce((a, b) => a + b, 0);
    const next = () => {
      if (window.counting !== counting) return;
      counting.perFrame.push(total() - last);
      last = total();
      window.testAnimationFrame(next);
    };
    window.testAnimationFrame(next);
  });
}

// The calls counted by name over the first `frames` animation frames since
// counting started, and the number in each frame.
async function countedCalls(page, frames) {
  await page.waitForFunction((n) => window.counting.perFrame.length >= n,
                             {polling: 'raf', timeout: 10000}, frames);
  return page.evaluate((n) => {
    const counting = window.counting;
    window.counting = null;
    return {byName: {...counting.byName}, perFrame: counting.perFrame.slice(0, n)};
  }, frames);
}

const sum = (values) => values.reduce((a, b) => a + b, 0);
const describe = (calls) => JSON.stringify(calls.byName) + ', by frame ' +
                            JSON.stringify(calls.perFrame);

async function shot(canvas) {
  return pngToRgb(Buffer.from(await canvas.screenshot({type: 'png'}))).rgb;
}

// After `action`, which may lose the frame on screen: the frames from then
// on draw it again and then send nothing, and it looks as before.
async function drawnAgain(page, canvas, before, what, action) {
  await startCounting(page);
  await action();
  const calls = await countedCalls(page, 20);
  const drawing = calls.perFrame.filter((n) => n > 0).length;
  check(drawing >= 1 && calls.perFrame.slice(-5).every((n) => n === 0),
        what + ': drawn again, then nothing: ' + describe(calls));
  check((await shot(canvas)).equals(before), what + ': the same frame is on screen');
}

async function main() {
  const [webBuild] = process.argv.slice(2);
  if (!webBuild) return usage('node frame_drawing_test.cjs WEB_BUILD');
  const server = await serve(webBuild);
  const browser = await launch();
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    await page.evaluateOnNewDocument(countWebGlCalls);
    await countPageFrames(page);
    await page.goto(server.url + 'index.html');
    const canvas = await windowCanvas(page);
    await page.waitForFunction(() => window.pageFrames.count > 0, {polling: 50});
    await frames(page, 10);
    const start = await shot(canvas);

    await startCounting(page);
    const alone = await countedCalls(page, 30);
    check(sum(alone.perFrame) === 0, '30 frames left alone send nothing: ' + describe(alone));
    // And with the pointer moving over the window, every frame a pass
    // whose frame is the one on screen.
    const box = await canvas.boundingBox();
    await startCounting(page);
    for (let i = 0; i < 10; ++i) {
      await page.mouse.move(box.x + 100 + i * 10, box.y + 200);
      await frames(page, 1);
    }
    const moving = await countedCalls(page, 10);
    check(sum(moving.perFrame) === 0, 'nor do frames with the pointer moving: ' + describe(moving));
    check((await shot(canvas)).equals(start), 'and the canvas still shows the frame');
    const colours = new Set();
    for (let i = 0; i < start.length; i += 3) colours.add(start.readUIntBE(i, 3));
    check(colours.size >= 3, 'which is the game\'s (' + colours.size + ' colours), not an empty one');

    // A click on the first square: that frame shows the board turned and
    // the square's letter, the next one the board with the instructions.
    await startCounting(page);
    await page.mouse.click(box.x + 62, box.y + 54);
    const clicked = await countedCalls(page, 10);
    const changed = clicked.perFrame.filter((n) => n > 0);
    const draws = (clicked.byName.drawArrays || 0) + (clicked.byName.drawElements || 0);
    const uploads = (clicked.byName.bufferData || 0) + (clicked.byName.bufferSubData || 0);
    check(changed.length === 2 && changed.every((n) => n <= CALLS_A_CHANGED_FRAME) &&
              draws <= changed.length && uploads <= changed.length + 1,
          'a click changes two frames, each drawn in at most ' + CALLS_A_CHANGED_FRAME +
              ' calls with one draw and one upload: ' + describe(clicked));
    const played = await shot(canvas);
    check(!played.equals(start), 'and the board on screen has turned');

    await drawnAgain(page, canvas, played, 'the context lost and restored', async () => {
      const lost = await page.evaluate(() => {
        const gl = document.querySelector('canvas.win32-client').getContext('webgl');
        window.loseContext = gl.getExtension('WEBGL_lose_context');
        window.loseContext.loseContext();
        return gl.isContextLost();
      });
      check(lost, 'the context is lost');
      await frames(page, 10);
      await page.evaluate(() => window.loseContext.restoreContext());
    });

    await drawnAgain(page, canvas, played, 'the canvas\'s width set', () => page.evaluate(() => {
      const c = document.querySelector('canvas.win32-client');
      c.width = c.width;
    }));

    await drawnAgain(page, canvas, played, 'the page hidden and shown again', async () => {
      const other = await browser.newPage();
      await other.bringToFront();
      await page.waitForFunction(() => document.hidden, {timeout: 10000});
      await other.close();
      await page.bringToFront();
      await page.waitForFunction(() => !document.hidden, {timeout: 10000});
    });

    const errors = pageErrors(lines);
    check(errors.length === 0, 'no errors on the page: ' + JSON.stringify(errors));
  } finally {
    await browser.close();
    await server.close();
  }
  return verdict(failures);
}

runCommand(main);
