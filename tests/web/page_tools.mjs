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

export function serve(root, plantName) {
  const plant = plantName ? PLANTS[plantName] : null;
  if (plantName && !plant) throw new Error(`no such plant: ${plantName}`);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = resolve(root, '.' + (path === '/' ? '/index.html' : path));
    if (!file.startsWith(root + sep) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    let body = readFileSync(file);
    if (plant && file === join(root, plant.file)) body = Buffer.from(plant.change(body.toString()));
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
    response.end(body);
  });
  return new Promise((ready, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => ready(server));
  });
}

// --- scripts that run in the page before its own ---------------------------

// Watches the page without touching it (a page.evaluate counts as a user
// gesture, so tests of the gesture read only this): every change of the
// game's text screen, the status line, the body's classes and the audio
// context's state goes to the console as "vork-watch {json}". It also puts
// a tap after the last audio node: whatever the page connects to the
// speakers goes through it, and every quantum that is not silent is kept in
// window.vorkTap with its frame on the context's clock and the moment it
// came back from the audio thread (just after it went to the speakers'
// side), beside the moments of key presses and touches and the context's
// output timestamps.
export function watchAndTap() {
  const log = (what, fields) =>
    console.log('vork-watch ' + JSON.stringify({ what, t: performance.now(), ...fields }));
  const tap = { quanta: [], keys: [], stamps: [], context: null };
  window.vorkTap = tap;
  const record = (event) => {
    tap.keys.push({ type: event.type, code: event.code ?? '', trusted: event.isTrusted,
                    t: event.timeStamp });
  };
  window.addEventListener('keydown', record, true);
  window.addEventListener('pointerdown', record, true);

  const TAP = `
    class VorkTestTap extends AudioWorkletProcessor {
      process(inputs, outputs) {
        const input = inputs[0] && inputs[0][0];
        if (input) {
          outputs[0][0].set(input);
          let loud = false;
          for (let i = 0; i < input.length && !loud; i++) loud = input[i] !== 0;
          if (loud) this.port.postMessage({ frame: currentFrame, samples: input.slice() });
        }
        return true;
      }
    }
    registerProcessor('vork-test-tap', VorkTestTap);`;
  const tapUrl = URL.createObjectURL(new Blob([TAP], { type: 'text/javascript' }));
  const connect = AudioNode.prototype.connect;
  const Original = window.AudioContext;
  class WatchedContext extends Original {
    constructor(...args) {
      super(...args);
      log('audio', { state: this.state, event: 'created' });
      this.addEventListener('statechange', () => log('audio', { state: this.state }));
      tap.context = this;
      this.vorkTap = this.audioWorklet.addModule(tapUrl).then(() => {
        const node = new AudioWorkletNode(this, 'vork-test-tap', {
          numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [1],
          channelCount: 1, channelCountMode: 'explicit',
        });
        node.port.onmessage = (event) => {
          event.data.arrived = performance.now();
          tap.quanta.push(event.data);
        };
        connect.call(node, this.destination);
        return node;
      });
      window.setInterval(() => {
        if (this.state === 'running' && this.getOutputTimestamp) tap.stamps.push(this.getOutputTimestamp());
      }, 100);
    }
  }
  window.AudioContext = WatchedContext;
  window.webkitAudioContext = WatchedContext;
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
    const place = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    };
    const tell = () => log('layout', { start: place('start'), stage: place('stage'),
                                       ratio: window.devicePixelRatio });
    window.setTimeout(tell, 300);
    window.addEventListener('resize', () => window.setTimeout(tell, 300));
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', watch);
  else watch();
}

