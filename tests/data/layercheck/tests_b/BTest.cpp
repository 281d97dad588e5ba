#include "low/Low.h"
#include "tests_a/Helper.h"
