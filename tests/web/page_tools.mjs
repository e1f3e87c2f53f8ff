// What the page test needs around the browser: the desktop program's
// reference pictures, a static server for the built page (which can plant a
// fault on the way, to show that the test sees it), the scripts put into the
// page before its own, and the checks of what a screenshot and the sound
// after the last audio node hold.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { readPalettePng } from '../../web/png.mjs';

// --- reference pictures from the desktop program ------------------------

export function runDesktop(binary, data, dir, script, word) {
  const scriptPath = join(dir, 'script.txt');
  writeFileSync(scriptPath, script);
  const args = ['--headless', '--data', data, '--script', scriptPath, '--snap-dir', dir];
  if (word) args.push(word);
  const run = spawnSync(binary, args, { encoding: 'utf8', timeout: 60000 });
  if (run.error) throw run.error;
  assert.equal(run.status, 0, `the desktop program failed: ${run.stderr}`);
  return run.stdout;
}

// Runs each { script, word, snaps } and returns the report of the first and
// every snapshot by name (RGBA, 320 x 200).
export function makeReferences(binary, data, runs) {
  const dir = mkdtempSync(join(tmpdir(), 'vork-web-ref-'));
  try {
    const pictures = {};
    let report = null;
    runs.forEach(({ script, word, snaps, prefix = '' }, n) => {
      const runDir = join(dir, String(n));
      mkdirSync(runDir);
      const out = runDesktop(binary, data, runDir, script, word);
      if (report === null) report = out;
      for (const name of snaps) pictures[prefix + name] = readPalettePng(join(runDir, `${name}.png`));
    });
    return { report, pictures };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// --- a static server on the loopback address ----------------------------

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Faults the server can plant in the page (VORK_WEB_PLANT), each a change to
// one file that a player would notice: the test run with one of them must
// fail.
export const PLANTS = {
  'hidden-canvas': {
    file: 'style.css',
    change: (text) => text + '\n#screen { visibility: hidden; }\n',
  },
  'silent-speaker': {
    file: 'speaker-worklet.js',
    change: (text) => {
      const played = /out\[at \+ i\] = block\[this\.head \+ i\];/;
      assert.match(text, played, 'the worklet no longer has the line the plant silences');
      return text.replace(played, 'out[at + i] = 0;');
    },
  },
};

// `inject` (a Map, filled as the test goes) holds scripts to put into
// index.html before the page's own, for a request whose query has
// vork-inject=KEY: for the drivers that cannot add a script to a page
// before it loads (engines.mjs).
export function serve(root, plantName, inject = null) {
  const plant = plantName ? PLANTS[plantName] : null;
  if (plantName && !plant) throw new Error(`no such plant: ${plantName}`);
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const path = decodeURIComponent(url.pathname);
    const file = resolve(root, '.' + (path === '/' ? '/index.html' : path));
    if (!file.startsWith(root + sep) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    let body = readFileSync(file);
    if (plant && file === join(root, plant.file)) body = Buffer.from(plant.change(body.toString()));
    const scripts = inject?.get(url.searchParams.get('vork-inject'));
    if (scripts && file === join(root, 'index.html')) {
      const page = '<script src="page.js"></script>';
      const text = body.toString();
      assert.ok(text.includes(page), 'index.html no longer loads page.js as the server expects');
      const tags = scripts.map((script) => `<script>${script}</script>`).join('\n');
      body = Buffer.from(text.replace(page, `${tags}\n${page}`));
    }
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
    response.end(body);
  });
  return new Promise((ready, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => ready(server));
  });
}

// --- scripts that run in the page before its own ---------------------------

// A picture's colours in one number (FNV-1a over each pixel's red, green
// and blue; `rgba` holds 4 bytes a pixel): the test knows a picture the
// canvas was given by it.
export function pictureHash(rgba) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < rgba.length; i += 4) {
    hash = Math.imul(hash ^ (rgba[i] | (rgba[i + 1] << 8) | (rgba[i + 2] << 16)), 16777619);
  }
  return hash >>> 0;
}

