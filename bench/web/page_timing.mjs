// SPDX-License-Identifier: GPL-3.0-or-later
// The page's timings in headless chromium: navigation to the main menu (best of a few
// loads), and, from the browser's own performance timeline (a DevTools trace of the
// renderer's main thread), the animation frames per second, the game's frame (the
// animation-frame callback that runs it), the main thread's busy time per frame and the
// gaps between frames, on the idle main menu and in a cave from the key that starts it.
import { ConsoleLines, launchBrowser, servePage } from '../../web/test/harness.mjs';

const Loads = 3;
const SampleMs = 3000;
const RefreshMs = 1000 / 60;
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

const ms = (us) => (us / 1000).toFixed(2);
function quantile(sorted, q) { return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : 0; }

// The trace's frames on the renderer's main thread while `during` runs and SampleMs after.
async function traced(during) {
  await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel'] });
  if (during) await during();
  await new Promise((ok) => setTimeout(ok, SampleMs));
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  const mains = new Set(events.filter((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`));
  const onMain = (name) => events.filter((e) => e.name === name && e.ph === 'X' && mains.has(`${e.pid}:${e.tid}`));
  const frames = onMain('FireAnimationFrame').sort((a, b) => a.ts - b.ts);
  const first = frames[0].ts, last = frames[frames.length - 1].ts + frames[frames.length - 1].dur;
  const busy = onMain('RunTask').filter((e) => e.ts >= first && e.ts + e.dur <= last).reduce((sum, e) => sum + e.dur, 0);
  const durations = frames.map((e) => e.dur).sort((a, b) => a - b);
  const gaps = frames.slice(1).map((e, i) => e.ts - frames[i].ts).sort((a, b) => a - b);
  return {
    framesPerSecond: (frames.length * 1e6 / (last - first)).toFixed(1),
    gameFrameMs: { mean: ms(durations.reduce((a, b) => a + b, 0) / durations.length), p99: ms(quantile(durations, 0.99)), longest: ms(durations[durations.length - 1]) },
    mainThreadBusyPerFrameMs: ms(busy / frames.length),
    gapMs: { median: ms(quantile(gaps, 0.5)), longest: ms(gaps[gaps.length - 1]) },
    missedRefreshes: gaps.filter((g) => g > 1.5 * RefreshMs * 1000).length,
  };
}

let best = null;
for (let i = 0; i < Loads; ++i) {
  const t = await toMainMenu();
  if (!best || t[1] < best[1]) best = t;
}
console.log(`navigation to ready: ${best[0]} ms; to the main menu (with the click): ${best[1]} ms (best of ${Loads})`);
console.log('idle main menu:', JSON.stringify(await traced()));
await page.keyboard.press('Enter');
await log.event('menu 5');
await page.keyboard.press('Enter');
await log.event('menu 15');
await page.keyboard.press('Enter');
await log.event('menu 18');
// From the Return that closes the level's help (and asks for a wait) through the cave.
console.log('easy01 from the key that starts it:', JSON.stringify(await traced(async () => {
  await page.keyboard.press('Enter');
  await log.event('choose 18 [0-9]+');
})));
await browser.close();
await server.close();
