// The game in a browser page, as a player meets it: serves the web build on
// 127.0.0.1, opens it in headless Chromium and plays it with the keyboard, a
// gamepad and a touch screen. What the player sees is checked on
// screenshots of the page against enlargements of the desktop program's
// headless snapshots of the same moments; what the player hears, through a
// tap after the page's last audio node. The tests of the start screen read
// the page only through its console (page.evaluate and page.screenshot
// count as a user gesture in Chromium, and would start the game).
//
// Nothing here is timed: every wait is for the thing itself (a picture on
// the canvas, the game's passes, a sound through the tap, a line on the
// page's console) with a generous limit, so that a slow or busy machine
// only makes the test slower. How soon the page sounds is measured by
// bench/web_sound_delay.mjs.
//
// Environment: VORK_WEB_SITE (the built page), VORK_BINARY (the desktop
// program), VORK_DATA (its pictures); VORK_CHROMIUM (default: chromium on
// PATH), VORK_WEB_ARTIFACTS (where pictures of a failure are written) and
// VORK_WEB_PLANT (a fault planted in the served page, see page_tools.mjs)
// and VORK_WEB_TESTS (a regular expression: only the tests whose names it
// finds run).
import { test as nodeTest, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from '../../web/node_modules/playwright-core/index.mjs';
import { encodePng, readPalettePng, readPng } from '../../web/png.mjs';
import {
  compareEnlargement, emulatedGamepad, enlarge, makeReferences, pictureHash, saveArtifact, serve,
  soundsHeard, visibilityStandIn, WATCH_SCRIPT,
} from './page_tools.mjs';
import { closeEngines, engineMissing, ENGINES, openInEngine, stoppedAnswering } from './engines.mjs';

const site = resolve(process.env.VORK_WEB_SITE ?? 'build-web/site');
const binary = resolve(process.env.VORK_BINARY ?? 'build-web/native/vork');
const data = resolve(process.env.VORK_DATA ?? 'build-web/native/share/vork');
const artifacts = resolve(process.env.VORK_WEB_ARTIFACTS ?? join(tmpdir(), 'vork-web-test'));

// The limit of a wait for a picture: start-up shows the splash for about
// six seconds, a round's end screen lasts about six more; a busy machine
// may take longer. Other waits are for something that comes within a
// second or two.
const PICTURE_TIMEOUT_MS = 60000;
const WAIT_TIMEOUT_MS = 30000;

// The Shot: 80, 60, 40 and 20 as frequency words, 8 steps of the tone clock
// each; a word w sounds at 1193182 / floor(1193180 / w) Hz.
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

// The menu's pointer one entry down, then two (a key held for less than a
// pass moves it one entry).
const MENU_SCRIPT = `
150 down Down
150.2 up Down
155 snap second
157 down Down
157.2 up Down
162 snap third
163 quit
`;

// The tests run PAGES_AT_ONCE at a time, each in a browser context of its
// own: most of a test's time goes to the page's own pace (the splash, a
// round's screens, a replay), little to work.
const PAGES_AT_ONCE = 4;
const tests = [];
function test(name, options, body) {
  tests.push({ name, options, body });
}

let server;
let browser;
const injections = new Map(); // the scripts the server puts into a page, for the other engines
let refs;
let hashes; // each reference picture's pictureHash, by name
let origin;

before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), `no web build in ${site}`);
  refs = makeReferences(binary, data, [
    { script: VISIT_SCRIPT, snaps: ['splash', 'menu_play', 'menu_quit', 'level', 'over', 'menu_again'] },
    { script: WORD_SCRIPT, word: 'PELDA', snaps: ['level'], prefix: 'pelda_' },
    { script: MENU_SCRIPT, snaps: ['second', 'third'], prefix: 'menu_' },
  ]);
  hashes = Object.fromEntries(Object.entries(refs.pictures).map(([name, p]) => [name, pictureHash(p.rgba)]));
  server = await serve(site, process.env.VORK_WEB_PLANT, injections);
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
  await closeEngines();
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
  if (pad) {
    await context.exposeFunction('vorkTestPad', (seen) => {
      pad.seen = seen;
      return pad;
    });
  }
  const page = await context.newPage();
  const problems = [];
  const watched = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('vork-watch ')) watched.push(JSON.parse(text.slice(11)));
    else if (message.type() === 'error') problems.push(text);
  });
  await page.addInitScript(WATCH_SCRIPT);
  if (pad) await page.addInitScript(emulatedGamepad);
  for (const script of initScripts) await page.addInitScript(script);
  const params = new URLSearchParams(query);
  if (autostart) params.set('autostart', '');
  const search = params.toString().replace(/autostart=(&|$)/, 'autostart$1');
  await page.goto(`${origin}/index.html${search ? '?' + search : ''}`);
  return { page, problems, watched, close: () => context.close() };
}

// `state`, if given, says where things stood when the wait gave up.
async function waitFor(what, check, timeoutMs = WAIT_TIMEOUT_MS, state = null) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > deadline) {
      const seen = state ? ` (${JSON.stringify(await state())})` : '';
      assert.fail(`${what} did not happen within ${timeoutMs} ms${seen}`);
    }
    await new Promise((r) => setTimeout(r, 40));
  }
}

// --- the pictures the game gives its canvas ---------------------------------

// The pictures the canvas has been given from entry `from` of its list on
// (see watchAndTap), as their hashes.
function picturesShown(page, from) {
  return page.evaluate((first) => window.vorkPictures.slice(first), from);
}

// The names of the reference pictures that are this one (the menu after a
// round is the first menu again), or "another".
function namesOf(hash) {
  return Object.keys(hashes).filter((name) => hashes[name] === hash).join(' = ') || 'another';
}

// The entry of the picture on the canvas now.
async function pictureNow(page) {
  return Math.max(0, (await page.evaluate(() => window.vorkPictures.length)) - 1);
}

// Waits until the canvas shows `name`, or has shown it, from entry `from` of
// its list on (by default the picture it shows now); returns the entry, for
// the next wait to start from.
async function waitForPicture(page, name, { from = null, timeoutMs = page.pictureTimeoutMs ?? PICTURE_TIMEOUT_MS } = {}) {
  assert.ok(hashes[name] !== undefined, `no reference picture "${name}"`);
  const start = from ?? await pictureNow(page);
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const shown = await picturesShown(page, start);
    const at = shown.indexOf(hashes[name]);
    if (at >= 0) return start + at;
    if (Date.now() > deadline) {
      const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
      const file = saveArtifact(artifacts, `not-${name}.png`, Buffer.from(url.split(',')[1], 'base64'));
      assert.fail(`the canvas did not show "${name}" within ${timeoutMs} ms (it showed ` +
                  `${shown.slice(-8).map(namesOf).join(', ') || 'nothing new'}; the canvas is in ${file})`);
    }
    await new Promise((r) => setTimeout(r, 40));
  }
}

// The canvas has shown nothing but `name` from entry `from` on.
async function assertShowsOnly(page, name, from, label) {
  const shown = await picturesShown(page, from);
  assert.ok(shown.length > 0 && shown.every((hash) => hash === hashes[name]),
            `${label}: the canvas showed ${shown.map(namesOf).join(', ')}, not only "${name}"`);
}

// How far the game has got: the host counts the ends of the game's waits
// (Module.vorkWaits), and every wait hands the game the key bytes that came
// and returns to the game, which reads its keys and joystick.
function presented(page) {
  return page.evaluate(() => (Module.vorkScreen ? Module.vorkWaits ?? null : null));
}

// Waits until the game has been through `count` more of its waits: long
// enough for it to have read a key held meanwhile (2 would do), or to have
// acted on one it should not act on.
async function gamePasses(page, count = 8) {
  const start = await presented(page);
  assert.notEqual(start, null, 'the game is not running');
  await waitFor(`${count} of the game's waits`, async () => (await presented(page)) >= start + count);
}

// Holds a key until `done` says so (as a player holds a key until the
// pointer is where they want it).
async function holdUntil(page, key, done) {
  await page.keyboard.down(key);
  try {
    await done();
  } finally {
    await page.keyboard.up(key);
  }
}

