// The text-file import into the outside masters: dialog 124 from the menu (columns,
// separators, assignments), dialog 126 with 127 and 1027 (new construction material and
// type, import), and the import itself on tables of files.
#include <cstring>

#include "dlg_gaibufile.h"
#include "gaibuimport.h"
#include "loadids.h"
#include "mstwritefailed.h"
#include "plat/controls.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/stagedreplace.h"
#include "plat/dialogdriver.h"
#include "quenzfixture.h"
#include "tirnel3/master.h"

// Exercises the text-file import at two levels: through the dialogs opened from the menu, and by
// calling the import and the add and delete functions directly on files written for the purpose.
// Results are read back from the master files on disk and from the message boxes recorded in
// boxes_. Dialogs are modal, so a test hands driver_ a handler and queues answers in boxes_ before
// the command or press that opens them; the checks then run inside the handler. The groups and
// kinds vectors go along with the masters on disk and are passed from call to call.
CQuenzApp theApp;

namespace {

// Numbers lines from 1, so that a line's number is also the one an error message gives for it. The
// last line ends in CR LF too; a test that needs an unfinished last line writes its bytes itself.
std::string Lines(int n, const std::function<std::string(int)>& line) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += line(i) + "\r\n";
  return s;
}

// An id that is missing or no list box gives an empty vector instead of a crash, so comparing with
// the expected texts fails the test cleanly.
std::vector<std::string> ListTexts(CWnd& d, int id) {
  std::vector<std::string> v;
  auto* l = dynamic_cast<CListBox*>(d.GetDlgItem(id));
  for (int i = 0; l && i < l->GetCount(); ++i) {
    CString t;
    l->GetText(i, t);
    v.push_back(t.c_str());
  }
  return v;
}
std::string Text(CWnd& d, int id) {
  CString t;
  d.GetDlgItemText(id, t);
  return t.c_str();
}
// Compares whole texts and takes the first match. A text that is not listed gives -1, which the
// callers hand straight to SelectItem as the row.
int IndexOf(CWnd& d, int id, const std::string& text) {
  const auto v = ListTexts(d, id);
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == text) return (int)i;
  return -1;
}

// Fixture for the outside masters of trade 1. Its helpers make a target on disk, describe an
// import job and read back what was stored, so a check sees the files and not just the vectors the
// import was given.
class GaibuImport : public QuenzWindow {
 protected:
  // Set number 2 is the folder MASTER\電気\3 in the paths the tests read: the folder's number is one
  // more than the set's.
  static constexpr int kTrade = 1, kKind = 2;
  std::string File(const std::string& name) { return std::string(kStart) + "\\" + name; }
  // A construction material with one empty type in the outside master 外部1.
  void MakeTarget(std::vector<ZaiGroupRec>* groups, std::vector<ZaiKindRec>* kinds) {
    // Both vectors are emptied first because the add functions return the index of the new entry,
    // and 0 is expected for each. The results leave through pointers since the ASSERT macros need
    // a function returning void.
    groups->clear();
    kinds->clear();
    ASSERT_EQ(AddImportGroup(*groups, "外部材料", kTrade, kKind), 0);
    ASSERT_EQ(AddImportKind(*kinds, (*groups)[0], "配管", kTrade, kKind), 0);
  }
  // The buffer has room for the largest type while it is read and is then cut to the count
  // returned. A negative count becomes 0, so a failed read and an empty type look alike to the
  // caller.
  std::vector<ZaiItemRec> Names(const ZaiGroupRec& g, int kindCode, int set = kKind) {
    std::vector<ZaiItemRec> items(kZaiItemMax);
    const int n = GetZaiMst3(items.data(), g.fileNo, g.groupCode, kindCode, nullptr, kTrade, set);
    items.resize((size_t)std::max(0, n));
    return items;
  }
  // The argument of resize is worked out first, so the records are read into the full-sized buffer
  // before it is cut to their count.
  std::vector<ZaiKindRec> Kinds(const ZaiGroupRec& g) {
    std::vector<ZaiKindRec> k(kZaiKindMax);
    k.resize((size_t)std::max(0, GetZaiMst2_1(k.data(), g.groupCode, nullptr, kTrade, kKind)));
    return k;
  }
  // In assign the index is the field and the value the zero-based column of the file. The line
  // "名7,s,1" thus gives the name 名7, the specification s and the labour rate 1. Lines may have
  // fewer columns than are assigned: some tests import a name alone.
  GaibuImportJob Job(const std::string& file) {
    GaibuImportJob j;
    j.trade = kTrade;
    j.kind = kKind;
    j.file = File(file);
    j.assign[0] = 0;   // 名称
    j.assign[1] = 1;   // 規格
    j.assign[9] = 2;   // 歩掛1-1
    return j;
  }
  // The texts stand in the order the boxes appeared, so a comparison checks the sequence as well
  // as the wording.
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> v;
    for (const auto& b : boxes_->boxes()) v.push_back(b.text);
    return v;
  }
};

