// The page's side of quorl (app/web_main.cpp): the run's arguments from the
// URL, the stored progress on IndexedDB, the software path's frames into the
// canvas, the browser's back button and the page being hidden or closed.

// ?seed=3&fixed-dt=0.016667&autoplay becomes --seed 3 --fixed-dt 0.016667 --autoplay.
Module['arguments'] = (function () {
  var args = [];
  var haveDraw = false;
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (name === 'draw') haveDraw = true;
    args.push('--' + name);
    if (value !== '') args.push(value);
  });
  // WebGL by default: the faster path (the GPU draws; the main thread only
  // submits), the software rasteriser where there is no WebGL.
  if (!haveDraw) args.push('--draw', 'webgl');
  // A browser without WebGL still plays: the software path needs none.
  var i = args.indexOf('--draw');
  if (args[i + 1] === 'webgl') {
    var probe = document.createElement('canvas');
    if (!(probe.getContext('webgl2') || probe.getContext('webgl'))) {
      console.log('quorl: no WebGL in this browser; drawing in software');
      args[i + 1] = 'software';
    }
  }
  Module['quorlDraw'] = args[i + 1];
  return args;
})();

// The stored progress: the data folder /quorl is IndexedDB (a database of
// that name), read back before main runs. What could not be read is never
// written over: that session plays on without storing.
var quorlStoreReadable = true;
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/quorl');
  FS.mount(IDBFS, {}, '/quorl');
  addRunDependency('quorl-store');
  FS.syncfs(true, function (err) {
    if (err) {
      quorlStoreReadable = false;
      console.log('quorl: the stored progress could not be read (' + err + '); it is kept as it is, and this ' +
                  'session plays without storing');
    }
    removeRunDependency('quorl-store');
  });
});

// Writes /quorl to IndexedDB: one write at a time, and one more after it
// when the game committed again meanwhile, so the newest state lands last.
(function () {
  var writing = false, again = false, waiting = [], failed = false;
  Module['quorlSyncStore'] = function () {
    if (!quorlStoreReadable) return;
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err && !failed) {
        failed = true;
        console.log('quorl: the progress could not be stored in this browser (' + err + ')');
      }
      if (again) {
        again = false;
        Module['quorlSyncStore']();
        return;
      }
      var done = waiting;
      waiting = [];
      done.forEach(function (resolve) { resolve(); });
    });
  };
  // Resolves once everything committed so far is in IndexedDB (tests).
  Module['quorlStored'] = function () {
    return new Promise(function (resolve) {
      if (!writing) resolve();
      else waiting.push(resolve);
    });
  };
})();

// The software path's frame, R G B A bytes in the module's memory.
(function () {
  var context = null;
  Module['quorlPutFrame'] = function (pointer, width, height) {
    var canvas = Module['canvas'];
    if (!context) {
      canvas.width = width;
      canvas.height = height;
      context = canvas.getContext('2d', { alpha: false });
    }
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), 0, 0);
  };
})();

Module['quorlStarted'] = function () {
  var page = Module['quorlPage'];
  if (page) page.started();
  // The browser's back is the game's back key: a history entry of our own,
  // made at the first tap (entries made without a gesture are skipped by
  // the back button), comes back after every press.
  var canvas = Module['canvas'];
  var entryMade = false;
  function makeEntry() {
    if (entryMade) return;
    entryMade = true;
    history.pushState({ quorl: true }, '');
  }
  canvas.addEventListener('pointerdown', makeEntry);
  canvas.addEventListener('touchstart', makeEntry, { passive: true });
  window.addEventListener('popstate', function () {
    if (!entryMade || Module['quorlOver']) return;
    Module['_quorl_web_back']();
    history.pushState({ quorl: true }, '');
  });
  // Hidden or closed: the game pauses and its progress is written at once.
  document.addEventListener('visibilitychange', function () {
    if (!Module['quorlOver']) Module['_quorl_web_visibility'](document.hidden ? 1 : 0);
  });
  window.addEventListener('pagehide', function () {
    if (!Module['quorlOver']) Module['_quorl_web_visibility'](1);
  });
  window.addEventListener('pageshow', function (event) {
    if (event.persisted && !Module['quorlOver']) Module['_quorl_web_visibility'](0);
  });
};

// The first frame is on the canvas: the time since the page began to load (ms).
Module['quorlFrameShown'] = function () {
  Module['quorlFirstFrameMs'] = performance.now();
};

Module['quorlEnded'] = function (code, quit) {
  Module['quorlOver'] = true;
  Module['quorlExitCode'] = code;
  var page = Module['quorlPage'];
  if (page) page.ended(code, quit);
};
