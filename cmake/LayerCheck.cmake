# The layer rule, checked by the build: every file may include only headers of its own target and
# of the targets that target links (directly or through them). The configure step writes a
# manifest of every target (its folders, sources and links) and of which outside library provides
# which headers; scripts/check_includes.py reads it and scans the tree when ctest runs.
#
# A new outside library needs one line below (its target and a regex of its include paths), or
# its headers pass as system headers unchecked.
set(RP_EXTERNAL_HEADERS
  "nlohmann_json::nlohmann_json|^nlohmann/"
  "tsl::ordered_map|^tsl/"
  "spdlog::spdlog|^spdlog/"
  "fmt::fmt|^fmt/"
  "SQLite::SQLite3|^sqlite3(ext)?\\.h$"
  "CURL::libcurl|^curl/"
  "OpenSSL::Crypto|^openssl/"
  "box2d::box2d|^box2d/"
  "PkgConfig::SDL2_TTF|^(SDL2/)?SDL_ttf\\.h$"
  "PkgConfig::SDL2_IMAGE|^(SDL2/)?SDL_image\\.h$"
  "PkgConfig::SDL2_MIXER|^(SDL2/)?SDL_mixer\\.h$"
  "SDL2::SDL2|^(SDL2/)?(SDL|SDL_[a-z0-9_]+)\\.h$"
  "PkgConfig::IMGUI|^(imgui/)?imgui[a-z0-9_]*\\.h$"
  "PkgConfig::LIBZIP|^zip(conf)?\\.h$"
  "PkgConfig::UUID|^uuid/"
  "PkgConfig::HTTPLIB|^httplib\\.h$"
  "GTest::gmock|^gmock/"
  "GTest::gtest|^gtest/"
  "benchmark::benchmark|^benchmark/")

# rp_layer_folders(<target> DIRS <dirs...> [EXCLUDE <dirs...>]): headers under these folders
# (absolute or relative to the current source folder) belong to <target>.
function(rp_layer_folders target)
  cmake_parse_arguments(A "" "" "DIRS;EXCLUDE" ${ARGN})
  set(excl "")
  foreach(e ${A_EXCLUDE})
    cmake_path(ABSOLUTE_PATH e BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    list(APPEND excl "${e}")
  endforeach()
  list(JOIN excl "\t" excl)
  foreach(d ${A_DIRS})
    cmake_path(ABSOLUTE_PATH d BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    set_property(GLOBAL APPEND PROPERTY RP_LAYER_FOLDERS "dir\t${target}\t${d}\t${excl}")
  endforeach()
endfunction()

function(_rp_all_targets dir out)
  get_property(ts DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s ${subs})
    _rp_all_targets(${s} more)
    list(APPEND ts ${more})
  endforeach()
  set(${out} ${ts} PARENT_SCOPE)
endfunction()

# The link entries of a target that name targets: `$<LINK_ONLY:x>` counts as x, other generator
# expressions and CMake's directory markers are dropped.
function(_rp_link_names target out)
  set(names "")
  get_target_property(type ${target} TYPE)
  set(props INTERFACE_LINK_LIBRARIES)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(imported ${target} IMPORTED)
    if(NOT imported)
      list(APPEND props LINK_LIBRARIES)
    endif()
  endif()
  foreach(p ${props})
    get_target_property(libs ${target} ${p})
    if(NOT libs)
      continue()
    endif()
    foreach(l ${libs})
      if(l MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
        set(l "${CMAKE_MATCH_1}")
      endif()
      if(l MATCHES "^::@" OR l MATCHES "\\$<" OR NOT TARGET "${l}")
        continue()
      endif()
      get_target_property(aliased ${l} ALIASED_TARGET)
      if(aliased)
        set(l ${aliased})
      endif()
      list(APPEND names ${l})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

function(rp_write_layer_manifest file)
  set(lines "root\t${PROJECT_SOURCE_DIR}")
  get_property(folders GLOBAL PROPERTY RP_LAYER_FOLDERS)
  list(APPEND lines ${folders})
  foreach(e ${RP_EXTERNAL_HEADERS})
    string(FIND "${e}" "|" bar)
    string(SUBSTRING "${e}" 0 ${bar} lib)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${e}" ${bar} -1 pattern)
    list(APPEND lines "external\t${lib}\t${pattern}")
  endforeach()
  _rp_all_targets(${PROJECT_SOURCE_DIR} todo)
  set(seen "")
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    get_target_property(imported ${t} IMPORTED)
    if(type STREQUAL "UTILITY")
      continue()
    elseif(imported)
      set(kind imported)
    elseif(type STREQUAL "EXECUTABLE")
      set(kind executable)
    else()
      set(kind library)
    endif()
    list(APPEND lines "target\t${t}\t${kind}")
    _rp_link_names(${t} deps)
    foreach(d ${deps})
      list(APPEND lines "link\t${t}\t${d}")
      list(APPEND todo ${d})
    endforeach()
    if(NOT imported)
      get_target_property(srcdir ${t} SOURCE_DIR)
      get_target_property(srcs ${t} SOURCES)
      if(srcs)
        foreach(s ${srcs})
          if(s MATCHES "\\$<")
            continue()
          endif()
          cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${srcdir} NORMALIZE)
          list(APPEND lines "source\t${t}\t${s}")
        endforeach()
      endif()
    endif()
  endwhile()
  list(JOIN lines "\n" text)
  file(WRITE ${file} "${text}\n")
endfunction()
