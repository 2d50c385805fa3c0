// Two cabinets on one installation: this one reads its group, shelf and drawer tables, the
// other then deletes, makes, moves or changes records, and only then does the user here give
// a command from the tables read before. Each command acts on the record the user chose as
// the file holds it now, or refuses with a message naming it; nothing of the other's work
// and no other record is lost.
#include <cstring>

#include "staletables.h"
#include "tirnel3/datalock.h"
#include "plat/dialogdriver.h"

CVaro3App theApp;

namespace {

// One command of the user against one change of the other cabinet. check returns what went
// wrong, "" when nothing did.
struct Case {
  std::string name;
  const char* peer;
  std::function<int()> command;
  int result;
  std::function<std::string()> check;
};

TEST_F(StaleTablesTest, EachCommandActsOnTheRecordChosenAsTheFileHoldsItNow) {
  Files filesC, all;
  // Nothing of the installation's data changed since the other cabinet's change.
  auto keptAll = [&]() -> std::string {
    const std::string changed = Changed(all, FilesOf(""));
    return changed.empty() ? "" : "changed: " + changed + "; ";
  };
  auto keptC = [&]() -> std::string { return FilesOf(stemC_) == filesC ? "" : "Ｃ's files changed; "; };
  auto expect = [](bool ok, const std::string& what) { return ok ? std::string() : what + "; "; };
  // The user's change of 山田設備: its department only.
  const std::function<int()> changeBusho = [&] {
    const cabinet::TanRecord shown = S().tan.rec[3];
    cabinet::PutText(S().tan.rec[3].busho, "工務部");
    return SaveTanRecord(8, 1, 3, &shown);
  };
  // The user's header change of Ｙ, the estimate on top: its 件名 only.
  const std::function<int()> changeKenmei = [&] {
    const cabinet::HikRecord shown = S().hik.rec[0];
    cabinet::PutText(S().hik.rec[0].kenmei, "件名改");
    return SaveHikRecord(3, 0, shown).empty() ? 0 : 1;
  };
  std::vector<Case> cases = {
      {"group delete Ｂ, the other deleted Ａ", "grp-del-A", [&] { return DeleteGrpRecord(8, 1); }, 1,
       [&] {
         return expect(GroupNames() == "Ｃ", "groups " + GroupNames()) + keptC() +
                expect(FilesOf(stemB_).empty(), "Ｂ's files stayed");
       }},
      {"group delete Ｂ, the other deleted Ｂ", "grp-del-B", [&] { return DeleteGrpRecord(8, 1); }, 0,
       [&] {
         return expect(GroupNames() == "Ａ,Ｃ", "groups " + GroupNames()) + keptC() +
                expect(Said("グループ「Ｂ」"), "no message naming Ｂ");
       }},
      {"group delete Ｂ, the other moved Ｂ", "grp-move-B", [&] { return DeleteGrpRecord(8, 1); }, 1,
       [&] {
         return expect(GroupNames() == "Ａ,Ｃ", "groups " + GroupNames()) + keptC() +
                expect(FilesOf(stemB_).empty(), "Ｂ's files stayed");
       }},
      {"group renamed, the other deleted Ａ", "grp-del-A", [&] { return RenameGrpRecord(8, 1, "Ｂ新"); }, 1,
       [&] {
         auto g = Groups();
         return expect(GroupNames() == "Ｂ新,Ｃ", "groups " + GroupNames()) + keptC() +
                expect(FieldText(g->rec[1].tanStem) == stemC_, "Ｃ's record changed");
       }},
      {"new group, the other made Ｄ", "grp-new", [&] { return NewGrpRecord(8, "Ｅ") == 4 ? 1 : 0; }, 1,
       [&] {
         auto g = Groups();
         const std::string stemD = FieldText(g->rec[3].tanStem), stemE = FieldText(g->rec[4].tanStem);
         return expect(GroupNames() == "Ａ,Ｂ,Ｃ,Ｄ,Ｅ", "groups " + GroupNames()) +
                expect(stemD != stemE && g->rec[3].grpNo != g->rec[4].grpNo, "Ｄ and Ｅ share a number") +
                expect(FieldText(Shelf(stemD)->rec[0].name) == "戊商会", "Ｄ's customer is gone") +
                expect(Has(TanFilePathOfStem(stemE)), "Ｅ has no shelf");
       }},
      {"customer delete, the other deleted it and made another there", "tan-renew",
       [&] { return DeleteTanRecord(8, 1, 3); }, 0,
       [&] {
         auto shelf = Shelf(stemB_);
         const std::string stem = FieldText(shelf->rec[3].hikStem);
         return expect(FieldText(shelf->rec[3].name) == "後の商会", "後の商会 is gone") +
                expect(FieldText(ReadDrawer(stem, 1)->rec[0].kouji) == "後の見積", "後の商会's estimate is gone") +
                expect(Said("山田設備"), "no message naming 山田設備");
       }},
      {"customer delete, the other moved it", "tan-move", [&] { return DeleteTanRecord(8, 1, 3); }, 0,
       [&] {
         auto shelf = Shelf(stemB_);
         return expect(FieldText(shelf->rec[7].name) == "山田設備" && shelf->rec[3].flag == 0, "shelf changed") +
                expect(ReadDrawer(FieldText(shelf->rec[7].hikStem), 1)->rec[1].kingaku == 1000, "its estimates") +
                expect(Said("山田設備"), "no message naming 山田設備");
       }},
      {"customer delete, the other deleted Ａ", "grp-del-A", [&] { return DeleteTanRecord(8, 1, 3); }, 1,
       [&] {
         return expect(Shelf(stemB_)->rec[3].flag == 0, "山田設備 stayed") + keptC() +
                expect(FilesOf(yamada_).empty(), "山田設備's files stayed");
       }},
      {"customer changed, the other changed its telephone", "tan-chg", changeBusho, 1,
       [&] {
         auto shelf = Shelf(stemB_);
         return expect(FieldText(shelf->rec[3].tel) == "03-1111-2222", "telephone " + FieldText(shelf->rec[3].tel)) +
                expect(FieldText(shelf->rec[3].busho) == "工務部", "department " + FieldText(shelf->rec[3].busho));
       }},
      {"customer changed, the other deleted it and made another there", "tan-renew", changeBusho, 0,
       [&] {
         auto shelf = Shelf(stemB_);
         return expect(FieldText(shelf->rec[3].name) == "後の商会" && shelf->rec[3].busho[0] == 0, "後の商会 changed") +
                expect(Said("山田設備"), "no message naming 山田設備");
       }},
      {"customer moved, the other deleted it and made another there", "tan-renew",
       [&] {
         const ChosenCustomer chosen{S().grp.rec[1], S().tan.rec[3]};
         return MoveTanRecord(8, 1, 3, 8, 1, 9, &chosen);
       },
       0,
       [&] {
         auto shelf = Shelf(stemB_);
         return expect(FieldText(shelf->rec[3].name) == "後の商会" && shelf->rec[9].flag == 0, "後の商会 was moved") +
                expect(Said("山田設備"), "no message naming 山田設備");
       }},
      {"customer copied, the other deleted Ａ", "grp-del-A",
       [&] {
         const ChosenCustomer chosen{S().grp.rec[1], S().tan.rec[3]};
         return CopyTanRecord(8, 1, 3, 8, 1, 9, &chosen);
       },
       1,
       [&] {
         auto shelf = Shelf(stemB_);
         return keptC() + expect(FieldText(shelf->rec[9].name) == "山田設備", "no copy of 山田設備 in Ｂ");
       }},
      {"estimates cleared, the other deleted the customer and made another there", "tan-renew",
       [&] { return ClearHikDrawer(8, 1, 3, 1); }, 0,
       [&] {
         const std::string stem = FieldText(Shelf(stemB_)->rec[3].hikStem);
         return expect(FieldText(ReadDrawer(stem, 1)->rec[0].kouji) == "後の見積", "後の商会's estimate is gone") +
                expect(Said("山田設備"), "no message naming 山田設備");
       }},
      {"estimates cleared, the other deleted Ａ", "grp-del-A", [&] { return ClearHikDrawer(8, 1, 3, 1); }, 1,
       [&] {
         return keptC() + expect(ReadDrawer(yamada_, 1)->rec[0].flag == 0, "山田設備's estimates stayed");
       }},
      {"flag, the other wrote the total", "hik-total", [&] { return SetHikFlag(3, 0, 3); }, 1,
       [&] {
         const cabinet::HikRecord y = Top();
         return expect(y.kingaku == 2500, "total " + std::to_string(y.kingaku)) + expect(y.flag == 3, "flag");
       }},
      {"header change, the other wrote the total", "hik-total",
       changeKenmei,
       1,
       [&] {
         const cabinet::HikRecord y = Top();
         return expect(y.kingaku == 2500, "total " + std::to_string(y.kingaku)) +
                expect(FieldText(y.kenmei) == "件名改", "件名 " + FieldText(y.kenmei));
       }},
      {"estimate delete, the other deleted the customer", "tan-del", [&] { return DeleteHikRecord(8, 1, 3, 0); }, 0,
       [&] { return expect(!boxes_->boxes().empty(), "nothing said"); }},
      {"move within the drawer, the other deleted the customer", "tan-del",
       [&] { return MoveHikInDrawer(yamada_.c_str(), 1, 0); }, 0,
       [&] { return expect(!boxes_->boxes().empty(), "nothing said"); }},
  };
  // Every command on an estimate, from the tables read before: Ｙ in slot 0, Ｘ in slot 1.
  auto chosen = [&](int slot) { return ChosenEstimate{{S().grp.rec[1], S().tan.rec[3]}, S().hik.rec[slot]}; };
  auto header = [&](int slot) {
    const cabinet::HikRecord shown = S().hik.rec[slot];
    cabinet::PutText(S().hik.rec[slot].kenmei, "件名改");
    return SaveHikRecord(3, slot, shown).empty() ? 0 : 1;
  };
  const std::vector<std::pair<std::string, std::function<int(int)>>> estimateCommands = {
      {"delete", [&](int e) { return DeleteHikRecord(8, 1, 3, e); }},
      {"move to 鈴木工業",
       [&](int e) {
         const ChosenEstimate c = chosen(e);
         return MoveHikRecord(8, 1, 5, 8, 1, 3, e, &c);
       }},
      {"copy to 鈴木工業",
       [&](int e) {
         const ChosenEstimate c = chosen(e);
         return CopyHikRecord(8, 1, 5, 8, 1, 3, e, 0, &c);
       }},
      {"flag", [&](int e) { return SetHikFlag(3, e, 3); }},
      {"header change", header},
      {"move within the drawer", [&](int e) { return MoveHikInDrawer(yamada_.c_str(), 1 - e, e); }},
      {"copy to invoices", [&](int e) { return CopyHikToOtherKind(nullptr, 2, 8, 1, 3, e); }},
  };
  // Ｙ went (deleted, or moved to 鈴木工業) and the other's new estimate has its stem, or Ｙ's
  // 工事 was changed: each command on Ｙ is refused with a message naming Ｙ and nothing
  // changes, the other's new estimate least of all.
  for (const auto& [peer, what] : std::vector<std::pair<const char*, const char*>>{
           {"hik-renew", "deleted Ｙ and made another"},
           {"hik-move-renew", "moved Ｙ and made another"},
           {"hik-chg", "changed Ｙ's 工事"}}) {
    const bool renewed = std::string(peer) != "hik-chg";
    for (const auto& [command, run] : estimateCommands)
      cases.push_back({command + " of Ｙ, the other " + what, peer, [run] { return run(0); }, 0, [&, renewed] {
                         const cabinet::HikRecord top = Top();
                         const bool premise = renewed ? FieldText(top.stem) == stemY_ && FieldText(top.kouji) == "後の見積"
                                                      : FieldText(top.kouji) == "Ｙ改";
                         return expect(premise, "not the other's change on top") + keptAll() +
                                expect(Said("「Ｙ」"), "no message naming Ｙ");
                       }});
  }
  // The other moved 山田設備 to Ｃ and made another 山田設備 in its row, with estimates alike
  // to Ｘ and Ｙ under their stems, the new Ｙ's mark drawn to meet Ｙ's: each command on Ｙ
  // is refused with a message naming Ｙ and nothing changes.
  for (const auto& [command, run] : estimateCommands)
    cases.push_back({command + " of Ｙ, the other moved its customer and made one alike there", "tan-move-renew",
                     [run] { return run(0); }, 0, [&] {
                       const cabinet::HikRecord top = Top();
                       return expect(FieldText(top.stem) == stemY_ && FieldText(top.kouji) == "Ｙ",
                                     "not the other's new Ｙ on top") +
                              keptAll() + expect(Said("「Ｙ」"), "no message naming Ｙ");
                     }});
  // The other deleted 山田設備 and made 後の商会 in its row, with its drawer stem and 後の見積
  // under Ｘ's stem: the commands of 山田設備's ledger still open are refused with a message
  // naming 山田設備, and nothing changes.
  std::vector<std::pair<std::string, std::function<int()>>> ledgerCommands;
  for (const auto& [command, run] : estimateCommands) ledgerCommands.push_back({command + " of Ｘ", [run] { return run(1); }});
  ledgerCommands.push_back({"new estimate", [] {
                              cabinet::HikRecord rec{};
                              cabinet::PutText(rec.kouji, "新しい見積");
                              return CreateHikRecordOnTop(nullptr, rec, 1).empty() ? 0 : 1;
                            }});
  ledgerCommands.push_back({"set the customer into every estimate", [] {
                              return ChangeOpenDrawer([](cabinet::HikBlock&) { return true; });
                            }});
  for (const auto& [command, run] : ledgerCommands)
    cases.push_back({"ledger's " + command + ", the other deleted its customer and made another there", "tan-renew",
                     run, 0, [&] { return keptAll() + expect(Said("取引先「山田設備」"), "no message naming 山田設備"); }});
  cases.push_back({"copy to invoices, the other deleted the customer", "tan-del",
                   [] { return CopyHikToOtherKind(nullptr, 2, 8, 1, 3, 0); }, 0,
                   [&] { return keptAll() + expect(Said("取引先「山田設備」"), "no message naming 山田設備"); }});
  cases.push_back({"copy to invoices, the other wrote the total", "hik-total",
                   [] { return CopyHikToOtherKind(nullptr, 2, 8, 1, 3, 0); }, 1,
                   [&] {
                     const cabinet::HikRecord inv = ReadDrawer(yamada_, 2)->rec[0];
                     const std::string base = DataFolder(2) + FieldText(inv.stem);
                     return expect(FieldText(inv.kouji) == "Ｙ" && inv.kingaku == 2500, "invoice " + FieldText(inv.kouji)) +
                            expect(Has(base + ".atr"), "the invoice has no sheets");
                   }});
  // The other deleted 山田設備's group Ｂ: a change of 山田設備 and a new customer in Ｂ say
  // that Ｂ went, and nothing is written.
  cases.push_back({"customer changed, the other deleted its group", "grp-del-B", changeBusho, 0,
                   [&] { return keptAll() + expect(Said("グループ「Ｂ」"), "no message naming Ｂ"); }});
  cases.push_back({"new customer, the other deleted its group", "grp-del-B",
                   [] {
                     cabinet::PutText(Cabinet().tan.rec[9].name, "新しい商会");
                     return SaveTanRecord(8, 1, 9);
                   },
                   0, [&] { return keptAll() + expect(Said("グループ「Ｂ」"), "no message naming Ｂ"); }});
  int lost = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Build());
    filesC = FilesOf(stemC_);
    ASSERT_FALSE(filesC.empty());
    ASSERT_NO_FATAL_FAILURE(Peer(c.peer));
    filesC = FilesOf(stemC_);  // as the other cabinet left them
    all = FilesOf("");
    boxes_->Clear();
    const int result = c.command();
    std::string wrong = c.check();
    if (result != c.result) wrong += "result " + std::to_string(result) + "; ";
    lost += !wrong.empty();
    EXPECT_EQ(wrong, "");
  }
  std::printf("stale-table commands gone wrong: %d of %zu\n", lost, cases.size());
}

