// The company information from command 7031: the sheet 自社名設定 and its pages, dialog 160
// with Shift, what each writes on 了解 (and nothing on 取消), the preview on the recording
// device, and the logo editor.
#include <cstdlib>

#include "dlg_jishainfo.h"
#include "jishares.h"
#include "plat/controls.h"
#include "plat/dc.h"
#include "plat/files.h"
#include "plat/profile.h"
#include "plat/propsheet.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "quenzfixture.h"
#include "plat/cp932.h"
#include "plat/dialogdriver.h"
#include "quenzini.h"
#include "sheetwidgets.h"
#include "tinybmp.h"
#include "tirnel3/settings_print.h"

// Drives the company-information sheet and dialog 160 through the menu command and checks the
// strings that end up in the profile. A sheet test seeds the profile, opens the main window and
// registers a handler with the driver before it sends the command, because the handler runs while
// the sheet is open. The handler edits controls and presses buttons; once the command has
// returned, the stored values are read back raw. The preview test skips the sheet and lets a page
// object draw on a recording device. The logo tests extend the same fixture with a recording child
// program or an answered file dialog.
CQuenzApp theApp;

namespace {

// The helpers keep no state between calls. Controls can be read only while the sheet is open, so a
// handler copies what it sees into locals of the test, captured by reference, for checks after the
// command.
class QuenzJisha : public QuenzWindow {
 protected:
  // The stored value of a key of pirsel1.ini ("-" when missing).
  std::string Raw(const char* section, const char* key) {
    char buf[512] = {};
    // The default "-" separates a missing key from one stored empty: a check against "" therefore
    // also proves that the key was written.
    GetPrivateProfileString(section, key, "-", buf, sizeof buf, Host(kIni).empty() ? kIni : kIni);
    return buf;
  }
  std::string Text(CWnd& d, int id) {
    char buf[256] = {};
    d.GetDlgItemText(id, buf, sizeof buf);
    return buf;
  }
  // The driver hands over a page, not the sheet, so the sheet is reached through it. A dialog that
  // is no property page makes the reference cast throw.
  static CPropertySheet& Sheet(CDialog& page) { return *dynamic_cast<CPropertyPage&>(page).GetSheet(); }
  // Runs the sheet: `onPage(index, page)` for each page index in `visit`, then OK (or not).
  void RunSheet(const std::vector<int>& visit, const std::function<void(int, CDialog&)>& onPage, bool ok = true) {
    // 130 is the template of the sheet's first page. onPage is captured by reference, which holds
    // because Cmd below runs the handler before RunSheet returns.
    driver_->On(130, [&, visit, ok](CDialog& d) {
      CPropertySheet& sheet = Sheet(d);
      for (int index : visit) {
        // A failed assertion leaves the lambda only, so the remaining pages and the OK are skipped
        // while the test itself goes on.
        ASSERT_TRUE(plat::test::SelectSheetPage(sheet, index));
        onPage(index, *sheet.GetActivePage());
      }
      // With ok false no button is pressed here; the page callback may already have closed the
      // sheet itself, as the Escape rounds further down do.
      if (ok) plat::test::PressSheetOK(sheet);
    });
    Cmd(ID_JISHA);
  }
};

// Showing the attribute page and confirming changes empty records: the fifth and sixth numbers
// become 1 and 3. The next test is the counterpart without the visit, where they stay 0.
TEST_F(QuenzJisha, EmptySettingsAfterAVisitOfTheAttributePage) {
  Settings("");
  Open();
  std::vector<std::string> shown;
  RunSheet({0, 2}, [&](int index, CDialog& p) {
    if (index == 0) {
      for (int id : kJishaLineIds) shown.push_back(Text(p, id));
      return;
    }
    for (int r = 0; r < kJishaRowCount; ++r) {
      const JishaRowIds& row = kJishaRows[r];
      // A zero id marks a control the row does not have. The four numbers are joined without
      // separators, so an untouched row reads "0000".
      if (row.x) shown.push_back(Text(p, row.x) + Text(p, row.y) + Text(p, row.w) + Text(p, row.h));
      if (row.left) shown.push_back(std::to_string(p.IsDlgButtonChecked(row.left)) + "[" + Text(p, row.face) + "]");
    }
  });
  // Same order as the collection above: eight empty company lines from page 0, then for each row
  // its numbers followed by its alignment and face.
  std::vector<std::string> want(8, "");
  for (int r = 0; r < kJishaRowCount; ++r) {
    if (kJishaRows[r].x) want.push_back("0000");
    if (kJishaRows[r].left) want.push_back("1[]");
  }
  EXPECT_EQ(shown, want);
  for (int n = 0; n < 8; ++n) EXPECT_EQ(Raw("自社情報", ("属性" + std::to_string(n)).c_str()), "0,0,0,0,1,3,0,") << n;
  // The logo record keeps its zeros even though the page was shown, unlike the text rows.
  EXPECT_EQ(Raw("自社情報", "属性10"), "0,0,0,0,0,0,0,");
  EXPECT_EQ(Raw("ﾌｯﾀｰ情報", "属性"), "0,0,0,0,1,3,0,");
  // Nothing was in the profile before, so "" instead of "-" shows that OK also stores empty lines.
  EXPECT_EQ(Raw("自社情報", "0"), "");
  EXPECT_EQ(Raw("ﾌｯﾀｰ情報2", "1"), "");
}

// OK is pressed with the attribute page never selected, so the zeros loaded for missing records
// must be written back and not the page's 1 and 3.
TEST_F(QuenzJisha, WithoutAVisitEveryRecordGoesBackAsLoaded) {
  Settings("");
  Open();
  RunSheet({}, [](int, CDialog&) {});
  for (int n = 0; n < 8; ++n) EXPECT_EQ(Raw("自社情報", ("属性" + std::to_string(n)).c_str()), "0,0,0,0,0,0,0,") << n;
  EXPECT_EQ(Raw("自社情報", "属性10"), "0,0,0,0,0,0,0,");
  EXPECT_EQ(Raw("ﾌｯﾀｰ情報", "属性"), "0,0,0,0,0,0,0,");
}

// The numbers after the position are alignment, face and colour. Row 0 is left alone to show what
// loading does to it, rows 1 and 2 and the footer are edited, and the keys that belong to no text
// row must survive.
TEST_F(QuenzJisha, AttributeRowsFacesColoursAndTheFooter) {
  Settings(
      "[自社情報]\r\n0=株式会社テスト\r\n属性0=10,20,300,100,2,1,3,Other Face\r\n属性1=0,0,0,0,0,0,0\r\n"
      "属性8=keep8\r\n属性9=keep9\r\n属性10=1,2,3,4,9,9,9,x\r\n[ﾌｯﾀｰ情報]\r\n1=フッター\r\n属性=5,5,5,5,1,1,0,\r\n");
  Open();
  std::string face0, colour0;
  RunSheet({2}, [&](int, CDialog& p) {
    face0 = Text(p, kJishaRows[0].face);
    colour0 = Text(p, kJishaRows[0].colour);
    plat::test::SetControlText(p, kJishaRows[1].face, "ＭＳ ゴシック");
    plat::test::SetControlText(p, kJishaRows[2].face, "IPAGothic");
    plat::test::SetControlText(p, kJishaRows[1].x, "1500");
    plat::test::SetControlText(p, kJishaRows[1].colour, "桃");
    plat::test::SetControlText(p, kJishaRows[2].colour, "紫");
    const JishaRowIds& f = kJishaRows[kJishaFooterRow];
    // Both buttons are set explicitly, so that right alone is on when the page is read back.
    plat::test::SetCheck(p, f.left, 0);
    plat::test::SetCheck(p, f.right, 1);
    plat::test::SetControlText(p, f.face, "ＭＳ ゴシック");
    plat::test::SetControlText(p, f.colour, "青");
  });
  EXPECT_EQ(face0, "ＭＳ 明朝");
  EXPECT_EQ(colour0, "青");
  // Face number 1 wins over the stored name: "Other Face" is shown, and written back, as ＭＳ 明朝.
  EXPECT_EQ(Raw("自社情報", "属性0"), "10,20,300,100,2,1,3,ＭＳ 明朝");
  // Typing ＭＳ ゴシック gives face number 2. The colour text 桃 leaves the number at 0, while 紫 in the
  // next row gives 5.
  EXPECT_EQ(Raw("自社情報", "属性1"), "1500,0,0,0,1,2,0,ＭＳ ゴシック");
  // A face other than the two ＭＳ ones gets number 3 and is identified by the name at the end.
  EXPECT_EQ(Raw("自社情報", "属性2"), "0,0,0,0,1,3,5,IPAGothic");
  EXPECT_EQ(Raw("自社情報", "属性10"), "1,2,3,4,9,9,9,x");   // the logo's other numbers kept
  EXPECT_EQ(Raw("自社情報", "属性8"), "keep8");
  EXPECT_EQ(Raw("自社情報", "属性9"), "keep9");
  // The footer's position is not kept: 5,5,5,5 goes back as 0,0,0,0. Right alignment is 3, ＭＳ ゴシック
  // is 2 and 青 is 3.
  EXPECT_EQ(Raw("ﾌｯﾀｰ情報", "属性"), "0,0,0,0,3,2,3,ＭＳ ゴシック");
  EXPECT_EQ(Raw("自社情報", "0"), "株式会社テスト");
  EXPECT_EQ(Raw("ﾌｯﾀｰ情報", "1"), "フッター");
}

// Positions typed in full width, as an input method left on types them, are the numbers
// they show; a text that is no number keeps the sheet open with the message.
TEST_F(QuenzJisha, PositionsTypedInFullWidthAndTextsThatAreNoNumber) {
  Settings("[自社情報]\r\n0=株式会社テスト\r\n属性1=0,0,0,0,0,0,0\r\n");
  Open();
  // RunSheet does not fit here, since OK is pressed twice with a correction in between.
  driver_->On(130, [&](CDialog& d) {
    CPropertySheet& sheet = Sheet(d);
    ASSERT_TRUE(plat::test::SelectSheetPage(sheet, 2));
    CDialog& p = *sheet.GetActivePage();
    plat::test::SetControlText(p, kJishaRows[1].x, "３０");
    plat::test::SetControlText(p, kJishaRows[1].y, "－５");
    plat::test::SetControlText(p, kJishaRows[1].w, "１．５");
    plat::test::SetControlText(p, kJishaRows[1].h, "30");
    plat::test::PressSheetOK(sheet);
    // The refused OK leaves the sheet open, so the same page can be corrected and confirmed below.
    // The box count also shows that the full-width 30 and -5 raised no message of their own.
    ASSERT_EQ(boxes_->boxes().size(), 1u) << "a point in a whole number is refused";
    EXPECT_EQ(boxes_->boxes()[0].text, "整数を入力してください。");
    plat::test::SetControlText(p, kJishaRows[1].w, "１５");
    plat::test::PressSheetOK(sheet);
  });
  Cmd(ID_JISHA);
  // Eleven characters cover exactly the four numbers; the alignment, face and colour that follow
  // are not part of this test.
  EXPECT_EQ(Raw("自社情報", "属性1").substr(0, 11), "30,-5,15,30");
}

// Escape in the open list of a 字体 box closes the list only: the sheet stays with its
// edits, and 了解 afterwards writes them.
TEST_F(QuenzJisha, EscapeInAnOpenFaceListKeepsTheSheetAndItsEdits) {
  Settings("[自社情報]\r\n0=株式会社テスト\r\n");
  Open();
  bool listOpened = false;
  RunSheet({2}, [&](int, CDialog& p) {
    plat::test::SetControlText(p, kJishaRows[1].x, "1500");
    auto* face = dynamic_cast<CComboBox*>(p.GetDlgItem(kJishaRows[0].face));
    ASSERT_NE(face, nullptr);
    // An empty list gets one entry, so that there is something to drop down whatever faces the
    // machine offers.
    if (face->GetCount() == 0) face->AddString("IPAGothic");
    face->SetFocus();
    face->ShowDropDown(TRUE);
    // The list opens through messages, so they are pumped until it reports itself open. Sent
    // earlier, Escape would reach the sheet and close it with the edits lost.
    listOpened = plat::test::WaitUntil([&] {
      plat::PumpMessages(10);
      return face->GetDroppedState() != FALSE;
    }, 10000);
    plat::test::TypeKey(VK_ESCAPE);
    EXPECT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(10);
      return face->GetDroppedState() == FALSE;
    }, 10000));
  });
  // Without this check the test could pass with a list that never opened.
  EXPECT_TRUE(listOpened);
  EXPECT_EQ(Raw("自社情報", "属性1").substr(0, 5), "1500,");
}

