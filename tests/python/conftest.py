"""What the Python module's tests compare with: the native program and the solver's stored
values, both from the test build. Each is required; a run without them fails at once."""

import os
from pathlib import Path

import pytest


def _required_file(variable: str, what: str) -> Path:
    value = os.environ.get(variable)
    if not value or not Path(value).is_file():
        raise pytest.UsageError(f"set {variable} to {what} (scripts/test.sh python does)")
    return Path(value)


@pytest.fixture(scope="session")
def program() -> Path:
    """The native program, emecalc."""
    return _required_file("EMECALC_PROGRAM", "the native program")


@pytest.fixture(scope="session")
def stored_values() -> Path:
    """The solver's stored values as the test build records them (solver_stored_values_test)."""
    return _required_file("EMECALC_STORED_VALUES", "the file of the solver's stored values")
