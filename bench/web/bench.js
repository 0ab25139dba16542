// The browser build's budget page: prints its figures and never fails on them (bench/README.md).
//   node bench/web/bench.js SITE_DIR [DESKTOP_FORMSHIFT]
// - download: formshift.wasm + formshift.data as a web server sends them (gzip)
// - page open to the main menu (median of three fresh loads)
// - level 10: the game's CPU time per frame, in the page around each frame step (update, draw
//   calls) while autoplay plays; and a headless run of the same level in the page next to the
//   desktop build's headless run of it, the same frames of the same code
// - the page's memory (the module's heap plus the page's JavaScript heap)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');
const b = require('../../tests/web/browser.js');

const site = path.resolve(process.argv[2] || 'build/web');
const desktop = process.argv[3] || path.resolve(__dirname, '../../build/release/formshift');
const level10 = 'mission=2&level=10&autoplay';
const headlessSeconds = 20;

function megabytes(bytes) {
  return (bytes / 1e6).toFixed(2) + ' MB';
}

(async () => {
  let gzip = 0, raw = 0;
  for (const name of ['formshift.wasm', 'formshift.data', 'formshift.js', 'index.html']) {
    const bytes = fs.readFileSync(path.join(site, name));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 6 }).length;
  }
  console.log(`download: ${megabytes(gzip)} gzip (${megabytes(raw)} raw), budget 15 MB`);

  const { server, base } = await b.startServer(site);
  const browser = await b.launch();
  try {
    const opens = [];
    for (let i = 0; i < 3; ++i) {
      const page = await b.phonePage(browser, { scale: 2 });
      await page.goto(base + 'index.html');
      await page.waitForFunction(() => {
        const r = window.formshift && window.formshift.report();
        return r && r.scene === 'MainMenu';
      }, { timeout: 60000, polling: 'raf' });
      opens.push(await page.evaluate(() => performance.now()));
      await page.close();
    }
    opens.sort((x, y) => x - y);
    console.log(`page open to main menu: ${(opens[1] / 1000).toFixed(2)} s (median of ` +
      `${opens.map((t) => (t / 1000).toFixed(2)).join(', ')}), budget 3 s`);

    const page = await b.phonePage(browser, { scale: 2 });
    await page.goto(base + 'index.html?' + level10 + '&seconds=600');
    await b.waitForScene(page, 'Gameplay');
    await new Promise((r) => setTimeout(r, 5000));  // past the level's loading
    await page.evaluate(() => window.formshift.frameCpuMs());
    await new Promise((r) => setTimeout(r, 15000));
    const windowed = await page.evaluate(() => window.formshift.frameCpuMs());
    const memory = await page.evaluate(() => ({
      heap: HEAPU8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
    const metrics = await page.metrics();
    console.log(`level 10 in the page, windowed, ${windowed.frames} frames: ${windowed.step.toFixed(2)} ms ` +
      `per frame step, of which ${windowed.draw.toFixed(2)} ms issuing the drawing, ` +
      `${(windowed.step - windowed.draw).toFixed(2)} ms the game's update`);
    console.log(`page memory: ${megabytes(memory.heap)} module heap + ${megabytes(metrics.JSHeapUsedSize)} ` +
      `JavaScript heap = ${megabytes(memory.heap + metrics.JSHeapUsedSize)}, budget 256 MB`);
    await page.close();

    const headless = await b.phonePage(browser, { scale: 1 });
    await headless.goto(base + `index.html?headless&${level10}&seconds=${headlessSeconds}`);
    await headless.waitForFunction(() => window.formshift && window.formshift.headlessMs &&
      window.formshift.headlessMs() > 0, { timeout: 300000 });
    const browserMs = await headless.evaluate(() => window.formshift.headlessMs());
    const frames = headlessSeconds * 60;
    await headless.close();

    let desktopMs = null;
    if (fs.existsSync(desktop)) {
      const start = process.hrtime.bigint();
      const run = spawnSync(desktop, ['--headless', '--mission', '2', '--level', '10', '--autoplay',
        '--seconds', String(headlessSeconds), '--settings-dir', fs.mkdtempSync('/tmp/formshift-bench-')]);
      if (run.status === 0) desktopMs = Number(process.hrtime.bigint() - start) / 1e6;
    }
    const perFrame = (ms) => (ms / frames).toFixed(2) + ' ms';
    console.log(`level 10 headless, ${frames} frames: browser ${perFrame(browserMs)} a frame` +
      (desktopMs ? `, desktop ${perFrame(desktopMs)} a frame, ratio ${(browserMs / desktopMs).toFixed(2)} ` +
        '(budget 2)' : ` (no desktop build at ${desktop} to compare)`));
  } finally {
    await b.close(browser);
    server.close();
  }
})();
