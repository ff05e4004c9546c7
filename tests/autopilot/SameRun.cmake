# Runs the autopilot twice with the same seed, each on a fresh data folder, and fails unless both
# runs end the same way and dump the same bytes. -DPELAGIC=... -DOUT=folder -DARGS=a;b
foreach(run 1 2)
  file(REMOVE_RECURSE ${OUT}/data${run})
  file(MAKE_DIRECTORY ${OUT}/data${run})
  execute_process(
    COMMAND ${PELAGIC} --headless --autopilot --quiet ${ARGS}
            --data-dir ${OUT}/data${run} --dump-state ${OUT}/state${run}.json
    RESULT_VARIABLE result${run} OUTPUT_VARIABLE out${run} ERROR_VARIABLE err${run})
endforeach()
if(NOT "${result1}" STREQUAL "${result2}" OR NOT "${err1}" STREQUAL "${err2}")
  message(FATAL_ERROR "two autopilot runs ended apart:\n${result1}: ${err1}\n${result2}: ${err2}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/state1.json ${OUT}/state2.json
                RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "two autopilot runs with the same seed dumped different states")
endif()