// The sheet as it opens from the menu: over the middle of the main window, the caret in
// the company name, no apply button (nothing is written before OK), and the position edits
// wide enough for the whole block, 1000.
TEST_F(QuenzJisha, SheetOpensCentredOnTheNameWithWholePositions) {
  // 1000 appears in one field only, the width of row 0, so the search for edits holding "1000"
  // must find exactly one.
  Settings("[自社情報]\r\n属性0=0,0,1000,200,1,2,0\r\n");
  Open();
  const std::string title = plat::SjisToUtf8("自社名設定");
  HWND typedInto = nullptr, firstLine = nullptr;
  RECT sheetRect{}, frameRect{};
  std::vector<std::string> buttons;
  std::vector<std::pair<int, int>> positions;   // text width, room of each edit holding 1000
  RunSheet({0, 2}, [&](int index, CDialog& p) {
    if (index == 0) {
      ::GetWindowRect(Sheet(p).m_hWnd, &sheetRect);
      ::GetWindowRect(frameHwnd_, &frameRect);
      // Window handles are kept for comparison after the sheet has gone; they are not used to
      // reach the controls then.
      firstLine = ::GetDlgItem(p.m_hWnd, kJishaLineIds[0]);
      // The keyboard reaches the sheet once the window system has activated it.
      plat::test::WaitUntil([&] {
        plat::PumpMessages(10);
        return ::GetFocus() && ::GetParent(::GetFocus()) == p.m_hWnd;
      }, 10000);
      // TypeKey returns the window that received the key. That the A also lands in the stored name
      // is checked separately below.
      typedInto = plat::test::TypeKey('A', "A");
      buttons = sheettest::DialogButtons(title);
      return;
    }
    positions = sheettest::EditRoom(title, "1000");
  });
  EXPECT_NE(firstLine, nullptr);
  EXPECT_EQ(typedInto, firstLine) << "the keys went to control " << ::GetDlgCtrlID(typedInto);
  EXPECT_EQ(Raw("自社情報", "0"), "A");
  const int sheetMid = (sheetRect.left + sheetRect.right) / 2, frameMid = (frameRect.left + frameRect.right) / 2;
  // The midpoints may differ by up to 8 pixels, in both directions.
  EXPECT_LE(std::abs(sheetMid - frameMid), 8) << sheetMid << " " << frameMid;
  const int sheetMidY = (sheetRect.top + sheetRect.bottom) / 2, frameMidY = (frameRect.top + frameRect.bottom) / 2;
  EXPECT_LE(std::abs(sheetMidY - frameMidY), 8) << sheetMidY << " " << frameMidY;
  EXPECT_FALSE(buttons.empty());
  for (const std::string& b : buttons) EXPECT_EQ(b.find(plat::SjisToUtf8("適用")), std::string::npos) << b;
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_LE(positions[0].first, positions[0].second) << "1000 does not fit its edit";
}

