"""The Python module's Moon against the native program's --moon: the same figures, to the
digits the program writes, for random stations, paths and times, and the same windows."""

import json
import random
import subprocess
from datetime import datetime, timedelta, timezone

import pytest

import emecalc

# The figures of --moon's JSON and where the module has each.
FIELDS = {
    "azimuth_deg": lambda m: m.view.azimuth_deg,
    "elevation_deg": lambda m: m.view.elevation_deg,
    "declination_deg": lambda m: m.view.declination_deg,
    "distance_km": lambda m: m.view.distance_km,
    "path_loss_db": lambda m: m.path_loss_db,
    "doppler_hz": lambda m: m.doppler_hz,
    "echo_delay_s": lambda m: m.echo_delay_s,
    "dx_azimuth_deg": lambda m: m.dx_view.azimuth_deg,
    "dx_elevation_deg": lambda m: m.dx_view.elevation_deg,
    "dx_distance_km": lambda m: m.dx_view.distance_km,
    "dx_path_loss_db": lambda m: m.dx_path_loss_db,
    "dx_doppler_hz": lambda m: m.dx_doppler_hz,
}


def run(program, *arguments):
    result = subprocess.run([program, "--moon", "--format=json", *arguments],
                            capture_output=True, text=True, check=True)
    # The numbers as texts, so that they are compared at the digits the program wrote.
    return [json.loads(line, parse_float=str, parse_int=str) for line in result.stdout.splitlines()]


def shown(value: float, like: str) -> str:
    """The value with as many decimals as the program's text has."""
    decimals = len(like.split(".")[1]) if "." in like else 0
    return f"{value:.{decimals}f}"


def random_position(g: random.Random) -> str:
    return f"{g.uniform(-89.9, 89.9):.4f},{g.uniform(-179.9, 179.9):.4f},{g.uniform(0, 3000):.0f}"


def test_moon_against_the_command_line(program):
    g = random.Random(1969)
    compared = set()
    for case in range(24):
        here = random_position(g)
        there = random_position(g) if case % 2 else None
        frequency = g.choice([50, 144, 432, 1296, 2304, 10368])
        start = datetime(1900, 1, 1, tzinfo=timezone.utc) + timedelta(
            seconds=g.randrange(200 * 365 * 86400))
        arguments = ["--position", here, "--frequency", str(frequency),
                     "--from", start.strftime("%Y-%m-%dT%H:%M:%SZ"),
                     "--to", (start + timedelta(hours=20)).strftime("%Y-%m-%dT%H:%M:%SZ"),
                     "--step", "47m"]
        if there:
            arguments += ["--dx-position", there]
        station = tuple(float(x) for x in here.split(","))
        dx = tuple(float(x) for x in there.split(",")) if there else None
        rows = run(program, *arguments)
        assert len(rows) == 26
        for row in rows:
            moon = emecalc.moon(station, row["time_utc"], frequency, dx=dx)
            assert moon.time.strftime("%Y-%m-%dT%H:%M:%SZ") == row["time_utc"]
            assert (moon.dx_view is None) == (dx is None)
            for name, text in row.items():
                if name == "time_utc":
                    continue
                assert shown(FIELDS[name](moon), text) == text, (arguments, row["time_utc"], name)
                compared.add(name)
    assert compared == set(FIELDS)


@pytest.mark.parametrize("arguments, station, dx, elevation", [
    (["--locator", "JO60LJ"], "JO60LJ", None, 10),
    (["--locator", "JO60LJ", "--dx", "FN42"], "JO60lj", "fn42", 0),
    (["--position", "-33.9,18.4,50", "--dx", "QF22"], (-33.9, 18.4, 50), "QF22", 5),
    (["--position", "78.2,15.6"], (78.2, 15.6), None, 0),
])
def test_windows_against_the_command_line(program, arguments, station, dx, elevation):
    rows = run(program, *arguments, "--windows", "--min-elevation", str(elevation),
               "--from", "2027-01-03T00:00Z", "--to", "2027-01-17T00:00Z")
    windows = emecalc.moon_windows(station, "2027-01-03T00:00Z",
                                   datetime(2027, 1, 17, tzinfo=timezone.utc), elevation, dx=dx)
    assert [(w.start.strftime("%Y-%m-%dT%H:%M:%SZ"), w.end.strftime("%Y-%m-%dT%H:%M:%SZ"))
            for w in windows] == [(row["start_utc"], row["end_utc"]) for row in rows]
    # Each case meets windows; the high arctic one in a fortnight that has none is the other.
    assert len(rows) > 0 or station == (78.2, 15.6)


def test_times_in_any_zone_and_with_nanoseconds():
    utc = emecalc.moon("JO60lj", datetime(2027, 1, 3, 20, tzinfo=timezone.utc), 1296)
    zoned = emecalc.moon("JO60lj", datetime(2027, 1, 3, 21, 30,
                                            tzinfo=timezone(timedelta(hours=1, minutes=30))), 1296)
    text = emecalc.moon("JO60lj", "2027-01-03T20:00:00+00:00", 1296)
    assert utc == zoned == text
    assert emecalc.read_time("2027-01-03T20:00:00.123456789Z") == datetime(
        2027, 1, 3, 20, 0, 0, 123456, tzinfo=timezone.utc)
    # A microsecond later is another place of the Moon.
    later = emecalc.moon("JO60lj", "2027-01-03T20:00:00.000001Z", 1296)
    assert later.view.distance_km != utc.view.distance_km
    assert later.time - utc.time == timedelta(microseconds=1)


def test_the_locator_is_the_centre_of_its_square():
    # JO60: 12 to 14 degrees east, 50 to 51 north; lj: the 12th and 10th subsquares.
    assert emecalc.read_locator("JO60") == emecalc.Station(50.5, 13.0, 0.0)
    place = emecalc.read_locator("jo60LJ")
    assert place.latitude_deg == pytest.approx(50 + 9.5 / 24)
    assert place.longitude_deg == pytest.approx(12 + 11.5 / 12)


@pytest.mark.parametrize("call", [
    lambda: emecalc.moon((91, 0), "2027-01-03T20:00Z", 1296),
    lambda: emecalc.moon((0, 181, 0), "2027-01-03T20:00Z", 1296),
    lambda: emecalc.moon("JO60", "2027-01-03T20:00Z", 0),
    lambda: emecalc.moon("JO60", "2027-01-03T20:00Z", float("nan")),
    lambda: emecalc.moon("JO60", "1899-12-31T23:59:59Z", 1296),
    lambda: emecalc.moon("JO60", "2027-02-30T00:00Z", 1296),
    lambda: emecalc.moon("JO60", "2027-01-03 20:00", 1296),
    lambda: emecalc.moon("JO60", datetime(2027, 1, 3, 20), 1296),
    lambda: emecalc.moon("XX99", "2027-01-03T20:00Z", 1296),
    lambda: emecalc.moon((1, 2, 3, 4), "2027-01-03T20:00Z", 1296),
    lambda: emecalc.moon_windows("JO60", "2027-01-04T00:00Z", "2027-01-03T00:00Z"),
    lambda: emecalc.moon_windows("JO60", "2027-01-03T00:00Z", "2027-01-04T00:00Z", 91),
])
def test_what_is_outside_the_ranges_is_refused(call):
    with pytest.raises(ValueError):
        call()
