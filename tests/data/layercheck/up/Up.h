#pragma once
#include <ext/ext.h>
#include "low/Low.h"