// Pasting into every 字体 box, twice closed by Escape, then once more and 了解: a long
// pasted name is cut to what a face holds, and the program goes on (also run under the
// sanitizers).
TEST_F(QuenzJisha, PastedFacesAfterSheetsClosedByEscape) {
  Settings("[自社情報]\r\n0=株式会社テスト\r\n");
  Open();
  std::string pasted;
  for (int i = 0; i < 40; ++i) pasted += "字体";   // 160 bytes
  // Rounds 0 and 1 end with Escape and must store nothing; round 2 confirms. Repeating it in one
  // program run shows whether a closed sheet leaves something behind that harms the next.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const bool confirm = round == 2;
    RunSheet({2}, [&](int, CDialog& p) {
      // The text goes to the clipboard as the user copies it: from an edit of the page.
      CWnd* source = p.GetDlgItem(kJishaRows[1].x);
      ASSERT_NE(source, nullptr);
      ::SendMessage(source->m_hWnd, EM_LIMITTEXT, 0, 0);
      ::SetWindowText(source->m_hWnd, pasted.c_str());
      ::SendMessage(source->m_hWnd, EM_SETSEL, 0, -1);
      ::SendMessage(source->m_hWnd, WM_COPY, 0, 0);
      ::SetWindowText(source->m_hWnd, "0");
      for (int r = 0; r < kJishaRowCount; ++r) {
        const JishaRowIds& row = kJishaRows[r];
        // Rows without an alignment button have no face box either.
        if (!row.left) continue;
        CWnd* face = p.GetDlgItem(row.face);
        face->SetFocus();
        ::SendMessage(face->m_hWnd, WM_SETTEXT, 0, (LPARAM)"");
        ::SendMessage(face->m_hWnd, WM_PASTE, 0, 0);
        plat::PumpMessages(5);
      }
      if (!confirm) {
        // The list of this box is closed, so Escape goes on to the sheet, in contrast to the test
        // with the open list.
        p.GetDlgItem(kJishaRows[0].face)->SetFocus();
        plat::test::TypeKey(VK_ESCAPE);   // the sheet closes as 取消
      }
    }, confirm);
    ASSERT_TRUE(FrameAlive());
    // The key was not in the seeded profile, so "-" proves that it has not been created.
    if (!confirm) EXPECT_EQ(Raw("自社情報", "属性0"), "-") << "取消 writes nothing";
  }
  const std::string attr = Raw("自社情報", "属性0");
  // The face is the last field, so everything after the last comma is the name.
  const std::string face = attr.substr(attr.rfind(',') + 1);
  EXPECT_LE(face.size(), 63u);
  EXPECT_EQ(face, pasted.substr(0, face.size()));
  // Together with the upper limit this accepts 60 to 63 of the 160 bytes, which leaves room for a
  // cut that falls back to a whole two-byte character.
  EXPECT_GE(face.size(), 60u) << attr;
}

