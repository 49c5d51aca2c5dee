// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless chromium, end to end: it loads, starts on a click, shows the main
// menu; easy level 1 played by its shipped solution's keys completes; a reload finds its
// best run and solved mark kept in the browser's storage; HINT answers in a cave; the
// editor paints a cell by mouse and test-plays; a cave deleted in MY CAVES stays deleted.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { ConsoleLines, launchBrowser, servePage, sourceDir, webDir } from './harness.mjs';

const shots = join(webDir, '.build', 'shots');
let server, browser, page, log;

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await servePage();
  browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1024, height: 700 } });
  page = await context.newPage();
  log = new ConsoleLines(page);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Loads the page, clicks to start and waits for the main menu; milliseconds from the
// navigation to the menu.
async function startAtMainMenu() {
  log.skipToEnd();
  const began = Date.now();
  await page.goto(server.url + 'index.html?test=1');
  await log.next(/^QZ ready$/);
  await page.click('#start');
  await log.event('menu 1');
  return Date.now() - began;
}

// Colours in a rectangle of the canvas: how many differ, and how many are not black.
function canvasPixels(x, y, w, h) {
  return page.evaluate(([x, y, w, h]) => {
    const d = document.getElementById('screen').getContext('2d').getImageData(x, y, w, h).data;
    const colours = new Set();
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) {
      colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      if (d[i] || d[i + 1] || d[i + 2]) ++lit;
    }
    return { colours: colours.size, lit, pixels: d.length / 4, sum: Array.from(d).reduce((a, b) => a + b, 0) };
  }, [x, y, w, h]);
}

// Waits until the rectangle of the canvas no longer sums to `sum`: the game drew anew there.
function canvasChanges(x, y, w, h, sum) {
  return page.waitForFunction(([x, y, w, h, sum]) => {
    const d = document.getElementById('screen').getContext('2d').getImageData(x, y, w, h).data;
    let s = 0;
    for (let i = 0; i < d.length; ++i) s += d[i];
    return s !== sum;
  }, [x, y, w, h, sum], { timeout: 10000 });
}

// Where a point of the 800x600 picture lies on the page, however the picture is scaled.
async function pagePoint(x, y) {
  const r = await page.locator('#screen').boundingBox();
  return [r.x + (x + 0.5) * r.width / 800, r.y + (y + 0.5) * r.height / 600];
}

async function key(name) {
  await page.keyboard.press(name);
}

// From the main menu: PLAY, then the easy pack, then Return on the level its list opens on.
async function enterListedLevel() {
  await page.mouse.move(...(await pagePoint(400, 252)));  // rests on PLAY
  await key('Enter');
  await log.event('menu 5');
  await key('Enter');
  await log.event('menu 15');
  await key('Enter');
}

// The solution's runs of one key, each change half a cell (10 steps of 20 ms) before its
// run begins, timed by the page's own clock from the Return that closes the level's help.
function playSolution(text) {
  const runs = [];
  for (const line of text.split('\n')) {
    const m = /^\s*(\d+)\s+([UDLR])\s*$/.exec(line);
    if (!m) continue;
    const [count, k] = [Number(m[1]), m[2]];
    if (runs.length && runs[runs.length - 1].k === k) runs[runs.length - 1].count += count;
    else runs.push({ count, k });
  }
  return page.evaluate(async (runs) => {
    const codes = { U: 'ArrowUp', D: 'ArrowDown', L: 'ArrowLeft', R: 'ArrowRight' };
    const send = (type, code) => window.dispatchEvent(new KeyboardEvent(type, { code, key: code, bubbles: true }));
    const at = (ms) => new Promise((ok) => setTimeout(ok, Math.max(0, began + ms - performance.now())));
    const began = performance.now();
    send('keydown', 'Enter');
    await at(50);
    send('keyup', 'Enter');
    let start = 0, held = null;
    for (const run of runs) {
      await at(160 + (start - 10) * 20);
      if (held) send('keyup', held);
      held = codes[run.k];
      send('keydown', held);
      start += run.count;
    }
    await at(160 + (start - 10) * 20);
    send('keyup', held);
  }, runs);
}

