// The browser build's tests, in headless Chromium with software WebGL2, on a phone-shaped page.
//   node tests/web/run.js SITE_DIR [--only NAME]
// Screenshots go to build/web-test/. Exits non-zero when a test fails.
'use strict';
const fs = require('fs');
const path = require('path');
const b = require('./browser.js');
const { playLevelByTouch } = require('./touch_player.js');
const { startLookupServers, CAP } = require('./lookup_servers.js');

const site = process.argv[2] || 'build/web';
const only = process.argv.indexOf('--only') > 0 ? process.argv[process.argv.indexOf('--only') + 1] : null;
const shots = path.resolve(__dirname, '../../build/web-test');
fs.mkdirSync(shots, { recursive: true });

function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function screenshot(page, name) {
  const file = path.join(shots, name);
  const png = await page.screenshot({ path: file });
  return { file, stats: b.pictureStats(Buffer.from(png)) };
}

const tests = [];
const test = (name, body) => tests.push({ name, body });

test('the page loads and shows the main menu at a capped pixel ratio; links open in a new tab; leaving shows an end screen', async ({ browser, base }) => {
  const page = await b.phonePage(browser, { scale: 3 });
  await page.goto(base + 'index.html');
  await b.waitForScene(page, 'MainMenu');
  const shape = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight,
      loadingShown: getComputedStyle(document.getElementById('loading')).display !== 'none',
      scrollable: document.documentElement.scrollHeight > innerHeight,
      selectable: getComputedStyle(document.body).userSelect };
  });
  // A 3x phone draws at 2x: the canvas fills the page and has twice its pixels a side.
  check(shape.cssWidth === 360 && shape.cssHeight === 640, `canvas not full screen: ${JSON.stringify(shape)}`);
  check(shape.width === 720 && shape.height === 1280, `canvas pixels not capped at 2x: ${JSON.stringify(shape)}`);
  check(!shape.loadingShown && !shape.scrollable && shape.selectable === 'none',
    `page chrome: ${JSON.stringify(shape)}`);
  await b.uiRect(page, 'OnPlayClick');
  const shot = await screenshot(page, 'main-menu.png');
  check(shot.stats.colours > 20, `the menu looks blank: ${JSON.stringify(shot.stats)}`);
  // A link opens in a new tab that has no handle back to the game's page.
  const before = new Set(browser.targets());
  await b.tap(page, 'OnMoreGamesClick');
  const target = await browser.waitForTarget((t) => t.type() === 'page' && !before.has(t),
    { timeout: 10000 });
  const urls = (await b.report(page)).events.urls;
  check(urls.length === 1 && urls[0].startsWith('https://') && target.url() === urls[0],
    `opened ${JSON.stringify(urls)} in a tab at ${target.url()}`);
  const tab = await target.page();
  check(await tab.evaluate(() => window.opener === null), 'the new tab can reach the game page');
  await tab.close();

  // Turned on its side the canvas follows.
  await page.setViewport({ width: 640, height: 360, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await page.waitForFunction(() => document.getElementById('canvas').width === 640, { timeout: 10000 });

  // Leaving through the menu's exit question: the last frame gives way to a plain end screen,
  // and the sound stops for good (a later touch does not bring it back).
  // (The exit question is an ad placement: a house ad may cover it first.)
  await b.tap(page, 'OnBackClick');
  await b.closeAdsUntil(page, 'the run to end',
    () => page.evaluate(() => window.formshift.exitCode() !== null), 20000,
    () => b.tap(page, 'OnExitYes'));
  await page.touchscreen.tap(320, 300);
  const ended = await page.evaluate(async () => {
    await new Promise((resolve) => setTimeout(resolve, 300));
    const shown = (id) => getComputedStyle(document.getElementById(id)).display !== 'none';
    return { code: window.formshift.exitCode(), canvas: shown('canvas'), end: shown('ended'),
      text: document.getElementById('ended').innerText, sound: window.formshift.audioState() };
  });
  check(ended.code === 0 && !ended.canvas && ended.end && /closed/.test(ended.text) &&
    ended.sound === 'closed', `the end of the run: ${JSON.stringify(ended)}`);
  await screenshot(page, 'ended.png');
  await page.close();
});

