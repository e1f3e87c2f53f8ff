// The game in a browser page, as a player meets it: serves the web build on
// 127.0.0.1, opens it in headless Chromium and plays it with the keyboard, a
// gamepad and a touch screen. What the player sees is checked on
// screenshots of the page against enlargements of the desktop program's
// headless snapshots of the same moments; what the player hears, through a
// tap after the page's last audio node. The tests of the start screen read
// the page only through its console (page.evaluate and page.screenshot
// count as a user gesture in Chromium, and would start the game).
//
// Environment: VORK_WEB_SITE (the built page), VORK_BINARY (the desktop
// program), VORK_DATA (its pictures); VORK_CHROMIUM (default: chromium on
// PATH), VORK_WEB_ARTIFACTS (where pictures of a failure are written) and
// VORK_WEB_PLANT (a fault planted in the served page, see page_tools.mjs).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from '../../web/node_modules/playwright-core/index.mjs';
import { encodePng, readPalettePng, readPng } from '../../web/png.mjs';
import {
  compareEnlargement, emulatedGamepad, enlarge, heardAt, makeReferences, saveArtifact, serve,
  tonesHeard, TONE_STEP_S, watchAndTap,
} from './page_tools.mjs';

const site = resolve(process.env.VORK_WEB_SITE ?? 'build-web/site');
const binary = resolve(process.env.VORK_BINARY ?? 'build-web/native/vork');
const data = resolve(process.env.VORK_DATA ?? 'build-web/native/share/vork');
const artifacts = resolve(process.env.VORK_WEB_ARTIFACTS ?? join(tmpdir(), 'vork-web-test'));

// How long the page may take to reach a picture: start-up shows the splash
// for about six seconds, a round's end screen lasts about six more.
const PICTURE_TIMEOUT_MS = 30000;

// The promise: a sound leaves the page no later than the tone clock's first
// step plus 30 ms after the game asks for it. The game asks at the first
// frame after the key, and a frame waits for the next tick of the BIOS clock.
const TICK_MS = 65536000 / 1193182;
const PROMISED_DELAY_MS = TONE_STEP_S * 1000 + 30;

// The Shot: 80, 60, 40 and 20 as frequency words, 8 steps each; a word w
// sounds at 1193182 / floor(1193180 / w) Hz.
const SHOT_PITCHES = [80, 60, 40, 20].map((w) => 1193182 / Math.floor(1193180 / w));
const SHOT_UNITS = 8;

const PROMPT = 'Press a key, click, tap or press a gamepad button';

const SORRY_TEXT = [
  'Sorry...',
  'This program requires a 256 color VGA/MCGA monitor',
  'with a resolution of at least 320 x 200 pixels.',
  '',
  '',
].join('\n');

// --- reference pictures from the desktop program ------------------------

// The same visit, scripted on the desktop program's virtual clock: the
// splash, the menu, the pointer at the bottom and back, a round's level
// screen, Esc, the round-over screen, the menu again, and quitting.
const VISIT_SCRIPT = `
60 snap splash
150 snap menu_play
150 down Down
160 up Down
165 snap menu_quit
165 down Up
175 up Up
180 down Space
182 up Space
200 snap level
240 down Esc
245 up Esc
260 snap over
400 snap menu_again
400 down Down
410 up Down
415 down Space
420 up Space
`;

// A round started with the command word PELDA: every column at 8 segments.
const WORD_SCRIPT = `
150 down Enter
152 up Enter
170 snap level
171 quit
`;

let server;
let browser;
let refs;
let origin;

before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), `no web build in ${site}`);
  refs = makeReferences(binary, data, [
    { script: VISIT_SCRIPT, snaps: ['splash', 'menu_play', 'menu_quit', 'level', 'over', 'menu_again'] },
    { script: WORD_SCRIPT, word: 'PELDA', snaps: ['level'], prefix: 'pelda_' },
  ]);
  server = await serve(site, process.env.VORK_WEB_PLANT);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: process.env.VORK_CHROMIUM ?? findOnPath('chromium'),
    args: [
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
    timeout: 60000,
  });
});

after(async () => {
  await browser?.close();
  await new Promise((done) => (server ? server.close(done) : done()));
});

function findOnPath(name) {
  for (const dir of (process.env.PATH ?? '').split(':')) {
    if (dir && existsSync(join(dir, name))) return join(dir, name);
  }
  throw new Error(`${name} is not on PATH`);
}

const DESKTOP = { viewport: { width: 960, height: 800 } };
const WIDE = { viewport: { width: 1600, height: 900 } };
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true,
                hasTouch: true };
const PHONE_LANDSCAPE = { ...PHONE, viewport: { width: 844, height: 390 } };

