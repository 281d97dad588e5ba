#include "tests_a/Helper.h"
