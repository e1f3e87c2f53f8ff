// The page in the two other browser engines, both Debian's: Firefox ESR
// through WebDriver BiDi (puppeteer-core) and WebKitGTK through its
// WebKitWebDriver (selenium-webdriver, classic WebDriver). Each open page is
// given the few calls of a Playwright page that the page test's helpers use
// (evaluate, keyboard.down/up/press, screenshot, a touch screen where the
// engine has one), so that the same checks run in every engine.
//
// Neither driver puts a script into the page before the page's own, as
// Playwright's addInitScript does, in the same way: the test's server does
// it instead (serve's `inject`, page_tools.mjs), for every engine alike.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { createServer } from 'node:net';
import puppeteer, {
  ProtocolError, TimeoutError,
} from '../../web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js';
import webdriver from '../../web/node_modules/selenium-webdriver/index.js';

const FIREFOX = process.env.VORK_FIREFOX ?? '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = process.env.VORK_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver';
// Debian's WebKitGTK keeps its MiniBrowser outside PATH, in the folder of
// the machine's architecture (/usr/lib/x86_64-linux-gnu, aarch64-linux-gnu...).
function debianMiniBrowser() {
  const inFolder = (arch) => `/usr/lib/${arch}/webkit2gtk-4.1/MiniBrowser`;
  const found = readdirSync('/usr/lib').map(inFolder).find((file) => existsSync(file));
  return found ?? inFolder('x86_64-linux-gnu');
}
const MINIBROWSER = process.env.VORK_MINIBROWSER ?? debianMiniBrowser();

export const ENGINES = ['firefox', 'webkit'];

export function engineMissing(engine) {
  const needed = engine === 'firefox' ? [FIREFOX] : [WEBKIT_DRIVER, MINIBROWSER];
  return needed.find((file) => !existsSync(file)) ?? null;
}

// --- Firefox ESR over WebDriver BiDi --------------------------------------

// One Firefox for each sound device setting (`env`), started at its first use.
const firefoxes = new Map();
const firefoxKey = (env) => JSON.stringify(env ?? {});
function firefox(env) {
  const key = firefoxKey(env);
  if (!firefoxes.has(key)) {
    firefoxes.set(key, puppeteer.launch({
      browser: 'firefox',
      executablePath: FIREFOX,
      headless: true,
      env: { ...process.env, ...env },
      // Touch events as on a touch screen (Firefox emulates them for the
      // driver's touch input); no first-run pages.
      extraPrefsFirefox: { 'dom.w3c_touch_events.enabled': 1 },
      timeout: 60000,
    }));
  }
  return firefoxes.get(key);
}

// Firefox ESR has now and then stopped answering its driver: the sound of
// the whole browser hung (its PulseAudio thread stuck in a callback of
// Firefox's own, the thread that serves the pages' sound waiting for
// PulseAudio's lock), and every page of it that plays then stood still. Such
// a Firefox is given up (killed, as it answers nothing) and the next page
// gets a new one.
export function stoppedAnswering(error) {
  return error instanceof TimeoutError || (error instanceof ProtocolError && /timed out/.test(error.message));
}

async function forgetFirefox(env) {
  const key = firefoxKey(env);
  const launched = firefoxes.get(key);
  firefoxes.delete(key);
  const browser = await launched?.catch(() => null);
  browser?.process()?.kill('SIGKILL');
}

// One Firefox page at a time: pages side by side are Firefox's tabs, and
// only one tab is shown, so the others are hidden pages, whose game stands
// still (the page's clock stops while it is hidden).
let firefoxTurn = Promise.resolve();

async function openFirefox(url, options) {
  const before = firefoxTurn;
  let done;
  firefoxTurn = new Promise((resolve) => {
    done = resolve;
  });
  await before;
  try {
    const opened = await openFirefoxPage(url, options);
    return {
      ...opened,
      close: async () => {
        try {
          await opened.close();
        } finally {
          done();
        }
      },
      giveUp: async () => {
        try {
          await forgetFirefox(options.env);
        } finally {
          done();
        }
      },
    };
  } catch (error) {
    try {
      if (stoppedAnswering(error)) await forgetFirefox(options.env);
    } finally {
      done();
    }
    throw error;
  }
}

