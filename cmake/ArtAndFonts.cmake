# Where the data build finds the art collection's pictures and the DejaVu fonts, and their
# notices. Each is searched for in the usual places of the distributions; point at them with
#   -DTW_ART_COLLECTION=DIR   the collection's images folder (…/data/core/images); "none" for
#                             the drawn pictures
#   -DTW_FONT_DIR=DIR         the folder holding DejaVuSans.ttf, DejaVuSans-Bold.ttf and
#                             DejaVuSansCondensed.ttf
#   -DTW_ART_NOTICE=FILE, -DTW_FONT_NOTICE=FILE   their copyright files

set(TW_ART_COLLECTION "" CACHE PATH "The art collection's images folder (empty: searched; none: the drawn pictures)")
set(TW_FONT_DIR "" CACHE PATH "The folder of the DejaVu TrueType fonts (empty: searched)")
set(TW_ART_NOTICE "" CACHE FILEPATH "The art collection's copyright file (empty: searched)")
set(TW_FONT_NOTICE "" CACHE FILEPATH "The DejaVu fonts' copyright file (empty: searched)")

set(TW_SEARCH_PREFIXES ${CMAKE_INSTALL_PREFIX} /usr/local /usr)
list(REMOVE_DUPLICATES TW_SEARCH_PREFIXES)

# The first match of the patterns, the newest release first where a folder carries one.
function(tw_newest out)
  set(all)
  foreach(pattern ${ARGN})
    file(GLOB found LIST_DIRECTORIES true ${pattern})
    list(SORT found COMPARE NATURAL ORDER DESCENDING)
    list(APPEND all ${found})
  endforeach()
  set(first "")
  if(all)
    list(GET all 0 first)
  endif()
  set(${out} "${first}" PARENT_SCOPE)
endfunction()

# The art collection, searched afresh at each configure (it may be installed meanwhile).
if(TW_ART_COLLECTION STREQUAL "none")
  set(TW_ART_DIR "")
elseif(TW_ART_COLLECTION)
  set(TW_ART_DIR ${TW_ART_COLLECTION})
else()
  set(patterns)
  foreach(prefix ${TW_SEARCH_PREFIXES})
    list(APPEND patterns ${prefix}/share/games/wesnoth/*/data/core/images ${prefix}/share/games/wesnoth/data/core/images
         ${prefix}/share/wesnoth/*/data/core/images ${prefix}/share/wesnoth/data/core/images)
  endforeach()
  tw_newest(TW_ART_DIR ${patterns})
endif()
if(TW_ART_DIR AND NOT IS_DIRECTORY ${TW_ART_DIR})
  message(WARNING "TW_ART_COLLECTION ${TW_ART_DIR} is no folder: the drawn pictures are used")
  set(TW_ART_DIR "")
endif()

if(TW_FONT_DIR)
  set(TW_FONT_FOLDER ${TW_FONT_DIR})
else()
  set(paths)
  foreach(prefix ${TW_SEARCH_PREFIXES})
    list(APPEND paths ${prefix}/share/fonts)
  endforeach()
  find_path(TW_FONT_FOUND DejaVuSansCondensed.ttf
            PATHS ${paths}
            PATH_SUFFIXES truetype/dejavu dejavu TTF dejavu-sans-fonts truetype/dejavu-sans dejavu-sans truetype
            NO_DEFAULT_PATH)
  if(TW_FONT_FOUND)
    set(TW_FONT_FOLDER ${TW_FONT_FOUND})
  else()
    set(TW_FONT_FOLDER /usr/share/fonts/truetype/dejavu)
    message(WARNING "The DejaVu fonts were not found: set TW_FONT_DIR to the folder holding DejaVuSans.ttf")
  endif()
endif()

if(TW_ART_NOTICE)
  set(TW_ART_NOTICE_FILE ${TW_ART_NOTICE})
elseif(TW_ART_DIR)
  # The package of the release found, else any of the collection's.
  string(REGEX MATCH "/wesnoth/([0-9.]+)/" release "${TW_ART_DIR}/")
  set(patterns)
  foreach(prefix ${TW_SEARCH_PREFIXES})
    if(CMAKE_MATCH_1)
      list(APPEND patterns ${prefix}/share/doc/wesnoth-${CMAKE_MATCH_1}-data/copyright)
    endif()
    list(APPEND patterns ${prefix}/share/doc/wesnoth*-data/copyright ${prefix}/share/licenses/wesnoth*/COPYING
         ${prefix}/share/doc/wesnoth*/copyright)
  endforeach()
  tw_newest(TW_ART_NOTICE_FILE ${patterns})
endif()
if(TW_ART_DIR AND NOT TW_ART_NOTICE_FILE)
  message(WARNING "The art collection's copyright file was not found: set TW_ART_NOTICE")
endif()

if(TW_FONT_NOTICE)
  set(TW_FONT_NOTICE_FILE ${TW_FONT_NOTICE})
else()
  set(patterns)
  foreach(prefix ${TW_SEARCH_PREFIXES})
    list(APPEND patterns ${prefix}/share/doc/fonts-dejavu-core/copyright ${prefix}/share/licenses/dejavu*/LICENSE
         ${prefix}/share/doc/dejavu*/LICENSE ${prefix}/share/doc/fonts-dejavu*/copyright)
  endforeach()
  list(APPEND patterns ${TW_FONT_FOLDER}/LICENSE)
  tw_newest(TW_FONT_NOTICE_FILE ${patterns})
  if(NOT TW_FONT_NOTICE_FILE)
    message(WARNING "The DejaVu fonts' copyright file was not found: set TW_FONT_NOTICE")
  endif()
endif()