// Opens the page in a fresh browser context; `problems` collects its errors,
// `watched` what the watch script saw. Without `autostart` the page waits on
// its start screen.
async function openGame({ query = '', autostart = true, device = DESKTOP, pad = null,
                          initScripts = [] } = {}) {
  const context = await browser.newContext(device);
  if (pad) await context.exposeFunction('vorkTestPad', () => pad);
  const page = await context.newPage();
  const problems = [];
  const watched = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('vork-watch ')) watched.push(JSON.parse(text.slice(11)));
    else if (message.type() === 'error') problems.push(text);
  });
  await page.addInitScript(watchAndTap);
  if (pad) await page.addInitScript(emulatedGamepad);
  for (const script of initScripts) await page.addInitScript(script);
  const params = new URLSearchParams(query);
  if (autostart) params.set('autostart', '');
  const search = params.toString().replace(/autostart=(&|$)/, 'autostart$1');
  await page.goto(`${origin}/index.html${search ? '?' + search : ''}`);
  return { page, problems, watched, close: () => context.close() };
}

// --- the canvas's own pixels (only once the game runs) ----------------------

async function installPictures(page) {
  if (await page.evaluate(() => window.expectedPictures !== undefined)) return;
  for (const [name, picture] of Object.entries(refs.pictures)) {
    await page.evaluate(([key, base64]) => {
      window.expectedPictures = window.expectedPictures ?? {};
      window.expectedPictures[key] = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    }, [name, Buffer.from(picture.rgba).toString('base64')]);
  }
}

// How many of the canvas's pixels differ from the reference picture; -1
// while no picture is on screen.
async function pixelsDiffering(page, name) {
  await installPictures(page);
  return page.evaluate((key) => {
    const canvas = document.getElementById('screen');
    if (!document.body.classList.contains('graphics') || canvas.width !== 320) return -1;
    const shown = canvas.getContext('2d').getImageData(0, 0, 320, 200).data;
    const expected = window.expectedPictures[key];
    let differing = 0;
    for (let i = 0; i < shown.length; i += 4) {
      if (shown[i] !== expected[i] || shown[i + 1] !== expected[i + 1] ||
          shown[i + 2] !== expected[i + 2]) {
        differing++;
      }
    }
    return differing;
  }, name);
}

async function waitForPicture(page, name, timeoutMs = PICTURE_TIMEOUT_MS) {
  const deadline = Date.now() + timeoutMs;
  let differing = -1;
  while (Date.now() < deadline) {
    differing = await pixelsDiffering(page, name);
    if (differing === 0) return;
    await page.waitForTimeout(40);
  }
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const file = saveArtifact(artifacts, `not-${name}.png`, Buffer.from(url.split(',')[1], 'base64'));
  assert.fail(`the canvas did not show "${name}" within ${timeoutMs} ms ` +
              `(${differing} pixels differ at the end; the canvas is in ${file})`);
}

// Holds a key until the canvas shows a picture (as a player holds a key
// until the pointer is where they want it).
async function holdUntil(page, key, name, timeoutMs = 5000) {
  await page.keyboard.down(key);
  try {
    await waitForPicture(page, name, timeoutMs);
  } finally {
    await page.keyboard.up(key);
  }
}

// A press long enough to be seen by the game's next look at the keys.
async function press(page, key) {
  await page.keyboard.down(key);
  await page.waitForTimeout(150);
  await page.keyboard.up(key);
}

function consoleText(page) {
  return page.evaluate(() => document.getElementById('console').textContent);
}

function statusText(page) {
  return page.evaluate(() => document.getElementById('status').textContent);
}

async function waitFor(what, check, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 40));
  }
  assert.fail(`${what} did not happen within ${timeoutMs} ms`);
}

// --- what the screen shows: screenshots of the page ------------------------

// A screenshot in device pixels, once the game runs.
async function screenshot(page) {
  return readPng(await page.screenshot());
}

// A screenshot taken by the browser's own protocol, which (unlike
// page.screenshot) runs nothing in the page and so is no gesture; in CSS
// pixels.
async function screenshotWithoutGesture(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { data: png } = await cdp.send('Page.captureScreenshot', { format: 'png' });
    return readPng(Buffer.from(png, 'base64'));
  } finally {
    await cdp.detach();
  }
}

