// Every accessor of the suite settings (general, calculation and print settings) and the
// start-password check.
#pragma once
#include "tirnel3/password.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_print.h"
