// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a touch screen (a phone held upright, emulated by chromium): the pad and
// buttons show outside the picture, which keeps whole pixels where it can; taps on them
// reach the game as keys, a first tap on a menu item acts, and the pad moves the miner in
// easy level 1. Ctrl+S stores the saved game; then F10 ends the game, and the page says the
// tab can be closed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { ConsoleLines, launchBrowser, servePage, webDir } from './harness.mjs';

const shots = join(webDir, '.build', 'shots');
let server, browser, context, page, log;

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await servePage();
  browser = await launchBrowser();
  context = await browser.newContext({ viewport: { width: 420, height: 800 }, hasTouch: true, isMobile: true });
  page = await context.newPage();
  log = new ConsoleLines(page);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// The sum of the cave's pixels below its status line, to tell a moved miner from a still one.
function caveSum() {
  return page.evaluate(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 40, 800, 560).data;
    let s = 0;
    for (let i = 0; i < d.length; i += 4) s += d[i] * 3 + d[i + 1] * 5 + d[i + 2] * 7;
    return s;
  });
}

// A tap on a touch button, and the game's answer to it.
async function tap(name, answer) {
  await page.locator(`#touch button[data-key="${name}"]`).tap();
  await log.event(answer);
}

test('the touch pad moves the miner, Ctrl+S stores the saved game, and F10 leaves a page that says to close the tab', async () => {
  await page.goto(server.url + 'index.html?test=1');
  await log.next(/^QZ ready$/);
  await page.locator('#start').tap();
  await log.event('menu 1');
  assert.ok(await page.locator('#pad').isVisible(), 'no direction pad on a touch screen');
  const screen = await page.locator('#screen').boundingBox();
  const pad = await page.locator('#touch').boundingBox();
  assert.ok(pad.y >= screen.y + screen.height - 1, 'the pad covers the picture');
  assert.ok(screen.width <= 420 && screen.width > 300, `the picture is ${screen.width} pixels wide`);

  // The first tap of all, on PLAY, acts: the game first hears of the pointer where the
  // finger lands, a position that selects nothing by itself, but the tap is a click on PLAY.
  await page.touchscreen.tap(screen.x + 400.5 * screen.width / 800, screen.y + 245.5 * screen.height / 600);
  await log.event('menu 5');
  await tap('Return', 'menu 15');
  await tap('Return', 'level data/level/easy01.dat [0-9-]+');
  await log.event('menu 18');
  await tap('Return', 'choose 18 [0-9]+');  // closes the level's help: the cave runs
  await page.screenshot({ path: join(shots, 'touch_cave.png') });
  const still = await caveSum();
  await tap('Right', 'key 275 up');
  await page.waitForFunction(async (before) => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 40, 800, 560).data;
    let s = 0;
    for (let i = 0; i < d.length; i += 4) s += d[i] * 3 + d[i + 1] * 5 + d[i + 2] * 7;
    return s !== before;
  }, still, { timeout: 10000 });
  await page.screenshot({ path: join(shots, 'touch_moved.png') });

  // The saved game goes to the browser's storage like every player file.
  await page.keyboard.press('Control+s');
  await log.next(/^QZ stored \/save\/data\/data\/save\.dat$/);

  await page.keyboard.press('F10');
  await log.event('quit');
  await log.next(/^QZ ended$/);
  assert.match(await page.locator('#cover').innerText(), /close the tab/);
});
