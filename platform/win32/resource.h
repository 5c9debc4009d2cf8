// Resource identifiers shared by ringvaka.rc and the code.
#pragma once

#define IDI_RINGVAKA 1