// Holds a key until the canvas shows a picture; returns its entry.
async function holdUntilPicture(page, key, name) {
  const from = await pictureNow(page);
  let at;
  await holdUntil(page, key, async () => {
    at = await waitForPicture(page, name, { from });
  });
  return at;
}

function consoleText(page) {
  return page.evaluate(() => document.getElementById('console').textContent);
}

function statusText(page) {
  return page.evaluate(() => document.getElementById('status').textContent);
}

// Until two display refreshes have come: whatever the page does in answer to
// an event that came before has been done.
function refreshes(page) {
  return page.evaluate(() => new Promise((done) =>
    requestAnimationFrame(() => requestAnimationFrame(() => done()))));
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

// What is wrong with a screenshot's picture against the enlargement of
// `name` (null when nothing is): it must be a 4:3 rectangle of whole device
// pixels, centred in the stage, every pixel the colour of the picture's
// pixel under it, black around it.
function screenFault(shot, name, box, label) {
  const { rect, stage, ratio } = box;
  // Placed on whole CSS pixels, the picture is centred to within one.
  const slack = 2 * ratio;
  if (rect.width * 3 !== rect.height * 4) return `${label}: the picture is not 4:3 (${JSON.stringify(rect)})`;
  if (Math.abs((rect.left - stage.left) - (stage.left + stage.width - rect.left - rect.width)) > slack) {
    return `${label}: the picture is not centred across (${JSON.stringify({ rect, stage })})`;
  }
  if (Math.abs((rect.top - stage.top) - (stage.top + stage.height - rect.top - rect.height)) > slack) {
    return `${label}: the picture is not centred up and down (${JSON.stringify({ rect, stage })})`;
  }
  const { differing, ring } = compareEnlargement(shot, rect, refs.pictures[name]);
  if (differing === 0 && ring === 0) return null;
  return `${label}: the screen differs from "${name}" enlarged: ${differing} of ` +
         `${rect.width * rect.height} pixels, ${ring} not black around it`;
}

// Takes screenshots until one shows `name` as it should be (a screenshot can
// come before the browser has shown the canvas's latest picture or the
// page's latest layout); fails with the last one, kept in the artifacts
// beside the enlargement. `where` gives the picture's place.
async function checkScreen(page, name, label,
                           { take = () => screenshot(page), where = () => deviceBox(page, 'screen') } = {}) {
  const deadline = Date.now() + WAIT_TIMEOUT_MS;
  for (;;) {
    const box = await where();
    const shot = await take();
    const fault = screenFault(shot, name, box, label);
    if (fault === null) return;
    if (Date.now() > deadline) {
      const file = saveArtifact(artifacts, `${label}-screen.png`, encodePng(shot));
      saveArtifact(artifacts, `${label}-expected.png`,
                   encodePng(enlarge(refs.pictures[name], box.rect.width, box.rect.height)));
      assert.fail(`${fault} (screenshot: ${file})`);
    }
    await new Promise((r) => setTimeout(r, 100));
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

// Where the tap has got to: the position of the sound it has counted, how
// many sounds and loud quanta it has heard.
function tapState(page) {
  return page.evaluate(() => ({
    position: window.vorkTap.position,
    loudEnd: window.vorkTap.loudEnd,
    sounds: window.vorkTap.sounds.length,
    quanta: window.vorkTap.quanta.length,
    rate: window.vorkTap.context ? window.vorkTap.context.sampleRate : 0,
  }));
}

async function waitForSounds(page, since, count) {
  await waitFor(`${count} sounds through the tap`,
                async () => (await tapState(page)).sounds >= since.sounds + count,
                WAIT_TIMEOUT_MS, () => tapState(page));
}

// Waits until the sound has been silent for 0.3 s (of the sound the game
// made), then takes every sound heard since `since` apart as Shots.
async function shotsHeard(page, since) {
  await waitFor('the silence after the sound', async () => {
    const now = await tapState(page);
    return now.sounds > since.sounds && now.position >= now.loudEnd + 0.3 * now.rate;
  });
  const got = await page.evaluate((from) => ({
    quanta: window.vorkTap.quanta.filter((q) => q.position >= from)
      .map((q) => ({ ...q, samples: Array.from(q.samples) })),
    rate: window.vorkTap.context.sampleRate,
    starved: window.Module.vorkAudio.starved,
  }), since.position);
  const quanta = got.quanta.map((q) => ({ ...q, samples: Float32Array.from(q.samples) }));
  return soundsHeard(quanta, got.rate, since.position, 4, SHOT_UNITS)
    .map((shot) => ({ ...shot, starved: got.starved }));
}

function describeShot(shot) {
  const tones = shot.tones.map((t) => `${t.pitch.toFixed(2)} Hz (spread ${(100 * t.spread).toFixed(2)} %)`);
  return `${tones.join(', ')}; ${shot.length} samples` +
         (shot.exact ? '' : `, through the ScriptProcessor, ${shot.dropped} samples of silence left out`) +
         (shot.starved ? `; the speaker ran short ${shot.starved} times` : '');
}

// A Shot as the player hears it: four tones at their pitches, in order, each
// one pitch throughout its place, and 32 steps of the tone clock from its
// first sound to its last (4 x 8; the tone player turns the speaker off at
// the step that ends the list). The tap's count is exact to the sample with
// the worklet speaker; through the ScriptProcessor a buffer the page was
// late with may have been lost.
function checkShot(shot, label) {
  assert.ok(shot, `${label}: nothing was heard`);
  const text = describeShot(shot);
  shot.tones.forEach(({ pitch, spread }, n) => {
    assert.ok(Math.abs(pitch - SHOT_PITCHES[n]) < SHOT_PITCHES[n] * 0.02,
              `${label}: tone ${n + 1} at ${pitch.toFixed(2)} Hz, not ${SHOT_PITCHES[n].toFixed(2)} (heard ${text})`);
    if (shot.exact) assert.ok(spread < 0.02, `${label}: tone ${n + 1} changes its pitch (heard ${text})`);
  });
  const slack = 3 + (shot.dropped > 0 ? 1024 : 0);
  assert.ok(Math.abs(shot.length - shot.span) <= slack,
            `${label}: the Shot lasted ${shot.length} samples, not ${Math.round(shot.span)} ` +
            `(32 steps of the tone clock; heard ${text})`);
}

// --- the start screen -------------------------------------------------------

function lastWatched(watched, what) {
  for (let i = watched.length - 1; i >= 0; i--) if (watched[i].what === what) return watched[i];
  return null;
}

// The start screen's place, in device pixels, as the page last laid it out.
function startBox(watched) {
  const { start, stage, ratio } = lastWatched(watched, 'layout');
  const px = (b) => ({ left: Math.round(b.left * ratio), top: Math.round(b.top * ratio),
                       width: Math.round(b.width * ratio), height: Math.round(b.height * ratio) });
  return { rect: px(start), stage: px(stage), ratio };
}

// Until the page's console has caught up: a mark is logged through the
// browser's own protocol (no gesture), and everything the watch script
// logged before it has arrived once the mark has.
let marks = 0;
async function consoleCaughtUp(page, watched) {
  const id = ++marks;
  const cdp = await page.context().newCDPSession(page);
  try {
    await cdp.send('Runtime.evaluate', {
      expression: `console.log('vork-watch ' + JSON.stringify({ what: 'mark', id: ${id} }))`,
      userGesture: false,
    });
  } finally {
    await cdp.detach();
  }
  await waitFor('the console catching up', async () => watched.some((w) => w.what === 'mark' && w.id === id));
}

// The page has loaded the game's files and its runtime is ready, so the
// game would have begun by now if it began without the gesture.
async function waitForLoading(page, watched) {
  await waitFor('the page loading', async () => lastWatched(watched, 'status')?.text === PROMPT);
  await waitFor('the runtime being ready', async () => lastWatched(watched, 'runtime') !== null);
  await consoleCaughtUp(page, watched);
}

// Nothing of the game has run: no audio, no text, no picture, no start.
function assertNothingRan(watched, label) {
  const ran = watched.filter((w) => w.what === 'audio' || w.what === 'console' ||
                                    (w.what === 'body' && /started|graphics/.test(w.classes)));
  assert.deepEqual(ran, [], `${label}: the game began before the gesture`);
}

test('the start screen: the splash until a gesture, then the game with its sound on', { timeout: 120000 },
  async () => {
    const { page, problems, watched, close } = await openGame({ autostart: false });
    // The game's files have loaded, and still nothing has started.
    await waitForLoading(page, watched);
    assertNothingRan(watched, 'after loading');
    await checkScreen(page, 'splash', 'start-screen',
                      { take: () => screenshotWithoutGesture(page), where: async () => startBox(watched) });

    // Keys that Chromium does not count as a gesture do not start the game:
    // it would start without sound.
    for (const key of ['Shift', 'Control', 'Alt', 'Escape']) await page.keyboard.press(key);
    await consoleCaughtUp(page, watched);
    assertNothingRan(watched, 'after Shift, Ctrl, Alt and Esc');
    assert.match(lastWatched(watched, 'status').text, /key other than Esc/);

    await page.keyboard.press('KeyX');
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

test('a gamepad whose button starts the game is detected and steers the menu', { timeout: 120000 },
  async () => {
    const pad = { x: 0, y: 0, buttons: [], version: 0 };
    const move = (change) => {
      Object.assign(pad, change);
      pad.version++;
    };
    const { page, problems, watched, close } = await openGame({ autostart: false, pad });
    await waitForLoading(page, watched);
    assertNothingRan(watched, 'after loading');
    // The first press shows the pad to the page, and starts the game.
    move({ buttons: [0] });
    await waitFor('the game starting', async () =>
      watched.some((w) => w.what === 'console' && w.text.includes('Joystick')));
    move({ buttons: [] });
    assert.equal(lastWatched(watched, 'console').text, 'Joystick Detected in Port 1.\n');
    await waitForPicture(page, 'menu_play');
    move({ y: 1 });
    await waitForPicture(page, 'menu_quit');
    move({ y: -1 });
    await waitForPicture(page, 'menu_play');
    move({ y: 0 });
    // The second button alone does not choose, however often the game reads it.
    const from = await pictureNow(page);
    move({ buttons: [1] });
    await waitFor('the game reading the pad', async () =>
      pad.seen?.version === pad.version && pad.seen.reads >= 8);
    await gamePasses(page);
    await assertShowsOnly(page, 'menu_play', from, 'with the second button held');
    move({ buttons: [0] });
    await waitForPicture(page, 'level');
    move({ buttons: [] });
    assert.deepEqual(problems, []);
    await close();
  });

// --- what the player sees and hears ---------------------------------------

test('the screen: the picture 4:3, centred, in whole pixels, at two window sizes and on a phone',
  { timeout: 180000, concurrency: 4 }, async (t) => {
    const devices = [['desktop', DESKTOP], ['wide', WIDE], ['phone', PHONE],
                     ['phone-landscape', PHONE_LANDSCAPE]];
    await Promise.all(devices.map(([label, device]) =>
      t.test(label, async () => {
        const { page, problems, close } = await openGame({ device });
        try {
          await waitForPicture(page, 'menu_play');
          await checkScreen(page, 'menu_play', `${label}-menu`);
          if (label === 'desktop') {
            // The same page at another size: the picture follows.
            await page.setViewportSize({ width: 1280, height: 1024 });
            await checkScreen(page, 'menu_play', 'resized-menu');
            // Another picture at the new size: the round-over screen, which
            // stays for seconds (Esc ends the round at its first frame).
            await holdUntilPicture(page, 'Space', 'level');
            await holdUntilPicture(page, 'Escape', 'over');
            await checkScreen(page, 'over', 'resized-over');
          }
          if (device.hasTouch) {
            // The controls are there, beside the picture, big enough for a thumb.
            const boxes = await page.evaluate(() =>
              // D and C show only with a gamepad (see the gamepad's test).
              ['dpad', ...Array.from(document.querySelectorAll('#keys button'), (b, i) => {
                b.id = b.id || `key-${i}`;
                return b.id;
              })].filter((id) => document.getElementById(id).getClientRects().length > 0).map((id) => {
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
      })));
  });

// Space held from the title menu starts a round, and the round's frames fire
// a Shot every 9 frames while it is held: the first Shots sound before the
// first Drop can reach the ground (75 frames at the least), so that no
// other sound of the round comes between them.
test('the sound: a Shot is its four tones at their pitches and lengths, in order', { timeout: 120000 },
  async () => {
    const { page, problems, close } = await openGame();
    await waitForPicture(page, 'menu_play');
    const since = await tapState(page);
    await holdUntil(page, 'Space', () => waitForSounds(page, since, 3));
    const shots = await shotsHeard(page, since);
    assert.ok(shots.length >= 3, `${shots.length} Shots were heard, not 3`);
    shots.slice(0, 3).forEach((shot, n) => checkShot(shot, `Shot ${n + 1}`));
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
    // A touch held at (x, y) until `done` says so.
    const holdTouch = async (x, y, done) => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
      try {
        await done();
      } finally {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      }
    };
    const tap = (x, y) => holdTouch(x, y, async () => {});
    await waitForLoading(page, watched);
    assertNothingRan(watched, 'after loading');
    // A tap on the picture starts the game with its sound.
    await tap(195, 120);
    await waitFor('the game starting', async () =>
      watched.some((w) => w.what === 'audio' && w.state === 'running'));
    await waitForPicture(page, 'menu_play');
    const pad = await centre('#dpad');
    const holdPad = (dx, dy, name) =>
      holdTouch(pad.x + dx * pad.width * 0.4, pad.y + dy * pad.height * 0.4, () => waitForPicture(page, name));
    await holdPad(0, 1, 'menu_quit');
    await holdPad(0, -1, 'menu_play');
    // Fire held: the round starts, and its first frame fires a Shot.
    const fire = await centre('#keys .fire');
    const since = await tapState(page);
    await holdTouch(fire.x, fire.y, async () => {
      await waitForPicture(page, 'level');
      await waitForSounds(page, since, 1);
    });
    const [shot] = await shotsHeard(page, since);
    checkShot(shot, 'the Shot of a touch on Fire');
    // A key of a keyboard hides the controls; a touch shows them again.
    await page.keyboard.press('KeyX');
    assert.equal(await page.locator('#dpad').isVisible(), false);
    await tap(195, 120);
    assert.equal(await page.locator('#dpad').isVisible(), true);
    assert.deepEqual(problems, []);
    await close();
  });

// --- the rest of a visit --------------------------------------------------

test('a visit: the menu, a round, the menu again, quitting', { timeout: 240000 }, async (t) => {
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

  await step('the grey Down key moves the pointer to the quit entry, and no further', async () => {
    await holdUntil(page, 'ArrowDown', async () => {
      const at = await waitForPicture(page, 'menu_quit');
      await gamePasses(page);
      await assertShowsOnly(page, 'menu_quit', at, 'with Down held at the quit entry');
    });
  });

  await step('with ?autostart the first key turns the sound on', async () => {
    await waitFor('the sound coming on', () =>
      page.evaluate(() => Module.vorkAudio.context.state === 'running'));
    assert.equal(await statusText(page), '');
  });

  await step('keypad 8 moves the pointer back to the first entry', async () => {
    await holdUntilPicture(page, 'Numpad8', 'menu_play');
  });

  await step('Space starts a round: the level screen', async () => {
    await holdUntilPicture(page, 'Space', 'level');
  });

  await step('Esc abandons the round: the round-over screen and its sound', async () => {
    const before = await tapState(page);
    await holdUntilPicture(page, 'Escape', 'over');
    await waitForSounds(page, before, 1);
  });

  await step('after the round-over screen the menu comes back', async () => {
    await waitForPicture(page, 'menu_again');
  });

  await step('quitting shows the session report and the closing notice in the page', async () => {
    await holdUntilPicture(page, 'ArrowDown', 'menu_quit');
    await holdUntil(page, 'Space', () =>
      waitFor('the end', async () => (await statusText(page)).includes('ended')));
    assert.equal(await consoleText(page), refs.report);
    assert.equal(await statusText(page), 'The game has ended.');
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
    await page.keyboard.press('Space');
    await page.keyboard.press('Enter');
    await refreshes(page);
    assert.equal(await consoleText(page), refs.report);
  });

  await step('no errors in the page', async () => {
    assert.deepEqual(problems, []);
  });
  await close();
});

test('the command word comes from the address: PELDA starts with tall columns', { timeout: 90000 },
  async () => {
    const { page, problems, close } = await openGame({ query: 'word=PELDA' });
    await waitForPicture(page, 'menu_play');
    await holdUntilPicture(page, 'Enter', 'pelda_level');
    assert.deepEqual(problems, []);
    await close();
  });

test('with no canvas to draw on the page shows the "Sorry..." lines and stops', { timeout: 60000 },
  async () => {
    const { page, close } = await openGame({
      initScripts: [() => {
        HTMLCanvasElement.prototype.getContext = () => null;
      }],
    });
    await waitFor('the stop', async () => (await statusText(page)).includes('stopped'));
    assert.equal(await consoleText(page), SORRY_TEXT);
    assert.equal(await statusText(page),
                 'The game has stopped (exit code 1).');
    assert.equal(await page.evaluate(() => document.body.classList.contains('graphics')), false);
    await close();
  });

test('keys: one held when the page loses the focus is let go; Alt+Enter is only fullscreen',
  { timeout: 90000 }, async () => {
    const { page, problems, close } = await openGame();
    await waitForPicture(page, 'menu_play');
    await holdUntil(page, 'ArrowDown', async () => {
      await waitForPicture(page, 'menu_quit');
      await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
      // Were Down still held, Up and Down together would leave the pointer.
      await holdUntilPicture(page, 'Numpad8', 'menu_play');
    });

    const fullscreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
    const from = await pictureNow(page);
    await holdUntil(page, 'AltLeft', () => holdUntil(page, 'Enter', async () => {
      await waitFor('fullscreen', async () => (await fullscreen()) === 'stage');
      await gamePasses(page);
    }));
    // The Enter of Alt+Enter is the page's: it does not choose the entry.
    await gamePasses(page);
    await assertShowsOnly(page, 'menu_play', from, 'after Alt+Enter');
    await page.keyboard.press('Alt+Enter');
    await waitFor('the end of fullscreen', async () => (await fullscreen()) === null);
    // Enter alone does.
    await holdUntilPicture(page, 'Enter', 'level');
    assert.deepEqual(problems, []);
    await close();
  });

test('without AudioWorklet the speaker falls back to a ScriptProcessor: the Shot still sounds',
  { timeout: 120000 }, async () => {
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
    await waitForPicture(page, 'menu_play');
    assert.equal(await page.evaluate(() => Module.vorkAudio.kind), 'script-processor');
    // As in the sound test: Space from the menu to the round's first frame.
    const since = await tapState(page);
    await holdUntil(page, 'Space', () => waitForSounds(page, since, 1));
    const [shot] = await shotsHeard(page, since);
    checkShot(shot, 'the Shot through the ScriptProcessor');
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
    assert.equal(new URL(manifest.id, `${origin}/`).pathname, '/');
    const sizes = manifest.icons.filter((i) => i.type === 'image/png').map((i) => `${i.sizes} ${i.purpose}`);
    for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable']) {
      assert.ok(sizes.includes(wanted), `no ${wanted} icon in the manifest`);
    }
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
async function chooseRecording(page, bytes) {
  await Promise.all([
    page.waitForEvent('load'),
    page.setInputFiles('#replay-file',
                       { name: 'session.vrp', mimeType: 'application/octet-stream', buffer: bytes }),
  ]);
}

async function waitForEnd(page) {
  let status = '';
  await waitFor('the end of the page\'s game', async () => {
    status = await statusText(page);
    return status.includes('ended') || status.includes('cannot be played');
  }, PICTURE_TIMEOUT_MS);
  return status;
}

test('a recording made by the desktop program plays in the page', { timeout: 180000 }, async () => {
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
    hashes.last = pictureHash(readPalettePng(join(dir, 'tick-414.png')).rgba);

    const { page, problems, close } = await openGame();
    await chooseRecording(page, bytes);
    // The pictures of the visit, in their order (each may be on the screen
    // for a moment only: the replay keeps its own pace).
    const menu = await waitForPicture(page, 'menu_play', { from: 0 });
    const level = await waitForPicture(page, 'level', { from: menu });
    // The round lasts 7 frames: its end, with the round-over sound, can come
    // before the test looks again.
    const before = await tapState(page);
    // The player's keys are not the recording's: Esc, held from the level
    // screen into the round, does not end it at its first frame (the first
    // key turns the sound on, as with ?autostart). The recorded round runs
    // for 7 frames; the canvas shows most of them.
    await holdUntil(page, 'Escape', async () => {
      await waitFor('the round', async () => (await picturesShown(page, level)).length > 1);
      await gamePasses(page, 3);
    });
    await waitFor('the sound coming on', () =>
      page.evaluate(() => Module.vorkAudio.context.state === 'running'));
    const over = await waitForPicture(page, 'over', { from: level });
    const round = (await picturesShown(page, level)).slice(1, over - level);
    assert.ok(round.length >= 3, `the round ended after ${round.length} of its pictures`);
    // The round-over sound comes out of the page's speaker.
    await waitForSounds(page, before, 1);
    const again = await waitForPicture(page, 'menu_again', { from: over });
    await waitForPicture(page, 'last', { from: again });
    assert.equal(await waitForEnd(page), 'The game has ended.');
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
      const status = await waitForEnd(page);
      assert.match(status, /^The recording cannot be played: vork: \/replay\.vrp: \S/, what);
      assert.equal(await consoleText(page), '', what);
      assert.equal(await page.evaluate(() => document.body.classList.contains('graphics')), false,
                   what);
      await close();
    }
  });


// --- the page as a phone app ---------------------------------------------

// Where an element is, in CSS pixels, read in the page itself: a locator
// would put Playwright's script into the page, with its non-passive
// touchstart listener on the window, and Chromium then holds the page's
// timers back for up to 100 ms at every touch (bench/web_touch_gaps.mjs).
function placeOf(page, selector) {
  return page.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, width: r.width, height: r.height };
  }, selector);
}

// A touch held at (x, y) through the browser's own input, until `done`.
async function touchSession(page) {
  const cdp = await page.context().newCDPSession(page);
  const box = (selector) => placeOf(page, selector);
  const hold = async (x, y, done) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    try {
      await done();
    } finally {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
  };
  const tap = (x, y) => hold(x, y, async () => {});
  return { cdp, box, hold, tap };
}

// The page's timers keep their pace through a touch on a control: Chromium
// holds timers back (for up to 100 ms) at a touch whose gesture it must
// wait for, as with touch-action: none or a non-passive touchstart
// listener. Seen without a clock: a timer in the page counts its turns, and
// while the touch is held for 24 display refreshes, no run of 4 refreshes
// (a busy machine delays both alike) may pass without a turn of the timer.
test('a touch on a control does not hold the page\'s timers back', { timeout: 90000 }, async () => {
  const { page, problems, close } = await openGame({
    device: PHONE,
    initScripts: [() => {
      const seen = { turns: 0, frames: 0, longest: 0, run: 0, turnsAtFrame: 0, counting: false };
      window.vorkTimerTurns = seen;
      setInterval(() => seen.turns++, 4);
      const frame = () => {
        seen.frames++;
        if (seen.counting) {
          seen.run = seen.turns === seen.turnsAtFrame ? seen.run + 1 : 0;
          seen.longest = Math.max(seen.longest, seen.run);
        }
        seen.turnsAtFrame = seen.turns;
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    }],
  });
  await waitForPicture(page, 'menu_play');
  const touch = await touchSession(page);
  for (const selector of ['#keys [data-code=KeyS]', '#dpad']) {
    const { x, y, width } = await touch.box(selector);
    const at = selector === '#dpad' ? x - width * 0.35 : x;
    await page.evaluate(() => Object.assign(window.vorkTimerTurns, { counting: true, longest: 0, run: 0 }));
    const start = await page.evaluate(() => window.vorkTimerTurns.frames);
    await touch.hold(at, y, () => waitFor('24 refreshes with the touch held', () =>
      page.evaluate((from) => window.vorkTimerTurns.frames >= from + 24, start)));
    const seen = await page.evaluate(() => ({ ...window.vorkTimerTurns, counting: false }));
    await page.evaluate(() => { window.vorkTimerTurns.counting = false; });
    assert.ok(seen.longest < 4, `${selector}: ${seen.longest} refreshes in a row passed with the ` +
              'touch held and no turn of the timer');
  }
  await touch.cdp.detach();
  assert.deepEqual(problems, []);
  await close();
});

// Waits until the Crosshair has stood still for `count` of the game's waits
// (the keys of a touch before are let go: in a round a touch is held at
// least a tenth of a second); returns where it stands.
async function crosshairStill(page, count = 8) {
  let where = await crosshairNow(page);
  let since = await presented(page);
  await waitFor('the Crosshair standing still', async () => {
    const now = await crosshairNow(page);
    const waits = await presented(page);
    // A Drop or a burst over a marker hides it for a frame or two.
    if (now === null) return false;
    if (where === null || now.x !== where.x || now.y !== where.y) {
      where = now;
      since = waits;
      return false;
    }
    return waits >= since + count;
  });
  return where;
}

// The Crosshair's place once both its markers are to be seen (a Drop or a
// burst over one hides it for a frame or two).
async function crosshairSeen(page) {
  let where = null;
  await waitFor('the Crosshair\'s markers', async () => (where = await crosshairNow(page)) !== null);
  return where;
}

// The Crosshair's place, from its two edge markers (the bright teal of
// their middles: the row marker in column 0, the column marker in row 198).
const MARKER = 0x96dff3;
function crosshairNow(page) {
  return page.evaluate((marker) => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, 320, 200).data;
    const at = (x, y) => (pixels[4 * (y * 320 + x)] << 16) | (pixels[4 * (y * 320 + x) + 1] << 8) |
      pixels[4 * (y * 320 + x) + 2];
    const rows = [];
    for (let y = 0; y < 200; y++) if (at(0, y) === marker) rows.push(y);
    const columns = [];
    for (let x = 0; x < 320; x++) if (at(x, 198) === marker) columns.push(x);
    if (rows.length === 0 || columns.length === 0) return null;
    return { x: columns[0], y: rows[0] };
  }, MARKER);
}

test('the d-pad: each of 24 directions moves the Crosshair that way in a round', { timeout: 150000 },
  async () => {
    const { page, problems, close } = await openGame({ device: PHONE });
    const touch = await touchSession(page);
    await waitForPicture(page, 'menu_play');
    // Fire from the menu: a round (the touch also turns the sound on).
    const fire = await touch.box('#keys .fire');
    await touch.hold(fire.x, fire.y, () => waitForPicture(page, 'level'));
    await waitFor('the round', async () => (await crosshairNow(page)) !== null, PICTURE_TIMEOUT_MS);
    const pad = await touch.box('#dpad');
    const at = (degrees) => ({
      x: pad.x + Math.cos(degrees * Math.PI / 180) * pad.width * 0.35,
      y: pad.y + Math.sin(degrees * Math.PI / 180) * pad.height * 0.35,
    });
    // Away from the corner where a round starts it, up and to the right.
    let where = await crosshairNow(page);
    await touch.hold(at(-45).x, at(-45).y, () =>
      waitFor('the Crosshair near the middle', async () => {
        const now = await crosshairNow(page);
        return now && now.y < 100 && now.x > 100;
      }));
    // Each angle and the opposite one in turn, so that it stays in the middle.
    const angles = [];
    for (let a = 0; a < 180; a += 15) angles.push(a, a + 180);
    const sign = (v) => (Math.abs(v) < 0.01 ? 0 : Math.sign(v));
    for (const angle of angles) {
      const sector = Math.round(angle / 45) * 45;
      const want = { x: sign(Math.cos(sector * Math.PI / 180)), y: sign(Math.sin(sector * Math.PI / 180)) };
      where = await crosshairStill(page);
      let moved = null;
      await touch.hold(at(angle).x, at(angle).y, async () => {
        const start = await presented(page);
        await waitFor(`the Crosshair moving at ${angle} degrees`, async () => {
          const now = await crosshairNow(page);
          if (now === null) return false;  // a marker hidden for a frame
          const dx = now.x - where.x;
          const dy = now.y - where.y;
          if ((want.x === 0 || dx !== 0) && (want.y === 0 || dy !== 0)) {
            moved = { x: sign(dx), y: sign(dy) };
            return true;
          }
          // Thirty of the game's waits: a round moves it every frame.
          if ((await presented(page)) > start + 30) {
            moved = { x: sign(dx), y: sign(dy) };
            return true;
          }
          return false;
        });
      });
      assert.deepEqual(moved, want, `at ${angle} degrees the Crosshair moved ${JSON.stringify(moved)}`);
    }
    // A finger sliding from up round to the right stays the d-pad's (the
    // browser does not take it for a pan): held there, it steers right.
    await touch.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(-90)] });
    try {
      for (let a = -85; a <= 0; a += 5) {
        await touch.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at(a)] });
      }
      // Up is let go a tenth of a second after it was pressed: then the
      // Crosshair goes right alone.
      where = await crosshairNow(page);
      await waitFor('the Crosshair going right alone after a slide', async () => {
        await gamePasses(page, 4);
        const now = await crosshairNow(page);
        if (now === null) return false;  // a marker hidden for a frame
        const right = where !== null && now.x > where.x && now.y === where.y;
        where = now;
        return right;
      });
    } finally {
      await touch.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
    assert.deepEqual(problems, []);
    await close();
  });

