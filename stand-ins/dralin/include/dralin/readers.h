// The old-master readers: one line of an older version's material master in, its fields
// out as NUL-terminated texts in the caller's buffers. The three libraries dralin500,
// dralin400 and dralin300 export these functions by name (C linkage) with the argument
// lists below; the functions here are the same code under namespaces, for the tests and
// the fuzz targets.
//
// Outputs are caller buffers of 30 bytes, 100 bytes for names, symbol texts and
// specifications, and four 30-byte texts one after the other for 歩掛1-1..1-4. A reader
// never writes more than 29 (or 99) bytes and a terminator, never splits a double-byte
// character, and keeps no state between calls. Numbers stay decimal texts as the line
// holds them (labour factors in thousandths). See README.md for the column layouts.
#pragma once

namespace dralin {

namespace v500 {
void SetMst1Data(const char* line, char* code, char* name, char* fileNo);
void SetMst2Data(const char* line, char* groupCode, char* kindCode, char* name, char* supplyRate,
                 char* support1, char* support2, char* support3, char* support4, char* markup1,
                 char* markup2, char* markup3);
void SetMst3Data(const char* line, char* cadCode, char* classLetter, char* flag, char* groupCode,
                 char* kindCode, char* itemNo, char* name, char* subText, char* spec, char* unit,
                 char* sale1, char* sale2, char* sale3, char* cost1, char* cost2, char* cost3,
                 char* labor1, char* labor2);
}  // namespace v500

namespace v400 {
void SetMst1Data(const char* line, char* code, char* name, char* fileNo);
void SetMst2Data(const char* line, char* groupCode, char* kindCode, char* name, char* supplyRate,
                 char* support1, char* support2, char* support3, char* support4, char* markup1,
                 char* markup2, char* markup3);
void SetMst3Data(const char* line, char* cadCode, char* classLetter, char* flag, char* groupCode,
                 char* kindCode, char* itemNo, char* name, char* subText, char* spec, char* unit,
                 char* cost1, char* price, char* labor1, char* labor2, char* cost2, char* cost3);
}  // namespace v400

namespace v300 {
void SetMst1Data(const char* line, char* code, char* name, char* unused, char* fileNo);
void SetMst2Data(const char* line, char* groupCode, char* kindCode, char* name, char* unused1,
                 char* supplyRate, char* support1, char* support2, char* support3, char* support4,
                 char* markup1, char* markup2, char* markup3, char* unused2, char* unused3);
void SetMst3Data(const char* line, char* cadCode, char* flag, char* groupCode, char* kindCode,
                 char* itemNo, char* name, char* subText, char* spec, char* unit, char* cost1,
                 char* price, char* labor11, char* labor12, char* cost2, char* cost3, char* unused1,
                 char* unused2);
}  // namespace v300

// The signatures of the exported functions, for callers that load a reader by name.
using Mst1Fn4 = void (*)(const char*, char*, char*, char*);
using Mst1Fn5 = void (*)(const char*, char*, char*, char*, char*);
using Mst2Fn12 = void (*)(const char*, char*, char*, char*, char*, char*, char*, char*, char*, char*,
                          char*, char*);
using Mst2Fn15 = void (*)(const char*, char*, char*, char*, char*, char*, char*, char*, char*, char*,
                          char*, char*, char*, char*, char*);
using Mst3Fn19 = void (*)(const char*, char*, char*, char*, char*, char*, char*, char*, char*, char*,
                          char*, char*, char*, char*, char*, char*, char*, char*, char*);
using Mst3Fn17 = void (*)(const char*, char*, char*, char*, char*, char*, char*, char*, char*, char*,
                          char*, char*, char*, char*, char*, char*, char*);
using Mst3Fn18 = void (*)(const char*, char*, char*, char*, char*, char*, char*, char*, char*, char*,
                          char*, char*, char*, char*, char*, char*, char*, char*);

}  // namespace dralin
