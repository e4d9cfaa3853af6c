// emecalc for JavaScript and TypeScript: the exact link budget of an Earth-Moon-Earth radio
// station. The values are single-precision numbers and the solve is the emecalc program's, bit
// for bit: the same values, texts and failures.

/** The names of the nine quantities, V1 to V9, in order. */
export type QuantityName =
  | 'tx_power_w'
  | 'tx_feedline_loss_db'
  | 'tx_antenna_gain_dbi'
  | 'path_loss_db'
  | 'rx_antenna_gain_dbi'
  | 'rx_feedline_loss_db'
  | 'rx_noise_figure_db'
  | 'rx_bandwidth_hz'
  | 'snr_db';

/**
 * One value of a station: a number (rounded to single precision, to nearest), a text read as the
 * entry screen reads it ("500", ".5", "1E3", "1D3", "&HFF", "1 000"), or a BigInt, read by its
 * digits.
 */
export type Value = number | string | bigint;

/** A solved station. */
export interface Solution {
  /** The quantity solved: the last one given negative. */
  unknown: QuantityName;
  /** The nine values after the solve, each exactly a single-precision number. */
  values: Record<QuantityName, number>;
  /** The nine values as the results screen shows them ("7.527573", ".5"). */
  text: Record<QuantityName, string>;
}

/** A station that could not be solved. */
export class SolveError extends Error {
  name: 'SolveError';
  /** The report's message: "Illegal function call", "Overflow", "Division by zero". */
  error: string;
  /** Why, in the command line's words: "logarithm of a transmit power of 0 W"; "" for -1. */
  cause: string;
  /** Where the computation failed, as the report shows it: "7F76:0164"; "" for -1. */
  location: string;
  /** 5 Illegal function call, 6 Overflow, 11 Division by zero; -1 when no value is negative. */
  number: number;
}

/**
 * Solves a station: nine values, V1 to V9, the unknown negative (the last negative one when
 * there are several). Rejects with a SolveError when the station cannot be solved, a RangeError
 * for a value that does not read (or not nine values), a TypeError for what is not a value.
 */
export function solve(values: Iterable<Value>): Promise<Solution>;

/** A text read as the entry screen reads it; rejects with a RangeError when it does not read. */
export function readValue(text: string): Promise<number>;

/** A value, rounded to single precision, as the screens show it: "7.527573", ".5", "-1". */
export function formatValue(value: number): Promise<string>;

/** The names of the nine quantities. */
export function quantities(): Promise<readonly QuantityName[]>;

/** The version of the emecalc library inside. */
export function version(): Promise<string>;

/** The functions above without the promise, once the module is loaded. */
export interface Emecalc {
  /** As solve above; throws where solve rejects. */
  solve(values: Iterable<Value>): Solution;
  readValue(text: string): number;
  formatValue(value: number): string;
  readonly quantities: readonly QuantityName[];
  readonly version: string;
}

/**
 * Loads the WebAssembly module (once; each export above waits for it) and resolves to its
 * synchronous functions, for a loop over many stations.
 */
export function load(): Promise<Emecalc>;
