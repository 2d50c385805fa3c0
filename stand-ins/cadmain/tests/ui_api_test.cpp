// The command library's conversation with the user against the recording host: texts and
// dialogs in the CAD's language, the parameter box's control placement, the event loop with
// and without its callback, and the rubber-band records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cadhost.h"
#include "hostlog.h"
#include "halvoapi/halvoapi.h"
#include "halvoapi/ui.h"
#include "halvoapidb/qorvdb.h"
#include "plat/addrhandle.h"
#include "plat/dialog.h"
#include "plat/modres.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"

namespace {
using namespace qorv_rec;
// The fixture answers message 2429 with this value. VoGET_EVENT sends 2429 on its way into the
// wait, and the rubber-band test then looks for the same value in slot 9 of the records.
constexpr int32_t kW = 0x4321;

// Connects the library to a host that logs each send and answers from scripts, so a test checks
// both the result of a call and the messages it sent. The two scripts read the members below at
// the time of the send: a test changes language or layoutMode between calls and the next question
// gets the new answer.
class Recording : public ::testing::Test {
 protected:
  CadHostWindow cad{CadHost::kRecording};
  // 0 gives Japanese (17) and 1 gives English (9). The language test also sets 2 and expects 17
  // again, so a number outside the two falls back to Japanese.
  int language = 0;
  // With 0 the library turns grid cells into pixels; with 1 the caller's numbers are sent as they
  // are.
  int layoutMode = 0;
  void SetUp() override {
    CadHost& h = cad.host();
    h.Answer(2429, kW);
    h.Script(2649, [this](uintptr_t, intptr_t) -> intptr_t { return language; });
    h.Script(2614, [this](uintptr_t, intptr_t) -> intptr_t { return layoutMode; });
    VoSetPara2(cad.hwnd(), nullptr);
  }
  // The panel type and the connected window are state of the library, not of the fixture. Both are
  // put back here, or the next test would start with this test's placement and with the window of
  // a host that is gone.
  void TearDown() override {
    Volib_SetCmdPanelType(0);
    VoSetPara2(nullptr, nullptr);
  }
  const CadHost::Sent* Last(unsigned msg) { return LastSent(cad.host(), msg); }
  std::vector<unsigned> Messages() { return SentMessages(cad.host()); }
};

// ---- language ------------------------------------------------------------------------------------
const plat::DlgItem kItems[] = {{plat::CTL_BUTTON, IDOK, "OK", 7, 7, 40, 14, WS_TABSTOP}};
// Both templates are registered under the name CMD_DLG and differ in their id, 810 or 811. The
// dialog driver reports ids, which is how a test sees which language was opened.
const plat::DialogTemplate kJaDlg = {810, "ja", nullptr, 9, 100, 40, WS_CAPTION, kItems, 1};
const plat::DialogTemplate kEnDlg = {811, "en", nullptr, 9, 100, 40, WS_CAPTION, kItems, 1};
// The text is longer than the 511 bytes a message may have, and its characters are two bytes each,
// so an odd limit falls in the middle of one.
std::string LongText() {
  std::string s;
  for (int i = 0; i < 300; ++i) s += "\x82\xa0";   // 600 bytes of double-byte characters
  return s;
}
// Must stay above kTexts, which stores the pointer from c_str(): objects of one source file are
// initialised in the order they are written.
const std::string kLong = LongText();
// String resources come in blocks of 16, numbered from 1: id 15 is entry 15 of block 1, id 16 is
// entry 0 of block 2, and id 40 is entry 8 of block 3. The ids 15 and 16 therefore test both sides
// of a block's edge, and English has nothing in the block of 16.
const plat::LangString kTexts[] = {{plat::kLangJapanese, 15, "fifteen"},
                                   {plat::kLangJapanese, 16, "sixteen"},
                                   {plat::kLangJapanese, 17, kLong.c_str()},
                                   {plat::kLangEnglishUS, 40, "forty"}};
const plat::LangDialog kDialogs[] = {{plat::kLangJapanese, "CMD_DLG", &kJaDlg}, {plat::kLangEnglishUS, "CMD_DLG", &kEnDlg}};
// The counts 4 and 2 are written by hand and must follow the lengths of kTexts and kDialogs.
const plat::ModuleResourceSet kPlugin = {"sampleplugin.dll", kTexts, 4, kDialogs, 2};

// Keeps the creation parameter in the window's own storage and adds it to 70 when OK ends the
// dialog. A result of 75 thus proves that parameter 5 arrived, and 70 that the parameter was 0.
INT_PTR EndWith(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_INITDIALOG) {
    SetWindowLong(h, 0, (DWORD)l);
    return TRUE;
  }
  if (msg == WM_COMMAND && LOWORD(w) == IDOK) {
    EndDialog(h, 70 + (INT_PTR)GetWindowLong(h, 0));
    return TRUE;
  }
  return FALSE;
}