TEST_F(GaibuImport, TheSettingDialogListsColumnsAndAssignsThemFromTheMenu) {
  Settings("");
  Open();
  Put(File("imp.txt"), "a,b,c,1000,999\r\nx,y,z\r\n");
  Put(File("tab.txt"), "p\tq r\r\n");
  Put(File("other.csv"), "1,2\r\n");
  // Registered before the menu command further down, which does not return until the dialog has
  // closed.
  driver_->On(IDD_GAIBUFILESET, [this](CDialog& dlg) {
    auto& d = dynamic_cast<CGaibuFileSetDlg&>(dlg);
    EXPECT_EQ(d.m_nKind, 2);
    // Only names with the chosen extension are listed; entry 0 of the extension box stands for
    // .txt and entry 1 for .csv.
    EXPECT_EQ(ListTexts(d, IDC_GF_FILES), (std::vector<std::string>{"imp.txt", "tab.txt"}));
    plat::test::SelectItem(d, IDC_GF_EXT, 1);
    EXPECT_EQ(ListTexts(d, IDC_GF_FILES), (std::vector<std::string>{"other.csv"}));
    plat::test::SelectItem(d, IDC_GF_EXT, 0);
    // OK with no file, then with a file and no assignment.
    plat::test::PressButton(d, IDOK);
    plat::test::SelectItem(d, IDC_GF_FILES, IndexOf(d, IDC_GF_FILES, "imp.txt"));
    // The columns come from the first line of the file alone. The first is listed as written, the
    // later ones in capitals: b becomes B.
    EXPECT_EQ(ListTexts(d, IDC_GF_COLUMNS), (std::vector<std::string>{"a", "B", "C", "1000", "999"}));
    plat::test::PressButton(d, IDOK);
    // 名称 takes a, the radio moves to 規格, which takes C.
    plat::test::SelectItem(d, IDC_GF_COLUMNS, 0);
    // Radio button 500 + n belongs to m_assign[n], so 501 checked means that the next column
    // picked goes to m_assign[1].
    EXPECT_TRUE(d.IsDlgButtonChecked(501));
    plat::test::SelectItem(d, IDC_GF_COLUMNS, 2);
    EXPECT_EQ(Text(d, 1042), "a");
    EXPECT_EQ(Text(d, 110), "C");
    EXPECT_EQ(d.m_assign[0], 0);
    EXPECT_EQ(d.m_assign[1], 2);
    // 1000 is refused for 歩掛1-1; 999 is taken and the radio moves on.
    d.CheckRadioButton(500, 513, 509);
    // 1000 has four digits, one more than a labour rate may have. The slot keeps -1 and the radio
    // stays on 509, ready for another pick.
    plat::test::SelectItem(d, IDC_GF_COLUMNS, 3);
    EXPECT_EQ(d.m_assign[9], -1);
    EXPECT_TRUE(d.IsDlgButtonChecked(509));
    plat::test::SelectItem(d, IDC_GF_COLUMNS, 4);
    EXPECT_EQ(d.m_assign[9], 4);
    EXPECT_TRUE(d.IsDlgButtonChecked(510));
    // After 歩掛2 the radio wraps to 名称.
    d.CheckRadioButton(500, 513, 513);
    plat::test::SelectItem(d, IDC_GF_COLUMNS, 1);
    EXPECT_TRUE(d.IsDlgButtonChecked(500));
    // The separator radio re-reads the first line and clears every assignment.
    d.CheckRadioButton(IDC_GF_COMMA, IDC_GF_SPACE, IDC_GF_TAB);
    // The mark is moved first and the button pressed after it, so the dialog finds the new
    // separator checked when it handles the press.
    plat::test::PressButton(d, IDC_GF_TAB);
    EXPECT_EQ(ListTexts(d, IDC_GF_COLUMNS), (std::vector<std::string>{"a,b,c,1000,999"}));
    for (int a : d.m_assign) EXPECT_EQ(a, -1);
    EXPECT_EQ(Text(d, 1042), "");
    plat::test::SelectItem(d, IDC_GF_FILES, IndexOf(d, IDC_GF_FILES, "tab.txt"));
    // Split at the tab, "p, tab, q r" gives two columns, and the space stays inside the second.
    EXPECT_EQ(ListTexts(d, IDC_GF_COLUMNS), (std::vector<std::string>{"p", "Q R"}));
    d.CheckRadioButton(IDC_GF_COMMA, IDC_GF_SPACE, IDC_GF_SPACE);
    plat::test::PressButton(d, IDC_GF_SPACE);
    // Split at the space, the same line keeps its tab inside the first column, which is again
    // listed as written.
    EXPECT_EQ(ListTexts(d, IDC_GF_COLUMNS), (std::vector<std::string>{"p\tq", "R"}));
  });
  Cmd(ID_GAIBU1);
  // One box each, in order: OK without a file, OK with a file but no assignment, and the refused
  // 1000.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"読み込みﾌｧｲﾙが指定してありません。", "項目にマッチさせる項目がありません。",
                                                   "歩掛は３桁以下の数値を設定してください。"}));
  EXPECT_EQ(boxes_->boxes()[2].caption, "外部読み込み");
}

