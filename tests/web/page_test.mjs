// The page in a real browser: Chromium without a window, driven through puppeteer-core (which
// brings no browser of its own), loads the built page from a server on 127.0.0.1, is typed at
// as a person types, and its screen is read back from the page: text, colours, blinking, the
// cursor, and the line after the end; what a screen reader is told, through the live region
// and the accessibility tree; the layout on a phone held both ways, the list of keys, the
// contrast of the page's own text; the page opened from the disk, and served, installable and
// started again with the server gone. Screenshots go to the artefacts folder.
//
// Usage: node page_test.mjs PAGE_FOLDER ARTEFACT_FOLDER
// The browser is EMECALC_CHROMIUM, else chromium (or chromium-browser) on the PATH.
import { mkdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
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

// --- What a screen reader hears --------------------------------------------------------------

// The live region's entries, oldest first.
const saidEntries = () => page.$$eval('#said p', (entries) => entries.map((entry) => entry.textContent));

// Waits until the live region's newest entry is `wanted`.
async function waitForSaid(wanted) {
  try {
    await page.waitForFunction((text) => document.querySelector('#said')?.lastElementChild?.textContent === text,
      { timeout: 15000 }, wanted);
  } catch {
    assert.fail(`the live region's last entry is ${JSON.stringify(wanted)}; it holds:\n` +
      JSON.stringify(await saidEntries(), null, 1));
  }
}

// Chromium's accessibility tree, as a screen reader reads it.
async function accessibilityTree() {
  const client = await page.createCDPSession();
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  await client.detach();
  return nodes.filter((node) => !node.ignored);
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
  // A screen reader is told the whole screen, line by line.
  const said = (await saidEntries()).at(-1).split('\n');
  assert.equal(said[0], 'This program calculates EME station capability based on the method');
  assert.deepEqual(said.slice(6), [...kLabels, 'Press any key to continue...']);
  await shot('introduction.png');
});

test('the entry screen: cursor shapes, Esc and Ctrl-T', async () => {
  await page.keyboard.press('Space');
  const entryColumn = 20 + kLabels[0].length + 2;
  await waitForText(10, 20, kLabels[0] + '? ');
  await waitForSaid(kLabels[0] + '?');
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
  // Each entry's prompt is said as it appears; the typing itself is not.
  for (let i = 0; i < 8; ++i) {
    await typeEntry(kWorked[i]);
    await waitForSaid(kLabels[i + 1] + '?');
  }
  const entries = (await saidEntries()).length;
  await page.keyboard.type('-1');
  await shot('entry.png');
  assert.equal((await saidEntries()).length, entries, 'typing adds nothing to the live region');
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
  // Said: each line, the solved one named as solved.
  await waitForSaid([...kLabels.slice(0, 8).map((label, i) => label + ' ' + kWorked[i]),
    'Solved: ' + kLabels[8] + ' 7.527573', 'Press any key to continue...'].join('\n'));
  // In the accessibility tree: the live region, and the solved line marked beyond its blinking.
  const tree = await accessibilityTree();
  const log = tree.find((node) => node.role?.value === 'log');
  assert.ok(log, 'a log role for what the screen shows');
  assert.deepEqual(log.properties.find((property) => property.name === 'live')?.value.value, 'polite');
  const marks = tree.filter((node) => node.role?.value === 'mark');
  assert.equal(marks.length, 1, 'one marked run on the results screen');
  assert.equal(marks[0].description?.value, 'solved value');
  const markText = tree.filter((node) => node.parentId === marks[0].nodeId).map((node) => node.name?.value).join('');
  assert.equal(markText, kLabels[8] + ' 7.527573 ');
  await shot('results.png');
});

test('another run, a rejected entry, and Ctrl-C', async () => {
  await page.keyboard.press('Enter');
  await waitForText(12, 27, 'Another Run (Y/N)? ');
  assert.deepEqual(await cellLook(12, 27), { color: rgb.black, background: rgb.green, blinks: false });
  await waitForSaid('Another Run (Y/N)?');
  assert.equal(await page.$$eval('mark', (marks) => marks.length), 0, 'no mark outside the results');
  await typeEntry('y');
  await waitForText(10, 20, kLabels[0] + '? ');
  await waitForSaid(kLabels[0] + '?');
  await typeEntry('abc');
  await waitForText(12, 1, 'Redo from start');
  await waitForText(13, 1, '? ');
  await waitForSaid('Redo from start\n?');
  await page.keyboard.type('12');
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  await waitForText(13, 1, '? 12*Break*');
  await waitForText(14, 1, 'Hit any key to return to system');
  await waitForSaid('? 12*Break*\nHit any key to return to system');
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
  const said = (await saidEntries()).at(-1).split('\n');
  assert.equal(said.length, 2, JSON.stringify(said));
  assert.match(said[0], /^Illegal function call in module KOTA at address [0-9A-F]{4}:[0-9A-F]{4}$/);
  assert.equal(said[1], 'Hit any key to return to system');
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
  await waitForSaid('The program has ended. To start it again, reload the page.');
  await shot('end.png');
});

