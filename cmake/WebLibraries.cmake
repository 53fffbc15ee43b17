# The browser build's libraries (scripts/web configures it with Emscripten):
# SDL 2, FreeType, OpenAL and WebGL 2 from Emscripten, Bullet compiled here
# from its sources, and Debian's header-only GLM, nlohmann-json and stb.
set(UPDRAFT_BULLET_SOURCE "" CACHE PATH "Bullet 3.24's unpacked sources (scripts/web fetches them)")
if(NOT EXISTS "${UPDRAFT_BULLET_SOURCE}/src/btBulletDynamicsCommon.h")
  message(FATAL_ERROR "UPDRAFT_BULLET_SOURCE (${UPDRAFT_BULLET_SOURCE}) holds no Bullet sources: build with scripts/web")
endif()

# C++ exceptions carry the data files' errors, as on the desktop.
add_compile_options(-fexceptions)
# Its compiler takes C++20 coroutines from the older header (platform/web/include/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Bullet's own three all-in-one files: a quarter of the compile time of its
# 153 files one by one, which counts on a two-core machine.
add_library(bullet STATIC
  ${UPDRAFT_BULLET_SOURCE}/src/btLinearMathAll.cpp
  ${UPDRAFT_BULLET_SOURCE}/src/btBulletCollisionAll.cpp
  ${UPDRAFT_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp)
target_include_directories(bullet SYSTEM PUBLIC ${UPDRAFT_BULLET_SOURCE}/src)
target_compile_options(bullet PRIVATE -w)  # not our code to mend

# Debian's header-only libraries, through a folder of their own so that no
# other desktop header comes along.
set(DEBIAN_HEADERS ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${DEBIAN_HEADERS})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/setup installs it")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${DEBIAN_HEADERS}/${dir} SYMBOLIC)
endforeach()

set(EMSCRIPTEN_PORTS -sUSE_SDL=2 -sUSE_FREETYPE=1)
add_library(updraft_libraries INTERFACE)
target_include_directories(updraft_libraries SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/src/platform/web/include ${DEBIAN_HEADERS})
target_compile_options(updraft_libraries INTERFACE ${EMSCRIPTEN_PORTS})
target_link_options(updraft_libraries INTERFACE ${EMSCRIPTEN_PORTS} -lopenal -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
target_link_libraries(updraft_libraries INTERFACE bullet)
