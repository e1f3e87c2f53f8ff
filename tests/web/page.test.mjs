// The game in a browser page: serves the web build on 127.0.0.1, opens it in
// headless Chromium, plays it with the keyboard and compares what the canvas
// shows with the desktop program's headless snapshots of the same moments.
//
// Environment: VORK_WEB_SITE (the built page), VORK_BINARY (the desktop
// program), VORK_DATA (its pictures); VORK_CHROMIUM (default: chromium on
// PATH) and VORK_WEB_ARTIFACTS (where pictures of a failure are written).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { chromium } from '../../web/node_modules/playwright-core/index.mjs';
import { readPalettePng } from './png.mjs';

const site = resolve(process.env.VORK_WEB_SITE ?? 'build-web/site');
const binary = resolve(process.env.VORK_BINARY ?? 'build-web/native/vork');
const data = resolve(process.env.VORK_DATA ?? 'build-web/native/share/vork');
const artifacts = resolve(process.env.VORK_WEB_ARTIFACTS ?? join(tmpdir(), 'vork-web-test'));

// How long the page may take to reach a picture: start-up shows the splash
// for about six seconds, a round's end screen lasts about six more.
const PICTURE_TIMEOUT_MS = 30000;

const SORRY_TEXT = [
  'Sorry...',
  'This program requires a 256 color VGA/MCGA monitor',
  'with a resolution of at least 320 x 200 pixels.',
  '',
  '',
].join('\n');

// --- reference pictures from the desktop program ------------------------

