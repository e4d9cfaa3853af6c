// emecalc for JavaScript: the exact link budget of an Earth-Moon-Earth radio station, solved by
// the program's own code compiled to WebAssembly. Works in node (18 and later) and in browsers.
//
//   import { solve } from 'emecalc';
//   const station = await solve([500, 1, 22, 252, 22, '.5', '.8', 50, -1]);
//   station.text.snr_db  // '7.527573'
//
// index.d.ts documents every export.
import createEmecalcCore from './emecalc-core.js';

const kQuantities = 9;
const kNothingToSolve = 'none of the nine values is negative: nothing to solve';
const kOutOfMemory = -5;

// A station that could not be solved: the report's message (error), the command line's cause,
// the location the report shows, and the error number (-1 when no value is negative).
export class SolveError extends Error {
  constructor(error, cause, location, number) {
    super(cause ? `${error}: ${cause}` : error);
    this.name = 'SolveError';
    this.error = error;
    this.cause = cause;
    this.location = location;
    this.number = number;
  }
}

// The .wasm beside this file, as bytes: read from the disk under node, fetched elsewhere.
async function wasmBytes() {
  const url = new URL('./emecalc-core.wasm', import.meta.url);
  if (url.protocol === 'file:' && typeof process === 'object' && process.versions?.node) {
    const { readFile } = await import(/* webpackIgnore: true */ /* @vite-ignore */ 'node:fs/promises');
    return readFile(url);
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`emecalc: cannot load ${url}: ${response.status}`);
  return response.arrayBuffer();
}

