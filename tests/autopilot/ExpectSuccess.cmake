# Runs the game binary on a fresh data folder and passes when it succeeds with output matching
# EXPECT: cmake -DPELAGIC=... -DDATA=folder -DARGS=a;b;c -DEXPECT=regex -P ExpectSuccess.cmake
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${PELAGIC} ${ARGS} --data-dir ${DATA}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pelagic ${ARGS} failed (${status}):\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "pelagic ${ARGS} succeeded without \"${EXPECT}\":\n${out}${err}")
endif()
