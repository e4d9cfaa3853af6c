"""The Moon for a station: its direction, distance, path loss, Doppler shift and windows, as
the program's --moon gives them. Times are timezone-aware datetimes (any zone, taken as the
instant they name) or ISO texts of UTC as --at reads them ("2027-01-03T20:00Z"); the results'
times are datetimes in UTC. Stations are Station records, Maidenhead locators ("JO60lj", the
centre of the square) or (latitude, longitude[, height]) tuples."""

from __future__ import annotations

from dataclasses import dataclass
from datetime import datetime, timedelta, timezone
from typing import List, Optional, Tuple, Union

from . import _emecalc

_EPOCH = datetime(1970, 1, 1, tzinfo=timezone.utc)


@dataclass(frozen=True)
class Station:
    """A place on the Earth: geodetic on the WGS84 ellipsoid, north and east positive."""

    latitude_deg: float
    longitude_deg: float
    height_m: float = 0.0


@dataclass(frozen=True)
class MoonView:
    """The Moon seen from one station (geometric: no refraction)."""

    azimuth_deg: float  # from true north through east, 0 to 360
    elevation_deg: float  # of the Moon's centre above the horizon
    declination_deg: float  # geocentric, of the true equator of the date
    distance_km: float  # from the station to the Moon's centre
    range_rate_m_s: float  # the rate of change of that distance, positive receding


@dataclass(frozen=True)
class Moon:
    """The Moon for a station (and a DX station) on a frequency at one time.

    path_loss_db, doppler_hz and echo_delay_s are those of the station's own echo;
    dx_view, dx_path_loss_db and dx_doppler_hz those of the path to the DX station (None
    without one).
    """

    time: datetime
    view: MoonView
    dx_view: Optional[MoonView]
    path_loss_db: float
    doppler_hz: float
    echo_delay_s: float
    dx_path_loss_db: Optional[float]
    dx_doppler_hz: Optional[float]


@dataclass(frozen=True)
class MoonWindow:
    """A span in which the Moon stands high enough at every station: its first and last whole
    second (or the search's start or end when it was open then)."""

    start: datetime
    end: datetime


StationLike = Union[Station, str, Tuple[float, float], Tuple[float, float, float]]
TimeLike = Union[datetime, str]


def read_locator(locator: str) -> Station:
    """The centre of a Maidenhead locator's square, of 4, 6 or 8 characters, at height 0."""
    return Station(*_emecalc.read_locator(locator))


def _station(station: StationLike) -> Tuple[float, float, float]:
    if isinstance(station, str):
        return _emecalc.read_locator(station)
    if isinstance(station, Station):
        return (station.latitude_deg, station.longitude_deg, station.height_m)
    values = tuple(float(value) for value in station)
    if len(values) not in (2, 3):
        raise ValueError("a station is (latitude, longitude) or (latitude, longitude, height)")
    return values if len(values) == 3 else values + (0.0,)


def _time(time: TimeLike) -> Tuple[int, int]:
    """POSIX seconds and nanoseconds, exactly."""
    if isinstance(time, str):
        return _emecalc.read_time(time)
    if not isinstance(time, datetime):
        raise TypeError(f"{time!r} is neither a datetime nor an ISO text of UTC")
    if time.utcoffset() is None:
        raise ValueError(f"{time!r} has no time zone: give tzinfo=timezone.utc")
    since = time - _EPOCH
    return (since.days * 86400 + since.seconds, since.microseconds * 1000)


def _datetime(time: Tuple[int, int]) -> datetime:
    """The instant as a datetime in UTC, to the microsecond below it."""
    seconds, nanoseconds = time
    return _EPOCH + timedelta(seconds=seconds, microseconds=nanoseconds // 1000)


def _view(view: Optional[Tuple[float, ...]]) -> Optional[MoonView]:
    return None if view is None else MoonView(*view)


def read_time(text: str) -> datetime:
    """An ISO text of UTC as --at reads it ("2027-01-03T20:00Z"), as a datetime in UTC."""
    return _datetime(_emecalc.read_time(text))


def moon(station: StationLike, time: TimeLike, frequency_mhz: float,
         dx: Optional[StationLike] = None) -> Moon:
    """The Moon for the station at the time, with the path loss and Doppler shift of the
    frequency (MHz); with dx, also as seen from the DX station and for the path between them.
    Raises ValueError for a station, frequency or time outside its range."""
    instant = _time(time)
    view, dx_view, loss, doppler, delay, dx_loss, dx_doppler = _emecalc.moon_at(
        _station(station), None if dx is None else _station(dx), frequency_mhz, instant)
    return Moon(_datetime(instant), MoonView(*view), _view(dx_view), loss, doppler, delay,
                dx_loss, dx_doppler)


def moon_windows(station: StationLike, start: TimeLike, end: TimeLike,
                 minimum_elevation_deg: float = 0.0,
                 dx: Optional[StationLike] = None) -> List[MoonWindow]:
    """The spans from start to end in which the Moon's centre stands at least
    minimum_elevation_deg high at the station (and at dx too), in order; none is missed,
    however short. Other Python threads run while it searches."""
    found = _emecalc.moon_windows(_station(station), None if dx is None else _station(dx),
                                  _time(start), _time(end), minimum_elevation_deg)
    return [MoonWindow(_datetime(first), _datetime(last)) for first, last in found]