// The other cabinet changed Ｙ, or deleted it and made another estimate in its place,
// after this one read its tables. Every command on Ｙ is refused once, and the ledger's
// table then holds the drawer as the file does: a move or copy given again from it acts on
// the estimate it shows now.
TEST_F(StaleTablesTest, AfterARefusalTheLedgerShowsTheDrawerAsTheFileHoldsIt) {
  auto chosen = [&](int slot) { return ChosenEstimate{{S().grp.rec[1], S().tan.rec[3]}, S().hik.rec[slot]}; };
  const std::vector<std::pair<std::string, std::function<int()>>> commands = {
      {"delete", [&] { return DeleteHikRecord(8, 1, 3, 0); }},
      {"move to 鈴木工業",
       [&] {
         const ChosenEstimate c = chosen(0);
         return MoveHikRecord(8, 1, 5, 8, 1, 3, 0, &c);
       }},
      {"copy to 鈴木工業",
       [&] {
         const ChosenEstimate c = chosen(0);
         return CopyHikRecord(8, 1, 5, 8, 1, 3, 0, 0, &c);
       }},
      {"flag", [&] { return SetHikFlag(3, 0, 3); }},
      {"copy to invoices", [&] { return CopyHikToOtherKind(nullptr, 2, 8, 1, 3, 0); }},
  };
  for (const char* peer : {"hik-chg", "hik-renew"}) {
    for (const auto& [name, run] : commands) {
      SCOPED_TRACE(std::string(peer) + ", " + name);
      ASSERT_NO_FATAL_FAILURE(Build());
      ASSERT_NO_FATAL_FAILURE(Peer(peer));
      const std::string now = peer == std::string("hik-chg") ? "Ｙ改" : "後の見積";
      boxes_->Clear();
      EXPECT_EQ(run(), 0);
      EXPECT_TRUE(Said("「Ｙ」"));
      EXPECT_EQ(FieldText(S().hik.rec[0].kouji), now) << "the table still shows Ｙ";
      EXPECT_EQ(std::memcmp(&S().hik, ReadDrawer(yamada_, 1).get(), sizeof S().hik), 0);
      if (name.rfind("move", 0) != 0 && name.rfind("copy to 鈴", 0) != 0) continue;
      // Given again from the same table: the estimate shown now goes to 鈴木工業.
      boxes_->Clear();
      EXPECT_EQ(run(), 1);
      const std::string suzuki = FieldText(Shelf(stemB_)->rec[5].hikStem);
      EXPECT_EQ(FieldText(ReadDrawer(suzuki, 1)->rec[0].kouji), now);
    }
  }
}

