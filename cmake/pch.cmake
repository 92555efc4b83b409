# Precompiled headers. Nearly every file includes the JSON library and GLM through the
# engine's core headers, and every test includes GoogleTest: parsing them once per
# program instead of once per file is most of a clean build. Each set is compiled once,
# by its owner, and reused by the targets built with the same flags.
# -DARPG_PCH=OFF builds without them (scripts/tidy: clang-tidy cannot read GCC's).
option(ARPG_PCH "Precompile the heaviest common headers" ON)

set(ARPG_PCH_ENGINE
  <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <string>
  <string_view> <unordered_map> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>
  ${CMAKE_SOURCE_DIR}/engine/core/world.h)
set(ARPG_PCH_TESTS ${ARPG_PCH_ENGINE} <gtest/gtest.h> <gmock/gmock.h>)

# ccache caches compilations that use a precompiled header only when told that the
# header's macros and time stamps may be trusted.
if(ARPG_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# `target` compiles the header set `set` (ENGINE or TESTS) itself.
function(arpg_precompile target set)
  if(ARPG_PCH)
    target_precompile_headers(${target} PRIVATE ${ARPG_PCH_${set}})
  endif()
endfunction()

# `target` uses the headers `owner` compiled (same compiler flags and definitions).
function(arpg_precompile_from target owner)
  if(ARPG_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()