TEST_F(GaibuImport, AMaterialAndATypeMadeInTheImportDialogReceiveTheFile) {
  Settings("");
  Open();
  Put(File("imp.txt"), "ＡＢケーブル,vvf 2.0,m,1200,,,800\r\nIV線,1.6,m,90\r\n");
  bool done = false;
  driver_->On(IDD_GAIBUFILESET, [&](CDialog& dlg) {
    auto& d = dynamic_cast<CGaibuFileSetDlg&>(dlg);
    EXPECT_EQ(d.m_nKind, 3);
    plat::test::SelectItem(d, IDC_GF_FILES, IndexOf(d, IDC_GF_FILES, "imp.txt"));
    // Four picks fill four fields without touching the radio buttons, because each accepted pick
    // moves the radio on to the next field.
    for (int c : {0, 1, 2, 3}) plat::test::SelectItem(d, IDC_GF_COLUMNS, c);   // 名称 規格 単位 単価1
    d.CheckRadioButton(500, 513, 506);
    // Empty columns keep their place: in "…,m,1200,,,800" the columns 4 and 5 are empty and 800 is
    // column 6.
    plat::test::SelectItem(d, IDC_GF_COLUMNS, 6);   // 原価1
    // Set up inside the first dialog's handler, before its OK is pressed, since that press opens
    // the import dialog.
    driver_->On(IDD_GAIBUTORIKOMI, [&](CDialog& t) {
      // Import with nothing chosen, add a type with no material, then make both.
      plat::test::PressButton(t, IDOK);
      plat::test::PressButton(t, IDC_GT_ADDKIND);
      driver_->On(IDD_KOUJIZAIADD, [](CDialog& a) {
        plat::test::SetControlText(a, IDC_ADD_NAME, "外部材料");
        plat::test::PressButton(a, IDOK);
      });
      plat::test::PressButton(t, IDC_GT_ADDGROUP);
      EXPECT_EQ(ListTexts(t, IDC_GT_GROUPS), (std::vector<std::string>{"外部材料"}));
      plat::test::SelectItem(t, IDC_GT_GROUPS, 0);
      EXPECT_EQ(Text(t, IDC_GT_KINDROOM), "100");
      // The name dialog opens within the press of the add button, so its handler has to be in
      // place beforehand.
      driver_->On(IDD_KOUJISHURUIADD, [](CDialog& a) {
        plat::test::SetControlText(a, IDC_ADD_NAME, "電線");
        plat::test::PressButton(a, IDOK);
      });
      plat::test::PressButton(t, IDC_GT_ADDKIND);
      EXPECT_EQ(ListTexts(t, IDC_GT_KINDS), (std::vector<std::string>{"電線"}));
      EXPECT_EQ(Text(t, IDC_GT_KINDROOM), "99");   // (150 - 1) x 100 / 150
      plat::test::SelectItem(t, IDC_GT_KINDS, 0);
      EXPECT_EQ(Text(t, IDC_GT_NAMEROOM), "100");
      boxes_->Answer(IDOK);    // 指定する材料種類に読み込むことはできません。 not shown: room is 100
      plat::test::PressButton(t, IDOK);
      done = true;
    });
    // Answers are used in the order they were queued. These three are queued before the OK that
    // opens the import dialog, so the one queued inside that dialog comes fourth and goes to the
    // closing message.
    boxes_->Answer(IDOK);   // the box of 126's first 取り込み
    boxes_->Answer(IDOK);   // the box of 5 without a material
    boxes_->Answer(IDYES);  // 倍角は半角にしますか？
    plat::test::PressButton(d, IDOK);
  });
  Cmd(ID_GAIBU2);
  // The expectations inside the nested handlers count only if those handlers ran; this fails the
  // test if the import dialog did not open or was not worked through to its last press.
  ASSERT_TRUE(done);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "指定する材料種類に読み込むことはできません。",
                            "作成する工事種類の属する、工事材料を指定して下さい。\nなお、工事材料がない場合、工事材料の追加後指定して下さい。",
                            "倍角は半角にしますか？", "取り込みが終了しました。"}));
  std::vector<ZaiGroupRec> groups(kZaiGroupMax);
  // The second menu entry works on set 3, not on the fixture's kKind, so the set is given
  // explicitly here and to Names.
  ASSERT_EQ(GetZaiMst1(groups.data(), 1, 3), 1);
  EXPECT_EQ(groups[0].fileNo, 1);
  const auto names = Names(groups[0], 1, 3);
  ASSERT_EQ(names.size(), 2u);
  // The IDYES to the half-width question turned ＡＢケーブル into half-width letters and kana. The
  // specification is stored in capitals, while the unit m stays as written.
  EXPECT_STREQ(names[0].name, "ABｹｰﾌﾞﾙ");
  EXPECT_STREQ(names[0].spec, "VVF 2.0");
  EXPECT_STREQ(names[0].unit, "m");
  EXPECT_EQ(names[0].salePrices[0], 1200);
  EXPECT_EQ(names[0].costPrices[0], 800);
  EXPECT_EQ(names[0].itemNo, 1);
  EXPECT_EQ(names[1].itemNo, 2);
  EXPECT_STREQ(names[1].name, "IV線");
}