// Section numbers run one ahead of the digits on the buttons: button 294, shown as "3", edits
// 自社情報4, and the set the dialog opens with is 自社情報2.
TEST_F(QuenzJisha, SetTwoIsWrittenOnlyByTheOKOfWhereItWasEdited) {
  Settings("[自社情報2]\r\n0=サブ一\r\n[自社情報4]\r\n3=四の四\r\n");
  Open();
  // The sheet's サブ page, cancelled, then confirmed.
  RunSheet({1}, [&](int, CDialog& p) { plat::test::SetControlText(p, kJishaLineIds[0], "取消のサブ"); }, false);
  EXPECT_EQ(Raw("自社情報2", "0"), "サブ一");
  RunSheet({1}, [&](int, CDialog& p) { plat::test::SetControlText(p, kJishaLineIds[0], "シートのサブ"); });
  EXPECT_EQ(Raw("自社情報2", "0"), "シートのサブ");
  // Dialog 160 with Shift: set 3 edited, 5 seen, 3 again; 取消 writes nothing.
  std::string back, set1;
  // This handler edits but presses no OK, so the text must not reach the profile. It also records
  // that the dialog starts from what the sheet stored.
  driver_->On(160, [&](CDialog& d) {
    set1 = Text(d, kJishaLineIds[0]);
    plat::test::SetControlText(d, kJishaLineIds[0], "ダイアログのサブ");
  });
  // Shift must be down while the command runs, as that selects dialog 160 instead of the sheet,
  // and is released at once so that later commands are not affected.
  Shift(true);
  Cmd(ID_JISHA);
  Shift(false);
  EXPECT_EQ(set1, "シートのサブ");
  EXPECT_EQ(Raw("自社情報2", "0"), "シートのサブ");
  driver_->On(160, [&](CDialog& d) {
    plat::test::SetControlText(d, kJishaLineIds[0], "ダイアログのサブ");
    plat::test::PressButton(d, 294);   // set 4 ("3")
    plat::test::SetControlText(d, kJishaLineIds[1], "三の二");
    plat::test::SetControlText(d, kJishaFooterId, "三のフッター");
    // Leaving the edited set and coming back shows that the dialog holds unsaved edits per set,
    // together with the line 四の四 loaded from the profile.
    plat::test::PressButton(d, 296);   // set 6 ("5")
    plat::test::PressButton(d, 294);
    back = Text(d, kJishaLineIds[1]) + "/" + Text(d, kJishaLineIds[3]) + "/" + Text(d, kJishaFooterId);
    plat::test::PressButton(d, IDOK);
  });
  Shift(true);
  Cmd(ID_JISHA);
  Shift(false);
  EXPECT_EQ(back, "三の二/四の四/三のフッター");
  EXPECT_EQ(Raw("自社情報2", "0"), "ダイアログのサブ");
  EXPECT_EQ(Raw("自社情報4", "1"), "三の二");
  EXPECT_EQ(Raw("自社情報4", "3"), "四の四");
  EXPECT_EQ(Raw("ﾌｯﾀｰ情報4", "1"), "三のフッター");
  // Sections 3, 5 and 6 were absent at the start and now hold an empty name, so OK writes the
  // untouched sets as well.
  for (int s : {3, 5, 6}) EXPECT_EQ(Raw(("自社情報" + std::to_string(s)).c_str(), "0"), "") << s;
}

