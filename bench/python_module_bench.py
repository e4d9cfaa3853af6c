"""The Python module against the program on the same stations: solve_many on a million
stations as a whole, and emecalc --solve on them as a file with its output to /dev/null; and
the cost of one call of solve. Prints a Markdown table (medians of the runs).

    python_module_bench.py EMECALC STATION_FILES [--stations N] [--runs N] [--folder DIR]

STATION_FILES is bench/station_files, which writes the batch benchmark's files: the ratio
unknown on every line, and the unknown in each of the nine columns in turn. Before timing, the
array's solved values are checked against the program's output on a sample of the lines.
"""

import argparse
import statistics
import subprocess
import time
from pathlib import Path

import numpy as np

import emecalc

WORKED = [500, 1, 22, 252, 22, 0.5, 0.8, 50, -1]
FAILING = [0, 1, 22, 252, 22, 0.5, 0.8, 50, -1]


def seconds(action, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def stations_of(path: Path) -> np.ndarray:
    """The file's stations, each value read as the program reads it."""
    rows = [[emecalc.read_value(text) for text in line.split(",")]
            for line in path.read_text().splitlines()]
    return np.array(rows, dtype=np.float32)


def check(program: str, path: Path, solved: np.ndarray, errors: np.ndarray) -> None:
    """The solved values as the program's output shows them, on every 100th line."""
    output = subprocess.run([program, "--solve", path], capture_output=True, text=True,
                            check=True).stdout.splitlines()
    for row in range(0, len(output), 100):
        assert errors[row] == 0, (row, output[row])
        mine = ",".join(emecalc.format_value(value) for value in solved[row].tolist())
        assert mine == output[row], (row, mine, output[row])


def per_call(values, calls=100_000, runs=5):
    """Microseconds of one solve, the failure raised and caught included."""
    def loop():
        for _ in range(calls):
            try:
                emecalc.solve(values)
            except emecalc.SolveError:
                pass
    return seconds(loop, runs) / calls * 1e6


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("station_files")
    parser.add_argument("--stations", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--folder", default="build/bench")
    arguments = parser.parse_args()
    folder = Path(arguments.folder)
    folder.mkdir(parents=True, exist_ok=True)

    print("| stations | emecalc --solve FILE >/dev/null | solve_many(array) | "
          "solve_many against the program |")
    print("|---|---|---|---|")
    for kind, what in [("ratio", "the benchmark's file (ratio unknown)"),
                       ("mixed", "mixed unknowns")]:
        path = folder / f"python-{kind}.csv"
        with path.open("w") as file:
            subprocess.run([arguments.station_files, kind, str(arguments.stations), "12"],
                           stdout=file, check=True)
        stations = stations_of(path)
        solved, errors = emecalc.solve_many(stations)
        check(arguments.program, path, solved, errors)
        with open("/dev/null", "w") as null:
            program = seconds(lambda: subprocess.run([arguments.program, "--solve", path],
                                                     stdout=null, check=True), arguments.runs)
        array = seconds(lambda: emecalc.solve_many(stations), arguments.runs)
        print(f"| {what}, {len(stations):,} | {program:.3f} s | {array:.3f} s | "
              f"{program / array:.2f} x as fast |")
    print()
    print("| one call of emecalc.solve | microseconds (median) |")
    print("|---|---|")
    print(f"| the worked example, nine numbers | {per_call(WORKED):.2f} |")
    print(f"| the worked example, nine texts | {per_call([str(v) for v in WORKED]):.2f} |")
    print(f"| a failure, SolveError raised and caught | {per_call(FAILING):.2f} |")


if __name__ == "__main__":
    main()