// Watches the page without touching it (a page.evaluate counts as a user
// gesture, so tests of the gesture read only this): every change of the
// game's text screen, the status line, the body's classes, the layout and
// the audio context's state goes to the console as "vork-watch {json}", and
// so does the moment the game's runtime is ready ("runtime") and any mark a
// test asks for ("mark", see page.test.mjs). Every picture the game gives
// its canvas goes into window.vorkPictures, as its pictureHash, in order (a
// picture given again and again once), so that a test sees a picture that
// was on the screen for a moment only. It also puts a tap after the
// last audio node: whatever the page connects to the speakers goes through
// it. The tap counts the sound as the page made it: where the speaker's
// worklet ran short of samples (a busy page), the silence it filled in is
// left out, so that position n is the n-th sample the game rendered. Every
// quantum that is not silent is kept in window.vorkTap.quanta with its
// position, its frame on the context's clock and the moment it came back
// from the audio thread (just after it went to the speakers' side);
// vorkTap.sounds holds where each sound began (after a silence), beside the
// moments of key presses and touches. The tap asks the context for nothing
// while it plays: a getOutputTimestamp() is answered through the browser's
// sound, which has hung now and then in Firefox (engines.mjs), so whoever
// needs an output timestamp asks for one itself (the bench).
function watchAndTap(pictureHash) {
  const log = (what, fields) =>
    console.log('vork-watch ' + JSON.stringify({ what, t: performance.now(), ...fields }));
  const pictures = [];
  window.vorkPictures = pictures;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    const result = put.call(this, image, ...rest);
    if (this.canvas.id === 'screen' && image.width === 320 && image.height === 200) {
      const hash = pictureHash(image.data);
      if (pictures[pictures.length - 1] !== hash) pictures.push(hash);
    }
    return result;
  };
  const tap = { quanta: [], sounds: [], position: 0, loudEnd: -Infinity, exact: false, keys: [],
                context: null };
  window.vorkTap = tap;
  const record = (event) => {
    tap.keys.push({ type: event.type, code: event.code ?? '', trusted: event.isTrusted,
                    t: event.timeStamp });
  };
  window.addEventListener('keydown', record, true);
  window.addEventListener('pointerdown', record, true);

  // The game's runtime, ready: the page may start the game from here on.
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      module = value;
      const ready = value && value.onRuntimeInitialized;
      if (typeof ready === 'function' && !ready.vorkWatched) {
        value.onRuntimeInitialized = function (...args) {
          const result = ready.apply(this, args);
          log('runtime', {});
          return result;
        };
        value.onRuntimeInitialized.vorkWatched = true;
      }
    },
  });

  // Loaded into the context's worklet scope before the page's speaker, so
  // that the speaker's processor, once registered, leaves its count of the
  // samples it played in each quantum where the tap, which runs after it in
  // the same quantum, reads it.
  const TAP = `
    const register = globalThis.registerProcessor;
    globalThis.vorkSpeakerPlayed = null;
    globalThis.registerProcessor = (name, Processor) => {
      if (name === 'vork-speaker') {
        const process = Processor.prototype.process;
        Processor.prototype.process = function (inputs, outputs) {
          const before = this.played;
          const going = process.call(this, inputs, outputs);
          globalThis.vorkSpeakerPlayed = { frame: currentFrame, count: this.played - before };
          return going;
        };
      }
      return register(name, Processor);
    };
    class VorkTestTap extends AudioWorkletProcessor {
      constructor() {
        super();
        this.position = 0;
        this.quanta = 0;
      }
      process(inputs, outputs) {
        const input = inputs[0] && inputs[0][0];
        if (input) {
          outputs[0][0].set(input);
          const speaker = globalThis.vorkSpeakerPlayed;
          const exact = speaker !== null && speaker.frame === currentFrame;
          const samples = exact ? input.subarray(0, speaker.count) : input;
          let loud = false;
          for (let i = 0; i < samples.length && !loud; i++) loud = samples[i] !== 0;
          if (loud) {
            this.port.postMessage({ frame: currentFrame, position: this.position, exact,
                                    samples: samples.slice() });
          }
          this.position += samples.length;
          // Where the sound has got to, silent or not, every few quanta.
          if (++this.quanta % 8 === 0) this.port.postMessage({ position: this.position, exact });
        }
        return true;
      }
    }
    registerProcessor('vork-test-tap', VorkTestTap);`;
  const tapUrl = URL.createObjectURL(new Blob([TAP], { type: 'text/javascript' }));
  const connect = AudioNode.prototype.connect;
  const addModule = AudioWorklet.prototype.addModule;
  // A silence this long (in samples) ends a sound: the tone player starts a
  // new one only at the tone clock's first step, 605 samples after the
  // request.
  const PAUSE = 256;
  const Original = window.AudioContext;
  class WatchedContext extends Original {
    constructor(...args) {
      super(...args);
      log('audio', { state: this.state, event: 'created' });
      this.addEventListener('statechange', () => log('audio', { state: this.state }));
      tap.context = this;
      this.vorkTapModule = addModule.call(this.audioWorklet, tapUrl);
      this.vorkTap = this.vorkTapModule.then(() => {
        const node = new AudioWorkletNode(this, 'vork-test-tap', {
          numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [1],
          channelCount: 1, channelCountMode: 'explicit',
        });
        node.port.onmessage = (event) => {
          const message = event.data;
          tap.exact = message.exact;
          if (!message.samples) {
            tap.position = Math.max(tap.position, message.position);
            return;
          }
          message.arrived = performance.now();
          if (message.position >= tap.loudEnd + PAUSE) {
            tap.sounds.push({ position: message.position, frame: message.frame });
          }
          tap.loudEnd = message.position + message.samples.length;
          tap.position = Math.max(tap.position, tap.loudEnd);
          tap.quanta.push(message);
        };
        connect.call(node, this.destination);
        return node;
      });
    }
  }
  window.AudioContext = WatchedContext;
  window.webkitAudioContext = WatchedContext;
  // The page's own modules come after the tap's.
  AudioWorklet.prototype.addModule = function (url, ...rest) {
    const context = tap.context;
    if (!context || context.audioWorklet !== this) return addModule.call(this, url, ...rest);
    return context.vorkTapModule.then(() => addModule.call(this, url, ...rest));
  };
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode && target.context.vorkTap) {
      target.context.vorkTap.then((node) => connect.call(this, node));
      return target;
    }
    return connect.call(this, target, ...rest);
  };

  const watch = () => {
    const text = document.getElementById('console');
    const status = document.getElementById('status');
    new MutationObserver(() => log('console', { text: text.textContent }))
      .observe(text, { childList: true, characterData: true, subtree: true });
    new MutationObserver(() => log('status', { text: status.textContent }))
      .observe(status, { childList: true, characterData: true, subtree: true });
    new MutationObserver(() => log('body', { classes: document.body.className }))
      .observe(document.body, { attributes: true, attributeFilter: ['class'] });
    // The layout, whenever the stage changes size or the page moves the
    // pictures in it.
    const place = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    };
    let told = '';
    const tell = () => {
      const layout = { start: place('start'), stage: place('stage'), ratio: window.devicePixelRatio };
      const json = JSON.stringify(layout);
      if (json !== told) log('layout', layout);
      told = json;
    };
    new ResizeObserver(tell).observe(document.getElementById('stage'));
    new MutationObserver(tell).observe(document.getElementById('start'),
                                       { attributes: true, attributeFilter: ['style'] });
    tell();
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', watch);
  else watch();
}

