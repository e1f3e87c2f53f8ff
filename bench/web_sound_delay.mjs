// How long the browser page takes from a key to its sound: plays a round of
// the built page in headless Chromium, fires a Shot again and again, and
// takes each one apart through a tap after the page's last audio node:
//   game    from the key to the game's request (its next frame, at the next
//           tick of the BIOS clock, as the game has always read its keys),
//   page    from the request to the first sample leaving the page's last
//           node (the tone clock's first step, then the speaker's queue),
//   output  from there to the speakers, as the browser reports it.
// Once with the AudioWorklet speaker and once with the ScriptProcessor that
// stands in where there is no worklet.
//
//   node bench/web_sound_delay.mjs SITE_DIR [SHOTS]      (default 20 shots)
//
// Prints one line per speaker: "KIND page median M ms (min A, max B), game
// median G ms, output median O ms, key to speakers median K ms, starved S,
// ...", with how many Shots left the page within the promise (the tone
// clock's first step + 30 ms) and how many seemed to leave it before that
// first step, which the page cannot do: the game's request is taken to come
// at the first tick after the key, and a frame that runs late, on a busy
// machine, can see a key that came after its tick.
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from '../web/node_modules/playwright-core/index.mjs';
import { heardAt, serve, soundHeard, TONE_STEP_S, WATCH_SCRIPT } from '../tests/web/page_tools.mjs';

const TICK_MS = 65536000 / 1193182;
const SHOT_PITCHES = [80, 60, 40, 20].map((w) => 1193182 / Math.floor(1193180 / w));
const site = resolve(process.argv[2] ?? 'build-web/site');
const shots = Number(process.argv[3] ?? 20);

function findOnPath(name) {
  for (const dir of (process.env.PATH ?? '').split(':')) {
    if (dir && existsSync(join(dir, name))) return join(dir, name);
  }
  throw new Error(`${name} is not on PATH`);
}

function noWorklet() {
  const addModule = AudioWorklet.prototype.addModule;
  AudioWorklet.prototype.addModule = function (url, ...rest) {
    if (String(url).includes('speaker-worklet')) return Promise.reject(new Error('no worklet'));
    return addModule.call(this, url, ...rest);
  };
}

async function measure(browser, origin, withoutWorklet) {
  const page = await browser.newPage({ viewport: { width: 960, height: 800 } });
  await page.addInitScript(WATCH_SCRIPT);
  if (withoutWorklet) await page.addInitScript(noWorklet);
  await page.goto(`${origin}/index.html?autostart`);
  const press = async () => {
    await page.keyboard.down('Space');
    await page.waitForTimeout(100);
    await page.keyboard.up('Space');
  };
  // The menu comes after the splash; Space starts a round; a while later it
  // is under way.
  await page.waitForTimeout(9000);
  await press();
  await page.waitForTimeout(4500);
  const kind = await page.evaluate(() => Module.vorkAudio.kind);
  const parts = { game: [], page: [], output: [], total: [] };
  let starved = 0;
  for (let n = 0; n < shots; n++) {
    const from = await page.evaluate(() => window.vorkTap.position);
    const keysBefore = await page.evaluate(() => window.vorkTap.keys.length);
    const starvedBefore = await page.evaluate(() => Module.vorkAudio.starved ?? 0);
    // A shot's sound lasts 32 steps of the tone clock (0.44 s); the next
    // one starts at a different moment of the tick.
    await press();
    await page.waitForTimeout(600 + 7 * n);
    const got = await page.evaluate(() => ({
      quanta: window.vorkTap.quanta.map((q) => ({ ...q, samples: Array.from(q.samples) })),
      keys: window.vorkTap.keys,
      stamp: window.vorkTap.context.getOutputTimestamp?.(),
      origin: Module.vorkClockOrigin,
      rate: window.vorkTap.context.sampleRate,
      starved: Module.vorkAudio.starved ?? 0,
    }));
    await page.evaluate(() => { window.vorkTap.quanta.length = 0; });
    starved += got.starved - starvedBefore;
    const quanta = got.quanta.map((q) => ({ ...q, samples: Float32Array.from(q.samples) }));
    const heard = soundHeard(quanta, got.rate, from, 4, 8);
    // Another sound of the round (a plant lost) can come first, or keep the
    // Shot from sounding: only the Shot's own four tones count.
    const isShot = heard && SHOT_PITCHES.every((f, i) => Math.abs(heard.tones[i].pitch - f) < f * 0.02);
    if (!isShot) continue;
    const pressed = got.keys.slice(keysBefore).find((k) => k.type === 'keydown').t;
    const requested = got.origin + (Math.floor((pressed - got.origin) / TICK_MS) + 1) * TICK_MS;
    const speakers = heardAt(got.stamp, got.rate, heard.frame);
    parts.game.push(requested - pressed);
    parts.page.push(heard.leftAt - requested);
    parts.output.push(speakers - heard.leftAt);
    parts.total.push(speakers - pressed);
  }
  await page.close();
  return { kind, parts, starved };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => x.toFixed(1);

const server = await serve(site);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: process.env.VORK_CHROMIUM ?? findOnPath('chromium'),
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  for (const withoutWorklet of [false, true]) {
    const { kind, parts, starved } = await measure(browser, origin, withoutWorklet);
    const p = parts.page;
    const promise = TONE_STEP_S * 1000 + 30;
    const inTime = p.filter((x) => x <= promise).length;
    const early = p.filter((x) => x < TONE_STEP_S * 1000).length;
    console.log(`${kind} page median ${ms(median(p))} ms (min ${ms(Math.min(...p))}, max ` +
                `${ms(Math.max(...p))}), game median ${ms(median(parts.game))} ms, output median ` +
                `${ms(median(parts.output))} ms, key to speakers median ${ms(median(parts.total))} ms, ` +
                `starved ${starved}, ${p.length} of ${shots} presses heard as a Shot, ${inTime} within ` +
                `the promise (page at most ${ms(promise)} ms), ${early} before the tone clock's first step`);
  }
} finally {
  await browser.close();
  server.close();
}
