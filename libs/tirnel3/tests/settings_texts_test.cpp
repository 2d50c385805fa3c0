// Text settings (general, calculation and print): defaults, values cut by the buffer without
// splitting a double-byte character, texts written unchanged and read back.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "settings_fixture.h"

namespace {

// Checks text settings through tables of closures, so that one loop body serves many getters and
// setters. Each row of Table() ties a getter and an optional setter to the place in the ini file
// where the text must lie, and the tests plant or compare the file's own text, so that a getter
// and setter wrong in the same way cannot hide each other. NameSets() does this for groups of
// category names kept under several keys of SYSTEM. Settings with rules of their own, such as
// argument ranges or path trimming, have separate tests after the loops.
struct TextSetting {
  const char* name;
  std::function<std::string()> get;
  std::function<void(const char*)> set;  // empty when the library has no setter
  const char* file;
  const char* section;
  const char* key;
  // The text the getter must give when the key is absent. For PrnDrv it is the literal text
  // "(null)", not a null pointer.
  const char* def;
  // Size in bytes with the terminator, so 100 means at most 99 bytes of text. It is not passed to
  // the getter; it is the limit the overlong test expects the getter to keep.
  int buf;
};

// Runs a getter on a buffer filled with X, so that bytes it leaves unwritten show up in the
// result. The 256 bytes exceed the largest size in the table (100), so text cut slightly too late
// appears as a wrong string. The getter must write a terminator, because the return copies up to
// the first zero byte.
std::string Buf(const std::function<void(char*)>& fill) {
  char b[256];
  memset(b, 'X', sizeof b);
  fill(b);
  return b;
}

// The rows also pin how arguments choose a place. For the MituNo rows document 1 uses the 見積 keys,
// while 2 and 0 both use the 請求 keys, except that part 4 of document 2 lies under 見積4. For Footer5
// the number changes the section and the key stays 1; for the Jisha rows the first argument is the
// key and the last one picks the section.
std::vector<TextSetting> Table() {
  const char* ini = "C:\\ULDRA\\start\\pirsel1.ini";
  const char* lay = "C:\\ULDRA\\LAYOUT\\layout.ini";
  return {
      {"Vesko1", [] { return Buf([](char* b) { EXPECT_EQ(GetVeskoIni(b, 1), b); }); },
       [](const char* t) { SetVeskoIni(t, 1); }, ini, "SYSTEM", "VESKO", "", 100},
      {"Vesko2", [] { return Buf([](char* b) { GetVeskoIni(b, 2); }); },
       [](const char* t) { SetVeskoIni(t, 2); }, ini, "SYSTEM", "VESKO2", "", 100},
      {"Vesko3", [] { return Buf([](char* b) { GetVeskoIni(b, 3); }); },
       [](const char* t) { SetVeskoIni(t, 3); }, ini, "SYSTEM", "VESKO3", "", 100},
      {"Gengou", [] { return Buf([](char* b) { int n = GetGengouIni(b); EXPECT_EQ(n, (int)strlen(b)); }); },
       [](const char* t) { EXPECT_NE(SetGengouIni(t), 0); }, ini, "SYSTEM", "GENGOU", "元号", 100},
      {"CDROM", [] { return Buf([](char* b) { EXPECT_EQ(GetCDROMIni(b), b); }); },
       [](const char* t) { SetCDROMIni(t); }, ini, "DIR", "CD-ROM", "", 100},
      {"FD", [] { return Buf([](char* b) { EXPECT_EQ(GetFDIni(b), b); }); },
       [](const char* t) { SetFDIni(t); }, ini, "DIR", "FD", "A:", 100},
      {"Excel", [] { return Buf([](char* b) { EXPECT_EQ(GetExcelIni(b), b); }); }, nullptr, ini, "???",
       "EXCEL", "\\MSOffice\\Excel\\EXCEL.EXE", 64},
      {"InsideTaxName", [] { CString s("old"); EXPECT_EQ(GetInsideTaxNameIni(&s), &s); return s.str(); },
       [](const char* t) { SetInsideTaxNameIni(t); }, ini, "TAX", "内税名", "内税", 100},
      {"HasuuPath0", [] { return Buf([](char* b) { EXPECT_EQ(GetHasuuPathIni(b, 0), b); }); }, nullptr,
       ini, "端数", "工事項目合計", "5", 100},
      {"HasuuPath3", [] { return Buf([](char* b) { GetHasuuPathIni(b, 3); }); }, nullptr, ini, "端数",
       "ｵﾌﾟｼｮﾝ", "5", 100},
      {"HasuuPath1", [] { return Buf([](char* b) { GetHasuuPathIni(b, 1); }); }, nullptr, ini, "端数",
       "工事項目", "5", 100},
      {"MituNoE1", [] { return Buf([](char* b) { EXPECT_EQ(GetMituNoIni(b, 1, 1), b); }); },
       [](const char* t) { SetMituNoIni(t, 1, 1); }, ini, "見積No", "見積1", "", 32},
      {"MituNoE2", [] { return Buf([](char* b) { GetMituNoIni(b, 1, 2); }); },
       [](const char* t) { SetMituNoIni(t, 1, 2); }, ini, "見積No", "見積2", "0", 32},
      {"MituNoE3", [] { return Buf([](char* b) { GetMituNoIni(b, 1, 3); }); },
       [](const char* t) { SetMituNoIni(t, 1, 3); }, ini, "見積No", "見積3", "1", 32},
      {"MituNoI1", [] { return Buf([](char* b) { GetMituNoIni(b, 2, 1); }); },
       [](const char* t) { SetMituNoIni(t, 2, 1); }, ini, "見積No", "請求1", "", 32},
      {"MituNoI2", [] { return Buf([](char* b) { GetMituNoIni(b, 0, 2); }); },
       [](const char* t) { SetMituNoIni(t, 0, 2); }, ini, "見積No", "請求2", "0", 32},
      {"MituNoI3", [] { return Buf([](char* b) { GetMituNoIni(b, 2, 3); }); },
       [](const char* t) { SetMituNoIni(t, 2, 3); }, ini, "見積No", "請求3", "1", 32},
      {"MituNoI4", [] { return Buf([](char* b) { GetMituNoIni(b, 2, 4); }); },
       [](const char* t) { SetMituNoIni(t, 2, 4); }, ini, "見積No", "見積4", "3", 32},
      {"PrnDrv", [] { return Buf([](char* b) { EXPECT_EQ(GetPrnDrvIni(4, b, 0), b); }); },
       [](const char* t) { EXPECT_EQ(SetPrnDrvIni(4, t), t); }, ini, "PRINTER4", "DRV", "(null)", 100},
      {"Jisha3set2", [] { return Buf([](char* b) { EXPECT_EQ(GetJishaInfoIni(3, b, 2), b); }); },
       [](const char* t) { SetJishaInfoIni(3, t, 2); }, ini, "自社情報2", "3", "", 100},
      {"Jisha0set1", [] { return Buf([](char* b) { GetJishaInfoIni(0, b, 1); }); },
       [](const char* t) { SetJishaInfoIni(0, t, 1); }, ini, "自社情報", "0", "", 100},
      {"Footer1", [] { return Buf([](char* b) { EXPECT_EQ(GetFooterInfoIni(b, 1), b); }); },
       [](const char* t) { SetFooterInfoIni(t, 1); }, ini, "ﾌｯﾀｰ情報", "1", "", 100},
      {"Footer5", [] { return Buf([](char* b) { GetFooterInfoIni(b, 5); }); },
       [](const char* t) { SetFooterInfoIni(t, 5); }, ini, "ﾌｯﾀｰ情報5", "1", "", 100},
      {"LayoutGroup7",
       [] {
         // Group numbers in the file start at 1 and the array at 0, so key 7 is read from
         // names[6]. The array starts uninitialised, so the getter has to fill that slot even when
         // the key is absent.
         char names[10][64];
         GetLayoutIni(names);
         return std::string(names[6]);
       },
       nullptr, lay, "ｸﾞﾙｰﾌﾟ", "7", "", 64},
  };
}

class TextsTest : public SettingsTest {};

TEST_F(TextsTest, EmptyFileGivesEveryDefault) {
  // No file is put first, so each getter has to fall back to its default.
  for (const auto& s : Table()) EXPECT_EQ(s.get(), s.def) << s.name;
}

TEST_F(TextsTest, StoredTextIsGivenUnchanged) {
  for (const auto& s : Table()) {
    // The inner space and the comma must come through as plain text and not end the value.
    Put(s.file, OneKey(s.section, s.key, "電気 設備,A-1"));
    EXPECT_EQ(s.get(), "電気 設備,A-1") << s.name;
  }
}

TEST_F(TextsTest, OverlongTextIsCutWithoutSplittingACharacter) {
  for (const auto& s : Table()) {
    // buf - 2 ASCII bytes and a double-byte character: the buffer holds the ASCII
    // bytes and would hold one byte of the character, which is left out.
    std::string ascii((size_t)s.buf - 2, 'a');
    // With a size of 100 this stores 98 letters and a two-byte character; 99 bytes would fit, yet
    // 98 must come back.
    Put(s.file, OneKey(s.section, s.key, ascii + "漢"));
    EXPECT_EQ(s.get(), ascii) << s.name;
    std::string exact((size_t)s.buf - 1, 'b');
    // The case above would also pass if the getter cut one byte too early. Here 99 of 101
    // single-byte letters must come back, which proves that the whole room is used.
    Put(s.file, OneKey(s.section, s.key, exact + "cd"));
    EXPECT_EQ(s.get(), exact) << s.name;
  }
}

TEST_F(TextsTest, WriteThenReadBack) {
  for (const auto& s : Table()) {
    // Calling an empty std::function throws, so rows without a setter are skipped.
    if (!s.set) continue;
    // Most rows share one ini file, and a key left by the row before would break the comparison of
    // the whole file.
    DeleteFile(s.file);
    s.set("見積-表示\\2024");  // 表 carries a 0x5C trail byte
    // Comparing the whole file also shows that the setter wrote no other key or section.
    EXPECT_EQ(Get(s.file), OneKey(s.section, s.key, "見積-表示\\2024")) << s.name;
    EXPECT_EQ(s.get(), "見積-表示\\2024") << s.name;
  }
}

TEST_F(TextsTest, VeskoKnowsTypesOneToThree) {
  PutIni(OneKey("SYSTEM", "VESKO", "C:\\CAD\\"));
  char b[100] = "junk";
  // An unknown type empties the buffer, so the old text "junk" must be gone.
  EXPECT_EQ(GetVeskoIni(b, 4), b);
  EXPECT_STREQ(b, "");
  SetVeskoIni("X", 0);
  // A setter given an unknown type must leave the stored value as it was.
  EXPECT_EQ(Ini(), OneKey("SYSTEM", "VESKO", "C:\\CAD\\"));
}

TEST_F(TextsTest, DocpathGivesTheFolderOfTheStoredPath) {
  char b[60];
  // The second argument matters only while no path is stored: 1 and 2 then give different default
  // folders.
  EXPECT_EQ(GetDocpathIni(b, 1), b);
  EXPECT_STREQ(b, "\\Program Files\\Accessories\\");
  GetDocpathIni(b, 2);
  EXPECT_STREQ(b, "\\Program Files\\Windows NT\\Accessories\\");
  EXPECT_NE(SetDocpathIni("C:\\Tools\\wp\\write.exe"), 0);
  EXPECT_EQ(Ini(), OneKey("SYSTEM", "DOCPATH", "C:\\Tools\\wp\\write.exe"));
  GetDocpathIni(b, 2);
  // The drive and the file name are both dropped, and the closing backslash stays.
  EXPECT_STREQ(b, "\\Tools\\wp\\");
  // A 0x5C trail byte inside a folder name is no separator.
  SetDocpathIni("D:\\表計算\\ソフト.exe");
  GetDocpathIni(b, 1);
  EXPECT_STREQ(b, "\\表計算\\");
  SetDocpathIni("write.exe");
  GetDocpathIni(b, 1);
  // A bare file name has no folder, so the result is empty and not the name.
  EXPECT_STREQ(b, "");
}

TEST_F(TextsTest, MituNoPartOutsideOneToFourLeavesBufAndFile) {
  char b[32] = "keep";
  // Unlike GetVeskoIni, a part out of range leaves the caller's text in place.
  EXPECT_EQ(GetMituNoIni(b, 1, 0), b);
  EXPECT_STREQ(b, "keep");
  GetMituNoIni(b, 2, 5);
  EXPECT_STREQ(b, "keep");
  EXPECT_EQ(SetMituNoIni("9", 1, 5), 0);
  // The refused write must not even create the file.
  EXPECT_FALSE(Has(kIni));
  // Part 4 is one key for both documents.
  SetMituNoIni("7", 2, 4);
  GetMituNoIni(b, 1, 4);
  EXPECT_STREQ(b, "7");
}

// One group of names. The keys stand in the order of the caller's array, and the two setters cover
// the CString and the plain text overloads.
struct NameSet {
  const char* name;
  std::vector<const char*> keys;
  std::function<void(CString*)> get;
  std::function<int(const CString*)> set;
  std::function<int(const char* const*)> setText;
};

std::vector<NameSet> NameSets() {
  return {
      {"Zairyou", {"電気", "水道", "設備", "建築"}, [](CString* n) { GetZairyouCategoryIni(n); },
       [](const CString* n) { return SetZairyouCategoryIni(n); },
       [](const char* const* n) { return SetZairyouCategoryIni(n); }},
      {"Bukake", {"歩掛1-1", "歩掛1-2", "歩掛1-3", "歩掛1-4"}, [](CString* n) { GetBukakeCategoryIni(n); },
       [](const CString* n) { return SetBukakeCategoryIni(n); },
       [](const char* const* n) { return SetBukakeCategoryIni(n); }},
      {"Genka", {"原価1", "原価2", "原価3"}, [](CString* n) { GetGenkaCategoryIni(n); },
       [](const CString* n) { return SetGenkaCategoryIni(n); },
       [](const char* const* n) { return SetGenkaCategoryIni(n); }},
      {"Tanka", {"単価1", "単価2", "定価"}, [](CString* n) { GetTankaCategoryIni(n); },
       [](const CString* n) { return SetTankaCategoryIni(n); },
       [](const char* const* n) { return SetTankaCategoryIni(n); }},
      {"Warikake", {"割掛1", "割掛2", "割掛3"}, [](CString* n) { GetWarikakeCategoryIni(n); },
       [](const CString* n) { return SetWarikakeCategoryIni(n); },
       [](const char* const* n) { return SetWarikakeCategoryIni(n); }},
  };
}

TEST_F(TextsTest, CategoryNamesDefaultToTheirKeysAndWriteEveryKey) {
  for (const auto& s : NameSets()) {
    // The groups all write to SYSTEM in the same file, so each one starts without it.
    DeleteFile(kIni);
    CString names[4];
    s.get(names);
    for (size_t i = 0; i < s.keys.size(); ++i) EXPECT_EQ(names[i].str(), s.keys[i]) << s.name << i;

    CString written[4] = {"A", "B", "C", "D"};
    EXPECT_NE(s.set(written), 0) << s.name;
    // A group of three keys must write A, B and C only; the fourth element, D, must not reach the
    // file.
    std::string want = "[SYSTEM]\r\n";
    for (size_t i = 0; i < s.keys.size(); ++i) want += std::string(s.keys[i]) + "=" + written[i].str() + "\r\n";
    EXPECT_EQ(Ini(), want) << s.name;

    const char* texts[4] = {"甲", "乙", "丙", "丁"};
    // The keys now exist, so this checks overwriting through the other overload.
    s.setText(texts);
    s.get(names);
    for (size_t i = 0; i < s.keys.size(); ++i) EXPECT_EQ(names[i].str(), texts[i]) << s.name << i;
  }
}

}  // namespace
