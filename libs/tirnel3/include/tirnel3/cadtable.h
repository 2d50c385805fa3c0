// Lookup tables that index the materials of a master set by CAD code: the CAD-code tables
// ("cad1_1.tbl" ...) read by the drawing totals and the digitizer-panel tables
// ("pavrel1_1.tbl" ...) read by the digitizer panel. Table files lie in the current folder
// of the process. Every line is "%12s%03d%05d": the material's CAD code (12 columns), the
// file number of its group's item file, and the line's serial number in the table (CAD
// code table) or the material's line index in its item file (panel table).
//
// A table is out of date when it is older than the newest "zai*.mst" of the master set;
// the Update functions rebuild it then.
#pragma once

// Rebuilds "cad2_1.tbl", "cad3_1.tbl", "cad4_1.tbl" (trades 2-4) or "cad1_1.tbl" (any
// other trade) from master set of trade when out of date. Returns 1.
int UpdateCadtable(int trade, int set);
// Writes the CAD-code table: materials with a CAD code and link letter "A", "Z" or blank.
// 1 when the master set has groups, else 0 (an empty table is written).
int MakeCadtable(const char* table, int trade, int set);
// Rebuilds the panel table when out of date. Returns 1.
int UpdatePavrelTable(const char* table, int trade, int set);
// Writes the panel table: materials with a CAD code and link letter "Z" or "B".
int MakePavrelTable(const char* table, int trade, int set);
