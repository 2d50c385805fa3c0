// Own-company texts (自社情報) and the footer (ﾌｯﾀｰ情報) of pirsel1.ini or of another
// file such as "jisha.ini".
#include <string>

#include "plat/crt.h"
#include "tirnel3/settings_io.h"
#include "tirnel3/settings_print.h"

using namespace tirnel3::ini;

namespace {
// Base section names. The texts of set 1 and the attributes of every set live under the plain
// name; only the texts of other sets get a numbered section.
const char kJisha[] = "自社情報";
const char kFooter[] = "ﾌｯﾀｰ情報";
// Seven zeros for the seven numbers and no eighth field, so an absent entry carries no face name.
const char kAttrDefault[] = "0,0,0,0,0,0,0";

// Section of a set: set 1 the plain name, set n the name followed by n.
std::string SetSection(const char* base, int set) {
  // Only set 1 maps to the plain name: set 2 gives "自社情報2", and 0 is not special either, it gives
  // "自社情報0".
  return set == 1 ? std::string(base) : crt_format("%s%d", base, set);
}

std::string LineKey(int line) { return crt_format("%d", line); }

// Reads one comma-separated entry in the order x, y, w, h, align, fontKind, color, face, which
// must stay the order SetAttr writes. Null outputs are skipped, so a caller may ask for some of
// the values only. A face buffer needs room for 64 bytes.
void GetAttr(const char* file, const char* section, const char* key, int* x, int* y, int* w, int* h, int* align,
             int* fontKind, int* color, char* face) {
  std::string value = ReadText(file ? file : "", section, key, kAttrDefault, 100);
  if (face) face[0] = '\0';
  auto f = SplitList(value, 8);
  int* outs[7] = {x, y, w, h, align, fontKind, color};
  for (size_t i = 0; i < 7; ++i)
    if (outs[i]) *outs[i] = FieldInt(f, i);
  if (!face) return;
  CopyOut(face, FieldText(f, 7), 64);
  // Taken from the list again and not through fontKind, which may be null.
  const int kind = FieldInt(f, 5);
  // Kinds 1 and 2 override whatever face name is stored: "10,20,300,40,0,2,0,Foo" yields "ＭＳ
  // ゴシック", not "Foo". With any other kind the stored name stands.
  if (kind == 1) CopyOut(face, "ＭＳ 明朝", 64);
  if (kind == 2) CopyOut(face, "ＭＳ ゴシック", 64);
}

// The counterpart of GetAttr. A null face leaves the text ending in a comma, so the eighth field
// is present but empty.
void SetAttr(const char* file, const char* section, const char* key, int x, int y, int w, int h,
             int align, int fontKind, int color, const char* face) {
  std::string v = crt_format("%d,%d,%d,%d,%d,%d,%d,%s", x, y, w, h, align, fontKind, color,
                             face ? face : "");
  WriteText(file ? file : "", section, key, v.c_str());
}
}  // namespace

// The buffer must hold 100 bytes, the limit given to both the read and the copy. A missing line
// falls back to an empty text.
char* _GetJishaInfoIni(int line, char* buf, int set, const char* file) {
  std::string v = ReadText(file ? file : "", SetSection(kJisha, set).c_str(), LineKey(line).c_str(), "", 100);
  return CopyOut(buf, v, 100);
}

void _SetJishaInfoIni(int line, const char* text, int set, const char* file) {
  WriteText(file ? file : "", SetSection(kJisha, set).c_str(), LineKey(line).c_str(), text);
}

// A footer is a single text, so its key is fixed at "1" and only the section changes with the set.
// The buffer needs 100 bytes here too.
char* _GetFooterInfoIni(char* buf, int set, const char* file) {
  return CopyOut(buf, ReadText(file ? file : "", SetSection(kFooter, set).c_str(), "1", "", 100), 100);
}

void _SetFooterInfoIni(const char* text, int set, const char* file) {
  WriteText(file ? file : "", SetSection(kFooter, set).c_str(), "1", text);
}

// Item 3 is stored under "属性3". There is no set argument: all sets share one layout, and a change
// made for one shows in the others.
void _GetJishaInfoAttrIni(int item, int* x, int* y, int* w, int* h, int* align, int* fontKind,
                          int* color, char* face, const char* file) {
  GetAttr(file, kJisha, crt_format("属性%d", item).c_str(), x, y, w, h, align, fontKind, color, face);
}

void _SetJishaInfoAttrIni(int item, int x, int y, int w, int h, int align, int fontKind, int color,
                          const char* face, const char* file) {
  SetAttr(file, kJisha, crt_format("属性%d", item).c_str(), x, y, w, h, align, fontKind, color, face);
}

// One attribute entry serves the footers of all sets, hence the key without a number.
void _GetFooterInfoAttrIni(int* x, int* y, int* w, int* h, int* align, int* fontKind, int* color,
                           char* face, const char* file) {
  GetAttr(file, kFooter, "属性", x, y, w, h, align, fontKind, color, face);
}

void _SetFooterInfoAttrIni(int x, int y, int w, int h, int align, int fontKind, int color,
                           const char* face, const char* file) {
  SetAttr(file, kFooter, "属性", x, y, w, h, align, fontKind, color, face);
}

// From here on the same calls are bound to the suite file. The pointer from SuiteFile() is used
// only during the call, so it must not be kept by the function called.
char* GetJishaInfoIni(int line, char* buf, int set) {
  return _GetJishaInfoIni(line, buf, set, SuiteFile().c_str());
}
void SetJishaInfoIni(int line, const char* text, int set) {
  _SetJishaInfoIni(line, text, set, SuiteFile().c_str());
}
char* GetFooterInfoIni(char* buf, int set) { return _GetFooterInfoIni(buf, set, SuiteFile().c_str()); }
void SetFooterInfoIni(const char* text, int set) { _SetFooterInfoIni(text, set, SuiteFile().c_str()); }
void GetJishaInfoAttrIni(int item, int* x, int* y, int* w, int* h, int* align, int* fontKind,
                         int* color, char* face) {
  _GetJishaInfoAttrIni(item, x, y, w, h, align, fontKind, color, face, SuiteFile().c_str());
}
void SetJishaInfoAttrIni(int item, int x, int y, int w, int h, int align, int fontKind, int color,
                         const char* face) {
  _SetJishaInfoAttrIni(item, x, y, w, h, align, fontKind, color, face, SuiteFile().c_str());
}
void GetFooterInfoAttrIni(int* x, int* y, int* w, int* h, int* align, int* fontKind, int* color,
                          char* face) {
  _GetFooterInfoAttrIni(x, y, w, h, align, fontKind, color, face, SuiteFile().c_str());
}
void SetFooterInfoAttrIni(int x, int y, int w, int h, int align, int fontKind, int color,
                          const char* face) {
  _SetFooterInfoAttrIni(x, y, w, h, align, fontKind, color, face, SuiteFile().c_str());
}