test('by touch a tap moves the menu pointer one entry, and after quitting the page offers to play again',
  { timeout: 120000 }, async () => {
    const { page, problems, close } = await openGame({ device: PHONE });
    const touch = await touchSession(page);
    await waitForPicture(page, 'menu_play');
    const pad = await touch.box('#dpad');
    const down = { x: pad.x, y: pad.y + pad.height * 0.35 };
    for (const entry of ['menu_second', 'menu_third', 'menu_quit']) {
      const from = await pictureNow(page);
      // A player's tap lasts several of the menu's passes (about seven):
      // held here for three, it still moves the pointer one entry (a touch
      // runs it only once held for 30 passes).
      await touch.hold(down.x, down.y, () => gamePasses(page, 3));
      const at = await waitForPicture(page, entry, { from });
      await gamePasses(page);
      await assertShowsOnly(page, entry, at, `after a tap to ${entry}`);
    }
    const fire = await touch.box('#keys .fire');
    await touch.tap(fire.x, fire.y);
    await waitFor('the end', async () => (await statusText(page)).includes('ended'));
    assert.equal(await page.locator('#again').isVisible(), true);
    const again = await touch.box('#again');
    await Promise.all([page.waitForEvent('load'), touch.tap(again.x, again.y)]);
    await waitForPicture(page, 'menu_play', { from: 0 });
    assert.deepEqual(problems, []);
    await close();
  });

