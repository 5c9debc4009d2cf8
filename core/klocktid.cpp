#include "core/klocktid.h"
