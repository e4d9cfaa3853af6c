#!/usr/bin/env bash
# Builds emecalc and runs its tests and checks, installing what they need. Any finding fails
# the script.
#
#   scripts/test.sh               every stage, in the order of the table below
#   scripts/test.sh STAGE...      only those stages, in the order given (quick is the fast loop)
#   scripts/test.sh --list        the stages and what each checks
#
# EMECALC_BUILD_ROOT (default build) holds the build folders, EMECALC_FUZZ_SECONDS (default 45)
# is the time of each fuzz target.
#
# A stage is a line of the table and a function stage_<name> (a dash in the name is an
# underscore there). Stages that use one configuration share its build folder through the
# functions under "Builds shared by the stages"; each stage builds only the targets it runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

# The cheapest checks come first, so that a whole run fails early on them.
stage_table=(
  "format: the clang-format layout of src/, tests/, fuzz/ and bench/"
  "cppcheck: cppcheck over src/"
  "layout: the includes of src/ point down the library table; ncurses in src/terminal/ only"
  "quick: the test build; unit, dialogue, check and end-to-end tests (the fast loop)"
  "symbols: no external symbol defined in two of the program's libraries; no C maths import"
  "package: the Debian package of the test build (Debian's flags), lintian, the unpacked program"
  "run: run.sh from a clean clone, twice, then cmake --install to a temporary prefix"
  "software-extended: the software extended type on x86-64 against the 80-bit build"
  "clang-release: clang's Release build (link-time optimisation, no sanitizers) against GCC's"
  "python: the Python module built by pip in a virtual environment, its tests against the native program"
  "web: the page's core under node against the native program, the page in headless Chromium; the JavaScript module packed, under node and in Chromium against the native program"
  "fuzz: the fuzz targets side by side from their seed corpora (clang, libFuzzer)"
  "tidy: clang-tidy over src/, tests/ and fuzz/, once per source file"
  "aarch64: the arm64 cross-build, its tests under qemu-aarch64"
  "windows: the MinGW-w64 cross-build and its zip, its tests and the unpacked program under wine"
  "libcxx-sanitize: clang with libc++, every test under AddressSanitizer and UndefinedBehaviorSanitizer"
  "thread-sanitize: the C library solving in eight threads at once under ThreadSanitizer (clang)"
)

jobs=$(jobs_for_build)
build=${EMECALC_BUILD_ROOT:-build}
fuzz_seconds=${EMECALC_FUZZ_SECONDS:-45}

# ---- Builds shared by the stages -------------------------------------------------------------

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

# The test build: GCC with Debian's package flags, so that the package stage packs the program
# the tests ran. Also the native program of the web comparison, the recorder of the stored
# values and the compile database of clang-tidy.
test_build="$build/test"
test_configured=
configure_test_build() {
  [ -n "$test_configured" ] && return 0
  ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
  local options
  mapfile -t options < <(debian_build_options)
  configure "$test_build" g++ "${options[@]}" -DEMECALC_REQUIRE_LINUX_TESTS=ON
  test_configured=1
}

