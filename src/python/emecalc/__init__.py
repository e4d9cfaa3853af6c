"""The link budget of an Earth-Moon-Earth (moon-bounce) radio station, solved exactly.

A station is nine quantities, in this order (their names are QUANTITIES):

    tx_power_w           transmit power (W)
    tx_feedline_loss_db  transmit feedline loss (dB)
    tx_antenna_gain_dbi  transmit antenna gain (dBi)
    path_loss_db         path loss (dB)
    rx_antenna_gain_dbi  receive antenna gain (dBi)
    rx_feedline_loss_db  receive feedline loss (dB)
    rx_noise_figure_db   receiver noise figure (dB)
    rx_bandwidth_hz      receiver bandwidth (Hz)
    snr_db               signal-to-noise ratio (dB)

The unknown is given as a negative value; when several are negative, the last of them is
solved. The values are single-precision numbers and the solve is that of the emecalc program,
bit for bit: the same values, the same texts, the same failures. moon and moon_windows give the
Moon for a station as the program's --moon does.

    >>> import emecalc
    >>> station = emecalc.solve([500, 1, 22, 252, 22, ".5", ".8", 50, -1])
    >>> station.unknown, station.text["snr_db"]
    ('snr_db', '7.527573')
"""

from __future__ import annotations

from dataclasses import dataclass
from typing import Any, Dict, Iterable, Tuple, Union

import numpy as np
import numpy.typing as npt

from . import _emecalc
from ._moon import Moon, MoonView, MoonWindow, Station, moon, moon_windows, read_locator, read_time

__all__ = [
    "QUANTITIES",
    "Moon",
    "MoonView",
    "MoonWindow",
    "Solution",
    "SolveError",
    "Station",
    "format_value",
    "moon",
    "moon_windows",
    "read_locator",
    "read_time",
    "read_value",
    "solve",
    "solve_many",
]

#: The version of the emecalc library the module is built on.
__version__: str = _emecalc.VERSION

#: The names of the nine quantities, V1 to V9.
QUANTITIES: Tuple[str, ...] = _emecalc.QUANTITIES

#: What solve takes as one value: a number, or a text read as the entry screen reads it.
Value = Union[float, int, str, np.floating, np.integer]

_NOTHING_TO_SOLVE = "none of the nine values is negative: nothing to solve"


@dataclass(frozen=True)
class Solution:
    """A solved station.

    unknown: the name of the quantity solved ("snr_db").
    values:  the nine names to the station's values after the solve, the solved one included;
             each a Python float holding the single-precision value exactly.
    text:    the nine names to the values as the results screen and the command line show them
             ("7.527573", ".5").
    """

    unknown: str
    values: Dict[str, float]
    text: Dict[str, str]


class SolveError(Exception):
    """A station that could not be solved.

    error:    the message, as the results screen's report gives it ("Illegal function call").
    cause:    why, in the words of the command line ("logarithm of a transmit power of 0 W").
    location: where the computation failed, as the report shows it ("7F76:0164").
    number:   the error number: 5 Illegal function call, 6 Overflow, 11 Division by zero;
              -1 when no value is negative (error says so, cause and location are empty).
    """

    def __init__(self, error: str, cause: str, location: str, number: int) -> None:
        super().__init__(f"{error}: {cause}" if cause else error)
        self.error = error
        self.cause = cause
        self.location = location
        self.number = number

    def __reduce__(self) -> Tuple[Any, ...]:
        return (type(self), (self.error, self.cause, self.location, self.number))


def solve(values: Iterable[Value]) -> Solution:
    """Solves one station: nine numbers or texts, V1 to V9, the unknown negative.

    A text is read as the entry screen reads it ("1E3", "1D3", "&HFF", "1 000"), and so is an
    integer, by its digits; a float is rounded to single precision. A value that does not read
    raises ValueError; a station that cannot be solved raises SolveError.
    """
    if not isinstance(values, (list, tuple, str)):
        values = list(values)  # any iterable: a generator, a NumPy array
    error, unknown, solved, texts, location, message, cause = _emecalc.solve(values)
    if error == -1:
        raise SolveError(_NOTHING_TO_SOLVE, "", "", -1)
    if error != 0:
        raise SolveError(message, cause, location, error)
    return Solution(QUANTITIES[unknown], dict(zip(QUANTITIES, solved)), dict(zip(QUANTITIES, texts)))


def solve_many(
    stations: npt.ArrayLike,
) -> Tuple[npt.NDArray[np.float32], npt.NDArray[np.intc]]:
    """Solves many stations at once: an array-like of shape (n, 9), one station a row.

    The rows are taken as float32 (NumPy's conversion) and each solved as solve would solve
    it. Returns a float32 array (n, 9) of the stations after the solve, a row that failed as it
    was given, and an int array of n error numbers: 0 where the row was solved, else the
    SolveError's number (5, 6, 11, or -1 for a row without a negative value). Other Python
    threads run while it works.
    """
    return _emecalc.solve_many(stations)


def read_value(text: str) -> float:
    """A text read as the entry screen reads it, as a float holding the single-precision value.

    Raises ValueError for a text the entry screen answers with "Overflow" or "Redo from start".
    """
    return _emecalc.read_value(text)


def format_value(value: float) -> str:
    """A value (rounded to single precision) as the screens show it, without the blank that
    stands for a plus sign, as the command line writes it: "7.527573", ".5", "-1", "1E+20"."""
    return _emecalc.format_value(value)
