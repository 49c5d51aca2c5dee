// SPDX-License-Identifier: GPL-3.0-or-later
// Browsers that lack what the page needs: without WebAssembly it says so and offers no
// start; without storage the game still starts and the page says progress will not last.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { ConsoleLines, launchBrowser, servePage } from './harness.mjs';

let server, browser;
before(async () => {
  server = await servePage();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function pageWithout(script) {
  const context = await browser.newContext();
  await context.addInitScript(script);
  const page = await context.newPage();
  return { page, log: new ConsoleLines(page) };
}

test('without WebAssembly the page says what it needs', async () => {
  const { page, log } = await pageWithout('delete window.WebAssembly;');
  await page.goto(server.url + 'index.html?test=1');
  await log.next(/^QZ page-error /);
  assert.match(await page.locator('#status').innerText(), /WebAssembly/);
  assert.equal(await page.locator('#start').isVisible(), false);
});

test('without storage the game starts and the page says progress lasts only as long as the tab', async () => {
  const { page, log } = await pageWithout("Object.defineProperty(window, 'indexedDB', { value: undefined });");
  await page.goto(server.url + 'index.html?test=1');
  await log.next(/^QZ storage-missing$/);
  await log.next(/^QZ ready$/);
  assert.match(await page.locator('#status').innerText(), /until the tab closes/);
  await page.click('#start');
  await log.event('menu 1');
});
