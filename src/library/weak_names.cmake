# Writes the weak names an object defines (nm's V and W), one a line, for objcopy to keep global.
# Usage: cmake -DNM=nm -DOBJECT=file.o -DOUTPUT=names.txt -P weak_names.cmake
execute_process(COMMAND ${NM} --defined-only --extern-only ${OBJECT}
  OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" lines "${listing}")
set(names "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* [VW] (.+)$")
    string(APPEND names "${CMAKE_MATCH_1}\n")
  endif()
endforeach()
file(WRITE ${OUTPUT} "${names}")
