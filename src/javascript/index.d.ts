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

/** A place on the Earth: geodetic on the WGS84 ellipsoid, north and east positive. */
export interface Station {
  latitude_deg: number;
  longitude_deg: number;
  height_m: number;
}

/**
 * A station as the Moon's functions take it: a Maidenhead locator of 4, 6 or 8 characters
 * ("JO60lj", the centre of its square), a Station (height_m may be left out: 0), or
 * [latitude, longitude] or [latitude, longitude, height].
 */
export type StationLike =
  | string
  | { latitude_deg: number; longitude_deg: number; height_m?: number }
  | readonly [number, number]
  | readonly [number, number, number];

/** A time: a Date, or an ISO text of UTC as the program's --at reads it ("2027-01-03T20:00Z"). */
export type TimeLike = Date | string;

/** The Moon seen from one station (geometric: no refraction). */
export interface MoonView {
  /** From true north through east, 0 to 360. */
  azimuth_deg: number;
  /** Of the Moon's centre above the horizon. */
  elevation_deg: number;
  /** Geocentric, of the true equator of the date. */
  declination_deg: number;
  /** From the station to the Moon's centre. */
  distance_km: number;
  /** The rate of change of that distance, positive receding. */
  range_rate_m_s: number;
}

/** The Moon for a station (and a DX station) on a frequency at one time, as --moon gives it. */
export interface Moon {
  time: Date;
  view: MoonView;
  /** From the DX station; null without one. */
  dx_view: MoonView | null;
  /** Of the station's own echo. */
  path_loss_db: number;
  /** Of the station's own echo. */
  doppler_hz: number;
  echo_delay_s: number;
  /** Of the path from one station to the other; null without a DX station. */
  dx_path_loss_db: number | null;
  /** Of one station's signal heard at the other; null without a DX station. */
  dx_doppler_hz: number | null;
}

/** A span in which the Moon stands high enough at every station: its first and last whole
 * second, or the search's start or end when it was open then. */
export interface MoonWindow {
  start: Date;
  end: Date;
}

/**
 * The Moon for the station at the time, with the path loss and Doppler shift of the frequency
 * in MHz; with dx, also as seen from the DX station and for the path between them. Rejects with
 * a RangeError for a station, frequency or time outside its range (the years 1900 to 2100).
 */
export function moon(station: StationLike, time: TimeLike, frequencyMhz: number,
  dx?: StationLike | null): Promise<Moon>;

/**
 * The spans from start to end in which the Moon's centre stands at least minimumElevationDeg
 * (default 0) high at the station, and at dx too, in order; none is missed, however short.
 */
export function moonWindows(station: StationLike, start: TimeLike, end: TimeLike,
  minimumElevationDeg?: number, dx?: StationLike | null): Promise<MoonWindow[]>;

/** The centre of a Maidenhead locator's square, at height 0. */
export function readLocator(locator: string): Promise<Station>;

/** The functions above without the promise, once the module is loaded. */
export interface Emecalc {
  /** As solve above; throws where solve rejects. */
  solve(values: Iterable<Value>): Solution;
  readValue(text: string): number;
  formatValue(value: number): string;
  readonly quantities: readonly QuantityName[];
  readonly version: string;
  moon(station: StationLike, time: TimeLike, frequencyMhz: number, dx?: StationLike | null): Moon;
  moonWindows(station: StationLike, start: TimeLike, end: TimeLike, minimumElevationDeg?: number,
    dx?: StationLike | null): MoonWindow[];
  readLocator(locator: string): Station;
}

/**
 * Loads the WebAssembly module (once; each export above waits for it) and resolves to its
 * synchronous functions, for a loop over many stations.
 */
export function load(): Promise<Emecalc>;
