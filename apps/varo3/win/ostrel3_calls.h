// The drawing-file library's header, header-text and preview calls: the estimating
// program's adapter, compiled into this program as well (see CMakeLists.txt).
#pragma once
#include "../../varo4/win/ostrel3_calls.h"
