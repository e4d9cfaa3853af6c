// The page in a real browser: Chromium without a window, driven through puppeteer-core (which
// brings no browser of its own), loads the built page from a server on 127.0.0.1, is typed at
// as a person types, and its screen is read back from the page: text, colours, blinking, the
// cursor, and the line after the end. Screenshots of the three screens go to the artefacts
// folder.
//
// Usage: node page_test.mjs PAGE_FOLDER ARTEFACT_FOLDER
// The browser is EMECALC_CHROMIUM, else chromium (or chromium-browser) on the PATH.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import test from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, serve } from './browser.mjs';

const [pageFolder, artefacts] = process.argv.slice(2);
if (!pageFolder || !artefacts) {
  console.error('usage: page_test.mjs PAGE_FOLDER ARTEFACT_FOLDER');
  process.exit(2);
}
mkdirSync(artefacts, { recursive: true });

const server = await serve(pageFolder);
const origin = `http://127.0.0.1:${server.address().port}`;
const chromium = await launchChromium();
const { browser } = chromium;
const page = await browser.newPage();
await page.setViewport({ width: 1280, height: 800 });

// Everything the page asks for, and everything it complains about.
const requests = [];
const complaints = [];
page.on('request', (request) => requests.push(request.url()));
page.on('console', (message) => {
  if (message.type() === 'error' || message.type() === 'warning') complaints.push(message.text());
});
page.on('pageerror', (error) => complaints.push(String(error)));

// --- Reading the screen ----------------------------------------------------------------------

const screenRows = () =>
  page.$$eval('#screen .row', (rows) => rows.map((row) => row.textContent));

// Row r, columns c to c + length - 1 (counted from 1).
async function textAt(r, c, length) {
  const rows = await screenRows();
  return rows[r - 1].slice(c - 1, c - 1 + length);
}

async function waitForText(r, c, text) {
  try {
    await page.waitForFunction(
      (row, column, wanted) => {
        const shown = document.querySelectorAll('#screen .row')[row - 1];
        return shown && shown.textContent.slice(column - 1, column - 1 + wanted.length) === wanted;
      }, { timeout: 15000 }, r, c, text);
  } catch {
    assert.fail(`"${text}" at row ${r}, column ${c}; the screen:\n${(await screenRows()).join('\n')}`);
  }
}

// The colours and blinking of the cell at row r, column c, as the browser draws them.
function cellLook(r, c) {
  return page.evaluate((row, column) => {
    let at = 0;
    for (const run of document.querySelectorAll('#screen .row')[row - 1].children) {
      at += run.textContent.length;
      if (at >= column) {
        // The colour itself, not the blink's present phase (which hides the character).
        const blinks = getComputedStyle(run).animationName !== 'none';
        run.style.animation = 'none';
        const style = getComputedStyle(run);
        const look = { color: style.color, background: style.backgroundColor, blinks };
        run.style.animation = '';
        return look;
      }
    }
    return null;
  }, r, c);
}

// The cursor: null while hidden, else its cell and its height as a share of the cell's.
function cursorLook() {
  return page.evaluate(() => {
    const cursor = document.getElementById('cursor');
    if (cursor.hidden) return null;
    const screen = document.getElementById('screen').getBoundingClientRect();
    const box = cursor.getBoundingClientRect();
    const cellHeight = screen.height / 25;
    const cellWidth = screen.width / 80;
    return {
      row: Math.floor((box.bottom - screen.top - 0.5) / cellHeight) + 1,
      column: Math.round((box.left - screen.left) / cellWidth) + 1,
      share: box.height / cellHeight,
      bottomGap: Math.abs((box.bottom - screen.top) / cellHeight - Math.round((box.bottom - screen.top) / cellHeight)),
    };
  });
}

const rgb = {
  black: 'rgb(0, 0, 0)', red: 'rgb(170, 0, 0)', cyan: 'rgb(0, 170, 170)',
  green: 'rgb(0, 170, 0)', lightCyan: 'rgb(85, 255, 255)', yellow: 'rgb(255, 255, 85)',
};

