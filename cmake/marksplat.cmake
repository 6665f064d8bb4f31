# marksplat_library(NAME [DEPENDS lib...] [LINK extlib...])
# Builds every .cpp below the calling folder into the static library NAME.
# A folder without sources yet becomes an interface library so dependants link.
function(marksplat_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${ARG_LINK})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} ${ARG_LINK})
  endif()
endfunction()

# Every library of the program, for tests, tools, fuzz targets and benchmarks.
set(MARKSPLAT_ALL_LIBS frontend game winobj menulib engine platform host CACHE INTERNAL "")