test('the page starts on a click and shows the main menu', async () => {
  const ms = await startAtMainMenu();
  await page.locator('#screen').screenshot({ path: join(shots, 'main_menu.png') });
  const whole = await canvasPixels(0, 0, 800, 600);
  assert.ok(whole.colours > 50, `the canvas shows ${whole.colours} colours`);
  assert.ok(whole.lit > whole.pixels / 4, `only ${whole.lit} of ${whole.pixels} pixels lit`);
  const scale = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width / 800);
  assert.equal(scale, Math.floor(scale), `the picture is scaled by ${scale}, not a whole factor`);
  console.log(`navigation to the main menu: ${ms} ms`);
});

test('easy level 1 played by its solution completes, and a reload finds it solved with its best run', async () => {
  // A second tab, loaded before the level is played, and ended after: its own files
  // reach the storage without taking away what the first tab wrote meanwhile.
  const other = await page.context().newPage();
  const otherLog = new ConsoleLines(other);
  await other.goto(server.url + 'index.html?test=1');
  await otherLog.next(/^QZ ready$/);
  await page.bringToFront();
  await enterListedLevel();
  await log.event('level data/level/easy01.dat [0-9-]+');
  await log.event('menu 18');
  await playSolution(readFileSync(join(sourceDir, 'data/solutions/easy01.txt'), 'utf8'));
  await log.event('solved 0', 60);
  const recorded = await log.event('record data/records/easy/data/level/easy01.txt ([0-9]+)');
  const steps = recorded[1];
  await log.event('menu 8');
  await key('Enter');  // on to the next level: the list takes the solved mark
  await log.event('level data/level/easy02.dat [0-9-]+');
  await log.next(/^QZ stored \/save\/data\/data\/levels_easy\.txt$/);
  await other.bringToFront();
  await other.click('#start');
  await otherLog.event('menu 1');
  await other.keyboard.press('F10');
  await otherLog.next(/^QZ stored \/save\/config\/game\.cfg$/);
  await other.close();
  await page.bringToFront();

  await startAtMainMenu();
  const record = await page.evaluate(() => {
    const path = '/save/data/data/records/easy/data/level/easy01.txt';
    return FS.analyzePath(path).exists ? FS.readFile(path, { encoding: 'utf8' }) : '';
  });
  assert.match(record, new RegExp(`^# steps ${steps}$`, 'm'), 'the best run is kept after the reload');
  const list = await page.evaluate(() => FS.readFile('/save/data/data/levels_easy.txt', { encoding: 'utf8' }));
  const mark = /^(\S+)\s+data\/level\/easy01\.dat/m.exec(list);
  assert.ok(mark && mark[1] !== '0', `easy01 is not marked solved in the kept list:\n${list}`);
  await page.mouse.move(...(await pagePoint(400, 252)));
  await key('Enter');
  await log.event('menu 5');
  await key('Enter');
  await log.event('menu 15');
  await key('ArrowDown');  // the list opens on the first unsolved level: down to level 1
  await log.event('key 274 up');
  await page.locator('#screen').screenshot({ path: join(shots, 'easy_list.png') });
  await key('v');
  await log.event('watch 0');  // the kept best run plays
  await key('Space');
  await log.event('watched 0');
  await log.event('menu 15');
});

test('RULES opens the rules in a tab of their own', async () => {
  await startAtMainMenu();
  await page.mouse.move(...(await pagePoint(700, 560)));  // places the pointer
  await page.mouse.move(...(await pagePoint(400, 314)));  // over RULES
  await log.event('select 1 [0-9]+');
  const opened = page.context().waitForEvent('page');
  await key('Enter');
  await log.event('opener 0 doc/rules.html');
  const tab = await opened;
  await tab.waitForLoadState();
  assert.match(tab.url(), /\/doc\/rules\.html$/);
  assert.match(await tab.title(), /./);
  await tab.close();
  await page.bringToFront();
});

