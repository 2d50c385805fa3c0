// Every export of the drawing-file library.
#pragma once
#include "ostrel3/rzfdraw.h"
#include "ostrel3/rzffile.h"
#include "ostrel3/rzfload.h"
#include "ostrel3/rzfsymbol.h"
