#!/usr/bin/env bash
# Builds the benchmarks (installing what they need) and runs them: the number forms against the
# C library's conversions, the C interface's cost per call, the program on a pseudo-terminal,
# the batch solver against mawk, gawk and two lean C programs, the web page in headless Chromium,
# and the Python module's solve_many against the program with the cost of one solve in Python
# and JavaScript. Prints one table of figures and budgets, and the machine they were measured
# on; the full outputs stay in build/bench.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DEMECALC_WERROR=ON \
  -DEMECALC_BENCHMARKS=ON >/dev/null
cmake --build build/bench --target number_forms_bench library_bench terminal_bench batch_bench \
  -j "$(jobs_for_build)" >/dev/null

echo "== Number forms (Google Benchmark; about half a minute)" >&2
build/bench/bench/number_forms_bench --benchmark_color=false >build/bench/number_forms.txt 2>&1
echo "== The C interface per call (Google Benchmark; about half a minute)" >&2
build/bench/bench/library_bench --benchmark_color=false >build/bench/library.txt 2>&1
echo "== The program on a pseudo-terminal (about a minute)" >&2
build/bench/bench/terminal_bench >build/bench/terminal.txt
echo "== The batch solver against mawk, gawk and two lean C programs on a million stations (about 4 minutes)" >&2
taskset -c 0 build/bench/bench/batch_bench --folder build/bench >build/bench/batch.txt
echo "== The web page in headless Chromium (about half a minute)" >&2
ensure_packages "${WEB_TEST_PACKAGES[@]}"
ensure_node
scripts/build_web.sh build/web >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
node bench/web_page_bench.mjs build/web/page >build/bench/web_page.txt
echo "== The Python module against the program on a million stations, and one call of solve in Python and JavaScript (about a minute)" >&2
ensure_packages "${PYTHON_PACKAGES[@]}"
/usr/bin/python3 -m venv --system-site-packages build/bench/python-venv
CMAKE_BUILD_PARALLEL_LEVEL="$(jobs_for_build)" build/bench/python-venv/bin/python -m pip install \
  --no-build-isolation --no-index --quiet .
taskset -c 0 build/bench/python-venv/bin/python bench/python_module_bench.py build/bench/emecalc \
  build/bench/bench/station_files --folder build/bench >build/bench/python_module.txt
taskset -c 0 node bench/javascript_module_bench.mjs build/web/module >build/bench/javascript_module.txt

echo
echo "Machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores, Linux $(uname -r)"
echo
echo "| figure | measured (median) | budget | |"
echo "|---|---|---|---|"
grep -h '^|' build/bench/terminal.txt build/bench/number_forms.txt build/bench/library.txt \
  build/bench/web_page.txt
echo
cat build/bench/batch.txt
echo
cat build/bench/python_module.txt
echo
cat build/bench/javascript_module.txt
