// Rows made from the lines of a delimited text file (a price list of another program):
// each line gives one input-material row; a level-2 or level-3 sheet that fills up goes
// on in new sheets under new item rows named after the file.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "gavrin3/sheetrec.h"
#include "plat/wintypes.h"

class CVaro4Doc;

enum : int {
  kExtFields = 20,       // fields of a line that are taken
  kExtFieldSize = 101,   // one field's buffer (at most 100 bytes)
  kExtTargets = 8,       // 名称, 規格, 拾数, 見積, 単位, 単価, 金額, 備考
  kExtLineMax = 999      // bytes of one line; a longer line goes on as the next
};

// The fields of line split at separator (',', '\t' or ' '; a field in double quotes keeps
// its separators) into fields 0..19; the rest stay empty, further fields are dropped.
void SplitExtLine(const char* line, char fields[kExtFields][kExtFieldSize], int separator);
// The next line of fp as a row (kind 3) with the fields assigned to the eight targets
// (field number per target, -1 none). 1 with a row, 0 at the end of the file.
int ReadExtRow(FILE* fp, SheetRow* row, int separator, const int assign[kExtTargets],
               int vertical, int horizontal, int tax);
// A new item row in the parent of a full sheet (level 2: the .dt1; level 3: block
// parentBlock of the .dt2) named "<file name without folder and extension>-<seq>", with a
// new empty child sheet. The child's block, or -1 (no free slot, a file that could not be
// read or written, or a full parent: "これ以上設定できません。").
int AddOverflowItem(HWND owner, const char* destBase, int level, int parentBlock,
                    const char* filePath, int seq);
// The import into the document's current sheet (saved before, reloaded after by the
// caller). The file is opened before anything is deleted; unless append the sheet's rows
// are deleted first. "全てを挿入できませんでした。" when the file could not be opened or
// the rows did not all fit. 1 when every line went in.
int ImportExtFile(CVaro4Doc* doc, HWND owner, const char* path, const int assign[kExtTargets],
                  int separator, int vertical, int horizontal, int tax, int append);
// The fields of a file's first line as the dialog lists them: the first as it stands,
// the others in half-width upper case; at most 300.
std::vector<std::string> SplitFirstLine(const char* line, int separator);
// The fields of the first line of the file at path, as the import reads that line (its
// first 999 bytes; a NUL byte ends it); empty when the file cannot be opened or read.
std::vector<std::string> ReadExtFirstLine(const char* path, int separator);
