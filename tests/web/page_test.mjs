// The page in a real browser: Chromium without a window, driven through puppeteer-core (which
// brings no browser of its own), loads the built page from a server on 127.0.0.1, is typed at
// as a person types, and its screen is read back from the page: text, colours, blinking, the
// cursor, and the line after the end; what a screen reader is told, through the live region
// and the accessibility tree; the layout on a phone held both ways, the list of keys, the
// contrast of the page's own text; the page opened from the disk, and served, installable and
// started again with the server gone. Screenshots go to the artefacts folder.
//
// The Moon's panel is compared with the native program's --moon for the same inputs.
//
// Usage: node page_test.mjs PAGE_FOLDER ARTEFACT_FOLDER NATIVE_PROGRAM
// The browser is EMECALC_CHROMIUM, else chromium (or chromium-browser) on the PATH.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import test from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, serve } from './browser.mjs';

const [pageFolder, artefacts, nativeProgram] = process.argv.slice(2);
if (!pageFolder || !artefacts || !nativeProgram) {
  console.error('usage: page_test.mjs PAGE_FOLDER ARTEFACT_FOLDER NATIVE_PROGRAM');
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

// Every shown element of the tab outside the screen with text of its own: its colour, the first
// opaque background behind it, and any transparency on the way.
function ownTexts(tab) {
  return tab.evaluate(() => {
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
}

function assertContrasts(texts) {
  for (const text of texts) {
    assert.equal(text.opacity, 1, `${text.text}: not faded`);
    assert.equal(text.colour.alpha, 1, `${text.text}: an opaque colour`);
    assert.ok(text.background, `${text.text}: on an opaque background`);
    const ratio = contrast(text.colour.rgb, text.background);
    assert.ok(ratio >= 4.5, `${text.tag} "${text.text}": contrast ${ratio.toFixed(2)}`);
  }
}

test('the page\'s own text, the key buttons first, stands out at 4.5:1 or more', async () => {
  await page.evaluate(() => { document.getElementById('help').hidden = false; });
  const texts = await ownTexts(page);
  await page.evaluate(() => { document.getElementById('help').hidden = true; });
  assert.ok(texts.filter((text) => text.tag === 'BUTTON').length >= 12, 'the buttons are measured');
  assertContrasts(texts);
});

// --- The Moon's panel -----------------------------------------------------------------------

// The native program's answers for the same inputs: --moon in text (label and value a line) and
// --windows in CSV.
function nativeMoon(args) {
  return execFileSync(nativeProgram, ['--moon', ...args], { encoding: 'utf8' });
}
function nativeValues(station, at) {
  return nativeMoon([...station, '--format=text', '--at', at]).split('\n').filter((line) => line)
    .map((line) => [line.slice(0, line.lastIndexOf(' ')), line.slice(line.lastIndexOf(' ') + 1)]);
}
const utc = (ms) => new Date(ms).toISOString().replace('.000Z', 'Z');
const kDay = 86400000;

// A tab of its own, on an origin of its own (so that its kept inputs reach no other tab), whose
// clock stands at `start` (ms since 1970) until the test moves it with setClock(ms).
async function moonTab(start) {
  const own = await serve(pageFolder);
  const tab = await browser.newPage();
  const troubles = [];
  tab.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') troubles.push(message.text());
  });
  tab.on('pageerror', (error) => troubles.push(String(error)));
  await tab.evaluateOnNewDocument((ms) => {
    let now = ms;
    Date.now = () => now;
    window.setClock = (to) => { now = to; };
  }, start);
  await tab.setViewport({ width: 1280, height: 800 });
  const address = `http://127.0.0.1:${own.address().port}/`;
  const open = async () => {
    await tab.goto(address, { waitUntil: 'load' });
    await tab.waitForFunction(() => document.querySelectorAll('#screen .row')[21]?.textContent
      .includes('Press any key to continue...'), { timeout: 15000 });
  };
  await open();
  return {
    tab, troubles, open,
    async close() {
      await tab.close();
      own.closeAllConnections();
      await new Promise((done) => own.close(done));
    },
  };
}

// What the panel shows: its values as label and text, its windows (the times they stand for,
// as given, and as shown), its problems, and its chart read back through its own axes: the
// horizon and the 90 degree line give the scale, the horizon's ends the 24 hours.
function moonShown(tab) {
  return tab.evaluate(() => {
    const text = (id) => document.getElementById(id).textContent;
    const dts = [...document.querySelectorAll('#moon-values dt')];
    const lines = [...document.querySelectorAll('#moon-chart line')];
    const horizon = document.querySelector('#moon-chart .horizon');
    const top = lines.find((line) => line.nextElementSibling?.textContent === '90\u00b0');
    const x1 = Number(horizon?.getAttribute('x1'));
    const x2 = Number(horizon?.getAttribute('x2'));
    const y0 = Number(horizon?.getAttribute('y1'));
    const y90 = Number(top?.getAttribute('y1'));
    const minutes = (x) => (Number(x) - x1) / (x2 - x1) * 1440;
    return {
      shown: !document.getElementById('moon-results').hidden,
      hint: !document.getElementById('moon-hint').hidden,
      values: dts.map((dt) => [dt.textContent, dt.nextElementSibling.textContent]),
      windows: [...document.querySelectorAll('#moon-windows tbody tr')].map((row) => ({
        given: [...row.querySelectorAll('time')].map((time) => time.dateTime),
        shown: [...row.cells].map((cell) => cell.textContent),
      })),
      problems: { locator: text('moon-locator-problem'), frequency: text('moon-frequency-problem'),
        dx: text('moon-dx-problem'), time: text('moon-time-problem') },
      invalid: ['locator', 'frequency', 'dx'].map((name) =>
        document.getElementById('moon-' + name).getAttribute('aria-invalid')),
      curves: [...document.querySelectorAll('#moon-chart polyline')].map((line) =>
        line.getAttribute('points').split(' ').map((point) => {
          const [x, y] = point.split(',').map(Number);
          return { minutes: minutes(x), degrees: 90 * (y0 - y) / (y0 - y90) };
        })),
      shaded: [...document.querySelectorAll('#moon-chart rect.window')].map((rect) => ({
        from: minutes(rect.getAttribute('x')),
        to: minutes(Number(rect.getAttribute('x')) + Number(rect.getAttribute('width'))),
      })),
      description: text('moon-chart-description'),
      legend: text('moon-legend'),
    };
  });
}

async function typeInto(tab, id, text) {
  await tab.click(`#${id}`, { clickCount: 3 });
  if (text) await tab.keyboard.type(text);
  else await tab.keyboard.press('Backspace');
}

// Waits until the panel shows what `ready` accepts; fails with what it shows.
async function waitForMoon(tab, ready, what) {
  const until = Date.now() + 15000;
  let shown = await moonShown(tab);
  while (!ready(shown)) {
    if (Date.now() > until) assert.fail(`${what}; the panel shows ${JSON.stringify(shown, null, 1)}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
    shown = await moonShown(tab);
  }
  return shown;
}

const kDays = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
// The native windows from `from` as the panel gives and shows them.
function nativeWindows(station, from) {
  return nativeMoon([...station, '--windows', '--from', utc(from), '--to', utc(from + kDay)])
    .split('\n').filter((line) => line).map((line) => {
      const [start, end, seconds] = line.split(',');
      const at = (text) => kDays[new Date(text).getUTCDay()] + ' ' + text.slice(11, 19);
      const length = Number(seconds);
      return {
        given: [start, end, `PT${seconds}S`],
        shown: [start === utc(from) ? 'now' : at(start), at(end),
          `${Math.floor(length / 3600)}:${String(Math.floor(length / 60) % 60).padStart(2, '0')}:` +
          String(length % 60).padStart(2, '0')],
      };
    });
}

// The chart's curves against the native elevations every 10 minutes (a curve's points are
// written to 0.1 of the chart's units, 0.15 degrees and 0.6 minutes at most), and its shaded
// spans against the windows.
function assertChart(shown, station, from, stations) {
  const rows = nativeMoon([...station, '--from', utc(from), '--to', utc(from + kDay), '--step', '10m',
    '--header']).trim().split('\n').map((line) => line.split(','));
  const columns = rows[0];
  assert.equal(shown.curves.length, stations, 'a curve for each station');
  ['elevation_deg', 'dx_elevation_deg'].slice(0, stations).forEach((name, curve) => {
    const column = columns.indexOf(name);
    assert.equal(shown.curves[curve].length, rows.length - 1, `${name}: every 10 minutes`);
    rows.slice(1).forEach((row, i) => {
      const point = shown.curves[curve][i];
      assert.ok(Math.abs(point.minutes - 10 * i) < 0.7, `${name} point ${i} at ${point.minutes} min`);
      assert.ok(Math.abs(point.degrees - Number(row[column])) < 0.2,
        `${name} at ${row[0]}: the chart ${point.degrees.toFixed(2)}, the program ${row[column]}`);
    });
  });
  const windows = nativeWindows(station, from);
  assert.equal(shown.shaded.length, windows.length, 'a shaded span for each window');
  windows.forEach((window, i) => {
    const minutes = (text) => (Date.parse(text) - from) / 60000;
    assert.ok(Math.abs(shown.shaded[i].from - minutes(window.given[0])) < 0.7, `window ${i}'s start`);
    assert.ok(Math.abs(shown.shaded[i].to - minutes(window.given[1])) < 0.7, `window ${i}'s end`);
  });
}

const kStart = Date.parse('2027-01-03T20:00:00Z');
const kStation = ['--locator', 'JO60LJ', '--frequency', '1296', '--dx', 'FN42'];
let moon = null;

test('the Moon\'s panel: the values of --moon now, its windows and chart, as the native program has them', async () => {
  moon = await moonTab(kStart);
  const { tab } = moon;
  const labels = await tab.$$eval('#moon-inputs label', (found) => found.map((label) =>
    [label.textContent, label.control?.id]));
  assert.deepEqual(labels, [['Locator', 'moon-locator'], ['Frequency (MHz)', 'moon-frequency'],
    ['DX locator', 'moon-dx']]);
  let shown = await moonShown(tab);
  assert.equal(shown.shown, false, 'nothing shown without a locator');
  assert.equal(shown.hint, true, 'but a line on what to type');
  // The inputs take the keys only while they have the focus: the screen waits on.
  assert.equal(await tab.evaluate(() => document.activeElement.id), 'typing');
  await typeInto(tab, 'moon-locator', 'JO60LJ');
  await typeInto(tab, 'moon-frequency', '1296');
  await typeInto(tab, 'moon-dx', 'FN42');
  shown = await waitForMoon(tab, (panel) => panel.values.length === 13, 'the values with a DX station');
  assert.match((await tab.$$eval('#screen .row', (rows) => rows[21].textContent)), /Press any key to continue/,
    'the keys typed into the panel did not reach the program');
  assert.deepEqual(shown.values, nativeValues(kStation, utc(kStart)));
  assert.deepEqual(shown.invalid, ['false', 'false', 'false']);
  assert.deepEqual(shown.windows, nativeWindows(kStation, kStart));
  assert.ok(shown.windows.length > 0, 'tonight JO60LJ and FN42 share the Moon');
  assertChart(shown, kStation, kStart, 2);
  assert.match(shown.description, /At JO60LJ: \u221265\.0\u00b0 now, highest [\d.]+\u00b0 at \w{3} \d\d:\d\d:\d\d UTC\. At FN42:/);
  assert.equal(shown.legend, 'JO60LJ' + 'FN42' + 'both see it');
  // The chart is an image named by its title, its description the text above.
  const tree = await (async () => {
    const client = await tab.createCDPSession();
    const { nodes } = await client.send('Accessibility.getFullAXTree');
    await client.detach();
    return nodes;
  })();
  const image = tree.find((node) => node.name?.value === 'The Moon\'s elevation over the next 24 hours');
  assert.equal(image?.role?.value, 'image');
  assert.equal(image.description?.value, shown.description);
  assertContrasts(await ownTexts(tab));
  // Enter in an input hands the keyboard back to the screen.
  await tab.keyboard.press('Enter');
  assert.equal(await tab.evaluate(() => document.activeElement.id), 'typing');
  await tab.screenshot({ path: join(artefacts, 'moon-desk.png') });
});

test('the Moon\'s panel moves on with the clock: each second its values, each minute its windows', async () => {
  const { tab } = moon;
  for (const later of [1000, 61000]) {
    const at = kStart + later;
    await tab.evaluate((ms) => window.setClock(ms), at);
    const shown = await waitForMoon(tab, (panel) => panel.values[0][1] === utc(at), `the time ${utc(at)}`);
    assert.deepEqual(shown.values, nativeValues(kStation, utc(at)));
    const day = await waitForMoon(tab, (panel) => panel.windows[0]?.given[0] !== undefined, 'windows');
    assert.deepEqual(day.windows, nativeWindows(kStation, later < 60000 ? kStart : at));
  }
  // A window open now starts now.
  const open = Date.parse('2027-01-04T10:30:00Z');
  await tab.evaluate((ms) => window.setClock(ms), open);
  const shown = await waitForMoon(tab, (panel) => panel.values[0][1] === utc(open), 'the time in a window');
  assert.deepEqual(shown.windows, nativeWindows(kStation, open));
  assert.equal(shown.windows[0].shown[0], 'now');
  await tab.evaluate((ms) => window.setClock(ms), kStart);
});

test('the Moon\'s panel tells what is wrong with an input, and shows what it can without it', async () => {
  const { tab } = moon;
  // Each input's message names the text; the values are those without that input.
  const kNotALocator = ' is not a Maidenhead locator of 4, 6 or 8 characters, such as JO60, JO60LJ or JO60LJ42.';
  const kNotAFrequency = ' is not a frequency: a positive number of MHz, such as 144, 432 or 1296.';
  const rounds = [
    { typed: ['ZZ99', 'abc', 'JO6'], values: null,
      problems: ['"ZZ99"' + kNotALocator, '"abc"' + kNotAFrequency, '"JO6"' + kNotALocator] },
    { typed: ['JO60L', '-5', 'FN42'], values: null,
      problems: ['"JO60L"' + kNotALocator, '"-5"' + kNotAFrequency, ''] },
    { typed: ['jo60lj', '2e9', 'JO60LJ4'], values: ['--locator', 'jo60lj'],
      problems: ['', '"2e9" MHz is beyond radio, above 1000000000 MHz.', '"JO60LJ4"' + kNotALocator] },
  ];
  for (const round of rounds) {
    for (const [i, name] of ['locator', 'frequency', 'dx'].entries()) {
      await typeInto(tab, 'moon-' + name, round.typed[i]);
    }
    const told = (panel) => [panel.problems.locator, panel.problems.frequency, panel.problems.dx];
    const shown = await waitForMoon(tab, (panel) =>
      JSON.stringify(told(panel)) === JSON.stringify(round.problems), `the messages for ${round.typed}`);
    assert.deepEqual(shown.invalid, round.problems.map((problem) => String(problem !== '')));
    if (round.values) assert.deepEqual(shown.values, nativeValues(round.values, utc(kStart)));
    else assert.equal(shown.shown, false, 'no values without a station');
  }
  await tab.screenshot({ path: join(artefacts, 'moon-problems.png') });
  // A clock outside the years the Moon is reckoned for.
  await typeInto(tab, 'moon-locator', 'JO60LJ');
  await typeInto(tab, 'moon-frequency', '1296');
  await tab.evaluate((ms) => window.setClock(ms), Date.parse('2101-01-01T00:00:00Z'));
  const late = await waitForMoon(tab, (panel) => panel.problems.time !== '', 'the clock\'s message');
  assert.equal(late.problems.time,
    'The clock says 2101-01-01T00:00:00Z, outside the years 1900 to 2100 the Moon is reckoned for.');
  assert.equal(late.shown, false);
  await tab.evaluate((ms) => window.setClock(ms), kStart);
  await typeInto(tab, 'moon-dx', 'FN42');
  await waitForMoon(tab, (panel) => panel.values.length === 13, 'the values again');
});

test('the Moon\'s inputs are kept across a reload, and the program runs on beside the panel', async () => {
  const { tab } = moon;
  await moon.open();
  assert.deepEqual(await tab.$$eval('#moon-inputs input', (inputs) => inputs.map((input) => input.value)),
    ['JO60LJ', '1296', 'FN42']);
  const shown = await waitForMoon(tab, (panel) => panel.values.length === 13, 'the kept inputs applied');
  assert.deepEqual(shown.values, nativeValues(kStation, utc(kStart)));
  // The screen has the keyboard; the worked example solves as ever while the panel works.
  assert.equal(await tab.evaluate(() => document.activeElement.id), 'typing');
  await tab.keyboard.press('Space');
  for (const entry of kWorked) {
    await tab.keyboard.type(entry);
    await tab.keyboard.press('Enter');
  }
  await tab.waitForFunction((text) => document.querySelectorAll('#screen .row')[17].textContent.includes(text),
    { timeout: 15000 }, kLabels[8] + ' 7.527573');
});

test('the Moon\'s panel on a phone: over the page on demand, in view, nothing to scroll', async () => {
  const { tab } = moon;
  for (const [width, height, name] of [[844, 390, 'landscape'], [390, 844, 'portrait']]) {
    await tab.setViewport({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await moon.open();
    const closed = await tab.evaluate(() => getComputedStyle(document.getElementById('moon')).display);
    assert.equal(closed, 'none', 'hidden until asked for');
    await tab.click('#moon-button');
    await waitForMoon(tab, (panel) => panel.values.length === 13, 'the values on the phone');
    const boxes = await tab.evaluate(() => {
      const box = (element) => element.getBoundingClientRect().toJSON();
      return {
        window: { width: window.innerWidth, height: window.innerHeight },
        scroll: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
        panel: box(document.getElementById('moon')),
        expanded: document.getElementById('moon-button').getAttribute('aria-expanded'),
        focus: document.activeElement.id,
      };
    });
    assert.ok(inside(boxes.panel, boxes.window), `${name}: the panel ${JSON.stringify(boxes.panel)}`);
    assert.deepEqual(boxes.scroll, boxes.window, `${name}: nothing to scroll`);
    assert.equal(boxes.expanded, 'true');
    assert.equal(boxes.focus, 'typing', 'the screen keeps the keyboard');
    await tab.screenshot({ path: join(artefacts, `moon-phone-${name}.png`) });
    await tab.click('#moon-close');
    assert.equal(await tab.evaluate(() => getComputedStyle(document.getElementById('moon')).display), 'none');
  }
  assert.deepEqual(moon.troubles, []);
  await moon.close();
  moon = null;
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
  if (moon) await moon.close();
  await chromium.close();
  server.close();
});
