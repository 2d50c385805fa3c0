// Comma-list settings (general, calculation and print): defaults, lists read field by field
// (an empty field ends the list; missing fields read 0), non-numeric fields, values cut
// by the buffer, writes in their fixed form read back.
#include <functional>
#include <string>
#include <vector>

#include "settings_fixture.h"

namespace {

using Ints = std::vector<int>;

// Runs one set of checks over many comma-list settings: Table describes each with its getter,
// setter, file, key, defaults and buffer size, and the loop tests write a text, read it back and
// compare values and result. Ret tells Expected how to work out that result, with negative codes
// so that they cannot clash with a field index. Settings with special rules, such as windows, the
// backup and face names, have tests of their own at the end.
enum Ret { kNone = -2, kCount = -1 };  // or the index of the field returned

// To add a setting, add an entry to Table; the loop tests then cover it.
struct ListSetting {
  const char* name;
  // The entries fill their values with -9 before the call, so an output that the getter does not
  // set shows up.
  std::function<Ints(int* ret)> get;  // out values in field order; *ret the result
  // Null for a setting that has no writer; WriteThenReadBack skips it.
  std::function<void(const Ints&)> set;
  const char* file;
  const char* section;
  const char* key;
  Ints def;
  int ret;  // kNone, kCount or a field index
  // Size of the getter's text buffer with its terminator, so buf - 1 characters of a value are
  // read.
  int buf;
  // Has to hold values that adjust leaves alone, because the read back is compared without it.
  Ints sample;  // values to write
  // What the getter makes of stored fields (GetTaxModeIni gives a rounding above 2 as 0).
  std::function<void(Ints&)> adjust = nullptr;
};

// Applied to the expected out values but not to the expected result, since GetTaxModeIni returns
// the stored number unchanged.
Ints Adjusted(const ListSetting& s, Ints v) {
  if (s.adjust) s.adjust(v);
  return v;
}

const char* kIniPath = "C:\\ULDRA\\start\\pirsel1.ini";
const char* kFuutouPath = "C:\\ULDRA\\start\\fuutou.ini";

// Some entries read with another number than they write: address seal 3 reads the key of seal 2,
// and page codes 16 and 17 share 長40縦. Entries whose getter gives no result set *r to 0, as
// Expected assumes.
std::vector<ListSetting> Table() {
  return {
      {"VeskoHist",
       [](int* r) { Ints v(5, -9); *r = GetVeskoHistIni(&v[0], &v[1], &v[2], &v[3], &v[4]); return v; },
       [](const Ints& v) { EXPECT_NE(SetVeskoHistIni(v[0], v[1], v[2], v[3], v[4]), 0); }, kIniPath,
       "HISTORY", "VESKO", {1, 1, 1, 1, 1}, 4, 100, {1, 2, 3, 4, 5}},
      {"DegitizerCom",
       [](int* r) {
         Ints v(8, -9);
         *r = GetDegitizerComIni(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
         return v;
       },
       [](const Ints& v) { EXPECT_NE(SetDegitizerComIni(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]), 0); },
       kIniPath, "ﾃﾞｼﾞﾀｲｻﾞ", "通信設定", {310, 460, 10, 1, 9600, 7, 2, 0}, 7, 100,
       {320, 470, 40, 2, 19200, 8, 1, 2}},
      {"AnimeInfo",
       [](int* r) {
         Ints v(7, -9);
         *r = GetAnimeInfoIni(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
         return v;
       },
       nullptr, kIniPath, "ANIME", "MODE", {0, 80, 20, 20, 45, 500, 20}, 6, 100, {}},
      {"TaxMode",
       [](int* r) {
         Ints v(7, -9);
         *r = GetTaxModeIni(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
         return v;
       },
       [](const Ints& v) { EXPECT_NE(SetTaxModeIni(v[0], v[1], v[2], v[3], v[4], v[5], v[6]), 0); },
       kIniPath, "TAX", "MODE", {0, 0, 0, 0, 0, 1, 1}, 4, 100, {1, 0, 1, 0, 2, 3, 2},
       [](Ints& v) {
         // A stored 5 becomes 0, while 2 is still valid.
         if (v[4] > 2) v[4] = 0;
       }},
      {"AdressSheetAttr1",
       [](int* r) { Ints v(5, -9); *r = GetAdressSheetAttrIni(1, &v[0], &v[1], &v[2], &v[3], &v[4]); return v; },
       [](const Ints& v) { EXPECT_NE(SetAdressSheetAttrIni(1, v[0], v[1], v[2], v[3], v[4]), 0); },
       kIniPath, "住所ｼｰﾙ", "属性1", {830, 360, 210, 1060, 250}, kCount, 64, {800, 300, 200, 1000, 200}},
      {"AdressSheetAttr2",
       [](int* r) { Ints v(5, -9); *r = GetAdressSheetAttrIni(3, &v[0], &v[1], &v[2], &v[3], &v[4]); return v; },
       [](const Ints& v) { SetAdressSheetAttrIni(2, v[0], v[1], v[2], v[3], v[4]); }, kIniPath, "住所ｼｰﾙ",
       "属性2", {840, 420, 200, 1060, 230}, kCount, 64, {800, 300, 200, 1000, 200}},
      {"InitLayoutGroup",
       [](int* r) { Ints v(2, -9); *r = GetInitLayoutGroupIni(&v[0], &v[1]); return v; },
       [](const Ints& v) { EXPECT_NE(SetInitLayoutGroupIni(v[0], v[1]), 0); }, kIniPath, "SYSTEM",
       "初期ｸﾞﾙｰﾌﾟ", {1, 2}, kCount, 12, {3, 4}},
      {"FuutouMergen",
       [](int* r) { Ints v(2, -9); GetFuutouMergenIni(1, 16, v.data()); *r = 0; return v; },
       [](const Ints& v) { SetFuutouMergenIni(1, 17, v.data()); }, kFuutouPath, "印刷ﾏｰｼﾞﾝ", "長40縦",
       {0, 0}, kNone, 100, {-15, 30}},
      {"JishaAttr10",
       [](int* r) {
         Ints v(7, -9);
         // The getter needs room for the face, but the table compares numbers only;
         // CompanyAttributeFaceNames checks the faces.
         char face[64];
         GetJishaInfoAttrIni(10, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face);
         *r = 0;
         return v;
       },
       [](const Ints& v) { SetJishaInfoAttrIni(10, v[0], v[1], v[2], v[3], v[4], v[5], v[6], "Face"); },
       kIniPath, "自社情報", "属性10", {0, 0, 0, 0, 0, 0, 0}, kNone, 100, {100, 200, 300, 400, 2, 3, 6}},
      {"FooterAttr",
       [](int* r) {
         Ints v(7, -9);
         char face[64];
         GetFooterInfoAttrIni(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face);
         *r = 0;
         return v;
       },
       [](const Ints& v) { SetFooterInfoAttrIni(v[0], v[1], v[2], v[3], v[4], v[5], v[6], "Face"); },
       kIniPath, "ﾌｯﾀｰ情報", "属性", {0, 0, 0, 0, 0, 0, 0}, kNone, 100, {1, 2, 3, 4, 1, 0, 1}},
  };
}

std::string Join(const Ints& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
  return s;
}

// count is the number of fields found in the text, not the number of outputs. For TaxMode, with
// index 4, the stored "1,2,3,4,5,6,7" gives 5.
int Expected(const ListSetting& s, const Ints& fields, int count) {
  if (s.ret == kNone) return 0;
  if (s.ret == kCount) return count;
  return fields[(size_t)s.ret];
}

class ListsTest : public SettingsTest {};

// No file exists yet, so the defaults apply, and a counting getter reports the full number of
// defaults.
TEST_F(ListsTest, EmptyFileGivesEveryDefault) {
  for (const auto& s : Table()) {
    int r = -99;
    EXPECT_EQ(s.get(&r), s.def) << s.name;
    EXPECT_EQ(r, Expected(s, s.def, (int)s.def.size())) << s.name;
  }
}

TEST_F(ListsTest, AnEmptyFieldEndsTheList) {
  for (const auto& s : Table()) {
    const size_t n = s.def.size();
    // "1,,3,4,...": field 2 is empty, so it and every later field read 0.
    Ints stored(n);
    for (size_t i = 0; i < n; ++i) stored[i] = (int)i + 1;
    std::string text = "1,";
    // Starts at the third field and puts a comma before it, so five fields give "1,,3,4,5".
    for (size_t i = 2; i < n; ++i) text += "," + std::to_string(i + 1);
    // With two fields the loop adds nothing, so the empty second field is closed here with a comma
    // of its own.
    if (n == 2) text = "1,,";
    Put(s.file, OneKey(s.section, s.key, text));
    Ints want(n, 0);
    want[0] = 1;
    int r = -99;
    EXPECT_EQ(s.get(&r), want) << s.name << " " << text;
    // One field counts as found, even though more follow the empty one.
    EXPECT_EQ(r, Expected(s, want, 1)) << s.name;
  }
}

TEST_F(ListsTest, ShortListsAndExtraFields) {
  for (const auto& s : Table()) {
    const size_t n = s.def.size();
    Put(s.file, OneKey(s.section, s.key, "7"));
    // Once a value is stored, missing fields read 0 and the defaults no longer help.
    Ints want(n, 0);
    want[0] = 7;
    int r = -99;
    EXPECT_EQ(s.get(&r), want) << s.name;
    EXPECT_EQ(r, Expected(s, want, 1)) << s.name;

    Ints full(n);
    for (size_t i = 0; i < n; ++i) full[i] = (int)i + 1;
    // The two extra fields must neither change a value nor raise the count, which stays n.
    Put(s.file, OneKey(s.section, s.key, Join(full) + ",99,98"));
    EXPECT_EQ(s.get(&r), Adjusted(s, full)) << s.name;
    // Uses the unadjusted fields: TaxMode returns its stored 5, although the out value is 0.
    EXPECT_EQ(r, Expected(s, full, (int)n)) << s.name;
  }
}

TEST_F(ListsTest, NonNumericFieldsReadZeroAndTheRestGoesOn) {
  for (const auto& s : Table()) {
    const size_t n = s.def.size();
    // Starts with a letter, so it reads 0, but it is not empty and the list goes on. "x9,1z,2z"
    // gives 0, 1, 2.
    std::string text = "x9";
    Ints want(n, 0);
    for (size_t i = 1; i < n; ++i) {
      text += "," + std::to_string(i) + "z";
      want[i] = (int)i;
    }
    Put(s.file, OneKey(s.section, s.key, text));
    int r = -99;
    EXPECT_EQ(s.get(&r), Adjusted(s, want)) << s.name;
  }
}

TEST_F(ListsTest, OverlongValueIsCutBeforeItIsSplit) {
  for (const auto& s : Table()) {
    const size_t n = s.def.size();
    std::string text;
    for (size_t i = 0; i + 1 < n; ++i) text += "1,";
    // Brings the text to exactly buf characters, one more than is read, so the cut falls between 5
    // and 7. With buf 12 and two fields, "1,0000000057" is read as "1,000000005", which gives 5
    // and not 57.
    text += std::string((size_t)s.buf - 2 - text.size(), '0') + "57";
    Put(s.file, OneKey(s.section, s.key, text));
    Ints want(n, 1);
    want[n - 1] = 5;
    int r = -99;
    EXPECT_EQ(s.get(&r), Adjusted(s, want)) << s.name;
  }
}

TEST_F(ListsTest, WriteThenReadBack) {
  for (const auto& s : Table()) {
    if (!s.set) continue;
    // The comparison below expects a file with this one key, so keys left by earlier entries must
    // go.
    DeleteFile(s.file);
    s.set(s.sample);
    std::string text = Join(s.sample);
    // Company and footer attributes end in a face name. The address seals have "Attr" in their
    // names too, but five values, and the size check leaves them out.
    if (std::string(s.name).find("Attr") != std::string::npos && s.sample.size() == 7) text += ",Face";
    EXPECT_EQ(Get(s.file), OneKey(s.section, s.key, text)) << s.name;
    int r = -99;
    EXPECT_EQ(s.get(&r), s.sample) << s.name;
  }
}

TEST_F(ListsTest, TaxModeGivesAValidRoundingOutValue) {
  PutIni(OneKey("TAX", "MODE", "0,0,0,0,7,1,1"));
  Ints v(7, -9);
  // The result is the stored 7, while the out value below is 0. A caller that needs a valid
  // rounding has to use the out value.
  EXPECT_EQ(GetTaxModeIni(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 7);
  EXPECT_EQ(v, (Ints{0, 0, 0, 0, 0, 1, 1}));
  PutIni(OneKey("TAX", "MODE", "0,0,0,0,2,1,1"));
  EXPECT_EQ(GetTaxModeIni(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 2);
  EXPECT_EQ(v[4], 2);
}

TEST_F(ListsTest, WindowRectangles) {
  RECT r = {1, 2, 3, 4};
  // Without a key the result is 0 and the rectangle stays as it was, so a caller can fill in its
  // own default first.
  EXPECT_EQ(GetWindowIni(&r, 4), 0);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.right, 3);
  EXPECT_EQ(r.bottom, 4);

  // The fields are stored as top, bottom, left, right, which is not the member order of RECT.
  PutIni(OneKey("???", "WIN3", "10,400,20,600"));
  EXPECT_EQ(GetWindowIni(&r, 3), 1);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.bottom, 400);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.right, 600);
  EXPECT_EQ(GetWindowIni(&r, 4), 0);

  PutIni(OneKey("???", "WIN1", "5,,7,8"));
  // An empty field still counts as a stored window: the result is 1, and the three sides after the
  // 5 become 0, overwriting the earlier values.
  EXPECT_EQ(GetWindowIni(&r, 1), 1);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.bottom, 0);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 0);