test('a hidden page: the clock stops, the sound is silent, held keys are let go; then it goes on',
  { timeout: 180000 }, async () => {
    const { page, problems, close } = await openGame({ initScripts: [visibilityStandIn] });
    await waitForPicture(page, 'menu_play');
    await holdUntilPicture(page, 'Space', 'level');
    await waitFor('the round', async () => (await crosshairNow(page)) !== null, PICTURE_TIMEOUT_MS);
    await waitFor('the sound', () => page.evaluate(() => Module.vorkAudio.context.state === 'running'));
    // Keypad 8 held: the Crosshair climbs; the page is hidden with it held,
    // and its release never comes (it happened in another tab).
    const start = await crosshairSeen(page);
    await page.keyboard.down('Numpad8');
    await waitFor('the Crosshair climbing', async () => (await crosshairSeen(page)).y < start.y);
    const before = await page.evaluate(() => {
      window.vorkTestVisibility('hidden');
      return { ticks: Module.vorkTicks, waits: Module.vorkWaits };
    });
    await waitFor('the sound stopping', () => page.evaluate(() => Module.vorkAudio.context.state === 'suspended'));
    // Two seconds behind another tab: long enough for 36 ticks.
    await new Promise((r) => setTimeout(r, 2000));
    const hidden = await page.evaluate(() => ({ waits: Module.vorkWaits, state: Module.vorkAudio.context.state }));
    assert.ok(hidden.waits <= before.waits + 2, `the game went on while hidden (${hidden.waits - before.waits} waits)`);
    assert.equal(hidden.state, 'suspended', 'the sound went on while hidden');
    await page.evaluate(() => window.vorkTestVisibility('visible'));
    await gamePasses(page);
    const after = await page.evaluate(() => {
      const changes = window.vorkTestVisibility.changes;
      return { ticks: Module.vorkTicks, now: performance.now(), hiddenAt: changes[0].t,
               shownAt: changes[1].t };
    });
    // The game's clock ran only while the page was shown (a tick is
    // 65536 / 1193182 s): from the hiding to the read above, less the
    // hidden time.
    const shownMs = after.now - after.hiddenAt - (after.shownAt - after.hiddenAt);
    const ticksShown = shownMs * 1193182 / 65536 / 1000;
    assert.ok(after.ticks - before.ticks <= ticksShown + 2,
              `the game's clock went on while hidden: ${after.ticks - before.ticks} ticks, ` +
              `${ticksShown.toFixed(1)} of them shown`);
    await waitFor('the sound again', () => page.evaluate(() => Module.vorkAudio.context.state === 'running'));
    // Keypad 8 was let go: the Crosshair stands still.
    const still = await crosshairSeen(page);
    await gamePasses(page);
    assert.deepEqual(await crosshairSeen(page), still, 'keypad 8 is still held for the game');
    await page.keyboard.up('Numpad8');
    // The rest of the visit, and its recording replays as the page played it.
    await holdUntilPicture(page, 'Escape', 'over');
    await waitForPicture(page, 'menu_again');
    await holdUntilPicture(page, 'ArrowDown', 'menu_quit');
    await holdUntil(page, 'Space', () => waitFor('the end', async () => (await statusText(page)).includes('ended')));
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
    const dir = mkdtempSync(join(tmpdir(), 'vork-hidden-'));
    try {
      const file = join(dir, 'session.vrp');
      await download.saveAs(file);
      const replay = spawnSync(binary, ['--headless', '--data', data, '--replay', file], { encoding: 'utf8' });
      assert.equal(replay.status, 0, replay.stderr);
      assert.equal(replay.stdout, await consoleText(page));
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    assert.deepEqual(problems, []);
    await close();
  });

test('offline: after one visit the page plays with no server', { timeout: 120000 }, async () => {
  const own = await serve(site, process.env.VORK_WEB_PLANT);
  const context = await browser.newContext(DESKTOP);
  try {
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.addInitScript(WATCH_SCRIPT);
    const address = `http://127.0.0.1:${own.address().port}/index.html?autostart`;
    await page.goto(address);
    await waitFor('the service worker', () => page.evaluate(() => navigator.serviceWorker.controller !== null));
    await waitForPicture(page, 'menu_play', { from: 0 });
    own.closeAllConnections?.();
    await new Promise((done) => own.close(done));
    await page.reload();
    await waitForPicture(page, 'menu_play', { from: 0 });
    await holdUntilPicture(page, 'Space', 'level');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('a new build served replaces the kept one as a whole', { timeout: 120000 }, async () => {
  // A copy of the site, served on its own, that becomes "a new build".
  const copy = mkdtempSync(join(tmpdir(), 'vork-site-'));
  cpSync(site, copy, { recursive: true });
  const own = await serve(copy);
  const context = await browser.newContext(DESKTOP);
  try {
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${own.address().port}/index.html`);
    await waitFor('the service worker', () => page.evaluate(() => navigator.serviceWorker.controller !== null));
    const kept = () => page.evaluate(() => caches.keys());
    const [first] = await kept();
    assert.match(first, /^vork-[0-9a-f]{16}$/);
    // The new build: another page.js, and the worker the build writes with it.
    writeFileSync(join(copy, 'page.js'), readFileSync(join(copy, 'page.js'), 'utf8') +
                  "\nwindow.vorkTestBuild = 'new';\n");
    const worker = readFileSync(join(copy, 'service-worker.js'), 'utf8');
    assert.match(worker, /const VERSION = '[0-9a-f]{16}';/);
    writeFileSync(join(copy, 'service-worker.js'),
                  worker.replace(/const VERSION = '[0-9a-f]{16}';/, "const VERSION = '0123456789abcdef';"));
    await page.reload();
    await waitFor('the new build kept, the old one gone', async () => {
      const names = await kept();
      return names.length === 1 && names[0] === 'vork-0123456789abcdef';
    });
    await page.reload();
    assert.equal(await page.evaluate(() => window.vorkTestBuild ?? 'old'), 'new');
  } finally {
    await context.close();
    await new Promise((done) => own.close(done));
    rmSync(copy, { recursive: true, force: true });
  }
});

test('browser shortcuts reach the browser; the game keeps its own keys', { timeout: 90000 }, async () => {
  const { page, problems, close } = await openGame({
    initScripts: [() => {
      // Last in the event's way: whether the page took the key from the
      // browser; then taken here, so that the test's browser does nothing.
      window.vorkTestKeys = [];
      window.addEventListener('keydown', (event) => {
        window.vorkTestKeys.push({ code: event.code, kept: !event.defaultPrevented });
        event.preventDefault();
      });
    }],
  });
  await waitForPicture(page, 'menu_play');
  const shortcuts = ['F1', 'F5', 'F10', 'F11', 'Control+KeyR', 'Control+KeyL', 'Control+KeyF',
                     'Control+KeyP', 'Alt+ArrowLeft', 'Control+Minus', 'Meta+KeyQ', 'Control+Shift+KeyI'];
  // F12 is the page's screenshot key.
  const own = ['Space', 'ArrowDown', 'Numpad8', 'KeyS', 'Escape', 'Tab', 'F12'];
  const seen = {};
  for (const key of [...shortcuts, ...own]) {
    const from = await page.evaluate(() => window.vorkTestKeys.length);
    await page.keyboard.press(key);
    const code = key.split('+').pop();
    const events = (await page.evaluate((n) => window.vorkTestKeys.slice(n), from)).filter((e) => e.code === code);
    seen[key] = events.length > 0 && events.every((e) => e.kept);
  }
  const expected = Object.fromEntries([...shortcuts.map((k) => [k, true]), ...own.map((k) => [k, false])]);
  assert.deepEqual(seen, expected);
  assert.deepEqual(problems, []);
  await close();
});

test('words for the player: labelled controls, D and C with a gamepad, a word for a late one',
  { timeout: 90000 }, async () => {
    const pad = { x: 0, y: 0, buttons: [], version: 0 };
    const { page, problems, close } = await openGame({ device: PHONE, pad });
    await waitForPicture(page, 'menu_play');
    const controls = await page.evaluate(() =>
      ['#dpad', ...Array.from(document.querySelectorAll('#keys button'), (b) => `#keys [data-code=${b.dataset.code}]`)]
        .map((selector) => {
          const e = document.querySelector(selector);
          return { selector, label: e.getAttribute('aria-label') ?? '', text: e.textContent.trim(),
                   shown: e.getClientRects().length > 0 };
        }));
    for (const c of controls) {
      assert.ok(c.label.length > 3, `${c.selector} has no label`);
      assert.ok(c.text.length > 0, `${c.selector} shows no word or sign`);
    }
    const shown = (code) => controls.find((c) => c.selector.includes(code)).shown;
    assert.deepEqual([shown('KeyD'), shown('KeyC'), shown('KeyS')], [false, false, true]);
    // A gamepad after the game has looked for one.
    pad.buttons = [0];
    pad.version++;
    await waitFor('D and C', () => page.locator('#keys [data-code=KeyD]').isVisible());
    assert.equal(await page.locator('#keys [data-code=KeyC]').isVisible(), true);
    await waitFor('the word for a late gamepad', async () => /press C/.test(await statusText(page)));
    assert.deepEqual(problems, []);
    await close();
  });

test('opened from a file, the page says it must be served', { timeout: 60000 }, async () => {
  const context = await browser.newContext(DESKTOP);
  try {
    const page = await context.newPage();
    await page.goto(`file://${join(site, 'index.html')}`);
    await waitFor('the word', async () => /must be served/.test(await statusText(page)));
  } finally {
    await context.close();
  }
});

test('no pinch-zoom on the picture or the status line', { timeout: 90000 }, async () => {
  const { page, problems, close } = await openGame({ device: PHONE });
  await waitForPicture(page, 'menu_play');
  const cdp = await page.context().newCDPSession(page);
  for (const selector of ['#screen', '#status']) {
    // Two fingers on it, moving apart.
    const b = await page.locator(selector).boundingBox();
    const x = b.x + b.width / 2;
    const y = b.y + b.height / 2;
    const fingers = (apart) => [{ x: x - apart, y, id: 1 }, { x: x + apart, y, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(10) });
    for (let apart = 20; apart <= 100; apart += 10) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(apart) });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await refreshes(page);
    assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, `a pinch on ${selector} zoomed`);
  }
  assert.deepEqual(problems, []);
  await close();
});

// --- the other engines: Firefox ESR and WebKitGTK ----------------------------

// The core of a visit in each of them: the screen, the start screen, the
// menu, a round and quitting, the sound coming on and heard (both engines
// play here: Firefox through the sound device that web-test.sh gives it, a
// PulseAudio null sink), touch where the engine emulates it (Firefox), and
// what the page says when the sound is missing.
const ENGINE_VIEWPORT = { width: 960, height: 800 };
const NO_AUDIO = 'This browser gives the page no sound: the game plays silent.';
const NO_DEVICE = 'The browser has no sound device to play through: the game plays silent.';
let injected = 0;

async function openInOther(engine, { autostart = true, scripts = [], env } = {}) {
  const key = String(++injected);
  injections.set(key, [WATCH_SCRIPT.content, ...scripts]);
  const url = `${origin}/index.html?${autostart ? 'autostart&' : ''}vork-inject=${key}`;
  const opened = await openInEngine(engine, url, { viewport: ENGINE_VIEWPORT, env });
  // Beside the Chromium pages on two busy cores, Firefox has taken more than
  // a minute for the splash: these pages get three.
  opened.page.pictureTimeoutMs = 3 * PICTURE_TIMEOUT_MS;
  return opened;
}

// The runtime is ready and the page waits on its start screen.
function startScreenWaiting(page) {
  return page.evaluate((prompt) =>
    document.getElementById('status').textContent === prompt && typeof Module.callMain === 'function' &&
    !document.body.classList.contains('started') && window.vorkPictures.length === 0, PROMPT);
}

// A test whose Firefox stopped answering (stoppedAnswering, engines.mjs:
// the browser's own sound hung) is played once more, in a new Firefox, and
// says so. A second hang fails the test.
function engineTest(engine, name, timeout, body) {
  test(`${engine}: ${name}`, { timeout }, async (t) => {
    const missing = engineMissing(engine);
    if (missing) assert.fail(`${missing} is not there (web-test.sh installs it)`);
    for (let attempt = 1; ; attempt++) {
      let opened = null;
      let failure = null;
      try {
        opened = await openInOther(engine, body.open);
        await body(opened, t);
        assert.deepEqual(opened.problems, []);
      } catch (error) {
        failure = error;
      }
      if (!failure) return opened.close();
      if (!stoppedAnswering(failure)) {
        await opened?.close();
        throw failure;
      }
      await opened?.giveUp();
      if (attempt > 1) throw failure;
      t.diagnostic(`${engine} stopped answering (${failure.message}): once more in a new ${engine}`);
    }
  });
}

for (const engine of ENGINES) {
  engineTest(engine, 'the screen, then a visit: the menu, a round, the menu again, quitting', 600000,
    async ({ page }) => {
      await waitForPicture(page, 'menu_play');
      await checkScreen(page, 'menu_play', `${engine}-menu`);
      await holdUntilPicture(page, 'ArrowDown', 'menu_quit');
      await waitFor('the sound coming on', () =>
        page.evaluate(() => Module.vorkAudio.context.state === 'running'));
      assert.equal(await statusText(page), '');
      await holdUntilPicture(page, 'Numpad8', 'menu_play');
      await holdUntilPicture(page, 'Space', 'level');
      const before = await tapState(page);
      await holdUntilPicture(page, 'Escape', 'over');
      await checkScreen(page, 'over', `${engine}-over`);
      await waitForSounds(page, before, 1);
      await waitForPicture(page, 'menu_again');
      await holdUntilPicture(page, 'ArrowDown', 'menu_quit');
      await holdUntil(page, 'Space', () =>
        waitFor('the end', async () => (await statusText(page)).includes('ended')));
      assert.equal(await consoleText(page), refs.report);
      assert.equal(await statusText(page), 'The game has ended.');
    });

  // The Shot's tones are taken apart in Chromium only: on two busy cores
  // beside the Chromium pages, Firefox and WebKitGTK have let a Drop land
  // before the first Shot was heard, run their speaker short hundreds of
  // times (a Shot cut short) or heard too few Shots in five minutes. Here
  // their sound is heard to run (the round-over screen's, above).

  const startScreen = async ({ page }) => {
    // WebDriver's scripts are no gesture: the page is read directly.
    await waitFor('the start screen with the game loaded', () => startScreenWaiting(page));
    await checkScreen(page, 'splash', `${engine}-start-screen`, { where: () => deviceBox(page, 'start') });
    assert.ok(await startScreenWaiting(page), 'the game began before the gesture');
    await page.keyboard.press('KeyX');
    await waitForPicture(page, 'menu_play');
    await waitFor('the sound coming on', () =>
      page.evaluate(() => Module.vorkAudio.context.state === 'running'));
    assert.equal(await statusText(page), '');
  };
  startScreen.open = { autostart: false };
  engineTest(engine, 'the start screen: the splash until a key, then the game with its sound on', 600000,
             startScreen);

  const noAudio = async ({ page }) => {
    await waitForPicture(page, 'menu_play');
    assert.equal(await statusText(page), NO_AUDIO);
    await holdUntilPicture(page, 'Space', 'level');
    assert.equal(await statusText(page), NO_AUDIO);
  };
  noAudio.open = { scripts: ['delete window.AudioContext; delete window.webkitAudioContext;'] };
  engineTest(engine, 'a browser with no Web Audio: the game plays silent and the page says so', 600000, noAudio);
}

// Firefox emulates a touch screen for its driver's touch input; WebKitGTK's
// driver moves the mouse instead.
const firefoxTouch = async ({ page }) => {
  await waitForPicture(page, 'menu_play');
  const centre = (selector, dy = 0) => page.evaluate(([s, d]) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 + d * r.height };
  }, [selector, dy]);
  const tap = async ({ x, y }) => {
    await page.touch.start(x, y);
    await page.touch.end();
  };
  await tap(await centre('#stage'));
  await waitFor('the touch controls', () =>
    page.evaluate(() => document.getElementById('dpad').getClientRects().length > 0));
  // The driver's touch lasts a few of the menu's passes (a tap in Chromium
  // moves the pointer one entry, see the tests above): held until the
  // pointer is where it should be, as a player would.
  const touchUntil = async ({ x, y }, name) => {
    const from = await pictureNow(page);
    await page.touch.start(x, y);
    try {
      await waitForPicture(page, name, { from });
    } finally {
      await page.touch.end();
    }
  };
  await touchUntil(await centre('#dpad', 0.35), 'menu_second');
  await touchUntil(await centre('#dpad', -0.35), 'menu_play');
  await touchUntil(await centre('#keys .fire'), 'level');
};
engineTest('firefox', 'touch: a tap shows the controls, the d-pad moves the menu pointer, Fire starts a round',
           600000, firefoxTouch);