TEST_F(GaibuImport, ImportsFillTypesAndOpenOverflowTypes) {
  Settings("");
  Open();
  std::vector<ZaiGroupRec> groups;
  std::vector<ZaiKindRec> kinds;
  // 700 lines into an empty type: 300, 300 and 100 under "配管 その1" and "配管 その2".
  MakeTarget(&groups, &kinds);
  Put(File("700.txt"), Lines(700, [](int i) { return "名" + std::to_string(i) + ",s,1"; }));
  // The last argument is the index in kinds of the type to fill. Types opened for the overflow
  // follow it, each with a kind code of its own.
  auto r = ImportGaibuFile(nullptr, Job("700.txt"), groups[0], kinds, 0);
  EXPECT_TRUE(r.ranToEnd);
  const auto k = Kinds(groups[0]);
  ASSERT_EQ(k.size(), 3u);
  EXPECT_STREQ(k[1].name, "配管 その1");
  EXPECT_STREQ(k[2].name, "配管 その2");
  EXPECT_EQ(Names(groups[0], k[0].kindCode).size(), 300u);
  EXPECT_EQ(Names(groups[0], k[1].kindCode).size(), 300u);
  const auto last = Names(groups[0], k[2].kindCode);
  ASSERT_EQ(last.size(), 100u);
  EXPECT_STREQ(last[99].name, "名700");
  EXPECT_EQ(last[99].laborRates1[0], 1.0f);

  // Existing names stay; new ones take the smallest free item numbers.
  plat::RemoveTree(std::string(kSys) + "MASTER");
  // The folder was just removed, so the target is made again on disk and in the vectors; the
  // overflow types of the first half would otherwise still be there.
  MakeTarget(&groups, &kinds);
  std::vector<ZaiItemRec> old(2);
  for (int i = 0; i < 2; ++i) {
    // Numbers 1 and 3 leave a gap at 2, so the two new names must get 2 and then 4.
    old[(size_t)i].itemNo = i == 0 ? 1 : 3;
    old[(size_t)i].classLetter = old[(size_t)i].linkLetter = ' ';
    std::strcpy(old[(size_t)i].name, i == 0 ? "旧1" : "旧3");
  }
  ASSERT_EQ(UpdateZaiMst3(old.data(), groups[0].fileNo, groups[0].groupCode, kinds[0].kindCode, 2, kTrade, kKind), 1);
  Put(File("two.txt"), "新a\r\n新b\r\n");
  r = ImportGaibuFile(nullptr, Job("two.txt"), groups[0], kinds, 0);
  const auto names = Names(groups[0], kinds[0].kindCode);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_STREQ(names[0].name, "旧1");
  EXPECT_STREQ(names[1].name, "旧3");
  // New names go behind the old ones and are not sorted by number: the stored order of item
  // numbers is 1, 3, 2, 4.
  EXPECT_EQ(names[2].itemNo, 2);
  EXPECT_EQ(names[3].itemNo, 4);
}

