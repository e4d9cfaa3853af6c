"""The Python module against the native program: the same values, texts, failures and causes
on a few thousand random stations, and the solver's stored values bit for bit."""

import json
import math
import pickle
import random
import struct
import subprocess
import sys
import threading
from pathlib import Path

import numpy as np
import pytest

import emecalc

WORKED = ["500", "1", "22", "252", "22", ".5", ".8", "50", "-1"]
NAMES = (
    "tx_power_w", "tx_feedline_loss_db", "tx_antenna_gain_dbi", "path_loss_db",
    "rx_antenna_gain_dbi", "rx_feedline_loss_db", "rx_noise_figure_db", "rx_bandwidth_hz",
    "snr_db",
)
# The error numbers of the failures, as the program's manual lists them.
NUMBERS = {"Illegal function call": 5, "Overflow": 6, "Division by zero": 11}


def single(x: float) -> float:
    """x rounded to single precision, as a Python float."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x: float) -> int:
    return struct.unpack("<I", struct.pack("<f", x))[0]


# ---- One station ------------------------------------------------------------------------------


def test_worked_example():
    station = emecalc.solve(WORKED)
    assert station.unknown == "snr_db"
    assert list(station.values) == list(NAMES) == list(emecalc.QUANTITIES)
    assert station.text == dict(zip(NAMES, WORKED[:8] + ["7.527573"]))
    assert station.values["rx_noise_figure_db"] == single(0.8)
    assert station.values["snr_db"] == single(station.values["snr_db"])
    assert abs(station.values["snr_db"] - 7.527573) < 5e-7
    # Numbers give the same station as their texts.
    assert emecalc.solve([500, 1, 22, 252, 22, 0.5, 0.8, 50, -1]) == station
    assert emecalc.solve(np.array([500, 1, 22, 252, 22, 0.5, 0.8, 50, -1], np.float32)) == station
    assert emecalc.solve(value for value in WORKED) == station


def test_failure_carries_message_cause_location_and_number():
    with pytest.raises(emecalc.SolveError) as raised:
        emecalc.solve(["0"] + WORKED[1:])
    failure = raised.value
    assert (failure.error, failure.cause, failure.location, failure.number) == (
        "Illegal function call", "logarithm of a transmit power of 0 W", "7F76:0164", 5)
    assert str(failure) == "Illegal function call: logarithm of a transmit power of 0 W"
    copy = pickle.loads(pickle.dumps(failure))
    assert (copy.error, copy.cause, copy.location, copy.number) == (
        failure.error, failure.cause, failure.location, failure.number)


def test_a_station_without_a_negative_value_is_refused():
    with pytest.raises(emecalc.SolveError) as raised:
        emecalc.solve(WORKED[:8] + ["7"])
    assert raised.value.number == -1
    assert raised.value.error == "none of the nine values is negative: nothing to solve"
    assert (raised.value.cause, raised.value.location) == ("", "")


def test_the_last_negative_value_is_the_unknown():
    # A negative feedline loss is a gain, and solvable.
    station = emecalc.solve(WORKED[:1] + ["-1", "22", "-5"] + WORKED[4:8] + ["7.527573"])
    assert station.unknown == "path_loss_db"
    assert station.values["tx_feedline_loss_db"] == -1.0


# Texts as the entry screen reads them, with their values worked out by hand.
@pytest.mark.parametrize("text, value", [
    ("500", 500.0), (".5", 0.5), ("-.25", -0.25), ("1E3", 1000.0), ("1D3", 1000.0),
    ("1e-2", single(0.01)), ("&HFF", 255.0), ("&O17", 15.0), ("1 000", 1000.0),
    ("  7  ", 7.0), ("", 0.0), ("5%", 5.0), ("3.4E38", single(3.4e38)),
    ("0.1", single(0.1)), ("16777217", 16777216.0),
])
def test_read_value(text, value):
    assert emecalc.read_value(text) == value


@pytest.mark.parametrize("text", ["22x", "abc", "1,5", "1E39", "-1E39", "2.5%", "1\x005", "\u00e9"])
def test_read_value_refuses_what_the_entry_screen_refuses(text):
    with pytest.raises(ValueError):
        emecalc.read_value(text)


@pytest.mark.parametrize("values, problem", [
    (WORKED[:8], ValueError), (WORKED + ["1"], ValueError), ("500122252", ValueError),
    (WORKED[:2] + ["22x"] + WORKED[3:], ValueError), (WORKED[:2] + [1e39] + WORKED[3:], ValueError),
    (WORKED[:2] + [True] + WORKED[3:], TypeError), (WORKED[:2] + [None] + WORKED[3:], TypeError),
])
def test_solve_refuses_what_is_not_a_station(values, problem):
    with pytest.raises(problem):
        emecalc.solve(values)


def test_integers_read_as_their_digits_and_floats_round_to_single():
    # 2^24 + 1 rounds to 2^24 as its digits are read and as the float is rounded.
    station = emecalc.solve([16777217] + WORKED[1:])
    assert station.values["tx_power_w"] == 16777216.0
    assert emecalc.solve([0.1] + WORKED[1:]).values["tx_power_w"] == single(0.1)


@pytest.mark.parametrize("value, text", [
    (7.527573, "7.527573"), (0.5, ".5"), (-1, "-1"), (1e20, "1E+20"), (0.0001, ".0001"), (1e-8, "1E-08"),
    (123456789, "1.234568E+08"), (float("inf"), "1.#INF"),
])
def test_format_value(value, text):
    assert emecalc.format_value(value) == text


# ---- Many stations ----------------------------------------------------------------------------


def test_solve_many_takes_array_likes_and_refuses_other_shapes():
    solved, errors = emecalc.solve_many([[500, 1, 22, 252, 22, 0.5, 0.8, 50, -1]])
    assert solved.dtype == np.float32 and solved.shape == (1, 9)
    assert errors.dtype == np.intc and errors.tolist() == [0]
    assert solved[0, 8] == np.float32(emecalc.solve(WORKED).values["snr_db"])
    empty, none = emecalc.solve_many(np.zeros((0, 9)))
    assert empty.shape == (0, 9) and none.shape == (0,)
    # A view with strides and a float64 array are taken as their float32 values.
    wide = np.tile(np.array([[500, 1, 22, 252, 22, 0.5, 0.8, 50, -1.0]]), (4, 2))[::2, :9]
    assert np.array_equal(emecalc.solve_many(wide)[0], np.tile(solved, (2, 1)))
    for shape in [(9,), (3, 8), (2, 9, 1)]:
        with pytest.raises(ValueError):
            emecalc.solve_many(np.ones(shape))


def test_solve_many_lets_other_threads_run():
    stations = np.tile(np.array(WORKED, dtype=np.float32), (1_000_000, 1))
    worker = threading.Thread(target=emecalc.solve_many, args=(stations,))
    turns = 0
    worker.start()
    while worker.is_alive():
        turns += 1
    worker.join()
    # Holding the interpreter's lock, the call would leave this thread no turn until it ends.
    assert turns > 1000


def test_threads_solving_at_once_get_what_each_gets_alone():
    generator = np.random.default_rng(8)
    arrays = []
    for _ in range(8):
        stations = np.tile(np.array(WORKED, dtype=np.float32), (20000, 1))
        stations[:, 0] = generator.choice([0.0, 1e-30, 500.0, 3e38], 20000).astype(np.float32)
        stations[:, 7] = generator.choice([0.0, 50.0, 2500.0], 20000).astype(np.float32)
        arrays.append(stations)
    alone = [emecalc.solve_many(stations) for stations in arrays]
    together = [None] * len(arrays)

    def work(i):
        together[i] = emecalc.solve_many(arrays[i])

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(arrays))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert {0, 5} <= set(np.concatenate([errors for _, errors in alone]).tolist())
    for (solved, errors), (solved_too, errors_too) in zip(alone, together):
        assert np.array_equal(solved.view(np.uint32), solved_too.view(np.uint32))
        assert np.array_equal(errors, errors_too)


# ---- Against the native program ---------------------------------------------------------------

TYPICAL = [(10, 2000), (0, 3), (10, 40), (250, 254), (10, 40), (0, 2), (0.2, 3), (10, 3000), (-5, 30)]
EDGES = ["0", "-0", "1E-38", "1E-45", "1E30", "1E38", "3.402823E+38", "&HFFFF", "&H7FFF", "1D20",
         "1E-20", "65535", "-1E38", "5%", "1 000", "&O777", ".000001", "1E+10"]


def random_value(g: random.Random, low: float, high: float) -> str:
    x = g.uniform(low, high)
    digits = g.randint(1, 7)
    return f"{x:.{digits}g}" if g.random() < 0.8 else f"{x:.{digits - 1}E}"


def random_station(g: random.Random) -> list:
    """Nine texts: mostly a station someone would have, the unknown anywhere, sometimes the
    edges of the number range, a second negative value, or none at all."""
    values = [random_value(g, low, high) for low, high in TYPICAL]
    for _ in range(g.choice([0, 0, 0, 1, 2, 3])):
        values[g.randrange(9)] = g.choice(EDGES)
    if g.random() < 0.97:
        values[g.randrange(9)] = g.choice(["-1", "-1", "-.5", "-1E3"])
    if g.random() < 0.05:
        values[g.randrange(9)] = "-2"
    return values


@pytest.fixture(scope="module")
def random_stations(program, tmp_path_factory):
    """3000 random stations, with the native program's CSV and JSON output for each."""
    g = random.Random(2027)
    stations = [random_station(g) for _ in range(3000)]
    path = tmp_path_factory.mktemp("stations") / "stations.csv"
    path.write_text("".join(",".join(station) + "\n" for station in stations))
    runs = {}
    for form in ["csv", "json"]:
        run = subprocess.run([program, "--solve", f"--format={form}", path],
                             capture_output=True, text=True, check=False)
        assert run.returncode in (0, 1), run.stderr
        runs[form] = run.stdout.splitlines()
    assert len(runs["csv"]) == len(runs["json"]) == len(stations)
    return stations, runs["csv"], [json.loads(line) for line in runs["json"]]


