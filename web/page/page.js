// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: loading, the click that starts it (and lets it play sound),
// scaling by whole factors, keys, pointer and touch handed to the game as SDL 1.2 events,
// the player's files kept in the browser's storage.
'use strict';
(function () {
  var canvas = document.getElementById('screen');
  var cover = document.getElementById('cover');
  var statusLine = document.getElementById('status');
  var fill = document.getElementById('fill');
  var startButton = document.getElementById('start');
  var params = new URLSearchParams(location.search);
  var touchPage = params.has('touch') || ('ontouchstart' in window) || navigator.maxTouchPoints > 0;
  var started = false;

  function say(text) { statusLine.textContent = text; }
  function fail(text) {
    say(text);
    document.getElementById('bar').hidden = true;
    startButton.hidden = true;
    console.log('QZ page-error ' + text);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run WebAssembly, which Quarzel needs. A current Firefox, Chrome or Safari can.');
    return;
  }
  var storage = null;
  try { storage = window.indexedDB || null; } catch (e) { storage = null; }

  // SDL 1.2 key codes by the DOM's key position; letters, digits and signs are their ASCII.
  var named = {
    Backspace: 8, Tab: 9, Enter: 13, Pause: 19, Escape: 27, Space: 32, Delete: 127,
    Quote: 39, Comma: 44, Minus: 45, Period: 46, Slash: 47, Semicolon: 59, Equal: 61,
    BracketLeft: 91, Backslash: 92, BracketRight: 93, Backquote: 96,
    NumpadDecimal: 266, NumpadDivide: 267, NumpadMultiply: 268, NumpadSubtract: 269, NumpadAdd: 270,
    NumpadEnter: 271, NumpadEqual: 272,
    ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276, Insert: 277, Home: 278, End: 279,
    PageUp: 280, PageDown: 281, NumLock: 300, CapsLock: 301, ScrollLock: 302,
    ShiftRight: 303, ShiftLeft: 304, ControlRight: 305, ControlLeft: 306, AltRight: 307, AltLeft: 308,
    MetaRight: 309, MetaLeft: 310
  };
  function sdlKey(code) {
    if (code in named) return named[code];
    var m;
    if ((m = /^Key([A-Z])$/.exec(code))) return m[1].toLowerCase().charCodeAt(0);
    if ((m = /^Digit([0-9])$/.exec(code))) return 48 + Number(m[1]);
    if ((m = /^Numpad([0-9])$/.exec(code))) return 256 + Number(m[1]);
    if ((m = /^F([0-9]+)$/.exec(code)) && Number(m[1]) <= 15) return 281 + Number(m[1]);
    return 0;
  }
  function sdlMod(e) {
    return (e.shiftKey ? 0x0001 : 0) | (e.ctrlKey ? 0x0040 : 0) | (e.altKey ? 0x0100 : 0) | (e.metaKey ? 0x0400 : 0);
  }
  // Keys the browser would act on itself but the game owns.
  function gameOwns(e) {
    if (e.code === 'F5' || e.code === 'F11' || e.code === 'F12') return false;
    if ((e.ctrlKey || e.metaKey) && (e.code === 'KeyR' || e.code === 'KeyW' || e.code === 'KeyT')) return false;
    return true;
  }
  function unicodeOf(e) {
    if (e.key && e.key.length === 1) return e.key.charCodeAt(0);
    return { Enter: 13, Backspace: 8, Tab: 9, Escape: 27 }[e.key] || 0;
  }
  function onKey(e, down) {
    if (!started) return;
    var sym = sdlKey(e.code);
    if (sym && gameOwns(e)) {
      e.preventDefault();
      if (!(down && e.repeat)) Module._qz_web_key(down ? 1 : 0, sym, sdlMod(e), unicodeOf(e));
    }
  }
  window.addEventListener('keydown', function (e) { onKey(e, true); });
  window.addEventListener('keyup', function (e) { onKey(e, false); });
  window.addEventListener('blur', function () { if (started) Module._qz_web_focus(0); });
  window.addEventListener('focus', function () { if (started) Module._qz_web_focus(1); });

  // The pointer in screen pixels of the game's 800x600 picture, whatever its shown size.
  function gamePoint(e) {
    var r = canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
    var y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
    return [Math.max(0, Math.min(canvas.width - 1, x)), Math.max(0, Math.min(canvas.height - 1, y))];
  }
  var sdlButton = [1, 2, 3];
  canvas.addEventListener('pointermove', function (e) {
    if (!started) return;
    var p = gamePoint(e);
    Module._qz_web_motion(p[0], p[1]);
  });
  canvas.addEventListener('pointerdown', function (e) {
    if (!started) return;
    canvas.focus();
    var p = gamePoint(e);
    Module._qz_web_button(1, sdlButton[e.button] || 1, p[0], p[1]);
    e.preventDefault();
  });
  canvas.addEventListener('pointerup', function (e) {
    if (!started) return;
    var p = gamePoint(e);
    Module._qz_web_button(0, sdlButton[e.button] || 1, p[0], p[1]);
    e.preventDefault();
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('wheel', function (e) {
    if (!started) return;
    var p = gamePoint(e), b = e.deltaY < 0 ? 4 : 5;
    Module._qz_web_button(1, b, p[0], p[1]);
    Module._qz_web_button(0, b, p[0], p[1]);
    e.preventDefault();
  }, { passive: false });

  // Touch: the pad and buttons press the keys they name while held.
  var touchKeys = { Up: 273, Down: 274, Left: 276, Right: 275, Escape: 27, Return: 13, Backspace: 8 };
  var touchUnicode = { Escape: 27, Return: 13, Backspace: 8 };
  var MinimumPressMs = 80;
  if (touchPage) document.body.classList.add('touch');
  Array.prototype.forEach.call(document.querySelectorAll('#touch button'), function (b) {
    var key = b.dataset.key, held = false, pressedAt = 0;
    function send(down) {
      Module._qz_web_key(down ? 1 : 0, touchKeys[key], 0, down ? (touchUnicode[key] || 0) : 0);
    }
    function press() {
      if (!started || held) return;
      held = true;
      pressedAt = performance.now();
      b.classList.add('held');
      send(true);
    }
    // A tap is over faster than a frame; the game must see the key held for a few.
    function release() {
      if (!held) return;
      held = false;
      b.classList.remove('held');
      setTimeout(function () { send(false); }, Math.max(0, MinimumPressMs - (performance.now() - pressedAt)));
    }
    b.addEventListener('pointerdown', function (e) { e.preventDefault(); b.setPointerCapture(e.pointerId); press(); });
    b.addEventListener('pointerup', function (e) { e.preventDefault(); release(); });
    b.addEventListener('pointercancel', release);
    b.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  });

  // Whole factors keep the pixels crisp; a window smaller than the picture shrinks it.
  function fit() {
    var stage = document.getElementById('stage');
    var w = stage.clientWidth, h = stage.clientHeight;
    var scale = Math.min(w / canvas.width, h / canvas.height);
    if (scale >= 1) scale = Math.floor(scale);
    canvas.style.width = Math.floor(canvas.width * scale) + 'px';
    canvas.style.height = Math.floor(canvas.height * scale) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  function setFullScreen(on) {
    var doc = document;
    if (on && !doc.fullscreenElement && doc.documentElement.requestFullscreen) {
      doc.documentElement.requestFullscreen().catch(function () {});
    } else if (!on && doc.fullscreenElement && doc.exitFullscreen) {
      doc.exitFullscreen().catch(function () {});
    }
  }
  document.getElementById('fullscreen').addEventListener('click', function () {
    setFullScreen(!document.fullscreenElement);
    canvas.focus();
  });

  function mountStorage() {
    FS.mkdir('/save');
    if (!storage) {
      console.log('QZ storage-missing');
      return;
    }
    FS.mount(IDBFS, {}, '/save');
    Module.qzStorage = true;
    Module.addRunDependency('qz-storage');
    FS.syncfs(true, function (error) {
      if (error) console.log('QZ storage-error ' + error);
      Module.removeRunDependency('qz-storage');
    });
  }

  var Module = window.Module = {
    canvas: canvas,
    noInitialRun: true,
    preRun: [mountStorage, function () { if (params.get('test') === '1') ENV.QZ_TEST_EVENTS = '1'; }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    setFullScreen: setFullScreen,
    onCanvasSize: fit,
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) {
        var part = 100 * Number(m[1]) / Number(m[2]);
        fill.style.width = part + '%';
        document.getElementById('bar').setAttribute('aria-valuenow', String(Math.round(part)));
      }
      if (text) say(text.replace(/\(.*\)/, '').trim() || 'Loading…');
    },
    onRuntimeInitialized: function () {
      fill.style.width = '100%';
      say(storage ? 'Ready.' : 'Ready. This browser keeps no storage for pages: progress lasts until the tab closes.');
      startButton.hidden = false;
      document.getElementById('hint').hidden = false;
      startButton.focus();
      console.log('QZ ready');
    },
    onGameEnded: function () {
      started = false;
      cover.hidden = false;
      document.querySelector('#cover h1').textContent = 'Quarzel has ended';
      say(storage ? 'Your progress is kept. You can close the tab now.' : 'You can close the tab now.');
      document.getElementById('bar').hidden = true;
      startButton.textContent = 'Play again';
      startButton.hidden = false;
      startButton.onclick = function () { location.reload(); };
      console.log('QZ ended');
    },
    onAbort: function (what) { fail('Quarzel stopped: ' + what); }
  };

  startButton.addEventListener('click', function () {
    if (started) return;
    started = true;
    cover.hidden = true;
    canvas.focus();
    fit();
    Module.callMain([]);
  });
  window.addEventListener('error', function (e) { console.log('QZ page-error ' + e.message); });
  fit();
  var script = document.createElement('script');
  script.src = 'quarzel.js';
  script.onerror = function () { fail('The game could not be loaded.'); };
  document.body.appendChild(script);
})();