# Builds the given targets of the test build (all of them when none is given).
build_test_targets() {
  configure_test_build
  if [ $# -eq 0 ]; then
    cmake --build "$test_build" -j "$jobs"
  else
    cmake --build "$test_build" -j "$jobs" --target "$@"
  fi
}

# The stored values of the solver, recorded once by the test build (x87 80-bit) for the
# builds that compare theirs with them.
stored_values="$build/stored-values.txt"
stored_values_recorded=
record_stored_values() {
  [ -n "$stored_values_recorded" ] && return 0
  build_test_targets solver_stored_values_test
  "$test_build/tests/checks/solver_stored_values_test" record "$stored_values"
  stored_values_recorded=1
}

# The Windows build: MinGW-w64's cross compiler, the tests run under wine. Also the compile
# database of the Windows files for clang-tidy.
windows_build="$build/windows"
configure_windows_build() {
  ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
  cmake -S . -B "$windows_build" --no-warn-unused-cli "${release[@]}" \
    -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
    -DEMECALC_GTEST_SOURCE=/usr/src/googletest >/dev/null
}

# The fuzz build: clang with libFuzzer's instrumentation and the sanitizers. Also the compile
# database of the fuzz targets for clang-tidy.
fuzz_build="$build/fuzz"
configure_fuzz_build() {
  ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${ANALYSIS_PACKAGES[@]}"
  configure "$fuzz_build" clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMECALC_WERROR=ON \
    -DEMECALC_FUZZ=ON
}

# Test programs that run alone on one core each (the portability stages' test programs, one
# emulator start each under qemu) run side by side, as many at a time as there are cores:
# in_parallel NAME COMMAND... starts one with its output kept aside, and end_parallel waits for
# them all, shows each one's output and fails when any of them failed.
parallel_folder=
parallel_names=()
in_parallel() {
  local name=$1
  shift
  [ -n "$parallel_folder" ] || parallel_folder=$(mktemp -d)
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  local log="$parallel_folder/${#parallel_names[@]}"
  (
    set +e
    "$@" >"$log" 2>&1
    echo $? >"$log.status"
  ) &
  parallel_names+=("$name")
}
end_parallel() {
  wait
  local i log failed=0
  for i in "${!parallel_names[@]}"; do
    log="$parallel_folder/$i"
    echo "-- ${parallel_names[$i]}"
    cat "$log"
    if [ "$(cat "$log.status")" != 0 ]; then
      echo "${parallel_names[$i]} failed" >&2
      failed=1
    fi
  done
  rm -rf "$parallel_folder"
  parallel_folder=
  parallel_names=()
  [ "$failed" -eq 0 ]
}

# The portability stages build with optimisation but without debugging information, and only
# what they run. (-O2: GCC 12's -O3 gives false -Wrestrict warnings inside std::string.)
release=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DEMECALC_WERROR=ON)

# The sanitized tests stop at the first fault.
asan_options=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
asan_options+=:check_initialization_order=1:strict_init_order=1
ubsan_options=halt_on_error=1:print_stacktrace=1

# ---- The stages ------------------------------------------------------------------------------

stage_format() {
  ensure_packages "${ANALYSIS_PACKAGES[@]}"
  find src tests fuzz bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 -P "$jobs" -n 20 clang-format --dry-run --Werror
}

stage_cppcheck() {
  ensure_packages "${ANALYSIS_PACKAGES[@]}"
  cppcheck --enable=warning,performance,portability --error-exitcode=1 --inline-suppr \
    --std=c++20 --language=c++ -I src -j "$jobs" --quiet src/
}

# The check on src/ itself; the test build's layout tests also show that it fails on the
# planted trees of tests/layout.
stage_layout() {
  scripts/check_layout.sh src
}

stage_quick() {
  build_test_targets
  # The build makes the German locale (decimal comma) that the number tests use, and fails
  # when it cannot.
  ctest --test-dir "$test_build" -LE exhaustive --output-on-failure -j "$jobs"
}

# Needs the object files and libraries of the test build.
stage_symbols() {
  build_test_targets
  ctest --test-dir "$test_build" -R '^symbols' --output-on-failure
}

stage_package() {
  build_test_targets emecalc emecalc_compressed_docs
  scripts/check_package.sh "$test_build"
}

# A clone of the committed HEAD, built and run as the README's first command does it.
stage_run() {
  scripts/check_run.sh
}

stage_software_extended() {
  ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  local software="$build/software-extended" test
  configure "$software" g++ "${release[@]}" -DEMECALC_SOFTWARE_EXTENDED=ON
  cmake --build "$software" -j "$jobs" --target runtime_test linkbudget_test dialogue_test \
    solver_property_test solver_stored_values_test
  record_stored_values
  for test in runtime/runtime_test linkbudget/linkbudget_test dialogue/dialogue_test \
    checks/solver_property_test; do
    in_parallel "$test" "$software/tests/$test" --gtest_brief=1
  done
  in_parallel "the stored values against the 80-bit build" \
    "$software/tests/checks/solver_stored_values_test" compare "$stored_values"
  end_parallel
}

