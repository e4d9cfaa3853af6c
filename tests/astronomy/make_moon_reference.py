#!/usr/bin/python3
"""Writes the Moon's reference table of moon_reference_table.h.

The Moon's geocentric position comes from the JPL DE405 ephemeris (Debian's
casacore-data-jpl-de405, read with python3-casacore); the Earth's orientation from ERFA
(python3-erfa): the IAU 2006/2000A transformation from the celestial to the terrestrial frame,
with UT1 taken as UTC and no polar motion, and the station on the WGS84 ellipsoid. Positions
are geometric (no light time, no aberration), the elevation without refraction.

Run once by hand; the tests read the table it printed and need neither package:
  tests/astronomy/make_moon_reference.py > tests/astronomy/moon_reference_table.h
"""
import math
import warnings
import random

import erfa
import numpy as np
from casacore import tables

EPHEMERIS = tables.table("/usr/share/casacore/data/ephemerides/DE405", ack=False)
START_MJD = EPHEMERIS.getcol("MJD")  # each record's first day (TDB), 32 days a record
LAYOUT = EPHEMERIS.getcolkeyword("x", "Description").reshape(3, 13)
MOON = 9  # the geocentric Moon, in km
RECORD_DAYS = 32.0


def moon_gcrs_km(tdb1, tdb2):
    """The Moon's geocentric position (ICRF axes) at the Julian date tdb1 + tdb2."""
    mjd = (tdb1 - 2400000.5) + tdb2
    i = int(np.searchsorted(START_MJD, mjd, side="right")) - 1
    coefficients = EPHEMERIS.getcell("x", i)
    offset, count, parts = (int(v) for v in LAYOUT[:, MOON])
    offset -= 3  # the record's two dates are not stored
    where = (mjd - START_MJD[i]) / RECORD_DAYS * parts
    part = min(int(where), parts - 1)
    tau = 2.0 * (where - part) - 1.0
    block = coefficients[offset + part * 3 * count : offset + (part + 1) * 3 * count]
    return np.polynomial.chebyshev.chebval(tau, block.reshape(3, count).T)


def instant(text):
    """(utc1, utc2) of 'YYYY-MM-DDTHH:MM:SS[.f]Z'."""
    date, clock = text.rstrip("Z").split("T")
    y, mo, d = (int(v) for v in date.split("-"))
    h, mi, s = clock.split(":")
    return erfa.dtf2d("UTC", y, mo, d, int(h), int(mi), float(s))


def shifted(utc, seconds):
    return utc[0], utc[1] + seconds / 86400.0


def scales(utc):
    """TT and UT1 (taken as UTC, also on a day with a leap second) of a UTC instant."""
    tt = erfa.taitt(*erfa.utctai(*utc))
    ut1 = erfa.utcut1(utc[0], utc[1], 0.0)
    return tt, ut1


def geometry_at(tt, ut1, lat, lon, height):
    """Azimuth, elevation (deg), distance (km) and the geocentric declination of date (deg)."""
    moon = moon_gcrs_km(*tt)  # TDB - TT stays below 2 ms: 2 m of the Moon's path at most
    to_terrestrial = erfa.c2t06a(tt[0], tt[1], ut1[0], ut1[1], 0.0, 0.0)
    moon_itrs = to_terrestrial @ moon
    phi, lam = math.radians(lat), math.radians(lon)
    station = np.array(erfa.gd2gc(1, lam, phi, height)) / 1000.0
    v = moon_itrs - station
    east = np.array([-math.sin(lam), math.cos(lam), 0.0])
    north = np.array([-math.sin(phi) * math.cos(lam), -math.sin(phi) * math.sin(lam), math.cos(phi)])
    up = np.array([math.cos(phi) * math.cos(lam), math.cos(phi) * math.sin(lam), math.sin(phi)])
    e, n, u = v @ east, v @ north, v @ up
    distance = float(np.linalg.norm(v))
    azimuth = math.degrees(math.atan2(e, n)) % 360.0
    elevation = math.degrees(math.asin(u / distance))
    of_date = erfa.pnm06a(tt[0], tt[1]) @ moon
    declination = math.degrees(math.atan2(of_date[2], math.hypot(of_date[0], of_date[1])))
    return azimuth, elevation, distance, declination


def geometry(utc, lat, lon, height):
    return geometry_at(*scales(utc), lat, lon, height)


def range_rate(utc, lat, lon, height):
    """The rate of the station's distance to the Moon in m/s: a central difference over 1 s of
    both time scales, so that a leap second cannot enter."""
    tt, ut1 = scales(utc)
    half = 0.5 / 86400.0
    ahead = geometry_at((tt[0], tt[1] + half), (ut1[0], ut1[1] + half), lat, lon, height)[2]
    behind = geometry_at((tt[0], tt[1] - half), (ut1[0], ut1[1] - half), lat, lon, height)[2]
    return (ahead - behind) * 1000.0


def text_of(utc):
    y, mo, d, hmsf = erfa.d2dtf("UTC", 3, *utc)
    text = "%04d-%02d-%02dT%02d:%02d:%02d" % (y, mo, d, hmsf[0], hmsf[1], hmsf[2])
    if hmsf[3]:
        text += (".%03d" % hmsf[3]).rstrip("0")
    return text + "Z"


def crossing(before, after, level):
    """The instant between two times where level(t) changes sign, to a millisecond."""
    low, high = before, after
    sign = level(low) >= 0
    while (high[1] - low[1]) * 86400.0 > 0.001:
        middle = (low[0], (low[1] + high[1]) / 2.0)
        if (level(middle) >= 0) == sign:
            low = middle
        else:
            high = middle
    return low


