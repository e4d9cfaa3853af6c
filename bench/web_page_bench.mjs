// The web page's budgets: the bytes a browser downloads on a first visit, how soon the
// introduction screen stands after the page starts loading, on a cold load (a new browser with an
// empty profile) and on a load from what the browser keeps, and how long a typed key takes to
// reach the screen, in headless Chromium from a server on 127.0.0.1 that works as a static host
// (gzip, ETags). Prints table rows of figure, measured value and budget, like the other
// benchmarks.
//
// Usage: node web_page_bench.mjs PAGE_FOLDER [LOADS]
// puppeteer-core comes from tests/web's node_modules; the browser is EMECALC_CHROMIUM or
// chromium on the PATH.
import { readdirSync } from 'node:fs';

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

const server = await serve(pageFolder, { host: true });
const origin = `http://127.0.0.1:${server.address().port}/`;

// A tab that notes, in the page's own clock, when the introduction's first and pause rows stand
// and when each typed key's character reaches the screen.
async function openPage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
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
  return page;
}

// Resolves once the server has had no request for half a second: what the page fetches after
// its first screen (a service worker keeping the page's files, say) is part of the visit.
async function quiet() {
  while (Date.now() - server.lastRequest < 500) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Loads the page and waits for the introduction; resolves to its time.
async function load(page) {
  await page.goto(origin, { waitUntil: 'load' });
  await page.waitForFunction(() => window.benchmark.introduction !== null, { timeout: 20000 });
  return page.evaluate(() => window.benchmark.introduction);
}

const kB = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;

// --- Cold loads ------------------------------------------------------------------------------

// The server compresses each file on its first request; asked for each once here, it sends the
// compressed copies at once to every load below, as a static host does.
for (const name of readdirSync(pageFolder)) {
  await (await fetch(origin + name, { headers: { 'Accept-Encoding': 'gzip' } })).arrayBuffer();
}

const coldTimes = [];
const coldBytes = [];
let lastSent;
for (let run = 0; run < loads; ++run) {
  const chromium = await launchChromium();
  const page = await openPage(chromium.browser);
  server.sent.clear();
  coldTimes.push(await load(page));
  await quiet();
  lastSent = new Map(server.sent);
  coldBytes.push([...lastSent.values()].reduce((sum, bytes) => sum + bytes, 0));
  await chromium.close();
}
const files = [...lastSent].sort((a, b) => b[1] - a[1])
  .map(([name, bytes]) => `${name.replace(/^\//, '') || '/'} ${kB(bytes)}`);
row('bytes downloaded on a first visit (gzip)',
  `${kB(median(coldBytes))} (${files.join(', ')})`, '<= 120 kB', median(coldBytes) <= 120000);
row('cold load (new browser, empty profile) to the whole introduction screen',
  `${median(coldTimes).toFixed(0)} ms (slowest ${Math.max(...coldTimes).toFixed(0)} ms, ${loads} loads)`,
  '<= 150 ms', median(coldTimes) <= 150);

// --- Loads from the cache, and the keys ------------------------------------------------------

const chromium = await launchChromium();
const page = await openPage(chromium.browser);
await load(page); // what the browser keeps
await quiet();
const cachedTimes = [];
for (let run = 0; run < loads; ++run) cachedTimes.push(await load(page));
row('later load (the browser keeps the files) to the whole introduction screen',
  `${median(cachedTimes).toFixed(0)} ms (slowest ${Math.max(...cachedTimes).toFixed(0)} ms, ${loads} loads)`,
  '<= 150 ms', median(cachedTimes) <= 150);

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
