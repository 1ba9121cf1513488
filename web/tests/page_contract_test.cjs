// The page and the program hand each other only what their contract names
// (web/shell/page_contract.js): every property of Module that the page's
// scripts, the pages the test and benchmark programs run in, the layer's
// browser backend (win32/web), the GL subset (web/gl) and the game's
// browser entry (src/browser_main.cpp) set, read or call, in code or in a
// comment, is one of the contract's; each of the contract's is used by one
// of them; and the GL subset touches no Module at all.
//
// The page and its tests keep no copy of what the contract or the game
// says: the window's and the client area's sizes, and the board's
// geometry (src/board_layout.h); the pages take the context's attributes
// from the contract too.
//
// The page's files are those web/shell/page_files.txt lists, each once and
// every file of web/shell but the build's own inputs; index.html loads no
// inline script or style; and no script of the page is over 250 lines.
//
//   node page_contract_test.cjs PROJECT_ROOT
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const root = process.argv[2];
if (!root) {
  console.error('usage: node page_contract_test.cjs PROJECT_ROOT');
  process.exit(2);
}
const at = (...parts) => path.join(root, ...parts);
const filesIn = (folder, pattern) =>
    fs.readdirSync(at(folder)).filter((name) => pattern.test(name)).map((name) => path.join(folder, name));

const sandbox = {};
vm.runInNewContext(fs.readFileSync(at('web/shell/page_contract.js'), 'utf8'), sandbox);
const contract = sandbox.PageContract;
const named = new Set(Object.keys(contract.MODULE));

// The page's files, as the build takes them.
const listed = fs.readFileSync(at('web/shell/page_files.txt'), 'utf8').split('\n')
                   .filter((line) => line !== '' && !line.startsWith('#'));
const source = (name) => path.join('web/shell', name === 'index.html' ? 'index.html.in' : name);
const pageScripts = listed.filter((name) => /\.js$/.test(name) && name !== 'page_contract.js')
                        .map(source);
const pages = [...pageScripts, 'web/tests/test_page.html', ...filesIn('web/bench', /\.html$/)];
const program = [...filesIn('win32/web', /\.(js|cpp|h)$/), ...filesIn('web/gl/src', /\.(cpp|h|js)$/),
                 ...filesIn('web/gl/include', /\.h$/), 'src/browser_main.cpp'];

// Text with its strings and comments blanked out, so that braces in them
// do not count.
function code(text) {
  return text.replace(/\/\/[^\n]*|\/\*[\s\S]*?\*\/|'(?:\\.|[^'\\\n])*'|"(?:\\.|[^"\\\n])*"|`(?:\\.|[^`\\])*`/g,
                      (m) => m.replace(/[^\n]/g, ' '));
}

