# Replays one committed solution with the real program, headless, and fails unless the level ends
# complete. Called by ctest: cmake -DGAME=... -DSOLUTION=... -DMAP=... -DSAVE=... -P ReplaySolution.cmake
#
# A solution that starts the game its own way says so in a line "# launch OPTIONS" (the tutorial's,
# recorded by hand: "# launch --tutorial"), which then stands for "--map MAP".
file(STRINGS ${SOLUTION} frames_line REGEX "^# frames [0-9]+$")
if(NOT frames_line)
  message(FATAL_ERROR "${SOLUTION}: no '# frames N' line")
endif()
string(REGEX REPLACE "^# frames " "" frames "${frames_line}")
set(launch --map ${MAP})
file(STRINGS ${SOLUTION} launch_line REGEX "^# launch ")
if(launch_line)
  string(REGEX REPLACE "^# launch " "" launch "${launch_line}")
  separate_arguments(launch)
endif()
execute_process(COMMAND ${GAME} --headless --input ${SOLUTION} ${launch} --frames ${frames} --save-dir ${SAVE}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SOLUTION}: the game exited with ${code}\n${err}")
endif()
# The tutorial's level ends on its end board, everyone aboard; any other on the end-of-level screen.
if("${launch}" STREQUAL "--tutorial")
  if(NOT (out MATCHES "\"tutorial_step\":\"END_TUTORIAL\"" AND out MATCHES "\"astronauts_left\":0,"))
    message(FATAL_ERROR "${SOLUTION}: the tutorial did not end with everyone aboard after ${frames} frames:\n${out}${err}")
  endif()
elseif(NOT out MATCHES "\"status\":\"STATUS_LEVEL_COMPLETE\"")
  message(FATAL_ERROR "${SOLUTION}: the level did not end complete after ${frames} frames:\n${out}${err}")
endif()
