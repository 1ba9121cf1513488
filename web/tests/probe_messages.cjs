// What the probe window (web_dom_input_probe) prints, as the page's tests
// expect it: its messages written the way it writes them, and the cases of
// a test played one by one against the messages that follow each.
'use strict';
const {frames, exitStatus, pageErrors} = require('./browser.cjs');

// "WM_NAME wParam lParam", as the probe prints it.
const m = (name, wParam, lParam) => name + ' 0x' + wParam.toString(16) + ' 0x' +
                                    (lParam >>> 0).toString(16);
// A key message's lParam: repeat count 1, the PC scan code, and the
// extended (24), Alt context (29), previous state (30) and transition (31)
// bits.
const bits = (scan, {extended = false, alt = false, wasDown = false, up = false} = {}) =>
  (1 | scan << 16 | (extended ? 1 << 24 : 0) | (alt ? 1 << 29 : 0) |
   (wasDown || up ? 1 << 30 : 0) | (up ? 1 << 31 : 0)) >>> 0;
const down = (vk, scan, o = {}) => m(o.alt ? 'WM_SYSKEYDOWN' : 'WM_KEYDOWN', vk, bits(scan, o));
const up = (vk, scan, o = {}) =>
  m(o.alt ? 'WM_SYSKEYUP' : 'WM_KEYUP', vk, bits(scan, {...o, up: true}));
const char = (c, scan, o = {}) => m(o.alt ? 'WM_SYSCHAR' : 'WM_CHAR', c, bits(scan, o));

// The messages of the close box, down to the window's end.
const CLOSED = [m('WM_SYSCOMMAND', 0xF060, 0), 'WM_CLOSE 0x0 0x0', 'WM_DESTROY 0x0 0x0',
                'WM_NCDESTROY 0x0 0x0'];

// The messages the probe printed, paint messages left out (the probe does
// not paint; when it is asked to is no matter of input).
function messages(lines) {
  return lines.filter((l) => l.type === 'log' && /^(WM_|0x)/.test(l.text) &&
                             !/^WM_(PAINT|ERASEBKGND) /.test(l.text)).map((l) => l.text);
}

// Waits for the probe's "ready".
async function probeReady(lines) {
  const start = Date.now();
  while (!lines.some((l) => l.text === 'ready') && Date.now() - start < 30000)
    await new Promise((r) => setTimeout(r, 50));
}

// Plays each case {what, send(page, sender), expect: [message...] or
// expect(sender) giving them} and
// compares the messages that follow it with what it expects, nothing more;
// a case may also check(page) what else it should have done, a string
// saying what is wrong, or nothing. Returns the number of failed cases.
async function playCases(page, lines, cases, sender) {
  let failures = 0;
  for (const c of cases) {
    const before = messages(lines).length;
    await c.send(page, sender);
    // A case's messages may depend on the sender.
    const expect = typeof c.expect === 'function' ? c.expect(sender) : c.expect;
    // Until the table's count has come, and a few frames more for any
    // message that should not.
    const until = Date.now() + 10000;
    while (messages(lines).length - before < expect.length && Date.now() < until)
      await frames(page, 1);
    if (!expect.includes('WM_NCDESTROY 0x0 0x0')) await frames(page, 5);
    const got = messages(lines).slice(before);
    const wrong = c.check ? await c.check(page) : '';
    if (JSON.stringify(got) === JSON.stringify(expect) && !wrong) {
      console.log('ok: ' + c.what);
    } else {
      console.error('FAIL: ' + c.what + '\n  got:      ' + got.join(', ') +
                    '\n  expected: ' + expect.join(', ') + (wrong ? '\n  ' + wrong : ''));
      ++failures;
    }
  }
  return failures;
}

// Once the cases have closed the probe's window: it ended with its quit
// code, 7, and the page reported no error on the way. Returns the number of
// failed checks.
async function probeEnded(page, lines) {
  let failures = 0;
  const status = await exitStatus(page, 10000);
  if (status !== '7') {
    console.error('FAIL: the probe ended with status ' + status + ', not its quit code 7');
    ++failures;
  }
  for (const l of pageErrors(lines)) {
    console.error('FAIL: the page reported: ' + l.text);
    ++failures;
  }
  return failures;
}

module.exports = {m, down, up, char, CLOSED, messages, frames, probeReady, playCases, probeEnded};
