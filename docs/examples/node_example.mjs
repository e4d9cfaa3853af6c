// emecalc from node: one station, and one that cannot be solved.
import { solve, SolveError } from 'emecalc';

// The worked example: -1 marks the unknown, here the signal-to-noise ratio.
const station = await solve([500, 1, 22, 252, 22, '.5', '.8', 50, -1]);
console.log(`signal-to-noise ratio: ${station.text.snr_db} dB`);

// A station that cannot be solved rejects with the program's report.
try {
  await solve([0, 1, 22, 252, 22, '.5', '.8', 50, -1]);
} catch (failure) {
  if (!(failure instanceof SolveError)) throw failure;
  console.log(`${failure.error} at ${failure.location}: ${failure.cause}`);
}
