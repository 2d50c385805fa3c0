// The command library against the stand-in's recording host: for each row of the message
// table the export sends exactly the listed messages with the listed wParam, lParam and
// slots (texts resolved through the slot handles), in order, and returns the row's result.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cadhost.h"
#include "halvoapi/halvoapi.h"
#include "plat/addrhandle.h"
#include "plat/msgbox.h"

namespace {
// Checks the library's exports by what reaches a recording window. A Row pairs a call with the
// messages it must send and the value it must return; Check clears the host's log, makes the call
// and compares the two. The host answers by a formula on message and wParam, so expected results
// can be worked out by hand. The library keeps its bound window and its records between calls,
// which makes the order of the rows part of the test. The tests after the table script single
// messages to cover binding, stale handles, copied-out texts and number formatting.
constexpr int32_t kW = 0x4321;  // the drawing window the host names

// One expected entry of the 32-bit record that a message carries at lParam. The text member picks
// the comparison: when set, the recorded slot must have named a string with that content and value
// is ignored; when null, the number in value is compared.
struct Slot {
  // Index into the record, counted in 32-bit slots and not in bytes. Check refuses an index beyond
  // the recorded slots before it reads one.
  int at;
  int32_t value = 0;
  const char* text = nullptr;  // the slot names this text
};
// One expected message. The number and wParam are compared for every entry, lParam just where
// checkL is set, and record entries just where slots lists them. A slot left out is not compared,
// so a rule about another slot needs its own entry.
struct Msg {
  unsigned msg;
  uintptr_t w;
  // Stays false for M and R. The address of a record inside the library is not known to the table,
  // so R looks at what the record holds instead of where it lies.
  bool checkL = false;
  intptr_t l = 0;
  std::vector<Slot> slots;
};
// Three shapes of expectation: M checks message and wParam, L adds the exact lParam, R adds
// entries of the record behind lParam. Members that an initializer leaves out keep their defaults,
// so M and L expect nothing of the slots.
Msg M(unsigned msg, uintptr_t w) { return {msg, w}; }
Msg L(unsigned msg, uintptr_t w, intptr_t l) { return {msg, w, true, l}; }
Msg R(unsigned msg, uintptr_t w, std::vector<Slot> slots) { return {msg, w, false, 0, std::move(slots)}; }
// V and T fill the two alternatives of Slot. T passes 0 as the number because Check does not look
// at it once a text is given.
Slot V(int at, int32_t v) { return {at, v}; }
Slot T(int at, const char* text) { return {at, 0, text}; }
// Slot 9 carries the drawing window in the records that need it. The number is the host's answer
// to 2429, so the rows using this entry list 2429 as the message sent before the record.
Slot Win() { return {9, kW}; }
// The answer encodes message and low wParam bits: 2667 with wParam 12 gives 26670 + (12 & 7) =
// 26674. It also exposes chained calls: VoCmdParaSave gets 26340 from 2634 and passes it on as the
// wParam of 2633, where 26340 & 7 is 4, so the row's result is 26334. wParams 8 apart give the
// same answer (2667 with 2 and with 10 both give 26672), which is why Check compares wParam as
// well.
intptr_t Answer(unsigned msg, uintptr_t w) { return (intptr_t)msg * 10 + (intptr_t)(w & 7); }

// One line of the table. An empty sends list is an expectation too: the call must stay silent, as
// VoDispLayout(2) does. The name appears in failure traces and is also matched by prefix in the
// test without a binding, so renaming a VoUSE3D row changes what that test expects.
struct Row {
  const char* name;
  // Deferred, so building the table runs nothing in the library. The log can then be cleared
  // directly before the call, and what it holds afterwards comes from this row.
  std::function<intptr_t()> call;
  std::vector<Msg> sends;
  intptr_t result;  // the answer of the last message unless the row gives another
};

// Binds the library to a fresh recording window for each test. The window is new each time, but
// the library's own records are not reset here, so a test must not assume that slots it did not
// write are zero unless an expectation covers it.
class HalvoTable : public ::testing::Test {
 protected:
  CadHostWindow cad{CadHost::kRecording};
  void SetUp() override {
    // Covers the messages that have no answer of their own; tests replace single messages with
    // Script or Answer and leave the others on the formula.
    cad.host().fallback = [](unsigned msg, uintptr_t w, intptr_t) { return Answer(msg, w); };
    // Without its own answer 2429 would return 24290 by the formula. The fixed handle makes the
    // window recognisable wherever the library copies it: in slot 9, in slot 89 of the raster
    // record, or as the lParam of 2538.
    cad.host().Answer(2429, kW);
    VoSetPara2(cad.hwnd(), nullptr);
  }
  // The binding lives in the library and outlasts the fixture object. It is dropped here while the
  // window of cad still exists, since members are destroyed after TearDown; otherwise the next
  // user of the library would start out bound to a window that is gone.
  void TearDown() override { VoSetPara2(nullptr, nullptr); }
  // Builds the table anew on each call, with expected pointers taken from this fixture's members.
  // The library's records carry on from whatever ran before.
  std::vector<Row> Rows();
  // The contents serve as labels: a slot text of "buf" or "buf2" shows which of the two buffers
  // was handed over. RzRst_GETDATA empties the first one, so later rows that look for a label use
  // the second.
  char buf_[32] = "buf";
  char buf2_[32] = "buf2";
  VoElement e_{};
  VoPoint3 p_{1, 2, 3};
  VoDRect rect_{};
  int32_t word_ = 0;
  double d_ = 0;
  // Runs one row and compares return value, number of messages, then the messages one by one in
  // sending order. The assertions that stop do so by leaving this method, so a broken row does not
  // keep the following rows from running and filling the records they share.
  void Check(const Row& row) {
    SCOPED_TRACE(row.name);
    // Drops what SetUp and earlier rows sent, so that the log holds this call's messages alone.
    cad.host().ClearLog();
    EXPECT_EQ(row.call(), row.result);
    const auto& log = cad.host().log();
    // Has to stop on a mismatch: the loop below indexes row.sends by the position in the log, and
    // a surplus message would read past the end of the expected list.
    ASSERT_EQ(log.size(), row.sends.size());
    for (size_t i = 0; i < log.size(); ++i) {
      const Msg& want = row.sends[i];
      // Adds the expected message number to the failure text, which tells the steps of a row with
      // several messages apart.
      SCOPED_TRACE(want.msg);
      EXPECT_EQ(log[i].msg, want.msg);
      EXPECT_EQ(log[i].w, want.w);
      // Compared where the row states a value: a plain number, or a pointer that the export hands
      // over directly. Direct pointers are matched by address, texts in slots by content.
      if (want.checkL) EXPECT_EQ(log[i].l, want.l);
      for (const Slot& s : want.slots) {
        // A message sent with a plain lParam has no recorded slots, or fewer than the row asks
        // for. Stopping here keeps the reads below inside the recorded record.
        ASSERT_LT((size_t)s.at, log[i].slots.size()) << "no record at lParam";
        if (s.text) {
          // The host notes during the send whether a slot resolved to an address and what text
          // stood there. Both must come from the log, because the handle in the slot no longer
          // resolves once the call has returned.
          EXPECT_TRUE(log[i].named[s.at]) << "slot " << s.at;
          EXPECT_EQ(log[i].texts[s.at], s.text) << "slot " << s.at;
        } else {
          // Numbers are compared as the signed 32-bit value of the slot, so handles and halves of
          // doubles are written in the table as plain integers.
          EXPECT_EQ(log[i].slots[s.at], s.value) << "slot " << s.at;
        }
      }
    }
  }
};

// The rows in order; rows that depend on slots an earlier row left say so.
std::vector<Row> HalvoTable::Rows() {
  // Three different texts, so that swapped arguments show as a wrong text in a slot. VoSetSysIni,
  // for instance, must put them in slots 2, 3 and 10 in this order.
  const char* A = "sec";
  const char* B = "key";
  const char* C = "val";
  char* buf = buf_;
  char* buf2 = buf2_;
  VoElement& e = e_;
  VoPoint3& p = p_;
  VoDRect& rect = rect_;
  int32_t& word = word_;
  double& d = d_;
  // For the exports that pass the caller's structure straight through, such as
  // VoCalcElmInputScaleDb2Inp. The full pointer travels in lParam there, while a slot has room for
  // a 32-bit handle only.
  const intptr_t ce = (intptr_t)&e, cp = (intptr_t)&p;
  // A made-up handle. The rows that use it expect the number to arrive unchanged, in slot 0 or as
  // lParam, and the messages themselves still go to the bound window.
  HWND other = (HWND)(uintptr_t)0x777;
  // The order of the entries is significant, so insert new ones with care for the slots they
  // overwrite. A double travels as two slots, low half first: 0.5 has the bits 3FE00000 00000000,
  // so VoSetEPS(0.5) leaves 0 in slot 15 and 0x3FE00000 in slot 16. An optional window query comes
  // before the record that uses its answer, and VoMARK_MAKE likewise passes the answer to 2428,
  // 24280, as the lParam of 2494.
  return {
      // system and settings
      {"VoSetSysIni", [&] { return VoSetSysIni(A, B, C); }, {R(2598, 0, {T(2, A), T(3, B), T(10, C)})}, 25980},
      {"VoGetSysIni", [&] { return VoGetSysIni(A, B, buf); }, {R(2569, 0, {T(2, A), T(3, B), T(10, "buf")})}, 25690},
      {"VoGetSysIniKey", [&] { return VoGetSysIniKey(B, A); }, {R(2572, 0, {T(3, B), T(2, A)})}, 25720},
      {"VoGetConfigPath", [&] { return VoGetConfigPath(buf, A); }, {R(2570, 0, {T(3, "buf"), T(2, A)})}, 25700},
      {"VoOpenFile", [&] { return VoOpenFile(A); }, {R(2571, 0, {T(2, A)})}, 25710},
      {"VoCloseFile", [&] { return VoCloseFile(A); }, {R(2597, 0, {T(2, A)})}, 25970},
      {"VoCmdParaGet", [&] { return VoCmdParaGet(A, 11, 22, buf); },
       {R(2632, 0, {T(2, A), V(0, 11), V(1, 22), T(3, "buf")})}, 26320},
      {"VoCmdParaSet", [&] { return VoCmdParaSet(A, 11, C); }, {R(2631, 0, {T(2, A), V(0, 11), T(3, C)})}, 26310},
      {"VoCmdParaSave passes 2634's answer", [&] { return VoCmdParaSave(); },
       {L(2634, 0, 0), L(2633, (uintptr_t)Answer(2634, 0), 0)}, Answer(2633, Answer(2634, 0))},
      {"VoCmdChange", [&] { return VoCmdChange(A); }, {L(2647, 0, (intptr_t)A)}, 26470},
      {"VoGetActiveFileName", [&] { return VoGetActiveFileName(buf); }, {L(2651, 0, (intptr_t)buf)}, 26510},
      {"VoSetActiveFileName", [&] { return VoSetActiveFileName(A); }, {L(2651, 1, (intptr_t)A)}, 26511},
      {"VoCompulsionSave", [&] { return VoCompulsionSave(5); }, {L(2650, 0, 5)}, 26500},
      {"VoExitCmd", [&] { return VoExitCmd(); }, {L(2044, 0, 0)}, 20440},
      {"VoLanguage", [&] { return VoLanguage(); }, {L(2649, 0, 0)}, 26490},
      {"VoGET_SYS_ATR", [&] { return VoGET_SYS_ATR(buf); }, {L(2049, 0, (intptr_t)buf)}, 20490},
      {"VoSET_SYS_ATR", [&] { return VoSET_SYS_ATR(buf); }, {L(2050, 1, (intptr_t)buf)}, 20501},
      {"VoGET_NUM", [&] { return VoGET_NUM(); }, {L(2542, 0, 0)}, 25420},
      {"VoGetSysColor", [&] { return VoGetSysColor(7); }, {L(2625, 0, 7)}, 26250},
      {"VoGetDrawColor", [&] { return VoGetDrawColor(7); }, {L(2625, 100, 7)}, Answer(2625, 100)},
      {"VoGetAtSysColor", [&] { return VoGetAtSysColor(7); }, {L(2546, 0, 7)}, 25460},
      {"VoGetActiveCadWnd", [&] { return (intptr_t)VoGetActiveCadWnd(); }, {L(2429, 0, 0)}, kW},
      {"VoGetMsgDB", [&] { return (intptr_t)VoGetMsgDB(5512); }, {L(2547, 0, 5512)}, 25470},
      {"VoDSP_MSG", [&] { return VoDSP_MSG(A); }, {L(2054, 0, (intptr_t)A)}, 20540},
      {"VoLayerMoveFg", [&] { return VoLayerMoveFg(3); }, {L(2639, 0, 3)}, 26390},
      {"VoUSE3D(5)", [&] { return VoUSE3D(5); }, {L(2668, 1, 0)}, 1},
      {"VoUSE3D(0)", [&] { return VoUSE3D(0); }, {L(2668, 0, 0)}, 1},
      {"VoTermSclFg", [&] { return VoTermSclFg(1); }, {}, 1},
      {"VoPageManual", [&] { return VoPageManual(); }, {}, 1},
      {"VoSpaceManual", [&] { return VoSpaceManual(); }, {}, 1},
      // unit conversion
      {"VoInputScaleModeOn", [&] { return VoInputScaleModeOn(); }, {L(2667, 1, 0)}, 26671},
      {"VoInputScaleModeOff", [&] { return VoInputScaleModeOff(); }, {L(2667, 2, 0)}, 26672},
      {"VoInputScaleModeChk", [&] { return VoInputScaleModeChk(); }, {L(2667, 3, 0)}, 26673},
      {"VoCalcElmInputScaleDb2Inp", [&] { return VoCalcElmInputScaleDb2Inp(&e); }, {L(2667, 6, ce)}, 26676},
      {"VoCalcPosInputScaleDb2Inp", [&] { return VoCalcPosInputScaleDb2Inp(&p); }, {L(2667, 7, cp)}, 26677},
      {"VoCalcElmInputScaleInp2Db", [&] { return VoCalcElmInputScaleInp2Db(&e); }, {L(2667, 8, ce)}, 26670},
      {"VoCalcPosInputScaleInp2Db", [&] { return VoCalcPosInputScaleInp2Db(&p); }, {L(2667, 9, cp)}, 26671},
      {"VoInputScaleModeSleep", [&] { return VoInputScaleModeSleep(); }, {L(2667, 10, 0)}, 26672},
      {"VoInputScaleModeWakeup", [&] { return VoInputScaleModeWakeup(); }, {L(2667, 11, 0)}, 26673},
      {"VoCalcElmInputScaleInp2DbByWnd", [&] { return VoCalcElmInputScaleInp2DbByWnd(other, &e); },
       {R(2667, 12, {V(0, 0x777), T(1, "")})}, 26674},
      {"VoCalcElmInputScaleDb2InpByWnd", [&] { return VoCalcElmInputScaleDb2InpByWnd(other, &e); },
       {R(2667, 13, {V(0, 0x777), T(1, "")})}, 26675},
      {"VoEnableDrawScale", [&] { return VoEnableDrawScale(1); }, {L(2667, 20, 1)}, 26674},
      // elements
      {"VoDEL_ELEMENT", [&] { return VoDEL_ELEMENT(11, 22); }, {L(2429, 0, 0), R(2325, 0, {Win(), V(10, 11), V(11, 22)})}, 23250},
      {"VoDEL_ALL", [&] { return VoDEL_ALL(); }, {L(2327, 0, 0)}, 23270},
      {"VoGET_MEMOELEMENT", [&] { return VoGET_MEMOELEMENT(11, 22, &e); },
       {M(2429, 0), R(2654, 0, {Win(), V(10, 11), V(11, 22), T(13, "")})}, 26540},
      {"VoCOPY_ELMS", [&] { return VoCOPY_ELMS(44); }, {L(2500, 0, 44)}, 25000},
      {"VoMOVE_ELMS", [&] { return VoMOVE_ELMS(44); }, {L(2501, 0, 44)}, 25010},
      {"VoDEL_ELMS", [&] { return VoDEL_ELMS(44); }, {L(2502, 0, 44)}, 25020},
      {"VoTRANS_ELMS", [&] { return VoTRANS_ELMS(44, 3); }, {L(33868, 3, 44)}, Answer(33868, 3)},
      {"VoLAYCOPY_ELMS", [&] { return VoLAYCOPY_ELMS(44, 5); }, {R(2520, 0, {V(12, 44), V(27, 5)})}, 25200},
      {"VoPAGECOPY_ELMS", [&] { return VoPAGECOPY_ELMS(44, 5, 6, 7); },
       {R(2520, 1, {V(12, 44), V(27, 5), V(28, 6), V(29, 7)})}, 25201},
      {"VoLAYMOVE_ELMS keeps 28 and 29", [&] { return VoLAYMOVE_ELMS(45, 8); },
       {R(2521, 0, {V(12, 45), V(27, 8), V(28, 6), V(29, 7)})}, 25210},
      {"VoPAGEMOVE_ELMS", [&] { return VoPAGEMOVE_ELMS(44, 5, 6, 7); },
       {R(2521, 1, {V(12, 44), V(27, 5), V(28, 6), V(29, 7)})}, 25211},
      {"VoCPY_ALLATTR", [&] { return VoCPY_ALLATTR(11, 22); }, {R(2657, 25, {V(27, 11), V(28, 22)})}, 26571},
      // groups
      {"VoGET_FGRPMEMBER", [&] { return VoGET_FGRPMEMBER(11); }, {M(2429, 0), R(2343, 0, {Win(), V(10, 11)})}, 23430},
      {"VoGET_FGRPHEADER", [&] { return VoGET_FGRPHEADER(11); }, {M(2429, 0), R(2340, 0, {Win(), V(10, 11)})}, 23400},
      {"VoGET_FGRPHEADER(0)", [&] { return VoGET_FGRPHEADER(0); }, {}, 0},
      {"VoRESV_FGRP", [&] { return VoRESV_FGRP(11); },
       {M(2429, 0), R(2339, 0, {Win(), V(11, 0), V(12, 0), V(13, 11)})}, 23390},
      {"VoRESV_GGRP", [&] { return VoRESV_GGRP(11); }, {M(2429, 0), R(2608, 0, {Win(), V(13, 11)})}, 26080},
      {"VoGET_NEXTMEMBER", [&] { return VoGET_NEXTMEMBER(11); },
       {M(2429, 0), R(2621, 0, {V(4, 1), Win(), V(11, 0), V(12, 0), V(13, 11)})}, 26210},
      // display and highlight
      {"VoDSP_ALL", [&] { return VoDSP_ALL(); }, {L(2374, 0, 0)}, 23740},
      {"VoDSP_ONE", [&] { return VoDSP_ONE(11, 22); }, {M(2429, 0), R(2326, 0, {Win(), V(10, 11), V(11, 22)})}, 23260},
      {"VoDSP_ONECOL", [&] { return VoDSP_ONECOL(11, 3); },
       {M(2429, 0), R(2341, 0, {V(4, 3), Win(), V(10, 11), V(11, 0)})}, 23410},
      {"VoDSP_MARKCOL", [&] { return VoDSP_MARKCOL(44, 3); }, {M(2429, 0), R(2638, 0, {V(4, 3), Win(), V(10, 44)})}, 26380},
      {"VoSET_HILIGHT_COL(-1, 7)", [&] { return VoSET_HILIGHT_COL(-1, 7); }, {L(2519, 0, 514)}, 25190},
      {"VoSET_HILIGHT_COL(0, 7)", [&] { return VoSET_HILIGHT_COL(0, 7); }, {L(2519, 0, 0)}, 25190},
      {"VoSET_HILIGHT_COL(3, 2)", [&] { return VoSET_HILIGHT_COL(3, 2); }, {L(2519, 0, 517)}, 25190},
      {"VoDSP_HILIGHT_ON", [&] { return VoDSP_HILIGHT_ON(44); }, {L(2375, 0, 44)}, 23750},
      {"VoDSP_HILIGHT_OFF", [&] { return VoDSP_HILIGHT_OFF(44); }, {L(2376, 0, 44)}, 23760},
      {"VoDSP_HILIGHT_MON", [&] { return VoDSP_HILIGHT_MON(44); }, {L(2503, 1, 44), L(2379, 0, 44)}, 23790},
      {"VoDSP_HILIGHT_MOFF", [&] { return VoDSP_HILIGHT_MOFF(44); }, {L(2503, 0, 44), L(2380, 0, 44)}, 23800},
      {"VoDSP_HILIGHT_CLEAR", [&] { return VoDSP_HILIGHT_CLEAR(); }, {L(2377, 0, 0)}, 23770},
      {"VoDispLayout(0)", [&] { return VoDispLayout(0); }, {M(2589, 0)}, 25890},
      {"VoDispLayout(1)", [&] { return VoDispLayout(1); }, {M(2588, 0)}, 25880},
      {"VoDispLayout(2)", [&] { return VoDispLayout(2); }, {}, 0},
      {"VoGetClipRect", [&] { return VoGetClipRect(&rect); }, {L(2615, 1, (intptr_t)&rect)}, 26151},
      // tags and searches
      {"VoGET_TAGVALUE", [&] { return VoGET_TAGVALUE(11); }, {L(2329, 8, 11)}, 23290},
      {"VoGET_EXTTAGVALUE", [&] { return VoGET_EXTTAGVALUE(11, 3); }, {L(2329, 3, 11)}, 23293},
      {"VoSET_TAGVALUE", [&] { return VoSET_TAGVALUE(11, C); }, {R(2330, 8, {V(27, 11), T(28, C)})}, 23300},
      {"VoSET_EXTTAGVALUE", [&] { return VoSET_EXTTAGVALUE(11, 3, C); }, {R(2330, 3, {V(27, 11), T(28, C)})}, 23303},
      {"VoGET_FTAGSTR", [&] { return VoGET_FTAGSTR(11, buf); }, {R(2585, 0, {V(10, 11), T(2, "buf")})}, 25850},
      {"VoSET_FTAGSTR", [&] { return VoSET_FTAGSTR(11, C); }, {R(2586, 0, {V(10, 11), T(2, C)})}, 25860},
      {"VoGET_EXBUF", [&] { return VoGET_EXBUF(3, buf); }, {L(2616, 3, (intptr_t)buf)}, 26163},
      {"VoSET_EXBUF", [&] { return VoSET_EXBUF(3, buf); }, {L(2617, 3, (intptr_t)buf)}, 26173},
      {"VoSET_SERCHMASK", [&] { return VoSET_SERCHMASK(buf); }, {L(2227, 0, (intptr_t)buf)}, 22270},
      {"VoGET_SERCHMASK", [&] { return VoGET_SERCHMASK(buf); }, {L(2228, 0, (intptr_t)buf)}, 22280},
      {"VoSERCH_TAGSTR", [&] { return VoSERCH_TAGSTR(A, 5); }, {M(2429, 0), R(2229, 0, {T(2, A), V(3, 5), Win(), V(11, 0)})}, 22290},
      {"VoSERCH_TAGELM", [&] { return VoSERCH_TAGELM(11, 22); }, {L(2225, 0, 22), L(2224, 0, 11)}, 22240},
      {"VoSERCH_TAGFGRP", [&] { return VoSERCH_TAGFGRP(11, 22); }, {L(2225, 0, 22), L(2224, 1, 11)}, 22241},
      // mark sets
      {"VoMARK_MAKE", [&] { return VoMARK_MAKE(); }, {L(2428, 0, 0), L(2494, 0, Answer(2428, 0))}, 24940},
      {"RzExtrMakeMark", [&] { return RzExtrMakeMark(9); }, {L(2494, 0, 9)}, 24940},
      {"VoMARK_FREE", [&] { return VoMARK_FREE(44); }, {L(2495, 0, 44)}, 24950},
      {"VoCOUNT_MARKINDEX", [&] { return VoCOUNT_MARKINDEX(44); }, {L(2493, 0, 44)}, 24930},
      {"VoGET_MARKINDEX", [&] { return VoGET_MARKINDEX(44, 11); }, {R(2498, 0, {V(27, 44), V(28, 11)})}, 24980},
      {"VoSET_MARKEXTR", [&] { return VoSET_MARKEXTR(44, 11); }, {R(2496, 0, {V(27, 44), V(28, 11)})}, 24960},
      {"VoGET_MARKEXTR", [&] { return VoGET_MARKEXTR(44, 0); }, {R(2648, 0, {V(27, 44), V(28, 0)})}, 26480},
      {"VoDEL_MARKEXTR", [&] { return VoDEL_MARKEXTR(44, 11); }, {R(2497, 0, {V(27, 44), V(28, 11)})}, 24970},
      {"VoMARK_CHECK", [&] { return VoMARK_CHECK(44, 11); }, {R(2492, 0, {V(10, 11), V(11, 44)})}, 24920},
      {"VoMARK_CEHCK", [&] { return VoMARK_CEHCK(44, 11); }, {R(2492, 0, {V(10, 11), V(11, 44)})}, 24920},
      {"VoGET_SYSTEMMARK", [&] { return VoGET_SYSTEMMARK(); }, {L(2605, 0, 0)}, 26050},
      {"VoSET_MARKPAGE", [&] { return VoSET_MARKPAGE(44, 6); }, {R(2657, 12, {V(1, 6), V(27, 44)})}, 26574},
      // database, layers, undo
      {"VoMAKE_DB", [&] { return VoMAKE_DB(); }, {L(2539, 0, 0)}, 25390},
      {"VoINIT_DB", [&] { return VoINIT_DB(9); }, {L(2540, 0, 9)}, 25400},
      {"VoDEL_DB", [&] { return VoDEL_DB(9); }, {L(2541, 0, 9)}, 25410},
      {"VoGET_NOWDB", [&] { return VoGET_NOWDB(); }, {L(2429, 0, 0), L(2538, 0, kW)}, 25380},
      {"VoLOCK_DB", [&] { return VoLOCK_DB(); }, {L(2526, 0, 0)}, 25260},
      {"VoUNLOCK_DB", [&] { return VoUNLOCK_DB(); }, {L(2527, 0, 0)}, 25270},
      {"VoGET_DB_LAY", [&] { return VoGET_DB_LAY(buf); }, {L(2537, 0, (intptr_t)buf)}, 25370},
      {"VoSET_DB_LAY", [&] { return VoSET_DB_LAY(buf); }, {L(2536, 0, (intptr_t)buf)}, 25360},
      {"VoLAYER_CHK", [&] { return VoLAYER_CHK(5); }, {L(2622, 0, 5)}, 26220},
      {"VoLAYER_PAGECHK(0, 5)", [&] { return VoLAYER_PAGECHK(0, 5); }, {L(2622, 1, 5)}, 26221},
      {"VoGetLayName", [&] { return VoGetLayName(5, buf, buf2); }, {R(2636, 0, {V(27, 5), T(2, "buf"), T(3, "buf2")})}, 26360},
      {"VoLayNamePtr", [&] { return (intptr_t)VoLayNamePtr(5); }, {R(2636, 1, {V(27, 5)})}, 26361},
      {"VoSetLayName", [&] { return VoSetLayName(5, A, B); }, {R(2637, 0, {V(27, 5), T(2, A), T(3, B)})}, 26370},
      {"VoBREAK_UNDO", [&] { return VoBREAK_UNDO(); }, {L(2514, 0, 0)}, 25140},
      {"VoSTART_UNDO", [&] { return VoSTART_UNDO(); }, {L(2612, 0, 0)}, 26120},
      {"VoSTOP_UNDO", [&] { return VoSTOP_UNDO(); }, {L(2611, 0, 0)}, 26110},
      {"VoSLEEP_UNDO", [&] { return VoSLEEP_UNDO(); }, {L(2645, 0, 1)}, 26450},
      {"VoWAKEUP_UNDO", [&] { return VoWAKEUP_UNDO(); }, {L(2645, 0, 0)}, 26450},
      {"VoCKEAR_UNDO", [&] { return VoCKEAR_UNDO(3); }, {L(2574, 0, 3)}, 25740},
      {"VoUNDOKEY", [&] { return VoUNDOKEY(3); }, {L(2522, 1, 3)}, 25221},
      // numeric settings
      {"VoGetDigit", [&] { return VoGetDigit(&word); }, {M(2429, 0), R(2619, 0, {V(4, 5), T(5, ""), Win()})}, 26190},
      {"VoSetDigit", [&] { return VoSetDigit(4); }, {M(2429, 0), R(2619, 0, {V(4, 6), V(1, 4), Win()})}, 26190},
      {"VoGetZero", [&] { return VoGetZero(); }, {M(2429, 0), R(2619, 0, {V(4, 7), Win()})}, 26190},
      {"VoSetZero", [&] { return VoSetZero(1); }, {M(2429, 0), R(2619, 0, {V(4, 8), V(1, 1)})}, 26190},
      {"VoGetEPS", [&] { return VoGetEPS(&d); }, {M(2429, 0), R(2619, 0, {V(4, 1), T(7, "")})}, 26190},
      {"VoSetEPS(0.5)", [&] { return VoSetEPS(0.5); }, {M(2429, 0), R(2619, 0, {V(4, 2), V(15, 0), V(16, 0x3FE00000)})}, 26190},
      {"VoSetMaxVal(2.0)", [&] { return VoSetMaxVal(2.0); }, {M(2429, 0), R(2619, 0, {V(4, 10), V(16, 0x40000000)})}, 26190},
      {"VoLayerSplit", [&] { return VoLayerSplit(3); }, {M(2429, 0), R(2624, 0, {V(4, 3), Win()})}, 26240},
      {"VoSetZumenFg", [&] { return VoSetZumenFg(3); }, {M(2429, 0), R(2629, 0, {V(4, 3), Win()})}, 26290},
      // DDE
      {"VoDDE_EXECUTE", [&] { return VoDDE_EXECUTE(A); }, {L(2478, 0, (intptr_t)A)}, 24780},
      {"VoDDE_NEWADD", [&] { return VoDDE_NEWADD(11, A, B); },
       {M(2429, 0), R(2564, 0, {Win(), V(11, 0), V(10, 11), T(2, A), T(3, B)})}, 25640},
      {"VoDDE_READDATA", [&] { return VoDDE_READDATA(11, 2, buf, buf2); },
       {M(2429, 0), R(2565, 0, {V(10, 11), V(4, 2), T(2, "buf"), T(3, "buf2")})}, 25650},
      {"VoDDE_GETNUM", [&] { return VoDDE_GETNUM(11); }, {M(2429, 0), R(2566, 0, {V(10, 11), Win()})}, 25660},
      {"VoDDE_T_DISCONNECT", [&] { return VoDDE_T_DISCONNECT(); }, {L(2594, 0, 0)}, 25940},
      // pages
      {"VoSetCurrentPage", [&] { return VoSetCurrentPage(6); }, {R(2657, 1, {V(1, 6)})}, 26571},
      {"VoDspView keeps slot 1", [&] { return VoDspView(3); }, {R(2657, 15, {V(1, 6), V(10, 3)})}, 26577},
      {"VoAddPage", [&] { return VoAddPage(6, 7); }, {R(2657, 5, {V(1, 6), V(10, 7)})}, 26575},
      {"VoGET_DB_PAGEHEAD", [&] { return VoGET_DB_PAGEHEAD(6, buf); }, {R(2657, 8, {V(1, 6), T(2, "buf")})}, 26570},
      {"VoDspPaper clears the record", [&] { return VoDspPaper(); }, {R(2657, 10, {V(1, 0), V(2, 0), V(10, 0)})}, 26572},
      {"VoGetCurrentPage", [&] { return VoGetCurrentPage(); }, {L(2657, 0, 0)}, 26570},
      {"VoGetSpace", [&] { return VoGetSpace(); }, {L(2657, 16, 0)}, 26570},
      {"VoSetCurrentWnd", [&] { return VoSetCurrentWnd(other); }, {L(2657, 24, 0x777)}, 26570},
      {"VoGetUpPageID", [&] { return VoGetUpPageID(6); }, {L(2657, 28, 6)}, 26574},
      // parameter box, questions
      {"VoINIT_PBOX", [&] { return VoINIT_PBOX(1, 2, 3); }, {R(2508, 0, {V(27, 1), V(28, 2), V(29, 3)})}, 25080},
      {"VoGET_PBOX_EDIT", [&] { return VoGET_PBOX_EDIT(1, 2, buf); },
       {R(2554, 0, {V(0, 1), V(27, 1), V(1, 2), V(28, 2), T(2, "buf"), T(29, "buf")})}, 25540},
      {"VoSET_PBOX_COMBO", [&] { return VoSET_PBOX_COMBO(1, 2, C); }, {R(2627, 0, {V(0, 1), V(1, 2), T(2, C), T(29, C)})}, 26270},
      {"VoGET_PBOX_RBTN keeps 27-34", [&] { return VoGET_PBOX_RBTN(4, 5, 6); },
       {R(2556, 0, {V(0, 4), V(1, 5), V(5, 6), V(4, 0), V(27, 1), V(28, 2)})}, 25560},
      {"VoSET_PBOX_CBOX", [&] { return VoSET_PBOX_CBOX(4, 5, 6); }, {R(2557, 0, {V(4, 1), V(5, 6)})}, 25570},
      {"VoON_PBOX_PARTS", [&] { return VoON_PBOX_PARTS(4, 5); }, {R(2562, 0, {V(0, 4), V(1, 5), V(4, 1)})}, 25620},
      {"VoPBOX_COL", [&] { return VoPBOX_COL(4, 5, 6, 7); }, {R(2563, 0, {V(4, 6), V(10, 7)})}, 25630},
      {"VoSET_KEY2", [&] { return VoSET_KEY2(1, 2, 3); }, {R(2618, 0, {V(0, 1), V(1, 2), V(2, 3), V(4, 1)})}, 26180},
      {"VoSET_NUMDLG", [&] { return VoSET_NUMDLG(1, 2, 3, 4); }, {R(2646, 0, {V(2, 3), V(10, 4), V(4, 1)})}, 26460},
      {"VoYN", [&] { return VoYN(A, 99, 3); }, {R(2544, 0, {T(27, A), V(28, 3)})}, 25440},
      {"VoYNC", [&] { return VoYNC(A, 99, 3); }, {R(2545, 0, {T(27, A), V(28, 3)})}, 25450},
      // right-button menu
      {"VoRMENU_INIT", [&] { return VoRMENU_INIT(); }, {R(2599, 0, {V(2, 0), V(10, 0)})}, 25990},
      {"VoRMENU_MODE_OFF", [&] { return VoRMENU_MODE_OFF(); }, {L(2600, 0, 1)}, 26000},
      {"VoRMENU_ADDSTRING", [&] { return VoRMENU_ADDSTRING(7, A); }, {R(2601, 0, {V(10, 1), V(11, 7), T(2, A)})}, 26010},
      {"VoRMENU_BREAK", [&] { return VoRMENU_BREAK(); }, {R(2601, 0, {V(10, 4)})}, 26010},
      {"VoRMENU_RET", [&] { return VoRMENU_RET(9); }, {L(2613, 0, 1)}, 26130},
      // raster
      {"RzRst_ADDRSTR before any", [&] { return RzRst_ADDRSTR(A, 2, 3); }, {R(2610, 0, {V(0, 1), T(68, A), V(66, 2), V(87, 3), V(89, 0)})}, 26100},
      {"RzRst_CHKRSTR", [&] { return RzRst_CHKRSTR(); }, {M(2429, 0), R(2610, 0, {V(0, 5), V(89, kW)})}, 26100},
      {"RzRst_ADDRSTR with the stale slot 89", [&] { return RzRst_ADDRSTR(A, 2, 3); }, {R(2610, 0, {V(0, 1), V(89, kW)})}, 26100},
      {"RzRst_GETDATA", [&] { return RzRst_GETDATA(1, 2, 3, 4, 5, 6, buf, 7, 8); },
       {M(2429, 0), R(2610, 0, {V(0, 8), V(67, 1), V(77, 2), V(80, 5), V(88, 6), T(68, ""), V(66, 7), V(87, 8)})}, 26100},  // clears buf
      {"RzRst_DELRSTR", [&] { return RzRst_DELRSTR(A); }, {M(2429, 0), R(2610, 0, {V(0, 2), T(68, A), V(89, kW)})}, 26100},
      {"RzRst_DSPRATR", [&] { return RzRst_DSPRATR(); }, {M(2429, 0), R(2610, 0, {V(0, 6), V(89, kW)})}, 26100},
      {"RzRst_SYSINFO", [&] { return RzRst_SYSINFO(4); }, {M(2429, 0), R(2610, 0, {V(0, 7), V(88, 4)})}, 26100},
      {"RzGetActualRstrRange", [&] { return RzGetActualRstrRange(4, 5); }, {M(2429, 0), R(2610, 0, {V(0, 9), V(87, 4), V(88, 5)})}, 26100},
      {"RzDrawToRstr", [&] { return RzDrawToRstr(4); }, {M(2429, 0), R(2610, 0, {V(0, 10), V(87, 4)})}, 26100},
      {"RzRstrToDraw", [&] { return RzRstrToDraw(4); }, {M(2429, 0), R(2610, 0, {V(0, 11), V(87, 4)})}, 26100},
      {"RzRst_ExpandRstrData", [&] { return RzRst_ExpandRstrData(buf); }, {M(2429, 0), R(2610, 0, {V(0, 12), T(68, "")})}, 26100},
      {"RzRst_CompressRstrData", [&] { return RzRst_CompressRstrData(buf2, &word); },
       {M(2429, 0), R(2610, 0, {V(0, 13), T(68, "buf2"), V(88, 0), V(89, kW)})}, 26100},
      // the rest of the rows, family by family
      {"VoGetInputScaleDb2Inp", [&] { return (intptr_t)VoGetInputScaleDb2Inp(); }, {M(2667, 4)}, 0},
      {"VoGetInputScaleInp2Db", [&] { return (intptr_t)VoGetInputScaleInp2Db(); }, {M(2667, 5)}, 0},
      {"VoPageAuto", [&] { return VoPageAuto(); }, {}, 1},
      {"VoSpaceAuto", [&] { return VoSpaceAuto(); }, {}, 1},
      {"VoGET_FIRSTMEMBER", [&] { return VoGET_FIRSTMEMBER(12); }, {M(2429, 0), R(2621, 0, {V(4, 1), V(13, 12)})}, 26210},
      {"VoSET_MARKINDEX", [&] { return VoSET_MARKINDEX(44, 12); }, {R(2496, 0, {V(27, 44), V(28, 12)})}, 24960},
      {"VoDEL_MARKINDEX", [&] { return VoDEL_MARKINDEX(44, 12); }, {R(2497, 0, {V(27, 44), V(28, 12)})}, 24970},
      {"VoCLEAR_UNDO", [&] { return VoCLEAR_UNDO(3); }, {L(2574, 0, 3)}, 25740},
      {"VoGetEPSANGLE", [&] { return VoGetEPSANGLE(&d); }, {M(2429, 0), R(2619, 0, {V(4, 3), T(7, "")})}, 26190},
      {"VoSetEPSANGLE(2.0)", [&] { return VoSetEPSANGLE(2.0); }, {M(2429, 0), R(2619, 0, {V(4, 4), V(15, 0), V(16, 0x40000000)})}, 26190},
      {"VoGetMaxVal", [&] { return VoGetMaxVal(&d); }, {M(2429, 0), R(2619, 0, {V(4, 9), T(7, "")})}, 26190},
      {"VoDDE_CINIT", [&] { return VoDDE_CINIT(A); }, {L(2479, 0, (intptr_t)A)}, 24790},
      {"VoDDE_CEXIT", [&] { return VoDDE_CEXIT(); }, {L(2480, 0, 0)}, 24800},
      {"VoDDE_CONNECT", [&] { return VoDDE_CONNECT(); }, {L(2476, 0, 0)}, 24760},
      {"VoDDE_DISCONNECT", [&] { return VoDDE_DISCONNECT(); }, {L(2477, 0, 0)}, 24770},
      {"VoDDE_UPDATEDATA", [&] { return VoDDE_UPDATEDATA(11, 2, A, B); },
       {M(2429, 0), R(2567, 0, {V(10, 11), V(4, 2), T(2, A), T(3, B), V(11, 0)})}, 25670},
      {"VoDDE_DELDATA", [&] { return VoDDE_DELDATA(11); }, {M(2429, 0), R(2568, 0, {V(10, 11), Win()})}, 25680},
      {"VoDDE_T_CONNECT", [&] { return VoDDE_T_CONNECT(A); }, {L(2593, 0, (intptr_t)A)}, 25930},
      {"VoDDE_T_EXEC", [&] { return VoDDE_T_EXEC(A); }, {L(2595, 0, (intptr_t)A)}, 25950},
      {"VoUsePage", [&] { return VoUsePage(6); }, {L(2657, 4, 6)}, 26574},
      {"VoGET_DB_PAGELAY", [&] { return VoGET_DB_PAGELAY(6, buf2); }, {R(2657, 6, {V(1, 6), T(2, "buf2")})}, 26576},
      {"VoSET_DB_PAGELAY", [&] { return VoSET_DB_PAGELAY(7, buf2); }, {R(2657, 7, {V(1, 7), T(2, "buf2")})}, 26577},
      {"VoSET_DB_PAGEHEAD", [&] { return VoSET_DB_PAGEHEAD(7, buf2); }, {R(2657, 9, {V(1, 7), T(2, "buf2")})}, 26571},
      {"VoGetPageLv", [&] { return VoGetPageLv(8); }, {R(2657, 13, {V(1, 8)})}, 26575},
      {"VoGetDownNextPage", [&] { return VoGetDownNextPage(8, 9); }, {R(2657, 14, {V(1, 8), V(27, 9)})}, 26576},
      {"VoGetPageSpace", [&] { return VoGetPageSpace(8); }, {R(2657, 17, {V(1, 8)})}, 26571},
      {"VoSetTransFg", [&] { return VoSetTransFg(1); }, {L(2657, 21, 1)}, 26575},
      {"VoChkExtrZumenPage", [&] { return VoChkExtrZumenPage(8); }, {R(2657, 23, {V(1, 8)})}, 26577},
      {"VoDspModel", [&] { return VoDspModel(); }, {R(2657, 11, {V(1, 0), V(27, 0)})}, 26573},
      {"VoGetNextPageID", [&] { return VoGetNextPageID(8); }, {L(2657, 27, 8)}, 26573},
      {"VoMAKE_PBOX", [&] { return VoMAKE_PBOX(3); }, {L(2504, 0, 3)}, 25040},
      {"VoDEL_PBOX", [&] { return VoDEL_PBOX(3); }, {L(2505, 0, 3)}, 25050},
      {"VoSET_PBOX_EDIT", [&] { return VoSET_PBOX_EDIT(1, 2, C); }, {R(2561, 0, {V(0, 1), V(28, 2), T(2, C), T(29, C)})}, 25610},
      {"VoGET_PBOX_COMBO", [&] { return VoGET_PBOX_COMBO(1, 2, buf2); }, {R(2626, 0, {V(27, 1), V(1, 2), T(2, "buf2")})}, 26260},
      {"VoSET_PBOX_RBTN", [&] { return VoSET_PBOX_RBTN(4, 5, 6); }, {R(2556, 0, {V(0, 4), V(1, 5), V(5, 6), V(4, 1)})}, 25560},
      {"VoGET_PBOX_CBOX", [&] { return VoGET_PBOX_CBOX(4, 5, 6); }, {R(2557, 0, {V(4, 0), V(5, 6)})}, 25570},
      {"VoGET_PBOX_LIST", [&] { return VoGET_PBOX_LIST(4, 5, 6); }, {R(2558, 0, {V(0, 4), V(4, 0), V(5, 6)})}, 25580},
      {"VoSET_PBOX_LIST", [&] { return VoSET_PBOX_LIST(4, 5, 6); }, {R(2558, 0, {V(4, 1), V(5, 6)})}, 25580},
      {"VoOFF_PBOX_PARTS", [&] { return VoOFF_PBOX_PARTS(4, 5); }, {R(2562, 0, {V(0, 4), V(1, 5), V(4, 0)})}, 25620},
      {"VoSETFOCUS", [&] { return VoSETFOCUS(4, 5); }, {R(2591, 0, {V(0, 4), V(1, 5)})}, 25910},
      {"VoSET_KEY", [&] { return VoSET_KEY(1, 2, 3); }, {R(2618, 0, {V(0, 1), V(1, 2), V(2, 3), V(4, 1)})}, 26180},
      {"VoRMENU_MODE_ON", [&] { return VoRMENU_MODE_ON(); }, {L(2600, 0, 1)}, 26000},
      {"VoRMENU_SEPARATOR", [&] { return VoRMENU_SEPARATOR(); }, {R(2601, 0, {V(10, 2), V(11, 0), V(2, 0)})}, 26010},
      {"VoRMENU_SETMSK", [&] { return VoRMENU_SETMSK(6); }, {L(2623, 0, 6)}, 26230},
      {"VoRMENU_RET(0)", [&] { return VoRMENU_RET(0); }, {L(2613, 0, 0)}, 26130},
  };
}

// Runs the table from top to bottom against the bound window. VoPAGECOPY_ELMS leaves 6 and 7 in
// slots 28 and 29, and VoLAYMOVE_ELMS, which sets neither, must still send them. RzRst_ADDRSTR
// stands on both sides of RzRst_CHKRSTR: slot 89 is 0 the first time and holds the window the
// second time. Sorting the rows or running one alone would break such expectations.
TEST_F(HalvoTable, EveryRowSendsItsMessages) {
  for (const Row& row : Rows()) Check(row);
}

// Before binding every row returns 0 without sending, or its fixed result; its library
// flags and persistent records still change.
TEST_F(HalvoTable, BeforeBindingRowsAnswerZeroOrTheirFixedValue) {
  // Takes back the binding that SetUp made. The window and its log stay alive, so a message that
  // still went out would be seen.
  VoSetPara2(nullptr, nullptr);
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    cad.host().ClearLog();
    // Two kinds of row keep their result without a window: those that send nothing even when
    // bound, and the VoUSE3D rows, which send a message but return 1 whatever the host answers.
    // rfind with position 0 tests for a prefix, so it catches both VoUSE3D(5) and VoUSE3D(0).
    const bool fixed = row.sends.empty() || std::string(row.name).rfind("VoUSE3D", 0) == 0;
    EXPECT_EQ(row.call(), fixed ? row.result : 0);
    // Rows that ask for the drawing window first must skip that query too, so the log is empty and
    // not merely free of records.
    EXPECT_TRUE(cad.host().log().empty());
  }
}

