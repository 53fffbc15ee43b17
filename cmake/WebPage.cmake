# The page: updraft.js, updraft.wasm and updraft.data (the assets and the
# font) beside index.html in the build folder.
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${WEB_FONT})
  message(FATAL_ERROR "${WEB_FONT} is missing: scripts/setup installs fonts-dejavu-core")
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
  "SHELL:--preload-file ${WEB_FONT}@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET updraft APPEND PROPERTY LINK_DEPENDS
  ${WEB_DIR}/page.js ${WEB_DIR}/page_library.js ${WEB_FONT})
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