// The watch script, for page.addInitScript.
export const WATCH_SCRIPT = { content: `(${watchAndTap})(${pictureHash});` };

// A gamepad in the page that a test moves from outside it, through the
// exposed function vorkTestPad (polled, so that no page.evaluate is needed).
// The browser shows it to the page only once one of its buttons is pressed.
// Each poll tells the test which state of the pad (its `version`) the page
// has and how often the page has read it since (`reads`).
export function emulatedGamepad() {
  const pad = {
    id: 'Test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let shown = false;
  const seen = { version: -1, reads: 0 };
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    value: () => {
      if (!shown) return [];
      seen.reads++;
      return [pad];
    },
  });
  const poll = async () => {
    const state = await window.vorkTestPad({ ...seen });
    if (state.version !== seen.version) {
      pad.axes = [state.x, state.y, 0, 0];
      pad.buttons = pad.buttons.map((_, b) => {
        const held = state.buttons.includes(b);
        return { pressed: held, touched: held, value: held ? 1 : 0 };
      });
      pad.timestamp = performance.now();
      if (state.buttons.length > 0 && !shown) {
        shown = true;
        window.dispatchEvent(new Event('gamepadconnected'));
      }
      seen.version = state.version;
      seen.reads = 0;
    }
    window.setTimeout(poll, 10);
  };
  poll();
}

