#!/usr/bin/env node
// make web-browser-test: the built page (build/web) in Debian's headless
// chromium, driven over the DevTools protocol on a pipe (--remote-debugging-pipe:
// JSON messages ended by NUL on fds 3 and 4), so nothing but node is needed.
//
// It serves the page, waits for the first frame, plays the tutorial and the
// first stage with real mouse events at the moments and places the autoplay
// bot chooses (the page runs in lockstep at a fixed step, so the run is the
// desktop's), reads the canvas, reloads at once and reads the stored stage:
// it advanced. Then the faults: a stored database that is not one is moved
// aside and the game starts fresh; a browser without WebGL or without audio
// still plays; a lost WebGL context pauses the game and, restored, it draws
// as before (or in software when the context cannot be made again). Any
// console error fails the test, and so does a warning at a normal start.
//
//   web/browser-test.js [build/web] [--screenshot docs/screenshots/web.png] [--figures]
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const args = process.argv.slice(2);
const option = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : undefined;
};
const root = path.resolve(args.find((a, i) => !a.startsWith('--') && !(i > 0 && args[i - 1].startsWith('--screenshot'))) || 'build/web');
const screenshotPath = option('--screenshot');
const wantFigures = args.includes('--figures');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const STEP = 0.016667;

function log(...parts) {
  console.log('web-browser-test:', ...parts);
}
function fail(message) {
  console.error('web-browser-test: FAILED:', message);
  process.exitCode = 1;
  throw new Error(message);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- the page's server ----

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png' };

function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- the DevTools protocol over the pipe ----

class Browser {
  constructor(extraFlags) {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorl-chromium-'));
    const flags = ['--headless=new', '--remote-debugging-pipe', '--no-first-run', '--no-default-browser-check',
      '--disable-gpu-sandbox', '--no-sandbox', '--mute-audio', '--autoplay-policy=user-gesture-required',
      '--window-size=540,960', `--user-data-dir=${this.profile}`, ...extraFlags];
    // Its own process group: closing ends chromium's helpers too.
    this.proc = spawn(CHROMIUM, flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
    this.proc.stderr.on('data', () => {});
    this.toChrome = this.proc.stdio[3];
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = '';
    this.proc.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (message.id && this.pending.has(message.id)) {
          const { resolve, reject } = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) reject(new Error(`${message.error.message} (${message.error.code})`));
          else resolve(message.result);
        } else if (message.method) {
          for (const l of this.listeners) l(message);
        }
      }
    });
  }
  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.toChrome.write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  async close() {
    try {
      await Promise.race([this.send('Browser.close'), sleep(3000)]);
    } catch (e) {
      // already gone
    }
    const exited = new Promise((resolve) => this.proc.once('exit', resolve));
    if (this.proc.exitCode === null) this.proc.kill();
    await Promise.race([exited, sleep(3000)]);
    try {
      process.kill(-this.proc.pid, 'SIGKILL');
    } catch (e) {
      // the group is gone already
    }
    await sleep(200);
    try {
      fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 300 });
    } catch (e) {
      log(`left ${this.profile}: ${e.message}`);
    }
  }
}

