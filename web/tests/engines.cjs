// The three browser engines the page's tests play in, behind one interface,
// so that one suite runs in each: Debian's Chromium, headless, over the
// DevTools protocol and Firefox ESR over WebDriver BiDi, both driven by
// puppeteer-core (browser.cjs), and WebKitGTK's MiniBrowser, driven by
// WebKitWebDriver over plain W3C WebDriver through the small client below.
// Firefox and WebKitGTK draw WebGL only with a display: they run under the
// X server of tests/with-xvfb.sh. Every input is the engine's own: the
// protocol's mouse and key actions, never events made by a script.
//
// None of the three reaches the network on its own (updates, telemetry,
// experiments, accounts): each is given a proxy on the loopback interface
// that answers nothing and keeps what was asked of it (noNetwork), and the
// pages it loads, which are served on 127.0.0.1, go past any proxy as
// loopback addresses do. Firefox and WebKitGTK ask that proxy nothing;
// Debian's Chromium, despite browser.cjs's switches, still asks for its
// update check, the time and its account servers.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');
const {launch: launchChromium} = require('./browser.cjs');

const puppeteer = require(path.join(process.env.BRIMBLEWICK_NODE_MODULES, 'puppeteer-core'));

const ENGINES = ['chromium', 'firefox', 'webkit'];

// A test stopped (as CTest stops one past its time) exits, so that the
// engines it started go with it.
process.once('SIGTERM', () => process.exit(143));

// A proxy on 127.0.0.1 that refuses every request and keeps each one's
// target: {port, requests, close}.
function noNetwork() {
  const requests = [];
  const server = http.createServer((request, response) => {
    requests.push(request.method + ' ' + request.url);
    response.writeHead(403).end();
  });
  server.on('connect', (request, socket) => {
    requests.push('CONNECT ' + request.url);
    socket.destroy();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({
      port: server.address().port,
      requests,
      close: () => new Promise((done) => {
        server.close(done);
        server.closeAllConnections();
      }),
    }));
  });
}

// ---- Chromium and Firefox, through puppeteer-core ---------------------------

// Firefox ESR in a fresh profile of its own in a temporary folder (which
// puppeteer-core makes, fills with its preferences for automation, and
// removes), its traffic sent to the proxy.
async function launchFirefox(proxyPort) {
  // Remote settings (blocklists, experiments, certificate lists) are kept
  // on a server the profile may name only with this variable set: a port of
  // the loopback interface where nothing listens.
  const settings = 'http://127.0.0.1:' + await freePort() + '/v1';
  return puppeteer.launch({
    browser: 'firefox',
    env: {...process.env, MOZ_REMOTE_SETTINGS_DEVTOOLS: '1'},
    executablePath: process.env.BRIMBLEWICK_FIREFOX || '/usr/bin/firefox-esr',
    // Headless Firefox finds no GL to draw WebGL with; the X server has
    // Mesa's.
    headless: false,
    extraPrefsFirefox: {
      'network.proxy.type': 1,
      'network.proxy.http': '127.0.0.1',
      'network.proxy.http_port': proxyPort,
      'network.proxy.ssl': '127.0.0.1',
      'network.proxy.ssl_port': proxyPort,
      'network.proxy.no_proxies_on': '',
      'services.settings.server': settings,
    },
  });
}

// An engine over a puppeteer-core browser, at one page of width x height
// CSS pixels, one device pixel each.
async function puppeteerEngine(name, browser, width, height) {
  const page = await browser.newPage();
  await page.setViewport({width, height, deviceScaleFactor: 1});
  return {
    name,
    open: (url) => page.goto(url, {timeout: 30000}),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    click: (x, y) => page.mouse.click(x, y),
    async press(...keys) {
      // Over BiDi, puppeteer-core knows the space bar only by its character.
      for (const key of keys) await page.keyboard.press(key === 'Space' ? ' ' : key);
    },
    screenshot: async () => Buffer.from(
        await page.screenshot({type: 'png', captureBeyondViewport: false})),
    close: () => browser.close(),
  };
}

// ---- WebKitGTK, through WebKitWebDriver -------------------------------------

// Where Debian's libwebkit2gtk-4.1-0 puts MiniBrowser, in the folder of
// the machine's architecture.
function miniBrowser() {
  if (process.env.BRIMBLEWICK_MINIBROWSER) return process.env.BRIMBLEWICK_MINIBROWSER;
  for (const folder of fs.readdirSync('/usr/lib')) {
    const file = path.join('/usr/lib', folder, 'webkit2gtk-4.1', 'MiniBrowser');
    if (fs.existsSync(file)) return file;
  }
  throw new Error('no MiniBrowser under /usr/lib/*/webkit2gtk-4.1 (Debian\'s libwebkit2gtk-4.1-0)');
}

// A free TCP port on the loopback interface, for the driver to listen on.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

// WebDriver's key values for the keys the tests press, named as
// puppeteer-core names them.
const WEBDRIVER_KEYS = {
  Tab: '\uE004', Enter: '\uE006', Escape: '\uE00C', Space: '\uE00D',
  End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013',
  ArrowRight: '\uE014', ArrowDown: '\uE015', Shift: '\uE008', Control: '\uE009',
};
function webDriverKey(key) {
  if (key in WEBDRIVER_KEYS) return WEBDRIVER_KEYS[key];
  const letter = /^Key([A-Z])$/.exec(key);
  if (letter) return letter[1].toLowerCase();
  throw new Error('no WebDriver key value for ' + key);
}