TEST_F(Recording, LanguageIsAskedOnEveryCall) {
  EXPECT_EQ(RzGetLangID(), 17);
  EXPECT_EQ(RzGetLanguage(), 1041);
  language = 1;
  EXPECT_EQ(RzGetLangID(), 9);
  EXPECT_EQ(RzGetLanguage(), 1033);
  language = 2;
  EXPECT_EQ(RzGetLangID(), 17);
  // Five calls, five questions: the answer is not kept between calls, so a language change in the
  // CAD takes effect at once.
  EXPECT_EQ(Messages(), (std::vector<unsigned>{2649, 2649, 2649, 2649, 2649}));
}

TEST_F(Recording, MessageTextsByBlockAndEntryCutOnACharacter) {
  plat::ModuleResourceRegistrar mod(kPlugin);
  plat::MessageBoxScript boxes;
  char out[600];
  // The filler makes a write past the given size visible; zeros would hide a terminator put one
  // byte too far.
  std::memset(out, 'z', sizeof out);
  EXPECT_EQ(Hv_RzGetCmdMessage(mod.module, 16, out, sizeof out), 1);   // block 2, entry 0
  EXPECT_STREQ(out, "sixteen");
  EXPECT_EQ(Hv_RzGetCmdMessage(mod.module, 15, out, sizeof out), 1);   // block 1, entry 15
  EXPECT_STREQ(out, "fifteen");
  // 511 bytes at most: 255 characters (510 bytes); then the caller's size - 1.
  EXPECT_EQ(Hv_RzGetCmdMessage(mod.module, 17, out, sizeof out), 1);
  EXPECT_EQ(std::strlen(out), 510u);
  // One byte is kept for the terminator and half a character is never written. Size 8 leaves 7
  // bytes, which hold 3 characters or 6 bytes; size 7 leaves exactly those 6; size 2 leaves 1
  // byte, too few for a character, so the text is empty.
  struct Cut {
    int size;
    size_t bytes;
  } cuts[] = {{8, 6}, {7, 6}, {2, 0}, {1, 0}};
  for (const Cut& c : cuts) {
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(Hv_RzGetCmdMessage(mod.module, 17, out, c.size), 1);
    EXPECT_EQ(std::strlen(out), c.bytes) << c.size;
    EXPECT_EQ(out[c.size], 'z') << "nothing past the buffer";
  }
  EXPECT_TRUE(boxes.boxes().empty());

  // English asked, only Japanese strings in that block: a box, 0, the destination unchanged.
  language = 1;
  std::strcpy(out, "keep");
  EXPECT_EQ(Hv_RzGetCmdMessage(mod.module, 16, out, sizeof out), 0);
  EXPECT_STREQ(out, "keep");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "メッセージ出力が出来ません。");
  EXPECT_EQ(boxes.boxes()[0].caption, "エラー");
  EXPECT_EQ(boxes.boxes()[0].type & 0xF, (UINT)MB_OK);
  EXPECT_EQ(Hv_RzGetCmdMessage(mod.module, 40, out, sizeof out), 1);
  EXPECT_STREQ(out, "forty");
  EXPECT_EQ(Hv_RzGetCmdMessage(nullptr, 40, out, sizeof out), 0);
  EXPECT_EQ(Hv_RzGetCmdMessage(mod.module, -1, out, sizeof out), 0);
}

