// VARO5's record for the address printing library, with varo5.ini's accessors: every
// dialog of VARO5 on that library takes this one, so varo5.ini is found through
// IniPathV5 alone.
#pragma once
#include "addressprint/variant.h"

const addressprint::AdressVariant& Varo5AdressVariant();
