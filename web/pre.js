// The page's side of quorl (app/web_main.cpp): the run's arguments from the
// URL, the stored progress on IndexedDB, the software path's frames into the
// canvas, the browser's back button, the page being hidden or closed and the
// canvas's WebGL context lost and restored.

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
// that name), read back before main runs, and written back after every
// frame that committed prefs. IndexedDB writes are asynchronous, and a page
// that goes away drops the one under way: so when the page is hidden or
// closed the folder is also copied at once into localStorage (synchronous),
// and that copy wins at the next start when it is newer than what IndexedDB
// holds. Each write carries a generation number (/quorl/.generation) that
// tells which is newer. What could not be read is never written over: that
// session plays on without storing.
(function () {
  var DIR = '/quorl';
  var GENERATION = DIR + '/.generation';
  var COPY = 'quorl-store-copy';
  var COPY_LIMIT = 2 * 1024 * 1024;
  var readable = true;
  var generation = 0;

  function readGeneration() {
    try {
      return Number(FS.readFile(GENERATION, { encoding: 'utf8' })) || 0;
    } catch (e) {
      return 0;
    }
  }
  function nextGeneration() {
    generation += 1;
    FS.writeFile(GENERATION, String(generation));
    return generation;
  }
  function storedFiles() {
    return FS.readdir(DIR).filter(function (name) {
      return name !== '.' && name !== '..' && FS.isFile(FS.stat(DIR + '/' + name).mode);
    });
  }
  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  function readCopy() {
    try {
      var text = localStorage.getItem(COPY);
      return text ? JSON.parse(text) : null;
    } catch (e) {
      return null;
    }
  }
  function dropCopyUpTo(written) {
    var copy = readCopy();
    try {
      if (copy && copy.generation <= written) localStorage.removeItem(COPY);
    } catch (e) {
      // no localStorage: nothing to drop
    }
  }
  // The folder at once, into localStorage (the page is going away).
  function copyNow() {
    var files = {}, size = 0;
    storedFiles().forEach(function (name) {
      var bytes = FS.readFile(DIR + '/' + name);
      size += bytes.length;
      // SQLite makes its shared-memory index afresh; a stale one must not come back.
      if (name !== '.generation' && !/-shm$/.test(name)) files[name] = bytes;
    });
    if (size > COPY_LIMIT) return;
    var copy = { generation: nextGeneration(), files: {} };
    Object.keys(files).forEach(function (name) { copy.files[name] = toBase64(files[name]); });
    try {
      localStorage.setItem(COPY, JSON.stringify(copy));
    } catch (e) {
      // no room or no localStorage: IndexedDB alone, as far as it gets
    }
  }
  // The copy a page that went away left, when it is newer than IndexedDB's.
  function restoreCopy() {
    var copy = readCopy();
    if (!copy || typeof copy.generation !== 'number' || typeof copy.files !== 'object') return;
    if (copy.generation < generation) {
      dropCopyUpTo(copy.generation);
      return;
    }
    try {
      var names = Object.keys(copy.files);
      var bytes = names.map(function (name) {
        if (name.indexOf('/') >= 0 || name === '.' || name === '..') throw new Error('a bad file name ' + name);
        return fromBase64(copy.files[name]);
      });
      storedFiles().forEach(function (name) {
        if (name.indexOf('prefs.sqlite3') === 0 && name.indexOf('.corrupt-') < 0) FS.unlink(DIR + '/' + name);
      });
      names.forEach(function (name, i) { FS.writeFile(DIR + '/' + name, bytes[i]); });
      generation = copy.generation;
      FS.writeFile(GENERATION, String(generation));
    } catch (e) {
      console.log('quorl: the progress copy of the last page could not be read (' + e.message + '); using the stored one');
    }
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(DIR);
    FS.mount(IDBFS, {}, DIR);
    addRunDependency('quorl-store');
    FS.syncfs(true, function (err) {
      if (err) {
        readable = false;
        console.log('quorl: the stored progress could not be read (' + err + '); it is kept as it is, and this ' +
                    'session plays without storing');
      } else {
        generation = readGeneration();
        restoreCopy();
      }
      removeRunDependency('quorl-store');
    });
  });

  // One write at a time, and one more after it when the game committed
  // again meanwhile, so the newest state lands last.
  var writing = false, again = false, waiting = [], failed = false;
  function sync() {
    if (!readable) return;
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    var written = nextGeneration();
    FS.syncfs(false, function (err) {
      writing = false;
      if (err && !failed) {
        failed = true;
        console.log('quorl: the progress could not be stored in this browser (' + err + ')');
      }
      if (!err) dropCopyUpTo(written);
      if (again) {
        again = false;
        sync();
        return;
      }
      var done = waiting;
      waiting = [];
      done.forEach(function (resolve) { resolve(); });
    });
  }
  Module['quorlSyncStore'] = sync;
  // The page is hidden or closing: the copy now, IndexedDB as far as it gets.
  Module['quorlStoreNow'] = function () {
    if (!readable) return;
    copyNow();
    sync();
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
  function listenToCanvas(target) {
    target.addEventListener('pointerdown', makeEntry);
    target.addEventListener('touchstart', makeEntry, { passive: true });
  }
  listenToCanvas(canvas);
  // A lost WebGL context (a phone putting the page away, a GPU reset): the
  // game pauses; preventDefault asks the browser to restore the context,
  // and restored, the game makes its textures again and plays on.
  canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault();
    if (!Module['quorlOver']) Module['_quorl_web_context'](1);
  });
  canvas.addEventListener('webglcontextrestored', function () {
    if (!Module['quorlOver']) Module['_quorl_web_context'](0);
  });
  // The context could not be made again: a canvas without one takes the
  // place of the old (a canvas keeps its first kind of context) and the
  // software path draws into it.
  Module['quorlFreshCanvas'] = function () {
    var old = Module['canvas'];
    var fresh = old.cloneNode(false);
    old.parentNode.replaceChild(fresh, old);
    Module['canvas'] = fresh;
    Module['quorlDraw'] = 'software';
    listenToCanvas(fresh);
    fresh.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  };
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
