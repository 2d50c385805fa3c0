// Statement tables ("@SHEET" and "@LINENO"): the cell texts, the table drawing and the
// text export come with the statement print rows (LytPrintRow, LytRowForms) and live in
// this file; the table options they read are members of the renderer (lytrender.h).
#include "layoutrender/lytrender.h"
