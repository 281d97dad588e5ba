# The worked example's classes are declared beside them; this program has its own list.
rp_declared_classes(${TEST_TARGET} WorkedExample)
