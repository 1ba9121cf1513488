// Plays one script on the desktop game under Xvfb and on the browser build
// in headless Chromium, and passes when every step left the same frame,
// pixel for pixel, and the same standard output, and both runs ended with
// the same exit status.
//
//   node play_comparison_test.cjs SCRIPT WEB_BUILD WITH_XVFB RECORDER
//
// SCRIPT is a play (plays/*.txt); WEB_BUILD holds index.html and the game's
// .js and .wasm; the desktop run is RECORDER under WITH_XVFB.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, launch, openPage, exitStatus, pngToRgb, windowCanvas, pageErrors, pageContract} =
    require('./browser.cjs');
const {usage, verdict, runCommand} = require('./command.cjs');

// The client area both games draw, as the page and the game agree on it.
let WIDTH = 0, HEIGHT = 0;

function readScript(file) {
  return fs.readFileSync(file, 'utf8').split('\n')
      .map((line) => line.replace(/#.*/, '').trim().split(/\s+/))
      .filter((words) => words[0] !== '')
      .map(([verb, a, b]) => ({verb, x: Number(a), y: Number(b), key: a}));
}

// Runs the desktop game through the recorder under its own Xvfb.
function playOnDesktop(script, withXvfb, recorder) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'brimblewick-desktop-'));
  execFileSync(withXvfb, [recorder, script, dir], {stdio: 'inherit', timeout: 180000});
  const steps = readScript(script).length - 1;
  const frames = [], outputs = [];
  for (let i = 1; i <= steps; ++i) {
    frames.push(fs.readFileSync(path.join(dir, 'step-' + i + '.rgb')));
    outputs.push(fs.readFileSync(path.join(dir, 'step-' + i + '.out'), 'utf8'));
  }
  const result = {
    frames, outputs,
    finalOutput: fs.readFileSync(path.join(dir, 'final.out'), 'utf8'),
    exit: fs.readFileSync(path.join(dir, 'exit'), 'utf8').trim(),
  };
  fs.rmSync(dir, {recursive: true});
  return result;
}

function waitForFrames(page, count) {
  return page.evaluate((n) => new Promise((resolve) => {
    const next = () => (--n <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

// The canvas's frame once the game has handled the input and shown a few
// frames since, taken until two screenshots agree.
async function settledFrame(page, canvas) {
  let last = null;
  for (let attempt = 0; attempt < 50; ++attempt) {
    await waitForFrames(page, 3);
    const shot = pngToRgb(Buffer.from(await canvas.screenshot({type: 'png'})));
    if (shot.width !== WIDTH || shot.height !== HEIGHT)
      throw new Error('the canvas is ' + shot.width + ' x ' + shot.height);
    if (last && shot.rgb.equals(last)) return shot.rgb;
    last = shot.rgb;
  }
  return last;
}

// The game's standard output in the page: its console.log lines.
function standardOutput(lines) {
  return lines.filter((l) => l.type === 'log').map((l) => l.text + '\n').join('');
}

async function playInBrowser(script, webBuild) {
  const actions = readScript(script);
  const server = await serve(webBuild);
  const browser = await launch();
  const lines = [];
  const result = {frames: [], outputs: []};
  try {
    const page = await openPage(browser, lines, false);
    await page.goto(server.url + 'index.html');
    const canvas = await windowCanvas(page);
    const box = await canvas.boundingBox();
    result.title = await page.evaluate(() => document.querySelector('.win32-title').textContent);
    await settledFrame(page, canvas);
    for (let i = 0; i < actions.length; ++i) {
      const a = actions[i];
      if (a.verb === 'click') await page.mouse.click(box.x + a.x, box.y + a.y);
      else if (a.verb === 'key') await page.keyboard.press(a.key === 'escape' ? 'Escape' : a.key);
      else if (a.verb === 'close') await page.click('.win32-close');
      if (i + 1 === actions.length) break;
      result.frames.push(await settledFrame(page, canvas));
      result.outputs.push(standardOutput(lines));
    }
    result.exit = await exitStatus(page, 30000);
    result.finalOutput = standardOutput(lines);
    result.notice = await page.evaluate(() => document.getElementById('notice-text').textContent);
    result.errors = pageErrors(lines);
  } finally {
    await browser.close();
    await server.close();
  }
  return result;
}

function differences(a, b) {
  let count = 0, first = -1;
  for (let p = 0; p < WIDTH * HEIGHT; ++p) {
    if (a[p * 3] !== b[p * 3] || a[p * 3 + 1] !== b[p * 3 + 1] || a[p * 3 + 2] !== b[p * 3 + 2]) {
      if (first < 0) first = p;
      ++count;
    }
  }
  return {count, first};
}

function describePixel(rgb, p) {
  return '(' + rgb[p * 3] + ', ' + rgb[p * 3 + 1] + ', ' + rgb[p * 3 + 2] + ')';
}

async function main() {
  const [script, webBuild, withXvfb, recorder] = process.argv.slice(2);
  if (!recorder)
    return usage('node play_comparison_test.cjs SCRIPT WEB_BUILD WITH_XVFB RECORDER');
  ({width: WIDTH, height: HEIGHT} = pageContract(webBuild).CLIENT_SIZE);
  const actions = readScript(script);
  const desktop = playOnDesktop(script, withXvfb, recorder);
  const web = await playInBrowser(script, webBuild);
  let failures = 0;
  const fail = (text) => {
    console.error('FAIL: ' + text);
    ++failures;
  };
  for (let i = 0; i < actions.length - 1; ++i) {
    const what = 'after step ' + (i + 1) + ' (' + actions[i].verb + ' ' +
                 (actions[i].verb === 'click' ? actions[i].x + ' ' + actions[i].y : actions[i].key || '') + ')';
    if (desktop.outputs[i] !== web.outputs[i])
      fail(what + ': standard output ' + JSON.stringify(web.outputs[i]) + ', desktop ' +
           JSON.stringify(desktop.outputs[i]));
    const d = differences(desktop.frames[i], web.frames[i]);
    if (d.count > 0) {
      fail(what + ': ' + d.count + ' of ' + WIDTH * HEIGHT + ' pixels differ; the first at (' +
           d.first % WIDTH + ', ' + Math.floor(d.first / WIDTH) + '): browser ' +
           describePixel(web.frames[i], d.first) + ', desktop ' +
           describePixel(desktop.frames[i], d.first));
    } else {
      console.log(what + ': same output, same ' + WIDTH + ' x ' + HEIGHT + ' frame');
    }
  }
  if (desktop.finalOutput !== web.finalOutput)
    fail('final output ' + JSON.stringify(web.finalOutput) + ', desktop ' +
         JSON.stringify(desktop.finalOutput));
  if (desktop.exit !== web.exit)
    fail('exit status ' + web.exit + ', desktop ' + desktop.exit);
  else
    console.log('both ended with exit status ' + web.exit);
  if (web.title !== 'Brimblewick')
    fail('the caption says "' + web.title + '"');
  if (web.exit === '0' && !/game is over/.test(web.notice))
    fail('the page says "' + web.notice + '" once the game has ended');
  for (const e of web.errors) fail('the page reported: ' + e.text);
  return verdict(failures);
}

runCommand(main);
