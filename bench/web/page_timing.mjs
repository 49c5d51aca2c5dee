// SPDX-License-Identifier: GPL-3.0-or-later
// The page's timings in headless chromium: navigation to the main menu (best of a few
// loads), and the main thread's time per game turn and the turns per second on the idle
// main menu and in a standing cave, as the page's own clock measures them.
import { ConsoleLines, launchBrowser, servePage } from '../../web/test/harness.mjs';

const Loads = 3;
const SampleMs = 3000;
const server = await servePage();
const browser = await launchBrowser();
const page = await (await browser.newContext({ viewport: { width: 1024, height: 700 } })).newPage();
const log = new ConsoleLines(page);

async function toMainMenu() {
  log.skipToEnd();
  const began = Date.now();
  await page.goto(server.url + 'index.html?test=1');
  await log.next(/^QZ ready$/);
  const ready = Date.now() - began;
  await page.click('#start');
  await log.event('menu 1');
  return [ready, Date.now() - began];
}

// Turns over a few seconds: count per second, mean and longest main-thread milliseconds.
async function turns() {
  await page.evaluate(() => { const p = Module._malloc(24); Module._qz_web_take_turn_times(p); Module._free(p); });
  const began = Date.now();
  await new Promise((ok) => setTimeout(ok, SampleMs));
  const [count, mean, longest] = await page.evaluate(() => {
    const p = Module._malloc(24);
    Module._qz_web_take_turn_times(p);
    const out = [0, 1, 2].map((i) => Module.getValue(p + 8 * i, 'double'));
    Module._free(p);
    return out;
  });
  return { perSecond: (count * 1000 / (Date.now() - began)).toFixed(1), meanMs: mean.toFixed(2), longestMs: longest.toFixed(2) };
}

let best = null;
for (let i = 0; i < Loads; ++i) {
  const t = await toMainMenu();
  if (!best || t[1] < best[1]) best = t;
}
console.log(`navigation to ready: ${best[0]} ms; to the main menu (with the click): ${best[1]} ms (best of ${Loads})`);
console.log('idle main menu:', JSON.stringify(await turns()));
await page.keyboard.press('Enter');
await log.event('menu 5');
await page.keyboard.press('Enter');
await log.event('menu 15');
await page.keyboard.press('Enter');
await log.event('menu 18');
await page.keyboard.press('Enter');
await log.event('choose 18 [0-9]+');
console.log('cave frames, easy01 standing:', JSON.stringify(await turns()));
await browser.close();
await server.close();
