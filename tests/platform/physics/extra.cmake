# The pointer-to-collider test drives physics queries from scripted pointer input.
target_link_libraries(${TEST_TARGET} PRIVATE platform_input)
