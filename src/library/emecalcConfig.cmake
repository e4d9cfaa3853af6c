# find_package(emecalc): the C interface emecalc.h with its libraries, as the imported targets
# emecalc::emecalc (the shared libemecalc.so) and emecalc::emecalc_static (libemecalc.a, with the
# C++ library it needs).
include("${CMAKE_CURRENT_LIST_DIR}/emecalcTargets.cmake")