// Without a sound device (no PulseAudio server to reach), Firefox leaves the
// audio context suspended after the gesture.
const noDevice = async ({ page }) => {
  await waitForPicture(page, 'menu_play');
  await page.keyboard.press('ArrowDown');
  await waitFor('the word about the sound device', async () => (await statusText(page)) === NO_DEVICE,
                WAIT_TIMEOUT_MS, () => statusText(page));
  await holdUntilPicture(page, 'Space', 'level');
};
noDevice.open = { env: { PULSE_SERVER: 'unix:/nonexistent/vork-no-sound-device' } };
engineTest('firefox', 'with no sound device the game plays silent and the page says so', 600000, noDevice);

nodeTest('the page', { concurrency: PAGES_AT_ONCE }, async (t) => {
  const only = process.env.VORK_WEB_TESTS ? new RegExp(process.env.VORK_WEB_TESTS) : null;
  // The longest first, as their limits say, so that the run ends soon after them.
  const chosen = tests.filter(({ name }) => !only || only.test(name))
    .sort((a, b) => b.options.timeout - a.options.timeout);
  assert.ok(chosen.length > 0, `no test matches VORK_WEB_TESTS (${only})`);
  await Promise.all(chosen.map(({ name, options, body }) => t.test(name, options, body)));
});

