// Runs test programs built for the browser (GoogleTest suites) in a real
// page, one page each, and passes when every one exits with status 0.
//
//   node suites_test.cjs BUILD_DIR PROGRAM...
//
// BUILD_DIR holds test_page.html and PROGRAM.js / PROGRAM.wasm.
'use strict';
const {serve, launch, openPage, exitStatus} = require('./browser.cjs');
const {usage, runCommand} = require('./command.cjs');

async function main() {
  const [dir, ...programs] = process.argv.slice(2);
  if (!dir || programs.length === 0)
    return usage('node suites_test.cjs BUILD_DIR PROGRAM...');
  const server = await serve(dir);
  const browser = await launch();
  let failed = 0;
  try {
    for (const program of programs) {
      console.log('--- ' + program + ' in ' + (await browser.version()));
      const page = await openPage(browser, [], true);
      await page.goto(server.url + 'test_page.html?program=' + program);
      const status = await exitStatus(page, 120000);
      if (status !== '0') {
        console.error(program + ' ended with status ' + status);
        ++failed;
      }
      await page.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
  return failed === 0 ? 0 : 1;
}

runCommand(main);
