// A TypeScript user of the module: compiled (not run) against its declarations under strict
// checks. The lines marked @ts-expect-error must fail to compile, or the declarations are too
// loose.
import { load, moon, moonWindows, readLocator, readValue, solve, SolveError, type Moon,
  type MoonWindow, type QuantityName, type Solution, type Station } from 'emecalc';

const station: Solution = await solve([500, 1, 22, 252, 22, '.5', '.8', 50n, -1]);
const unknown: QuantityName = station.unknown;
const ratio: number = station.values.snr_db;
const shown: string = station.text[unknown];
const power: number = await readValue('&HFF');

try {
  await solve(new Float32Array(9));
} catch (failure) {
  if (failure instanceof SolveError) {
    const report: [string, string, string, number] =
      [failure.error, failure.cause, failure.location, failure.number];
    console.log(report);
  }
}

const emecalc = await load();
const many: Solution[] = [1, 2, 3].map((k) => emecalc.solve([k, 1, 22, 252, 22, 0.5, 0.8, 50, -1]));
console.log(ratio, shown, power, many.length, emecalc.quantities.length, emecalc.version);

// @ts-expect-error: a station is values, not an object
await solve({ tx_power_w: 500 });
// @ts-expect-error: no such quantity
console.log(station.values.tx_power_dbw);
// @ts-expect-error: a value is no boolean
await solve([true, 1, 22, 252, 22, 0.5, 0.8, 50, -1]);

const seen: Moon = await moon('JO60lj', new Date('2027-01-03T20:00:00Z'), 1296, [42.5, -71, 0]);
const distance: number = seen.view.distance_km;
const dxLoss: number | null = seen.dx_path_loss_db;
const windows: MoonWindow[] = await moonWindows({ latitude_deg: 50, longitude_deg: 13 },
  '2027-01-03T00:00Z', '2027-01-04T00:00Z', 10);
const first: Date | undefined = windows[0]?.start;
const place: Station = await readLocator('FN42');
console.log(distance, dxLoss, first, place.height_m);
// @ts-expect-error: a time is a Date or a text, not a number
await moon('JO60lj', 1798574400, 1296);
