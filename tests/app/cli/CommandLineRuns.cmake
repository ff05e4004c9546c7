# Runs of the game binary that check what a player sees on the command line. Called by CTest
# with -DPELAGIC=<binary> -DOUT=<folder> -DCHECK=<name> [-DSCRIPT=<file>]; every run gets a fresh
# data folder under OUT.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(run_game)
  execute_process(COMMAND ${PELAGIC} ${ARGN} --data-dir ${OUT}/data
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(result ${result} PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "headless-notice-first")
  # Without a display the game says so before it plays headless, not after.
  set(ENV{SDL_VIDEODRIVER} "no-such-driver")
  run_game(--frames 3)
  string(FIND "${output}" "playing headless instead" notice)
  string(FIND "${output}" "headless: done" done)
  if(notice EQUAL -1 OR done EQUAL -1 OR NOT notice LESS done)
    message(FATAL_ERROR "the notice must come before the run (${result}):\n${output}")
  endif()
elseif(CHECK STREQUAL "dump-with-screenshot")
  run_game(--screenshot ${OUT}/shot.png --frames 5 --window 320x180 --quiet
           --dump-state ${OUT}/state.json)
  if(output MATCHES "cannot render offscreen")
    message("cannot render offscreen: ${output}")
    return()
  endif()
  if(NOT result EQUAL 0 OR NOT EXISTS ${OUT}/shot.png OR NOT EXISTS ${OUT}/state.json)
    message(FATAL_ERROR "--dump-state with --screenshot wrote no state (${result}):\n${output}")
  endif()
  file(READ ${OUT}/state.json state)
  string(JSON frames GET "${state}" time frameCount)
  if(NOT frames EQUAL 5)
    message(FATAL_ERROR "the state dump is not of the last frame: frameCount ${frames}")
  endif()
elseif(CHECK STREQUAL "lose-screen-holds")
  # A new player's first death (no gold): the lose screen and its ad, 9 s before the end.
  run_game(--headless --quiet --frames 600 --script ${SCRIPT} --dump-state ${OUT}/state.json)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the run failed (${result}):\n${output}")
  endif()
  file(READ ${OUT}/state.json state)
  string(JSON scale GET "${state}" time timeScale)
  string(JSON game_time GET "${state}" time time)
  if(NOT scale EQUAL 0 OR game_time GREATER 1.1)
    message(FATAL_ERROR "the game ran on behind the lose screen: time scale ${scale}, "
                        "game time ${game_time} s")
  endif()
else()
  message(FATAL_ERROR "unknown check ${CHECK}")
endif()