// The screenshot's picture against the enlargement of `name`: a 4:3
// rectangle of whole device pixels, centred in the stage, every pixel the
// colour of the picture's pixel under it, black around it.
async function checkScreen(page, shot, name, box, label) {
  const { rect, stage, ratio } = box;
  // Placed on whole CSS pixels, the picture is centred to within one.
  const slack = 2 * ratio;
  assert.equal(rect.width * 3, rect.height * 4, `${label}: the picture is not 4:3 (${JSON.stringify(rect)})`);
  assert.ok(Math.abs((rect.left - stage.left) - (stage.left + stage.width - rect.left - rect.width)) <= slack,
            `${label}: the picture is not centred across (${JSON.stringify({ rect, stage })})`);
  assert.ok(Math.abs((rect.top - stage.top) - (stage.top + stage.height - rect.top - rect.height)) <= slack,
            `${label}: the picture is not centred up and down (${JSON.stringify({ rect, stage })})`);
  const { differing, ring } = compareEnlargement(shot, rect, refs.pictures[name]);
  if (differing !== 0 || ring !== 0) {
    const file = saveArtifact(artifacts, `${label}-screen.png`, encodePng(shot));
    saveArtifact(artifacts, `${label}-expected.png`,
                 encodePng(enlarge(refs.pictures[name], rect.width, rect.height)));
    assert.fail(`${label}: the screen differs from "${name}" enlarged: ${differing} of ` +
                `${rect.width * rect.height} pixels, ${ring} not black around it (screenshot: ${file})`);
  }
}

// Where an element is, in device pixels.
async function deviceBox(page, id) {
  return page.evaluate((which) => {
    const r = document.getElementById(which).getBoundingClientRect();
    const s = document.getElementById('stage').getBoundingClientRect();
    const k = window.devicePixelRatio;
    const px = (b) => ({ left: Math.round(b.left * k), top: Math.round(b.top * k),
                         width: Math.round(b.width * k), height: Math.round(b.height * k) });
    return { rect: px(r), stage: px(s), ratio: k };
  }, id);
}

// --- what the player hears ------------------------------------------------

// What the tap has heard from context frame `from` on (none by default:
// handing the page's whole recording over keeps its thread busy).
async function tapRecording(page, from = Infinity) {
  return page.evaluate((first) => ({
    quanta: window.vorkTap.quanta.filter((q) => q.frame >= first)
      .map((q) => ({ frame: q.frame, arrived: q.arrived, samples: Array.from(q.samples) })),
    heardSoFar: window.vorkTap.quanta.length,
    keys: window.vorkTap.keys,
    stamps: window.vorkTap.stamps,
    rate: window.vorkTap.context ? window.vorkTap.context.sampleRate : 0,
    starved: window.Module?.vorkAudio?.starved,
    origin: window.Module?.vorkClockOrigin,
    frameNow: window.vorkTap.context ? Math.round(window.vorkTap.context.currentTime *
                                                  window.vorkTap.context.sampleRate) : 0,
  }), from);
}

// Fires with `fire` (pressing and letting go) in a round and returns what
// was heard after it: the Shot's tones, and three delays. `game`: from the
// key to the game's request, at its next frame (a frame waits for the next
// tick of the BIOS clock, as the game always has). `page`: from the request
// to the moment the sound left the page's last node. `device`: from there to
// the speakers, as the browser says (its own buffers and the device's).
async function shotHeard(page, fire) {
  const before = await tapRecording(page);
  const keysBefore = before.keys.length;
  await fire();
  await page.waitForTimeout(SHOT_UNITS * 5 * TONE_STEP_S * 1000 + 300);
  const after = await tapRecording(page, before.frameNow);
  const quanta = after.quanta.map((q) => ({ ...q, samples: Float32Array.from(q.samples) }));
  const heard = tonesHeard(quanta, after.rate, before.frameNow, 4, SHOT_UNITS);
  assert.ok(heard, 'nothing was heard after the Shot');
  // The first key event after the press or touch: the bytes the game gets.
  const pressed = after.keys.slice(keysBefore).find((k) => k.type === 'keydown').t;
  const sinceOrigin = pressed - after.origin;
  const requested = after.origin + (Math.floor(sinceOrigin / TICK_MS) + 1) * TICK_MS;
  return {
    pitches: heard.pitches,
    game: requested - pressed,
    page: heard.leftAt - requested,
    device: heardAt(after.stamps, after.rate, heard.startFrame) - heard.leftAt,
    starved: after.starved - before.starved,
    dropped: heard.dropped,
  };
}

function describeShot(shot) {
  return `game ${shot.game.toFixed(1)} ms + page ${shot.page.toFixed(1)} ms + ` +
         `output ${shot.device.toFixed(1)} ms` + (shot.dropped ? `, ${shot.dropped} quanta dropped` : '');
}