TEST_F(QuenzJisha, PreviewDrawsTheLogoAndTheLinesFromPerMille) {
  Settings("");
  Open();
  // The page is used without a window: its fields are filled directly and DrawPreview reads them.
  CJishaInfoPage4 page;
  page.m_sets[0].lines[0] = "本社";
  page.m_sets[1].lines[0] = "支店";
  page.m_attr[0] = JishaAttr{100, 250, 500, 333, 2, 2, 1, ""};
  page.m_attr[1] = JishaAttr{0, 0, 0, 0, 3, 3, 9, "IPAGothic"};
  page.m_attr[kJishaLogo] = JishaAttr{10, 20, 300, 400, 0, 0, 0, ""};
  Put(JishaLogoPath(), TinyBmp(0x80));
  HDC dc = plat::CreateRecordingDC(400, 300);
  // The odd size makes the truncation visible: 299*250/1000 is 74.75 and must give 74, not 75.
  page.DrawPreview(dc, 401, 299);
  // Line 1: left 401*100/1000 = 40, top 299*250/1000 = 74, width 200, height 99.
  bool line1 = false;
  for (const plat::GdiCall& c : plat::RecordedCalls(dc)) {
    if (c.text != "本社") continue;
    line1 = true;
    // Colour number 1 is red and face number 2 is ＭＳ ゴシック, although the record's own face name is
    // empty.
    EXPECT_EQ(c.textColor, RGB(255, 0, 0));
    EXPECT_STREQ(c.font.lfFaceName, "ＭＳ ゴシック");
    // The sign of a font height only selects how it is measured, so the size is compared without
    // it.
    EXPECT_EQ(std::abs(c.font.lfHeight), 99) << c.ToString();
  }
  EXPECT_TRUE(line1);
  const auto stretches = plat::RecordedCalls(dc, "StretchDIBits");
  ASSERT_EQ(stretches.size(), 1u) << [&] {
    std::string all;
    for (const plat::GdiCall& c : plat::RecordedCalls(dc)) all += c.ToString() + "\n";
    return all;
  }();
  // Logo: 401*10/1000 = 4, 299*20/1000 = 5, width 120, height 119.
  EXPECT_EQ(std::vector<long>(stretches[0].args.begin(), stretches[0].args.begin() + 4),
            (std::vector<long>{4, 5, 120, 119}));
  // Without clearing, the logo call of the first drawing would still be counted in the check
  // below.
  plat::ClearRecordedCalls(dc);
  // Choice 2 draws the lines of m_sets[1] and leaves the logo out.
  page.m_choice = 2;
  page.DrawPreview(dc, 401, 299);
  EXPECT_TRUE(plat::RecordedCalls(dc, "StretchDIBits").empty());
  bool sub = false;
  for (const plat::GdiCall& c : plat::RecordedCalls(dc)) sub = sub || c.text == "支店";
  EXPECT_TRUE(sub);
  ::DeleteDC(dc);
}

