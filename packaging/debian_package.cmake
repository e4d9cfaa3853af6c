# The Debian package: cpack -G DEB in a build folder makes emecalc_<version>_<arch>.deb with the
# program, its man page (compressed, as Debian keeps them), the completions of bash, zsh and fish
# and /usr/share/doc/emecalc/ with the README, the copyright file in the machine-readable format
# (the MIT licence) and the changelog.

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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME emecalc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "emecalc maintainers <maintainers@users.noreply.c-seed-92b27ed4.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "link budget calculator for Earth-Moon-Earth radio stations")
# The summary is the synopsis line; this is the extended description below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "emecalc solves the link budget of a moon-bounce station for any one of its
nine quantities (transmit power, feedline losses, antenna gains, path loss,
noise figure, bandwidth, signal-to-noise ratio) from the other eight, on an
interactive text screen or from the command line, one station or a batch.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
