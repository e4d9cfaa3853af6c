# The compiled part of the module (python_module.cpp); emecalc's own functions wrap these.
from typing import List, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

QUANTITIES: Tuple[str, ...]
VERSION: str

def solve(
    values: Sequence[Union[float, int, str, np.floating, np.integer]],
) -> Tuple[int, int, Tuple[float, ...], Tuple[str, ...], str, str, str]: ...
def solve_many(
    stations: npt.ArrayLike,
) -> Tuple[npt.NDArray[np.float32], npt.NDArray[np.intc]]: ...
def read_value(text: str) -> float: ...
def format_value(value: float) -> str: ...

_Station = Tuple[float, float, float]
_Time = Tuple[int, int]

def moon_at(
    station: _Station, dx: Optional[_Station], frequency_mhz: float, time: _Time,
) -> Tuple[Tuple[float, ...], Optional[Tuple[float, ...]], float, float, float,
           Optional[float], Optional[float]]: ...
def moon_windows(
    station: _Station, dx: Optional[_Station], start: _Time, end: _Time,
    minimum_elevation_deg: float,
) -> List[Tuple[_Time, _Time]]: ...
def read_locator(locator: str) -> _Station: ...
def read_time(text: str) -> _Time: ...
def format_time(time: _Time) -> str: ...
