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

  // A text as the entry screen reads it, or the error number (6 or 13) when it does not read.
  const readText = (text) => {
    if (text.includes('\0')) return { status: 13 };
    const size = core.lengthBytesUTF8(text) + 1;
    if (size > input.size) {
      core._free(input.at);
      input = { at: core._malloc(size), size };
    }
    core.stringToUTF8(text, input.at, size);
    const status = core._emecalc_read_value(input.at, number);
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
  return Object.freeze({ solve, readValue: (text) => readValue(text), formatValue, quantities,
    version });
}

let loading = null;

// The module, loaded once: resolves to { solve, readValue, formatValue, quantities, version },
// the same functions as the exports below, but synchronous.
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