// The box that says the record the user chose moved or went shows once the stem lock is
// let go: no other program waits on the user reading it.
TEST_F(StaleTablesTest, TheBoxThatSaysTheRecordWentShowsAfterTheLockIsLetGo) {
  struct Gone {
    const char* peer;
    std::function<int()> command;
    const char* named;
  };
  const std::vector<Gone> cases = {
      {"grp-del-B",
       [] {
         cabinet::PutText(Cabinet().tan.rec[9].name, "新しい商会");
         return SaveTanRecord(8, 1, 9);
       },
       "グループ「Ｂ」"},
      {"tan-del",
       [&] {
         const cabinet::TanRecord shown = S().tan.rec[3];
         cabinet::PutText(S().tan.rec[3].busho, "工務部");
         return SaveTanRecord(8, 1, 3, &shown);
       },
       "山田設備"},
      {"hik-renew",
       [&] {
         const cabinet::HikRecord shown = S().hik.rec[0];
         cabinet::PutText(S().hik.rec[0].kenmei, "件名改");
         return SaveHikRecord(3, 0, shown).empty() ? 0 : 1;
       },
       "Ｙ"},
  };
  for (const Gone& c : cases) {
    SCOPED_TRACE(c.peer);
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_NO_FATAL_FAILURE(Peer(c.peer));
    std::vector<std::string> said, underLock;
    plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& b) {
      said.push_back(b.text);
      if (DataLocksHeld()) underLock.push_back(b.text);
      return plat::DefaultButton(b.type);
    });
    EXPECT_EQ(c.command(), 0);
    plat::SetMessageBoxAnswerer(nullptr);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(c.named), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("他で"), std::string::npos) << said[0];
    EXPECT_EQ(underLock, std::vector<std::string>{});
  }
  boxes_ = std::make_unique<plat::MessageBoxScript>();
}