// --- A phone ---------------------------------------------------------------------------------

// Emulates a phone's window (Emulation.setDeviceMetricsOverride with mobile: true, and touch)
// and loads the page afresh, as the phone would.
async function asPhone(width, height) {
  await page.setViewport({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await load();
}

// The boxes of the page's parts, in the window's coordinates, and how far the page scrolls.
function layout() {
  return page.evaluate(() => {
    const box = (element) => {
      const rect = element.getBoundingClientRect();
      return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom,
        width: rect.width, height: rect.height };
    };
    const screen = document.getElementById('screen');
    return {
      window: { width: window.innerWidth, height: window.innerHeight },
      scroll: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
      fontSize: parseFloat(getComputedStyle(screen).fontSize),
      screen: box(screen),
      rows: [...screen.querySelectorAll('.row')].map(box),
      keys: [...document.querySelectorAll('#keys button, #help-button')].map(box),
      turn: document.getElementById('turn').hidden ? null : box(document.getElementById('turn')),
      turnText: document.getElementById('turn').textContent.replace(/\s+/g, ' ').trim(),
    };
  });
}

const inside = (box, window) => box.left >= 0 && box.top >= 0 && box.right <= window.width + 0.5 &&
  box.bottom <= window.height + 0.5;

test('a phone turned sideways: the whole screen and the key buttons in view, text of 10 px up', async () => {
  await asPhone(844, 390);
  const shown = await layout();
  assert.ok(shown.fontSize >= 10, `the screen's text is ${shown.fontSize} px`);
  assert.ok(inside(shown.screen, shown.window), `the screen ${JSON.stringify(shown.screen)}`);
  assert.equal(shown.rows.length, 25);
  for (const row of shown.rows) {
    assert.ok(inside(row, shown.window), `a row ${JSON.stringify(row)}`);
    assert.ok(row.height >= 10, `rows of ${row.height} px`);
    assert.ok(Math.abs(row.width - shown.screen.width) < 1, 'rows as wide as the screen');
  }
  assert.equal(shown.keys.length, 11, 'ten keys and the list of keys');
  for (const key of shown.keys) {
    assert.ok(inside(key, shown.window), `a button ${JSON.stringify(key)}`);
    assert.ok(key.right <= shown.screen.left || key.left >= shown.screen.right ||
      key.bottom <= shown.screen.top || key.top >= shown.screen.bottom, 'no button over the screen');
  }
  assert.deepEqual(shown.scroll, shown.window, 'nothing to scroll');
  assert.equal(shown.turn, null, 'no suggestion to turn the phone');
  for (const text of await screenRows()) assert.equal(text.length, 80);
  await shot('phone-landscape.png');
  console.log(`# sideways (844x390): the screen's text ${shown.fontSize} px`);
});

test('an upright phone: a line suggests turning it, the screen fits its width, pinching zooms', async () => {
  const wide = await page.evaluate(() => {
    const rect = document.getElementById('screen').getBoundingClientRect();
    return rect.width / rect.height;
  });
  await asPhone(390, 844);
  const shown = await layout();
  assert.ok(shown.turn, 'the line to turn the phone is shown');
  assert.match(shown.turnText, /^Turn your phone sideways for the whole screen in larger text/);
  assert.ok(inside(shown.turn, shown.window) && shown.turn.bottom <= shown.screen.top,
    'above the screen, in view');
  assert.ok(inside(shown.screen, shown.window), `the screen fits: ${JSON.stringify(shown.screen)}`);
  assert.ok(shown.screen.width > 0.9 * 390, `and fills the width: ${shown.screen.width}`);
  assert.ok(Math.abs(shown.screen.width / shown.screen.height - wide) < 0.02,
    'the same proportions as sideways');
  for (const text of await screenRows()) assert.equal(text.length, 80);
  console.log(`# upright (390x844): the screen's text ${shown.fontSize} px`);
  await shot('phone-portrait.png');
  // Pinch-zoom is allowed: the viewport does not forbid it, and a pinch enlarges the page.
  const viewport = await page.$eval('meta[name="viewport"]', (meta) => meta.content);
  assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);
  const client = await page.createCDPSession();
  await client.send('Input.synthesizePinchGesture', { x: 195, y: 440, scaleFactor: 2.5,
    gestureSourceType: 'default' });
  await client.detach();
  const scale = await page.evaluate(() => window.visualViewport.scale);
  assert.ok(scale > 1.5, `the pinch zoomed to ${scale}`);
  await page.setViewport({ width: 1280, height: 800 });
});

