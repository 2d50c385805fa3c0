// Resources by module and language: module handles by name, string blocks and dialog
// templates of exactly the language asked for, and dialogs run by a dialog procedure.
#include <gtest/gtest.h>

#include <cstring>

#include "plat/dialog.h"
#include "plat/modres.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"

namespace {
// Checks that resources registered for a module are found only through that module's handle and in
// exactly the language asked for, and that dialog procedures can run the registered kind of
// template. The constant tables chain together: items into templates, templates and strings into
// language entries, and those into two module sets that the tests register. The look-up tests go
// from handle to resource to locked data, while the dialog test passes the templates straight to
// the dialog calls.
const plat::DlgItem kItems[] = {
    {plat::CTL_EDIT, 1001, "", 7, 7, 60, 12, WS_TABSTOP | WS_BORDER},
    {plat::CTL_BUTTON, IDOK, "OK", 7, 25, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
};
const plat::DialogTemplate kJa = {700, "ja", nullptr, 9, 120, 50, WS_CAPTION, kItems, 2};
const plat::DialogTemplate kEn = {701, "en", nullptr, 9, 120, 50, WS_CAPTION, kItems, 2};
// Ids 15 and 16 straddle a block boundary: 15 is the last slot of block 1, 16 the first of block
// 2. English id 3 also belongs to block 1, so it would show up in the Japanese block if languages
// were mixed.
const plat::LangString kStrings[] = {
    {plat::kLangJapanese, 15, "fifteen"}, {plat::kLangJapanese, 16, "sixteen"}, {plat::kLangEnglishUS, 3, "three"}};
// The third entry has no name, so it can be found only by its template's id, 701, and under
// Japanese although the template is kEn.
const plat::LangDialog kDialogs[] = {
    {plat::kLangJapanese, "SAMPLE_DLG", &kJa}, {plat::kLangEnglishUS, "SAMPLE_DLG", &kEn}, {plat::kLangJapanese, nullptr, &kEn}};
const plat::ModuleResourceSet kLib = {"Sample_LIB.DLL", kStrings, 3, kDialogs, 3};
const plat::ModuleResourceSet kOther = {"other.dll", kStrings, 1, nullptr, 0};

TEST(ModuleResources, HandlesByNameFit32BitsAndDiffer) {
  plat::ModuleResourceRegistrar a(kLib), b(kOther);
  ASSERT_NE(a.module, nullptr);
  EXPECT_NE(a.module, b.module);
  EXPECT_LT((uintptr_t)a.module, 0x80000000u);
  EXPECT_EQ(plat::RegisterModuleResources(&kLib), a.module);
  // Case, the extension and a leading directory make no difference to the name.
  for (const char* n : {"Sample_LIB.DLL", "sample_lib.dll", "SAMPLE_LIB", "C:\\CAD\\Sample_Lib.dll"})
    EXPECT_EQ(GetModuleHandle(n), a.module) << n;
  EXPECT_EQ(GetModuleHandle("Other"), b.module);
  EXPECT_EQ(GetModuleHandle("missing.dll"), nullptr);
}

TEST(ModuleResources, StringBlocksAndTemplatesOfTheExactLanguage) {
  plat::ModuleResourceRegistrar a(kLib);
  // Ids 0-15 lie in block 1, 16-31 in block 2.
  HRSRC r1 = FindResourceEx(a.module, RT_STRING, MAKEINTRESOURCE(1), plat::kLangJapanese);
  ASSERT_NE(r1, nullptr);
  auto* b1 = (const plat::StringBlock*)LockResource(LoadResource(a.module, r1));
  ASSERT_NE(b1, nullptr);
  EXPECT_STREQ(b1->text[15], "fifteen");
  EXPECT_EQ(b1->text[3], nullptr);
  HRSRC r2 = FindResourceEx(a.module, RT_STRING, MAKEINTRESOURCE(2), plat::kLangJapanese);
  ASSERT_NE(r2, nullptr);
  EXPECT_STREQ(((const plat::StringBlock*)LockResource(LoadResource(a.module, r2)))->text[0], "sixteen");
  // No fallback to another language, no block 0, no resource through another module.
  EXPECT_EQ(FindResourceEx(a.module, RT_STRING, MAKEINTRESOURCE(2), plat::kLangEnglishUS), nullptr);
  EXPECT_EQ(FindResourceEx(a.module, RT_STRING, MAKEINTRESOURCE(0), plat::kLangJapanese), nullptr);
  EXPECT_EQ(LoadResource((HMODULE)0x1234, r1), nullptr);

  HRSRC d = FindResourceEx(a.module, RT_DIALOG, "sample_dlg", plat::kLangEnglishUS);
  ASSERT_NE(d, nullptr);
  // The locked pointer is the registered template itself, not a copy, and the lower-case name
  // matches "SAMPLE_DLG".
  EXPECT_EQ(LockResource(LoadResource(a.module, d)), &kEn);
  EXPECT_EQ(SizeofResource(a.module, d), sizeof(plat::DialogTemplate));
  EXPECT_EQ(FindResourceEx(a.module, RT_DIALOG, MAKEINTRESOURCE(701), plat::kLangJapanese) != nullptr, true);
  EXPECT_EQ(FindResourceEx(a.module, RT_DIALOG, "NONE", plat::kLangJapanese), nullptr);
  EXPECT_EQ(FindResourceEx(GetModuleHandle("other.dll"), RT_DIALOG, "SAMPLE_DLG", plat::kLangJapanese), nullptr);
}

INT_PTR g_seenInit = 0;
// Ends with 42 only if the edit holds "typed" when OK arrives, otherwise with 7, so the result
// shows whether the text set from outside reached the procedure.
INT_PTR SampleProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_INITDIALOG) {
    g_seenInit = l;
    SetDlgItemText(h, 1001, "init");
    return TRUE;
  }
  if (msg == WM_COMMAND && LOWORD(w) == IDOK) {
    char buf[32] = {};
    GetDlgItemText(h, 1001, buf, sizeof buf);
    EndDialog(h, std::strcmp(buf, "typed") == 0 ? 42 : 7);
    return TRUE;
  }
  return FALSE;
}

TEST(ModuleResources, DialogsRunByAProcedure) {
  plat::test::DialogDriver driver;
  // Registered before the modal call below, which does not return until the procedure ends the
  // dialog; 700 is kJa's id.
  driver.On(700, [](CDialog& d) {
    char buf[32] = {};
    GetDlgItemText(d.m_hWnd, 1001, buf, sizeof buf);
    EXPECT_STREQ(buf, "init");
    plat::test::PressButton(d, IDCANCEL);   // the procedure ignores Cancel: the box stays
    EXPECT_TRUE(IsWindow(d.m_hWnd));
    plat::test::SetControlText(d, 1001, "typed");
    plat::test::PressButton(d, IDOK);
  });
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kJa, nullptr, SampleProc, 99), 42);
  EXPECT_EQ(g_seenInit, 99);
  // Without a template no dialog runs, and -1 differs from both results of the procedure.
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, nullptr, nullptr, SampleProc, 0), -1);

  // A modeless dialog has handled WM_INITDIALOG by the time the call returns, so its text is read
  // without pumping messages, and the caller must destroy it.
  HWND m = CreateDialogIndirectParam(nullptr, &kEn, nullptr, SampleProc, 5);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(g_seenInit, 5);
  char buf[32] = {};
  GetDlgItemText(m, 1001, buf, sizeof buf);
  EXPECT_STREQ(buf, "init");
  EXPECT_TRUE(DestroyWindow(m));
  EXPECT_FALSE(IsWindow(m));
}
}  // namespace