  RemoveIni();
  RECT w;
  // Set by name, because an initialiser list would fill left first.
  w.top = 11;
  w.bottom = 22;
  w.left = 33;
  w.right = 44;
  EXPECT_NE(SetWindowIni(&w, 2), 0);
  EXPECT_EQ(Ini(), OneKey("???", "WIN2", "11,22,33,44"));
  RECT back = {};
  EXPECT_EQ(GetWindowIni(&back, 2), 1);
  EXPECT_EQ(back.top, 11);
  EXPECT_EQ(back.bottom, 22);
  EXPECT_EQ(back.left, 33);
  EXPECT_EQ(back.right, 44);
}

TEST_F(ListsTest, BackupInfo) {
  char drive[32];
  int year = -9, masters = -9, days = -9, option = -9;
  // No key yet, so the defaults apply: drive "0:" and 14 days.
  EXPECT_EQ(GetBackupInfoIni(drive, &year, &masters, &days, &option), 0);
  EXPECT_STREQ(drive, "0:");
  EXPECT_EQ(year, 0);
  EXPECT_EQ(masters, 0);
  EXPECT_EQ(days, 14);
  EXPECT_EQ(option, 0);

  EXPECT_NE(SetBackupInfoIni("E:", 2023, 1, 30, 1), 0);
  EXPECT_EQ(Ini(), OneKey("SYSTEM", "ﾊﾞｯｸｱｯﾌﾟINFO", "E:,2023,1,30,1"));
  // The result agrees with the stored fifth field, here 1.
  EXPECT_EQ(GetBackupInfoIni(drive, &year, &masters, &days, &option), 1);
  EXPECT_STREQ(drive, "E:");
  EXPECT_EQ(year, 2023);
  EXPECT_EQ(masters, 1);
  EXPECT_EQ(days, 30);

  // An empty drive field ends the list: everything reads empty or 0.
  PutIni(OneKey("SYSTEM", "ﾊﾞｯｸｱｯﾌﾟINFO", ",2023,1,30,1"));
  // Days becomes 0 and not 14, as the default belongs to a missing key, not to a list that ends
  // early.
  EXPECT_EQ(GetBackupInfoIni(drive, &year, &masters, &days, &option), 0);
  EXPECT_STREQ(drive, "");
  EXPECT_EQ(year, 0);
  EXPECT_EQ(days, 0);

  // Buffer 32: the fifth field is cut away.
  PutIni(OneKey("SYSTEM", "ﾊﾞｯｸｱｯﾌﾟINFO", "F:," + std::string(20, '0') + "2023,1,30,1"));
  EXPECT_EQ(GetBackupInfoIni(drive, &year, &masters, &days, &option), 0);
  EXPECT_EQ(year, 2023);
  EXPECT_EQ(masters, 1);
  // The 31 characters kept end after the 3 of "30", so days reads 3 and the option is missing.
  EXPECT_EQ(days, 3);
}

