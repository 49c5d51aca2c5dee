// SPDX-License-Identifier: GPL-3.0-or-later
// The hint's search, off the page's main thread: a second copy of the game's program that
// only searches. Each message is a cave's bytes; the answer is the route's keys, or null
// when the search found no way within its time.
var RouteCapacity = 1 << 16;  // more keys than the trail could ever show
var waiting = [];
var ready = false;

function search(cave) {
  var at = Module._malloc(cave.length), route = Module._malloc(RouteCapacity);
  Module.HEAPU8.set(cave, at);
  var count = Module._qz_web_hint_solve(at, cave.length, route, RouteCapacity);
  var keys = count >= 0 ? Module.HEAPU8.slice(route, route + count) : null;
  Module._free(at);
  Module._free(route);
  postMessage(keys);
}

var Module = {
  print: function () {},
  printErr: function (text) { console.log('QZ hint worker: ' + text); },
  postRun: [function () {
    ready = true;
    waiting.forEach(search);
    waiting = [];
  }],
};
onmessage = function (e) {
  var cave = new Uint8Array(e.data);
  if (ready) search(cave);
  else waiting.push(cave);
};
importScripts('quarzel.js');
