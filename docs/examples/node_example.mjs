// emecalc from node: one station, one that cannot be solved, and the Moon.
import { moon, solve, SolveError } from 'emecalc';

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

// The Moon seen from JO60lj, and the path loss of an echo at 1296 MHz.
const seen = await moon('JO60lj', '2027-01-03T20:00Z', 1296);
console.log(`Moon: elevation ${seen.view.elevation_deg.toFixed(3)} deg, path loss ${seen.path_loss_db.toFixed(4)} dB`);