// The same visit, scripted on the desktop program's virtual clock: the menu,
// the pointer at the bottom and back, a round's level screen, Esc, the
// round-over screen, the menu again, and quitting.
const VISIT_SCRIPT = `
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

function runDesktop(dir, script, word) {
  const scriptPath = join(dir, 'script.txt');
  writeFileSync(scriptPath, script);
  const args = ['--headless', '--data', data, '--script', scriptPath, '--snap-dir', dir];
  if (word) args.push(word);
  const run = spawnSync(binary, args, { encoding: 'utf8', timeout: 60000 });
  if (run.error) throw run.error;
  assert.equal(run.status, 0, `the desktop program failed: ${run.stderr}`);
  return run.stdout;
}

function makeReferences() {
  const dir = mkdtempSync(join(tmpdir(), 'vork-web-ref-'));
  try {
    const report = runDesktop(join(dir), VISIT_SCRIPT, null);
    const pictures = {};
    for (const name of ['menu_play', 'menu_quit', 'level', 'over', 'menu_again']) {
      pictures[name] = readPalettePng(join(dir, `${name}.png`));
    }
    const wordDir = join(dir, 'word');
    mkdirSync(wordDir);
    runDesktop(wordDir, WORD_SCRIPT, 'PELDA');
    pictures.level_pelda = readPalettePng(join(wordDir, 'level.png'));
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
};

function serve(root) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = resolve(root, '.' + (path === '/' ? '/index.html' : path));
    if (!file.startsWith(root + sep) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  return new Promise((ready, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => ready(server));
  });
}

// --- the page -------------------------------------------------------------

let server;
let browser;
let refs;
let origin;

before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), `no web build in ${site}`);
  refs = makeReferences();
  server = await serve(site);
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

// Opens the game; `problems` collects the page's errors.
async function openGame(query = '', { beforeLoad } = {}) {
  const page = await browser.newPage({ viewport: { width: 960, height: 800 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  if (beforeLoad) await page.addInitScript(beforeLoad);
  await page.goto(`${origin}/index.html${query}`);
  for (const [name, picture] of Object.entries(refs.pictures)) {
    await page.evaluate(
      ([key, base64]) => {
        window.expectedPictures = window.expectedPictures ?? {};
        window.expectedPictures[key] = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      },
      [name, Buffer.from(picture.rgba).toString('base64')],
    );
  }
  return { page, problems };
}

// How many of the canvas's pixels differ from the reference picture; -1
// while no picture is on screen.
function pixelsDiffering(page, name) {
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

async function saveCanvas(page, label) {
  mkdirSync(artifacts, { recursive: true });
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const file = join(artifacts, `${label}.png`);
  writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
  return file;
}

async function waitForPicture(page, name, timeoutMs = PICTURE_TIMEOUT_MS) {
  const deadline = Date.now() + timeoutMs;
  let differing = -1;
  while (Date.now() < deadline) {
    differing = await pixelsDiffering(page, name);
    if (differing === 0) return;
    await page.waitForTimeout(40);
  }
  const file = await saveCanvas(page, `not-${name}`);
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

test('a visit: the menu, a round, the menu again, quitting', { timeout: 180000 }, async (t) => {
  const { page, problems } = await openGame();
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

  await step('the first key turns the sound on', async () => {
    const state = await page.evaluate(async () => {
      for (let i = 0; i < 50 && Module.vorkAudio.context.state !== 'running'; i++) {
        await new Promise((r) => setTimeout(r, 40));
      }
      return Module.vorkAudio.context.state;
    });
    assert.equal(state, 'running');
    assert.equal(await statusText(page), '');
  });

  await step('keypad 8 moves the pointer back to the first entry', async () => {
    await holdUntil(page, 'Numpad8', 'menu_play');
  });

  await step('Space starts a round: the level screen', async () => {
    await page.keyboard.down('Space');
    try {
      await waitForPicture(page, 'level', 10000);
    } finally {
      await page.keyboard.up('Space');
    }
  });

  await step('Esc abandons the round: the round-over screen and its sound', async () => {
    const before = await page.evaluate(() => Module.vorkAudio.callbacks);
    await holdUntil(page, 'Escape', 'over', 10000);
    await page.waitForTimeout(1000);
    const audio = await page.evaluate(() => ({
      callbacks: Module.vorkAudio.callbacks,
      peak: Module.vorkAudio.peak,
    }));
    assert.ok(audio.callbacks > before, 'the browser asked for samples');
    assert.ok(audio.peak > 0, 'the round-over sound was handed to the browser');
  });

  await step('after the round-over screen the menu comes back', async () => {
    await waitForPicture(page, 'menu_again', 15000);
  });

  await step('quitting shows the session report and the closing notice in the page', async () => {
    await holdUntil(page, 'ArrowDown', 'menu_quit');
    await press(page, 'Space');
    const deadline = Date.now() + 5000;
    while (Date.now() < deadline && !(await statusText(page)).includes('ended')) {
      await page.waitForTimeout(50);
    }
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
  await page.close();
});

test('the command word comes from the address: PELDA starts with tall columns', { timeout: 60000 },
  async () => {
    const { page, problems } = await openGame('?word=PELDA');
    await waitForPicture(page, 'menu_play');
    await page.keyboard.down('Enter');
    try {
      await waitForPicture(page, 'level_pelda', 10000);
    } finally {
      await page.keyboard.up('Enter');
    }
    assert.deepEqual(problems, []);
    await page.close();
  });

test('with no canvas to draw on the page shows the "Sorry..." lines and stops', { timeout: 30000 },
  async () => {
    const { page } = await openGame('', {
      beforeLoad: () => {
        HTMLCanvasElement.prototype.getContext = () => null;
      },
    });
    const deadline = Date.now() + 15000;
    while (Date.now() < deadline && !(await statusText(page)).includes('stopped')) {
      await page.waitForTimeout(50);
    }
    assert.equal(await consoleText(page), SORRY_TEXT);
    assert.equal(await statusText(page),
                 'The game has stopped (exit code 1). Reload the page to try again.');
    assert.equal(await page.evaluate(() => document.body.classList.contains('graphics')), false);
    await page.close();
  });

test('keys: one held when the page loses the focus is let go; Alt+Enter is only fullscreen',
  { timeout: 60000 }, async () => {
    const { page, problems } = await openGame();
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
    try {
      // The Enter of Alt+Enter is the page's: it chooses nothing.
      await page.waitForTimeout(500);
      assert.equal(await pixelsDiffering(page, 'menu_play'), 0);
    } finally {
      await page.keyboard.up('Enter');
      await page.keyboard.up('AltLeft');
    }
    assert.equal(await fullscreen(), 'stage');
    await page.keyboard.press('Alt+Enter');
    await page.waitForTimeout(300);
    assert.equal(await fullscreen(), null);
    assert.equal(await pixelsDiffering(page, 'menu_play'), 0);
    // Enter alone is the game's, and chooses.
    await press(page, 'Enter');
    await waitForPicture(page, 'level', 10000);
    assert.deepEqual(problems, []);
    await page.close();
  });

test('a gamepad: the notice at start, its stick moves the pointer, its first button chooses',
  { timeout: 60000 }, async () => {
    const { page, problems } = await openGame('', {
      beforeLoad: () => {
        const pad = {
          id: 'Test pad',
          index: 0,
          connected: true,
          mapping: 'standard',
          timestamp: 0,
          axes: [0, 0, 0, 0],
          buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
        };
        window.testPad = pad;
        Object.defineProperty(Navigator.prototype, 'getGamepads', { value: () => [pad] });
      },
    });
    const stick = (x, y) => page.evaluate(([ax, ay]) => {
      window.testPad.axes[0] = ax;
      window.testPad.axes[1] = ay;
    }, [x, y]);
    const button = (n, down) => page.evaluate(([b, d]) => {
      window.testPad.buttons[b] = { pressed: d, touched: d, value: d ? 1 : 0 };
    }, [n, down]);

    await waitForPicture(page, 'menu_play');
    assert.equal(await consoleText(page), 'Joystick Detected in Port 1.\n');
    await stick(0, 1);
    await waitForPicture(page, 'menu_quit', 5000);
    await stick(0, -1);
    await waitForPicture(page, 'menu_play', 5000);
    await stick(0, 0);
    // The second button alone does not choose.
    await button(1, true);
    await page.waitForTimeout(500);
    assert.equal(await pixelsDiffering(page, 'menu_play'), 0);
    await button(1, false);
    await button(0, true);
    await waitForPicture(page, 'level', 10000);
    await button(0, false);
    assert.deepEqual(problems, []);
    await page.close();
  });

// --- playing a recording in the page ----------------------------------

// The pictures the page is compared with, again after it has reloaded.
async function givePictures(page, more = {}) {
  for (const [name, picture] of Object.entries({ ...refs.pictures, ...more })) {
    await page.evaluate(
      ([key, base64]) => {
        window.expectedPictures = window.expectedPictures ?? {};
        window.expectedPictures[key] = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      },
      [name, Buffer.from(picture.rgba).toString('base64')],
    );
  }
}

// Chooses a recording with the page's file input; the page reloads to play it.
async function chooseRecording(page, bytes, pictures) {
  await Promise.all([
    page.waitForEvent('load'),
    page.setInputFiles('#replay-file',
                       { name: 'session.vrp', mimeType: 'application/octet-stream', buffer: bytes }),
  ]);
  await givePictures(page, pictures);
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

    const { page, problems } = await openGame();
    await chooseRecording(page, bytes, { last });
    await waitForPicture(page, 'menu_play');
    await waitForPicture(page, 'level', 15000);
    // The player's keys are not the recording's: Esc does not end this round.
    await page.keyboard.down('Escape');
    await page.waitForTimeout(200);
    await page.keyboard.up('Escape');
    assert.equal(await pixelsDiffering(page, 'level'), 0);
    await waitForPicture(page, 'over', 15000);
    // The round-over sound comes out of the page's speaker.
    await page.keyboard.press('Shift');
    await page.waitForTimeout(1000);
    assert.ok(await page.evaluate(() => Module.vorkAudio.peak) > 0, 'the replay made no sound');
    await waitForPicture(page, 'menu_again', 15000);
    await waitForPicture(page, 'last', 5000);
    assert.equal(await waitForEnd(page, 15000), 'The game has ended. Reload the page to play again.');
    assert.equal(await consoleText(page), refs.report);
    assert.deepEqual(problems, []);

    // Played once: a reload plays the game.
    await page.reload();
    await givePictures(page);
    await waitForPicture(page, 'menu_play');
    await page.close();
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
      const { page } = await openGame();
      await chooseRecording(page, bytes);
      const status = await waitForEnd(page, 15000);
      assert.match(status, /^The recording cannot be played: vork: \/replay\.vrp: \S/, what);
      assert.equal(await consoleText(page), '', what);
      assert.equal(await page.evaluate(() => document.body.classList.contains('graphics')), false,
                   what);
      await page.close();
    }
  });