// --- The page around the screen ----------------------------------------------------------------

// The keys of the man page's KEYS section: each .TP item's key names and its description.
function manPageKeys() {
  const man = readFileSync(new URL('../../docs/emecalc.1', import.meta.url), 'utf8');
  const from = man.indexOf('.SH KEYS');
  const section = man.slice(from, man.indexOf('.SH', from + 1));
  // .B sets its words in bold, .BR alternates bold and roman words with nothing between them.
  const roman = (line) => {
    const macro = /^\.(BR|B) /.exec(line);
    if (!macro) return line.trim();
    const words = line.slice(macro[0].length).match(/"[^"]*"|\S+/g).map((word) => word.replace(/^"|"$/g, ''));
    return words.join(macro[1] === 'BR' ? '' : ' ');
  };
  const items = [];
  for (const item of section.split(/^\.TP.*$/m).slice(1)) {
    const lines = item.split('\n').filter((line) => line);
    const end = lines.findIndex((line) => line.startsWith('.PP'));
    const [keys, ...description] = lines.slice(0, end < 0 ? undefined : end);
    items.push({ keys: roman(keys), description: description.map(roman).join(' ') });
  }
  return items;
}

test('the title, the line on how to start, and the list of keys as the man page has it', async () => {
  await load();
  assert.equal(await page.$eval('h1', (title) => title.textContent), 'emecalc');
  const intro = await page.$eval('#intro', (line) => line.textContent.replace(/\s+/g, ' ').trim());
  assert.match(intro, /EME/);
  assert.match(intro, /press a key/);
  assert.match(intro, /type each value/);
  assert.match(intro, /-1 for the one value to solve/);
  const keys = manPageKeys();
  assert.equal(keys.length, 10, JSON.stringify(keys));
  const listed = await page.$$eval('#help dt', (terms) => terms.map((term) => ({
    keys: term.textContent.replace(/\s+/g, ' ').trim(),
    description: term.nextElementSibling.textContent.replace(/\s+/g, ' ').trim(),
  })));
  assert.deepEqual(listed, keys);
  // F1 shows the list and hides it again; the keys go on to the screen meanwhile.
  await page.keyboard.press('Space');
  await waitForText(10, 20, kLabels[0] + '? ');
  assert.equal(await page.$eval('#help', (help) => help.hidden), true);
  await page.keyboard.press('F1');
  assert.equal(await page.$eval('#help', (help) => help.hidden), false);
  assert.equal(await page.$eval('#help-button', (button) => button.getAttribute('aria-expanded')), 'true');
  await shot('help.png');
  await page.keyboard.type('42');
  await waitForText(10, 20, kLabels[0] + '? 42');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing', 'the screen keeps the keyboard');
  await page.keyboard.press('F1');
  assert.equal(await page.$eval('#help', (help) => help.hidden), true);
  // The button does the same without taking the keyboard from the screen.
  await page.click('#help-button');
  assert.equal(await page.$eval('#help', (help) => help.hidden), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  await page.click('#help-close');
  assert.equal(await page.$eval('#help', (help) => help.hidden), true);
  // A key on a button of the page that has the focus (as a screen reader can give it) is the
  // button's, not the program's.
  await page.keyboard.press('F1');
  await page.focus('#help-close');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#help', (help) => help.hidden), true);
  await page.focus('#typing');
  await page.keyboard.press('Backspace');
  await waitForText(10, 20, kLabels[0] + '? 4 ');
  assert.equal((await screenRows())[10].trim(), '', 'the Enter did not reach the program');
});

test('the links to the licence and the source lead to files shipped with the page', async () => {
  const links = await page.$$eval('#links a', (anchors) => anchors.map((a) => a.href));
  assert.deepEqual(links, [origin + '/LICENSE.txt', origin + '/README.txt']);
  assert.deepEqual(await page.$$eval('#links a', (anchors) => anchors.map((a) => a.target)),
    ['_blank', '_blank'], 'opened beside the running program');
  const fetched = await Promise.all(links.map((link) => page.evaluate((url) => fetch(url).then(
    (response) => (response.ok ? response.text() : `status ${response.status}`)), link)));
  assert.match(fetched[0], /^MIT License/);
  assert.match(fetched[0], /Permission is hereby granted, free of charge/);
  assert.match(fetched[1], /^# emecalc/);
});

// WCAG's contrast of two colours, from their relative luminance.
function contrast(one, other) {
  const luminance = ([r, g, b]) => {
    const linear = (value) => {
      const c = value / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

test('the page\'s own text, the key buttons first, stands out at 4.5:1 or more', async () => {
  // Every shown element outside the screen with text of its own: its colour, the first opaque
  // background behind it, and any transparency on the way.
  await page.evaluate(() => { document.getElementById('help').hidden = false; });
  const texts = await page.evaluate(() => {
    const parse = (colour) => {
      const [r, g, b, a = 1] = colour.match(/[\d.]+/g).map(Number);
      return { rgb: [r, g, b], alpha: a };
    };
    const found = [];
    for (const element of document.querySelectorAll('body *')) {
      if (element.closest('#screen, #said, #typing, script') || element.getClientRects().length === 0) continue;
      const own = [...element.childNodes].some((node) => node.nodeType === 3 && node.textContent.trim());
      if (!own) continue;
      let opacity = 1;
      let background = null;
      for (let at = element; at; at = at.parentElement) {
        const style = getComputedStyle(at);
        opacity *= Number(style.opacity);
        const colour = parse(style.backgroundColor);
        if (!background && colour.alpha === 1) background = colour.rgb;
      }
      found.push({ text: element.textContent.trim().slice(0, 30), tag: element.tagName,
        colour: parse(getComputedStyle(element).color), background, opacity });
    }
    return found;
  });
  await page.evaluate(() => { document.getElementById('help').hidden = true; });
  assert.ok(texts.filter((text) => text.tag === 'BUTTON').length >= 12, 'the buttons are measured');
  for (const text of texts) {
    assert.equal(text.opacity, 1, `${text.text}: not faded`);
    assert.equal(text.colour.alpha, 1, `${text.text}: an opaque colour`);
    assert.ok(text.background, `${text.text}: on an opaque background`);
    const ratio = contrast(text.colour.rgb, text.background);
    assert.ok(ratio >= 4.5, `${text.tag} "${text.text}": contrast ${ratio.toFixed(2)}`);
  }
});

// --- Without a network -------------------------------------------------------------------------

// Loads the page in a tab of its own and types the first steps of the worked example; resolves
// to the time from the start of loading to the whole introduction screen, in ms.
async function startsIn(tab, url) {
  const complaints = [];
  tab.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') complaints.push(message.text());
  });
  tab.on('pageerror', (error) => complaints.push(String(error)));
  await tab.goto(url, { waitUntil: 'load' });
  const rows = () => tab.$$eval('#screen .row', (shown) => shown.map((row) => row.textContent));
  try {
    await tab.waitForFunction(() => {
      const shown = document.querySelectorAll('#screen .row');
      return shown.length === 25 && shown[21].textContent.includes('Press any key to continue...');
    }, { timeout: 15000 });
  } catch {
    assert.fail(`the introduction from ${url}; the screen:\n${(await rows()).join('\n')}\n${complaints.join('\n')}`);
  }
  const time = await tab.evaluate(() => performance.now());
  await tab.keyboard.press('Space');
  await tab.keyboard.type('500');
  await tab.keyboard.press('Enter');
  await tab.waitForFunction((label) => document.querySelectorAll('#screen .row')[10].textContent.includes(label),
    { timeout: 15000 }, kLabels[1] + '? ');
  assert.deepEqual(complaints, []);
  return time;
}

test('opened from the disk, the page runs', async () => {
  const tab = await browser.newPage();
  const url = pathToFileURL(resolve(pageFolder, 'index.html')).href;
  const time = await startsIn(tab, url);
  console.log(`# from the disk: the introduction after ${time.toFixed(0)} ms`);
  await tab.close();
});

test('served, the page is an installable app and starts again with the server gone', async (t) => {
  // A server of its own gives an origin the browser has not seen yet (an incognito context
  // could not install the app).
  const own = await serve(pageFolder);
  const address = `http://127.0.0.1:${own.address().port}/`;
  const stop = () => {
    own.closeAllConnections();
    return new Promise((done) => own.close(done));
  };
  const tabs = [];
  t.after(async () => {
    if (own.listening) await stop();
    for (const tab of tabs) await tab.close();
  });
  const first = await browser.newPage();
  tabs.push(first);
  await startsIn(first, address);
  // The service worker has kept the files once it is active.
  await first.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active?.state === 'activated';
  }, { timeout: 15000 });
  const client = await first.createCDPSession();
  const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'installable');
  const { url, errors: manifestErrors } = await client.send('Page.getAppManifest');
  assert.equal(url, address + 'manifest.webmanifest');
  assert.deepEqual(manifestErrors, []);
  await client.detach();
  // The server stops; the second visit starts from the kept files.
  await stop();
  const second = await browser.newPage();
  tabs.push(second);
  const time = await startsIn(second, address);
  assert.ok(await second.evaluate(() => navigator.serviceWorker.controller !== null),
    'the page came from the service worker');
  console.log(`# served, second visit with the server gone: the introduction after ${time.toFixed(0)} ms`);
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
