# Runs `PROGRAM --solve NAME.csv` in the folder SAMPLES and compares its standard output,
# standard error and exit status with NAME.out, NAME.err and NAME.status there, byte for byte.
# LAUNCHER, when given, is the command that starts the program (an emulator).
#
#   cmake -DPROGRAM=... -DSAMPLES=... -DNAME=... -DWORK=... [-DLAUNCHER=...] -P compare_batch_sample.cmake
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${LAUNCHER} ${PROGRAM} --solve ${NAME}.csv
  WORKING_DIRECTORY ${SAMPLES}
  OUTPUT_FILE ${WORK}/${NAME}.out
  ERROR_FILE ${WORK}/${NAME}.err
  RESULT_VARIABLE status)
file(READ ${SAMPLES}/${NAME}.status expected_status)
string(STRIP "${expected_status}" expected_status)
if(NOT status STREQUAL expected_status)
  message(SEND_ERROR "${NAME}.csv: exit status ${status}, expected ${expected_status}")
endif()
foreach(stream out err)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${NAME}.${stream}
    ${SAMPLES}/${NAME}.${stream} RESULT_VARIABLE differs)
  if(differs)
    message(SEND_ERROR "${NAME}.csv: ${WORK}/${NAME}.${stream} differs from "
      "${SAMPLES}/${NAME}.${stream}")
  endif()
endforeach()