def windows(start, end, stations, minimum):
    """[(rise, set)] of the times within start..end where every station sees the Moon at or
    above the minimum elevation; a scan every 2 minutes, each edge bisected to a millisecond."""
    def level(t):
        return min(geometry(t, *s)[1] - minimum for s in stations)

    found, opened = [], None
    t, value = start, level(start)
    if value >= 0:
        opened = start
    span = (end[0] - start[0] + end[1] - start[1]) * 86400.0
    steps = int(span // 120)
    for k in range(1, steps + 2):
        nxt = shifted(start, min(k * 120.0, span))
        nv = level(nxt)
        if (value >= 0) != (nv >= 0):
            edge = crossing(t, nxt, level)
            if nv >= 0:
                opened = edge
            else:
                found.append((opened, edge))
                opened = None
        t, value = nxt, nv
    if opened is not None:
        found.append((opened, end))
    return found


HEADER = """\
#pragma once

// Written by tests/astronomy/make_moon_reference.py: the Moon from the JPL DE405 ephemeris and
// ERFA's Earth orientation (UT1 = UTC, no polar motion), geometric, without refraction.

#include <array>

namespace emecalc {

struct MoonReferenceRow {
  const char* time;
  double latitude_deg, longitude_deg, height_m;
  double azimuth_deg, elevation_deg, declination_deg, distance_km, range_rate_m_s;
};

struct ReferenceStation {
  double latitude_deg, longitude_deg, height_m;
};

struct ReferenceWindow {
  const char* start;
  const char* end;
};

struct MoonWindowCase {
  const char* from;
  const char* to;
  double minimum_elevation_deg;
  ReferenceStation station;
  ReferenceStation dx;  // with dx_given
  std::array<ReferenceWindow, 4> windows;
  int count;
  bool dx_given;
};

// The time, the station (latitude, longitude, height), and the Moon: azimuth, elevation,
// declination of the date (deg), distance (km), range rate (m/s)."""


def main():
    warnings.simplefilter("ignore")  # ERFA's 'dubious year': no leap second is known after 2017
    random.seed(23)
    print(HEADER)
    print("// clang-format off")
    print("inline constexpr MoonReferenceRow kMoonReference[] = {")
    latitudes = [-85, -70, -52.5, -33.9, -12, 0, 7.5, 21.3, 35.7, 45, 52.1, 60.2, 69.6, 78.2, 85]
    rows = []
    for k in range(50):
        year = 1990 + (60 * k) // 49
        day = 1 + random.randrange(365)
        seconds = random.randrange(86400) + (0.5 if k % 7 == 3 else 0.0)
        utc = erfa.dtf2d("UTC", year, 1, 1, 0, 0, 0.0)
        utc = shifted((utc[0] + day - 1, utc[1]), seconds)
        lat = latitudes[k % len(latitudes)] + (random.uniform(-2, 2) if abs(latitudes[k % len(latitudes)]) < 80 else 0)
        lon = round(random.uniform(-180, 180), 4)
        lat = round(lat, 4)
        height = [0, 0, 120, 850, 2400, 4200, -30][k % 7]
        rows.append((utc, lat, lon, height))
    # Either side of the leap second at the end of 2016.
    for text in ("2016-12-31T23:59:59Z", "2017-01-01T00:00:00Z"):
        rows.append((instant(text), 64.8378, -147.7164, 150))
    for utc, lat, lon, height in rows:
        az, el, dist, dec = geometry(utc, lat, lon, height)
        rate = range_rate(utc, lat, lon, height)
        print('    {"%s", %.4f, %.4f, %d, %.5f, %.5f, %.5f, %.3f, %.4f},'
              % (text_of(utc), lat, lon, height, az, el, dec, dist, rate))
    print("};")
    print()
    print("// Windows: from, to, minimum elevation (deg), the station and maybe a second one;")
    print("// each window's start and end to the millisecond.")
    jo60lj, fn42 = (50.3958, 12.9583, 0), (42.5, -71.0, 0)
    cases = [
        ("2027-01-03T12:00:00Z", "2027-01-05T12:00:00Z", 0.0, [jo60lj]),
        ("2027-01-03T00:00:00Z", "2027-01-06T00:00:00Z", 5.0, [jo60lj, fn42]),
        ("1995-06-10T12:00:00Z", "1995-06-11T12:00:00Z", 10.0, [(-33.875, 151.2083, 50)]),
        ("2044-03-20T00:00:00Z", "2044-03-23T00:00:00Z", 0.0,
         [(35.6875, 139.7083, 40), (51.5208, -0.125, 0)]),
        ("2043-04-25T12:00:00Z", "2043-04-26T12:00:00Z", 0.0, [(85.0, 130.8471, 120)]),
        ("2008-05-27T00:00:00Z", "2008-05-28T00:00:00Z", 2.0, [(-85.0, -70.2765, 0)]),
    ]
    print("inline constexpr MoonWindowCase kMoonWindowCases[] = {")
    for begin, finish, minimum, stations in cases:
        found = windows(instant(begin), instant(finish), stations, minimum)
        second = stations[1] if len(stations) > 1 else None
        edges = ", ".join('{"%s", "%s"}' % (text_of(a), text_of(b)) for a, b in found)
        print('    {"%s", "%s", %.1f, {%.4f, %.4f, %d}, %s, {{%s}}, %d, %s},'
              % (begin, finish, minimum, *stations[0],
                 "{%.4f, %.4f, %d}" % second if second else "{0, 0, 0}",
                 edges, len(found), "true" if second else "false"))
    print("};")
    print()
    print("// clang-format on")
    print()
    print("}  // namespace emecalc")


if __name__ == "__main__":
    main()
