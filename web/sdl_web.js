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
  // The hint's search runs in a worker: a second copy of the program that only searches
  // (hint_worker.js). Its answer, the route's keys or null, goes back to the game.
  qz_web_hint_post__deps: ['malloc', 'free'],
  qz_web_hint_post: function (cave, size) {
    var bytes = HEAPU8.slice(cave, cave + size);
    if (!Module.qzHintWorker) {
      Module.qzHintWorker = new Worker('hint_worker.js');
      Module.qzHintWorker.onmessage = function (e) {
        var route = e.data, count = route ? route.length : -1;
        var p = _malloc(Math.max(1, count));
        if (route) HEAPU8.set(route, p);
        Module['_qz_web_hint_answer'](p, count);
        _free(p);
      };
    }
    Module.qzHintWorker.postMessage(bytes, [bytes.buffer]);
  },
  // A search given up: the worker goes with it, and the next hint starts another.
  qz_web_hint_stop: function () {
    if (!Module.qzHintWorker) return;
    Module.qzHintWorker.terminate();
    Module.qzHintWorker = null;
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
