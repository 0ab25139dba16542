// Shared helpers of the browser tests and the benchmark page: the site server, headless Chromium
// with software WebGL2, a phone-shaped page, taps on UI elements by name, and a look at a
// screenshot's pixels.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');

// The browser: FORMSHIFT_CHROMIUM, else chromium from PATH.
function chromiumPath() {
  if (process.env.FORMSHIFT_CHROMIUM) return process.env.FORMSHIFT_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch (e) {
      // try the next name
    }
  }
  throw new Error('no chromium on PATH (tools/setup installs it; FORMSHIFT_CHROMIUM names another)');
}

function startServer(site) {
  return new Promise((resolve) => {
    serve(site, 0, (server, port) => resolve({ server, base: `http://127.0.0.1:${port}/` }));
  });
}

// One browser with its own profile (so stored progress is the run's own, and survives reloads).
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'formshift-browser-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=user-gesture-required', '--window-size=400,700'];
  // Chromium's sandbox refuses to start as root; an unprivileged user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, userDataDir: profile,
    protocolTimeout: 600000,
  });
  browser.profile = profile;
  return browser;
}

// CPU seconds the browser's processes have used so far, their finished children (closed tabs)
// included: the page's drawing runs there, not in this process. For the test run's CPU figure.
function browserCpuSeconds(browser) {
  const root = browser.process() && browser.process().pid;
  if (!root) return 0;
  const stats = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const text = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      // ppid is field 4; utime, stime, cutime, cstime are 14-17 (counted from 1, pid first).
      const ticks = [11, 12, 13, 14].reduce((sum, i) => sum + Number(fields[i]), 0);
      stats.set(Number(entry), { ppid: Number(fields[1]), ticks });
    } catch (e) {
      // the process ended meanwhile
    }
  }
  let ticks = 0;
  for (const [pid] of stats) {
    for (let p = pid; p > 1 && stats.has(p); p = stats.get(p).ppid) {
      if (p === root) {
        ticks += stats.get(pid).ticks;
        break;
      }
    }
  }
  return ticks / 100;  // USER_HZ
}

async function close(browser) {
  await browser.close();
  fs.rmSync(browser.profile, { recursive: true, force: true });
}

// A phone held upright (or on its side) with touch and a high-density screen.
async function phonePage(browser, { width = 360, height = 640, scale = 3 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.text()));
  page.on('pageerror', (e) => page.logs.push('page error: ' + e.message));
  return page;
}

// Gives the page's next run stored settings of its own, as the desktop tests write a settings
// file into the folder they name with --settings-dir: before the game starts, the file is put
// into a folder of the page's in-memory file system, and the address names that folder. Returns
// the address's query for it.
async function seedSettings(page, settings) {
  await page.evaluateOnNewDocument((text) => {
    // The page assigns window.Module before the game's code runs; the seed joins its preRun.
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (value) => {
        module = value;
        module.preRun = [() => {
          FS.mkdirTree('/test-settings');
          FS.writeFile('/test-settings/settings.json', text);
        }];
      },
    });
  }, JSON.stringify(settings));
  return 'settings-dir=/test-settings';
}

const report = (page) => page.evaluate(() => window.formshift && window.formshift.report());

async function waitFor(page, what, predicate, arg, timeoutMs) {
  try {
    await page.waitForFunction(predicate, { timeout: timeoutMs, polling: 250 }, arg);
  } catch (e) {
    const r = await report(page).catch(() => null);
    throw new Error(`timed out waiting for ${what}; scene ${r && r.scene}; ` +
      `last log lines:\n  ${page.logs.slice(-8).join('\n  ')}`);
  }
}

function waitForScene(page, scene, timeoutMs = 60000) {
  return waitFor(page, `scene ${scene}`, (s) => {
    const r = window.formshift && window.formshift.report();
    return r && r.scene === s;
  }, scene, timeoutMs);
}

async function uiRect(page, name, timeoutMs = 20000) {
  await waitFor(page, `the UI element ${name}`, (n) => window.formshift && !!window.formshift.uiRect(n),
    name, timeoutMs);
  return page.evaluate((n) => window.formshift.uiRect(n), name);
}

// A finger tap in the middle of the named element.
async function tap(page, name) {
  const r = await uiRect(page, name);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  return r;
}

// Taps the house ad's close button whenever one shows, until the report satisfies `done` (which
// may be async); with no ad up, `act` (when given) does the player's next step.
async function closeAdsUntil(page, what, done, timeoutMs = 60000, act = null) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    if (await done(await report(page))) return;
    const close = await page.evaluate(() => window.formshift.uiRect('HouseAdClose'));
    if (close) {
      await page.touchscreen.tap(close.x + close.width / 2, close.y + close.height / 2);
    } else if (act) {
      await act();
    }
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  throw new Error(`timed out waiting for ${what}; last log lines:\n  ${page.logs.slice(-8).join('\n  ')}`);
}

// In a level that has just loaded: closes any ad, confirms the mission message and waits until
// the level runs (message gone, time flowing).
async function confirmMissionMessage(page) {
  await closeAdsUntil(page, 'the mission message', (r) => r.panels && r.panels.message);
  await tap(page, 'OnUnderstandClick');
  await waitFor(page, 'play', () => {
    const r = window.formshift.report();
    return !r.panels.message && r.time_scale > 0.5;
  }, null, 10000);
}

// Decodes an 8-bit RGB or RGBA PNG (what the browser's screenshots are) into RGBA pixels.
function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      const s = x * channels, d = (y * width + x) * 4;
      out[d] = line[s]; out[d + 1] = line[s + 1]; out[d + 2] = line[s + 2];
      out[d + 3] = channels === 4 ? line[s + 3] : 255;
    }
    previous = line;
  }
  return { width, height, pixels: out };
}

// How varied a picture is: distinct colours (quantised to 4 bits a channel) and the spread of
// brightness. A blank or single-colour canvas has a handful of colours and no spread.
function pictureStats(png) {
  const { pixels } = decodePng(png);
  const colours = new Set();
  let sum = 0, sumSquares = 0;
  const n = pixels.length / 4;
  for (let i = 0; i < pixels.length; i += 4) {
    colours.add(((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4));
    const y = 0.2126 * pixels[i] + 0.7152 * pixels[i + 1] + 0.0722 * pixels[i + 2];
    sum += y;
    sumSquares += y * y;
  }
  const mean = sum / n;
  return { colours: colours.size, brightnessSpread: Math.sqrt(Math.max(0, sumSquares / n - mean * mean)) };
}

module.exports = { startServer, launch, close, browserCpuSeconds, phonePage, seedSettings, report, waitFor, waitForScene, uiRect, tap,
  closeAdsUntil, confirmMissionMessage, pictureStats };