// The shelf screen shows Ａ, Ｂ and Ｃ; the other cabinet deletes Ａ. The user deletes Ｂ
// with a click on its row, the name box and "本当によろしいですか。": Ｂ goes, Ｃ and its
// files stay, and the screen shows the groups as the file holds them.
TEST_F(StaleTablesTest, AGroupDeletedOnTheScreenIsTheOneClicked) {
  ASSERT_NO_FATAL_FAILURE(Build());
  WriteLastYearV3(8);
  WriteLastGroupV3(2);
  ResetCabinet();
  Open();
  TheShelfScroll().firstGroup = 0;  // rows 0..2 show Ａ, Ｂ and Ｃ; Ｃ is open
  tana_->RepaintGroups();
  ASSERT_EQ(FieldText(S().grp.rec[1].name), "Ｂ");
  ASSERT_EQ(S().grpSlot, 2);
  ASSERT_NO_FATAL_FAILURE(Peer("grp-del-A"));
  const Files filesC = FilesOf(stemC_);
  std::string named;
  driver_->On(IDD_TANADEL, [&](CDialog& d) {
    named = (const char*)static_cast<CTanaDelDlg&>(d).m_name;
    plat::test::PressButton(d, IDOK);
  });
  boxes_->Answer(IDYES);
  Command(ID_TANA_DEL);
  ClickGroup(1);
  EXPECT_EQ(named, "Ｂ");
  ASSERT_FALSE(boxes_->boxes().empty());
  EXPECT_EQ(boxes_->boxes()[0].text, "本当によろしいですか。");
  EXPECT_EQ(GroupNames(), "Ｃ");
  EXPECT_EQ(FilesOf(stemC_), filesC);
  EXPECT_TRUE(FilesOf(stemB_).empty());
  EXPECT_EQ(FieldText(S().grp.rec[0].name), "Ｃ") << "the screen shows the group file";
  EXPECT_EQ(tana_->m_pending, -1);
}

