// The JavaScript module against the native program: packed with npm and installed from the
// tarball into a project of its own, it must give the command line's values, texts, failures and
// causes on a few thousand random stations, under node and in headless Chromium, and the
// solver's stored values bit for bit under node. The documentation's examples run from the
// installed package, and its type declarations are checked with TypeScript.
//
// Usage: node module_test.mjs NATIVE_PROGRAM MODULE_FOLDER STORED_VALUES
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import test from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, serve } from './browser.mjs';
import { generator } from './seeded_random.mjs';

const [nativeProgram, moduleFolder, storedValues] = process.argv.slice(2);
if (!nativeProgram || !moduleFolder || !storedValues) {
  console.error('usage: module_test.mjs NATIVE_PROGRAM MODULE_FOLDER STORED_VALUES');
  process.exit(2);
}
const here = new URL('.', import.meta.url).pathname;
const examples = join(here, '..', '..', 'docs', 'examples');
const worked = ['500', '1', '22', '252', '22', '.5', '.8', '50', '-1'];
const names = ['tx_power_w', 'tx_feedline_loss_db', 'tx_antenna_gain_dbi', 'path_loss_db',
  'rx_antenna_gain_dbi', 'rx_feedline_loss_db', 'rx_noise_figure_db', 'rx_bandwidth_hz', 'snr_db'];
// The error numbers of the failures, as the program's manual lists them.
const numbers = { 'Illegal function call': 5, Overflow: 6, 'Division by zero': 11 };

// ---- The package, packed and installed as a user would --------------------------------------

const project = mkdtempSync(join(tmpdir(), 'emecalc-module-'));
process.on('exit', () => rmSync(project, { recursive: true, force: true }));
const npm = (args, cwd) => execFileSync('npm', [...args, '--no-audit', '--no-fund', '--loglevel=error'],
  { cwd, encoding: 'utf8' });
const [packed] = JSON.parse(npm(['pack', '--json', '--pack-destination', project], moduleFolder));
writeFileSync(join(project, 'package.json'), JSON.stringify({ name: 'user', private: true, type: 'module' }));
npm(['install', '--offline', `./${packed.filename}`], project);
const installed = join(project, 'node_modules', 'emecalc');
const emecalc = await import(pathToFileURL(join(installed, 'index.js')));

test('the package holds the module, its types, the README and the licence', () => {
  const files = packed.files.map((file) => file.path).sort();
  assert.deepEqual(files, ['LICENSE', 'README.md', 'emecalc-core.js', 'emecalc-core.wasm',
    'index.d.ts', 'index.js', 'package.json']);
  const manifest = JSON.parse(readFileSync(join(installed, 'package.json'), 'utf8'));
  assert.equal(manifest.name, 'emecalc');
  assert.equal(manifest.type, 'module');
  assert.match(manifest.version, /^\d+\.\d+\.\d+$/);
});

// ---- One station ------------------------------------------------------------------------------

test('the worked example', async () => {
  const station = await emecalc.solve(worked);
  assert.equal(station.unknown, 'snr_db');
  assert.deepEqual(Object.keys(station.values), names);
  assert.deepEqual(Object.values(station.text), [...worked.slice(0, 8), '7.527573']);
  assert.equal(station.values.rx_noise_figure_db, Math.fround(0.8));
  assert.equal(Math.fround(station.values.snr_db), station.values.snr_db);
  assert.ok(Math.abs(station.values.snr_db - 7.527573) < 5e-7);
  assert.deepEqual(await emecalc.solve([500, 1, 22, 252, 22, 0.5, 0.8, 50, -1]), station);
  assert.deepEqual(await emecalc.solve(new Float32Array([500, 1, 22, 252, 22, 0.5, 0.8, 50, -1])), station);
  assert.deepEqual(await emecalc.quantities(), names);
});

test('a failure rejects with an Error carrying the report', async () => {
  await assert.rejects(emecalc.solve(['0', ...worked.slice(1)]), (failure) => {
    assert.ok(failure instanceof Error && failure instanceof emecalc.SolveError);
    assert.deepEqual([failure.error, failure.cause, failure.location, failure.number],
      ['Illegal function call', 'logarithm of a transmit power of 0 W', '7F76:0164', 5]);
    assert.equal(failure.message, 'Illegal function call: logarithm of a transmit power of 0 W');
    return true;
  });
  await assert.rejects(emecalc.solve([...worked.slice(0, 8), '7']), {
    name: 'SolveError', number: -1, cause: '', location: '',
    error: 'none of the nine values is negative: nothing to solve',
  });
});