# The program as its users build it with clang (the compiler of FreeBSD and macOS): Release,
# link-time optimisation through GNU ld, no sanitizers. Its stored values and its output on the
# batch samples must be the GCC build's, byte for byte.
stage_clang_release() {
  ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CLANG_RELEASE_PACKAGES[@]}"
  local folder="$build/clang-release" sample
  CC=clang configure "$folder" clang++ -DCMAKE_BUILD_TYPE=Release -DEMECALC_WERROR=ON
  folder=$(cd "$folder" && pwd)  # the samples run in their own folder
  if ! grep -q -e '-flto' "$folder/CMakeFiles/emecalc.dir/link.txt"; then
    echo "clang's Release build links the program without link-time optimisation" >&2
    return 1
  fi
  cmake --build "$folder" -j "$jobs" --target emecalc solver_stored_values_test
  scripts/check_imports.sh "$folder/emecalc"
  record_stored_values
  in_parallel "the stored values against the GCC build" \
    "$folder/tests/checks/solver_stored_values_test" compare "$stored_values"
  for sample in ratio mixed failing; do
    in_parallel "the batch sample $sample.csv" cmake -DPROGRAM="$folder/emecalc" \
      -DSAMPLES="$PWD/tests/commandline/batch_samples" -DNAME="$sample" \
      -DWORK="$folder/batch_samples" -P tests/commandline/compare_batch_sample.cmake
  done
  end_parallel
}

# The module as a user builds it: pip in a virtual environment of Debian's Python (/usr/bin/python3:
# another python3 earlier on the PATH has not Debian's NumPy and pybind11), from the system's
# packages alone (--no-index), with the warnings made errors as in the test build.
stage_python() {
  ensure_packages "${BUILD_PACKAGES[@]}" "${PYTHON_PACKAGES[@]}"
  build_test_targets emecalc
  record_stored_values
  local venv="$build/python-venv"
  /usr/bin/python3 -m venv --system-site-packages "$venv"
  EMECALC_CMAKE_ARGS="-DEMECALC_WERROR=ON '-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG'" \
    CMAKE_BUILD_PARALLEL_LEVEL="$jobs" \
    "$venv/bin/python" -m pip install --no-build-isolation --no-index --quiet .
  EMECALC_PROGRAM="$test_build/emecalc" EMECALC_STORED_VALUES="$stored_values" \
    "$venv/bin/python" -m pytest -q -p no:cacheprovider tests/python
}

stage_web() {
  ensure_packages "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
  ensure_node
  build_test_targets emecalc
  record_stored_values
  scripts/build_web.sh "$build/web" >/dev/null
  # The browser driver from npm, as the lock file has it; it downloads no browser.
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  node tests/web/compare_with_native.mjs "$test_build/emecalc" "$build/web/node/emecalc-node.js" 2000
  node tests/web/page_test.mjs "$build/web/page" "$build/web/artefacts" "$test_build/emecalc"
  echo "Screenshots of the page: $build/web/artefacts"
  node tests/web/module_test.mjs "$test_build/emecalc" "$build/web/module" "$stored_values"
}