// The shelf screen shows Ｂ's customers; the other cabinet deletes 山田設備 and makes 後の
// 商会 in its place (its number and drawer stem given anew). The user's delete of 山田設備
// is refused with a message naming it; 後の商会 and its estimate stay and are shown.
TEST_F(StaleTablesTest, ACustomerDeletedOnTheScreenIsNeverTheOneMadeInItsPlace) {
  ASSERT_NO_FATAL_FAILURE(Build());
  WriteLastYearV3(8);
  WriteLastGroupV3(1);
  ResetCabinet();
  Open();
  ASSERT_EQ(FieldText(S().tan.rec[3].name), "山田設備");
  ASSERT_NO_FATAL_FAILURE(Peer("tan-renew"));
  driver_->On(IDD_TORIHIKIDEL, [&](CDialog& d) { plat::test::PressButton(d, IDC_TD_TANA); });
  boxes_->Answer(IDYES);
  Command(ID_TANA_DEL);
  ClickTan(3);
  ASSERT_GE(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[0].text, "本当によろしいですか。");
  EXPECT_TRUE(Said("山田設備")) << LastText();
  auto shelf = Shelf(stemB_);
  EXPECT_EQ(FieldText(shelf->rec[3].name), "後の商会");
  EXPECT_EQ(FieldText(ReadDrawer(FieldText(shelf->rec[3].hikStem), 1)->rec[0].kouji), "後の見積");
  EXPECT_EQ(FieldText(S().tan.rec[3].name), "後の商会") << "the screen shows the shelf file";
  EXPECT_EQ(tana_->m_pending, -1);
}

