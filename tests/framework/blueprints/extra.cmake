target_link_libraries(${TEST_TARGET} PRIVATE PkgConfig::HTTPLIB PkgConfig::LIBZIP)
include(${PROJECT_SOURCE_DIR}/tests/fuzz/CMakeLists.txt)