test('touches press the menu buttons, start level 1, and drive the on-screen stick', async ({ browser, base }) => {
  const page = await b.phonePage(browser);
  await page.goto(base + 'index.html');
  await b.waitForScene(page, 'MainMenu');
  // Browsers keep sound suspended until a gesture (headless ones may not): running after the taps.
  const soundBefore = await page.evaluate(() => window.formshift.audioState());
  check(soundBefore === 'suspended' || soundBefore === 'running', `no sound context: ${soundBefore}`);
  await b.tap(page, 'OnPlayClick');
  await b.tap(page, 'OnMission1_Clicked');
  await b.tap(page, 'LoadLevelM1:1');
  await b.waitForScene(page, 'Gameplay');
  check(await page.evaluate(() => window.formshift.audioState()) === 'running',
    'sound did not start with the first touch');
  await b.closeAdsUntil(page, 'the mission message', (r) => r.panels && r.panels.message);
  await b.tap(page, 'OnUnderstandClick');
  await b.waitFor(page, 'the message to close', () => !window.formshift.report().panels.message, null, 10000);

  // Hold the stick pushed up for two seconds: the hero walks.
  const stick = await b.uiRect(page, 'PlayerControl');
  const before = (await b.report(page)).player.position;
  const cx = stick.x + stick.width / 2, cy = stick.y + stick.height / 2;
  await page.touchscreen.touchStart(cx, cy);
  for (let i = 1; i <= 5; ++i) await page.touchscreen.touchMove(cx, cy - (stick.height * 0.4 * i) / 5);
  const pushed = await page.evaluate(() => window.formshift.report().time);
  await b.waitFor(page, 'two seconds of walking', (t) => window.formshift.report().time > t + 2, pushed, 30000);
  const walked = (await b.report(page)).player.position;
  await page.touchscreen.touchEnd();
  const distance = Math.hypot(walked[0] - before[0], walked[2] - before[2]);
  check(distance > 1.0, `the hero moved ${distance.toFixed(2)} m with the stick held`);

  // A screenshot of the level shows the city, not a blank canvas.
  const shot = await screenshot(page, 'level-1.png');
  check(shot.stats.colours > 60 && shot.stats.brightnessSpread > 12,
    `the level looks blank: ${JSON.stringify(shot.stats)}`);

  // The pause button pauses; a hidden tab pauses too.
  await b.tap(page, 'OnPauseAndResume');
  await b.waitFor(page, 'the pause panel', () => window.formshift.report().panels.pause, null, 10000);
  await page.close();
});

test('a phone player taps through the menu and wins level 1 with touches alone', async ({ browser, base }) => {
  // A fresh player: a storage of its own, so nothing is unlocked or answered yet.
  const context = await browser.createBrowserContext();
  const page = await b.phonePage(context, { scale: 1 });
  await page.goto(base + 'index.html');
  await b.waitForScene(page, 'MainMenu');
  await b.tap(page, 'OnPlayClick');
  await b.tap(page, 'OnMission1_Clicked');
  await b.tap(page, 'LoadLevelM1:1');
  await b.waitForScene(page, 'Gameplay');
  await b.confirmMissionMessage(page);
  const levelTime = (await b.report(page)).flags.timeLeft;
  const played = await playLevelByTouch(page, { timeoutMs: 240000 });
  // The win brings an interstitial: closed with a tap, it leaves the completion panel.
  await b.closeAdsUntil(page, 'the completion panel',
    () => page.evaluate(() => !window.formshift.uiRect('HouseAdClose') && window.formshift.report().panels.complete));
  await screenshot(page, 'level-1-won-by-touch.png');
  const r = played.report;
  check(r.mission.kills === r.mission.total_kill && !r.panels.failed,
    `not won: ${JSON.stringify(r.mission)}`);
  console.log(`      won by touch in ${played.seconds.toFixed(1)} s of real time, ` +
    `${r.flags.timeLeft.toFixed(1)} of ${levelTime.toFixed(0)} s left, health ${r.player.health}, ${played.punches} punch taps`);
  await context.close();
});