// One tab: its console, evaluation and input.
class Tab {
  static async open(browser, options = {}) {
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
    const tab = new Tab(browser, sessionId);
    browser.listeners.push((m) => m.sessionId === sessionId && tab.onEvent(m));
    await tab.send('Runtime.enable');
    await tab.send('Log.enable');
    await tab.send('Page.enable');
    const screen = options.screen || { width: 540, height: 960, deviceScaleFactor: 1, mobile: false };
    await tab.send('Emulation.setDeviceMetricsOverride', screen);
    if (screen.mobile) await tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    if (options.beforeLoad) await tab.send('Page.addScriptToEvaluateOnNewDocument', { source: options.beforeLoad });
    return tab;
  }
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    this.errors = [];
  }
  send(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }
  onEvent(m) {
    if (m.method === 'Runtime.consoleAPICalled') {
      const text = m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      this.console.push(`${m.params.type}: ${text}`);
      if (m.params.type === 'error' || m.params.type === 'assert') this.errors.push(text);
    } else if (m.method === 'Runtime.exceptionThrown') {
      const d = m.params.exceptionDetails;
      this.errors.push(`exception: ${d.exception ? d.exception.description : d.text}`);
    } else if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error') {
      this.errors.push(`${m.params.entry.source}: ${m.params.entry.text} ${m.params.entry.url || ''}`);
    }
  }
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception ? r.exceptionDetails.exception.description : r.exceptionDetails.text}`);
    return r.result.value;
  }
  // The page left behind is marked, so waitForStart waits for the next one.
  async navigate(url) {
    await this.eval('window.quorlLeft = true').catch(() => {});
    this.console = [];
    await this.send('Page.navigate', { url });
  }
  async reload() {
    await this.eval('window.quorlLeft = true');
    this.console = [];
    await this.send('Page.reload', { ignoreCache: false });
  }
  // Until the run has started (main returned) or ended; the page's load time in ms.
  async waitForStart(timeoutMs = 60000) {
    const begin = Date.now();
    for (;;) {
      const state = await this.eval("window.quorlLeft || typeof Module === 'undefined' ? 'none' : Module.quorlOver ? 'over' : Module.quorlFirstFrameMs ? 'frame' : (Module.calledRun ? 'running' : 'loading')").catch(() => 'none');
      if (state === 'frame' || state === 'running' || state === 'over') return state;
      if (Date.now() - begin > timeoutMs) fail(`the page did not start within ${timeoutMs / 1000} s`);
      await sleep(50);
    }
  }
  step(frames) {
    return this.eval(`JSON.parse(UTF8ToString(Module._quorl_web_step(${frames})))`);
  }
  pref(key) {
    return this.eval(`Module.ccall('quorl_web_pref_int', 'number', ['string', 'number'], [${JSON.stringify(key)}, -1])`);
  }
  async click(x, y) {
    for (const type of ['mousePressed', 'mouseReleased'])
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
  }
  checkNoErrors(when) {
    if (this.errors.length) fail(`console errors ${when}:\n  ${this.errors.join('\n  ')}`);
  }
}

// ---- the checks ----

// Runs `body` on a tab of a browser of its own, with chromium's `flags`.
async function inTab(flags, tabOptions, body) {
  const browser = new Browser(flags);
  try {
    return await body(await Tab.open(browser, tabOptions));
  } finally {
    await browser.close();
  }
}

const PLAY = `seed=3&fixed-dt=${STEP}&lockstep&autoplay&bot-taps-out`;

// The tutorial and the first stage, with the bot's taps sent as real clicks.
async function playFirstStage(tab) {
  const rect = await tab.eval("(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top]; })()");
  const startStage = await tab.pref('currentStage');
  let taps = 0;
  for (let frame = 0; frame < 60 * 120; ) {
    const r = await tab.step(30);
    frame += r.frames;
    if (r.over) fail('the run ended before the stage was cleared');
    if (r.tap) {
      await tab.click(rect[0] + r.tap[0], rect[1] + r.tap[1]);
      ++taps;
    }
    const stage = await tab.pref('currentStage');
    if (stage > Math.max(startStage, 1)) return { from: Math.max(startStage, 1), to: stage, taps, frames: frame };
  }
  fail('the first stage was not cleared within two minutes of game time');
}

// In the page: plays a frame, then copies the canvas's pixels into d (RGBA).
// The frame is played in the same task, so a WebGL canvas still holds it.
const COPY_CANVAS = `
    Module._quorl_web_step(1);
    const c = Module.canvas;
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
`;

// How much of the canvas is drawn: the share of pixels that are not black,
// and the colours seen.
function readCanvas(tab) {
  return tab.eval(`(() => {${COPY_CANVAS}    let lit = 0, sum = 0; const colours = new Set();
    for (let i = 0; i < d.length; i += 4 * 7) {
      if (d[i] + d[i + 1] + d[i + 2] > 30) ++lit;
      sum += d[i] + d[i + 1] + d[i + 2];
      colours.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
    }
    return { lit: lit / (d.length / (4 * 7)), colours: colours.size, brightness: sum / (3 * d.length / (4 * 7)) };
  })()`);
}

// The canvas's pixels, every 7th, R G B (a frame played first, as readCanvas).
function canvasPixels(tab) {
  return tab.eval(`(() => {${COPY_CANVAS}    const out = [];
    for (let i = 0; i < d.length; i += 4 * 7) out.push(d[i], d[i + 1], d[i + 2]);
    return out;
  })()`);
}

// The share of sampled pixels that differ by more than a little in a channel.
function pixelsChanged(a, b) {
  if (a.length !== b.length) return 1;
  let changed = 0;
  for (let i = 0; i < a.length; i += 3)
    if (Math.abs(a[i] - b[i]) > 24 || Math.abs(a[i + 1] - b[i + 1]) > 24 || Math.abs(a[i + 2] - b[i + 2]) > 24) ++changed;
  return changed / (a.length / 3);
}

// Loses the canvas's WebGL context (WEBGL_lose_context), runs `whileLost`,
// then restores it; resolves once the page has heard both.
function loseAndRestoreContext(tab, whileLost = '') {
  return tab.eval(`(async () => {
    const ext = GLctx.getExtension('WEBGL_lose_context');
    if (!ext) throw new Error('no WEBGL_lose_context');
    const heard = (type) => new Promise((resolve) => Module.canvas.addEventListener(type, resolve, { once: true }));
    const lost = heard('webglcontextlost');
    ext.loseContext();
    await lost;
    // Out of the event's dispatch: a restore asked for inside it is refused.
    await new Promise((resolve) => setTimeout(resolve, 50));
    ${whileLost}
    const restored = heard('webglcontextrestored');
    ext.restoreContext();
    await restored;
  })()`);
}

function checkDrawn(picture, when) {
  if (picture.lit < 0.3 || picture.colours < 8) fail(`the canvas is not drawn ${when}: ${JSON.stringify(picture)}`);
}

async function saveScreenshot(tab, file) {
  const { data } = await tab.send('Page.captureScreenshot', { format: 'png' });
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, Buffer.from(data, 'base64'));
  log('screenshot', file);
}

// WebGL in headless chromium: its software GPU.
const WEBGL_FLAGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

// IndexedDB's writes that never finish: a page closed in the middle of one.
const DROPPED_WRITES = `IDBObjectStore.prototype.put = function () { return {}; };`;

async function progressSurvivesAReload(base, draw, { dropWrites = false } = {}) {
  const beforeLoad = dropWrites ? DROPPED_WRITES : undefined;
  await inTab(draw === 'webgl' ? WEBGL_FLAGS : [], { beforeLoad }, async (tab) => {
    await tab.navigate(`${base}/index.html?${PLAY}&draw=${draw}`);
    await tab.waitForStart();
    const played = await playFirstStage(tab);
    log(`${draw}: tutorial and stage ${played.from} played with ${played.taps} tap(s) in ${played.frames} frames: at stage ${played.to}`);
    tab.checkNoErrors('while playing');
    if (draw === 'webgl') await aLostContextComesBack(tab, played.to);
    // At once, in the frames' wake: what the last frames saved is written as the page goes.
    await tab.reload();
    await tab.waitForStart();
    const stored = await tab.pref('currentStage');
    if (stored !== played.to) fail(`after the reload the stored stage is ${stored}, not ${played.to}`);
    if ((await tab.pref('didTutorial')) !== 1) fail('after the reload the tutorial is not marked done');
    log(`${draw}: reloaded at once${dropWrites ? ", IndexedDB's writes dropped" : ''}, the stored stage is ${stored}`);
    const after = await tab.step(300);
    if (after.over) fail('the reloaded run ended');
    const drawn = await tab.eval('Module.quorlDraw');
    if (drawn !== draw) fail(`the page draws with ${drawn}, not ${draw}`);
    checkDrawn(await readCanvas(tab), `after the reload (${draw})`);
    if (screenshotPath && draw === 'webgl') await saveScreenshot(tab, screenshotPath);
    tab.checkNoErrors('after the reload');
  });
}

// The WebGL context lost and restored mid-game: the renderer makes its
// textures again, the game draws as before (two frames on) and keeps its
// progress, with nothing on the console but Chrome's own line.
async function aLostContextComesBack(tab, stage) {
  await tab.step(60);
  const before = await canvasPixels(tab);
  await loseAndRestoreContext(tab);
  const after = await canvasPixels(tab);
  const changed = pixelsChanged(before, after);
  if (changed > 0.03) fail(`after the WebGL context came back ${(changed * 100).toFixed(1)}% of the canvas differs from before`);
  checkDrawn(await readCanvas(tab), 'after the WebGL context came back');
  if ((await tab.pref('currentStage')) !== stage) fail('the stage changed while the WebGL context was lost');
  if ((await tab.eval('Module.quorlDraw')) !== 'webgl') fail('the page left WebGL after the context came back');
  if (screenshotPath) await saveScreenshot(tab, screenshotPath.replace(/\.png$/, '-restored.png'));
  tab.checkNoErrors('after the WebGL context came back');
  log(`webgl: the context lost and restored, ${(changed * 100).toFixed(2)}% of the canvas differs two frames on, still at stage ${stage}`);
}

// A WebGL context that cannot be made again (the page's getContext finds
// none after the loss): the page draws on in software, on a fresh canvas,
// with one console line; no frames run while the context is lost.
async function aContextThatCannotComeBackFallsBackToSoftware(base) {
  const noMoreWebGL = `(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      if (window.quorlNoMoreWebGL && /webgl/.test(type)) return null;
      return getContext.call(this, type, ...rest);
    };
  })();`;
  await inTab(WEBGL_FLAGS, { beforeLoad: noMoreWebGL }, async (tab) => {
    await tab.navigate(`${base}/index.html?draw=webgl&seed=3`);
    await tab.waitForStart();
    await sleep(1500);
    const frames = () => tab.eval('JSON.parse(UTF8ToString(Module._quorl_web_stats())).frames');
    let whileLost = 0;
    await loseAndRestoreContext(tab, `window.quorlNoMoreWebGL = true;
      const lostAt = JSON.parse(UTF8ToString(Module._quorl_web_stats())).frames;
      await new Promise((r) => setTimeout(r, 500));
      window.quorlFramesWhileLost = JSON.parse(UTF8ToString(Module._quorl_web_stats())).frames - lostAt;`);
    whileLost = await tab.eval('window.quorlFramesWhileLost');
    if (whileLost !== 0) fail(`${whileLost} frames ran while the WebGL context was lost`);
    const resumedAt = await frames();
    await sleep(500);
    if (!((await frames()) > resumedAt)) fail('no frames run after the fallback to software');
    if ((await tab.eval('Module.quorlDraw')) !== 'software') fail('the page did not fall back to software');
    checkDrawn(await readCanvas(tab), 'in software after the WebGL context was lost for good');
    const lines = tab.console.filter((l) => /WebGL context/.test(l));
    if (lines.length !== 1) fail(`not exactly one console line about the fallback:\n  ${lines.join('\n  ')}`);
    tab.checkNoErrors('after the fallback to software');
    log(`a WebGL context that cannot come back: no frames while lost, then software ("${lines[0]}")`);
  });
}

// The one warning a normal start gives, by design: the publisher SDK tells
// whoever integrates it that it carries no analytics tracker.
const EXPECTED_WARNINGS = [/The SDK has no analytics tracker in this build/];

// A normal start warns of nothing else: the log's info lines are the console's info.
async function aNormalStartWarnsOfNothing(base) {
  await inTab(WEBGL_FLAGS, {}, async (tab) => {
    await tab.navigate(`${base}/index.html?seed=3&fixed-dt=${STEP}&lockstep`);
    await tab.waitForStart();
    await tab.step(240);
    const warnings = tab.console.filter((l) => /^warning:/.test(l) && !EXPECTED_WARNINGS.some((w) => w.test(l)));
    if (warnings.length) fail(`a normal start warns:\n  ${warnings.join('\n  ')}`);
    if (!tab.console.some((l) => /^info: /.test(l))) fail('no info line of the log reached the console');
    tab.checkNoErrors('at a normal start');
    log(`a normal start: ${tab.console.filter((l) => /^info: /.test(l)).length} info line(s), no warning`);
  });
}

// A run of one frame: it ends, its prefs closed and stored, and leaves the page's store to the test.
async function playOneFrameRun(tab, base) {
  await tab.navigate(`${base}/index.html?frames=1&seed=3`);
  await tab.waitForStart();
  for (let i = 0; i < 100 && !(await tab.eval('!!Module.quorlOver')); ++i) await sleep(50);
  if (!(await tab.eval('!!Module.quorlOver'))) fail('a run of one frame did not end');
  await tab.eval('Module.quorlStored()');
}

async function aCorruptStoreIsMovedAside(base) {
  await inTab([], {}, async (tab) => {
    // Then the stored file is spoilt.
    await playOneFrameRun(tab, base);
    await tab.eval(`(async () => {
      for (const f of FS.readdir('/quorl')) if (f.startsWith('prefs.sqlite3')) FS.unlink('/quorl/' + f);
      FS.writeFile('/quorl/prefs.sqlite3', 'this is not a database, it only sits where one should');
      Module.quorlSyncStore();
      await Module.quorlStored();
    })()`);
    await tab.navigate(`${base}/index.html?seed=3&fixed-dt=${STEP}&lockstep`);
    await tab.waitForStart();
    const r = await tab.step(120);
    if (r.over) fail('the run ended on a corrupt store');
    const files = await tab.eval("FS.readdir('/quorl')");
    if (!files.some((f) => f.startsWith('prefs.sqlite3.corrupt-'))) fail(`the corrupt store was not moved aside: ${files.join(' ')}`);
    if ((await tab.pref('currentStage')) > 1) fail('a corrupt store did not start the game fresh');
    checkDrawn(await readCanvas(tab), 'on a fresh store');
    // The one error the console shows: the store moved aside.
    const movedAside = tab.errors.filter((e) => /could not be read .*moved it aside/.test(e));
    if (movedAside.length !== 1) fail(`not one console error says the store was moved aside: ${tab.errors.join(' | ')}`);
    tab.errors = tab.errors.filter((e) => !movedAside.includes(e));
    tab.checkNoErrors('on a corrupt store');
    log(`a corrupt store is moved aside (${files.filter((f) => f.includes('corrupt')).join(' ')}) and the game starts fresh`);
  });
}

// An IndexedDB database of the store's name that is not ours (another
// program's, of a later version) cannot be read: the page plays on without
// storing, and leaves it as it was.
async function aForeignIndexedDbIsLeftAlone(base) {
  await inTab([], {}, async (tab) => {
    await playOneFrameRun(tab, base);
    await tab.eval(`(async () => {
      for (const name in IDBFS.dbs) IDBFS.dbs[name].close();
      await new Promise((ok, no) => { const r = indexedDB.deleteDatabase('/quorl'); r.onsuccess = ok; r.onerror = no; });
      await new Promise((ok, no) => {
        const r = indexedDB.open('/quorl', 1000);
        r.onupgradeneeded = () => r.result.createObjectStore('theirs').put('their value', 'their key');
        r.onsuccess = () => { r.result.close(); ok(); };
        r.onerror = no;
      });
    })()`);
    await tab.navigate(`${base}/index.html?seed=3&fixed-dt=${STEP}&lockstep`);
    await tab.waitForStart();
    const r = await tab.step(240);
    if (r.over) fail('the run ended on a foreign IndexedDB database');
    if (!tab.console.some((l) => /stored progress could not be read/.test(l))) fail('no console line says the store could not be read');
    await tab.eval('Module._quorl_web_visibility(1)');
    await tab.eval('Module.quorlStored()');
    const theirs = await tab.eval(`new Promise((ok, no) => {
      const r = indexedDB.open('/quorl');
      r.onsuccess = () => {
        const db = r.result;
        const get = db.transaction('theirs').objectStore('theirs').get('their key');
        get.onsuccess = () => { ok([db.version, get.result, Array.from(db.objectStoreNames)]); db.close(); };
        get.onerror = no;
      };
      r.onerror = no;
    })`);
    if (theirs[0] !== 1000 || theirs[1] !== 'their value' || theirs[2].length !== 1) fail(`the foreign database was changed: ${JSON.stringify(theirs)}`);
    checkDrawn(await readCanvas(tab), 'on a foreign database');
    tab.checkNoErrors('on a foreign database');
    log('a foreign IndexedDB database is left as it was, and the game plays without storing');
  });
}

// No WebGL, no Web Audio: the page still plays, the sound silent with one
// console line; and the browser's back button is the game's back key.
async function playsWithoutWebGLOrAudio(base) {
  const noAudio = 'delete window.AudioContext; delete window.webkitAudioContext;';
  await inTab(['--disable-webgl', '--disable-3d-apis'], { beforeLoad: noAudio }, async (tab) => {
    await tab.navigate(`${base}/index.html?draw=webgl&seed=3&fixed-dt=${STEP}&lockstep`);
    await tab.waitForStart();
    await tab.step(240);  // past the splash, to the tutorial's card
    const rect = await tab.eval("(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height * 0.7]; })()");
    await tab.click(rect[0], rect[1]);
    const r = await tab.step(120);
    if (r.over) fail('the run ended without WebGL and audio');
    const before = await readCanvas(tab);
    checkDrawn(before, 'without WebGL');
    // The browser's back is the back key: it offers to quit (the screen dims
    // under the dialog), and a second back takes the offer away.
    const page = await tab.eval('location.href');
    await tab.eval('history.back()');
    await sleep(300);
    await tab.step(60);
    const asked = await readCanvas(tab);
    await tab.eval('history.back()');
    await sleep(300);
    await tab.step(60);
    const back = await readCanvas(tab);
    if ((await tab.eval('location.href')) !== page) fail('the browser\'s back left the page');
    if (!(asked.brightness < before.brightness * 0.8)) fail(`the back key did not bring the quit dialog: ${JSON.stringify([before, asked])}`);
    if (!(Math.abs(back.brightness - before.brightness) < before.brightness * 0.05)) fail(`a second back did not close the quit dialog: ${JSON.stringify([before, back])}`);
    log(`the browser's back: brightness ${before.brightness.toFixed(1)}, ${asked.brightness.toFixed(1)} with the quit dialog, ${back.brightness.toFixed(1)} after it`);
    const lines = tab.console.join('\n');
    if (!/no WebGL in this browser/.test(lines)) fail('no console line says the page draws without WebGL');
    const soundLines = tab.console.filter((l) => /sound|audio/i.test(l));
    if (soundLines.length !== 1) fail(`not exactly one console line about the missing sound:\n  ${soundLines.join('\n  ')}`);
    // That line is the audio system's error; nothing else is.
    tab.errors = tab.errors.filter((e) => !/cannot open the audio device/.test(e));
    tab.checkNoErrors('without WebGL and audio');
    log(`plays without WebGL and audio ("${soundLines[0]}")`);
  });
}

