# Replays one committed solution with the real program, headless, and fails unless the level ends
# complete. Called by ctest: cmake -DGAME=... -DSOLUTION=... -DMAP=... -DSAVE=... -P ReplaySolution.cmake
file(STRINGS ${SOLUTION} frames_line REGEX "^# frames [0-9]+$")
if(NOT frames_line)
  message(FATAL_ERROR "${SOLUTION}: no '# frames N' line")
endif()
string(REGEX REPLACE "^# frames " "" frames "${frames_line}")
execute_process(COMMAND ${GAME} --headless --input ${SOLUTION} --map ${MAP} --frames ${frames} --save-dir ${SAVE}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SOLUTION}: the game exited with ${code}\n${err}")
endif()
if(NOT out MATCHES "\"status\":\"STATUS_LEVEL_COMPLETE\"")
  message(FATAL_ERROR "${SOLUTION}: the level did not end complete after ${frames} frames:\n${out}${err}")
endif()
