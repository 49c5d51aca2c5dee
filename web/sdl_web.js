// SPDX-License-Identifier: GPL-3.0-or-later
// The page side of the game's SDL layer: showing frames on the canvas, waiting for the
// display's next refresh, the pointer and full screen.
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
  // The game's frames end here: the page shows them and takes input while it waits.
  qz_web_wait_frame__deps: ['$Asyncify'],
  qz_web_wait_frame: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      if (typeof requestAnimationFrame === 'function' && !document.hidden) requestAnimationFrame(function () { wakeUp(); });
      else setTimeout(wakeUp, 16);
    });
  },
  // Progress goes from memory to the browser's storage after every write.
  qz_web_sync_files: function () {
    if (Module.qzSyncing) { Module.qzSyncAgain = true; return; }
    Module.qzSyncing = true;
    var done = function (error) {
      Module.qzSyncing = false;
      if (error) console.log('QZ storage-error ' + error);
      else console.log('QZ synced');
      if (Module.qzSyncAgain) { Module.qzSyncAgain = false; _qz_web_sync_files(); }
    };
    FS.syncfs(false, done);
  },
  qz_web_sync_files__deps: ['$FS'],
});