TEST_F(ListsTest, CompanyAttributeFaceNames) {
  int v[7];
  char face[64] = "junk";
  // No attribute is stored, so the "junk" in face must be replaced by an empty text.
  GetJishaInfoAttrIni(0, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face);
  EXPECT_STREQ(face, "");

  // The sixth number decides the face: 2 and 1 each give a fixed one whatever name is stored, and
  // 3 gives the stored name.
  PutIni("[自社情報]\r\n属性1=1,2,3,4,2,2,0,Arial\r\n属性2=1,2,3,4,2,1,0,Arial\r\n"
         "属性3=1,2,3,4,2,3,0,IPAGothic\r\n");
  GetJishaInfoAttrIni(1, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face);
  EXPECT_STREQ(face, "ＭＳ ゴシック");
  GetJishaInfoAttrIni(2, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face);
  EXPECT_STREQ(face, "ＭＳ 明朝");
  GetJishaInfoAttrIni(3, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face);
  EXPECT_STREQ(face, "IPAGothic");

  // A face name is at most 63 bytes.
  PutIni(OneKey("ﾌｯﾀｰ情報", "属性", "1,2,3,4,2,3,0," + std::string(80, 'f')));
  // The value has 94 characters and fits the buffer of 100, so it is the face's own limit that
  // cuts 80 to 63.
  GetFooterInfoAttrIni(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face);
  EXPECT_EQ(std::string(face), std::string(63, 'f'));
}

}  // namespace