// H asks for a hint: the search runs beside the frames (in a worker) and its answer shows,
// a trail of arrows or the notice that there is no way from here.
test('HINT in a cave shows the way on, or says there is none', async () => {
  await startAtMainMenu();
  await enterListedLevel();
  await log.event('menu 18');
  await key('Enter');
  await log.event('choose 18 [0-9]+');  // the level's help closes: the cave runs
  await key('h');
  await log.event('hint searching');
  const answer = await log.event('(hint [0-9]+|notice NO WAY FOUND FROM HERE: REWIND OR RESTART)', 20);
  const arrows = /^hint ([0-9]+)$/.exec(answer[1]);
  if (arrows) assert.ok(Number(arrows[1]) > 0, 'a trail without arrows');
  console.log(`the hint's answer: ${answer[1]}`);
});

test('the editor opens from the main menu and a cell painted by the mouse shows', async () => {
  await startAtMainMenu();
  // The first position the game hears of only places the pointer; the move after selects.
  await page.mouse.move(...(await pagePoint(700, 560)));
  await page.mouse.move(...(await pagePoint(420, 382)));  // over EDITOR
  await log.event('select 1 [0-9]+');
  await key('Enter');
  await log.event('editor-page mycaves');
  await key('n');
  await log.event('editor-page draw');
  const cell = [5 * 40, 5 * 40, 40, 40];
  await page.locator('#screen').screenshot({ path: join(shots, 'editor_before.png') });
  const before = await canvasPixels(...cell);
  await page.mouse.move(...(await pagePoint(5 * 40 + 20, 5 * 40 + 20)));
  await page.mouse.down();
  await log.event('button 1 down');
  await page.mouse.up();
  await log.event('button 1 up');
  // The painted cell shows once the game has drawn a frame after the click.
  await canvasChanges(...cell, before.sum);
  await page.locator('#screen').screenshot({ path: join(shots, 'editor_painted.png') });
  // The test-play runs in the page's frames like every other screen, and Escape ends it.
  const editing = await canvasPixels(0, 0, 800, 600);
  await key('t');
  await log.event('test-play start');
  await canvasChanges(0, 0, 800, 600, editing.sum);
  await key('Escape');
  const end = await log.event('test-play (left|died)');
  assert.ok(end);
  // SOLVE searches in the page's worker: the frames go on showing its bar, and Escape stops it.
  const played = await canvasPixels(0, 0, 800, 600);
  await key('v');
  await log.event('solve start');
  await canvasChanges(0, 0, 800, 600, played.sum);
  await page.locator('#screen').screenshot({ path: join(shots, 'editor_solving.png') });
  await key('Escape');
  const verdict = await log.event('solve (solved [0-9]+|unsolved|stopped)');
  console.log(`SOLVE in the page: ${verdict[1]}`);
});

// A cave deleted in MY CAVES leaves the browser's storage with its file: a reload does not
// bring it back.
test('a cave deleted in MY CAVES stays deleted after a reload', async () => {
  await key('Control+s');
  const saved = await log.event('cave-saved (.*)');
  const stored = await log.next(new RegExp(`^QZ stored (/save/data/${saved[1].replace(/[.]/g, '[.]')})$`));
  const file = stored[1];
  const listed = () => page.evaluate(([folder, name]) => Module.FS.readdir(folder).includes(name),
    [file.replace(/\/[^/]*$/, ''), file.replace(/^.*\//, '')]);
  assert.ok(await listed());
  await key('Escape');
  await log.event('editor-page mycaves');
  await key('d');
  await key('y');
  await log.next(new RegExp(`^QZ removed ${file.replace(/[.]/g, '[.]')}$`));
  assert.ok(!(await listed()));
  await startAtMainMenu();
  assert.ok(!(await listed()), `${file} came back after the reload`);
});
