// Shared by the browser tests and the benchmark: a static file server on
// the loopback interface for a build folder, Debian's Chromium, headless,
// driven through the DevTools protocol by puppeteer-core (from the folder in
// BRIMBLEWICK_NODE_MODULES, which ./test.sh fills in the user's cache), and
// the pixels of its screenshots.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const vm = require('vm');
const zlib = require('zlib');

const modules = process.env.BRIMBLEWICK_NODE_MODULES;
if (!modules) {
  console.error('BRIMBLEWICK_NODE_MODULES must name the folder that holds puppeteer-core');
  process.exit(2);
}
const puppeteer = require(path.join(modules, 'puppeteer-core'));

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// The policy a strict site serves its pages with.
const STRICT_POLICY =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; base-uri 'none'";

// Serves the files of root (and nothing above it) on 127.0.0.1, on a free
// port or the one given. options.headers go with every response;
// options.files maps a request's path to another file. Resolves to {url,
// port, requests (the paths asked for, in order), close}; close drops the
// open connections too, as a server gone does. options.rewrite(name, data),
// when given, returns what is sent for the file at path name in place of its
// contents data (a Buffer).
function serve(root, options = {}) {
  const base = path.resolve(root);
  const requests = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    requests.push(name);
    const file = (options.files || {})[name] || path.resolve(base, '.' + name);
    if (!(options.files || {})[name] && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': CONTENT_TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
        ...options.headers,
      });
      response.end(options.rewrite ? options.rewrite(name, data) : data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port || 0, '127.0.0.1', () => {
      resolve({
        url: 'http://127.0.0.1:' + server.address().port + '/',
        port: server.address().port,
        requests,
        close: () => new Promise((done) => {
          server.close(done);
          server.closeAllConnections();
        }),
      });
    });
  });
}

// Headless Chromium with WebGL drawn by SwiftShader, and none of the
// browser's own traffic (updates, metrics, sync): what the switches do not
// turn off (its update check, the time, its account servers) finds no host
// but localhost and 127.0.0.1, where the pages are served. The sandbox needs
// user namespaces that root is not given, so root runs without it.
// extraArgs go to Chromium after these; options.scrollbars shows the
// page's scrollbars as a desktop browser does (puppeteer hides them).
function launch(extraArgs = [], options = {}) {
  const args = [
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-default-apps',
    '--disable-sync',
    '--metrics-recording-only',
    '--no-default-browser-check',
    '--no-first-run',
    '--disable-features=MediaRouter,OptimizationHints,Translate',
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...extraArgs);
  return puppeteer.launch({
    executablePath: process.env.BRIMBLEWICK_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    ignoreDefaultArgs: options.scrollbars ? ['--hide-scrollbars'] : [],
  });
}

// What the page and the game hand each other (page_contract.js in the
// build folder): the window's and the client area's sizes, say.
function pageContract(webBuild) {
  const sandbox = {};
  vm.runInNewContext(fs.readFileSync(path.join(webBuild, 'page_contract.js'), 'utf8'), sandbox);
  return sandbox.PageContract;
}

// The centre of each of the page's squares (#board's buttons, A to P) in
// the client pixels of the game's window, as the page lays them over it
// where the game says it draws them; [] before it has.
function squareCentres(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('canvas.win32-client');
    if (!canvas) return [];
    const box = canvas.getBoundingClientRect();
    return [...document.querySelectorAll('#board button')].map((square) => {
      const r = square.getBoundingClientRect();
      return {x: Math.floor((r.left + r.width / 2 - box.left) * canvas.width / box.width),
              y: Math.floor((r.top + r.height / 2 - box.top) * canvas.height / box.height)};
    });
  });
}

// A page at 1:1 pixels, whose console lines and errors go to lines (and
// to this process's output when echo is set).
async function openPage(browser, lines, echo) {
  const page = await browser.newPage();
  await page.setViewport({width: 960, height: 720, deviceScaleFactor: 1});
  page.on('console', (message) => {
    const text = message.text();
    lines.push({type: message.type(), text});
    if (echo) (message.type() === 'error' ? process.stderr : process.stdout).write(text + '\n');
  });
  page.on('pageerror', (error) => {
    lines.push({type: 'pageerror', text: String(error)});
    process.stderr.write('page error: ' + error + '\n');
  });
  return page;
}

// The canvas of the first window the layer puts on the page (its client
// area), once it is there; rejects after 30 s.
function windowCanvas(page) {
  return page.waitForSelector('canvas.win32-client', {timeout: 30000});
}

// The errors the page reported: console errors and uncaught exceptions.
function pageErrors(lines) {
  return lines.filter((l) => l.type === 'error' || l.type === 'pageerror');
}

// Resolves after the page's next `count` animation frames.
function frames(page, count) {
  return page.evaluate((n) => new Promise((resolve) => {
    const frame = window.testAnimationFrame || requestAnimationFrame;
    const next = () => (--n <= 0 ? resolve() : frame(next));
    frame(next);
  }), count);
}

// Counts the animation frames the page's own scripts run (the game's
// passes, whose loop the browser drives), from before the page loads:
// window.pageFrames holds the number of their callbacks and the time they
// took, in ms, and when the page first asked for one (0 until then; a
// program asks once its first frame is drawn). The tests' and the
// benchmark's own waits (frames() above) use the browser's
// requestAnimationFrame, kept as window.testAnimationFrame, and are not
// counted.
// (pageFrameCounter is that counter as a script of its own, to run before
// the page's, for an engine without evaluateOnNewDocument.)
function pageFrameCounter() {
  const frame = window.requestAnimationFrame.bind(window);
  const counted = window.pageFrames = {count: 0, ms: 0, first: 0};
  window.testAnimationFrame = frame;
  window.requestAnimationFrame = (callback) => {
    if (counted.first === 0) counted.first = performance.now();
    return frame((time) => {
      const start = performance.now();
      ++counted.count;
      try {
        callback(time);
      } finally {
        counted.ms += performance.now() - start;
      }
    });
  };
}

function countPageFrames(page) {
  return page.evaluateOnNewDocument(pageFrameCounter);
}

// Waits for the program in the page to end; its exit status as a string.
async function exitStatus(page, timeoutMs) {
  await page.waitForFunction(() => document.body.dataset.exitStatus !== undefined,
                             {timeout: timeoutMs, polling: 50});
  return page.evaluate(() => document.body.dataset.exitStatus);
}

// The RGB bytes of an 8-bit RGB or RGBA PNG without interlacing, top row
// first: what Chromium's screenshots are.
function pngToRgb(png) {
  let offset = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6))
        throw new Error('unexpected PNG format');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? rows[y * stride + i - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[y * stride + i] = value & 0xFF;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let p = 0; p < width * height; ++p)
    rows.copy(rgb, p * 3, p * channels, p * channels + 3);
  return {width, height, rgb};
}

module.exports = {
  STRICT_POLICY, serve, launch, openPage, windowCanvas, pageErrors, frames, countPageFrames,
  pageFrameCounter, exitStatus, pngToRgb, pageContract, squareCentres,
};
