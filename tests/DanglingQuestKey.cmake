# Copies the game's content, breaks one quest counter's key in the copy, and runs check-content on
# it: it must fail and name the mission, the step and the key. Called by CTest with
# -DPELAGIC=... -DASSETS=... -DOUT=... -DFILE=<prefab under assets> -DFROM=<text> -DTO=<text>
# -DEXPECT=<text of the message>.
file(REMOVE_RECURSE ${OUT})
file(COPY ${ASSETS}/ DESTINATION ${OUT})
file(READ ${OUT}/${FILE} text)
string(FIND "${text}" "${FROM}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${FILE} no longer holds ${FROM}: pick another key to break")
endif()
string(REPLACE "${FROM}" "${TO}" text "${text}")
file(WRITE ${OUT}/${FILE} "${text}")
execute_process(COMMAND ${PELAGIC} check-content --assets ${OUT}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "check-content passed a dangling key:\n${out}")
endif()
string(FIND "${err}" "${EXPECT}" named)
if(named EQUAL -1)
  message(FATAL_ERROR "check-content failed without naming it; expected\n  ${EXPECT}\nin\n  ${err}")
endif()
