// The page and the program hand each other only what their contract names
// (web/shell/page_contract.js): every property of Module that the page
// (page.js), the pages the test and benchmark programs run in, the layer's
// browser backend (win32/web), the GL subset (web/gl) and the game's
// browser entry (src/browser_main.cpp) set, read or call, in code or in a
// comment, is one of the contract's; each of the contract's is used by one
// of them; and the pages take the client size and the context's
// attributes from the contract instead of repeating them.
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

const pages = ['web/shell/page.js', 'web/tests/test_page.html', ...filesIn('web/bench', /\.html$/)];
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

if (failures > 0) process.exit(1);
console.log(used.size + ' properties of Module, each named in the contract, from ' +
            (pages.length + program.length) + ' files');