// ---- figures ----

async function figures(base) {
  const sizes = {};
  for (const f of ['index.wasm', 'index.data', 'index.js', 'index.html']) {
    const bytes = fs.readFileSync(path.join(root, f));
    sizes[f] = `${(bytes.length / 1048576).toFixed(2)} MB, gzipped ${(zlib.gzipSync(bytes, { level: 9 }).length / 1048576).toFixed(2)} MB`;
  }
  log('sizes', JSON.stringify(sizes));
  for (const draw of ['software', 'webgl']) {
    const browser = new Browser(draw === 'webgl' ? WEBGL_FLAGS : []);
    try {
      const tab = await Tab.open(browser);
      const begin = Date.now();
      await tab.navigate(`${base}/index.html?draw=${draw}&seed=3`);
      await tab.waitForStart();
      for (let i = 0; i < 200 && !(await tab.eval('!!Module.quorlFirstFrameMs')); ++i) await sleep(25);
      const firstFrame = await tab.eval('Module.quorlFirstFrameMs');
      await sleep(2000);
      const stats0 = JSON.parse(await tab.eval('UTF8ToString(Module._quorl_web_stats())'));
      const t0 = Date.now();
      await sleep(5000);
      const stats = JSON.parse(await tab.eval('UTF8ToString(Module._quorl_web_stats())'));
      const fps = ((stats.frames - stats0.frames) * 1000) / (Date.now() - t0);
      if (option('--shots')) await saveScreenshot(tab, path.join(option('--shots'), `web-${draw}.png`));
      log(`${draw}: first frame ${firstFrame.toFixed(0)} ms after the page began (${Date.now() - begin} ms wall), ` +
        `frame ${(stats.tickMs + stats.presentMs).toFixed(2)} ms (tick and draw ${stats.tickMs.toFixed(2)} ms, ` +
        `into the canvas ${stats.presentMs.toFixed(2)} ms) over ${Math.min(stats.frames, 240)} frames, ` +
        `${fps.toFixed(1)} frames a second, drawn by ${stats.draw}`);
      const start = await tab.eval("FS.readFile('/tmp/quorl.log', { encoding: 'utf8' }).split('\\n').filter((l) => l.includes('[ Start ]')).join('\\n')");
      log(`${draw}: ${start.replace(/\n/g, '; ')}`);
      log(`${draw}: console: ${tab.console.length ? tab.console.join(' | ') : 'nothing'}`);
      tab.checkNoErrors(`on the ${draw} path`);
    } finally {
      await browser.close();
    }
  }
}

