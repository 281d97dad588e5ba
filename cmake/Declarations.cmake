# rp_declared_classes(<target> <List>)
# Collects the RP_REGISTRATION / RP_REGISTER_CLASS declarations (platform/core/ClassDeclaration.h)
# found in <target>'s sources into one generated source that defines the list RpDeclaredList_<List>,
# sorted by class name. The scan runs at build time whenever a source of the target changes, so a
# new declaration needs no other edit. Call it after the target is made.
set(RP_DECLARATIONS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GenerateDeclarations.cmake)

function(rp_declared_classes target list)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs INCLUDE REGEX "\\.(cpp|h)$")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/declared)
  set(sources_file ${dir}/${list}.sources)
  set(out ${dir}/${list}List.cpp)
  string(JOIN "\n" content ${srcs})
  # Rewritten only when the list of files changes, so a configure alone does not regenerate.
  if(EXISTS ${sources_file})
    file(READ ${sources_file} old)
  else()
    set(old "")
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${sources_file} "${content}")
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list} -DSOURCES_FILE=${sources_file} -DOUT=${out}
            -P ${RP_DECLARATIONS_SCRIPT}
    DEPENDS ${srcs} ${sources_file} ${RP_DECLARATIONS_SCRIPT}
    COMMENT "Collecting the class declarations of ${target} into ${list}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