// --- what a screenshot shows ---------------------------------------------

// Compares the rectangle `rect` (device pixels) of a screenshot with the
// nearest-neighbour enlargement of a 320 x 200 picture: every screen pixel
// must have the colour of the picture's pixel under its centre (or, right on
// a boundary between two picture pixels, of either), and
// the line of pixels around the rectangle must be black. Returns
// { differing, ring } counts.
export function compareEnlargement(shot, rect, picture) {
  const { left, top, width, height } = rect;
  const colourAt = (img, x, y) => {
    const i = 4 * (y * img.width + x);
    return (img.rgba[i] << 16) | (img.rgba[i + 1] << 8) | img.rgba[i + 2];
  };
  // Where the scale is not whole, the browser's sampling may round the
  // other way for a screen pixel whose centre is within a tenth of a pixel
  // of a boundary between two picture pixels.
  const sourceOf = (d, size, n) => {
    const s = ((d + 0.5) * n) / size;
    const near = Math.round(s);
    const choices = [Math.min(n - 1, Math.floor(s))];
    if (Math.abs(s - near) * (size / n) < 0.1 && near > 0 && near < n) {
      choices.push(near === choices[0] ? near - 1 : near);
    }
    return choices;
  };
  const columnsOf = Array.from({ length: width }, (_, x) => sourceOf(x, width, picture.width));
  let differing = 0;
  for (let y = 0; y < height; y++) {
    const rows = sourceOf(y, height, picture.height);
    for (let x = 0; x < width; x++) {
      const columns = columnsOf[x];
      const seen = colourAt(shot, left + x, top + y);
      let ok = false;
      for (const sy of rows) for (const sx of columns) ok ||= colourAt(picture, sx, sy) === seen;
      if (!ok) differing++;
    }
  }
  let ring = 0;
  const ringAt = (x, y) => {
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return;
    if (colourAt(shot, x, y) !== 0) ring++;
  };
  for (let x = left - 1; x <= left + width; x++) {
    ringAt(x, top - 1);
    ringAt(x, top + height);
  }
  for (let y = top; y < top + height; y++) {
    ringAt(left - 1, y);
    ringAt(left + width, y);
  }
  return { differing, ring };
}

// The enlargement itself, to look at beside a failing screenshot.
export function enlarge(picture, width, height) {
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++) {
    const sy = Math.min(picture.height - 1, Math.floor(((y + 0.5) * picture.height) / height));
    for (let x = 0; x < width; x++) {
      const sx = Math.min(picture.width - 1, Math.floor(((x + 0.5) * picture.width) / width));
      const from = 4 * (sy * picture.width + sx);
      rgba.set(picture.rgba.subarray(from, from + 4), 4 * (y * width + x));
    }
  }
  return { width, height, rgba };
}

// --- what the tap heard ---------------------------------------------------

export const TONE_STEP_S = 16383 / 1193182;
const LOUD = 0.01;