TEST_F(GaibuImport, RangesMalformedLinesAndRoom) {
  Settings("");
  Open();
  std::vector<ZaiGroupRec> groups;
  std::vector<ZaiKindRec> kinds;
  MakeTarget(&groups, &kinds);
  // 999 for 歩掛1-1 is imported as 0 with a message; 21 such values give 20 messages.
  Put(File("range.txt"), Lines(21, [](int i) { return "n" + std::to_string(i) + ",s,999"; }));
  auto r = ImportGaibuFile(nullptr, Job("range.txt"), groups[0], kinds, 0);
  EXPECT_TRUE(r.ranToEnd);
  // The value is replaced line by line and the import goes on, so 21 bad values would give 21
  // boxes without the limit of 20.
  ASSERT_EQ(boxes_->boxes().size(), 20u);
  EXPECT_EQ(boxes_->boxes()[0].text,
            "n1:sの歩掛1-1で,読み込み値が上限を超えています。\n(本ﾒｯｾｰｼﾞが２０回以上でると以降はこのﾒｯｾｰｼﾞを表示しません。)");
  EXPECT_EQ(boxes_->boxes()[0].caption, "外部読込");
  auto names = Names(groups[0], kinds[0].kindCode);
  ASSERT_EQ(names.size(), 21u);
  // The last line had no box of its own any more, yet its value was still replaced by 0.
  EXPECT_EQ(names[20].laborRates1[0], 0.0f);

  // A file that cannot be imported writes nothing.
  const std::string before = Get(std::string(kSys) + "MASTER\\電気\\3\\zai001-3.mst");
  struct Bad {
    std::string bytes;
    std::string message;
  } bad[] = {
      {Lines(499, [](int) { return "ok,s"; }) + "\"unclosed,s\r\n", "500行目が正しくありません。"},
      {"ok\r\n" + std::string(1000, 'x') + "\r\n", "2行目が正しくありません。"},
      {std::string("a\0b\r\n", 5), "1行目が正しくありません。"},
      {"ok\r\nend\x82", "2行目が正しくありません。"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.message);
    // Drops the boxes of the range check and of the previous case, so that exactly one box must
    // come from this file.
    boxes_->Clear();
    Put(File("bad.txt"), b.bytes);
    r = ImportGaibuFile(nullptr, Job("bad.txt"), groups[0], kinds, 0);
    EXPECT_FALSE(r.ranToEnd);
    EXPECT_FALSE(r.written);
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(boxes_->boxes()[0].text, b.message);
    EXPECT_EQ(boxes_->boxes()[0].caption, "取り込み");
    // In the first case 499 good lines come before the bad one, so an unchanged file shows that
    // nothing is stored before the whole text has been checked.
    EXPECT_EQ(Get(std::string(kSys) + "MASTER\\電気\\3\\zai001-3.mst"), before);
  }
  boxes_->Clear();
  r = ImportGaibuFile(nullptr, Job("none.txt"), groups[0], kinds, 0);
  EXPECT_FALSE(r.ranToEnd);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"[C:\\ULDRA\\start\\none.txt]ファイルが開けません。"}));

  // 149 types and a file that needs two more: refused before anything is written.
  while (kinds.size() < 149) ASSERT_GE(AddImportKind(kinds, groups[0], "k", kTrade, kKind), 0);
  Put(File("big.txt"), Lines(700, [](int) { return "x"; }));
  boxes_->Clear();
  const std::string kindsBefore = Get(std::string(kSys) + "MASTER\\電気\\3\\zairyou2.mst");
  // The target is the 149th type and empty: 300 names fit there and 400 are left for two more
  // types, which would make 151.
  r = ImportGaibuFile(nullptr, Job("big.txt"), groups[0], kinds, 148);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"材料種類が150件を超えるため取り込めません。"}));
  EXPECT_EQ(Get(std::string(kSys) + "MASTER\\電気\\3\\zairyou2.mst"), kindsBefore);
  // The 150th type, then no room for a 151st.
  EXPECT_EQ(AddImportKind(kinds, groups[0], "k150", kTrade, kKind), 149);
  EXPECT_EQ(AddImportKind(kinds, groups[0], "k151", kTrade, kKind), -1);
  EXPECT_EQ(Kinds(groups[0]).size(), 150u);
}

