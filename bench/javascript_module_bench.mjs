// The cost of one call of the JavaScript module's solve under node: awaited, and through the
// synchronous interface of load(), on the worked example and on a failure. Prints a Markdown
// table (medians of the runs).
//
//   node javascript_module_bench.mjs MODULE_FOLDER [CALLS]
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [folder, callsText = '100000'] = process.argv.slice(2);
if (!folder) {
  console.error('usage: javascript_module_bench.mjs MODULE_FOLDER [CALLS]');
  process.exit(2);
}
const emecalc = await import(pathToFileURL(join(resolve(folder), 'index.js')));
const synchronous = await emecalc.load();
const calls = Number(callsText);
const worked = [500, 1, 22, 252, 22, 0.5, 0.8, 50, -1];
const failing = [0, 1, 22, 252, 22, 0.5, 0.8, 50, -1];

async function microseconds(call, runs = 5) {
  const times = [];
  for (let run = 0; run < runs; ++run) {
    const start = performance.now();
    for (let i = 0; i < calls; ++i) {
      try {
        await call();
      } catch (failure) {
        if (!(failure instanceof emecalc.SolveError)) throw failure;
      }
    }
    times.push(((performance.now() - start) * 1000) / calls);
  }
  return times.sort((a, b) => a - b)[Math.floor(runs / 2)];
}

const rows = [
  ['await solve(), the worked example', () => emecalc.solve(worked)],
  ['await solve(), a failure rejected and caught', () => emecalc.solve(failing)],
  ['solve() of load(), the worked example', () => synchronous.solve(worked)],
  ['solve() of load(), nine texts', () => synchronous.solve(worked.map(String))],
  ['solve() of load(), a failure thrown and caught', () => synchronous.solve(failing)],
];
console.log(`| one call of the JavaScript module's solve, node ${process.versions.node} | microseconds (median) |`);
console.log('|---|---|');
for (const [what, call] of rows) console.log(`| ${what} | ${(await microseconds(call)).toFixed(2)} |`);