// Pins how long a text handle lives: it resolves while the message is being handled and no longer
// afterwards. A receiver therefore has to copy the text during the message, as the recording host
// does for its log.
TEST_F(HalvoTable, AfterASendTheSlotHandlesNameNothing) {
  char text[] = "left behind";
  VoSetSysIni(text, text, text);
  const auto& sent = cad.host().log().back();
  // The log keeps a copy of the whole record, 35 slots for this family. The size is asserted first
  // because the checks below index into it.
  ASSERT_EQ(sent.slots.size(), 35u);
  EXPECT_TRUE(sent.named[2]);
  // The number in slot 2 is the one that resolved during the send. The same number now yields null
  // although the array it named is still in scope, so it is the handle that has ended and not the
  // text.
  EXPECT_EQ(plat::ResolveAddress((uint32_t)sent.slots[2]), nullptr) << "the persistent record's slot is stale";
}

// Scripts the CAD's side of the title query and checks what reaches the caller's buffer for
// different answers. The title and the answer are captured by reference, so each case changes them
// without a new script.
TEST_F(HalvoTable, CadTitleCompressionAndCopyOut) {
  std::string title;
  intptr_t answer = 1;
  cad.host().Script(2569, [&](uintptr_t, intptr_t l) {
    const int32_t* r = (const int32_t*)l;
    // Slot 10 names the buffer the answer goes into, the same slot in which VoGetSysIni passes its
    // output. It is resolved inside the handler, while the handle is still valid.
    std::strcpy((char*)plat::ResolveAddress((uint32_t)r[10]), title.c_str());
    return answer;
  });
  // Starts with other content, so the first case passes only if the buffer is really overwritten.
  char out[256] = "junk";
  title = "図面 タイトル";
  EXPECT_EQ(VoGetCadTitle(123, out), 1);
  // What follows the blank in the title is dropped: the caller gets the first word alone.
  EXPECT_STREQ(out, "図面");
  const auto& sent = cad.host().log().back();
  // The title is fetched as an ordinary setting, with section and key in slots 2 and 3 as in the
  // VoGetSysIni row.
  EXPECT_EQ(sent.texts[2], "SYSTEM");
  EXPECT_EQ(sent.texts[3], "TT");
  title = "";
  EXPECT_EQ(VoGetCadTitle(0, out), 1);
  EXPECT_STREQ(out, "");
  // The handler still writes a name here, so a title is there for the taking. The answer decides:
  // 2 is passed back to the caller and the text is held back.
  title = "名前", answer = 2;
  EXPECT_EQ(VoGetCadTitle(0, out), 2);
  EXPECT_STREQ(out, "") << "an answer other than 1 leaves it empty";
}