stage_fuzz() {
  configure_fuzz_build
  cmake --build "$fuzz_build" -j "$jobs" --target fuzzers
  local findings="$fuzz_build/findings" seeds name corpus i log runs failed=0
  local names=() pids=()
  mkdir -p "$findings"
  echo "Each fuzz target runs ${fuzz_seconds} s"
  for seeds in fuzz/corpus/*/; do
    name=$(basename "$seeds")
    # The run grows a copy of the seeds; the committed corpus stays as it is.
    corpus="$fuzz_build/corpus/$name"
    rm -rf "$corpus" && mkdir -p "$corpus" && cp "$seeds"* "$corpus"/
    "$fuzz_build/fuzz/${name}_fuzz" -max_total_time="$fuzz_seconds" -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$findings/$name-" "$corpus" \
      >"$fuzz_build/$name.log" 2>&1 &
    names+=("$name")
    pids+=($!)
  done
  # Every target runs to its end; each one that found a fault shows its log and fails the stage.
  for i in "${!pids[@]}"; do
    name=${names[$i]}
    log="$fuzz_build/$name.log"
    if wait "${pids[$i]}"; then
      runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
      echo "${name}_fuzz: $runs inputs, no fault"
    else
      tail -n 60 "$log"
      echo "Fuzz target ${name}_fuzz found a fault; the input is in $findings, the log in $log" >&2
      failed=1
    fi
  done
  [ "$failed" -eq 0 ]
}

# clang-tidy needs only the compile databases of the two configurations, not their builds. A
# file compiled into two targets (main.cpp, the robustness tests) is checked once: the database
# it reads holds one entry a file.
stage_tidy() {
  ensure_packages "${ANALYSIS_PACKAGES[@]}"
  configure_test_build
  configure_fuzz_build
  local database="$build/tidy" log="$build/clang-tidy.log"
  mkdir -p "$database"
  python3 - "$PWD" "$test_build" "$fuzz_build" "$database/compile_commands.json" <<'EOF'
import json, os, sys
top, test_build, fuzz_build, out = sys.argv[1:]
entries, seen = [], set()
for folder, parts in ((test_build, ('src', 'tests')), (fuzz_build, ('fuzz',))):
    with open(os.path.join(folder, 'compile_commands.json')) as f:
        for entry in json.load(f):
            path = os.path.normpath(os.path.join(entry['directory'], entry['file']))
            # The C library compiles its own copies of the solving sources; each is checked
            # as the program compiles it. GCC's -fno-gnu-unique is unknown to clang.
            if 'emecalc_library_objects.dir/__/' in entry['command']:
                continue
            entry['command'] = entry['command'].replace(' -fno-gnu-unique', '')
            if os.path.relpath(path, top).split(os.sep)[0] in parts and path not in seen:
                seen.add(path)
                entries.append(entry)
with open(out, 'w') as f:
    json.dump(entries, f, indent=1)
EOF
  # The program and the fuzz targets get every check; the tests every check but the
  # path-sensitive analyser, which spends three quarters of its time in GoogleTest's macros.
  # The Windows files, which only the MinGW-w64 build compiles, from its own database: clang
  # parses them for Windows with MinGW-w64's C++ headers.
  configure_windows_build
  local headers windows_files
  headers=$(x86_64-w64-mingw32-g++-posix -print-file-name=include)
  windows_files=(-p "$windows_build" -extra-arg=--target=x86_64-w64-mingw32 -extra-arg=-nostdinc++
    -extra-arg=-isystem"$headers/c++" -extra-arg=-isystem"$headers/c++/x86_64-w64-mingw32"
    -extra-arg=-Wno-ignored-optimization-argument "^$PWD/(src|tests)/.*_win32(_test)?\.cpp$")
  if ! { run-clang-tidy -quiet -j "$jobs" -p "$database" "^$PWD/(src|fuzz)/" &&
    run-clang-tidy -quiet -j "$jobs" -checks='-clang-analyzer-*' -p "$database" "^$PWD/tests/" &&
    run-clang-tidy -quiet -j "$jobs" "${windows_files[@]}"; } >"$log" 2>&1; then
    sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -v -e ' warnings\? generated\.$' -e '^Suppressed ' \
      -e '^Use -header-filter' -e '^clang-tidy\(-[0-9]*\)\? ' -e '^Running clang-tidy' >&2 || true
    echo "clang-tidy found the problems above" >&2
    return 1
  fi
  echo "clang-tidy: $(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))))' \
    "$database/compile_commands.json") files and $(find src tests -name '*_win32*.cpp' | wc -l)" \
    "Windows files, no finding"
}

stage_aarch64() {
  ensure_arm64_architecture
  ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${AARCH64_PACKAGES[@]}"
  local aarch64="$build/aarch64" test
  local qemu=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
  cmake -S . -B "$aarch64" "${release[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    >/dev/null
  cmake --build "$aarch64" -j "$jobs" --target emecalc numbers_test runtime_test system_test \
    console_test redirected_test terminal_test linkbudget_test astronomy_test dialogue_test \
    check_references_test number_format_check_test number_parse_check_test solver_property_test solver_stored_values_test
  scripts/check_imports.sh "$aarch64/emecalc"
  # Each test program runs once under qemu (one emulator start for all of its tests). Left out
  # there, since they hang qemu-user itself: the end-to-end tests (the harness's fork and exec
  # of the program; they run below from a harness of this machine) and three death tests of the
  # signal handling (a caught signal raised in a forked child hangs qemu-user 7.2; their
  # re-executing style cannot start an arm64 program without binfmt_misc). Every native build
  # runs them all.
  local qemu_hangs=TerminalLoop.SigintIsCtrlBreakBeforeTheNextByte
  qemu_hangs+=:TerminalLoop.SigtermAndSighupEndTheProgramWithTheirStatus
  qemu_hangs+=:TerminalLoop.AResizeWithoutAScreenLosesNoKey
  record_stored_values
  # The longest first, so that the short ones fill the other cores meanwhile.
  in_parallel "the stored values against the 80-bit build, under qemu-aarch64" \
    "${qemu[@]}" "$aarch64/tests/checks/solver_stored_values_test" compare "$stored_values"
  for test in checks/solver_property_test checks/number_parse_check_test \
    checks/number_format_check_test checks/check_references_test numbers/numbers_test \
    runtime/runtime_test system/system_test console/console_test redirected/redirected_test \
    terminal/terminal_test linkbudget/linkbudget_test astronomy/astronomy_test dialogue/dialogue_test; do
    in_parallel "$test under qemu-aarch64" env LOCPATH="$aarch64/tests/numbers/locale" \
      "${qemu[@]}" "$aarch64/tests/$test" --gtest_brief=1 --gtest_filter="-$qemu_hangs"
  done
  end_parallel
  # The redirected end-to-end tests: a harness built here runs the arm64 program under qemu.
  # It builds the harness and the test alone, not this machine's program.
  configure "$build/e2e-aarch64" g++ "${release[@]}" \
    -DEMECALC_E2E_PROGRAM="$(cd "$aarch64" && pwd)/emecalc" \
    -DEMECALC_E2E_LAUNCHER="$(command -v qemu-aarch64) -L /usr/aarch64-linux-gnu"
  cmake --build "$build/e2e-aarch64" -j "$jobs" --target redirected_e2e_test
  "$build/e2e-aarch64/tests/e2e/redirected_e2e_test" --gtest_brief=1
}

# The Windows program and the tests of its libraries, built with MinGW-w64 and run under wine
# in a prefix of the build folder's own (made first, so that the programs started side by side
# do not each begin to make it), without a display and without questions.
stage_windows() {
  configure_windows_build
  local windows test wine launcher prefix
  windows=$(cd "$windows_build" && pwd)
  prefix="$windows/wine-prefix"
  wine=(env --unset=DISPLAY --unset=WAYLAND_DISPLAY WINEPREFIX="$prefix" WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml= /usr/lib/wine/wine64)
  launcher=$(IFS=';' && echo "${wine[*]}")
  if [ ! -f "$prefix/system.reg" ]; then
    "${wine[@]}" wineboot --init >"$windows/wineboot.log" 2>&1 ||
      { cat "$windows/wineboot.log" >&2; return 1; }
  fi
  cmake --build "$windows" -j "$jobs" --target emecalc_zip numbers_test runtime_test system_test \
    linkbudget_test astronomy_test commandline_test check_references_test number_format_check_test \
    number_parse_check_test solver_property_test solver_stored_values_test \
    emecalc_planted_maths_import
  record_stored_values
  build_test_targets emecalc
  # Left out: the tests whose reference is glibc's own long double 10^x and e^x (std::pow and
  # std::exp), which MinGW-w64's C library computes otherwise (powl up to 119 units apart);
  # the program uses neither, and the stored values below show its results the same.
  local glibc_references=X87TenToThe.*:X87Exponential.*
  glibc_references+=:SoftwareExtendedAgainstHardware.FunctionsAreWithinOneUnitOfTheX87Results
  in_parallel "the stored values against the 80-bit build, under wine" \
    "${wine[@]}" "$windows/tests/checks/solver_stored_values_test.exe" compare "$stored_values"
  for test in checks/solver_property_test checks/number_parse_check_test \
    checks/number_format_check_test checks/check_references_test numbers/numbers_test \
    runtime/runtime_test system/system_test linkbudget/linkbudget_test \
    astronomy/astronomy_test commandline/commandline_test; do
    in_parallel "$test under wine" "${wine[@]}" "$windows/tests/$test.exe" --gtest_brief=1 \
      --gtest_filter="-$glibc_references"
  done
  for sample in ratio mixed failing; do
    in_parallel "the batch sample $sample under wine" cmake -DPROGRAM="$windows/emecalc.exe" \
      -DSAMPLES="$PWD/tests/commandline/batch_samples" -DNAME=$sample \
      -DWORK="$windows/tests/commandline/batch_samples" "-DLAUNCHER=$launcher" \
      -P tests/commandline/compare_batch_sample.cmake
  done
  end_parallel
  scripts/check_windows.sh "$windows" "$test_build/emecalc"
}

# One build for two checks: clang with libc++ (the C++ library of macOS and FreeBSD) builds
# everything and passes every test, and every test runs under AddressSanitizer and
# UndefinedBehaviorSanitizer.
stage_libcxx_sanitize() {
  ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${ANALYSIS_PACKAGES[@]}" \
    "${LIBCXX_PACKAGES[@]}"
  local folder="$build/libcxx-sanitize" status=0
  # GoogleTest is built from its sources with libc++; the installed one is built for libstdc++.
  # Line tables alone give the reports their files and lines at little cost.
  CC=clang configure "$folder" clang++ "${release[@]}" -DEMECALC_SANITIZE=ON \
    "-DCMAKE_CXX_FLAGS=-stdlib=libc++ -gline-tables-only" -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
    -DEMECALC_GTEST_SOURCE=/usr/src/googletest -DEMECALC_REQUIRE_LINUX_TESTS=ON
  cmake --build "$folder" -j "$jobs"
  # Every report goes to a file of its own as well as failing its test, so that none is lost in
  # a test's output; the stage fails on any report.
  local reports
  reports="$(cd "$folder" && pwd)/reports"
  rm -rf "$reports" && mkdir -p "$reports"
  # Label once: the check of every decimal written as typed, a minute here and 8 s in quick,
  # which runs it.
  ASAN_OPTIONS="$asan_options:log_path=$reports/asan" \
    UBSAN_OPTIONS="$ubsan_options:log_path=$reports/ubsan" \
    ctest --test-dir "$folder" -LE 'exhaustive|once' --output-on-failure -j "$jobs" || status=$?
  if [ -n "$(ls -A "$reports")" ]; then
    cat "$reports"/*
    echo "Sanitizer reports: see above (also in $reports)" >&2
    return 1
  fi
  return "$status"
}

# A lean build of the C library and its threads test alone, with clang and ThreadSanitizer:
# eight threads solving at once, each result as solved alone, and no data race reported.
stage_thread_sanitize() {
  ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${ANALYSIS_PACKAGES[@]}"
  local folder="$build/thread-sanitize"
  CC=clang configure "$folder" clang++ "${release[@]}" -DEMECALC_SANITIZE_THREADS=ON
  cmake --build "$folder" -j "$jobs" --target library_threads_test
  TSAN_OPTIONS=halt_on_error=1:abort_on_error=0:exitcode=66 "$folder/tests/library/library_threads_test"
}

# ---- Running them ----------------------------------------------------------------------------

stage_names=()
for entry in "${stage_table[@]}"; do stage_names+=("${entry%%:*}"); done

if [ "${1-}" = --list ]; then
  for entry in "${stage_table[@]}"; do
    printf '%-18s %s\n' "${entry%%:*}" "${entry#*: }"
  done
  exit 0
fi

chosen=("$@")
if [ ${#chosen[@]} -eq 0 ]; then
  chosen=("${stage_names[@]}")
  # A whole run installs everything at once (each stage alone installs what it needs).
  ensure_arm64_architecture
  ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" \
    "${ANALYSIS_PACKAGES[@]}" "${CLANG_RELEASE_PACKAGES[@]}" "${LIBCXX_PACKAGES[@]}" \
    "${AARCH64_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" "${PYTHON_PACKAGES[@]}" \
    "${WINDOWS_PACKAGES[@]}"
  ensure_node
fi
for name in "${chosen[@]}"; do
  if [[ " ${stage_names[*]} " != *" $name "* ]]; then
    echo "test.sh: no stage '$name'; scripts/test.sh --list names them" >&2
    exit 2
  fi
done

# Each stage says when it starts and how long it took; the run ends with the table of times.
times=()
run_started=$SECONDS
for name in "${chosen[@]}"; do
  for entry in "${stage_table[@]}"; do
    [ "${entry%%:*}" = "$name" ] && echo "== $name: ${entry#*: }"
  done
  started=$SECONDS
  "stage_${name//-/_}"
  times+=("$(printf '%-18s %3d:%02d' "$name" $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)))")
done
echo "== Stage times"
printf '%s\n' "${times[@]}"
printf '%-18s %3d:%02d\n' total $(((SECONDS - run_started) / 60)) $(((SECONDS - run_started) % 60))
echo "== All tests and checks passed"