function checkShot(shot, label, { timed = true } = {}) {
  const { pitches, starved } = shot;
  const text = pitches.map((p) => p.toFixed(2)).join(', ') + `; ${starved} quanta starved`;
  pitches.slice(0, 4).forEach((p, n) => {
    assert.ok(Math.abs(p - SHOT_PITCHES[n]) < SHOT_PITCHES[n] * 0.02,
              `${label}: tone ${n + 1} at ${p.toFixed(2)} Hz, not ${SHOT_PITCHES[n].toFixed(2)} (heard ${text})`);
  });
  assert.equal(pitches[4], 0, `${label}: the Shot did not end after four tones (heard ${text})`);
  // The first tone comes at the tone clock's first step after the request.
  if (timed) {
    assert.ok(shot.page > TONE_STEP_S * 1000,
              `${label}: the Shot left the page before the tone clock's first step (${describeShot(shot)})`);
  }
}

// The promised delay, on the quickest of several Shots: a machine busy with
// other work only ever adds to the delay, while a speaker that keeps too
// much sound queued, or waits for a large buffer, is late every time.
function checkInTime(shots, label) {
  const quickest = Math.min(...shots.map((shot) => shot.page));
  assert.ok(quickest <= PROMISED_DELAY_MS,
            `${label}: the quickest Shot left the page ${quickest.toFixed(1)} ms after the game asked ` +
            `for it, not within ${PROMISED_DELAY_MS.toFixed(1)} ms (${shots.map(describeShot).join('; ')})`);
}

// Starts a round from the title menu and waits until it is under way.
async function startRound(page, choose) {
  await waitForPicture(page, 'menu_play');
  await choose();
  await waitForPicture(page, 'level', 10000);
  await page.waitForTimeout(4000);
}

// --- the start screen -------------------------------------------------------

function lastWatched(watched, what) {
  for (let i = watched.length - 1; i >= 0; i--) if (watched[i].what === what) return watched[i];
  return null;
}

async function waitForLayout(watched) {
  await waitFor('the page laid out', async () => lastWatched(watched, 'layout') !== null);
  const { start, stage, ratio } = lastWatched(watched, 'layout');
  const px = (b) => ({ left: Math.round(b.left * ratio), top: Math.round(b.top * ratio),
                       width: Math.round(b.width * ratio), height: Math.round(b.height * ratio) });
  return { rect: px(start), stage: px(stage), ratio };
}

// Nothing of the game has run: no audio, no text, no picture, no start.
function assertNothingRan(watched, label) {
  const ran = watched.filter((w) => w.what === 'audio' || w.what === 'console' ||
                                    (w.what === 'body' && /started|graphics/.test(w.classes)));
  assert.deepEqual(ran, [], `${label}: the game began before the gesture`);
}

test('the start screen: the splash until a gesture, then the game with its sound on', { timeout: 90000 },
  async () => {
    const { page, problems, watched, close } = await openGame({ autostart: false });
    // The game's files have loaded, and still nothing has started.
    await waitFor('the page loading', async () => lastWatched(watched, 'status')?.text === PROMPT, 20000);
    await page.waitForTimeout(1500);
    assertNothingRan(watched, 'after loading');
    const box = await waitForLayout(watched);
    await checkScreen(page, await screenshotWithoutGesture(page), 'splash', box, 'start-screen');

    // Keys that Chromium does not count as a gesture do not start the game:
    // it would start without sound.
    for (const key of ['Shift', 'Control', 'Alt', 'Escape']) await press(page, key);
    await page.waitForTimeout(300);
    assertNothingRan(watched, 'after Shift, Ctrl, Alt and Esc');
    assert.match(lastWatched(watched, 'status').text, /key other than Esc/);

    await press(page, 'KeyX');
    await waitFor('the game starting', async () =>
      watched.some((w) => w.what === 'body' && /graphics/.test(w.classes)));
    // The sound was on before the game's first picture.
    const firstAudio = watched.find((w) => w.what === 'audio');
    const firstPicture = watched.find((w) => w.what === 'body' && /graphics/.test(w.classes));
    const running = watched.find((w) => w.what === 'audio' && w.state === 'running');
    assert.ok(firstAudio && running, `the audio context never ran: ${JSON.stringify(firstAudio)}`);
    assert.ok(running.t < firstPicture.t, 'the sound came on after the game had started');
    assert.equal(lastWatched(watched, 'status').text, '');
    await waitForPicture(page, 'menu_play');
    assert.equal(await page.evaluate(() => Module.vorkAudio.kind), 'worklet');
    assert.deepEqual(problems, []);
    await close();
  });