// The 編集 button of the メイン page, with Shift or not.
class QuenzLogoEdit : public QuenzJisha {
 protected:
  void SetUp() override {
    QuenzJisha::SetUp();
    Settings("");
    // The default is put in BMP while LAYOUT stays empty, so a test sees the copy being made
    // unless it puts its own logo there first.
    Put("C:\\ULDRA\\BMP\\logo.bmp", TinyBmp(0x33));   // the installation's default
    plat::MakeDirs("C:\\ULDRA\\LAYOUT");
    record_ = Host("C:\\editor-record.txt");
    // A child process inherits the environment, so the record path has to be set before the editor
    // is started.
    setenv("ULDRA_CHILD_RECORD", record_.c_str(), 1);
    Open();
  }
  void TearDown() override {
    unsetenv("ULDRA_CHILD_RECORD");
    QuenzJisha::TearDown();
  }
  // The button acts at once, so the sheet is not confirmed afterwards. Shift is held for the press
  // alone.
  void PressEdit(bool shift) {
    RunSheet({0}, [&](int, CDialog& p) {
      if (shift) Shift(true);
      plat::test::PressButton(p, 1067);
      if (shift) Shift(false);
    }, false);
  }
  std::string record_;
};

TEST_F(QuenzLogoEdit, TheStoredEditorGetsTheLogoAfterTheDefaultWasCopied) {
  // The space in the folder name is deliberate input: the program path must not be split there,
  // and the logo must arrive as one argument.
  plat::test::InstallChildProgram(Host("C:\\My Tools\\editor"));
  SetLogoEditIni("C:\\My Tools\\editor");
  PressEdit(false);
  const auto rec = plat::test::WaitForChildRecord(record_);
  // The count guards turn a missing record into a failed comparison; at() alone would throw.
  EXPECT_EQ(rec.count("argc") ? rec.at("argc") : "", "1");   // one argument
  EXPECT_EQ(rec.count("argv1") ? rec.at("argv1") : "", "C:\\ULDRA\\LAYOUT\\logo.bmp");
  EXPECT_EQ(Get("C:\\ULDRA\\LAYOUT\\logo.bmp"), TinyBmp(0x33));
  EXPECT_TRUE(boxes_->boxes().empty());
}