// ---- the same under a window manager, with the X server's mouse and keys ------------------

class StaleTablesByHand : public StaleTablesTest {
 protected:
  void SetUp() override {
    StaleTablesTest::SetUp();
    if (IsSkipped()) return;
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "needs xdotool";
  }
  // The windows on the screen, with real dialogs and boxes answered by the user.
  void OpenOnScreen() {
    driver_.reset();
    boxes_.reset();
    Open();
    ::ShowWindow(frameHwnd_, SW_SHOW);
    ::SetForegroundWindow(frameHwnd_);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
  }
  // A click of the X server's mouse in the middle of window once the program waits for
  // the user; what it opens is answered by `answer` until over() (by default: the shelf's
  // pending command is over).
  void ClickAndAnswer(HWND window, const ScreenUser::Answer& answer, std::function<bool()> over = {}) {
    if (!over) over = [&] { return tana_->m_pending == -1; };
    ScreenUser user(programs_, frameHwnd_, answer);
    RECT r{};
    ::GetWindowRect(window, &r);
    ASSERT_TRUE(xdo_.ClickWhenIdle(0, (r.left + r.right) / 2, (r.top + r.bottom) / 2, "the row clicked", 120000,
                                   [] { plat::PumpMessages(20); }));
    const bool ended = plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return over();
    }, 120000);
    ASSERT_TRUE(ended) << "the command did not end";
    visits_ = {{kGroupBox, user.Visits(kGroupBox)}};
  }
  // The user's keys for a message box that has the keyboard (はい is Alt+Y), typed at the
  // keyboard once the user has read it.
  static ScreenUser::Commands Typed(const char* keys) {
    return {{"sleep", plat::test::XdoTool::kReactionPause, "key", "--delay", "80", keys}};
  }
  static constexpr const char* kGroupBox = "ｸﾞﾙｰﾌﾟ削除";
  std::map<std::string, int> visits_;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