test('a gamepad whose button starts the game is detected and steers the menu', { timeout: 90000 },
  async () => {
    const pad = { x: 0, y: 0, buttons: [] };
    const { page, problems, watched, close } = await openGame({ autostart: false, pad });
    await waitFor('the page loading', async () => lastWatched(watched, 'status')?.text === PROMPT, 20000);
    await page.waitForTimeout(500);
    assertNothingRan(watched, 'after loading');
    // The first press shows the pad to the page, and starts the game.
    pad.buttons = [0];
    await waitFor('the game starting', async () =>
      watched.some((w) => w.what === 'console' && w.text.includes('Joystick')));
    pad.buttons = [];
    assert.equal(lastWatched(watched, 'console').text, 'Joystick Detected in Port 1.\n');
    await waitForPicture(page, 'menu_play');
    pad.y = 1;
    await waitForPicture(page, 'menu_quit', 5000);
    pad.y = -1;
    await waitForPicture(page, 'menu_play', 5000);
    pad.y = 0;
    // The second button alone does not choose.
    pad.buttons = [1];
    await page.waitForTimeout(500);
    assert.equal(await pixelsDiffering(page, 'menu_play'), 0);
    pad.buttons = [0];
    await waitForPicture(page, 'level', 10000);
    pad.buttons = [];
    assert.deepEqual(problems, []);
    await close();
  });

// --- what the player sees and hears ---------------------------------------

test('the screen: the picture 4:3, centred, in whole pixels, at two window sizes and on a phone',
  { timeout: 120000 }, async (t) => {
    for (const [label, device] of [['desktop', DESKTOP], ['wide', WIDE], ['phone', PHONE],
                                   ['phone-landscape', PHONE_LANDSCAPE]]) {
      await t.test(label, async () => {
        const { page, problems, close } = await openGame({ device });
        try {
          await waitForPicture(page, 'menu_play');
          await page.waitForTimeout(200);
          await checkScreen(page, await screenshot(page), 'menu_play', await deviceBox(page, 'screen'),
                            `${label}-menu`);
          if (label === 'desktop') {
            // The same page at another size: the picture follows.
            await page.setViewportSize({ width: 1280, height: 1024 });
            await page.waitForTimeout(300);
            await checkScreen(page, await screenshot(page), 'menu_play', await deviceBox(page, 'screen'),
                              'resized-menu');
            await press(page, 'Space');
            await waitForPicture(page, 'level', 10000);
            await page.waitForTimeout(100);
            await checkScreen(page, await screenshot(page), 'level', await deviceBox(page, 'screen'),
                              'resized-level');
          }
          if (device.hasTouch) {
            // The controls are there, beside the picture, big enough for a thumb.
            const boxes = await page.evaluate(() =>
              ['dpad', ...Array.from(document.querySelectorAll('#keys button'), (b, i) => {
                b.id = b.id || `key-${i}`;
                return b.id;
              })].map((id) => {
                const r = document.getElementById(id).getBoundingClientRect();
                return { id, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                         width: r.width, height: r.height };
              }));
            const picture = await page.evaluate(() => {
              const r = document.getElementById('screen').getBoundingClientRect();
              return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
            });
            for (const b of boxes) {
              assert.ok(b.width >= 44 && b.height >= 44, `${label}: ${b.id} is too small (${b.width} x ${b.height})`);
              assert.ok(b.right <= device.viewport.width && b.bottom <= device.viewport.height &&
                        b.left >= 0 && b.top >= 0, `${label}: ${b.id} is off the screen`);
              const overlaps = b.left < picture.right && b.right > picture.left &&
                               b.top < picture.bottom && b.bottom > picture.top;
              assert.ok(!overlaps, `${label}: ${b.id} covers the picture`);
            }
          }
          assert.deepEqual(problems, []);
        } finally {
          await close();
        }
      });
    }
  });

test('the sound: a Shot is its four tones at their pitches, heard in time', { timeout: 90000 },
  async () => {
    const { page, problems, close } = await openGame();
    await startRound(page, () => press(page, 'Space'));
    const shots = [];
    for (let n = 0; n < 3; n++) {
      const shot = await shotHeard(page, () => press(page, 'Space'));
      checkShot(shot, `Shot ${n + 1}`);
      shots.push(shot);
    }
    console.log(`# Shot heard after its key: ${shots.map(describeShot).join('; ')}`);
    checkInTime(shots, 'the Shots');
    assert.deepEqual(problems, []);
    await close();
  });