TEST_F(QuenzLogoEdit, ThePaintProgramIsTheDesktopsOpener) {
  // A recording opener ahead on the search path.
  const std::string bin = Host("C:\\bin");
  // The recorder takes the name xdg-open, and its folder goes to the front of PATH, so it is found
  // before a real one.
  plat::test::InstallChildProgram(bin + "/xdg-open");
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin + ":" + path).c_str(), 1);
  Put("C:\\ULDRA\\LAYOUT\\logo.bmp", TinyBmp(0x44));
  PressEdit(false);   // the default LOGOEDIT: Pbrush.exe
  const auto rec = plat::test::WaitForChildRecord(record_);
  // PATH is restored only after the record has been waited for, so the start has already used the
  // changed one.
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(rec.count("argv1") ? rec.at("argv1") : "", Host("C:\\ULDRA\\LAYOUT\\logo.bmp"));
  EXPECT_EQ(Get("C:\\ULDRA\\LAYOUT\\logo.bmp"), TinyBmp(0x44));   // an existing logo stays
}

TEST_F(QuenzLogoEdit, AMissingEditorIsReportedAndAnotherChosen) {
  SetLogoEditIni("C:\\NoSuch\\editor.exe");
  std::string initial;
  // Registered before the button is pressed, because the message and the choice both come up
  // during that press.
  driver_->OnFileDialog([&](CFileDialog& f) {
    initial = f.m_ofn.lpstrInitialDir ? f.m_ofn.lpstrInitialDir : "";
    EXPECT_FALSE(f.IsOpen());
    return std::string("C:\\Tools\\paint.exe");
  });
  PressEdit(false);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "編集ﾂｰﾙが見つかりませんでした。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
  EXPECT_EQ(initial, plat::ProfileDefaultFolder());
  char program[128] = {};
  // The chosen program replaces the missing one in the settings without the sheet being confirmed.
  EXPECT_STREQ(GetLogoEditIni(program), "C:\\Tools\\paint.exe");
}

TEST_F(QuenzLogoEdit, ShiftOpensTheChoiceOnly) {
  bool asked = false;
  driver_->OnFileDialog([&](CFileDialog&) {
    // The empty string returned here chooses nothing, so the editor setting must still read
    // Pbrush.exe at the end.
    asked = true;
    return std::string();
  });
  PressEdit(true);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(boxes_->boxes().empty());
  EXPECT_FALSE(Has("C:\\ULDRA\\LAYOUT\\logo.bmp")) << "nothing prepared for a start";
  char program[128] = {};
  EXPECT_STREQ(GetLogoEditIni(program), "Pbrush.exe");
}

}  // namespace