test('values that are not a station are refused', async () => {
  for (const [values, kind] of [
    [worked.slice(0, 8), RangeError], [[...worked, '1'], RangeError], ['500122252', TypeError],
    [42, TypeError], [[...worked.slice(0, 2), '22x', ...worked.slice(3)], RangeError],
    [[...worked.slice(0, 2), 1e39, ...worked.slice(3)], RangeError],
    [[...worked.slice(0, 2), null, ...worked.slice(3)], TypeError],
    [[...worked.slice(0, 2), true, ...worked.slice(3)], TypeError],
  ]) {
    await assert.rejects(emecalc.solve(values), kind, JSON.stringify(values));
  }
});

test('texts read as the entry screen reads them', async () => {
  // The values worked out by hand.
  for (const [text, value] of [['500', 500], ['.5', 0.5], ['1E3', 1000], ['1D3', 1000],
    ['&HFF', 255], ['&O17', 15], ['1 000', 1000], ['  7  ', 7], ['', 0], ['5%', 5],
    ['0.1', Math.fround(0.1)], ['16777217', 16777216]]) {
    assert.equal(await emecalc.readValue(text), value, text);
  }
  for (const text of ['22x', 'abc', '1,5', '1E39', '2.5%', '1\x005', '\u00e9']) {
    await assert.rejects(emecalc.readValue(text), RangeError, text);
  }
  assert.equal((await emecalc.solve([16777217n, ...worked.slice(1)])).values.tx_power_w, 16777216);
  for (const [value, text] of [[7.527573, '7.527573'], [0.5, '.5'], [-1, '-1'], [1e20, '1E+20'],
    [0.0001, '.0001'], [1e-8, '1E-08'], [123456789, '1.234568E+08'], [Infinity, '1.#INF']]) {
    assert.equal(await emecalc.formatValue(value), text, String(value));
  }
});

// ---- Against the native program ---------------------------------------------------------------


const kTypical = [[10, 2000], [0, 3], [10, 40], [250, 254], [10, 40], [0, 2], [0.2, 3], [10, 3000], [-5, 30]];
const kEdges = ['0', '-0', '1E-38', '1E-45', '1E30', '1E38', '3.402823E+38', '&HFFFF', '&H7FFF',
  '1D20', '1E-20', '65535', '-1E38', '5%', '1 000', '&O777', '.000001', '1E+10'];

// Nine texts: mostly a station someone would have, the unknown anywhere, sometimes the edges of
// the number range, a second negative value, or none at all.
function randomStation(g) {
  const values = kTypical.map(([low, high]) => {
    const x = low + (high - low) * g.next();
    const digits = 1 + g.below(7);
    return g.next() < 0.8 ? String(Number(x.toPrecision(digits))) : x.toExponential(digits - 1);
  });
  for (let k = g.pick([0, 0, 0, 1, 2, 3]); k > 0; --k) values[g.below(9)] = g.pick(kEdges);
  if (g.next() < 0.97) values[g.below(9)] = g.pick(['-1', '-1', '-.5', '-1E3']);
  if (g.next() < 0.05) values[g.below(9)] = '-2';
  return values;
}

