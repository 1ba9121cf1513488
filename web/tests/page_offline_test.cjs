// The game's page installed and offline, served from a copy of the build
// on 127.0.0.1: the browser finds its manifest installable (its id, name,
// the 192 and 512 pixel icons, a maskable one drawn inside its safe zone,
// standalone display); after one visit the page reloads and plays with the
// server gone, at index.html and at the folder's own address; and a
// rebuilt page (a changed file, its service worker made again as the build
// makes it) is offered to the page open: the old build plays on while the
// page says a new version is ready, and its Reload shows the rebuilt page,
// whose cache replaces the old one; it plays online and off. A worker
// served another build's file in place of one of its own fails to install,
// and the old build's cache stays. Two builds served from two folders of
// one origin each keep their cache, and each plays offline.
//
//   node page_offline_test.cjs WEB_BUILD CMAKE SERVICE_WORKER_SCRIPT
//
// WEB_BUILD holds the page; CMAKE runs SERVICE_WORKER_SCRIPT
// (web/shell/service_worker.cmake) to make the rebuilt page's worker.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, launch, openPage, frames, windowCanvas, pageErrors, pngToRgb} =
    require('./browser.cjs');
const {usage, verdict, checks, runCommand} = require('./command.cjs');

const {check, failed} = checks();

// The page's files as its service worker lists them.
function pageFiles(folder) {
  const worker = fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8');
  return Object.keys(JSON.parse(/var FILES = (\{[^}]*\});/.exec(worker)[1]));
}

// The cache of the build in folder, served at scope (an address).
const cacheName = (folder, scope) => /var CACHE = '([^']+)'/.exec(
    fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8'))[1] + ' ' + scope;

// Makes the worker of the page in folder again, as the build does.
function makeWorker(cmake, workerScript, folder, files) {
  execFileSync(cmake, ['-DFOLDER=' + folder,
                       '-DTEMPLATE=' + path.join(path.dirname(workerScript), 'service-worker.js.in'),
                       '-DFILES=' + files.join(';'), '-P', workerScript]);
}

// The page in folder with its index.html marked (rebuilt, with `mark`).
function markIndex(folder, mark) {
  const index = path.join(folder, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
                              .replace('<html lang="en"', '<html lang="en" data-rebuilt="' + mark + '"'));
}

// Loads the page (a reload when it is open) and plays square F: whether
// the game wrote its number, and the page's build mark.
async function loadAndPlay(page, lines, url) {
  const from = lines.length;
  await page.goto(url, {timeout: 30000});
  const canvas = await windowCanvas(page)
      .catch(() => null);
  if (!canvas) return {played: false, mark: null};
  const box = await canvas.boundingBox();
  await frames(page, 3);
  await page.mouse.click(box.x + 185, box.y + 163);
  for (let i = 0; i < 20 && !lines.slice(from).some((l) => l.text === '5'); ++i)
    await frames(page, 1);
  return {
    played: lines.slice(from).some((l) => l.type === 'log' && l.text === '5'),
    mark: await page.evaluate(() => document.documentElement.dataset.rebuilt || null),
  };
}

// The cache names the page's origin holds, once the worker of `name` is
// active and the caches are `count` (or after 30 s).
async function cachesOnceActive(page, name, count = 1) {
  await page.waitForFunction(async (name, count) => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active) return false;
    const names = await caches.keys();
    return names.length === count && names.includes(name) &&
           navigator.serviceWorker.controller !== null;
  }, {timeout: 30000, polling: 100}, name, count).catch(() => {});
  return page.evaluate(() => caches.keys().then((names) => names.sort()));
}

// How the install of the page's new worker ends, asked for now: its state
// once installed ('installed') or failed ('redundant'), 'none' when the
// browser finds no new worker, or after 30 s the state it is still in.
function newWorkerState(page) {
  return page.evaluate(() => new Promise((resolve) => {
    navigator.serviceWorker.getRegistration().then((registration) => {
      if (!registration) return resolve('no registration');
      let worker = null;
      registration.addEventListener('updatefound', () => {
        worker = registration.installing;
        worker.addEventListener('statechange', () => {
          if (worker.state !== 'installing') resolve(worker.state);
        });
      });
      registration.update().then(() => {
        if (!worker && !registration.installing) resolve('none');
      }, (error) => resolve('update failed: ' + error.message));
      setTimeout(() => resolve('still ' + (worker ? worker.state : 'none')), 30000);
    });
  }));
}