test('touch controls: a tap starts the game, the d-pad moves the pointer, Fire starts and fires',
  { timeout: 120000 }, async () => {
    const { page, problems, watched, close } = await openGame({ autostart: false, device: PHONE });
    const cdp = await page.context().newCDPSession(page);
    const centre = async (selector) => {
      const b = await page.locator(selector).boundingBox();
      return { x: b.x + b.width / 2, y: b.y + b.height / 2, width: b.width, height: b.height };
    };
    const touch = async (x, y, ms) => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
      await page.waitForTimeout(ms);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    await waitFor('the page loading', async () => lastWatched(watched, 'status')?.text === PROMPT, 20000);
    assertNothingRan(watched, 'after loading');
    // A tap on the picture starts the game with its sound.
    await touch(195, 120, 80);
    await waitFor('the game starting', async () =>
      watched.some((w) => w.what === 'audio' && w.state === 'running'));
    await waitForPicture(page, 'menu_play');
    const pad = await centre('#dpad');
    const holdPad = async (dx, dy, name) => {
      await cdp.send('Input.dispatchTouchEvent', {
        type: 'touchStart', touchPoints: [{ x: pad.x + dx * pad.width * 0.4, y: pad.y + dy * pad.height * 0.4 }],
      });
      try {
        await waitForPicture(page, name, 5000);
      } finally {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      }
    };
    await holdPad(0, 1, 'menu_quit');
    await holdPad(0, -1, 'menu_play');
    const fire = await centre('#keys .fire');
    await startRound(page, () => touch(fire.x, fire.y, 60));
    const shot = await shotHeard(page, () => touch(fire.x, fire.y, 40));
    // In time as well, but on this phone-sized page the page's own drawing
    // makes the game's frames late now and then: the delay is the sound
    // test's to check.
    checkShot(shot, 'the Shot of a touch on Fire', { timed: false });
    console.log(`# Shot heard after a touch: ${describeShot(shot)}`);
    // A key of a keyboard hides the controls; a touch shows them again.
    await press(page, 'KeyX');
    assert.equal(await page.locator('#dpad').isVisible(), false);
    await touch(195, 120, 40);
    assert.equal(await page.locator('#dpad').isVisible(), true);
    assert.deepEqual(problems, []);
    await close();
  });

// --- the rest of a visit --------------------------------------------------

