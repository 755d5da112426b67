// The drawing rounds as the rest of the program does (core/rounding.h).
#pragma once

#include "core/rounding.h"