TEST_F(GaibuImport, TheRoomShownDecidesWhetherATypeAcceptsAnImport) {
  Settings("");
  Open();
  std::vector<ZaiGroupRec> groups;
  std::vector<ZaiKindRec> kinds;
  MakeTarget(&groups, &kinds);
  // The two counts lie on either side of the point where the room shown, a whole percentage, falls
  // to 0.
  for (int have : {297, 298}) {
    SCOPED_TRACE(have);
    std::vector<ZaiItemRec> items((size_t)have);
    for (int i = 0; i < have; ++i) {
      items[(size_t)i].itemNo = i + 1;
      items[(size_t)i].classLetter = items[(size_t)i].linkLetter = ' ';
      std::strcpy(items[(size_t)i].name, "n");
    }
    ASSERT_EQ(UpdateZaiMst3(items.data(), groups[0].fileNo, groups[0].groupCode, kinds[0].kindCode, have, kTrade, kKind), 1);
    boxes_->Clear();
    GaibuImportJob job = Job("x.txt");
    CGaibuFileTorikomiDlg dlg(job, {"a"});
    driver_->On(IDD_GAIBUTORIKOMI, [&](CDialog& t) {
      plat::test::SelectItem(t, IDC_GT_GROUPS, 0);
      plat::test::SelectItem(t, IDC_GT_KINDS, 0);
      // Of 300 places, 297 used leave 3 x 100 / 300 = 1 percent; 298 used leave 2 x 100 / 300,
      // which is cut to 0. A type with two places free therefore shows no room and takes no
      // import.
      EXPECT_EQ(Text(t, IDC_GT_NAMEROOM), have == 297 ? "1" : "0");
      plat::test::PressButton(t, IDOK);
    });
    Put(File("x.txt"), "new\r\n");
    // Meant for the half-width question. With 298 names the import is refused before that question
    // is asked.
    boxes_->Answer(IDNO);
    dlg.DoModal();
    if (have == 297) {
      EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"倍角は半角にしますか？", "取り込みが終了しました。"}));
      EXPECT_EQ(Names(groups[0], kinds[0].kindCode).size(), 298u);
    } else {
      EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"指定する材料種類に読み込むことはできません。"}));
    }
  }
}

TEST_F(GaibuImport, DeletingAMaterialKeepsANamesFileItShares) {
  Settings("");
  Open();
  std::vector<ZaiGroupRec> groups;
  std::vector<ZaiKindRec> kinds;
  MakeTarget(&groups, &kinds);
  ASSERT_EQ(AddImportGroup(groups, "二", kTrade, kKind), 1);
  EXPECT_EQ(groups[1].groupCode, 2);
  EXPECT_EQ(groups[1].fileNo, 2);
  // A third material sharing names file 1 (as an older master may have it).
  groups.push_back(groups[0]);
  // The copied record keeps fileNo 1, so only the group code tells the names of materials 1 and 3
  // apart within the one file.
  groups[2].groupCode = 3;
  ASSERT_EQ(UpdateZaiMst1(groups.data(), 3, kTrade, kKind), 1);
  std::vector<ZaiKindRec> k3;
  // The types of the third material have a list of their own, so its first type is again at index
  // 0.
  ASSERT_EQ(AddImportKind(k3, groups[2], "共有", kTrade, kKind), 0);
  Put(File("a.txt"), "first\r\n");
  ImportGaibuFile(nullptr, Job("a.txt"), groups[0], kinds, 0);
  Put(File("b.txt"), "third\r\n");
  ImportGaibuFile(nullptr, Job("b.txt"), groups[2], k3, 0);
  ASSERT_TRUE(DeleteImportGroup(groups, 0, kTrade, kKind));
  EXPECT_EQ(groups.size(), 2u);
  // Deleting entry 0 moved the others down, so groups[1] is now the third material.
  const auto third = Names(groups[1], k3[0].kindCode);
  ASSERT_EQ(third.size(), 1u);
  EXPECT_STREQ(third[0].name, "third");
  // The deleted record is no longer in groups, so its codes are set by hand. Names file 1 still
  // exists for the third material; an empty result shows that just the names of material 1 were
  // taken out of it.
  ZaiGroupRec gone{};
  gone.groupCode = 1;
  gone.fileNo = 1;
  EXPECT_TRUE(Names(gone, kinds[0].kindCode).empty());
  EXPECT_TRUE(Kinds(gone).empty());
}