test('a visit: the menu, a round, the menu again, quitting', { timeout: 180000 }, async (t) => {
  const { page, problems, close } = await openGame();
  let broken = false;
  const step = (name, body) =>
    t.test(name, async (s) => {
      if (broken) return s.skip('an earlier step failed');
      try {
        await body();
      } catch (error) {
        broken = true;
        throw error;
      }
    });

  await step('the title menu appears with the pointer on the first entry', async () => {
    await waitForPicture(page, 'menu_play');
  });

  await step('the grey Down key moves the pointer to the quit entry', async () => {
    await holdUntil(page, 'ArrowDown', 'menu_quit');
    // Held past the last entry the pointer stays there.
    await page.waitForTimeout(300);
    assert.equal(await pixelsDiffering(page, 'menu_quit'), 0);
  });

  await step('with ?autostart the first key turns the sound on', async () => {
    await waitFor('the sound coming on', () =>
      page.evaluate(() => Module.vorkAudio.context.state === 'running'), 2000);
    assert.equal(await statusText(page), '');
  });

  await step('keypad 8 moves the pointer back to the first entry', async () => {
    await holdUntil(page, 'Numpad8', 'menu_play');
  });

  await step('Space starts a round: the level screen', async () => {
    await holdUntil(page, 'Space', 'level', 10000);
  });

  await step('Esc abandons the round: the round-over screen and its sound', async () => {
    const before = (await tapRecording(page)).heardSoFar;
    await holdUntil(page, 'Escape', 'over', 10000);
    await page.waitForTimeout(1000);
    assert.ok((await tapRecording(page)).heardSoFar > before, 'the round-over sound was not heard');
  });

  await step('after the round-over screen the menu comes back', async () => {
    await waitForPicture(page, 'menu_again', 15000);
  });

  await step('quitting shows the session report and the closing notice in the page', async () => {
    await holdUntil(page, 'ArrowDown', 'menu_quit');
    await press(page, 'Space');
    await waitFor('the end', async () => (await statusText(page)).includes('ended'), 5000);
    assert.equal(await consoleText(page), refs.report);
    assert.equal(await statusText(page), 'The game has ended. Reload the page to play again.');
  });

  await step('the session downloads as a recording that replays to the same report', async () => {
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.click('#download'),
    ]);
    const dir = mkdtempSync(join(tmpdir(), 'vork-recording-'));
    try {
      const file = join(dir, 'session.vrp');
      await download.saveAs(file);
      assert.equal(download.suggestedFilename(), 'vork-session.vrp');
      const replay = spawnSync(binary, ['--headless', '--data', data, '--replay', file],
                               { encoding: 'utf8' });
      assert.equal(replay.status, 0, replay.stderr);
      assert.equal(replay.stdout, refs.report);
      assert.equal(replay.stdout, await consoleText(page));
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  await step('the game has stopped: no canvas, no audio, keys do nothing', async () => {
    const stopped = await page.evaluate(() => ({
      graphics: document.body.classList.contains('graphics'),
      screen: Module.vorkScreen,
      audio: Module.vorkAudio.context.state,
    }));
    assert.deepEqual(stopped, { graphics: false, screen: null, audio: 'closed' });
    await press(page, 'Space');
    await press(page, 'Enter');
    await page.waitForTimeout(300);
    assert.equal(await consoleText(page), refs.report);
  });

  await step('no errors in the page', async () => {
    assert.deepEqual(problems, []);
  });
  await close();
});

test('the command word comes from the address: PELDA starts with tall columns', { timeout: 60000 },
  async () => {
    const { page, problems, close } = await openGame({ query: 'word=PELDA' });
    await waitForPicture(page, 'menu_play');
    await holdUntil(page, 'Enter', 'pelda_level', 10000);
    assert.deepEqual(problems, []);
    await close();
  });

test('with no canvas to draw on the page shows the "Sorry..." lines and stops', { timeout: 30000 },
  async () => {
    const { page, close } = await openGame({
      initScripts: [() => {
        HTMLCanvasElement.prototype.getContext = () => null;
      }],
    });
    await waitFor('the stop', async () => (await statusText(page)).includes('stopped'), 15000);
    assert.equal(await consoleText(page), SORRY_TEXT);
    assert.equal(await statusText(page),
                 'The game has stopped (exit code 1). Reload the page to try again.');
    assert.equal(await page.evaluate(() => document.body.classList.contains('graphics')), false);
    await close();
  });

test('keys: one held when the page loses the focus is let go; Alt+Enter is only fullscreen',
  { timeout: 60000 }, async () => {
    const { page, problems, close } = await openGame();
    await waitForPicture(page, 'menu_play');
    await page.keyboard.down('ArrowDown');
    try {
      await waitForPicture(page, 'menu_quit', 5000);
      await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
      // Were Down still held, Up and Down together would leave the pointer.
      await holdUntil(page, 'Numpad8', 'menu_play');
    } finally {
      await page.keyboard.up('ArrowDown');
    }

    const fullscreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
    await page.keyboard.down('AltLeft');
    await page.keyboard.down('Enter');
    await page.waitForTimeout(300);
    await page.keyboard.up('Enter');
    await page.keyboard.up('AltLeft');
    assert.equal(await fullscreen(), 'stage');
    // The Enter of Alt+Enter is the page's: it does not choose the entry.
    await page.waitForTimeout(300);
    assert.equal(await pixelsDiffering(page, 'menu_play'), 0);
    await page.keyboard.press('Alt+Enter');
    await page.waitForTimeout(300);
    assert.equal(await fullscreen(), null);
    // Enter alone does.
    await holdUntil(page, 'Enter', 'level', 10000);
    assert.deepEqual(problems, []);
    await close();
  });

test('without AudioWorklet the speaker falls back to a ScriptProcessor: the Shot still sounds',
  { timeout: 90000 }, async () => {
    const { page, problems, close } = await openGame({
      initScripts: [() => {
        // The page's own speaker finds no worklet; the test's tap keeps its own.
        const addModule = AudioWorklet.prototype.addModule;
        AudioWorklet.prototype.addModule = function (url, ...rest) {
          if (String(url).includes('speaker-worklet')) return Promise.reject(new Error('no worklet here'));
          return addModule.call(this, url, ...rest);
        };
      }],
    });
    await startRound(page, () => press(page, 'Space'));
    assert.equal(await page.evaluate(() => Module.vorkAudio.kind), 'script-processor');
    const shot = await shotHeard(page, () => press(page, 'Space'));
    const pitches = shot.pitches.slice(0, 4);
    pitches.forEach((p, n) => assert.ok(Math.abs(p - SHOT_PITCHES[n]) < SHOT_PITCHES[n] * 0.02,
                                         `tone ${n + 1} at ${p} Hz`));
    console.log(`# ScriptProcessor: Shot heard after its key: ${describeShot(shot)}`);
    assert.deepEqual(problems.filter((p) => !p.includes('worklet')), []);
    await close();
  });

test('the web app manifest: fullscreen from a home screen, with icons that load', { timeout: 30000 },
  async () => {
    const html = await (await fetch(`${origin}/index.html`)).text();
    assert.match(html, /<link rel="manifest" href="manifest.webmanifest">/);
    const response = await fetch(`${origin}/manifest.webmanifest`);
    assert.equal(response.status, 200);
    const manifest = await response.json();
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(new URL(manifest.start_url, `${origin}/`).pathname, '/index.html');
    assert.ok(manifest.icons.length > 0);
    let largest = 0;
    for (const icon of manifest.icons) {
      const bytes = Buffer.from(await (await fetch(`${origin}/${icon.src}`)).arrayBuffer());
      if (icon.type === 'image/png') {
        const png = readPng(bytes);
        assert.equal(`${png.width}x${png.height}`, icon.sizes, `${icon.src} is not its size`);
        largest = Math.max(largest, png.width);
      } else {
        assert.equal(icon.type, 'image/svg+xml');
        assert.match(bytes.toString(), /<svg[\s>]/, `${icon.src} is not an SVG picture`);
      }
    }
    // Browsers ask for at least 144 x 144 to offer the page for a home screen.
    assert.ok(largest >= 144, `the largest PNG icon is ${largest} pixels`);
  });

// --- playing a recording in the page ----------------------------------

// Chooses a recording with the page's file input; the page reloads to play it.
async function chooseRecording(page, bytes, pictures) {
  await Promise.all([
    page.waitForEvent('load'),
    page.setInputFiles('#replay-file',
                       { name: 'session.vrp', mimeType: 'application/octet-stream', buffer: bytes }),
  ]);
  await installPictures(page);
  for (const [name, picture] of Object.entries(pictures ?? {})) {
    await page.evaluate(([key, base64]) => {
      window.expectedPictures[key] = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    }, [name, Buffer.from(picture.rgba).toString('base64')]);
  }
}

async function waitForEnd(page, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const status = await statusText(page);
    if (status.includes('ended') || status.includes('cannot be played')) return status;
    await page.waitForTimeout(50);
  }
  assert.fail(`the page did not end within ${timeoutMs} ms (status: "${await statusText(page)}")`);
}