// Follows the binding through four states: none, the first window, a second one in its place, and
// a window that has been destroyed. The blocks build on one another, since each starts from the
// binding the last one left.
TEST_F(HalvoTable, UnboundSecondWindowAndGoneWindow) {
  VoSetPara2(nullptr, nullptr);
  cad.host().ClearLog();
  EXPECT_EQ(VoGetSysColor(3), 0);
  EXPECT_EQ(VoGetDrawColor(3), 0);
  EXPECT_EQ(VoUSE3D(1), 1) << "fixed results stay";
  EXPECT_EQ(VoLAYCOPY_ELMS(71, 72), 0);
  // The exports that return a double fall back to zero as well, with no message sent.
  EXPECT_EQ(VoGetInputScaleDb2Inp(), 0.0);
  EXPECT_TRUE(cad.host().log().empty());
  VoSetPara2(cad.hwnd(), nullptr);
  VoLAYMOVE_ELMS(73, 74);
  // The log was last cleared before the binding, so the single entry also shows that VoSetPara2
  // sent nothing to this window.
  ASSERT_EQ(cad.host().log().size(), 1u);
  EXPECT_EQ(cad.host().log()[0].slots[12], 73);
  EXPECT_EQ(cad.host().log()[0].slots[27], 74) << "the record changed before binding too";

  CadHostWindow second(CadHost::kRecording);
  // Thirty 32-bit values for the second parameter, which the other calls here leave null. What is
  // checked is that the call accepts them and returns 1.
  const int32_t system[30] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99};
  EXPECT_EQ(VoSetPara2(second.hwnd(), system), 1);
  cad.host().ClearLog();
  VoDSP_ALL();
  // A new binding replaces the old one: the first window hears nothing more, and the message
  // appears once, at the second.
  EXPECT_TRUE(cad.host().log().empty());
  ASSERT_EQ(second.host().log().size(), 1u);
  EXPECT_EQ(second.host().log()[0].msg, 2374u);

  HWND gone = nullptr;
  {
    CadHostWindow brief(CadHost::kRecording);
    brief.host().fallback = [](unsigned, uintptr_t, intptr_t) { return (intptr_t)5; };
    gone = brief.hwnd();
    VoSetPara2(gone, nullptr);
    // The 5 proves that this short-lived window was bound and answering, so the 0 after the block
    // can only come from its disappearance.
    EXPECT_EQ(VoDSP_ALL(), 5);
  }
  // The library still holds the handle, as nothing has rebound it since the block ended and the
  // window went with it.
  EXPECT_EQ(VoDSP_ALL(), 0) << "a window that no longer exists answers 0";
}

