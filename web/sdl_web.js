// SPDX-License-Identifier: GPL-3.0-or-later
// The page side of the game's SDL layer: showing frames on the canvas, the pointer, full
// screen and the player's files in the browser's storage.
mergeInto(LibraryManager.library, {
  qz_web_set_canvas_size: function (w, h) {
    var canvas = Module['canvas'];
    canvas.width = w;
    canvas.height = h;
    Module.qzImage = null;
    if (Module['onCanvasSize']) Module['onCanvasSize'](w, h);
  },
  qz_web_present: function (pixels, w, h) {
    var canvas = Module['canvas'];
    if (!Module.qzContext) Module.qzContext = canvas.getContext('2d', { alpha: false });
    if (!Module.qzImage) Module.qzImage = Module.qzContext.createImageData(w, h);
    Module.qzImage.data.set(HEAPU8.subarray(pixels, pixels + w * h * 4));
    Module.qzContext.putImageData(Module.qzImage, 0, 0);
    if (Module['onFrame']) Module['onFrame']();
  },
  qz_web_show_cursor: function (shown) {
    Module['canvas'].style.cursor = shown ? 'auto' : 'none';
  },
  qz_web_full_screen: function (on) {
    if (Module['setFullScreen']) Module['setFullScreen'](!!on);
  },
  // Each player file goes from memory to the browser's storage as soon as it is replaced,
  // with the folders above it, in one transaction: another tab's files are left alone (the
  // last write of a file wins) and no file is ever stored half written.
  // The route search runs in a worker: a second copy of the program that only searches
  // (search_worker.js). Its answers go back to the game: a hint's route (keys, or null), the
  // editor's SOLVE progress and verdict.
  $qzSearchWorker__deps: ['malloc', 'free'],
  $qzSearchWorker: function () {
    if (Module.qzSearchWorker) return Module.qzSearchWorker;
    var worker = new Worker('search_worker.js');
    worker.onmessage = function (e) {
      var m = e.data;
      if (m.kind === 'progress') { Module['_qz_web_verdict_progress'](m.best, m.needed); return; }
      var route = m.route, count = route ? route.length : -1;
      var p = _malloc(Math.max(1, count));
      if (route) HEAPU8.set(route, p);
      if (m.kind === 'hint') Module['_qz_web_hint_answer'](p, count);
      if (m.kind === 'verdict') {
        var f = _malloc(4 * m.fields.length);
        HEAP32.set(m.fields, f >> 2);
        Module['_qz_web_verdict_answer'](f, p, Math.max(0, count));
        _free(f);
      }
      _free(p);
    };
    Module.qzSearchWorker = worker;
    return worker;
  },
  qz_web_hint_post__deps: ['$qzSearchWorker'],
  qz_web_hint_post: function (cave, size) {
    var bytes = HEAPU8.slice(cave, cave + size);
    qzSearchWorker().postMessage({ kind: 'hint', cave: bytes }, [bytes.buffer]);
  },
  qz_web_verdict_post__deps: ['$qzSearchWorker'],
  qz_web_verdict_post: function (text, size, seconds, bypassSeconds) {
    var bytes = HEAPU8.slice(text, text + size);
    qzSearchWorker().postMessage({ kind: 'verdict', text: bytes, seconds: seconds, bypassSeconds: bypassSeconds }, [bytes.buffer]);
  },
  // A search given up: the worker goes with it, and the next search starts another.
  qz_web_search_stop: function () {
    if (!Module.qzSearchWorker) return;
    Module.qzSearchWorker.terminate();
    Module.qzSearchWorker = null;
  },
  // A removed player file leaves the browser's storage too; its folders stay, as on a disk.
  qz_web_forget_file__deps: ['$IDBFS'],
  qz_web_forget_file: function (pathPointer) {
    var mount = '/save';
    var path = UTF8ToString(pathPointer);
    if (!Module.qzStorage || path.indexOf(mount + '/') !== 0) return;
    IDBFS.getDB(mount, function (error, db) {
      if (error) { console.log('QZ storage-error ' + error); return; }
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      transaction.objectStore(IDBFS.DB_STORE_NAME).delete(path);
      transaction.oncomplete = function () { console.log('QZ removed ' + path); };
      transaction.onerror = function () { console.log('QZ storage-error ' + transaction.error); };
    });
  },
  qz_web_store_file__deps: ['$FS', '$IDBFS', '$PATH'],
  qz_web_store_file: function (pathPointer) {
    var mount = '/save';
    var path = UTF8ToString(pathPointer);
    if (!Module.qzStorage || path.indexOf(mount + '/') !== 0) return;
    var paths = [path];
    for (var p = PATH.dirname(path); p.length > mount.length; p = PATH.dirname(p)) paths.unshift(p);
    var entries = [];
    for (var i = 0; i < paths.length; ++i) {
      var failed = null;
      IDBFS.loadLocalEntry(paths[i], function (error, entry) { failed = error; if (!error) entries.push([paths[i], entry]); });
      if (failed) { console.log('QZ storage-error ' + failed); return; }
    }
    IDBFS.getDB(mount, function (error, db) {
      if (error) { console.log('QZ storage-error ' + error); return; }
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      entries.forEach(function (e) { store.put(e[1], e[0]); });
      transaction.oncomplete = function () { console.log('QZ stored ' + path); };
      transaction.onerror = function () { console.log('QZ storage-error ' + transaction.error); };
    });
  },
});