const kLabels = ['Transmit Station Power (watts)', 'Transmit Feedline Loss (db)',
  'Transmit Antenna Gain (dbi)', 'Path Loss (251.5 - 253.5)', 'Receive Antenna Gain (dbi)',
  'Receive Feedline Loss (db)', 'Receiver Noise Figure (db)', 'Receiver Bandwidth (Hz)',
  'Signal to Noise Ratio (db)'];
const kWorked = ['500', '1', '22', '252', '22', '.5', '.8', '50', '-1'];

async function typeEntry(text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

async function shot(name) {
  await page.screenshot({ path: join(artefacts, name) });
}

async function load() {
  await page.goto(origin + '/', { waitUntil: 'load' });
  await waitForText(1, 1, 'This program calculates EME station capability');
}

// --- The tests, in one browser session -------------------------------------------------------

test('the introduction screen', async () => {
  await load();
  await waitForText(22, 20, 'Press any key to continue...');
  assert.equal(await textAt(10, 20, kLabels[0].length), kLabels[0]);
  assert.deepEqual(await cellLook(1, 1), { color: rgb.lightCyan, background: rgb.red, blinks: false });
  // The pause prompt blinks, in light cyan on red.
  assert.deepEqual(await cellLook(22, 20), { color: rgb.lightCyan, background: rgb.red, blinks: true });
  assert.equal(await cursorLook(), null, 'no cursor outside an entry');
  await shot('introduction.png');
});

test('the entry screen: cursor shapes, Esc and Ctrl-T', async () => {
  await page.keyboard.press('Space');
  const entryColumn = 20 + kLabels[0].length + 2;
  await waitForText(10, 20, kLabels[0] + '? ');
  // Overwrite mode: a thin underline at the bottom of the entry's first cell.
  let cursor = await cursorLook();
  assert.ok(cursor, 'the cursor is shown while an entry waits');
  assert.equal(cursor.row, 10);
  assert.equal(cursor.column, entryColumn);
  assert.ok(cursor.share > 0 && cursor.share <= 0.2, `underline height ${cursor.share} of the cell`);
  assert.ok(cursor.bottomGap < 0.05, 'the underline sits on the cell\'s bottom');
  // Ins: the lower half of the cell; Left ends insert mode again.
  await page.keyboard.type('x');
  await page.keyboard.press('Insert');
  cursor = await cursorLook();
  assert.ok(cursor.share > 0.4 && cursor.share < 0.6, `lower half ${cursor.share} of the cell`);
  assert.equal(cursor.column, entryColumn + 1);
  await page.keyboard.press('ArrowLeft');
  cursor = await cursorLook();
  assert.ok(cursor.share <= 0.2, 'Left ends insert mode');
  assert.equal(cursor.column, entryColumn);
  // Esc erases the line.
  await page.keyboard.press('Escape');
  await waitForText(10, 20, kLabels[0] + '?  ');
  assert.equal((await screenRows())[9].trimEnd(), ' '.repeat(19) + kLabels[0] + '?');
  // Ctrl-T shows the key label line on row 25 and hides it again.
  await page.keyboard.down('Control');
  await page.keyboard.press('t');
  await page.keyboard.up('Control');
  await waitForText(25, 1, '1       2       3       4       5');
  assert.equal((await screenRows())[24].trimEnd(),
    '1       2       3       4       5       6       7       8       9       10');
  await page.keyboard.down('Control');
  await page.keyboard.press('t');
  await page.keyboard.up('Control');
  await waitForText(25, 1, ' '.repeat(80));
  for (const entry of kWorked.slice(0, 8)) await typeEntry(entry);
  await page.keyboard.type('-1');
  await shot('entry.png');
  await page.keyboard.press('Enter');
});

test('the results screen: 7.527573 on row 18 in blinking yellow on cyan', async () => {
  const solved = kLabels[8] + ' 7.527573 ';
  await waitForText(18, 20, solved);
  for (let i = 0; i < 8; ++i) {
    assert.equal(await textAt(10 + i, 20, kLabels[i].length + 1 + kWorked[i].length + 2),
      kLabels[i] + ' ' + kWorked[i] + '  ');
    assert.deepEqual(await cellLook(10 + i, 20), { color: rgb.red, background: rgb.cyan, blinks: false });
  }
  for (const column of [20, 20 + kLabels[8].length + 1, 20 + solved.length - 1]) {
    assert.deepEqual(await cellLook(18, column), { color: rgb.yellow, background: rgb.cyan, blinks: true },
      `row 18, column ${column}`);
  }
  assert.deepEqual(await cellLook(22, 20), { color: rgb.red, background: rgb.cyan, blinks: false });
  assert.equal(await cursorLook(), null);
  await shot('results.png');
});

test('another run, a rejected entry, and Ctrl-C', async () => {
  await page.keyboard.press('Enter');
  await waitForText(12, 27, 'Another Run (Y/N)? ');
  assert.deepEqual(await cellLook(12, 27), { color: rgb.black, background: rgb.green, blinks: false });
  await typeEntry('y');
  await waitForText(10, 20, kLabels[0] + '? ');
  await typeEntry('abc');
  await waitForText(12, 1, 'Redo from start');
  await waitForText(13, 1, '? ');
  await page.keyboard.type('12');
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  await waitForText(13, 1, '? 12*Break*');
  await waitForText(14, 1, 'Hit any key to return to system');
  assert.equal(await page.$eval('#ended', (line) => line.hidden), true, 'not ended before the key');
  await new Promise((resolve) => setTimeout(resolve, 300));  // the pause that ignores keys
  await page.keyboard.press('Space');
  await page.waitForSelector('#ended:not([hidden])', { timeout: 5000 });
  assert.equal(await textAt(13, 1, 11), '? 12*Break*', 'the final screen stays');
});

test('0 W: the fatal report and the end line', async () => {
  await load();
  await page.keyboard.press('Space');
  await waitForText(10, 20, kLabels[0] + '? ');
  await typeEntry('0');
  for (const entry of kWorked.slice(1)) await typeEntry(entry);
  const report = 'Illegal function call in module KOTA     at address ';
  await waitForText(20, 1, report);
  assert.match(await textAt(20, 1, report.length + 9), /at address [0-9A-F]{4}:[0-9A-F]{4}$/);
  await waitForText(22, 1, 'Hit any key to return to system');
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.keyboard.press('Enter');
  await page.waitForSelector('#ended:not([hidden])', { timeout: 5000 });
  assert.match(await page.$eval('#ended', (line) => line.textContent),
    /The program has ended\. To start it again, reload the page/);
  assert.equal(await textAt(20, 1, report.length), report, 'the final screen stays');
});

test('a pasted session ends normally with the end line', async () => {
  await load();
  // The whole worked example at once: its keys queue up and are taken in order.
  const text = '\n' + kWorked.join('\n') + '\n\nn\n';
  await page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    document.getElementById('typing').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
  await page.waitForSelector('#ended:not([hidden])', { timeout: 5000 });
  await waitForText(12, 27, 'Another Run (Y/N)? n');
  await shot('end.png');
});

test('the screen scales to a phone\'s window and keeps its 80 by 25 cells', async () => {
  const box = () => page.$eval('#screen', (screen) => {
    const rect = screen.getBoundingClientRect();
    return { width: rect.width, height: rect.height, right: rect.right, bottom: rect.bottom };
  });
  const wide = await box();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  await load();
  const narrow = await box();
  assert.ok(narrow.right <= 390 && narrow.bottom <= 844, `the screen fits: ${JSON.stringify(narrow)}`);
  assert.ok(narrow.width > 0.9 * 390, `and fills the width: ${narrow.width}`);
  assert.ok(Math.abs(narrow.width / narrow.height - wide.width / wide.height) < 0.02,
    'the same proportions as in a wide window');
  for (const text of await screenRows()) assert.equal(text.length, 80);
  await page.setViewport({ width: 1280, height: 800 });
});

test('the page loads nothing from elsewhere and runs without complaint', async () => {
  const csp = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
  assert.match(csp, /default-src 'none'/);
  assert.doesNotMatch(csp, /'unsafe-eval'|'unsafe-inline'/);
  assert.ok(requests.length >= 4, 'the page, its style, its scripts and the program');
  for (const url of requests) assert.ok(url.startsWith(origin + '/'), `request to ${url}`);
  assert.deepEqual(complaints, []);
});

test.after(async () => {
  await chromium.close();
  server.close();
});
