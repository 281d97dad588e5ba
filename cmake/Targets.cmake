# g++ 12 gives a false -Wrestrict at -O3; clang counts typeid(*smartPointer) as a side effect.
set(RP_WARNINGS -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    $<$<CXX_COMPILER_ID:Clang>:-Wno-potentially-evaluated-expression>)

# rp_library(<name> DEPS <targets...>)
# One static library from every .cpp under the current folder; headers are included from the
# repository root ("platform/core/Registry.h").
function(rp_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    target_compile_options(${name} PRIVATE ${RP_WARNINGS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY RP_ALL_LIBRARIES ${name})
  rp_layer_folders(${name} DIRS ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
