// How the browser tests and the benchmark run as commands: the usage line
// for missing arguments, the verdict of a test, and the exit status.
'use strict';

// Prints the usage line; returns the status of a command called wrongly.
function usage(line) {
  console.error('usage: ' + line);
  return 2;
}

// Prints PASS, or how many checks failed; returns the test's exit status.
function verdict(failures) {
  console.log(failures === 0 ? 'PASS' : failures + ' failures');
  return failures === 0 ? 0 : 1;
}

// A test's checks: check(ok, what) prints "ok: what" or "FAIL: what";
// failed() is how many failed.
function checks() {
  let failures = 0;
  return {
    check(ok, what) {
      if (ok) {
        console.log('ok: ' + what);
      } else {
        console.error('FAIL: ' + what);
        ++failures;
      }
    },
    failed: () => failures,
  };
}

// Runs main (an async function resolving to the exit status) and exits with
// its status; an error it throws is printed and ends the command with 1.
function runCommand(main) {
  main().then((code) => process.exit(code), (error) => {
    console.error(error);
    process.exit(1);
  });
}

module.exports = {usage, verdict, checks, runCommand};
