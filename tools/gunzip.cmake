# cmake -DIN=<file.gz> -DOUT=<file> -P gunzip.cmake
execute_process(COMMAND gzip -dc ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not unpack ${IN}")
endif()
