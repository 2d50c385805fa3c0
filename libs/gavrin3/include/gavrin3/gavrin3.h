// The sheet library: estimate records, files and calculation.
#pragma once
#include "gavrin3/calk.h"
#include "gavrin3/estimate.h"
#include "gavrin3/hasuu.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "gavrin3/zairow.h"
