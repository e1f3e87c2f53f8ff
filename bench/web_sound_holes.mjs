// Holes in the page's sound: the built page in headless Chromium plays a
// round (Space held now and then, so that Shots sound) for SECONDS, and the
// speaker's worklet counts the quanta (128 samples) it found its queue empty
// for, after the sound had begun. Printed with the queue's depth at the end
// and the deepest it went. Run it beside a CPU hog on the same cores to see
// a loaded machine, e.g.
//   taskset -c 2,3 stress-ng --cpu 8 & taskset -c 2,3 node bench/web_sound_holes.mjs SITE 60
//
//   node bench/web_sound_holes.mjs SITE_DIR [SECONDS]      (default 60 s)
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from '../web/node_modules/playwright-core/index.mjs';
import { serve } from '../tests/web/page_tools.mjs';

const site = resolve(process.argv[2] ?? 'build-web/site');
const seconds = Number(process.argv[3] ?? 60);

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
  const page = await browser.newPage({ viewport: { width: 960, height: 800 } });
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?autostart`);
  await page.waitForTimeout(10000);
  // Space from the menu: a round, its sound turned on by the key.
  const audio = () => page.evaluate(() => ({ starved: Module.vorkAudio.starved ?? 0,
                                             depth: Module.vorkAudio.depth ?? 0 }));
  await page.keyboard.down('Space');
  await page.waitForTimeout(300);
  await page.keyboard.up('Space');
  const start = await audio();
  let deepest = start.depth;
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    await page.keyboard.down('Space');
    await page.waitForTimeout(400);
    await page.keyboard.up('Space');
    await page.waitForTimeout(600);
    deepest = Math.max(deepest, (await audio()).depth);
  }
  const last = await audio();
  console.log(`${seconds} s: ${last.starved - start.starved} quanta starved; queue ${start.depth} samples at the ` +
              `start, ${last.depth} at the end, ${deepest} at the deepest`);
} finally {
  await browser.close();
  server.close();
}