const g = generator(2027);
const stations = Array.from({ length: 3000 }, () => randomStation(g));
const stationFile = join(project, 'stations.csv');
writeFileSync(stationFile, stations.map((station) => station.join(',') + '\n').join(''));
const commandLine = (format) => {
  try {
    return execFileSync(nativeProgram, ['--solve', `--format=${format}`, stationFile],
      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch (failure) {
    assert.equal(failure.status, 1, `the native program's status with --format=${format}`);
    return failure.stdout;
  }
};
const csvLines = commandLine('csv').trimEnd().split('\n');
const records = commandLine('json').trimEnd().split('\n').map((line) => JSON.parse(line));
assert.equal(csvLines.length, stations.length);
assert.equal(records.length, stations.length);

// What the module gives for each station, in a form that the browser can send back too.
async function outcomes(module, list) {
  const results = [];
  for (const station of list) {
    try {
      const { unknown, values, text } = await module.solve(station);
      results.push({ unknown, values: Object.values(values), text: Object.values(text) });
    } catch (failure) {
      if (!(failure instanceof module.SolveError)) throw failure;
      const { error, cause, location, number } = failure;
      results.push({ error, cause, location, number });
    }
  }
  return results;
}

function assertAsCommandLine(results) {
  const seen = new Set();
  results.forEach((result, i) => {
    const what = `station ${i + 1}: ${stations[i].join(',')}`;
    if ('error' in result) {
      assert.ok(!('solved' in records[i]), what);
      assert.deepEqual([result.error, result.cause], [records[i].error, records[i].cause ?? ''], what);
      seen.add(result.number);
      if (result.number !== -1) {
        assert.equal(result.number, numbers[result.error], what);
        assert.match(result.location, /^[0-9A-F]{4}:[0-9A-F]{4}$/, what);
      }
      return;
    }
    assert.equal(result.unknown, records[i].solved, what);
    assert.deepEqual(result.text, csvLines[i].split(','), what);
    for (const value of result.values) assert.equal(Math.fround(value), value, what);
    seen.add(0);
  });
  // The stations meet every outcome.
  assert.deepEqual([...seen].sort((a, b) => a - b), [-1, 0, 5, 6, 11]);
}

const inNode = await outcomes(emecalc, stations);

test('3000 random stations under node, as the command line solves them', () => {
  assertAsCommandLine(inNode);
});

test('the stored values bit for bit under node', async () => {
  // Each line: the case, the nine values' bits, then the stored values with the case's value
  // last, or "fails ERROR at LOCATION".
  const { solve } = await emecalc.load();
  const bits = new Uint32Array(1);
  const single = new Float32Array(bits.buffer);
  const fromHex = (hex) => { bits[0] = Number.parseInt(hex, 16); return single[0]; };
  const toHex = (value) => { single[0] = value; return bits[0].toString(16).padStart(8, '0'); };
  let solves = 0;
  let failures = 0;
  for (const line of readFileSync(storedValues, 'utf8').trimEnd().split('\n')) {
    const [head, outcome] = line.split(' : ');
    const [caseText, ...hex] = head.split(' ');
    const station = hex.map(fromHex);
    const c = Number(caseText) - 1;
    station[c] = -1;
    const recorded = outcome.split(' ');
    ++solves;
    if (recorded[0] === 'fails') {
      ++failures;
      assert.throws(() => solve(station), (failure) =>
        failure.number === Number(recorded[1]) && failure.location === recorded[3], line);
    } else {
      // The value of the case's quantity after the solve (the solved one unless a later value
      // of a wild station is negative too).
      assert.equal(toHex(solve(station).values[names[c]]), recorded.at(-1), line);
    }
  }
  assert.ok(solves > 300000 && failures > 10000, `${solves} solves, ${failures} failures`);
});

// ---- The Moon against --moon --------------------------------------------------------------------

const moonFields = {
  azimuth_deg: (m) => m.view.azimuth_deg, elevation_deg: (m) => m.view.elevation_deg,
  declination_deg: (m) => m.view.declination_deg, distance_km: (m) => m.view.distance_km,
  path_loss_db: (m) => m.path_loss_db, doppler_hz: (m) => m.doppler_hz,
  echo_delay_s: (m) => m.echo_delay_s, dx_azimuth_deg: (m) => m.dx_view.azimuth_deg,
  dx_elevation_deg: (m) => m.dx_view.elevation_deg, dx_distance_km: (m) => m.dx_view.distance_km,
  dx_path_loss_db: (m) => m.dx_path_loss_db, dx_doppler_hz: (m) => m.dx_doppler_hz,
};
// --moon's JSON lines with every number kept as the text the program wrote.
const moonRows = (args) => execFileSync(nativeProgram, ['--moon', '--format=json', ...args], { encoding: 'utf8' })
  .trimEnd().split('\n').filter((line) => line !== '')
  .map((line) => JSON.parse(line.replace(/: (-?[0-9.]+)/g, ': "$1"')));
// The value with as many decimals as the program's text has.
const shown = (value, like) => value.toFixed(like.includes('.') ? like.split('.')[1].length : 0);
const isoSeconds = (date) => date.toISOString().replace(/\.\d{3}Z$/, 'Z');

const moonCases = (() => {
  const m = generator(1969);
  const position = () => [(m.next() * 179.8 - 89.9).toFixed(4), (m.next() * 359.8 - 179.9).toFixed(4),
    (m.next() * 3000).toFixed(0)].join(',');
  return Array.from({ length: 12 }, (_, i) => ({
    here: position(), there: i % 2 ? position() : null, frequency: m.pick([50, 144, 432, 1296, 10368]),
    start: new Date(Date.UTC(1900, 0, 1) + Math.floor(m.next() * 200 * 365 * 86400) * 1000),
  }));
})();

test('the Moon under node as --moon gives it, to the digits it writes', async () => {
  const compared = new Set();
  for (const { here, there, frequency, start } of moonCases) {
    const end = new Date(start.getTime() + 20 * 3600 * 1000);
    const args = ['--position', here, '--frequency', String(frequency), '--from', isoSeconds(start),
      '--to', isoSeconds(end), '--step', '47m', ...(there ? ['--dx-position', there] : [])];
    const rows = moonRows(args);
    assert.equal(rows.length, 26);
    const station = here.split(',').map(Number);
    const dx = there ? there.split(',').map(Number) : undefined;
    for (const row of rows) {
      const seen = await emecalc.moon(station, row.time_utc, frequency, dx);
      assert.equal(isoSeconds(seen.time), row.time_utc);
      assert.equal(seen.dx_view === null, dx === undefined);
      for (const [name, text] of Object.entries(row)) {
        if (name === 'time_utc') continue;
        assert.equal(shown(moonFields[name](seen), text), text, `${args.join(' ')} at ${row.time_utc}: ${name}`);
        compared.add(name);
      }
    }
  }
  assert.deepEqual([...compared].sort(), Object.keys(moonFields).sort());
});

test('the Moon\'s windows under node as --moon --windows gives them', async () => {
  for (const [args, station, dx, elevation] of [
    [['--locator', 'JO60LJ'], 'JO60LJ', undefined, 10],
    [['--locator', 'JO60LJ', '--dx', 'FN42'], 'jo60lj', 'FN42', 0],
    [['--position', '-33.9,18.4,50', '--dx', 'QF22'], [-33.9, 18.4, 50], 'QF22', 5],
  ]) {
    const rows = moonRows([...args, '--windows', '--min-elevation', String(elevation),
      '--from', '2027-01-03T00:00Z', '--to', '2027-01-17T00:00Z']);
    assert.ok(rows.length > 0, args.join(' '));
    const windows = await emecalc.moonWindows(station, new Date('2027-01-03T00:00:00Z'),
      '2027-01-17T00:00Z', elevation, dx);
    assert.deepEqual(windows.map(({ start, end }) => [isoSeconds(start), isoSeconds(end)]),
      rows.map((row) => [row.start_utc, row.end_utc]), args.join(' '));
  }
});

test('the Moon refuses what is outside its ranges', async () => {
  assert.deepEqual(await emecalc.readLocator('JO60'), { latitude_deg: 50.5, longitude_deg: 13, height_m: 0 });
  for (const [call, kind] of [
    [() => emecalc.moon([91, 0], '2027-01-03T20:00Z', 1296), RangeError],
    [() => emecalc.moon([0, 181, 0], '2027-01-03T20:00Z', 1296), RangeError],
    [() => emecalc.moon('JO60', '2027-01-03T20:00Z', 0), RangeError],
    [() => emecalc.moon('JO60', '1899-12-31T23:59:59Z', 1296), RangeError],
    [() => emecalc.moon('JO60', '2027-02-30T00:00Z', 1296), RangeError],
    [() => emecalc.moon('JO60', new Date(Number.NaN), 1296), RangeError],
    [() => emecalc.moon('XX99', '2027-01-03T20:00Z', 1296), RangeError],
    [() => emecalc.moon('JO60', 1798574400, 1296), TypeError],
    [() => emecalc.moon({ latitude_deg: '50', longitude_deg: 13 }, '2027-01-03T20:00Z', 1296), TypeError],
    [() => emecalc.moonWindows('JO60', '2027-01-04T00:00Z', '2027-01-03T00:00Z'), RangeError],
  ]) {
    await assert.rejects(call(), kind, String(call));
  }
});

// ---- The examples and the types ---------------------------------------------------------------

test('the documentation shows the examples as they are', () => {
  const documentation = readFileSync(join(examples, '..', 'modules.md'), 'utf8');
  for (const [file, language] of [['node_example.mjs', 'js'], ['page_example.html', 'html']]) {
    const text = readFileSync(join(examples, file), 'utf8');
    assert.ok(documentation.includes('```' + language + '\n' + text + '```'), file);
  }
});

test('the node example runs from the installed package', () => {
  copyFileSync(join(examples, 'node_example.mjs'), join(project, 'node_example.mjs'));
  const lines = execFileSync(process.execPath, ['node_example.mjs'], { cwd: project, encoding: 'utf8' })
    .trimEnd().split('\n');
  const [row] = moonRows(['--locator', 'JO60lj', '--at', '2027-01-03T20:00Z', '--frequency', '1296']);
  assert.deepEqual(lines, ['signal-to-noise ratio: 7.527573 dB',
    'Illegal function call at 7F76:0164: logarithm of a transmit power of 0 W',
    `Moon: elevation ${row.elevation_deg} deg, path loss ${row.path_loss_db} dB`]);
});

test('the type declarations hold for a TypeScript user', () => {
  copyFileSync(join(here, 'module_types.ts'), join(project, 'module_types.ts'));
  writeFileSync(join(project, 'tsconfig.json'), JSON.stringify({
    compilerOptions: { strict: true, noEmit: true, target: 'es2022', module: 'node16',
      moduleResolution: 'node16', lib: ['es2022', 'dom'], types: [] },
    files: ['module_types.ts'],
  }));
  execFileSync('tsc', ['-p', 'tsconfig.json'], { cwd: project, encoding: 'utf8' });
});

test('in headless Chromium: the page example, and the random stations as under node', async () => {
  copyFileSync(join(examples, 'page_example.html'), join(project, 'index.html'));
  const server = await serve(project);
  const chromium = await launchChromium();
  try {
    const page = await chromium.browser.newPage();
    const complaints = [];
    page.on('pageerror', (error) => complaints.push(String(error)));
    // A browser asks for the site's icon by itself; the example has none.
    page.on('response', (response) => {
      if (response.status() >= 400 && !response.url().endsWith('/favicon.ico')) {
        complaints.push(`${response.status()} ${response.url()}`);
      }
    });
    page.on('console', (message) => {
      if (message.type() === 'error' && !message.text().startsWith('Failed to load resource')) {
        complaints.push(message.text());
      }
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => document.querySelector('#answer').textContent !== '…');
    assert.equal(await page.$eval('#answer', (answer) => answer.textContent),
      'signal-to-noise ratio: 7.527573 dB');
    const inBrowser = await page.evaluate(async (list) => {
      const module = await import('./node_modules/emecalc/index.js');
      const results = [];
      for (const station of list) {
        try {
          const { unknown, values, text } = await module.solve(station);
          results.push({ unknown, values: Object.values(values), text: Object.values(text) });
        } catch (failure) {
          const { error, cause, location, number } = failure;
          results.push({ error, cause, location, number });
        }
      }
      return results;
    }, stations);
    assertAsCommandLine(inBrowser);
    assert.deepEqual(inBrowser, inNode);
    // The Moon in the browser is the Moon under node, to the last bit.
    const moonIn = async (module, cases) => {
      const results = [];
      for (const { here, there, frequency, start } of cases) {
        const seen = await module.moon(here.split(',').map(Number), start, frequency,
          there ? there.split(',').map(Number) : undefined);
        results.push({ ...seen, time: seen.time.getTime() });
      }
      results.push((await module.moonWindows('JO60LJ', '2027-01-03T00:00Z', '2027-01-10T00:00Z', 10, 'FN42'))
        .map(({ start, end }) => [start.getTime(), end.getTime()]));
      return results;
    };
    const cases = moonCases.map((c) => ({ ...c, start: c.start.toISOString() }));
    const moonInBrowser = await page.evaluate(async (list, source) => {
      const module = await import('./node_modules/emecalc/index.js');
      return (0, eval)(source)(module, list);  // eslint-disable-line no-eval
    }, cases, moonIn.toString());
    assert.deepEqual(moonInBrowser, await moonIn(emecalc, cases));
    assert.deepEqual(complaints, []);
  } finally {
    await chromium.close();
    server.close();
  }
});
