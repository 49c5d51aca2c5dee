// SPDX-License-Identifier: GPL-3.0-or-later
// The route search, off the page's main thread: a second copy of the game's program that
// only searches. A hint's message holds a cave's bytes and is answered by the route's keys,
// or null when the search found no way within its time; SOLVE's holds a cave's text and is
// answered by the verdict's fields and route, with progress messages on the way.
var RouteCapacity = 1 << 20;  // more keys than any route of a cave could hold
var VerdictFields = 6;
var waiting = [];
var ready = false;

function withBytes(bytes, use) {
  var at = Module._malloc(Math.max(1, bytes.length));
  Module.HEAPU8.set(bytes, at);
  var result = use(at);
  Module._free(at);
  return result;
}

function routeAt(route, count) { return count >= 0 ? Module.HEAPU8.slice(route, route + count) : null; }

function search(m) {
  var route = Module._malloc(RouteCapacity);
  if (m.kind === 'hint') {
    var count = withBytes(m.cave, function (at) { return Module._qz_web_hint_solve(at, m.cave.length, route, RouteCapacity); });
    postMessage({ kind: 'hint', route: routeAt(route, count) });
  } else if (m.kind === 'verdict') {
    var fields = Module._malloc(4 * VerdictFields);
    var keys = withBytes(m.text, function (at) {
      return Module._qz_web_verdict(at, m.text.length, m.seconds, m.bypassSeconds, fields, route, RouteCapacity);
    });
    var got = Array.from(Module.HEAP32.subarray(fields >> 2, (fields >> 2) + VerdictFields));
    Module._free(fields);
    postMessage({ kind: 'verdict', fields: got, route: routeAt(route, keys) });
  }
  Module._free(route);
}

var Module = {
  print: function () {},
  printErr: function (text) { console.log('QZ search worker: ' + text); },
  postRun: [function () {
    ready = true;
    waiting.forEach(search);
    waiting = [];
  }],
};
onmessage = function (e) {
  if (ready) search(e.data);
  else waiting.push(e.data);
};
importScripts('quarzel.js');