// A gamepad in the page that a test moves from outside it, through the
// exposed function vorkTestPad (polled, so that no page.evaluate is needed).
// The browser shows it to the page only once one of its buttons is pressed.
export function emulatedGamepad() {
  const pad = {
    id: 'Test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let shown = false;
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    value: () => (shown ? [pad] : []),
  });
  const poll = async () => {
    const state = await window.vorkTestPad();
    pad.axes = [state.x, state.y, 0, 0];
    pad.buttons = pad.buttons.map((_, b) => {
      const held = state.buttons.includes(b);
      return { pressed: held, touched: held, value: held ? 1 : 0 };
    });
    pad.timestamp = performance.now();
    if (state.buttons.length > 0) shown = true;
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
  let differing = 0;
  for (let y = 0; y < height; y++) {
    const rows = sourceOf(y, height, picture.height);
    for (let x = 0; x < width; x++) {
      const columns = sourceOf(x, width, picture.width);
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

// The tones of one effect as the tap recorded them from frame `from` on:
// where the sound begins, and for each stretch after it (cut
// `unitsEach` tone-clock steps apart) its pitch from the spacing of its
// zero crossings, or 0 where it is silent.
export const TONE_STEP_S = 16383 / 1193182;

export function tonesHeard(quanta, sampleRate, from, count, unitsEach) {
  const first = quanta.findIndex((q) => q.frame >= from && q.samples.some((s) => Math.abs(s) > 0.01));
  if (first < 0) return null;
  const start = quanta[first].frame;
  const length = Math.ceil((count + 1) * unitsEach * TONE_STEP_S * sampleRate) + 128;
  // The sound as the game made it: the quanta that the speaker's queue ran
  // short of (silence, on a busy machine) are left out, so that the tones
  // keep their places; `dropped` counts them.
  const signal = new Float32Array(length);
  let at = 0;
  let dropped = 0;
  let next = start;
  for (let i = first; i < quanta.length && at < length; i++) {
    const q = quanta[i];
    if (q.frame < next) continue;
    const gap = q.frame - next;
    if (gap > 0.1 * sampleRate) break;
    dropped += gap / q.samples.length;
    const n = Math.min(q.samples.length, length - at);
    signal.set(q.samples.subarray(0, n), at);
    at += n;
    next = q.frame + q.samples.length;
  }
  let onset = 0;
  while (onset < length && Math.abs(signal[onset]) <= 0.01) onset++;
  const toneLength = unitsEach * TONE_STEP_S * sampleRate;
  const margin = Math.round(0.004 * sampleRate);
  const pitches = [];
  for (let n = 0; n <= count; n++) {
    const a = Math.round(onset + n * toneLength) + margin;
    const b = Math.min(length, Math.round(onset + (n + 1) * toneLength) - margin);
    const crossings = [];
    let loud = 0;
    for (let i = a; i < b; i++) {
      loud = Math.max(loud, Math.abs(signal[i]));
      if (i > a && (signal[i - 1] < 0) !== (signal[i] < 0)) {
        crossings.push(i - 1 + signal[i - 1] / (signal[i - 1] - signal[i]));
      }
    }
    if (loud < 0.01 || crossings.length < 2) {
      pitches.push(loud < 0.01 ? 0 : NaN);
      continue;
    }
    // The middle spacing: a quantum of silence (a starved queue, on a busy
    // machine) spoils one spacing, not the pitch.
    const spacings = crossings.slice(1).map((c, i) => c - crossings[i]).sort((x, y) => x - y);
    const halfPeriod = spacings[Math.floor(spacings.length / 2)];
    pitches.push(sampleRate / (2 * halfPeriod));
  }
  return { startFrame: start + onset, leftAt: quanta[first].arrived, pitches, dropped };
}

// The moment (performance.now()) that the sample at `frame` left the
// speakers, from the context's output timestamps.
export function heardAt(stamps, sampleRate, frame) {
  if (stamps.length === 0) return NaN;
  const stamp = stamps[stamps.length - 1];
  return stamp.performanceTime + (frame / sampleRate - stamp.contextTime) * 1000;
}

export function saveArtifact(dir, name, bytes) {
  mkdirSync(dir, { recursive: true });
  const file = join(dir, name);
  writeFileSync(file, bytes);
  return file;
}
