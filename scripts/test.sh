#!/usr/bin/env bash
# Builds emecalc and runs all of its tests (installing what they need): the unit, dialogue and
# end-to-end tests; the Debian package (built, checked with lintian, its program run from the
# unpacked files); the web page's core against the native program and the page in headless
# Chromium; the software extended type against the x87 80-bit build; a clang and libc++
# build with all tests; an aarch64 cross-build tested under qemu-user; the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer; the fuzz targets side by side, a minute each;
# clang-tidy, cppcheck and the clang-format layout check. Any finding fails the script.
# EMECALC_BUILD_ROOT (default build) holds the build folders, EMECALC_FUZZ_SECONDS (default 60)
# is the time of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_arm64_architecture
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" \
  "${ANALYSIS_PACKAGES[@]}" "${LIBCXX_PACKAGES[@]}" "${AARCH64_PACKAGES[@]}"
jobs=$(jobs_for_build)
build=${EMECALC_BUILD_ROOT:-build}
fuzz_seconds=${EMECALC_FUZZ_SECONDS:-60}

# Configures a build folder for a compiler. CMake keeps the compiler a folder was first
# configured with, so a folder made earlier with another one starts afresh.
configure() {
  local dir=$1 compiler
  compiler=$(command -v "$2")
  shift 2
  if [ -f "$dir/CMakeCache.txt" ] &&
    ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$compiler" "$dir/CMakeCache.txt"; then
    echo "Configuring $dir afresh for $compiler"
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER="$compiler" "$@" >/dev/null
}

echo "== Unit, dialogue and end-to-end tests"
configure "$build/test" g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMECALC_WERROR=ON
cmake --build "$build/test" -j "$jobs"
# The build makes the German locale (decimal comma) that the number tests use, and fails
# when it cannot.
ctest --test-dir "$build/test" -LE exhaustive --output-on-failure -j "$jobs"

echo "== The Debian package: built with Debian's hardening flags, lintian, the unpacked program"
scripts/check_package.sh "$build/package"

echo "== The web page: its core against the native program under node, the page in headless Chromium"
ensure_packages "${WEB_TEST_PACKAGES[@]}"
ensure_node
scripts/build_web.sh "$build/web" >/dev/null
# The browser driver from npm, as the lock file has it; it downloads no browser.
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
node tests/web/compare_with_native.mjs "$build/test/emecalc" "$build/web/node/emecalc-node.js" 2000
node tests/web/page_test.mjs "$build/web/page" "$build/web/artefacts"
echo "Screenshots of the page: $build/web/artefacts"

# The portability stages build with optimisation but without debugging information, and only
# what they run. (-O2: GCC 12's -O3 gives false -Wrestrict warnings inside std::string.)
release=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DEMECALC_WERROR=ON)

echo "== The software extended type on x86-64: the solver's tests, and every stored value against the 80-bit build"
software="$build/software-extended"
configure "$software" g++ "${release[@]}" -DEMECALC_SOFTWARE_EXTENDED=ON
cmake --build "$software" -j "$jobs" --target runtime_test linkbudget_test dialogue_test \
  solver_property_test solver_stored_values_test
for test in runtime/runtime_test linkbudget/linkbudget_test dialogue/dialogue_test \
  checks/solver_property_test; do
  "$software/tests/$test" --gtest_brief=1
done
stored_values="$build/stored-values.txt"
"$build/test/tests/checks/solver_stored_values_test" record "$stored_values"
"$software/tests/checks/solver_stored_values_test" compare "$stored_values"

echo "== clang with libc++ (the C++ library of macOS and FreeBSD): every test"
# GoogleTest is built from its sources with libc++; the installed one is built for libstdc++.
CC=clang configure "$build/libcxx" clang++ "${release[@]}" \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
  -DEMECALC_GTEST_SOURCE=/usr/src/googletest
cmake --build "$build/libcxx" -j "$jobs"
ctest --test-dir "$build/libcxx" -LE exhaustive --output-on-failure -j "$jobs"

echo "== aarch64 cross-build: unit and dialogue tests under qemu-aarch64, the redirected end-to-end tests"
aarch64="$build/aarch64"
qemu=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
cmake -S . -B "$aarch64" "${release[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake >/dev/null
cmake --build "$aarch64" -j "$jobs" --target emecalc numbers_test runtime_test system_test console_test \
  terminal_test linkbudget_test dialogue_test check_references_test number_format_check_test \
  number_parse_check_test solver_property_test solver_stored_values_test
