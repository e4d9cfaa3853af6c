# Run by `cmake --install` before it copies anything, with emecalc_build_folder,
# emecalc_built_files and emecalc_install_folders set: stops the install while a file it would
# copy has not been built, or a folder it would copy into cannot be made or written, so that an
# install that fails copies nothing at all.

foreach(file IN LISTS emecalc_built_files)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} has not been built, so nothing was installed. Build first:\n"
      "  cmake --build ${emecalc_build_folder}")
  endif()
endforeach()

foreach(folder IN LISTS emecalc_install_folders)
  if(NOT IS_ABSOLUTE "${folder}")
    set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
  set(folder "$ENV{DESTDIR}${folder}")
  # The folder itself, or where it does not exist yet the nearest folder above it that does.
  set(existing "${folder}")
  while(NOT EXISTS "${existing}")
    get_filename_component(existing "${existing}" DIRECTORY)
  endwhile()
  if(NOT IS_DIRECTORY "${existing}")
    message(FATAL_ERROR "Cannot make ${folder}: ${existing} is not a folder. Nothing was installed.")
  endif()
  execute_process(COMMAND test -w "${existing}" RESULT_VARIABLE writable)
  if(NOT writable EQUAL 0)
    message(FATAL_ERROR "Cannot write into ${existing}, so nothing was installed. "
      "Install as its owner (sudo cmake --install ...), or elsewhere with --prefix.")
  endif()
endforeach()