// The first sound the tap recorded at or after position `from`, taken as
// `count` tones of `unitsEach` steps of the tone clock each: where it
// begins (its position, its frame on the context's clock and the moment its
// first quantum came back from the audio thread), its length in samples
// from its first to its last loud one, and for each tone, in a window
// inside the tone's place, its pitch from the middle spacing of its zero
// crossings and how far the spacings stray from it (`spread`, a fraction).
// With the speaker's own count (`exact`) the recording is the sound as the
// game rendered it, and silence ends the sound. Through the ScriptProcessor
// the page may have been late with a buffer: silence before the sound has
// run its length is left out (`dropped` counts its samples).
export function soundHeard(quanta, sampleRate, from, count, unitsEach) {
  const loud = (q) => q.samples.some((x) => Math.abs(x) > LOUD);
  const first = quanta.findIndex((q) => q.position >= from && loud(q));
  if (first < 0) return null;
  const { exact } = quanta[first];
  const toneLength = unitsEach * TONE_STEP_S * sampleRate;
  const span = count * toneLength;
  const parts = [];
  let length = 0;
  let dropped = 0;
  let next = quanta[first].position;
  for (let i = first; i < quanta.length; i++) {
    const q = quanta[i];
    const gap = q.position - next;
    if (gap > 0) {
      if (exact || length >= span || gap > 0.3 * sampleRate) break;
      dropped += gap;
    }
    parts.push(q.samples);
    length += q.samples.length;
    next = q.position + q.samples.length;
  }
  const signal = new Float32Array(length);
  parts.reduce((at, part) => (signal.set(part, at), at + part.length), 0);
  let onset = 0;
  while (Math.abs(signal[onset]) <= LOUD) onset++;
  let end = length;
  while (Math.abs(signal[end - 1]) <= LOUD) end--;

  const margin = Math.round(0.004 * sampleRate);
  const tones = [];
  for (let n = 0; n < count; n++) {
    const a = Math.round(onset + n * toneLength) + margin;
    const b = Math.min(length, Math.round(onset + (n + 1) * toneLength) - margin);
    const crossings = [];
    for (let i = a + 1; i < b; i++) {
      if ((signal[i - 1] < 0) !== (signal[i] < 0)) {
        crossings.push(i - 1 + signal[i - 1] / (signal[i - 1] - signal[i]));
      }
    }
    if (crossings.length < 2) {
      tones.push({ pitch: 0, spread: Infinity });
      continue;
    }
    // Through the ScriptProcessor a late buffer's silence spoils one
    // spacing, not the middle one.
    const spacings = crossings.slice(1).map((c, i) => c - crossings[i]).sort((x, y) => x - y);
    const half = spacings[Math.floor(spacings.length / 2)];
    const spread = Math.max(half - spacings[0], spacings[spacings.length - 1] - half) / half;
    tones.push({ pitch: sampleRate / (2 * half), spread });
  }
  return {
    position: quanta[first].position + onset,
    frame: quanta[first].frame + onset,
    leftAt: quanta[first].arrived,
    length: end - onset,
    span,
    tones,
    dropped,
    exact,
  };
}

// Every sound the tap recorded from position `from` on, each taken as
// soundHeard takes it.
export function soundsHeard(quanta, sampleRate, from, count, unitsEach) {
  const sounds = [];
  for (let at = from; ;) {
    const sound = soundHeard(quanta, sampleRate, at, count, unitsEach);
    if (!sound) return sounds;
    sounds.push(sound);
    at = sound.position + sound.length + sound.dropped + 1;
  }
}

// The moment (performance.now()) that the sample at `frame` left the
// speakers, from an output timestamp of the context (getOutputTimestamp()).
export function heardAt(stamp, sampleRate, frame) {
  if (!stamp) return NaN;
  return stamp.performanceTime + (frame / sampleRate - stamp.contextTime) * 1000;
}

export function saveArtifact(dir, name, bytes) {
  mkdirSync(dir, { recursive: true });
  const file = join(dir, name);
  writeFileSync(file, bytes);
  return file;
}

// The page's visibility, set from outside (window.vorkTestVisibility('hidden')
// or ('visible')): the browser under test keeps every page visible, so this
// stands in for a tab put behind another, with the events a browser sends.
// Each change is logged with its moment as vorkTestVisibility.changes.
export function visibilityStandIn() {
  let state = 'visible';
  Object.defineProperty(Document.prototype, 'visibilityState', { get: () => state, configurable: true });
  Object.defineProperty(Document.prototype, 'hidden', { get: () => state === 'hidden', configurable: true });
  const changes = [];
  window.vorkTestVisibility = (next) => {
    if (next === state) return;
    state = next;
    changes.push({ state, t: performance.now() });
    if (state === 'hidden') {
      document.dispatchEvent(new Event('visibilitychange'));
      document.dispatchEvent(new Event('freeze'));
    } else {
      document.dispatchEvent(new Event('resume'));
      document.dispatchEvent(new Event('visibilitychange'));
    }
  };
  window.vorkTestVisibility.changes = changes;
}