test('a recording made by the desktop program plays in the page', { timeout: 120000 }, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'vork-page-replay-'));
  try {
    // The visit, recorded headless; its snapshots are the reference pictures.
    const scriptPath = join(dir, 'script.txt');
    writeFileSync(scriptPath, VISIT_SCRIPT);
    const recording = join(dir, 'visit.vrp');
    const run = spawnSync(binary, ['--headless', '--data', data, '--script', scriptPath,
                                   '--snap-dir', dir, '--record', recording],
                          { encoding: 'utf8', timeout: 60000 });
    assert.equal(run.status, 0, run.stderr);
    assert.equal(run.stdout, refs.report);
    const bytes = readFileSync(recording);
    // The last picture before quitting (the pointer on the quit entry), as
    // the desktop program's replay shows it.
    const replay = spawnSync(binary, ['--headless', '--data', data, '--replay', recording,
                                      '--snap-at', '414', '--snap-dir', dir],
                             { encoding: 'utf8', timeout: 60000 });
    assert.equal(replay.status, 0, replay.stderr);
    const last = readPalettePng(join(dir, 'tick-414.png'));

    const { page, problems, close } = await openGame();
    await chooseRecording(page, bytes, { last });
    await waitForPicture(page, 'menu_play');
    await waitForPicture(page, 'level', 15000);
    // The player's keys are not the recording's: Esc does not end this round
    // (it only turns the sound on, as the first key does with ?autostart).
    await page.keyboard.down('Escape');
    await page.waitForTimeout(200);
    await page.keyboard.up('Escape');
    assert.equal(await pixelsDiffering(page, 'level'), 0);
    await waitFor('the sound coming on', () =>
      page.evaluate(() => Module.vorkAudio.context.state === 'running'), 2000);
    const before = (await tapRecording(page)).heardSoFar;
    await waitForPicture(page, 'over', 15000);
    // The round-over sound comes out of the page's speaker.
    await page.waitForTimeout(1000);
    assert.ok((await tapRecording(page)).heardSoFar > before, 'the replay was not heard');
    await waitForPicture(page, 'menu_again', 15000);
    await waitForPicture(page, 'last', 5000);
    assert.equal(await waitForEnd(page, 15000), 'The game has ended. Reload the page to play again.');
    assert.equal(await consoleText(page), refs.report);
    assert.deepEqual(problems, []);

    // Played once: a reload plays the game.
    await page.reload();
    await waitForPicture(page, 'menu_play');
    await close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a damaged recording is reported under the screen, and nothing plays', { timeout: 60000 },
  async () => {
    const cases = [
      ['not a recording', Buffer.from('this is not a recording at all\n')],
      ['an empty file', Buffer.alloc(0)],
    ];
    for (const [what, bytes] of cases) {
      const { page, close } = await openGame();
      await chooseRecording(page, bytes);
      const status = await waitForEnd(page, 15000);
      assert.match(status, /^The recording cannot be played: vork: \/replay\.vrp: \S/, what);
      assert.equal(await consoleText(page), '', what);
      assert.equal(await page.evaluate(() => document.body.classList.contains('graphics')), false,
                   what);
      await close();
    }
  });