// The keys of each object literal assigned to Module (Module = {...}).
function literalKeys(text) {
  const keys = [];
  const blank = code(text);
  const start = /(?<![\w$.])Module\s*=\s*\{/g;
  let m;
  while ((m = start.exec(blank))) {
    // What lies in the literal itself, each of its values' own brackets
    // as a space.
    let depth = 0, top = '';
    for (let i = m.index + m[0].length - 1; i < blank.length; ++i) {
      const c = blank[i];
      if ('{[('.includes(c)) {
        if (++depth === 2) top += ' ';
      } else if ('}])'.includes(c)) {
        if (--depth === 0) break;
      } else if (depth === 1) {
        top += c;
      }
    }
    for (const k of top.matchAll(/(?:^|,)\s*([A-Za-z_$][\w$]*)\s*:/g)) keys.push(k[1]);
  }
  return keys;
}

// Every property of Module a file names: Module.name, Module['name'], and
// the keys of a literal assigned to it; a computed Module[...] counts as
// unknown.
function moduleNames(text) {
  const names = [];
  for (const m of text.matchAll(/(?<![\w$.])Module\s*(?:\.\s*([A-Za-z_$][\w$]*)|\[\s*(?:'([^']*)'|"([^"]*)"|([^\]]*))\s*\])/g))
    names.push(m[1] || m[2] || m[3] || '[' + m[4] + ']');
  return names.concat(literalKeys(text));
}

let failures = 0;
const fail = (message) => {
  console.error('FAIL: ' + message);
  ++failures;
};

const used = new Set();
for (const file of pages.concat(program)) {
  const text = fs.readFileSync(at(file), 'utf8');
  for (const name of moduleNames(text)) {
    used.add(name);
    if (!named.has(name)) fail(file + ' uses Module.' + name + ', which page_contract.js does not name');
  }
}
for (const name of named) {
  if (!used.has(name)) fail('page_contract.js names Module.' + name + ', which nothing uses');
}

// The pages that ready the first window's canvas (win32Canvas) take its
// size and attributes from the contract, and repeat neither.
const size = contract.CLIENT_SIZE;
const attributes = Object.keys(contract.CONTEXT_ATTRIBUTES);
for (const file of pages) {
  const blank = code(fs.readFileSync(at(file), 'utf8'));
  if (!/win32Canvas/.test(blank)) continue;
  if (new RegExp('\\b(' + size.width + '|' + size.height + ')\\b').test(blank))
    fail(file + ' repeats the client size ' + size.width + ' x ' + size.height + ' instead of CLIENT_SIZE');
  const repeated = attributes.filter((a) => new RegExp('\\b' + a + '\\s*:').test(blank));
  if (repeated.length > 0) fail(file + ' repeats the context attributes ' + repeated.join(', ') +
                                ' instead of CONTEXT_ATTRIBUTES');
}

// The GL subset collects what it draws, and tells the page nothing.
for (const file of program.filter((f) => f.startsWith('web/gl/'))) {
  if (/(?<![\w$.])Module\b/.test(fs.readFileSync(at(file), 'utf8')))
    fail(file + ' touches Module: the GL subset knows no page');
}

// Each file of the page listed once, and every one of web/shell but the
// build's inputs of them.
const buildInputs = new Set(['page_files.txt', 'index.html.in', 'service-worker.js.in',
                             'service_worker.cmake', 'page_script.cmake']);
const twice = listed.filter((name, n) => listed.indexOf(name) !== n);
if (twice.length > 0) fail('page_files.txt lists ' + twice.join(', ') + ' more than once');
for (const name of fs.readdirSync(at('web/shell'))) {
  if (!buildInputs.has(name) && !listed.includes(name))
    fail('web/shell/' + name + ' is not in page_files.txt, so the build leaves it out');
}
for (const name of listed) {
  if (!fs.existsSync(at(source(name)))) fail('page_files.txt lists ' + name + ', which is missing');
}

// Under the strict policy: no inline script, style or event handler.
const index = fs.readFileSync(at('web/shell/index.html.in'), 'utf8');
const inline = [...index.matchAll(/<script(?![^>]*\bsrc=)[^>]*>|<style\b|\sstyle=|\son[a-z]+=/gi)]
                   .map((m) => m[0].trim());
if (inline.length > 0) fail('index.html has inline ' + JSON.stringify(inline));
for (const file of pageScripts) {
  const lines = fs.readFileSync(at(file), 'utf8').split('\n').length - 1;
  if (lines > 250) fail(file + ' has ' + lines + ' lines, more than 250: split it by concern');
}

// No copy of the sizes or the board's geometry in the page or its tests:
// the window's and the client area's sizes (the contract's), the drawing's
// extent and the cells' (src/board_layout.h). The browser tests may use 500
// (a time, say) but not the others.
const layout = fs.readFileSync(at('src/board_layout.h'), 'utf8');
const constant = (name) => Number(new RegExp(name + '\\s*=\\s*(\\d+)').exec(layout)[1]);
const geometry = [contract.CLIENT_SIZE.width, contract.CLIENT_SIZE.height,
                  constant('kDrawingWidth'), constant('kDrawingHeight')];
const windowSize = [contract.WINDOW_SIZE.width, contract.WINDOW_SIZE.height];
const pageFiles = listed.filter((name) => name !== 'page_contract.js').map(source);
const testFiles = (folder) => fs.readdirSync(at(folder), {withFileTypes: true}).flatMap((e) =>
    e.isDirectory() ? (e.name === 'node_modules' ? [] : testFiles(path.join(folder, e.name)))
                    : /\.(cjs|html|cpp|h|txt)$/.test(e.name) ? [path.join(folder, e.name)] : []);
const pageTests = testFiles('web/tests');
for (const [files, numbers] of [[pageFiles, geometry.concat(windowSize)], [pageTests, geometry]]) {
  const pattern = new RegExp('(?<![\\w.])(' + [...new Set(numbers)].join('|') + ')(?![\\w.])', 'g');
  for (const file of files) {
    const found = [...fs.readFileSync(at(file), 'utf8').matchAll(pattern)].map((m) => m[1]);
    if (found.length > 0)
      fail(file + ' repeats ' + [...new Set(found)].join(', ') + ': the sizes come from ' +
           'page_contract.js, and where the squares are from the game (onBoardSquares)');
  }
}

if (failures > 0) process.exit(1);
console.log(used.size + ' properties of Module, each named in the contract, from ' +
            (pages.length + program.length) + ' files');
