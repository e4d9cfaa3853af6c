# Cross-building for 64-bit ARM Linux on Debian (g++-aarch64-linux-gnu and the arm64 -dev
# packages of dpkg's arm64 architecture); the tests run under qemu-user.
#
#   cmake -S . -B build/aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# pkg-config finds the arm64 packages only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# ctest, the test discovery and the end-to-end harness start the programs through qemu, which
# finds the arm64 C library and loader in Debian's cross folder.
find_program(EMECALC_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${EMECALC_QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
