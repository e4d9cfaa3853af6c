# The compiled part of the module (python_module.cpp); emecalc's own functions wrap these.
from typing import Sequence, Tuple, Union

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
