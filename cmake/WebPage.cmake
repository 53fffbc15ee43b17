# The page: updraft.js, updraft.wasm and updraft.data (the assets and the
# font) beside index.html in the build folder.
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${WEB_FONT})
  message(FATAL_ERROR "${WEB_FONT} is missing: scripts/setup installs fonts-dejavu-core")
endif()
# The font goes with the page cut to the characters the UI's atlas holds
# (Font::Load): 35 KiB of its 692, a quarter of a second on a 9 Mbit/s link.
# The glyphs kept, their hinting with them, draw to the same pixels.
find_program(PYFTSUBSET pyftsubset)
if(NOT PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset is missing: scripts/setup installs fonttools")
endif()
set(WEB_FONT_CUT ${CMAKE_BINARY_DIR}/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${WEB_FONT_CUT} OR ${WEB_FONT} IS_NEWER_THAN ${WEB_FONT_CUT} OR ${CMAKE_CURRENT_LIST_FILE} IS_NEWER_THAN ${WEB_FONT_CUT})
  execute_process(COMMAND ${PYFTSUBSET} ${WEB_FONT} "--unicodes=U+0020-007E,U+00A0-00FF,U+2013,U+2014,U+2026,U+20AC,U+2605,U+2606"
                          --output-file=${WEB_FONT_CUT}
                  RESULT_VARIABLE cut_failed ERROR_QUIET)
  if(cut_failed)
    message(FATAL_ERROR "pyftsubset could not cut ${WEB_FONT}")
  endif()
endif()
set_target_properties(updraft PROPERTIES SUFFIX ".js")
target_link_options(updraft PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -lidbfs.js
  "SHELL:--pre-js ${WEB_DIR}/page.js"
  "SHELL:--js-library ${WEB_DIR}/page_library.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  # The desktop's menu icons; the page has its own beside it.
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/icons"
  "SHELL:--preload-file ${WEB_FONT_CUT}@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET updraft APPEND PROPERTY LINK_DEPENDS
  ${WEB_DIR}/page.js ${WEB_DIR}/page_library.js ${WEB_FONT_CUT})
file(GLOB_RECURSE WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET updraft APPEND PROPERTY LINK_DEPENDS ${WEB_ASSETS})
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/web/StbLibrary.cpp PROPERTIES COMPILE_OPTIONS -w)

# The page itself, its manifest and icons.
set(PAGE_FILES)
foreach(name index.html app.js manifest.json)
  configure_file(${WEB_DIR}/${name} ${CMAKE_BINARY_DIR}/${name} COPYONLY)
  list(APPEND PAGE_FILES ${CMAKE_BINARY_DIR}/${name})
endforeach()
foreach(icon 192 512 maskable-192 maskable-512)
  configure_file(${CMAKE_SOURCE_DIR}/assets/icons/updraft-${icon}.png ${CMAKE_BINARY_DIR}/icon-${icon}.png COPYONLY)
  list(APPEND PAGE_FILES ${CMAKE_BINARY_DIR}/icon-${icon}.png)
endforeach()
# Then the service worker, named after what it keeps, and the compressed copies.
find_program(NODE node REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
  COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tools/pack_page.mjs ${CMAKE_BINARY_DIR} ${WEB_DIR}/sw.js
  DEPENDS updraft $<TARGET_FILE:updraft> ${PAGE_FILES} ${WEB_DIR}/sw.js ${CMAKE_SOURCE_DIR}/tools/pack_page.mjs
  COMMENT "Packing the page: its service worker and compressed copies"
  VERBATIM)
add_custom_target(page ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)

# The browser's HttpFetch on its own, for the page's test (tests/web/check_page.mjs).
add_executable(fetch_probe ${CMAKE_SOURCE_DIR}/tests/web/fetch_probe.cpp)
target_link_libraries(fetch_probe PRIVATE updraft_platform)
set_target_properties(fetch_probe PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(fetch_probe PRIVATE -sENVIRONMENT=web "SHELL:--js-library ${WEB_DIR}/page_library.js")
configure_file(${CMAKE_SOURCE_DIR}/tests/web/fetch_probe.html ${CMAKE_BINARY_DIR}/fetch_probe.html COPYONLY)