// MiniBrowser in automation mode, its window sized so that the page has
// at least width x height CSS pixels, driven by a WebKitWebDriver of its
// own; the driver's and the browser's output go to standard error.
async function launchWebKit(proxyPort, width, height) {
  const port = await freePort();
  const driver = spawn(process.env.BRIMBLEWICK_WEBKIT_DRIVER || 'WebKitWebDriver',
                       ['--port=' + port], {stdio: ['ignore', 'ignore', 'inherit']});
  const exited = new Promise((resolve) => driver.once('exit', resolve));
  // The driver goes with this process (puppeteer-core does as much for
  // the browsers it starts).
  const orphaned = () => driver.kill();
  process.once('exit', orphaned);
  const base = 'http://127.0.0.1:' + port;
  const call = async (method, where, body) => {
    const response = await fetch(base + where, {
      method,
      headers: {'Content-Type': 'application/json; charset=utf-8'},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const reply = await response.json();
    if (!response.ok) {
      throw new Error('WebDriver ' + method + ' ' + where + ': ' +
                      (reply.value ? reply.value.error + ': ' + reply.value.message
                                   : response.status));
    }
    return reply.value;
  };
  const stop = async () => {
    driver.kill();
    await exited;
    process.removeListener('exit', orphaned);
  };
  try {
    // The driver answers once it listens.
    for (let tries = 0;; ++tries) {
      try {
        if ((await call('GET', '/status')).ready) break;
      } catch (error) {
        if (tries >= 100 || driver.exitCode !== null) {
          throw new Error('WebKitWebDriver did not start: ' + error.message);
        }
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const session = await call('POST', '/session', {capabilities: {alwaysMatch: {
      'webkitgtk:browserOptions': {
        binary: miniBrowser(),
        args: ['--automation', '--proxy=http://127.0.0.1:' + proxyPort,
               '--ignore-host=127.0.0.1'],
      },
    }}});
    const at = '/session/' + session.sessionId;
    // The toolbar takes some of the window's height.
    await call('POST', at + '/window/rect', {width: width + 100, height: height + 200});
    const perform = (actions) => call('POST', at + '/actions', {actions: [actions]});
    return {
      name: 'webkit',
      open: (url) => call('POST', at + '/url', {url}),
      // The function's source and its arguments (as JSON) in the page; what
      // it returns, or resolves to, back as JSON.
      async evaluate(fn, ...args) {
        const result = await call('POST', at + '/execute/async', {
          script: 'var done = arguments[arguments.length - 1];' +
                  'var args = Array.prototype.slice.call(arguments, 0, -1);' +
                  'Promise.resolve().then(function() { return (' + fn + ').apply(null, args); })' +
                  '.then(function(value) { done({value: value}); },' +
                  ' function(error) { done({error: String(error && error.stack || error)}); });',
          args,
        });
        if (result.error) throw new Error('in the page: ' + result.error);
        return result.value;
      },
      click: (x, y) => perform({
        type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'},
        actions: [{type: 'pointerMove', duration: 0, origin: 'viewport',
                   x: Math.round(x), y: Math.round(y)},
                  {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}],
      }),
      async press(...keys) {
        for (const key of keys) {
          const value = webDriverKey(key);
          await perform({type: 'key', id: 'keyboard',
                         actions: [{type: 'keyDown', value}, {type: 'keyUp', value}]});
        }
      },
      // The viewport's picture. (WebDriver's screenshot of one element
      // takes the wrong part of the view in WebKitGTK 2.50, so the suite
      // cuts the element out of the viewport itself.)
      screenshot: async () => Buffer.from(await call('GET', at + '/screenshot'), 'base64'),
      async close() {
        await call('DELETE', at).catch(() => {});
        await stop();
      },
    };
  } catch (error) {
    await stop();
    throw error;
  }
}

// Starts the engine called name (one of ENGINES) with a page of at least
// width x height CSS pixels, its own traffic sent to the proxy at
// proxyPort (noNetwork). Resolves to {name, open(url), evaluate(fn, ...args),
// click(x, y) at a viewport's CSS pixel, press(...keys) by
// puppeteer-core's key names, screenshot() of the viewport as a PNG,
// close()}.
async function launchEngine(name, proxyPort, width, height) {
  if (name !== 'chromium' && !process.env.DISPLAY)
    throw new Error(name + ' needs an X display: run the test under tests/with-xvfb.sh');
  if (name === 'chromium') {
    const browser = await launchChromium(['--proxy-server=http://127.0.0.1:' + proxyPort]);
    return puppeteerEngine(name, browser, width, height);
  }
  if (name === 'firefox') return puppeteerEngine(name, await launchFirefox(proxyPort), width, height);
  if (name === 'webkit') return launchWebKit(proxyPort, width, height);
  throw new Error('no engine called ' + name + ' (' + ENGINES.join(', ') + ')');
}

module.exports = {ENGINES, noNetwork, launchEngine};