// Covers two exports whose outcome depends on what the CAD reports: VoLogBox on its level,
// VoMakeStrByDouble on the number of digits and the zero setting.
TEST_F(HalvoTable, LogBoxByTheCadsLevelAndNumbersByItsSettings) {
  int level = 1;
  // Reads the level through a reference, so the loop below can change the CAD's level between
  // calls.
  cad.host().Script(2652, [&](uintptr_t, intptr_t) { return (intptr_t)level; });
  plat::MessageBoxScript boxes;
  // The call's own level stays 2 while the CAD's level runs from 1 to 3. At 1 no box appears; at 2
  // and 3 one does, which gives the two boxes counted below.
  for (int cadLevel : {1, 2, 3}) {
    level = cadLevel;
    VoLogBox(2, "level %d", cadLevel);
  }
  // Asserted before the first box is indexed.
  ASSERT_EQ(boxes.boxes().size(), 2u) << "shown when the CAD's level is 2 or 3";
  EXPECT_EQ(boxes.boxes()[0].text, "level 2");
  EXPECT_EQ(boxes.boxes()[0].caption, "DEBUG");
  EXPECT_EQ(boxes.boxes()[0].owner, cad.hwnd());
  EXPECT_EQ(cad.host().log().back().msg, 2592u);
  // The last call ran with the CAD's level at 3, so the 2 in wParam is the level given to VoLogBox
  // and not the CAD's. The text arrives already formatted.
  EXPECT_EQ(cad.host().log().back().w, 2u);
  EXPECT_EQ(cad.host().log().back().text, "level 3");

  int zero = 1;
  // One message serves several settings, told apart by slot 4: code 5 asks for the digits and code
  // 7 for the zero setting, as in the VoGetDigit and VoGetZero rows. The digits come back through
  // the word that slot 5 names, the zero setting as the answer itself.
  cad.host().Script(2619, [&](uintptr_t, intptr_t l) -> intptr_t {
    const int32_t* r = (const int32_t*)l;
    if (r[4] == 5) {
      *(int32_t*)plat::ResolveAddress((uint32_t)r[5]) = 3;
      return 1;
    }
    return r[4] == 7 ? zero : 0;
  });
  char out[64];
  struct Case {
    double v;
    int zero;
    const char* expected;
  } cases[] = {{2.5, 1, "2.5"}, {10.0, 1, "10"}, {0.0, 1, "0"}, {2.5, 0, "2.500"}, {-1.25, 1, "-1.25"}};
  for (const Case& c : cases) {
    zero = c.zero;
    // The export returns the number it was given, unrounded, so an exact comparison is right here.
    EXPECT_EQ(VoMakeStrByDouble(out, c.v), c.v);
    EXPECT_STREQ(out, c.expected) << c.v << " " << c.zero;
  }
}