// --- the settings kept in localStorage ----------------------------------------

function storedSettings(page) {
  return page.evaluate(() => localStorage.getItem('vork.ini'));
}

test('the touch side chosen on the page survives a reload', { timeout: 90000 }, async () => {
  const { page, problems, close } = await openGame({ device: PHONE_LANDSCAPE });
  const touch = await touchSession(page);
  await waitForPicture(page, 'menu_play');
  const status = await touch.box('#status');
  await touch.tap(status.x, status.y);
  const sides = async () => {
    const dpad = await page.locator('#dpad').boundingBox();
    const keys = await page.locator('#keys').boundingBox();
    return dpad.x < keys.x ? 'dpad left' : 'dpad right';
  };
  await waitFor('the d-pad on the left', async () => (await sides()) === 'dpad left');
  assert.equal(await storedSettings(page), null);
  await page.click('#hand');
  await waitFor('the choice kept', async () => /^touch_side = left$/m.test(await storedSettings(page) ?? ''));
  assert.equal(await sides(), 'dpad right');
  await page.reload();
  await waitForPicture(page, 'menu_play');
  await waitFor('the left-handed controls after the reload', () =>
    page.evaluate(() => document.getElementById('hand').getAttribute('aria-pressed') === 'true'));
  const again = await touch.box('#status');
  await touch.tap(again.x, again.y);
  await waitFor('the d-pad on the right after the reload', async () => (await sides()) === 'dpad right');
  assert.deepEqual(problems, []);
  await close();
});