// A failure at any write of an import is reported and never ends in "取り込みが終了しました。".
TEST_F(GaibuImport, AFailingWriteIsReported) {
  Settings("");
  Open();
  std::vector<ZaiGroupRec> groups;
  std::vector<ZaiKindRec> kinds;
  MakeTarget(&groups, &kinds);
  // 350 names overflow the first type by 50, so the import has to add a type as well as store
  // names, and both kinds of write get their turn to fail.
  Put(File("350.txt"), Lines(350, [](int i) { return "n" + std::to_string(i); }));
  const std::string master = std::string(kSys) + "MASTER\\電気\\3\\";
  const std::string kinds0 = Get(master + "zairyou2.mst");
  // One run without a fault records the file steps by kind and number. The loop then repeats the
  // same import once for each recorded step except the reads, with that step failing.
  const auto steps = plat::test::FileStepsOf([&] {
    // The import adds its overflow type to the vector it is given, so each run works on a copy and
    // starts from the single type.
    auto k = kinds;
    ImportGaibuFile(nullptr, Job("350.txt"), groups[0], k, 0);
  });
  for (const auto& [step, n] : steps) {
    // Every read of a text stream is a step of its own: the writes are what this is about.
    if (step == plat::test::FileStep::Read) continue;
    SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
    // Puts the masters back to how they were before the first run: no names file yet, and the
    // types file with one type.
    plat::RemoveTree(master + "zai001-3.mst");
    Put(master + "zairyou2.mst", kinds0);
    auto k = kinds;
    boxes_->Clear();
    GaibuImportResult r;
    {
      // The fault ends with this block, so the checks below read and compare without it.
      plat::test::FileFault fault(step, n, EACCES);
      r = ImportGaibuFile(nullptr, Job("350.txt"), groups[0], k, 0);
    }
    // Either it ran to its end or a box said why not; a failed master write says so, and
    // which file or folder of the masters or of their staging it could not write.
    EXPECT_NE(r.ranToEnd, !boxes_->boxes().empty());
    if (!r.ranToEnd && r.written) EXPECT_EQ(boxes_->boxes().back().text, "マスタの書き込みに失敗しました。");
    if (!r.ranToEnd && !boxes_->boxes().empty() &&
        boxes_->boxes().back().text.rfind("マスタの書き込みに失敗しました。", 0) == 0 &&
        (step == plat::test::FileStep::Write || step == plat::test::FileStep::Rename))
      ExpectNamesWhatFailed(boxes_->boxes().back().text, {master, plat::StagingFolderFor(master)},
                            step == plat::test::FileStep::Write);
  }
}