TEST_F(Recording, StatusMessageFromTheMessageModule) {
  plat::ModuleResourceRegistrar mod(kPlugin);
  plat::MessageBoxScript boxes;
  int32_t system[30] = {};
  // Slot 29 of the system words carries the message module's handle as a 32-bit number, and
  // Hv_RzDspMessage takes its text from that module.
  system[29] = (int32_t)(uintptr_t)mod.module;
  VoSetPara2(cad.hwnd(), system);
  EXPECT_EQ(Hv_RzDspMessage(16), 1);
  ASSERT_NE(Last(2054), nullptr);
  EXPECT_EQ(Last(2054)->text, "sixteen");
  language = 1;
  EXPECT_EQ(Hv_RzDspMessage(16), 1);   // shown all the same, after the box
  EXPECT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(Messages().back(), 2054u);

  // The stand-in's own message module holds the selection box's texts in both languages.
  system[29] = cad.host().MessageModule();
  VoSetPara2(cad.hwnd(), system);
  for (int lang : {0, 1}) {
    language = lang;
    EXPECT_EQ(Hv_RzDspMessage(5513), 1);
    EXPECT_EQ(Last(2054)->text, lang ? "Give the first corner" : "窓の始点を指示してください");
  }
  // Still the one box from the missing English text above: 5513 was found in both languages.
  EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(Recording, CommandDialogsOfTheLanguageAndTheirFailures) {
  plat::ModuleResourceRegistrar mod(kPlugin);
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  driver.On(810, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
  driver.On(811, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
  // The name is given in lower case on purpose: dialog names are matched without regard to case.
  EXPECT_EQ(RzGetCmdDialogParam(mod.module, "cmd_dlg", nullptr, EndWith, 5), 75);
  language = 1;
  EXPECT_EQ(RzGetCmdDialog(mod.module, "CMD_DLG", nullptr, EndWith), 70);
  EXPECT_EQ(driver.opened(), (std::vector<int>{810, 811}));
  EXPECT_EQ(RzGetCmdDialogTemp(mod.module, "CMD_DLG"), &kEnDlg);
  EXPECT_TRUE(boxes.boxes().empty());

  // Each of the five functions reports a missing dialog with its own value: -1, 0, a null
  // template, a null window, and -1 cast to a window handle. A caller of the last one can't test
  // for null alone. Each failure also shows one box, hence the five below.
  EXPECT_EQ(RzGetCmdDialogParam(mod.module, "NONE", nullptr, EndWith, 5), -1);
  EXPECT_EQ(RzGetCmdDialog(mod.module, "NONE", nullptr, EndWith), 0);
  EXPECT_EQ(RzGetCmdDialogTemp(mod.module, "NONE"), nullptr);
  EXPECT_EQ(RzGetCmdCreateDialog(mod.module, "NONE", nullptr, EndWith), nullptr);
  EXPECT_EQ(RzGetCmdCreateDialogParam(mod.module, "NONE", nullptr, EndWith, 0), (HWND)(intptr_t)-1);
  ASSERT_EQ(boxes.boxes().size(), 5u);
  for (const auto& b : boxes.boxes()) {
    EXPECT_EQ(b.text, "Dialog does not find.");
    EXPECT_EQ(b.caption, "Multilingual");
  }
  // A modeless dialog returns while it is still open, so the stored parameter can be read from
  // outside, and the test has to destroy the window itself.
  HWND m = RzGetCmdCreateDialogParam(mod.module, "CMD_DLG", nullptr, EndWith, 3);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetWindowLong(m, 0), 3u);
  DestroyWindow(m);
}

// ---- parameter box -------------------------------------------------------------------------------
TEST_F(Recording, ControlsArePlacedByGridOrPanelUnits) {
  // All cases place a control at cell (3, 2) with size (5, 1). In grid mode the numbers fit
  // columns of 12 pixels after a margin of 2 and rows after a margin of 20: x = 3 * 12 + 2 = 38,
  // width 5 * 12 = 60, y = 2 * 26 + 20 = 72. Panel type 1 has rows of 20 instead of 26, so y = 2 *
  // 20 + 20 = 60.
  struct Case {
    int layout, panelType;
    int32_t x, y, w, h;
  } cases[] = {
      {0, 0, 38, 72, 60, 26},
      {0, 1, 38, 60, 60, 20},
      {1, 0, 3, 2, 5, 1},
  };
  for (const Case& c : cases) {
    layoutMode = c.layout;
    Volib_SetCmdPanelType(c.panelType);
    cad.host().ClearLog();
    VoMK_PBOX_PBTN(11, 12, 13, 3, 2, 5, 1);
    EXPECT_EQ(Messages(), (std::vector<unsigned>{2614, 2509}));
    const auto* s = Last(2509);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 0u);
    EXPECT_EQ(std::vector<int32_t>(s->slots.begin() + 27, s->slots.begin() + 34),
              (std::vector<int32_t>{11, 12, 13, c.x, c.y, c.w, c.h}))
        << c.layout << " " << c.panelType;
  }
  layoutMode = 1;
  struct Extra {
    unsigned msg;
    int32_t s34, s10;
  };
  VoMK_PBOX_LIST(1, 2, 3, 0, 0, 1, 1, 7);
  VoMK_PBOX_EDIT(1, 2, 3, 0, 0, 1, 1);            // slot 34 as the list left it
  EXPECT_EQ(Last(2513)->slots[34], 7);
  // The slots outlive a call, so a control that sets no slot 34 sends the previous one's value.
  // Check and radio buttons and the extended list keep only the low 16 bits (0x12345 becomes
  // 0x2345, -1 becomes 0xFFFF), while the combo box sends all 32.
  VoMK_PBOX_CBTN(1, 2, 3, 0, 0, 1, 1, 0x12345);
  EXPECT_EQ(Last(2511)->slots[34], 0x2345);
  VoMK_PBOX_RBTN(1, 2, 3, 0, 0, 1, 1, -1);
  EXPECT_EQ(Last(2510)->slots[34], 0xFFFF);
  VoMK_PBOX_COMBO(1, 2, 3, 0x12345, 0, 0, 1, 1);
  EXPECT_EQ(Last(2628)->slots[34], 0x12345);
  VoMK_PBOX_LISTEXT(1, 2, 3, 0, 0, 1, 1, 0x10009, 44);
  EXPECT_EQ(Last(2656)->slots[34], 9);
  EXPECT_EQ(Last(2656)->slots[10], 44);
  VoMK_PBOX_TEXT(1, 2, 3, 0, 0, 1, 1);
  EXPECT_EQ(Last(2560)->slots[34], 9);
}

// ---- event loop ------------------------------------------------------------------------------------
std::vector<std::vector<uint8_t>> g_calls;
std::vector<int32_t> g_values;
// Passed as a plain function, so it can reach the test only through the two globals, which each
// case clears first. The 24 bytes are copied because the parameter ends with the call.
void Note(VoEventBytes data, int32_t v) {
  g_calls.emplace_back(data.b, data.b + 24);
  g_values.push_back(v);
}

// Lays out the caller's event record by byte offset: the selection word first, the callback
// pointer at kVoEventCallback, the rest zero. memcpy is used so that the pointer's offset need not
// be aligned.
struct EventRecord {
  uint8_t b[kVoEventRecordBytes] = {};
  EventRecord(int32_t selection, VoEventCallback cb) {
    std::memcpy(b, &selection, 4);
    std::memcpy(b + kVoEventCallback, &cb, sizeof cb);
  }
};

TEST_F(Recording, EventLoopWithAndWithoutCallback) {
  // Bit 0x10 of the selection turns callback mode on. In the third case 16, 32 and 32 go to the
  // callback and 512 ends the wait: 3 calls, 4 reads. In the fourth, 32 is passed on and 2 ends
  // it. With a null callback, 16 and 32 are still swallowed, so the wait goes on to 512.
  struct Case {
    int32_t selection;
    VoEventCallback cb;
    std::vector<int32_t> codes;
    int32_t result;
    size_t calls;
    size_t reads;
  } cases[] = {
      {0x0F, Note, {16, 32, 512}, 16, 0, 1},          // no callback mode: the first code at once
      {0x2F, Note, {32, 512}, 32, 0, 1},
      {0x1F, Note, {16, 32, 32, 512}, 512, 3, 4},     // callback mode
      {0x10, Note, {32, 2, 512}, 2, 1, 2},
      {0x10, nullptr, {16, 32, 512}, 512, 0, 3},      // a null callback is not called
  };
  for (const Case& c : cases) {
    g_calls.clear(), g_values.clear();
    cad.host().ClearLog();
    size_t next = 0;
    cad.host().Script(2051, [&](uintptr_t, intptr_t l) -> intptr_t {
      auto* rec = (uint8_t*)l;
      // Runs before next is advanced, so event n carries the bytes from n * 10 upwards. Each
      // callback can then be matched to its own event, not just counted.
      for (int i = 0; i < 24; ++i) rec[kVoEventData + i] = (uint8_t)(next * 10 + i);
      return next < c.codes.size() ? c.codes[next++] : 0;
    });
    EventRecord rec(c.selection, c.cb);
    EXPECT_EQ(VoGET_EVENT(rec.b), c.result) << c.selection;
    EXPECT_EQ(g_calls.size(), c.calls) << c.selection;
    EXPECT_EQ(next, c.reads) << c.selection;
    for (size_t i = 0; i < g_calls.size(); ++i) {
      EXPECT_EQ(g_calls[i][0], (uint8_t)(i * 10)) << "the bytes of that event";
      EXPECT_EQ(g_calls[i][23], (uint8_t)(i * 10 + 23));
      EXPECT_EQ(g_values[i], 0);
    }
    const std::vector<unsigned> m = Messages();
    ASSERT_GE(m.size(), 5u);
    // These five sends prepare the wait and precede the first read by 2051. The third, 2047,
    // carries the selection word.
    EXPECT_EQ(std::vector<unsigned>(m.begin(), m.begin() + 5), (std::vector<unsigned>{2381, 2046, 2047, 2514, 2429}));
    EXPECT_EQ(cad.host().log()[2].l, c.selection);
  }
  // Without a CAD every send answers 0.
  VoSetPara2(nullptr, nullptr);
  EventRecord rec(0x10, Note);
  EXPECT_EQ(VoGET_EVENT(rec.b), 0);
}

// ---- rubber bands ----------------------------------------------------------------------------------
VoElement Sent174(const CadHost::Sent* s) {
  VoElement e{};
  // A missing send or a block of another size leaves the record all zero, so the expectations of
  // non-zero fields fail instead of the copy running past the bytes.
  if (s && s->bytes.size() == sizeof e) std::memcpy(&e, s->bytes.data(), sizeof e);
  return e;
}

TEST_F(Recording, RubberBandRecords) {
  // The event window comes from the event loop.
  cad.host().Answer(2051, 512);
  EventRecord ev(0, nullptr);
  // Selection 0 has no callback bit, so the first code, 512, ends the wait at once. The call is
  // made only for the window it leaves behind; the log is cleared afterwards so that the counts
  // below hold rubber-band sends alone.
  VoGET_EVENT(ev.b);
  cad.host().ClearLog();
  const VoPoint3 p1{1, 2, 3}, p2{4, 5, 6};

  VoRUB_LINE(p1, p2);
  const CadHost::Sent* s = Last(2383);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->slots[9], kW);
  EXPECT_TRUE(s->named[13]);
  VoElement e = Sent174(s);
  EXPECT_EQ(Kind(e), 1);
  EXPECT_EQ(I16(e, VoE_COLOR), 3);
  EXPECT_EQ(F64(e, VoE_X1), 1.0);
  EXPECT_EQ(F64(e, VoE_Z1), 3.0);
  EXPECT_EQ(F64(e, VoE_Z2), 6.0);
  EXPECT_EQ(Messages(), (std::vector<unsigned>{2667, 2383}));
  EXPECT_EQ(cad.host().log()[0].w, 8u);
  EXPECT_FALSE(plat::ResolveAddress((uint32_t)s->slots[13])) << "the slot names nothing after the send";

  // This form is flat: the z of 3 is dropped, where VoRUB_LINE above kept it.
  VoRUB_INFLINE(p1, p2, 9);
  e = Sent174(Last(2383));
  EXPECT_EQ(F64(e, VoE_Z1), 0.0);
  EXPECT_EQ(F64(e, VoE_Y2), 5.0);
  EXPECT_EQ(I16(e, VoE_COLOR), 9);
  EXPECT_EQ(e.b[VoE_ATTR15], 15);
  EXPECT_EQ(e.b[VoE_ATTR16], 15);

  VoRUB_LINEATTR(p1, p2, 4);
  EXPECT_EQ(Sent174(Last(2383)).b[VoE_LTYPE], 4);
  EXPECT_EQ(Last(2383)->slots[4], 0);

  VoRUB_LINEADD(1, p1, p2);
  e = Sent174(Last(2383));
  EXPECT_EQ(F64(e, VoE_Z2), 0.0);
  EXPECT_EQ(Last(2383)->slots[4], 1);
  VoRUB_LINE(p1, p2);
  EXPECT_EQ(Last(2383)->slots[4], 1) << "the add mode stays";

  VoRUB_CIRC(p1, 7.5);
  e = Sent174(Last(2383));
  EXPECT_EQ(Kind(e), 3);
  EXPECT_EQ(F64(e, VoE_RADIUS), 7.5);
  // The angles come before the radius: 0.5 is the start, 1.5 the end and 2.5 the radius.
  VoRUB_ARC(p1, 0.5, 1.5, 2.5);
  e = Sent174(Last(2383));
  EXPECT_EQ(Kind(e), 4);
  EXPECT_EQ(F64(e, VoE_ARC_START), 0.5);
  EXPECT_EQ(F64(e, VoE_ARC_END), 1.5);
  EXPECT_EQ(F64(e, VoE_RADIUS), 2.5);
  EXPECT_EQ(I16(e, VoE_ARC_DIR), 0);

  VoRUB_CHAR(VoPoint3{10, 20, 30}, 77, 0, 1, 2, 3, 4, 1, 6, 0, 0);
  e = Sent174(Last(2383));
  EXPECT_EQ(Kind(e), 5);
  EXPECT_EQ(e.b[VoE_TEXT_CHARS], 0) << "no text";
  EXPECT_EQ(F64(e, VoE_TEXT_X), 10.0);
  EXPECT_EQ(F64(e, VoE_TEXT_Y), 20.0);
  EXPECT_EQ(I32(e, VoE_TEXT_VALUE), 77);
  EXPECT_EQ(I16(e, VoE_TEXT_FLAGS), 0x20 | 0x80);
  EXPECT_EQ(e.b[VoE_LTYPE], 6);
  EXPECT_EQ(F64(e, VoE_TEXT_L4), 2.0);

  // Page 5 and z 9 are set so that the changes made for sending show: the sent copy has page 0, z
  // 0 and factor 1, while the caller's record keeps its page.
  VoElement rec{};
  SetKind(rec, 1);
  SetPage(rec, 5);
  SetF64(rec, VoE_Z1, 9.0);
  VoRUB_ELEM(&rec);
  e = Sent174(Last(2383));
  EXPECT_EQ(Page(e), 0);
  EXPECT_EQ(F64(e, VoE_Z1), 0.0) << "flat drawing";
  EXPECT_EQ(F64(e, VoE_FACTOR1), 1.0);
  EXPECT_EQ(Page(rec), 5) << "the caller's record stays";
  VoRUB_ADDELEM(2, &rec);
  EXPECT_EQ(Last(2383)->slots[4], 2);

  cad.host().ClearLog();
  VoRUB_DSPALL(3);
  EXPECT_EQ(Messages(), (std::vector<unsigned>{2384}));
  EXPECT_EQ(Last(2384)->slots[4], 3);
  EXPECT_EQ(Last(2384)->slots[9], kW);

  cad.host().ClearLog();
  VoMoveWakuRub(p1, p2, 1.25, 2.5, 8, 9);
  // 2667 is sent twice here and slots 7 and 8 both name an address; a line, with slot 13 alone,
  // sends it once.
  EXPECT_EQ(Messages(), (std::vector<unsigned>{2667, 2667, 2385}));
  s = Last(2385);
  EXPECT_EQ(s->slots[4], 8);
  EXPECT_EQ(s->slots[12], 9);
  EXPECT_EQ(s->slots[9], kW);
  double x1, y2;
  // Slots are 4 bytes wide, so each coordinate fills two. The first point takes slots 15 to 20 and
  // the second starts at 21, which puts its y at 23.
  std::memcpy(&x1, &s->slots[15], 8);
  std::memcpy(&y2, &s->slots[23], 8);
  EXPECT_EQ(x1, 1.0);
  EXPECT_EQ(y2, 5.0);
  EXPECT_TRUE(s->named[7]);
  EXPECT_TRUE(s->named[8]);
}
}  // namespace