test('the country lookup goes through the browser with the size cap and timeouts, and refuses other URLs', async ({ browser, base }) => {
  const lookup = await startLookupServers();
  const s = lookup.servers;
  // Each row: the lookup server (by its behaviour) or the host setting, and what comes of it.
  const rows = [
    { server: 'country', country: 'DE' },
    { server: 'at-cap', country: 'DE' },
    { server: 'over-cap', warning: `failed: answer larger than ${CAP} bytes` },
    { server: 'over-cap-unsized', warning: `failed: answer larger than ${CAP} bytes` },
    { server: 'missing', warning: 'failed: HTTP status 404' },
    // The browser refuses an answer the server did not share with the page, and a redirect away
    // from the web.
    { server: 'no-cors', warning: 'failed: no answer' },
    { server: 'to-file', warning: 'failed: no answer' },
    { server: 'silent', warning: 'failed: no answer within the connect timeout' },
    // Not a web host: nothing is sent anywhere.
    { server: 'country', host: s.country.host.replace('http:', 'ftp:'), requests: 0,
      warning: 'is no http or https host' },
    { host: 'file:///etc/hostname', warning: 'is no http or https host' },
  ];
  try {
    for (const row of rows) {
      const server = row.server ? s[row.server] : null;
      const host = row.host || server.host;
      const seen = server ? server.paths.length : 0;
      const page = await b.phonePage(browser, { scale: 1 });
      await page.goto(base + 'index.html?' + await b.seedSettings(page, { IPLookupHost: host }));
      await b.waitFor(page, `the lookup at ${host}`, () => {
        const r = window.formshift && window.formshift.report();
        return r && r.ads && (r.ads.country !== null ||
          r.events.warnings.some((w) => /web request|lookup host/.test(w)));
      }, null, 30000);
      const r = await b.report(page);
      const warnings = r.events.warnings.filter((w) => /web request|lookup host/.test(w));
      const what = `${host} (${row.server}): country ${r.ads.country}, warnings ${JSON.stringify(warnings)}`;
      check(r.ads.country === (row.country || null), what);
      check(row.warning ? warnings.length === 1 && warnings[0].includes(row.warning) : warnings.length === 0, what);
      if (row.country) check(r.ads.dialogs.length > 0, `no consent question after ${what}`);
      if (server) {
        const paths = server.paths.slice(seen);
        const expected = row.requests === 0 ? [] : ['/json/'];
        check(JSON.stringify(paths) === JSON.stringify(expected), `${host} was asked ${JSON.stringify(paths)}`);
      }
      await page.close();
    }
  } finally {
    lookup.close();
  }
});

test('a hidden tab pauses the level', async ({ browser, base }) => {
  const page = await b.phonePage(browser);
  await page.goto(base + 'index.html?mission=1&level=1');
  await b.waitForScene(page, 'Gameplay');
  await b.confirmMissionMessage(page);
  const other = await browser.newPage();
  await other.bringToFront();
  await new Promise((resolve) => setTimeout(resolve, 500));
  await page.bringToFront();
  await b.waitFor(page, 'the pause panel after the tab was hidden', () => {
    const r = window.formshift.report();
    return r.panels.pause && r.time_scale === 0;
  }, null, 10000);
  await other.close();
  await page.close();
});

test('an autoplay run wins level 1, and the next level is open after a reload', async ({ browser, base }) => {
  const page = await b.phonePage(browser, { scale: 1 });
  await page.goto(base + 'index.html?mission=1&level=1&autoplay&seconds=300');
  await b.waitForScene(page, 'Gameplay');
  // Winning unlocks level 2 (autoplay then presses next on the completion panel and plays on).
  await b.waitFor(page, 'the level won', () => {
    const r = window.formshift.report();
    return (r.settings.UnLocked || 0) >= 2 || (r.panels && r.panels.complete);
  }, null, 280000);
  const won = await b.report(page);
  check(!(won.panels && won.panels.failed), `the level was lost: ${JSON.stringify(won.mission)}`);
  await page.waitForFunction(() => window.formshift.userFilesStored(), { timeout: 10000 });

  // Reload the plain page: the progress is still there and level 2 starts from the menu.
  await page.goto(base + 'index.html');
  await b.waitForScene(page, 'MainMenu');
  const reloaded = await b.report(page);
  check((reloaded.settings.UnLocked || 0) >= 2, `progress lost on reload: ${JSON.stringify(reloaded.settings)}`);
  await b.tap(page, 'OnPlayClick');
  await b.tap(page, 'OnMission1_Clicked');
  await b.tap(page, 'LoadLevelM1:2');
  await b.waitForScene(page, 'Gameplay');
  const second = await b.report(page);
  check(second.mission.level === 2 || second.settings.M1_LEVEL === 2, `level 2 did not start: ${JSON.stringify(second.mission)}`);
  await page.close();
});

(async () => {
  const { server, base } = await b.startServer(site);
  const browser = await b.launch();
  let failed = 0;
  try {
    for (const t of tests) {
      if (only && !t.name.includes(only)) continue;
      const start = Date.now();
      try {
        await t.body({ browser, base });
        console.log(`ok    ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
      } catch (e) {
        ++failed;
        console.log(`FAIL  ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)\n      ${e.message}`);
      }
    }
  } finally {
    console.log(`chromium CPU time: ${b.browserCpuSeconds(browser).toFixed(1)} s`);
    await b.close(browser);
    server.close();
  }
  console.log(failed ? `${failed} browser test(s) failed` : 'all browser tests passed');
  process.exit(failed ? 1 : 0);
})();
