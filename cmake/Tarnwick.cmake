# Shared build settings of our own code.

set(TW_WARNINGS -Wall -Wextra -Werror)
# GCC's flow-based bound warnings misfire inside the standard library's inlined vector code
# once the optimiser runs (-O2), so optimised builds leave them out. The sanitizer build keeps
# them, and ASan checks every access for real.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TW_WARNINGS
    $<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds>
    $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow>
    $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overread>
    $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()

if(TW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

function(tw_our_code target)
  target_compile_options(${target} PRIVATE ${TW_WARNINGS})
endfunction()

# Sources of the given folders, leaving out the parts that belong elsewhere:
# the SDL back end and the entry point.
function(tw_glob_sources out)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  list(FILTER all EXCLUDE REGEX "/engine/platform/sys/sdl/")
  list(FILTER all EXCLUDE REGEX "/game/main/")
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The sources of the game's folders, without the entry point.
function(tw_glob_game_sources out)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  list(FILTER all EXCLUDE REGEX "/game/main/")
  set(${out} ${all} PARENT_SCOPE)
endfunction()