test('a key bound in the stored settings moves the Crosshair, the old key no longer does',
  { timeout: 120000 }, async () => {
    const { page, problems, close } = await openGame({
      initScripts: [{ content: "localStorage.setItem('vork.ini', '# mine\\nup = W\\n');" }],
    });
    await waitForPicture(page, 'menu_play');
    await holdUntilPicture(page, 'Space', 'level');
    await waitFor('the round', async () => (await crosshairNow(page)) !== null, PICTURE_TIMEOUT_MS);
    let where = await crosshairStill(page);
    await holdUntil(page, 'Numpad8', () => gamePasses(page));
    const after = await crosshairStill(page);
    assert.deepEqual(after, where, 'keypad 8, no longer bound to up, moved the Crosshair');
    where = after;
    await holdUntil(page, 'KeyW', () => waitFor('the Crosshair going up with W', async () =>
      (await crosshairSeen(page)).y < where.y));
    assert.equal(await storedSettings(page), '# mine\nup = W\n');
    assert.deepEqual(problems, []);
    await close();
  });

test('a damaged stored text is said under the screen and left as it is', { timeout: 90000 },
  async () => {
    const damaged = 'up = W\nthis is not a setting\ntouch_side = middle\n';
    const { page, problems, close } = await openGame({
      initScripts: [{ content: `localStorage.setItem('vork.ini', ${JSON.stringify(damaged)});` }],
    });
    await waitForPicture(page, 'menu_play');
      await waitFor('the problem said', async () => /left as they are/.test(await statusText(page)));
    const said = await statusText(page);
    assert.match(said, /line 2/);
    assert.match(said, /line 3: touch_side is right or left/);
    // A change on the page is not written over the player's text.
    await page.click('#hand');
    await waitFor('the hand changed', () =>
      page.evaluate(() => document.getElementById('hand').getAttribute('aria-pressed') === 'true'));
    await gamePasses(page);
    assert.equal(await storedSettings(page), damaged);
    assert.deepEqual(problems, []);
    await close();
  });

