// The web page's budgets: the bytes a browser fetches (the script and the .wasm after gzip),
// how soon the introduction screen stands after the page starts loading, and how long a typed
// key takes to reach the screen, in headless Chromium from a server on 127.0.0.1. Prints
// table rows of figure, measured value and budget, like the other benchmarks.
//
// Usage: node web_page_bench.mjs PAGE_FOLDER [LOADS]
// puppeteer-core comes from tests/web's node_modules; the browser is EMECALC_CHROMIUM or
// chromium on the PATH.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchChromium, serve } from '../tests/web/browser.mjs';

const [pageFolder, loadsText = '9'] = process.argv.slice(2);
if (!pageFolder) {
  console.error('usage: web_page_bench.mjs PAGE_FOLDER [LOADS]');
  process.exit(2);
}
const loads = Number(loadsText);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const row = (figure, measured, budget, met) =>
  console.log(`| ${figure} | ${measured} | ${budget} | ${met ? 'met' : 'NOT MET'} |`);

// --- Bytes -----------------------------------------------------------------------------------

const gzipped = (name) => gzipSync(readFileSync(join(pageFolder, name)), { level: 9 }).length;
const programBytes = gzipped('emecalc.js') + gzipped('emecalc.wasm');
const pageBytes = readdirSync(pageFolder).reduce((sum, name) => sum + gzipped(name), 0);
row('the script and the .wasm after gzip -9',
  `${(programBytes / 1000).toFixed(1)} kB (the whole page folder ${(pageBytes / 1000).toFixed(1)} kB)`,
  '<= 300 kB', programBytes <= 300000);

// --- The browser -----------------------------------------------------------------------------

const server = await serve(pageFolder);
const origin = `http://127.0.0.1:${server.address().port}/`;
const chromium = await launchChromium();
const { browser } = chromium;
const page = await browser.newPage();
await page.setViewport({ width: 1280, height: 800 });

// Notes, in the page's own clock, when the introduction's first and pause rows stand and when
// each typed key's character reaches the screen.
await page.evaluateOnNewDocument(() => {
  window.benchmark = { introduction: null, keys: [] };
  let pressedAt = null;
  // Ahead of the page's own handler, which hands the key to the program.
  document.addEventListener('keydown', () => { pressedAt = performance.now(); }, true);
  new MutationObserver(() => {
    const rows = document.querySelectorAll('#screen .row');
    if (window.benchmark.introduction === null && rows.length === 25 &&
        rows[0].textContent.startsWith('This program calculates') &&
        rows[21].textContent.includes('Press any key to continue...')) {
      window.benchmark.introduction = performance.now();
    }
    if (pressedAt !== null) {
      // The change is painted in the frame whose animation callbacks run next.
      const from = pressedAt;
      const changedAt = performance.now();
      requestAnimationFrame(() => {
        window.benchmark.keys.push({ change: changedAt - from, frame: performance.now() - from });
      });
      pressedAt = null;
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
});

const introductionTimes = [];
for (let load = 0; load < loads; ++load) {
  await page.goto(origin, { waitUntil: 'load' });
  await page.waitForFunction(() => window.benchmark.introduction !== null, { timeout: 20000 });
  introductionTimes.push(await page.evaluate(() => window.benchmark.introduction));
}
row('from the start of loading to the whole introduction screen',
  `${median(introductionTimes).toFixed(0)} ms (slowest ${Math.max(...introductionTimes).toFixed(0)} ms, ${loads} loads)`,
  '<= 300 ms', median(introductionTimes) <= 300);

// Keys typed into the first entry, one at a time, each waiting for the screen before the next.
await page.keyboard.press('Space');
await page.waitForFunction(() => document.querySelectorAll('#screen .row')[9].textContent.includes('? '));
await page.evaluate(() => { window.benchmark.keys = []; });
const typed = 60;
for (let i = 0; i < typed; ++i) {
  await page.keyboard.press(i % 10 === 9 ? 'Escape' : String(i % 10));
  await page.waitForFunction((count) => window.benchmark.keys.length >= count, {}, i + 1);
}
const keys = await page.evaluate(() => window.benchmark.keys);
const changes = keys.map((key) => key.change);
const frames = keys.map((key) => key.frame);
row('from a key\'s event to its change of the screen (the program\'s work)',
  `${median(changes).toFixed(2)} ms (slowest ${Math.max(...changes).toFixed(2)} ms, ${keys.length} keys)`,
  '<= 16.7 ms', Math.max(...changes) <= 16.7);
row('from a key\'s event to the frame that paints its change',
  `${median(frames).toFixed(1)} ms (slowest ${Math.max(...frames).toFixed(1)} ms)`,
  'within one frame: <= 16.7 ms', median(frames) <= 16.7);

await chromium.close();
server.close();
