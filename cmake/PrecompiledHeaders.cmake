# Precompiled headers: the standard library's, GLM's and nlohmann-json's
# headers (and GoogleTest's in the tests), which nearly every file includes,
# parsed once for a group of targets instead of once per file. On a cold
# build of two cores this is most of the compile time of a small file.
#
# Off under a compiler launcher such as ccache, which caches nothing that is
# compiled with a precompiled header unless told to: there the cache does the
# saving. Every file still includes what it uses; a build without them
# (-DUPDRAFT_PCH=OFF) must compile too.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(UPDRAFT_PCH_DEFAULT OFF)
else()
  set(UPDRAFT_PCH_DEFAULT ON)
endif()
option(UPDRAFT_PCH "Precompile the heavy library headers" ${UPDRAFT_PCH_DEFAULT})

# With the headers precompiled, GCC 12 warns in three files of a copy out of
# bounds inside std::string's operator+ (as -Warray-bounds, or with that off
# as -Wstringop-overflow and -Wstringop-overread): false alarms of its own
# about the library's code. The sanitized build still checks every access.
if(UPDRAFT_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

set(UPDRAFT_PCH_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <map> <memory> <optional> <sstream>
  <string> <string_view> <unordered_map> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

# Gives a target a precompiled header of its own: the library headers, and
# GoogleTest's with TESTS.
function(updraft_precompile target)
  if(NOT UPDRAFT_PCH)
    return()
  endif()
  set(headers ${UPDRAFT_PCH_HEADERS})
  if("TESTS" IN_LIST ARGN)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Lets a target use another's precompiled header. Both must be compiled with
# the same options and definitions (a target may add definitions the headers
# do not use): a target that links the other's library and adds no compile
# options of its own.
function(updraft_precompile_like target from)
  if(NOT UPDRAFT_PCH)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${from})
endfunction()
