#include "core/alarm.h"