// The profile functions use a record of their own, with 20 slots and another layout than the
// settings above: section, key, default, buffer and file in slots 0 to 4, the buffer size in slot
// 10. The first half covers reading with and without an answer, the second half writing.
TEST_F(HalvoTable, BoundSettingsGoToTheCad) {
  char buf[8] = "x";
  // An answer of 0 means that no value was found: the default is copied to the buffer and the call
  // returns 0, not the length of the default.
  cad.host().Answer(33776, 0);
  EXPECT_EQ(QvCadApi_GetPrivateProfileString("S", "K", "長い既定値", buf, sizeof buf, "%EXE_DIR%a.ini"), 0u);
  // The buffer has 8 bytes, one of them for the terminator. At two bytes a character three
  // characters take 6 of the remaining 7; a fourth would need 8, and half a character must not be
  // written.
  EXPECT_STREQ(buf, "長い既") << "the default bounded by the buffer, cut on a character";
  const auto& r = cad.host().log().back();
  ASSERT_EQ(r.slots.size(), 20u);
  EXPECT_EQ(r.texts[0], "S");
  EXPECT_EQ(r.texts[1], "K");
  // The CAD receives the default in full; only the copy in the caller's buffer is shortened.
  EXPECT_EQ(r.texts[2], "長い既定値");
  EXPECT_TRUE(r.named[3]);
  // The placeholder goes out as written. The library does not expand it before sending.
  EXPECT_EQ(r.texts[4], "%EXE_DIR%a.ini");
  EXPECT_EQ(r.slots[10], 8);
  // Slots the call has no use for are sent as zero, so the receiver can rely on them being empty.
  for (int i : {5, 6, 7, 8, 9, 11, 19}) EXPECT_EQ(r.slots[i], 0);
  cad.host().Script(33776, [](uintptr_t, intptr_t l) {
    // Slot 3 names the caller's result buffer; the handler fills it before it answers.
    std::strcpy((char*)plat::ResolveAddress((uint32_t)((int32_t*)l)[3]), "abc");
    return (intptr_t)1;
  });
  // The return value is the length of the text, 3 for "abc", and not the 1 the CAD answered.
  EXPECT_EQ(QvCadApi_GetPrivateProfileString("S", "K", "d", buf, sizeof buf, "x.ini"), 3u);
  cad.host().Answer(33777, 7);
  // Writing differs from reading here: the CAD's answer comes back unchanged.
  EXPECT_EQ(QvCadApi_WritePrivateProfileString("S", "K", "v", "f.ini"), 7);
  const auto& w = cad.host().log().back();
  EXPECT_EQ(w.msg, 33777u);
  EXPECT_EQ(w.texts[2], "v");
  EXPECT_EQ(w.texts[3], "f.ini");
  // In the read record slots 4 and 10 held the file and the buffer size. Zeros here show that
  // nothing of the earlier read is carried into the write record, unlike the records in the table
  // that keep old slots.
  EXPECT_EQ(w.slots[4], 0);
  EXPECT_EQ(w.slots[10], 0);
}
}  // namespace
