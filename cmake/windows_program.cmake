# The Windows program: the command line (src/main.cpp) with the stand-in for the screens, which
# need a terminal (src/screens_win32.cpp). Included from the top CMakeLists.txt on WIN32.

# Every program of the build runs on its own: the C++ runtime, GCC's and the thread library
# (winpthreads) linked in, so that Windows's own DLLs are all it loads.
target_link_options(emecalc_options INTERFACE -static)

add_executable(emecalc src/main.cpp src/screens_win32.cpp)
target_link_libraries(emecalc PRIVATE emecalc_commandline emecalc_system emecalc_options)
# The link map beside it, with the cross reference of its symbols: scripts/check_imports.sh
# reads there which of the C library's functions the program's code refers to.
target_link_options(emecalc PRIVATE -Wl,-Map=$<TARGET_FILE_DIR:emecalc>/emecalc.map,--cref)

# emecalc-<version>-windows-x86_64.zip: one folder of that name holding the program (without
# its symbols), the README and the licence (LICENSE.txt, which Windows opens by its name).
set(EMECALC_ZIP_NAME emecalc-${PROJECT_VERSION}-windows-x86_64)
set(zip_folder ${PROJECT_BINARY_DIR}/zip/${EMECALC_ZIP_NAME})
set(EMECALC_ZIP ${PROJECT_BINARY_DIR}/${EMECALC_ZIP_NAME}.zip)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/zip)
add_custom_command(OUTPUT ${EMECALC_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_folder} ${EMECALC_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_folder}
  COMMAND ${CMAKE_STRIP} -o ${zip_folder}/emecalc.exe $<TARGET_FILE:emecalc>
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${zip_folder}/README.md
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${zip_folder}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E tar cf ${EMECALC_ZIP} --format=zip ${EMECALC_ZIP_NAME}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/zip
  DEPENDS emecalc ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Packing ${EMECALC_ZIP_NAME}.zip" VERBATIM)
add_custom_target(emecalc_zip ALL DEPENDS ${EMECALC_ZIP})

# The tests are listed when ctest starts, not after each build: the build starts no wine.
if(EMECALC_TESTS)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  enable_testing()
  add_subdirectory(tests)
endif()
