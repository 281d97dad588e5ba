# libFuzzer build (RP_FUZZ=ON, clang only). Every library of the tree, not only the fuzz entry
# points, is built with the fuzzer's coverage feedback, AddressSanitizer and UBSan, so the runs
# are guided by the reader code and its faults are caught where they happen. The entry points
# link libFuzzer's main (tests/fuzz/CMakeLists.txt); everything else links as usual.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "RP_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
  -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)
# clang 14's UBSan function check cannot compile coroutine frames ("Cannot represent a
# difference across sections"); the exclusion must come after every -fsanitize.
add_compile_options(-fno-sanitize=function)
