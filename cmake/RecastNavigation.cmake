# Debian's librecast-dev ships no CMake or pkg-config file; import the three libraries by hand.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY NAMES ${lib} REQUIRED)
  add_library(RecastNavigation::${lib} UNKNOWN IMPORTED)
  set_target_properties(RecastNavigation::${lib} PROPERTIES
    IMPORTED_LOCATION "${${lib}_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()
set_property(TARGET RecastNavigation::DetourCrowd APPEND PROPERTY
  INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
