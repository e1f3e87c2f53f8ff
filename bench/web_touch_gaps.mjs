// How long a touch on the page's controls holds the page's timers back: the
// built page in headless Chromium with a phone's touch screen, on the title
// menu; a 4 ms interval timer in the page notes the longest gap between its
// turns while each control is tapped (held 150 ms) ten times, and as often
// with no touch. The controls tapped do nothing on the menu: the sound (S)
// and the d-pad's left. Last, the same taps after a non-passive touchstart
// listener is put on the window (as Playwright's locators put one in a page,
// for their hit-target checks): Chromium then sends each touchstart to the
// page's thread and its scheduler holds timers back until the gesture shows
// what it is, or for 100 ms. So the page's places are read with
// page.evaluate, never with a locator.
//
//   node bench/web_touch_gaps.mjs SITE_DIR
//
// Prints "CONTROL: longest gap median M ms (max X)".
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from '../web/node_modules/playwright-core/index.mjs';
import { serve } from '../tests/web/page_tools.mjs';

const site = resolve(process.argv[2] ?? 'build-web/site');
const TAPS = 10;

function findOnPath(name) {
  for (const dir of (process.env.PATH ?? '').split(':')) {
    if (dir && existsSync(join(dir, name))) return join(dir, name);
  }
  throw new Error(`${name} is not on PATH`);
}

const server = await serve(site);
const browser = await chromium.launch({
  executablePath: process.env.VORK_CHROMIUM ?? findOnPath('chromium'),
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
                                             isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.vorkGaps = [];
    let last = performance.now();
    setInterval(() => {
      const now = performance.now();
      window.vorkGaps.push(now - last);
      last = now;
    }, 4);
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?autostart`);
  await page.waitForTimeout(10000);
  const cdp = await context.newCDPSession(page);
  const box = (selector) => page.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  }, selector);
  const places = {
    'no touch': async () => null,
    'd-pad (left)': async () => {
      const b = await box('#dpad');
      return { x: b.x + b.width * 0.15, y: b.y + b.height / 2 };
    },
    'Sound (S)': async () => {
      const b = await box('#keys [data-code=KeyS]');
      return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
    },
  };
  places['Sound (S), a blocking touchstart listener on the window'] = async () => {
    await page.evaluate(() => window.addEventListener('touchstart', () => {}, { capture: true, passive: false }));
    return places['Sound (S)']();
  };
  for (const [name, where] of Object.entries(places)) {
    const point = await where();
    const worst = [];
    for (let n = 0; n < TAPS; n++) {
      await page.waitForTimeout(200);
      await page.evaluate(() => { window.vorkGaps.length = 0; });
      if (point) await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
      await page.waitForTimeout(150);
      if (point) await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await page.waitForTimeout(200);
      worst.push(await page.evaluate(() => Math.max(...window.vorkGaps)));
    }
    worst.sort((a, b) => a - b);
    console.log(`${name}: longest gap median ${worst[TAPS >> 1].toFixed(1)} ms (max ${worst[TAPS - 1].toFixed(1)})`);
  }
} finally {
  await browser.close();
  server.close();
}