# Each test program runs once under qemu (one emulator start for all of its tests). Left out
# there, since they hang qemu-user itself: the end-to-end tests (the harness's fork and exec of
# the program; they run below from a harness of this machine) and three death tests of the
# signal handling (a caught signal raised in a forked child hangs qemu-user 7.2; their
# re-executing style cannot start an arm64 program without binfmt_misc). Every native build
# above runs them all.
qemu_hangs=RedirectedInput.SigintIsCtrlBreakBeforeTheNextByte
qemu_hangs+=:RedirectedInput.SigtermAndSighupEndTheProgramWithTheirStatus
qemu_hangs+=:RedirectedInput.ResizeRunsTheRedraw
for test in numbers/numbers_test runtime/runtime_test system/system_test console/console_test \
  terminal/terminal_test linkbudget/linkbudget_test dialogue/dialogue_test \
  checks/check_references_test checks/number_format_check_test checks/number_parse_check_test \
  checks/solver_property_test; do
  echo "$test under qemu-aarch64"
  LOCPATH="$aarch64/tests/numbers/locale" "${qemu[@]}" "$aarch64/tests/$test" --gtest_brief=1 \
    --gtest_filter="-$qemu_hangs"
done
"${qemu[@]}" "$aarch64/tests/checks/solver_stored_values_test" compare "$stored_values"
# The redirected end-to-end tests: a harness built here runs the arm64 program under qemu.
configure "$build/e2e-aarch64" g++ "${release[@]}" \
  -DEMECALC_E2E_PROGRAM="$(cd "$aarch64" && pwd)/emecalc" \
  -DEMECALC_E2E_LAUNCHER="$(command -v qemu-aarch64) -L /usr/aarch64-linux-gnu"
cmake --build "$build/e2e-aarch64" -j "$jobs" --target redirected_e2e_test
"$build/e2e-aarch64/tests/e2e/redirected_e2e_test" --gtest_brief=1

echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer (GCC)"
configure "$build/sanitize" g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMECALC_WERROR=ON \
  -DEMECALC_SANITIZE=ON
cmake --build "$build/sanitize" -j "$jobs"
# Every report goes to a file of its own as well as failing its test, so that none is lost in
# a test's output; the stage fails on any report.
reports="$PWD/$build/sanitize/reports"
rm -rf "$reports" && mkdir -p "$reports"
status=0
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$reports/asan" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan" \
  ctest --test-dir "$build/sanitize" -LE exhaustive --output-on-failure \
  -j "$jobs" || status=$?
if [ -n "$(ls -A "$reports")" ]; then
  cat "$reports"/*
  echo "Sanitizer reports: see above (also in $reports)" >&2
  exit 1
fi
[ "$status" -eq 0 ] || exit "$status"

echo "== Fuzz targets side by side, ${fuzz_seconds} s each from their seed corpora (clang, libFuzzer)"
configure "$build/fuzz" clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMECALC_WERROR=ON \
  -DEMECALC_FUZZ=ON
cmake --build "$build/fuzz" -j "$jobs" --target fuzzers
findings="$build/fuzz/findings"
mkdir -p "$findings"
names=()
pids=()
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  # The run grows a copy of the seeds; the committed corpus stays as it is.
  corpus="$build/fuzz/corpus/$name"
  rm -rf "$corpus" && mkdir -p "$corpus" && cp "$seeds"* "$corpus"/
  "$build/fuzz/fuzz/${name}_fuzz" -max_total_time="$fuzz_seconds" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" "$corpus" \
    >"$build/fuzz/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done
# Every target runs to its end; each one that found a fault shows its log and fails the stage.
failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  log="$build/fuzz/$name.log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "${name}_fuzz: $runs inputs, no fault"
  else
    tail -n 60 "$log"
    echo "Fuzz target ${name}_fuzz found a fault; the input is in $findings, the log in $log" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1

echo "== clang-tidy over src/, tests/ and fuzz/"
# The program and the fuzz targets get every check; the tests every check but the path-sensitive
# analyser, which spends three quarters of the stage's time in GoogleTest's macros.
tidy_log="$build/clang-tidy.log"
if ! { run-clang-tidy -quiet -j "$jobs" -p "$build/test" "^$PWD/src/" &&
  run-clang-tidy -quiet -j "$jobs" -checks='-clang-analyzer-*' -p "$build/test" "^$PWD/tests/" &&
  run-clang-tidy -quiet -j "$jobs" -p "$build/fuzz" "^$PWD/fuzz/"; } >"$tidy_log" 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' "$tidy_log" | grep -v -e ' warnings\? generated\.$' -e '^Suppressed ' \
    -e '^Use -header-filter' -e '^clang-tidy\(-[0-9]*\)\? ' -e '^Running clang-tidy' >&2 || true
  echo "clang-tidy found the problems above" >&2
  exit 1
fi

echo "== cppcheck over src/"
cppcheck --enable=warning,performance,portability --error-exitcode=1 --inline-suppr \
  --std=c++20 --language=c++ -I src -j "$jobs" --quiet src/

echo "== Layout (clang-format) of src/, tests/, fuzz/ and bench/"
find src tests fuzz bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run --Werror

echo "== All tests and checks passed"
