# Shared by the libFuzzer build (this folder) and the dev build's corpus replays (tests/): the list
# of targets and what each one is compiled with.

# Every `NAME_fuzzer.cpp` in this folder is a target named NAME_fuzzer; its committed corpus is
# tests/data/fuzz/NAME/.
function(zv_fuzz_targets out)
  file(GLOB sources CONFIGURE_DEPENDS ${ZV_ROOT}/tools/fuzz/*_fuzzer.cpp)
  set(names)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    list(APPEND names ${name})
  endforeach()
  list(SORT names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

function(zv_fuzz_target_setup target)
  target_include_directories(${target} PRIVATE ${ZV_ROOT})
  target_compile_definitions(${target} PRIVATE
    ZV_FUZZ_MAPS_DIR="${ZV_ROOT}/tests/data/maps/"
    ZV_FUZZ_DATA_DIR="${ZV_ROOT}/data/")
endfunction()
