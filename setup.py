"""Builds the Python module emecalc: its compiled part with CMake, from this repository's
sources, with the Python that runs the build, pybind11 and NumPy as the system has them.
The metadata is in pyproject.toml. Nothing is downloaded.

EMECALC_CMAKE_ARGS adds options to CMake's configuration (the test run makes warnings errors
with it); CMAKE_BUILD_PARALLEL_LEVEL sets the jobs (default: one a processor).
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version() -> str:
    """The version of the CMake project, which is the library's."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(emecalc VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """Configures the repository for the module alone and builds its one target."""

    def build_extension(self, ext: Extension) -> None:
        folder = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(folder),
            "-DEMECALC_PYTHON=ON",
            "-DCMAKE_BUILD_TYPE=Release",
            f"-DPython_EXECUTABLE={sys.executable}",
            # The options a build before may have set, back to their defaults.
            "-DEMECALC_WERROR=OFF", "-UCMAKE_CXX_FLAGS_RELEASE",
        ]
        configure += shlex.split(os.environ.get("EMECALC_CMAKE_ARGS", ""))
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(
            ["cmake", "--build", str(folder), "--target", "emecalc_python", "-j", jobs],
            check=True,
        )
        built = folder / "src" / "python" / Path(self.get_ext_filename(ext.name)).name
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=project_version(),
    ext_modules=[Extension("emecalc._emecalc", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": "build/python"}, "egg_info": {"egg_base": "build/python"}},
)
