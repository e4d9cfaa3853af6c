# The Debian packages: cpack -G DEB in a build folder makes three, each <name>_<version>_<arch>.deb:
# emecalc, the program with its man page (compressed, as Debian keeps them), the completions of
# bash, zsh and fish and /usr/share/doc/emecalc/ with the README, the copyright file in the
# machine-readable format (the MIT licence) and the changelog; libemecalc1, the shared library
# of the C interface; and libemecalc-dev, what C and C++ programs build with (the header, the
# static library, the development link of the shared one, emecalc.pc and the CMake package).
# Each has its own copyright file and changelog.

find_program(GZIP_PROGRAM gzip REQUIRED)
set(EMECALC_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

# gzip -9n: the best compression and no name or time stamp inside, so that the file is the same
# from build to build.
function(emecalc_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND ${GZIP_PROGRAM} -9n -c ${source} > ${target}
    DEPENDS ${source} VERBATIM)
endfunction()
emecalc_gzip(${PROJECT_SOURCE_DIR}/docs/emecalc.1 ${PROJECT_BINARY_DIR}/emecalc.1.gz)
emecalc_gzip(${EMECALC_PACKAGING_DIR}/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_target(emecalc_compressed_docs ALL
  DEPENDS ${PROJECT_BINARY_DIR}/emecalc.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
# Built with the program, so that whatever builds the program (run.sh builds only it) leaves
# everything that `cmake --install` copies.
add_dependencies(emecalc emecalc_compressed_docs)

install(FILES ${PROJECT_BINARY_DIR}/emecalc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The shell completions, each where its shell looks for the completions of installed programs.
install(FILES ${EMECALC_PACKAGING_DIR}/completions/emecalc.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME emecalc)
install(FILES ${EMECALC_PACKAGING_DIR}/completions/_emecalc
  DESTINATION ${EMECALC_ZSH_COMPLETION_DIR})
install(FILES ${EMECALC_PACKAGING_DIR}/completions/emecalc.fish
  DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${EMECALC_PACKAGING_DIR}/copyright
  ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The library packages' copyright files and changelogs, for the packages alone: an install that
# is not a package's has the one set of documents in share/doc/emecalc.
set(EMECALC_LIBRARY_PACKAGE libemecalc${PROJECT_VERSION_MAJOR})
foreach(component_and_package library:${EMECALC_LIBRARY_PACKAGE} development:libemecalc-dev)
  string(REPLACE ":" ";" component_and_package ${component_and_package})
  list(GET component_and_package 0 component)
  list(GET component_and_package 1 package)
  install(FILES ${EMECALC_PACKAGING_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

# The shared library's package: its symbols (the functions of emecalc.h, all there since 1.0) and the
# trigger that has the dynamic loader's cache made again when it is installed or removed; its
# own maintainer scripts (packaging/library_scripts/), which only check their argument, stand
# in for those CPack would write to call ldconfig themselves.
set(EMECALC_PACKAGE_CONTROL ${PROJECT_BINARY_DIR}/package-control)
file(MAKE_DIRECTORY ${EMECALC_PACKAGE_CONTROL})
file(WRITE ${EMECALC_PACKAGE_CONTROL}/triggers "activate-noawait ldconfig\n")
file(COPY ${EMECALC_PACKAGING_DIR}/library_scripts/postinst
  ${EMECALC_PACKAGING_DIR}/library_scripts/postrm DESTINATION ${EMECALC_PACKAGE_CONTROL}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
  WORLD_EXECUTE)
set(symbols "libemecalc.so.${PROJECT_VERSION_MAJOR} ${EMECALC_LIBRARY_PACKAGE} #MINVER#\n")
string(APPEND symbols "* Build-Depends-Package: libemecalc-dev\n")
string(APPEND symbols " EMECALC_1.0@EMECALC_1.0 1.0\n")
foreach(function IN LISTS EMECALC_INTERFACE_FUNCTIONS)
  string(APPEND symbols " ${function}@EMECALC_1.0 1.0\n")
endforeach()
file(WRITE ${EMECALC_PACKAGE_CONTROL}/symbols "${symbols}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME emecalc)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program library development)
set(CPACK_DEBIAN_PACKAGE_SOURCE emecalc)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME emecalc)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${EMECALC_LIBRARY_PACKAGE})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libemecalc-dev)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${EMECALC_PACKAGE_CONTROL}/triggers
  ${EMECALC_PACKAGE_CONTROL}/symbols ${EMECALC_PACKAGE_CONTROL}/postinst
  ${EMECALC_PACKAGE_CONTROL}/postrm)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${EMECALC_LIBRARY_PACKAGE} (= ${PROJECT_VERSION})")
# Each package's summary is the first line of its description.
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "link budget calculator for Earth-Moon-Earth radio stations
emecalc solves the link budget of a moon-bounce station for any one of its
nine quantities (transmit power, feedline losses, antenna gains, path loss,
noise figure, bandwidth, signal-to-noise ratio) from the other eight, on an
interactive text screen or from the command line, one station or a batch.")
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "link budget of Earth-Moon-Earth radio stations (shared library)
libemecalc solves the link budget of a moon-bounce station for any one of its
nine quantities from the other eight, with the exact arithmetic of the emecalc
program, through a small C interface that is safe to call from many threads.
.
This package holds the shared library.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "link budget of Earth-Moon-Earth radio stations (development files)
libemecalc solves the link budget of a moon-bounce station for any one of its
nine quantities from the other eight, with the exact arithmetic of the emecalc
program, through a small C interface that is safe to call from many threads.
.
This package holds the header emecalc.h, the static library, and the files of
pkg-config and of CMake's find_package that C and C++ programs build with.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "emecalc maintainers <maintainers@users.noreply.c-seed-92b27ed4.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