test('the screenshot key downloads the picture as a 320 x 200 PNG; the game sees nothing',
  { timeout: 90000 }, async () => {
    const { page, problems, close } = await openGame({
      // F11 takes the picture; F12 is then the browser's again.
      initScripts: [{ content: "localStorage.setItem('vork.ini', 'screenshot = F11\\n');" }],
    });
    await waitForPicture(page, 'menu_play');
    const from = await pictureNow(page);
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F11')]);
    assert.match(download.suggestedFilename(), /^vork-\d{4}-\d\d-\d\d-\d{6}\.png$/);
    const shot = readPng(await download.path());
    const canvas = await page.evaluate(() => Array.from(
      document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data));
    assert.equal(shot.width, 320);
    assert.equal(shot.height, 200);
    assert.ok(Buffer.from(shot.rgba).equals(Buffer.from(canvas)), 'the PNG is not the canvas\'s picture');
    await gamePasses(page);
    await assertShowsOnly(page, 'menu_play', from, 'after the screenshot key');
    assert.deepEqual(problems, []);
    await close();
  });

test('a browser that keeps nothing for the page: the game plays with the defaults and says so',
  { timeout: 60000 }, async () => {
    const { page, problems, close } = await openGame({
      initScripts: [{ content: "Object.defineProperty(window, 'localStorage', { get() { " +
        "throw new DOMException('refused', 'SecurityError'); } });" }],
    });
    await waitForPicture(page, 'menu_play');
    await waitFor('the lack said', async () => /keeps no settings/.test(await statusText(page)));
    await page.click('#hand');
    await holdUntilPicture(page, 'Numpad2', 'menu_quit');
    assert.deepEqual(problems, []);
    await close();
  });

test('the gamepad\'s buttons chosen in the stored settings: Y chooses in the menu, A no longer does',
  { timeout: 120000 }, async () => {
    const pad = { x: 0, y: 0, buttons: [], version: 0 };
    const move = (change) => {
      Object.assign(pad, change);
      pad.version++;
    };
    const { page, problems, watched, close } = await openGame({
      autostart: false, pad,
      initScripts: [{ content: "localStorage.setItem('vork.ini', 'aim_button = Y\\nfire_button = X\\n');" }],
    });
    await waitForLoading(page, watched);
    move({ buttons: [3] });
    await waitFor('the game starting', async () =>
      watched.some((w) => w.what === 'console' && w.text.includes('Joystick')));
    move({ buttons: [] });
    await waitForPicture(page, 'menu_play');
    const from = await pictureNow(page);
    move({ buttons: [0] });
    await waitFor('the game reading the pad', async () =>
      pad.seen?.version === pad.version && pad.seen.reads >= 8);
    await gamePasses(page);
    await assertShowsOnly(page, 'menu_play', from, 'with A held');
    move({ buttons: [3] });
    await waitForPicture(page, 'level');
    move({ buttons: [] });
    assert.deepEqual(problems, []);
    await close();
  });
