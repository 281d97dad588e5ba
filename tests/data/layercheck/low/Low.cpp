#include "low/Low.h"
#include "Low.h"
/*
#include "up/Up.h"
*/
// #include "up/Up.h"