// The synchronous interface over one instance of the module.
function interfaceOf(core) {
  const field = (n) => core._emecalc_module_solution_layout(n);
  const layout = { size: field(0), value: field(1), unknown: field(2), error: field(3),
    location: field(4), message: field(5), cause: field(6) };
  const solution = core._malloc(layout.size);
  const station = core._malloc(4 * kQuantities);
  const number = core._malloc(4);
  const kTextSize = 32;
  const formatted = core._malloc(kTextSize);
  let input = { at: 0, size: 0 };
  const quantities = Object.freeze(
    Array.from({ length: kQuantities }, (_, i) => core.UTF8ToString(core._emecalc_quantity_name(i))));
  const version = core.UTF8ToString(core._emecalc_version());

  // The text as a C text in the module's memory (good until the next call), or 0 for a text
  // that holds a NUL, which would end it early and so is none of the forms read.
  const cText = (text) => {
    if (text.includes('\0')) return 0;
    const size = core.lengthBytesUTF8(text) + 1;
    if (size > input.size) {
      core._free(input.at);
      input = { at: core._malloc(size), size };
    }
    core.stringToUTF8(text, input.at, size);
    return input.at;
  };
  // A text as the entry screen reads it, or the error number (6 or 13) when it does not read.
  const readText = (text) => {
    const at = cText(text);
    if (at === 0) return { status: 13 };
    const status = core._emecalc_read_value(at, number);
    return { status, value: core.HEAPF32[number >> 2] };
  };
  const named = (position) => (position === 0 ? '' : `value ${position} `);
  const readValue = (text, position = 0) => {
    if (typeof text !== 'string') throw new TypeError(`${named(position)}is not a text`);
    const { status, value } = readText(text);
    if (status === 0) return value;
    const shown = named(position) + JSON.stringify(text);
    throw new RangeError(status === 6 ? `${shown}: Overflow` : `${shown} is not a number`);
  };
  // One value of a station: a text read as the entry screen reads it, a number rounded to
  // single precision, a BigInt by its digits.
  const valueOf = (value, position) => {
    if (typeof value === 'string') return readValue(value, position);
    if (typeof value === 'bigint') return readValue(value.toString(), position);
    if (typeof value !== 'number') {
      throw new TypeError(`${named(position)}(${String(value)}) is neither a number nor a text`);
    }
    const single = Math.fround(value);
    if (!Number.isFinite(single) && Number.isFinite(value)) {
      throw new RangeError(`${named(position)}(${value}): Overflow`);
    }
    return single;
  };
  // The screens' text without the blank that stands for a plus sign, as the command line writes it.
  const formatValue = (value) => {
    const length = core._emecalc_format_value(Math.fround(value), formatted, kTextSize);
    const blank = core.HEAPU8[formatted] === 0x20 ? 1 : 0;
    return core.UTF8ToString(formatted + blank, length - blank);
  };
  const solve = (values) => {
    if (typeof values === 'string' || !(Symbol.iterator in Object(values))) {
      throw new TypeError('a station is nine values, V1 to V9');
    }
    const given = Array.from(values);
    if (given.length !== kQuantities) throw new RangeError('a station is nine values, V1 to V9');
    const read = given.map((value, i) => valueOf(value, i + 1));
    core.HEAPF32.set(read, station >> 2);
    const error = core._emecalc_solve(station, solution);
    if (error === -1) throw new SolveError(kNothingToSolve, '', '', -1);
    if (error !== 0) {
      throw new SolveError(core.UTF8ToString(solution + layout.message),
        core.UTF8ToString(solution + layout.cause), core.UTF8ToString(solution + layout.location),
        error);
    }
    const solved = core.HEAPF32.subarray((solution + layout.value) >> 2,
      ((solution + layout.value) >> 2) + kQuantities);
    const result = { unknown: quantities[core.HEAP32[(solution + layout.unknown) >> 2]],
      values: {}, text: {} };
    for (let i = 0; i < kQuantities; ++i) {
      result.values[quantities[i]] = solved[i];
      result.text[quantities[i]] = formatValue(solved[i]);
    }
    return result;
  };

  // ---- The Moon ----
  // Doubles in the module's memory: a station, a DX station, a result of 15, a time of two.
  const doubles = core._malloc(8 * 23);
  const at = { station: doubles, dx: doubles + 24, out: doubles + 48, time: doubles + 168 };
  const f64 = (pointer, count) => Array.from(core.HEAPF64.subarray(pointer >> 3, (pointer >> 3) + count));
  const kOutOfRange = 'a station, the frequency, the elevation or a time is outside its range: '
    + 'latitude -90 to 90, longitude -180 to 180, a finite height, a positive frequency, an '
    + 'elevation of -90 to 90, the years 1900 to 2100, the start not after the end';
  const check = (status) => {
    if (status === kOutOfMemory) throw new RangeError('emecalc: no memory for the search');
    if (status !== 0) throw new RangeError(kOutOfRange);
  };
  const readLocator = (locator) => {
    if (typeof locator !== 'string') throw new TypeError('a locator is a text');
    const text = cText(locator);
    if (text === 0 || core._emecalc_module_read_locator(text, at.out) !== 0) {
      throw new RangeError(`${JSON.stringify(locator)} is not a Maidenhead locator of 4, 6 or 8 characters`);
    }
    const [latitude_deg, longitude_deg, height_m] = f64(at.out, 3);
    return { latitude_deg, longitude_deg, height_m };
  };
  // Writes a station (a locator, { latitude_deg, longitude_deg, height_m } or
  // [latitude, longitude, height]) into the module's memory at the pointer.
  const writeStation = (station, pointer) => {
    let place = station;
    if (typeof station === 'string') place = readLocator(station);
    else if (Array.isArray(station)) {
      if (station.length !== 2 && station.length !== 3) {
        throw new RangeError('a station is [latitude, longitude] or [latitude, longitude, height]');
      }
      place = { latitude_deg: station[0], longitude_deg: station[1], height_m: station[2] ?? 0 };
    } else if (station === null || typeof station !== 'object') {
      throw new TypeError('a station is a locator, [latitude, longitude, height] or '
        + '{ latitude_deg, longitude_deg, height_m }');
    }
    const values = [place.latitude_deg, place.longitude_deg, place.height_m ?? 0];
    if (!values.every((value) => typeof value === 'number')) throw new TypeError('a station\'s place is numbers');
    core.HEAPF64.set(values, pointer >> 3);
    return pointer;
  };
  // A time (a Date, or an ISO text of UTC as --at reads it) as POSIX seconds and nanoseconds.
  const timeOf = (time) => {
    if (typeof time === 'string') {
      const text = cText(time);
      const status = text === 0 ? -4 : core._emecalc_module_read_time(text, at.time);
      if (status === -3) throw new RangeError(`${JSON.stringify(time)} lies outside the years 1900 to 2100`);
      if (status !== 0) throw new RangeError(`${JSON.stringify(time)} is not a UTC time such as 2027-01-03T20:00Z`);
      return f64(at.time, 2);
    }
    if (!(time instanceof Date)) throw new TypeError('a time is a Date or an ISO text of UTC');
    const milliseconds = time.getTime();
    if (Number.isNaN(milliseconds)) throw new RangeError('the Date is not a valid time');
    const seconds = Math.floor(milliseconds / 1000);
    return [seconds, (milliseconds - seconds * 1000) * 1e6];
  };
  // The instant as a Date, to the millisecond below it.
  const dateOf = (seconds, nanoseconds) => new Date(seconds * 1000 + Math.floor(nanoseconds / 1e6));
  const viewOf = (values) => {
    const [azimuth_deg, elevation_deg, declination_deg, distance_km, range_rate_m_s] = values;
    return { azimuth_deg, elevation_deg, declination_deg, distance_km, range_rate_m_s };
  };
  const moon = (station, time, frequencyMhz, dx) => {
    const here = writeStation(station, at.station);
    const there = dx === undefined || dx === null ? 0 : writeStation(dx, at.dx);
    if (typeof frequencyMhz !== 'number') throw new TypeError('the frequency is a number of MHz');
    const [seconds, nanoseconds] = timeOf(time);
    check(core._emecalc_module_moon_at(here, there, frequencyMhz, seconds, nanoseconds, at.out));
    const out = f64(at.out, 15);
    return {
      time: dateOf(seconds, nanoseconds), view: viewOf(out.slice(0, 5)),
      dx_view: there ? viewOf(out.slice(5, 10)) : null, path_loss_db: out[10], doppler_hz: out[11],
      echo_delay_s: out[12], dx_path_loss_db: there ? out[13] : null, dx_doppler_hz: there ? out[14] : null,
    };
  };
  const moonWindows = (station, start, end, minimumElevationDeg = 0, dx = undefined) => {
    const here = writeStation(station, at.station);
    const there = dx === undefined || dx === null ? 0 : writeStation(dx, at.dx);
    if (typeof minimumElevationDeg !== 'number') throw new TypeError('the elevation is a number of degrees');
    const [from, fromNanoseconds] = timeOf(start);
    const [to, toNanoseconds] = timeOf(end);
    const count = core._malloc(4);
    // About one window a day, and room to spare; a longer list is asked for again whole.
    let capacity = Math.min(Math.max(0, Math.ceil((to - from) / 86400)) + 4, 1 << 20);
    try {
      for (;;) {
        const out = core._malloc(32 * capacity);
        try {
          check(core._emecalc_module_moon_windows(here, there, from, fromNanoseconds, to,
            toNanoseconds, minimumElevationDeg, out, capacity, count));
          const found = core.HEAP32[count >> 2];
          if (found <= capacity) {
            const edges = f64(out, 4 * found);
            return Array.from({ length: found }, (_, i) => ({
              start: dateOf(edges[4 * i], edges[4 * i + 1]), end: dateOf(edges[4 * i + 2], edges[4 * i + 3]),
            }));
          }
          capacity = found;
        } finally {
          core._free(out);
        }
      }
    } finally {
      core._free(count);
    }
  };

  return Object.freeze({ solve, readValue: (text) => readValue(text), formatValue, quantities,
    version, moon, moonWindows, readLocator });
}

let loading = null;

// The module, loaded once: resolves to { solve, readValue, formatValue, quantities, version,
// moon, moonWindows, readLocator }, the same functions as the exports below, but synchronous.
export function load() {
  if (loading === null) {
    loading = wasmBytes()
      .then((wasmBinary) => createEmecalcCore({ wasmBinary }))
      .then(interfaceOf);
    loading.catch(() => { loading = null; });  // a failed load is tried again on the next call
  }
  return loading;
}

export async function solve(values) { return (await load()).solve(values); }
export async function readValue(text) { return (await load()).readValue(text); }
export async function formatValue(value) { return (await load()).formatValue(value); }
export async function quantities() { return (await load()).quantities; }
export async function version() { return (await load()).version; }
export async function moon(station, time, frequencyMhz, dx) {
  return (await load()).moon(station, time, frequencyMhz, dx);
}
export async function moonWindows(station, start, end, minimumElevationDeg, dx) {
  return (await load()).moonWindows(station, start, end, minimumElevationDeg, dx);
}
export async function readLocator(locator) { return (await load()).readLocator(locator); }
