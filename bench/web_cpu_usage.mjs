// What the browser page costs the machine while it waits for the player:
// the CPU time of all of Chromium's processes (the browser, its renderer,
// GPU and audio helpers), as /proc counts it, over a stretch of each scene:
//   blank       about:blank
//   idle page   a page that only runs a requestAnimationFrame loop
//   menu        the game's title menu, silent (no key yet, so no sound)
//   menu+sound  the same once a key has turned the sound on
//   info        an information screen, with the sound on
// Printed as a share of one core. Measured, never judged; a phone's battery
// is the reason to keep the game's figures near the idle page's.
//
//   node bench/web_cpu_usage.mjs SITE_DIR [SECONDS]      (default 10 s each)
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from '../web/node_modules/playwright-core/index.mjs';
import { serve } from '../tests/web/page_tools.mjs';

const site = resolve(process.argv[2] ?? 'build-web/site');
const seconds = Number(process.argv[3] ?? 10);
const TICKS_PER_SECOND = 100; // USER_HZ on Linux
const MARKER = `--vork-bench-${process.pid}`;

function findOnPath(name) {
  for (const dir of (process.env.PATH ?? '').split(':')) {
    if (dir && existsSync(join(dir, name))) return join(dir, name);
  }
  throw new Error(`${name} is not on PATH`);
}

// Every process's parent and CPU ticks (user + system).
function processTable() {
  const table = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      table.set(Number(name), { parent: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone meanwhile
    }
  }
  return table;
}

function browserPid() {
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const line = readFileSync(`/proc/${name}/cmdline`, 'utf8');
      if (line.includes(MARKER) && !line.includes('--type=')) return Number(name);
    } catch {
      // gone meanwhile
    }
  }
  throw new Error('the browser process was not found');
}

// CPU ticks of the browser and everything under it, by process.
function treeTicks(root) {
  const table = processTable();
  const ticks = new Map();
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = table.get(p)?.parent ?? 0) if (p === root) return true;
    return false;
  };
  for (const [pid, { cpu }] of table) if (inTree(pid)) ticks.set(pid, cpu);
  return ticks;
}

async function share(root) {
  const before = treeTicks(root);
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const after = treeTicks(root);
  let used = 0;
  for (const [pid, cpu] of after) used += cpu - (before.get(pid) ?? 0);
  return (100 * used) / (seconds * TICKS_PER_SECOND);
}

const server = await serve(site);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: process.env.VORK_CHROMIUM ?? findOnPath('chromium'),
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required', MARKER],
});
const root = browserPid();
const results = [];
try {
  const scene = async (name, open) => {
    const context = await browser.newContext({ viewport: { width: 960, height: 800 } });
    const page = await context.newPage();
    await open(page);
    results.push([name, await share(root)]);
    await context.close();
  };
  const waits = (page) => page.evaluate(() => Module.vorkWaits ?? Module.vorkScreen?.presented ?? 0);
  const waitFor = async (check) => {
    for (let n = 0; n < 1500 && !(await check()); n++) await new Promise((r) => setTimeout(r, 40));
  };
  // The game's title menu is up a while after its picture appears (the
  // splash lasts about six seconds, then the menu dissolves in).
  const menu = async (page) => {
    await page.goto(`${origin}/index.html?autostart`);
    await waitFor(() => page.evaluate(() => Boolean(Module.vorkScreen)));
    await new Promise((r) => setTimeout(r, 10000));
  };
  await scene('blank', (page) => page.goto('about:blank'));
  await scene('idle page', (page) =>
    page.setContent('<p>idle</p><script>(function f() { requestAnimationFrame(f); })();</script>'));
  await scene('menu', menu);
  await scene('menu+sound', async (page) => {
    await menu(page);
    await page.keyboard.press('KeyX');
    await waitFor(() => page.evaluate(() => Module.vorkAudio?.context.state === 'running'));
  });
  await scene('info', async (page) => {
    await menu(page);
    // Down for one pass, then Enter: the first information screen.
    const from = await waits(page);
    await page.keyboard.down('ArrowDown');
    await waitFor(async () => (await waits(page)) > from + 1);
    await page.keyboard.up('ArrowDown');
    await page.keyboard.press('Enter');
    await new Promise((r) => setTimeout(r, 2000));
  });
} finally {
  await browser.close();
  server.close();
}
for (const [name, percent] of results) console.log(`${name}: ${percent.toFixed(1)} % of a core`);
