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
  "SHELL:--preload-file ${WEB_FONT}@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET updraft APPEND PROPERTY LINK_DEPENDS
  ${WEB_DIR}/page.js ${WEB_DIR}/page_library.js ${WEB_FONT})
file(GLOB_RECURSE WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET updraft APPEND PROPERTY LINK_DEPENDS ${WEB_ASSETS})
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/web/StbLibrary.cpp PROPERTIES COMPILE_OPTIONS -w)

# The page itself and its icon.
configure_file(${WEB_DIR}/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
configure_file(${WEB_DIR}/manifest.json ${CMAKE_BINARY_DIR}/manifest.json COPYONLY)
if(EXISTS ${CMAKE_SOURCE_DIR}/assets/icons/updraft-256.png)
  configure_file(${CMAKE_SOURCE_DIR}/assets/icons/updraft-256.png ${CMAKE_BINARY_DIR}/icon.png COPYONLY)
endif()

# The browser's HttpFetch on its own, for the page's test (tests/web/check_page.mjs).
add_executable(fetch_probe ${CMAKE_SOURCE_DIR}/tests/web/fetch_probe.cpp)
target_link_libraries(fetch_probe PRIVATE updraft_platform)
set_target_properties(fetch_probe PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(fetch_probe PRIVATE -sENVIRONMENT=web "SHELL:--js-library ${WEB_DIR}/page_library.js")
configure_file(${CMAKE_SOURCE_DIR}/tests/web/fetch_probe.html ${CMAKE_BINARY_DIR}/fetch_probe.html COPYONLY)
