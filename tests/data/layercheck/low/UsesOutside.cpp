#include <ext/ext.h>
