# Every dependency is a Debian package installed by scripts/setup. Fixed paths are under
# CMAKE_SYSROOT, which is empty in the native build and the arm64 package folder in the cross build.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

add_library(dep_glm INTERFACE)
target_link_libraries(dep_glm INTERFACE glm::glm)
target_compile_definitions(dep_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

add_library(dep_bullet INTERFACE)
target_link_libraries(dep_bullet INTERFACE PkgConfig::BULLET)

add_library(dep_recast INTERFACE)
target_include_directories(dep_recast SYSTEM INTERFACE ${CMAKE_SYSROOT}/usr/include/recastnavigation)
target_link_libraries(dep_recast INTERFACE Recast Detour DetourCrowd)

# Dear ImGui: the library from the package, plus its SDL2 and OpenGL3 backends,
# which the package ships as sources among its examples.
set(IMGUI_BACKENDS ${CMAKE_SYSROOT}/usr/share/doc/libimgui-dev/examples/backends)
add_library(dep_imgui STATIC
  ${IMGUI_BACKENDS}/imgui_impl_sdl.cpp
  ${IMGUI_BACKENDS}/imgui_impl_opengl3.cpp)
target_include_directories(dep_imgui SYSTEM PUBLIC ${CMAKE_SYSROOT}/usr/include/imgui
  ${CMAKE_SYSROOT}/usr/include/imgui/backends ${CMAKE_SYSROOT}/usr/include/stb)
target_link_libraries(dep_imgui PUBLIC imgui stb SDL2::SDL2 PkgConfig::EPOXY)

add_library(dep_sdl INTERFACE)
target_link_libraries(dep_sdl INTERFACE SDL2::SDL2 PkgConfig::SDL2_MIXER PkgConfig::EPOXY)

add_library(dep_stb INTERFACE)
target_include_directories(dep_stb SYSTEM INTERFACE ${CMAKE_SYSROOT}/usr/include/stb)
target_link_libraries(dep_stb INTERFACE stb)