// The import dialog's own writes (a construction material or a type added or deleted) that
// fail say which master file they could not write and why, as the import itself does.
TEST_F(GaibuImport, TheImportDialogsAddsAndDeletesNameWhatTheyCouldNotWrite) {
  Settings("");
  Open();
  std::vector<ZaiGroupRec> groups;
  std::vector<ZaiKindRec> kinds;
  MakeTarget(&groups, &kinds);
  Put(File("a.txt"), "first\r\n");
  // Imports one name so that a names file exists too, and the deletions have something to remove
  // from it.
  ImportGaibuFile(nullptr, Job("a.txt"), groups[0], kinds, 0);
  const std::string master = std::string(kSys) + "MASTER\\電気\\3\\";
  std::vector<std::pair<std::string, std::string>> before;
  for (const plat::FileInfo& f : plat::ListFiles(master + "*.*"))
    if (!f.isDir) before.emplace_back(f.name, Get(master + f.name));
  ASSERT_EQ(before.size(), 3u);   // zairyou1.mst, zairyou2.mst, zai001-3.mst
  // The folder is removed whole, not just overwritten, so that files a previous road created are
  // gone as well.
  const auto putBack = [&] {
    plat::RemoveTree(master);
    plat::MakeDirs(master);
    for (const auto& [name, text] : before) Put(master + name, text);
  };

  struct Road {
    const char* name;
    std::function<void(CDialog&)> press;
  };
  // The name is captured by value because the handler runs later, when the button opens the name
  // dialog and this call has already returned.
  const auto named = [&](int id, const char* name) {
    driver_->On(id, [name](CDialog& a) {
      plat::test::SetControlText(a, IDC_ADD_NAME, name);
      plat::test::PressButton(a, IDOK);
    });
  };
  const Road roads[] = {
      {"add material", [&](CDialog& t) { named(IDD_KOUJIZAIADD, "二"); plat::test::PressButton(t, IDC_GT_ADDGROUP); }},
      {"delete material",
       [&](CDialog& t) {
         plat::test::SelectItem(t, IDC_GT_GROUPS, 0);
         // Answers the question that the delete button asks; it must be queued before the press.
         boxes_->Answer(IDYES);
         plat::test::PressButton(t, IDC_GT_DELGROUP);
       }},
      {"add type",
       [&](CDialog& t) {
         plat::test::SelectItem(t, IDC_GT_GROUPS, 0);
         named(IDD_KOUJISHURUIADD, "電線");
         plat::test::PressButton(t, IDC_GT_ADDKIND);
       }},
      {"delete type",
       [&](CDialog& t) {
         plat::test::SelectItem(t, IDC_GT_GROUPS, 0);
         plat::test::SelectItem(t, IDC_GT_KINDS, 0);
         boxes_->Answer(IDYES);
         plat::test::PressButton(t, IDC_GT_DELKIND);
       }},
  };
  GaibuImportJob job = Job("a.txt");
  // The dialog opened on the masters as they were, the road taken with the step failing.
  const auto take = [&](const Road& road, plat::test::FileStep step, int nth, bool* fired) {
    putBack();
    boxes_->Clear();
    driver_->On(IDD_GAIBUTORIKOMI, [&](CDialog& t) {
      {
        // The fault covers the button press alone. The dialog has read its masters by then, so
        // those file steps are neither counted nor made to fail. Whether it fired is noted before
        // it goes out of scope.
        plat::test::FileFault fault(step, nth, EACCES);
        road.press(t);
        *fired = fault.Fired();
      }
      // Closes the dialog without an import, so the road's own writes are the only ones tested.
      t.EndDialog(IDCANCEL);
    });
    CGaibuFileTorikomiDlg(job, {"a"}, nullptr).DoModal();
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    int steps = 0, failed = 0;
    bool fired = false;
    for (plat::test::FileStep step : {plat::test::FileStep::Open, plat::test::FileStep::Write,
                                      plat::test::FileStep::Sync, plat::test::FileStep::Rename,
                                      plat::test::FileStep::Remove}) {
      // The number of steps of a road is not known beforehand: nth rises until the fault no longer
      // fires. A road with two writes has them fail for nth 1 and 2, and nth 3 ends the loop for
      // that kind of step.
      for (int nth = 1;; ++nth) {
        SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(nth));
        take(road, step, nth, &fired);
        if (!fired) break;
        ++steps;
        for (const auto& b : boxes_->boxes()) {
          // Other boxes, such as the question before a deletion, are passed over. A failing step
          // without a failure message is allowed here; the counts after the loops make sure that
          // some steps do give one.
          if (b.text.rfind("マスタの書き込みに失敗しました。", 0) != 0) continue;
          ++failed;
          ExpectNamesWhatFailed(b.text, {master});
          // Each of these writes is one file step: its reason is the fault's.
          EXPECT_NE(b.text.find("を書けません。書き込む権限がありません。"), std::string::npos) << b.text;
        }
      }
    }
    // Each road writes, and some of its steps failing fail it.
    EXPECT_GT(steps, 0);
    EXPECT_GT(failed, 0);
  }
}

}  // namespace
