// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser version's tests share: where the builds are, a static server for the
// page, headless chromium, and the game's test events read from the page's console.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
export const sourceDir = resolve(here, '../..');
export const webDir = process.env.QZ_WEB_DIR || join(sourceDir, 'build-web');
export const gameDir = process.env.QZ_GAME_DIR || join(sourceDir, 'build/game');
export const chromiumPath = process.env.QZ_CHROMIUM || '/usr/bin/chromium';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };

// The page's folder on a free port of the loopback address.
export async function servePage() {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    try {
      const body = await readFile(join(webDir, path === '/' ? 'index.html' : path));
      res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((ok) => server.close(ok)) };
}

export async function launchBrowser() {
  const { chromium } = await import('playwright-core');
  return chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox', '--mute-audio'] });
}

// The console lines of a page, read in order: each wait takes the first line after the
// last one taken that matches, waiting for it as long as `seconds` allows.
export class ConsoleLines {
  constructor(page) {
    this.lines = [];
    this.cursor = 0;
    this.waiters = [];
    page.on('console', (m) => this.add(m.text()));
    page.on('pageerror', (e) => this.add('QZ page-error ' + e.message + ' ' + (e.stack || '').split('\n').slice(1, 4).join(' ')));
  }
  add(text) {
    this.lines.push(text);
    for (const w of this.waiters.slice()) w();
  }
  skipToEnd() { this.cursor = this.lines.length; }
  async next(pattern, seconds = 30) {
    const find = () => {
      for (let i = this.cursor; i < this.lines.length; ++i) {
        const m = pattern.exec(this.lines[i]);
        if (m) { this.cursor = i + 1; return m; }
      }
      return null;
    };
    let found = find();
    if (found) return found;
    return new Promise((ok, fail) => {
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== check);
        fail(new Error(`no console line like ${pattern} within ${seconds} s; the last ones:\n` +
          this.lines.slice(-15).join('\n')));
      }, seconds * 1000);
      const check = () => {
        found = find();
        if (!found) return;
        clearTimeout(timer);
        this.waiters = this.waiters.filter((w) => w !== check);
        ok(found);
      };
      this.waiters.push(check);
    });
  }
  event(pattern, seconds) { return this.next(new RegExp('^qz-event: ' + pattern + '$'), seconds); }
}