// Ａ, Ｂ and Ｃ on the screen; the other cabinet deletes Ａ. 削除, a click on Ｂ's row, 削除する
// in the name box and はい: Ｂ goes, Ｃ and its files stay.
TEST_F(StaleTablesByHand, TheGroupClickedIsTheGroupDeleted) {
  ASSERT_NO_FATAL_FAILURE(Build());
  WriteLastYearV3(8);
  WriteLastGroupV3(0);
  ResetCabinet();
  ASSERT_NO_FATAL_FAILURE(OpenOnScreen());
  ASSERT_EQ(FieldText(S().grp.rec[1].name), "Ｂ");
  ASSERT_NO_FATAL_FAILURE(Peer("grp-del-A"));
  const Files filesC = FilesOf(stemC_);
  Command(ID_TANA_DEL);
  std::string named;
  ClickAndAnswer(tana_->m_groups[1].m_hWnd, [&](const std::string& title, int, HWND w) -> ScreenUser::Commands {
    if (title == kGroupBox && !w) return Typed("alt+y");
    if (title != "棚を削除します。") return {};
    char text[64] = {};
    ::GetDlgItemText(w, IDC_GRPNAME, text, sizeof text);
    named = text;
    return {ScreenUser::ClickAt(w, IDOK)};
  });
  EXPECT_EQ(named, "Ｂ");
  EXPECT_EQ(GroupNames(), "Ｃ");
  EXPECT_EQ(FilesOf(stemC_), filesC);
  EXPECT_TRUE(FilesOf(stemB_).empty());
  EXPECT_EQ(FieldText(S().grp.rec[0].name), "Ｃ") << "the screen shows the group file";
}

