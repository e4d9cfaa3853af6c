# Sourced by run.sh, test.sh and bench.sh: makes sure the Debian packages a step needs are installed.
# As root it installs what is missing with apt-get; otherwise it prints the one line to run.

ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "emecalc needs these Debian packages. Please run:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

# What building the program needs.
BUILD_PACKAGES=(g++ make cmake pkg-config libncurses-dev libfmt-dev libfast-float-dev)
# What the tests need on top: GoogleTest, the terminal emulator of the end-to-end tests,
# the locale data that shows the number forms ignore the locale, the three shells (with
# bash-completion) that load the program's completions, and Python for the documents check.
TEST_PACKAGES=(googletest libgtest-dev libvterm-dev locales bash-completion zsh fish python3)
# What the fuzzing and analysis stages of test.sh need: the distribution's default clang with
# libFuzzer, clang-tidy (with run-clang-tidy), clang-format and cppcheck.
ANALYSIS_PACKAGES=(clang libclang-rt-dev clang-tidy clang-format cppcheck)
# What the Debian package stage of test.sh needs: dpkg-shlibdeps for the package's
# dependencies, and lintian to check the package.
PACKAGE_PACKAGES=(dpkg-dev lintian)

# The compiler and linker flags of a Debian package, all hardening included, and its multiarch
# library folder, as CMake options (one a line): the package stage builds with them, and so does the test build it packages.
# Packing builds only what it installs (check_package.sh builds that first), not every test.
debian_build_options() {
  local cxxflags ldflags
  cxxflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)"
  cxxflags+=" $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
  ldflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
  printf '%s\n' -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMECALC_WERROR=ON \
    "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
    "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags" \
    "-DCMAKE_INSTALL_LIBDIR=lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)" \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DEMECALC_STATIC_CXX_RUNTIME=OFF
}
# What clang's Release build needs on top of the compiler: LLVM's archiver, with which CMake
# packs the libraries' link-time optimisation objects (clang brings the linker plugin itself).
CLANG_RELEASE_PACKAGES=(clang llvm)
# What the portability stages of test.sh need: clang's C++ library (libc++, the one of macOS and
# FreeBSD), and the aarch64 cross compiler with the arm64 libraries and qemu-user to run its
# tests (after ensure_arm64_architecture).
LIBCXX_PACKAGES=(libc++-dev libc++abi-dev)
AARCH64_PACKAGES=(g++-aarch64-linux-gnu qemu-user libncurses-dev:arm64 libgtest-dev:arm64
  libvterm-dev:arm64)
# What the Windows stage of test.sh needs: the MinGW-w64 cross compiler of the posix thread
# model (with its binutils), and wine's 64-bit loader to run what it builds. GoogleTest is
# built from its sources (the googletest package) with the cross compiler.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine64)
# What the web page's build needs: Emscripten (with its clang and libc++) and the acorn module
# its optimiser loads into node.
WEB_PACKAGES=(emscripten node-acorn)
# What the web page's tests need on top: Chromium, driven by a node package from npm, and
# TypeScript, which checks the JavaScript module's declarations.
WEB_TEST_PACKAGES=(chromium node-typescript)
# What the Python module's build and tests need: Python with its headers, pybind11, NumPy,
# the virtual environment, pip and setuptools (the build backend), and pytest.
PYTHON_PACKAGES=(python3-dev pybind11-dev python3-numpy python3-venv python3-pip python3-setuptools
  python3-wheel python3-pytest)

# Node.js with npm: the machine's own when it has one, else Debian's.
ensure_node() {
  command -v node >/dev/null && command -v npm >/dev/null && return 0
  ensure_packages nodejs npm
}

# What the benchmarks need on top of the tests' packages: Google Benchmark, and the two awks the
# batch solver is measured against (by name, whichever of them `awk` happens to be).
BENCH_PACKAGES=(libbenchmark-dev mawk gawk)
# What trying the program by hand in real terminals needs (no script of the test run uses it):
# tmux and GNU screen, xterm on a virtual X display with a way to type into it, and the tools
# to take and convert a screenshot of it.
TRY_PACKAGES=(tmux screen xterm xvfb x11-apps imagemagick xdotool)

# Lets apt install arm64 packages beside the machine's own (Debian's multiarch).
ensure_arm64_architecture() {
  dpkg --print-foreign-architectures | grep -qx arm64 && return 0
  if [ "$(id -u)" -eq 0 ]; then
    dpkg --add-architecture arm64
  else
    echo "emecalc's aarch64 stage needs Debian's arm64 packages. Please run:" >&2
    echo "  sudo dpkg --add-architecture arm64" >&2
    exit 1
  fi
}

jobs_for_build() { nproc 2>/dev/null || echo 2; }