// A phone's screen (390 x 844 CSS pixels at 3 device pixels each), played
// by touch: the canvas takes the height, letterboxed, at the device's pixels.
async function phone(base, shot) {
  await inTab(WEBGL_FLAGS, { screen: { width: 390, height: 844, deviceScaleFactor: 3, mobile: true } }, async (tab) => {
    await tab.navigate(`${base}/index.html?seed=3&fixed-dt=${STEP}&lockstep`);
    await tab.waitForStart();
    await tab.step(240);  // past the splash
    const box = await tab.eval("(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height, Module.canvas.width, Module.canvas.height]; })()");
    // The tutorial's card goes at a touch anywhere.
    await tab.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: box[0] + box[2] / 2, y: box[1] + box[3] * 0.8 }] });
    await tab.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await tab.step(60);
    log(`phone: canvas at ${box.slice(0, 4).map((v) => v.toFixed(0)).join(', ')} (CSS), ${box[4]} x ${box[5]} pixels`);
    if (shot) await saveScreenshot(tab, shot);
    tab.checkNoErrors('on a phone');
  });
}

// The page on a slow line (about 4 Mbit/s): the loading bar while the data comes.
async function loading(base, shot) {
  await inTab([], {}, async (tab) => {
    await tab.send('Network.enable');
    await tab.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 500000, uploadThroughput: 500000 });
    await tab.navigate(`${base}/index.html?seed=3`);
    await sleep(6000);
    const bar = await tab.eval("document.getElementById('fill').style.width + ' ' + document.getElementById('status').textContent");
    log(`loading: bar at ${bar}`);
    if (shot) await saveScreenshot(tab, shot);
  });
}

async function main() {
  if (!fs.existsSync(path.join(root, 'index.html'))) fail(`no page in ${root}: run make web first`);
  if (!fs.existsSync(CHROMIUM)) fail(`no ${CHROMIUM}: install the package chromium (or set CHROMIUM)`);
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  try {
    if (wantFigures) {
      await figures(base);
      await phone(base, option('--shots') && path.join(option('--shots'), 'web-phone.png'));
      await loading(base, option('--shots') && path.join(option('--shots'), 'web-loading.png'));
      return;
    }
    await aNormalStartWarnsOfNothing(base);
    await progressSurvivesAReload(base, 'webgl');
    await aContextThatCannotComeBackFallsBackToSoftware(base);
    await progressSurvivesAReload(base, 'software');
    await progressSurvivesAReload(base, 'software', { dropWrites: true });
    await aCorruptStoreIsMovedAside(base);
    await aForeignIndexedDbIsLeftAlone(base);
    await playsWithoutWebGLOrAudio(base);
    log('passed');
  } finally {
    server.close();
  }
}

main().catch((e) => {
  if (!process.exitCode) console.error('web-browser-test: FAILED:', e.message);
  process.exitCode = 1;
});
