// Shared by the browser tests and the benchmark: a static file server on
// the loopback interface for a build folder, and Debian's Chromium, headless,
// driven through the DevTools protocol by puppeteer-core (from the folder in
// BRIMBLEWICK_NODE_MODULES, which ./test.sh fills in the user's cache).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const modules = process.env.BRIMBLEWICK_NODE_MODULES;
if (!modules) {
  console.error('BRIMBLEWICK_NODE_MODULES must name the folder that holds puppeteer-core');
  process.exit(2);
}
const puppeteer = require(path.join(modules, 'puppeteer-core'));

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
};

// Serves the files of root (and nothing above it) on 127.0.0.1, on a free
// port. Resolves to {url, close}.
function serve(root) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.resolve(base, '.' + name);
    if (!file.startsWith(base + path.sep)) {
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
      });
      response.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: 'http://127.0.0.1:' + server.address().port + '/',
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// Headless Chromium with WebGL drawn by SwiftShader, and none of the
// browser's own traffic (updates, metrics, sync). The sandbox needs user
// namespaces that root is not given, so root runs without it. extraArgs
// go to Chromium after these.
function launch(extraArgs = []) {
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
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...extraArgs);
  return puppeteer.launch({
    executablePath: process.env.BRIMBLEWICK_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
  });
}

// A page at 1:1 pixels, whose console lines and errors go to lines (and
// to this process's output when echo is set).
async function openPage(browser, lines, echo) {
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 700, deviceScaleFactor: 1});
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

// Waits for the program in the page to end; its exit status as a string.
async function exitStatus(page, timeoutMs) {
  await page.waitForFunction(() => document.body.dataset.exitStatus !== undefined,
                             {timeout: timeoutMs, polling: 50});
  return page.evaluate(() => document.body.dataset.exitStatus);
}

module.exports = {serve, launch, openPage, exitStatus};
