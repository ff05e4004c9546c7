# Runs the game binary twice with the same arguments, each in a fresh data folder, and fails
# unless both state dumps are byte for byte the same. Called by CTest with -DPELAGIC=... -DOUT=...
# -DSCRIPT=...
foreach(run 1 2)
  file(REMOVE_RECURSE ${OUT}/data${run})
  execute_process(
    COMMAND ${PELAGIC} --headless --quiet --scene game --seed 5 --frames 900 --script ${SCRIPT}
            --data-dir ${OUT}/data${run} --dump-state ${OUT}/state${run}.json
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "run ${run} of the game failed (${result})")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/state1.json ${OUT}/state2.json
                RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "two runs with the same arguments dumped different states")
endif()
