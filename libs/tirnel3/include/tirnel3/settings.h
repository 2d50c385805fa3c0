// Every accessor of the suite settings (Parts 1.140, 1.141, 1.142) and the start-password
// check.
#pragma once
#include "tirnel3/password.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_print.h"