def test_solve_against_the_command_line(random_stations):
    stations, csv_lines, records = random_stations
    outcomes = set()
    for station, csv_line, record in zip(stations, csv_lines, records):
        shown = csv_line.split(",")
        try:
            solved = emecalc.solve(station)
        except emecalc.SolveError as failure:
            assert "solved" not in record, (station, record)
            assert (failure.error, failure.cause) == (record["error"], record.get("cause", "")), station
            outcomes.add(failure.number)
            if failure.number == -1:
                continue
            assert failure.number == NUMBERS[failure.error]
            assert len(failure.location) == 9 and failure.location[4] == ":"
            int(failure.location.replace(":", ""), 16)
            continue
        assert solved.unknown == record["solved"], station
        assert list(solved.text.values()) == shown, station
        outcomes.add(0)
    # The stations meet every outcome.
    assert outcomes == {0, -1, 5, 6, 11}


def test_solve_many_against_solve(random_stations):
    stations, _, records = random_stations
    values = np.array([[emecalc.read_value(text) for text in station] for station in stations],
                      dtype=np.float32)
    solved, errors = emecalc.solve_many(values)
    for row, station in enumerate(stations):
        try:
            expected, number = list(emecalc.solve(station).values.values()), 0
        except emecalc.SolveError as failure:
            expected, number = values[row].tolist(), failure.number
        assert errors[row] == number, station
        assert [bits(x) for x in solved[row].tolist()] == [bits(x) for x in expected], station
    assert (errors == 0).sum() == sum("solved" in record for record in records)


