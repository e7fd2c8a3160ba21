# Play objects and levels say what happened through their events: nothing under game/play or
# game/levels includes a header of the scenes or the tutorial. Run with -DROOT=<source folder>.
if(NOT ROOT)
  message(FATAL_ERROR "IncludeRule: ROOT (the source folder) is not set")
endif()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/game/play/*.h ${ROOT}/game/play/*.cpp ${ROOT}/game/levels/*.h ${ROOT}/game/levels/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "IncludeRule: no sources under ${ROOT}/game/play or ${ROOT}/game/levels")
endif()

set(broken "")
foreach(source IN LISTS sources)
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
    # By the game's path or a relative one.
    if(header MATCHES "(^|/)(scenes|tutorial)/")
      string(APPEND broken "\n  ${source}: #include \"${header}\"")
    endif()
  endforeach()
endforeach()

if(broken)
  message(FATAL_ERROR "game/play and game/levels must not include game/scenes or game/tutorial:${broken}")
endif()