// Ｂ's customers on the screen; the other cabinet deletes 山田設備 and makes 後の商会 in its
// place. 削除, a click on the customer, 棚を削除 and はい: the box says 山田設備 went, and
// 後の商会 with its estimate stays and is shown.
TEST_F(StaleTablesByHand, TheCustomerClickedIsNeverTheOneMadeInItsPlace) {
  ASSERT_NO_FATAL_FAILURE(Build());
  WriteLastYearV3(8);
  WriteLastGroupV3(1);
  ResetCabinet();
  ASSERT_NO_FATAL_FAILURE(OpenOnScreen());
  ASSERT_EQ(FieldText(S().tan.rec[3].name), "山田設備");
  ASSERT_NO_FATAL_FAILURE(Peer("tan-renew"));
  Command(ID_TANA_DEL);
  std::string named;
  ClickAndAnswer(tana_->m_tans[3].m_hWnd, [&](const std::string& title, int, HWND w) -> ScreenUser::Commands {
    if (title == "棚削除" && !w) return Typed("alt+y");
    if (title == "確認" && !w) return Typed("Return");
    if (title != "取引先内容を削除する") return {};
    char text[64] = {};
    ::GetDlgItemText(w, IDC_TD_NAME, text, sizeof text);
    named = text;
    return {ScreenUser::ClickAt(w, IDC_TD_TANA)};
  });
  EXPECT_EQ(named, "山田設備");
  auto shelf = Shelf(stemB_);
  EXPECT_EQ(FieldText(shelf->rec[3].name), "後の商会");
  EXPECT_EQ(FieldText(ReadDrawer(FieldText(shelf->rec[3].hikStem), 1)->rec[0].kouji), "後の見積");
  EXPECT_EQ(FieldText(S().tan.rec[3].name), "後の商会") << "the screen shows the shelf file";
}

// 山田設備's ledger on the screen, opened with a click on the customer; the other cabinet
// deletes Ｙ and makes 後の見積, which is given Ｙ's stem. 削除, a click on Ｙ's row, 了解 in
// the box that shows it and はい: a box says Ｙ went (Return leaves it), and 後の見積 with its
// files stays and is shown.
TEST_F(StaleTablesByHand, TheEstimateClickedIsNeverTheOneMadeInItsPlace) {
  ASSERT_NO_FATAL_FAILURE(Build());
  WriteLastYearV3(8);
  WriteLastGroupV3(1);
  ResetCabinet();
  ASSERT_NO_FATAL_FAILURE(OpenOnScreen());
  ASSERT_NO_FATAL_FAILURE(ClickAndAnswer(tana_->m_tans[3].m_hWnd, [](const std::string&, int, HWND) {
    return ScreenUser::Commands{};
  }, [&] { return view_->m_active == 2; }));
  CDaichouWnd* ledger = view_->m_daichou.get();
  ASSERT_EQ(FieldText(S().hik.rec[0].kouji), "Ｙ");
  ASSERT_NO_FATAL_FAILURE(Peer("hik-renew"));
  ASSERT_EQ(FieldText(Top().stem), stemY_);
  const Files all = FilesOf("");
  Command(ID_DAI_DEL);
  std::string named;
  ClickAndAnswer(ledger->m_panes[0].m_hWnd, [&](const std::string& title, int, HWND w) -> ScreenUser::Commands {
    if (title == "棚削除" && !w) return Typed("alt+y");
    if (title == "確認" && !w && !named.empty()) return Typed("Return");
    if (title != "見積/請求の削除") return {};
    char text[128] = {};
    ::GetDlgItemText(w, IDC_EK_KOUJI, text, sizeof text);
    named = text;
    return {ScreenUser::ClickAt(w, IDOK)};
  }, [&] { return ledger->m_pending == -1; });
  EXPECT_EQ(named, "Ｙ");
  EXPECT_EQ(Changed(all, FilesOf("")), "");
  EXPECT_EQ(FieldText(Top().kouji), "後の見積");
  EXPECT_EQ(FieldText(S().hik.rec[0].kouji), "後の見積") << "the ledger shows the drawer file";
}

}  // namespace