async function openFirefoxPage(url, { viewport, env }) {
  const browser = await firefox(env);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  await page.setViewport(viewport);
  await page.goto(url);
  const touch = {
    start: (x, y) => page.touchscreen.touchStart(x, y),
    end: () => page.touchscreen.touchEnd(),
  };
  return {
    page: {
      evaluate: (fn, arg) => page.evaluate(fn, arg),
      // Puppeteer names Space by its character.
      keyboard: {
        down: (name) => page.keyboard.down(name === 'Space' ? ' ' : name),
        up: (name) => page.keyboard.up(name === 'Space' ? ' ' : name),
        press: (name) => page.keyboard.press(name === 'Space' ? ' ' : name),
      },
      screenshot: async () => Buffer.from(await page.screenshot()),
      touch,
    },
    problems,
    close: () => context.close(),
  };
}

// --- WebKitGTK through WebKitWebDriver --------------------------------------

function freePort() {
  return new Promise((ready, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => ready(port));
    });
  });
}

// The page test's key names (Playwright's) as WebDriver's keys.
const WEBDRIVER_KEYS = {
  Space: ' ', Enter: webdriver.Key.ENTER, Escape: webdriver.Key.ESCAPE,
  ArrowUp: webdriver.Key.ARROW_UP, ArrowDown: webdriver.Key.ARROW_DOWN,
  ArrowLeft: webdriver.Key.ARROW_LEFT, ArrowRight: webdriver.Key.ARROW_RIGHT,
  Numpad2: webdriver.Key.NUMPAD2, Numpad4: webdriver.Key.NUMPAD4,
  Numpad6: webdriver.Key.NUMPAD6, Numpad8: webdriver.Key.NUMPAD8,
  KeyS: 's', KeyX: 'x',
};
function webdriverKey(name) {
  if (!(name in WEBDRIVER_KEYS)) throw new Error(`no WebDriver key for ${name}`);
  return WEBDRIVER_KEYS[name];
}

// A WebKitWebDriver of its own for each page: it drives one browser.
async function openWebKit(url, { viewport }) {
  const port = await freePort();
  const service = spawn(WEBKIT_DRIVER, [`--port=${port}`, '--host=127.0.0.1'], { stdio: 'ignore' });
  const stop = () => service.kill();
  try {
    let driver = null;
    const deadline = Date.now() + 30000;
    for (;;) {
      try {
        driver = await new webdriver.Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
        }).build();
        break;
      } catch (error) {
        // The driver listens only once it has started.
        if (Date.now() > deadline || !/ECONNREFUSED/.test(String(error))) throw error;
        await new Promise((r) => setTimeout(r, 100));
      }
    }
    await driver.manage().window().setRect({ x: 0, y: 0, ...viewport });
    await driver.get(url);
    const keys = (name, down) => {
      const actions = driver.actions();
      return (down ? actions.keyDown(webdriverKey(name)) : actions.keyUp(webdriverKey(name))).perform();
    };
    return {
      page: {
        // WebDriver runs a function body; a promise it returns is awaited.
        evaluate: (fn, arg) => driver.executeScript(`return (${fn})(arguments[0]);`, arg),
        keyboard: {
          down: (name) => keys(name, true),
          up: (name) => keys(name, false),
          press: async (name) => {
            await keys(name, true);
            await keys(name, false);
          },
        },
        screenshot: async () => Buffer.from(await driver.takeScreenshot(), 'base64'),
        // WebKitGTK's driver moves a mouse for a touch: no touch events.
        touch: null,
      },
      problems: [],
      close: async () => {
        try {
          await driver.quit();
        } finally {
          stop();
        }
      },
    };
  } catch (error) {
    stop();
    throw error;
  }
}

export function openInEngine(engine, url, options) {
  return engine === 'firefox' ? openFirefox(url, options) : openWebKit(url, options);
}

export async function closeEngines() {
  for (const browser of firefoxes.values()) await (await browser).close();
  firefoxes.clear();
}
