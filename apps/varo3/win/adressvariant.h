// varo3's record for the address printing library: its control ids, and its own accessors
// of addprn.ini for the paper-insert switch and the envelope notice.
#pragma once
#include "addressprint/variant.h"

const addressprint::AdressVariant& Varo3AdressVariant();
