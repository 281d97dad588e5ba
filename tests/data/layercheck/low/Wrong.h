#pragma once
#include "low/Low.h"
#include "up/Up.h"
