# Shared build settings of our own code.

set(TW_WARNINGS -Wall -Wextra)
if(TW_WERROR)
  list(APPEND TW_WARNINGS -Werror)
endif()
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
if(TW_FUZZ)
  # The fuzz targets link the same libraries as the tests: all of it carries the coverage the
  # fuzzer steers by (the sanitizer runtime answers its calls in the other programs).
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(tw_our_code target)
  target_compile_options(${target} PRIVATE ${TW_WARNINGS})
endfunction()

# Sources of the given folders, leaving out the SDL back end (a library of its own).
function(tw_glob_sources out)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  list(FILTER all EXCLUDE REGEX "/engine/platform/sys/sdl/")
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# tw_layer_library(NAME BELOW DIR... [EXCLUDE REGEX]): the static library of one layer, made of
# the sources of its folders (less those matching the regex) and linked against the layer below.
function(tw_layer_library name below)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE" "")
  set(all)
  foreach(dir ${arg_UNPARSED_ARGUMENTS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  if(arg_EXCLUDE)
    list(FILTER all EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${all} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${name} PUBLIC ${below})
  tw_our_code(${name})
endfunction()
