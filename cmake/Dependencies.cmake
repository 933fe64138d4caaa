find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt 9 REQUIRED)
find_package(spdlog 1.10 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm REQUIRED)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
if(NOT TARGET RecastNavigation::Recast)
  add_library(RecastNavigation::Recast UNKNOWN IMPORTED)
  set_target_properties(RecastNavigation::Recast PROPERTIES
    IMPORTED_LOCATION "${RECAST_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
  add_library(RecastNavigation::Detour UNKNOWN IMPORTED)
  set_target_properties(RecastNavigation::Detour PROPERTIES
    IMPORTED_LOCATION "${DETOUR_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endif()

if(HG_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HG_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
