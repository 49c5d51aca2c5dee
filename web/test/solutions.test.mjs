// SPDX-License-Identifier: GPL-3.0-or-later
// The same rules in the browser build: every shipped solution replayed by the level tool
// compiled to WebAssembly (under node) ends as it does natively, at the same step.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { gameDir, sourceDir, webDir } from './harness.mjs';

const packs = ['easy', 'medium', 'hard', 'pack1', 'pack2', 'pack3'];
const wasmTool = join(webDir, '.build', 'quarzel-tool.js');

function levelsOf(pack) {
  const lines = readFileSync(join(gameDir, `data/levels_${pack}.txt`), 'utf8').split('\n');
  const levels = [];
  for (const line of lines) {
    const [code, level] = line.trim().split(/\s+/);
    if (code === 'END') break;
    if (level) levels.push(level);
  }
  return levels;
}

// The tool's last line is its verdict; the lines before are the loaders' chatter.
function verdict(command, args) {
  const out = execFileSync(command, args, { cwd: gameDir, encoding: 'utf8' });
  return out.trim().split('\n').pop();
}

test('every shipped solution ends solved at the same step in WebAssembly as natively', () => {
  assert.ok(existsSync(wasmTool), `no ${wasmTool}: run tools/web.sh first`);
  let count = 0;
  for (const pack of packs) {
    for (const level of levelsOf(pack)) {
      const solution = join(sourceDir, 'data/solutions', basename(level, '.dat') + '.txt');
      const native = verdict('./quarzel-tool', ['replay', level, solution]);
      const wasm = verdict(process.execPath, ['--no-experimental-fetch', wasmTool, 'replay', level, solution]);
      assert.match(native, /^solved \d+$/, `${level} natively`);
      assert.equal(wasm, native, `${level} in WebAssembly`);
      ++count;
    }
  }
  assert.ok(count > 50, `only ${count} levels found`);
  console.log(`${count} solutions alike`);
});
