# Installs the game into a fresh prefix and runs the installed binary with nothing pointing it at
# the source tree: it must find its assets beside itself. With CPack and dpkg at hand, the .deb
# must hold the same files. Called by CTest with -DBUILD=<build dir> -DOUT=<folder>.
file(REMOVE_RECURSE ${OUT})
set(prefix ${OUT}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}): ${errors}")
endif()
set(files bin/pelagic share/pelagic/assets/scenes/game.json share/pelagic/assets/layers.json
          share/applications/pelagic.desktop share/icons/hicolor/256x256/apps/pelagic.png)
foreach(f IN LISTS files)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()

unset(ENV{PELAGIC_ASSETS_DIR})
execute_process(COMMAND ${prefix}/bin/pelagic check-content
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "under ${prefix}/share/pelagic/assets are valid")
  message(FATAL_ERROR "the installed game does not read its own assets (${result}):\n${output}")
endif()
execute_process(COMMAND ${prefix}/bin/pelagic --headless --quiet --frames 120 --data-dir ${OUT}/data
                        --dump-state ${OUT}/state.json
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS ${OUT}/state.json)
  message(FATAL_ERROR "the installed game did not play headless (${result}):\n${output}")
endif()

find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_DEB OR NOT DPKG_SHLIBDEPS)
  message("no dpkg tools: the .deb is not checked")
  return()
endif()
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB -B ${OUT}/deb --config ${BUILD}/CPackConfig.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB debs ${OUT}/deb/*.deb)
if(NOT result EQUAL 0 OR NOT debs)
  message(FATAL_ERROR "cpack made no .deb (${result}):\n${output}")
endif()
list(GET debs 0 deb)
execute_process(COMMAND ${DPKG_DEB} -c ${deb} OUTPUT_VARIABLE listing)
execute_process(COMMAND ${DPKG_DEB} -f ${deb} Depends OUTPUT_VARIABLE depends)
foreach(f IN LISTS files)
  if(NOT listing MATCHES "\\./usr/${f}\n")
    message(FATAL_ERROR "${deb} has no /usr/${f}:\n${listing}")
  endif()
endforeach()
if(NOT depends MATCHES "libsdl2" OR NOT depends MATCHES "fonts-dejavu-core")
  message(FATAL_ERROR "${deb} does not depend on SDL2 and the font: ${depends}")
endif()