def test_the_stored_values_bit_for_bit(stored_values):
    """Every solve of the solver's stored-values check, recorded by the test build: the solved
    value's bits, and each failure's error number and location."""
    cases, stations, recorded = [], [], []
    for line in stored_values.read_text().splitlines():
        head, outcome = line.split(" : ")
        fields = head.split()
        case = int(fields[0])
        station = [struct.unpack("<f", bytes.fromhex(f)[::-1])[0] for f in fields[1:]]
        station[case - 1] = -1.0
        cases.append(case)
        stations.append(station)
        recorded.append(outcome.split())
    array = np.array(stations, dtype=np.float32)
    solved, errors = emecalc.solve_many(array)
    raw = solved.view(np.uint32)
    failures = 0
    for row, (case, outcome) in enumerate(zip(cases, recorded)):
        if outcome[0] == "fails":
            failures += 1
            assert errors[row] == int(outcome[1]), (row, outcome)
            with pytest.raises(emecalc.SolveError) as raised:
                emecalc.solve(stations[row])
            assert (raised.value.number, raised.value.location) == (int(outcome[1]), outcome[3])
            assert np.array_equal(raw[row], array[row].view(np.uint32))
        else:
            assert errors[row] == 0, (row, outcome)
            # The value of the case's quantity after the solve (the solved one unless a later
            # value of a wild station is negative too).
            assert format(int(raw[row, case - 1]), "08x") == outcome[-1], (row, outcome)
    assert len(cases) > 300000 and failures > 10000


# ---- The documentation's example --------------------------------------------------------------


def test_the_example_runs_as_the_documentation_shows_it(program):
    docs = Path(__file__).resolve().parents[2] / "docs"
    example = docs / "examples" / "python_example.py"
    assert f"```python\n{example.read_text()}```" in (docs / "modules.md").read_text()
    run = subprocess.run([sys.executable, example], capture_output=True, text=True, check=True)
    lines = run.stdout.splitlines()
    assert lines[0] == "signal-to-noise ratio: 7.527573 dB"
    assert lines[1] == "Illegal function call at 7F76:0164: logarithm of a transmit power of 0 W"
    moon = json.loads(subprocess.run(
        [program, "--moon", "--format=json", "--locator", "JO60lj", "--at", "2027-01-03T20:00Z",
         "--frequency", "1296"], capture_output=True, text=True, check=True).stdout,
        parse_float=str)
    assert lines[2] == (f"Moon: elevation {moon['elevation_deg']} deg, "
                        f"path loss {moon['path_loss_db']} dB")
    # The sweep: 100 W to 1500 W, each ratio 10 log10 of the power ratio above the one before.
    powers = [float(line.split()[0]) for line in lines[4:]]
    ratios = [float(line.split()[1]) for line in lines[4:]]
    assert powers == [100.0 * k for k in range(1, 16)]
    for power, ratio in zip(powers, ratios):
        assert math.isclose(ratio, 7.527573 + 10 * math.log10(power / 500), abs_tol=2e-5)