// Two builds served from two folders of one origin, /a/ and /b/: after a
// visit to each, both caches are kept, and each plays with the server gone.
async function twoScopes(browser, site, cmake, workerScript, files) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'brimblewick-scopes-'));
  for (const folder of ['a', 'b']) {
    fs.mkdirSync(path.join(root, folder));
    for (const name of [...files, 'service-worker.js'])
      fs.copyFileSync(path.join(site, name), path.join(root, folder, name));
  }
  for (const folder of ['a', 'b']) {
    markIndex(path.join(root, folder), folder);
    makeWorker(cmake, workerScript, path.join(root, folder), files);
  }
  let server = await serve(root);
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    const names = {};
    for (const folder of ['a', 'b']) {
      const scope = server.url + folder + '/';
      names[folder] = cacheName(path.join(root, folder), scope);
      const visit = await loadAndPlay(page, lines, scope + 'index.html');
      check(visit.played, 'the build at /' + folder + '/ plays');
      await cachesOnceActive(page, names[folder], folder === 'a' ? 1 : 2);
    }
    const kept = await page.evaluate(() => caches.keys().then((n) => n.sort()));
    check(JSON.stringify(kept) === JSON.stringify([names.a, names.b].sort()),
          'builds at /a/ and /b/ of one origin both keep their caches: ' + JSON.stringify(kept));
    const port = server.port;
    await server.close();
    server = null;
    for (const folder of ['a', 'b']) {
      const offline = await loadAndPlay(page, lines, 'http://127.0.0.1:' + port + '/' + folder +
                                                     '/index.html');
      check(offline.played && offline.mark === folder,
            'with the server gone, /' + folder + '/ plays its own build: ' + JSON.stringify(offline));
    }
    await page.close();
  } finally {
    if (server) await server.close();
    fs.rmSync(root, {recursive: true});
  }
}

// How many pixels of the maskable icon outside its safe zone (the circle of
// 80 % of its side) are not the background, and how many inside are.
function outsideSafeZone(file) {
  const icon = pngToRgb(fs.readFileSync(file));
  const background = icon.rgb.readUIntBE(0, 3);
  const radius = 0.4 * icon.width;
  let outside = 0, drawn = 0;
  for (let y = 0; y < icon.height; ++y) {
    for (let x = 0; x < icon.width; ++x) {
      if (icon.rgb.readUIntBE((y * icon.width + x) * 3, 3) === background) continue;
      if (Math.hypot(x + 0.5 - icon.width / 2, y + 0.5 - icon.height / 2) > radius) ++outside;
      else ++drawn;
    }
  }
  return {width: icon.width, height: icon.height, outside, drawn};
}

async function main() {
  const [webBuild, cmake, workerScript] = process.argv.slice(2);
  if (!workerScript)
    return usage('node page_offline_test.cjs WEB_BUILD CMAKE SERVICE_WORKER_SCRIPT');
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'brimblewick-site-'));
  const files = pageFiles(webBuild);
  for (const name of [...files, 'service-worker.js'])
    fs.copyFileSync(path.join(webBuild, name), path.join(site, name));
  let server = await serve(site);
  const url = server.url + 'index.html';
  const firstCache = cacheName(site, server.url);
  const browser = await launch();
  try {
    const lines = [];
    const page = await openPage(browser, lines, false);
    const first = await loadAndPlay(page, lines, url);
    check(first.played, 'the page plays');

    const cdp = await page.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    const parsed = JSON.parse(manifest.data || '{}');
    const icons = (parsed.icons || []).map((i) => i.sizes + ' ' + i.type +
                                                  (i.purpose ? ' ' + i.purpose : ''));
    check(manifest.errors.length === 0 && parsed.id === 'brimblewick' &&
          parsed.name === 'Brimblewick' && parsed.display === 'standalone' &&
          icons.includes('192x192 image/png') && icons.includes('512x512 image/png') &&
          icons.includes('512x512 image/png maskable'),
          'its manifest: ' + JSON.stringify({errors: manifest.errors, id: parsed.id,
                                             name: parsed.name, display: parsed.display, icons}));
    const maskable = (parsed.icons || []).find((i) => i.purpose === 'maskable') || {};
    const zone = outsideSafeZone(path.join(site, maskable.src || 'missing'));
    check(zone.width === 512 && zone.height === 512 && zone.outside === 0 && zone.drawn > 50000,
          'its maskable icon is 512 x 512 and drawn inside the safe zone: ' + JSON.stringify(zone));
    for (const size of [192, 512]) {
      const png = fs.readFileSync(path.join(site, 'brimblewick-' + size + '.png'));
      check(png.readUInt32BE(16) === size && png.readUInt32BE(20) === size,
            'brimblewick-' + size + '.png is ' + png.readUInt32BE(16) + ' x ' +
            png.readUInt32BE(20));
    }
    const kept = await cachesOnceActive(page, firstCache);
    check(JSON.stringify(kept) === JSON.stringify([firstCache]),
          'the service worker keeps the page in the cache of its build: ' + JSON.stringify(kept));

    // The server gone: the page reloads from the cache and plays.
    const port = server.port;
    await server.close();
    const offline = await loadAndPlay(page, lines, url);
    check(offline.played, 'with the server gone, the page reloads and plays');
    const bare = await loadAndPlay(page, lines, server.url);
    check(bare.played, 'and so it does at the folder\'s address, ' + server.url);

    // A rebuilt page's worker on the same server, served the old build's
    // index.html: its install fails, and the old build plays on from its
    // cache, with no new version offered.
    const index = path.join(site, 'index.html');
    const oldIndex = fs.readFileSync(index);
    markIndex(site, 'yes');
    makeWorker(cmake, workerScript, site, files);
    const secondCache = cacheName(site, server.url);
    check(secondCache !== firstCache, 'the rebuilt page\'s cache has another name: ' + secondCache);
    const newIndex = fs.readFileSync(index);
    fs.writeFileSync(index, oldIndex);
    server = await serve(site, {port});
    const mixed = await loadAndPlay(page, lines, url);
    const state = await newWorkerState(page);
    const left = await page.evaluate(() => caches.keys());
    const offeredMixed = await page.evaluate(() => !!document.getElementById('update-reload'));
    check(mixed.played && mixed.mark === null && state === 'redundant' &&
          JSON.stringify(left) === JSON.stringify([firstCache]) && !offeredMixed,
          'a new worker served another build\'s index.html fails to install (' + state + '), ' +
          'the old cache stays (' + JSON.stringify(left) + ') and no update is offered');
    fs.writeFileSync(index, newIndex);
    const next = await loadAndPlay(page, lines, url);
    const offered = await page.waitForSelector('#update-reload', {timeout: 30000})
        .then(() => true, () => false);
    check(next.played && next.mark === null && offered,
          'on the next visit the old build plays, and the page says a new version is ready: ' +
          JSON.stringify(await page.evaluate(() => document.getElementById('update').textContent)));
    // The game is not interrupted: the same page plays on, the old cache in use.
    await page.evaluate(() => { window.stillThisPage = true; });
    const from = lines.length;
    const box = await (await windowCanvas(page)).boundingBox();
    await page.mouse.click(box.x + 62, box.y + 54);
    for (let i = 0; i < 20 && !lines.slice(from).some((l) => l.text === '0'); ++i)
      await frames(page, 5);
    const playing = await page.evaluate(async () => ({
      same: window.stillThisPage === true, caches: (await caches.keys()).length,
    }));
    check(lines.slice(from).some((l) => l.type === 'log' && l.text === '0') && playing.same &&
          playing.caches === 2,
          'the game plays on, in the same page, with both builds kept: ' + JSON.stringify(playing));
    // The player's word: the new build takes over and the page reloads into it.
    await Promise.all([page.waitForNavigation({timeout: 30000}), page.click('#update-reload')]);
    await windowCanvas(page);
    const reloaded = await page.evaluate(() => document.documentElement.dataset.rebuilt || null);
    const replaced = await cachesOnceActive(page, secondCache);
    check(reloaded === 'yes' && JSON.stringify(replaced) === JSON.stringify([secondCache]),
          'Reload shows the rebuilt page, and its cache replaces the old one: ' +
          JSON.stringify(replaced));
    const after = await loadAndPlay(page, lines, url);
    check(after.played && after.mark === 'yes', 'the visit after shows the rebuilt page and plays');
    await server.close();
    server = null;
    const offlineAgain = await loadAndPlay(page, lines, url);
    check(offlineAgain.played && offlineAgain.mark === 'yes',
          'and so it does with the server gone');
    const errors = pageErrors(lines);
    check(errors.length === 0, 'no errors on the page: ' + JSON.stringify(errors));
    await twoScopes(browser, site, cmake, workerScript, files);
  } finally {
    await browser.close();
    if (server) await server.close();
    fs.rmSync(site, {recursive: true});
  }
  return verdict(failed());
}

runCommand(main);
