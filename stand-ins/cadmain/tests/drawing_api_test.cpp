// The command library's drawing operations: the records sent to a recording host byte by
// byte (preparation, stamping, texts, reads), and the stand-in's drawing host answering
// them over its drawing (groups, extents, page bits, header, search, temporary store,
// cursor area, plot start and the paper raster).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cadhost.h"
#include "hostlog.h"
#include "cadmain_core.h"
#include "halvoapi/halvoapi.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvsearch.h"
#include "plat/addrhandle.h"
#include "plat/bitmap.h"
#include "plat/files.h"
#include "plat/gmem.h"
#include "plat/library.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"

namespace {
using namespace qorv_rec;
using plat::test::TempSuite;
// Window handle that the recording host gives out as its drawing window. Tests look for it in slot
// 9 of the sent records, which shows that the library asked the host for the window and passed the
// answer on.
constexpr int32_t kW = 0x4321;

// Every byte gets the same value before the kind is written over it, so with 0x11 as filler a byte
// the library changes by mistake shows up in a whole-record compare.
VoElement Filled(uint16_t kind, uint8_t byte) {
  VoElement e;
  std::memset(&e, byte, sizeof e);
  SetKind(e, kind);
  return e;
}
// End points go to offsets 33/41 and 57/65. Everything else stays zero, including the z values at
// 49 and 73 and the factors at 17 and 25.
VoElement Line(double x1, double y1, double x2, double y2) {
  VoElement e{};
  SetKind(e, 1);
  SetF64(e, 33, x1), SetF64(e, 41, y1), SetF64(e, 57, x2), SetF64(e, 65, y2);
  return e;
}
// A payload of the wrong length gives an all-zero record instead of a read past its end. A check
// for a nonzero field then fails, but a check for zero would still pass, so tests pair the two.
VoElement FromBytes(const std::vector<uint8_t>& b) {
  VoElement e{};
  if (b.size() == sizeof e) std::memcpy(&e, b.data(), sizeof e);
  return e;
}

// The recording host: drawing window kW, current page 7, space as set.
class Recording : public ::testing::Test {
 protected:
  CadHostWindow cad{CadHost::kRecording};
  // The host scripts read this member, attr and layoutMode at the moment of each call, so a test
  // changes the host's answers by assigning to them, without a new script.
  int space = 0;
  VoCurrentAttr attr{};
  int layoutMode = 0;
  void SetUp() override {
    CadHost& h = cad.host();
    h.Answer(2429, kW);
    // One message serves several queries, told apart by w: 0 asks for the current page and 16 for
    // the space. Other queries get 0.
    h.Script(2657, [this](uintptr_t w, intptr_t) -> intptr_t { return w == 0 ? 7 : w == 16 ? space : 0; });
    h.Script(2524, [this](uintptr_t, intptr_t l) -> intptr_t {
      std::memcpy((void*)l, &attr, sizeof attr);
      return 1;
    });
    h.Script(2614, [this](uintptr_t, intptr_t) -> intptr_t { return layoutMode; });
    // The three append messages answer with different handles, so a returned value also tells
    // which message the library used.
    h.Answer(2324, 0x10000005), h.Answer(2332, 0x10000006), h.Answer(2342, 0x10000007);
    VoSetPara2(cad.hwnd(), nullptr);
  }
  // These switches live in the library and outlast the fixture. Each one a test may have changed
  // goes back to its default here, before the window is unbound, or the next test would start with
  // the wrong preparation.
  void TearDown() override {
    VoTermSclFg(0), VoUSE3D(0), VoPageAuto(), VoSpaceAuto();
    VoSetPara2(nullptr, nullptr);
  }
  // Gives null if the message is not in the log. Tests that repeat a call clear the log first,
  // otherwise the record of an earlier round could satisfy the check.
  const CadHost::Sent* Last(unsigned msg) { return LastSent(cad.host(), msg); }
  std::vector<unsigned> Messages() { return SentMessages(cad.host()); }
};

TEST_F(Recording, RecordsArePreparedByKindWithTheFactorsAnd3DFlags) {
  // Offsets set to 0.0 / 1.0 for a flat drawing, by kind (the 2D preparation table).
  struct Flat {
    uint16_t kind;
    std::vector<int> zero;
    // Offset of the double that becomes 1.0, with 0 meaning that the kind has none.
    int one;
    // Tells whether the doubles at 17 and 25 are set to 1.0 while the keep switch is off. Kinds 5,
    // 32 and 50 are left alone.
    bool factors;
  } table[] = {{1, {49, 73}, 0, true},           {2, {49}, 0, true},
               {3, {49, 65, 73}, 81, true},      {4, {49, 83, 91}, 99, true},
               {5, {128, 140, 148}, 156, false}, {6, {49, 73, 89, 97}, 105, true},
               {7, {49, 73, 107, 115}, 123, true}, {32, {73}, 0, false},
               {50, {49, 73}, 0, false}};
  for (const Flat& f : table) {
    for (int keep = 0; keep < 2; ++keep) {
      for (int use3d = 0; use3d < 2; ++use3d) {
        SCOPED_TRACE(testing::Message() << "kind " << f.kind << " keep " << keep << " 3d " << use3d);
        VoTermSclFg(keep), VoUSE3D(use3d);
        const VoElement in = Filled(f.kind, 0x11);
        VoElement want = in;
        // The expected record is built step by step from the input. For kind 3 with both switches
        // off, 17 and 25 become 1.0, then 49, 65 and 73 become 0.0 and 81 becomes 1.0. With both
        // on, only the page and space stamp differs from the input.
        if (!keep && f.factors) SetF64(want, 17, 1.0), SetF64(want, 25, 1.0);
        if (!use3d) {
          for (int at : f.zero) SetF64(want, at, 0.0);
          if (f.one) SetF64(want, f.one, 1.0);
        }
        SetPage(want, 7), want.b[6] = 0;  // stamped: page 7 in model space
        cad.host().ClearLog();
        EXPECT_EQ(VoAPD_ELEMENT(&in), 0x10000006);
        const auto* sent = Last(2332);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->slots[9], kW);
        // Comparing the whole record also proves that no offset outside the table was touched.
        EXPECT_EQ(std::memcmp(sent->bytes.data(), &want, sizeof want), 0);
        EXPECT_EQ(in.b[49], 0x11) << "the caller's record is not changed";
      }
    }
  }
}

TEST_F(Recording, PageAndSpaceStampingOfBothVariants) {
  for (int pageAuto = 0; pageAuto < 2; ++pageAuto) {
    for (int spaceAuto = 0; spaceAuto < 2; ++spaceAuto) {
      // The loop variable is the fixture's own member, so the scripted space query follows each
      // round.
      for (space = 0; space < 2; ++space) {
        SCOPED_TRACE(testing::Message() << "page auto " << pageAuto << " space auto " << spaceAuto << " space " << space);
        pageAuto ? VoPageAuto() : VoPageManual();
        spaceAuto ? VoSpaceAuto() : VoSpaceManual();
        // Variant A: a geometry append starts from a cleared record.
        VoAPD_POINT({1, 2, 3});
        VoElement a = FromBytes(Last(2324)->bytes);
        // In paper space the page is 0 whatever the switch says. With page-auto off it is 0 as
        // well, because the cleared record never had another page.
        EXPECT_EQ(Page(a), space ? 0 : pageAuto ? 7 : 0);
        EXPECT_EQ(a.b[6], spaceAuto ? space : 0);
        // Variant B: the record keeps its page when page-auto is off, also in paper space.
        VoElement in = Filled(2, 0);
        // Page 99 and space 5 are values the host never answers, so finding them in the sent
        // record can only mean that the caller's own were kept.
        SetPage(in, 99), in.b[6] = 5;
        VoAPD_ELEMENT(&in);
        VoElement b = FromBytes(Last(2332)->bytes);
        EXPECT_EQ(Page(b), pageAuto ? (space ? 0 : 7) : 99);
        EXPECT_EQ(b.b[6], spaceAuto ? space : 5);
      }
    }
  }
}

TEST_F(Recording, GeometryAndTextAppendsTakeTheCurrentAttributes) {
  // The line type is wider than the byte that holds it: 0x102 arrives as 2 at offset 13.
  attr.color = 5, attr.ltype = 0x102, attr.width = 3, attr.attr15 = 4, attr.attr16 = 6, attr.layer = 12;
  std::strcpy(attr.text, "配管");
  // 3D is switched on so that flattening cannot explain the zero z values below. The points carry
  // z 5, and it still must not reach the record.
  VoUSE3D(1);
  EXPECT_EQ(VoAPD_LINE({1, 2, 5}, {3, 4, 5}), 0x10000005);
  VoElement e = FromBytes(Last(2324)->bytes);
  EXPECT_EQ(Kind(e), 1);
  EXPECT_EQ(F64(e, 49), 0.0) << "z is not taken";
  EXPECT_EQ(F64(e, 73), 0.0);
  EXPECT_EQ(F64(e, 57), 3.0);
  EXPECT_EQ(F64(e, 17), 1.0);
  EXPECT_EQ(I16(e, 11), 5);
  EXPECT_EQ(e.b[13], 2);
  EXPECT_EQ(e.b[14], 3);
  EXPECT_EQ(e.b[15], 4);
  EXPECT_EQ(e.b[16], 6);
  EXPECT_EQ(I16(e, 4), 12);
  // With the keep switch on, the factor step is skipped and the field shows what the cleared
  // record held, 0.0 instead of 1.0.
  VoTermSclFg(1);
  VoAPD_LINE({1, 2, 5}, {3, 4, 5});
  EXPECT_EQ(F64(FromBytes(Last(2324)->bytes), 17), 0.0);
  VoTermSclFg(0);
  VoAPD_POINT({1, 2, 5});
  EXPECT_EQ(F64(FromBytes(Last(2324)->bytes), 17), 0.0) << "points keep their factors at 0";

  // The refusal comes after the attributes were read but before the append: 2524 is the only
  // message logged. NaN is in the list because a plain "radius <= 0" test would let it through.
  for (double radius : {0.0, -1.0, std::nan("")}) {
    cad.host().ClearLog();
    EXPECT_EQ(VoAPD_CIRC({1, 2, 0}, radius), 0);
    EXPECT_EQ(Messages(), std::vector<unsigned>{2524}) << radius;
  }

  // The radius is the last argument but is stored at 57, ahead of the two angles at 65 and 73.
  VoAPD_ARC({1, 2, 0}, 0.5, 1.5, 4.0);
  e = FromBytes(Last(2324)->bytes);
  EXPECT_EQ(F64(e, 65), 0.5);
  EXPECT_EQ(F64(e, 73), 1.5);
  EXPECT_EQ(F64(e, 57), 4.0);

  // The host answers 2614 with this member, so the loop covers both modes. The word at 102 is 0xA0
  // in mode 0 and 0x20 in mode 1, which means bit 0x80 depends on the mode alone.
  for (layoutMode = 0; layoutMode < 2; ++layoutMode) {
    VoAPD_CHAR({10, 20, 30}, 77, 555, 1.5, 2.5, 3.5, 4.5, 1, 0x1FF, 888, 999);
    e = FromBytes(Last(2324)->bytes);
    EXPECT_EQ(Kind(e), 5);
    EXPECT_STREQ((const char*)e.b + 70, "配管") << "the CAD's current text";
    EXPECT_EQ(F64(e, 30), 1.5);
    EXPECT_EQ(F64(e, 62), 2.5);
    EXPECT_EQ(F64(e, 46), 3.5);
    EXPECT_EQ(F64(e, 54), 4.5);
    // Only the low byte of 0x1FF is kept.
    EXPECT_EQ(e.b[13], 0xFF);
    EXPECT_EQ(F64(e, 112), 10.0);
    EXPECT_EQ(F64(e, 128), 0.0);
    EXPECT_EQ(I32(e, 136), 77);
    EXPECT_EQ((uint16_t)I16(e, 102), layoutMode == 0 ? 0xA0 : 0x20);
    EXPECT_EQ(I16(e, 11), 5);
  }
  // Unlike the text append above, this one takes its text and its colour from the arguments: 9
  // arrives at offset 11, although the current attributes still say 5.
  VoAPD_DIMCHAR({0, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, "寸法");
  e = FromBytes(Last(2324)->bytes);
  EXPECT_STREQ((const char*)e.b + 70, "寸法");
  EXPECT_EQ(I16(e, 11), 9);

  // Symbols go by their own message, with the group handle in slot 10, and skip the flattening
  // that VoAPD_ELEMENT applies to kind 50. 3D is off here, so a z still equal to the input shows
  // the difference.
  VoElement sym = Filled(50, 0x11);
  VoUSE3D(0);
  EXPECT_EQ(VoAPD_SYMBOL(0x10000001, &sym), 0x10000007);
  const auto* sent = Last(2342);
  EXPECT_EQ(sent->slots[10], 0x10000001);
  EXPECT_EQ(std::memcmp(FromBytes(sent->bytes).b + 49, sym.b + 49, 8), 0) << "kind 50 keeps its z";
  EXPECT_EQ(std::memcmp(FromBytes(sent->bytes).b + 17, sym.b + 17, 8), 0) << "no factor step";
}

// Checks two corrections made on reading. A direction flag of 1 swaps the angles and is cleared,
// so 4.0 to 1.0 becomes 1.0 to 4.0. Angles outside one turn are brought into it: -0.5 + 2π =
// 5.7832 and 7.0 - 2π = 0.7168. The start may stay larger than the end, since the pair is not
// sorted.
TEST_F(Recording, ReadsGiveArcsInOrderAndInOneTurn) {
  struct Case {
    uint16_t kind;
    double a, b;
    int dir;
    double wantA, wantB;
  } cases[] = {{4, 4.0, 1.0, 1, 1.0, 4.0},
               {4, -0.5, 7.0, 0, 5.783185307179586, 0.7168146928204135},
               {7, 4.0, 1.0, 1, 1.0, 4.0},
               {7, -0.5, 7.0, 0, 5.783185307179586, 0.7168146928204135}};
  for (const Case& c : cases) {
    // Kinds 4 and 7 hold the same three values at different offsets: start, end and direction at
    // 65, 73 and 81, or at 89, 97 and 105.
    const int s = c.kind == 4 ? 65 : 89, e = c.kind == 4 ? 73 : 97, d = c.kind == 4 ? 81 : 105;
    // Plays the CAD filling the caller's buffer. Slot 27 of the message record holds the buffer's
    // 32-bit address, which has to be resolved before use. The script refers to this round's
    // locals, so it is installed anew in each round.
    cad.host().Script(2331, [&](uintptr_t, intptr_t l) -> intptr_t {
      auto* rec = (VoElement*)plat::ResolveAddress((uint32_t)((int32_t*)l)[27]);
      SetKind(*rec, c.kind);
      SetF64(*rec, s, c.a), SetF64(*rec, e, c.b), SetI16(*rec, d, (int16_t)c.dir);
      return 0x10000002;
    });
    VoElement out{};
    EXPECT_EQ(VoGET_ELEMENT(0x10000002, 0, &out), 0x10000002);
    EXPECT_NEAR(F64(out, s), c.wantA, 1e-12) << c.kind;
    EXPECT_NEAR(F64(out, e), c.wantB, 1e-12) << c.kind;
    EXPECT_EQ(I16(out, d), 0);
  }
}

TEST_F(Recording, CopyParametersExtractionSlotsAndPageBitRange) {
  // The record is nine doubles, 72 bytes. The last four are x and y of the two points, and their z
  // values are not sent.
  VoSET_COPYPARA(1.0, 0.0, {1, 2, 0}, {3, 4, 0});
  const auto* sent = Last(2499);
  ASSERT_EQ(sent->bytes.size(), 72u);
  double v[9];
  std::memcpy(v, sent->bytes.data(), sizeof v);
  const double want[9] = {1.0, 1.0, -0.0, 0.0, 1.0, 1, 2, 3, 4};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(v[i], want[i]) << i;
  // -0.0 and 0.0 compare equal, so the loop above cannot see the sign and it is checked
  // separately.
  EXPECT_TRUE(std::signbit(v[2]));

  VoEXTRDSP_HDC(1, 2, 0, 0, 1, 1, 5, 6, 7, 8);
  EXPECT_EQ(Last(2640)->slots[12], 2);
  // The single-element and the raster call share message 2641. The raster call is known by w = 1
  // and leaves slots 0 and 12 at zero, so its second argument, 2, does not appear in slot 12.
  VoEXTRDSPONE_HDC(1, 2, 3, 0, 0, 1, 1, 5, 6, 7, 8);
  EXPECT_EQ(Last(2641)->slots[0], 3);
  VoEXTRDSPRST_HDC(1, 2, 0, 0, 1, 1, 5, 6, 7, 8);
  sent = Last(2641);
  EXPECT_EQ(sent->w, 1u);
  EXPECT_EQ(sent->slots[12], 0);
  EXPECT_EQ(sent->slots[0], 0);
  EXPECT_EQ(sent->slots[1], 1);

  cad.host().ClearLog();
  EXPECT_EQ(VoSetPageDspBit(512, 1), 0);
  EXPECT_EQ(VoGetPageDetBit(-1), 0);
  EXPECT_TRUE(cad.host().log().empty()) << "a bit outside 0-511 sends nothing";

  // A window given with its corners the wrong way round goes as it is.
  const double win[4] = {10, 0, 2, 8};
  VoSERCH_EW(win);
  double got[4];
  std::memcpy(got, Last(2226)->bytes.data(), sizeof got);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], win[i]);
}

// All the operations share one record that is not cleared between calls, so the order of the steps
// matters. An operation writes only its own slots and the others keep earlier values: after
// RzTempReadElement(4, 5), RzTempDispOne(8, 3) sets slot 10 to 8 and slot 1 to 3, while slot 11
// still holds 5. Moving or inserting a step changes the expected values after it.
TEST_F(Recording, TemporaryStoreOperationsFillTheirRecord) {
  cad.host().Script(2667, [](uintptr_t, intptr_t) -> intptr_t { return 1; });
  struct Step {
    std::function<int32_t()> call;
    int op;
    int32_t s1, s10, s11;
    // Whether message 2667, the conversion of a record's lengths, must be sent. It goes with
    // adding and reading, but not with a change that is given no record.
    bool converts;
  };
  VoElement rec = Filled(1, 0);
  std::vector<Step> steps = {
      {[] { return RzTempDBCreate(); }, 1, 0, 0, 0, false},
      {[&] { return RzTempAddElement(&rec); }, 3, 0, -1, 0, true},
      {[] { return RzTempDelElement(0x10000003); }, 5, 0, 0x10000003, 0, false},
      {[] { return RzTempDisplay(); }, 6, -1, 0x10000003, 0, false},
      {[&] { return RzTempReadElement(4, 5, &rec); }, 7, -1, 4, 5, true},
      {[] { return RzTempDispOne(8, 3); }, 8, 3, 8, 5, false},
      {[] { return RzTempDispCol(2); }, 6, 2, 8, 5, false},
      {[&] { return RzTempChgElement(1, 2, nullptr); }, 9, 2, 1, 2, false},
      {[] { return RzTempDelAll(); }, 4, 2, 1, 2, false},
      {[] { return RzTempDBDestroy(); }, 2, 2, 1, 2, false},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    cad.host().ClearLog();
    steps[i].call();
    const auto* sent = Last(2620);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->slots[4], steps[i].op);
    EXPECT_EQ(sent->slots[9], kW);
    EXPECT_EQ(sent->slots[1], steps[i].s1);
    // A negative value in the table means that the slot is not compared, as for the added element.
    if (steps[i].s10 >= 0) EXPECT_EQ(sent->slots[10], steps[i].s10);
    EXPECT_EQ(sent->slots[11], steps[i].s11);
    EXPECT_EQ(Last(2667) != nullptr, steps[i].converts);
  }
  cad.host().ClearLog();
  cad.host().Answer(2630, 0x55);
  RzTempMakeMark();
  // Two messages in this order: the first answer, 0x55, is handed on as the l of the second.
  ASSERT_EQ(Messages(), (std::vector<unsigned>{2630, 2494}));
  EXPECT_EQ(cad.host().log()[1].l, 0x55);
}

TEST_F(Recording, ExtentOfAGroupNotInTheDrawingIsZeroAndTheCheckCanBeOff) {
  // Handle 0x10000099 is a group head by its node, but the drawing holds no element.
  cad.host().Script(2990, [](uintptr_t w, intptr_t l) -> intptr_t {
    // The node query has two forms. With w = 0 it returns a number, otherwise it fills the node's
    // bytes at l, the kind first, and returns 1, or 0 for a handle it does not know.
    if (w == 0) return 10;
    if (w != 0x10000099) return 0;
    ((uint8_t*)l)[0] = 21;
    return 1;
  });
  // The rectangle starts with nonzero sides, so the zeros afterwards prove that it was cleared on
  // failure and not just left alone.
  VoDRect r{1, 2, 3, 4};
  EXPECT_EQ(VoCalcElemRect(&r, 0x10000099), 0);
  EXPECT_EQ(r.left, 0.0);
  EXPECT_EQ(r.bottom, 0.0);
  EXPECT_EQ(Last(2609), nullptr);
  EXPECT_NE(Last(2331), nullptr) << "the drawing was walked";
  cad.host().ClearLog();
  cad.host().Answer(2609, 1);
  // Turns off the walk through the drawing that normally precedes the extent query. The same
  // handle that was refused above now goes straight to 2609, and the host's answer comes back.
  EXPECT_EQ(VoCalcElemRect_ElmNoCheck(1), 1);
  EXPECT_EQ(VoCalcElemRect(&r, 0x10000099), 1);
  EXPECT_EQ(Last(2331), nullptr) << "no walk";
  // TearDown does not reset this switch, so the test has to do it, or later tests would run
  // without the check.
  VoCalcElemRect_ElmNoCheck(0);
}

TEST_F(Recording, GroupWalksEndAtUnknownHandlesAndInCircles) {
  // Nodes by handle: kind 1, group link at 186, figure-group link at 190.
  struct N {
    int32_t h, group, figure;
  };
  // The script reads this list through a reference, so assigning new nodes changes the links the
  // library sees without a new script.
  std::vector<N> nodes;
  cad.host().Script(2990, [&](uintptr_t w, intptr_t l) -> intptr_t {
    if (w == 0) return 5;
    for (const N& n : nodes)
      if ((int32_t)w == n.h) {
        ((uint8_t*)l)[0] = 1;
        // Offsets 186 and 190 are not multiples of four, so the links are copied bytewise instead
        // of being stored through an int32_t pointer.
        std::memcpy((uint8_t*)l + 186, &n.group, 4);
        std::memcpy((uint8_t*)l + 190, &n.figure, 4);
        return 1;
      }
    return 0;
  });
  // Both circles must end with 0. A walk that only looked for a zero link would never return.
  nodes = {{0x10000001, 0x10000002, 0}, {0x10000002, 0x10000001, 0}};
  EXPECT_EQ(VoGET_GHEADINDEX(0x10000001), 0) << "group links in a circle";
  // The figure-group link of the last known node is the result, even though 0x10000009 has no node
  // of its own here.
  nodes = {{0x10000001, 0x10000002, 0}, {0x10000002, 0x10000003, 0x10000009}};
  EXPECT_EQ(VoGET_GHEADINDEX(0x10000001), 0x10000009) << "the walk ends before the unknown 0x10000003";
  nodes = {{0x10000001, 0, 0x10000002}, {0x10000002, 0, 0x10000001}};
  EXPECT_EQ(VoGET_GHEADINDEX(0x10000001), 0) << "figure-group links in a circle";
}

TEST_F(Recording, PropertyRecordGoesWithItsPlaceUnconverted) {
  // The CAD halves lengths on the way in: s, s and z still go as given.
  cad.host().Script(2667, [](uintptr_t w, intptr_t l) -> intptr_t {
    if (w == 8)
      for (int at : {33, 41, 49}) SetF64(*(VoElement*)l, at, F64(*(VoElement*)l, at) / 2);
    return 1;
  });
  // Handle 0 is refused with 0. With a real handle the single value 2.5 fills both 33 and 41; had
  // the halving above reached the host, they would read 1.25.
  EXPECT_EQ(VoPUT_FGRP(0, 1, 2, 3, 4, 5, 6, 2.5, 0.75), 0);
  EXPECT_EQ(VoPUT_FGRP(0x10000001, 1, 2, 3, 4, 5, 6, 2.5, 0.75), 0x10000007);
  const VoElement e = FromBytes(Last(2342)->bytes);
  EXPECT_EQ(Kind(e), 32);
  EXPECT_EQ(F64(e, 33), 2.5);
  EXPECT_EQ(F64(e, 41), 2.5);
  EXPECT_EQ(F64(e, 49), 0.75);
  // The six integers follow one another from offset 57 in steps of four, up to 77.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(I32(e, 57 + 4 * i), i + 1);
  EXPECT_EQ(e.b[13], 255);
  EXPECT_EQ(e.b[14], 255);
}

TEST_F(Recording, PlotRequestFileAndBindingRestored) {
  TempSuite suite;
  std::string path = "C:\\PLOT\\cadplot.dll";
  // The answer is a pointer into path, read at each call, so a later assignment to path moves the
  // plot library. The string has to outlive the calls.
  cad.host().Script(2664, [&](uintptr_t, intptr_t l) -> intptr_t { return l == 5300 ? (intptr_t)path.c_str() : 0; });
  plat::MakeDirs("C:\\PLOT");
  // The request file is written before the library is loaded, beside it in the same folder. It is
  // therefore complete even though the call returns 0.
  EXPECT_EQ(VoPrint(-3, 2, 1, {1.5, 2.25, 9}, {0, 10, 20, -5}, 0.5), 0) << "no library there";
  // The z of the point, 9, is left out, and the rectangle's sides are written as left, right, top,
  // bottom, not in the order they have in the structure.
  EXPECT_EQ(suite.Read("C:\\PLOT\\plotapi.ini"),
            "[SYSTEM]\r\nB1=-3\r\nB2=2\r\nB3=1\r\nDP_X=1.5\r\nDP_Y=2.25\r\nDRECT_LEFT=0\r\nDRECT_RIGHT=20\r\n"
            "DRECT_TOP=10\r\nDRECT_BOTTOM=-5\r\nSCALE=0.5\r\n");
  // A library without StartCmd: the raster library under the plot library's name.
  ASSERT_EQ(0, symlink((plat::LibraryFolder() + "/libcadraster.so").c_str(), suite.host("C:\\PLOT\\cadplot.dll").c_str()));
  EXPECT_EQ(VoPrint(1, 2, 3, {}, {}, 1.0), 0);
  cad.host().ClearLog();
  // Loading a plot library must not disturb the binding to the drawing window, even when the call
  // fails.
  EXPECT_EQ(VoGetActiveCadWnd(), (HWND)(uintptr_t)kW) << "still bound to the CAD";
  // A path past the platform's limit is not cut: nothing is written.
  path = "C:\\" + std::string(300, 'A') + "\\cadplot.dll";
  EXPECT_EQ(VoPrint(1, 2, 3, {}, {}, 1.0), 0);
}

// ---- the drawing host -----------------------------------------------------------------------
class Drawing : public ::testing::Test {
 protected:
  // Declared before the host so that it is destroyed after it: members go in reverse order, and
  // the host may still use the folder until then.
  TempSuite suite;
  CadHostWindow cad{CadHost::kDrawing};
  QorvDbHandle* db() { return cad.host().drawing(); }
  void SetUp() override { VoSetPara2(cad.hwnd(), nullptr); }
  void TearDown() override { VoSetPara2(nullptr, nullptr); }
  // Builds a group by way of a temporary mark set, which is freed whether or not the grouping
  // worked. The result is the group's handle, and callers check it against 0.
  int32_t Group(std::initializer_list<int32_t> elements) {
    const int32_t mark = VoMARK_MAKE();
    for (int32_t e : elements) VoSET_MARKINDEX(mark, e);
    const int32_t g = VoMAKE_GRP(mark);
    VoMARK_FREE(mark);
    return g;
  }
};

TEST_F(Drawing, AppendsReadsAndConvertsThroughTheDrawing) {
  cad.host().SetFactor(2.0);
  const int32_t a = VoAPD_LINE({2, 4, 0}, {6, 8, 0});
  ASSERT_NE(a, 0);
  VoElement e{};
  // Reads the database directly, past the factor: with factor 2, the x of 2 handed in is stored as
  // 1.
  QorvReadElement(nullptr, 0, &e, db());
  EXPECT_EQ(F64(e, 33), 1.0) << "kept in database units";
  VoElement out{};
  EXPECT_EQ(VoGET_ELEMENT(a, 0, &out), a);
  EXPECT_EQ(F64(out, 57), 6.0) << "read in input units";
  const int32_t b = VoAPD_ELEMENT(&out);
  // The second argument moves on from the given handle: 1 reads the element after it. Handle 0
  // with 0 reads the first one, which also puts a's record back into out for the change below.
  EXPECT_EQ(VoGET_ELEMENT(a, 1, &out), b);
  EXPECT_EQ(VoGET_ELEMENT(0, 0, &out), a);
  SetF64(out, 33, 10.0);
  EXPECT_NE(VoCHG_ELEMENT(a, 0, &out), 0);
  VoGET_ELEMENT(a, 0, &out);
  EXPECT_EQ(F64(out, 33), 10.0);
  EXPECT_EQ(VoGET_ELEMENT(0x1FFFFFFF, 0, &out), 0) << "an unknown handle";
}

TEST_F(Drawing, GroupsHeadsCountsAndTheGroupCheck) {
  const int32_t l1 = VoAPD_LINE({0, 0, 0}, {1, 0, 0}), l2 = VoAPD_LINE({0, 1, 0}, {1, 1, 0});
  const int32_t l3 = VoAPD_LINE({0, 2, 0}, {1, 2, 0}), l4 = VoAPD_LINE({0, 3, 0}, {1, 3, 0});
  const int32_t g = Group({l1, l2, l3});
  ASSERT_NE(g, 0);
  EXPECT_EQ(VoGET_MEMBERCOUNT(g), 3);
  EXPECT_EQ(VoGET_MEMBERCOUNT(l4), -1);
  EXPECT_EQ(VoGET_GHEADINDEX(g), g);
  EXPECT_EQ(VoGET_GHEADINDEX(l2), g);
  EXPECT_EQ(VoGET_GHEADINDEX(l4), 0);
  // A nested group counts as one member, so this group has two, and the property record added
  // further down makes it three.
  const int32_t outer = Group({g, l4});
  ASSERT_NE(outer, 0);
  EXPECT_EQ(VoGET_GHEADINDEX(l3), outer) << "a member of a nested group belongs to the topmost";
  VoElement prop = Filled(32, 0);
  // Appended directly to the database, because VoPUT_FGRP adds a property record only to a group.
  const int32_t loose = (int32_t)QorvRefOf(QorvAppendElement(&prop, db()), db());
  EXPECT_EQ(VoGET_GHEADINDEX(loose), 0) << "a property record without a group";

  VoElement rec{};
  VoGET_ELEMENT(l1, 0, &rec);
  EXPECT_EQ(VoCHG_ELEMENT(l1, 0, &rec), 0) << "a member is refused";
  // Lifts the group check for the next change only. The second of the two changes below is refused
  // again.
  EXPECT_EQ(VoCHG_GCHKOFF(), 1);
  EXPECT_NE(VoCHG_ELEMENT(l1, 0, &rec), 0);
  EXPECT_EQ(VoCHG_ELEMENT(l1, 0, &rec), 0) << "the override lasts one change";
  EXPECT_EQ(RzCHG_ELEMENT_EXT(0, 0, &rec), 0);

  EXPECT_NE(VoPUT_FGRP(outer, 1, 2, 3, 4, 5, 6, 2.5, 0.75), 0);
  EXPECT_EQ(VoGET_MEMBERCOUNT(outer), 3);

  // A figure group from a mark set: the caller's head record stays as it was.
  const int32_t mark = VoMARK_MAKE();
  VoSET_MARKINDEX(mark, VoAPD_LINE({0, 9, 0}, {1, 9, 0}));
  VoElement head = Filled(22, 0);
  SetF64(head, 33, 7.0);
  const VoElement before = head;
  EXPECT_NE(VoMAKE_FGRP(mark, &head), 0);
  EXPECT_EQ(std::memcmp(&before, &head, sizeof head), 0);
  VoMARK_FREE(mark);
  EXPECT_EQ(VoMAKE_FGRP(0, &head), 0);
}

TEST_F(Drawing, MembersJoinTheFigureGroupOfAMarkSet) {
  const int32_t a = VoAPD_LINE({0, 0, 0}, {1, 0, 0}), b = VoAPD_LINE({0, 1, 0}, {1, 1, 0});
  const int32_t c = VoAPD_LINE({0, 5, 0}, {4, 5, 0});
  // A tag on c before it joins shows whether the move carries tags along.
  QorvSetTag((QorvElemNode*)QorvRefAddress((QorvRef)c, db()), 8, 42);
  const int32_t mark = VoMARK_MAKE();
  VoSET_MARKINDEX(mark, a);
  EXPECT_EQ(VoAPD_FGRPMEMBER(mark, b), 1) << "before the group: the mark set only";
  EXPECT_EQ(VoCOUNT_MARKINDEX(mark), 2);
  VoElement headRec = Filled(22, 0);
  // Making the group empties the mark set, so the group's own handle has to be marked again before
  // members can be added to it.
  const int32_t g = VoMAKE_FGRP(mark, &headRec);
  ASSERT_NE(g, 0);
  ASSERT_EQ(VoGET_MEMBERCOUNT(g), 2);
  EXPECT_EQ(VoCOUNT_MARKINDEX(mark), 0) << "the group took the mark set's elements";
  VoSET_MARKINDEX(mark, g);  // the group the next members join
  // Joining gives the element a new handle. From here on the test uses m, not c.
  const int32_t m = VoAPD_FGRPMEMBER(mark, c);
  ASSERT_NE(m, 0);
  EXPECT_EQ(VoGET_MEMBERCOUNT(g), 3);
  EXPECT_EQ(VoGET_GHEADINDEX(m), g);
  EXPECT_EQ(QorvGetElmNum(db()), 1) << "moved, not copied: the head alone at the top";
  VoElement e{};
  VoGET_ELEMENT(m, 0, &e);
  EXPECT_EQ(F64(e, 57), 4.0);
  EXPECT_EQ(QorvGetTag((QorvElemNode*)QorvRefAddress((QorvRef)m, db()), 8), 42) << "its tag goes along";
  EXPECT_EQ(VoCOUNT_MARKINDEX(mark), 1) << "the mark set still names the group";
  EXPECT_EQ(VoAPD_FGRPMEMBER(mark, m), 0) << "a member already";
  // With the group and another element marked, there is no single group to join. The call then
  // only adds d to the set, which grows to three, and the group keeps its three members.
  const int32_t gather = VoMARK_MAKE(), d = VoAPD_LINE({0, 6, 0}, {1, 6, 0});
  VoSET_MARKINDEX(gather, g), VoSET_MARKINDEX(gather, a);
  EXPECT_EQ(VoAPD_FGRPMEMBER(gather, d), 1) << "a mark set of more than a head gathers";
  EXPECT_EQ(VoCOUNT_MARKINDEX(gather), 3);
  EXPECT_EQ(VoGET_MEMBERCOUNT(g), 3);
  VoMARK_FREE(gather);
  EXPECT_EQ(VoAPD_FGRPMEMBER(mark, g), 0) << "the group itself";
  EXPECT_EQ(VoAPD_FGRPMEMBER(mark, 0x1FFFFFF0), 0);
  EXPECT_EQ(VoGET_MEMBERCOUNT(g), 3);
  VoMARK_FREE(mark);
}

TEST_F(Drawing, CopyOfAGroupWithOneMemberReplaced) {
  const int32_t a = VoAPD_LINE({0, 0, 0}, {1, 0, 0});
  const int32_t n1 = VoAPD_LINE({0, 1, 0}, {1, 1, 0}), n2 = VoAPD_LINE({0, 2, 0}, {1, 2, 0});
  const int32_t b = VoAPD_LINE({0, 3, 0}, {1, 3, 0});
  const int32_t inner = Group({n1, n2});
  const int32_t g = Group({a, inner, b});
  ASSERT_NE(g, 0);
  // Counted before the copy, so that a mark set the library creates on the way and does not free
  // shows as a difference.
  const int marks = cad.host().MarkCount();
  const VoElement r = Line(5, 5, 9, 9);
  const int before = QorvGetElmNum(db());
  const int32_t copy = RzLibCopyMyGroup(g, a, &r);
  ASSERT_NE(copy, 0);
  EXPECT_EQ(cad.host().MarkCount(), marks) << "mark sets freed";
  EXPECT_EQ(QorvGetElmNum(db()), before + 1) << "one new group in the drawing";
  EXPECT_EQ(VoGET_MEMBERCOUNT(copy), 3);
  std::vector<int32_t> members;
  // The walk steps down into nested groups, so it yields five handles while the member count says
  // three. The limit of ten stops the test from hanging if the links ever form a circle.
  for (int32_t m = VoGET_FIRSTMEMBER(copy); m && members.size() < 10; m = VoGET_NEXTMEMBER(m)) members.push_back(m);
  // The stand-in binds the copies in its own order: look the members up by what they are.
  ASSERT_EQ(members.size(), 5u) << "three members and the nested group's two";
  int replaced = 0, last = 0, nested = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    VoElement e{};
    VoGET_ELEMENT(members[i], 0, &e);
    if (Kind(e) == 1 && F64(e, 33) == 5.0) ++replaced;
    if (Kind(e) == 1 && F64(e, 41) == 3.0) ++last;
    // The nested group's members come directly after its head and keep their order, y 1 before y
    // 2. The size check guards the two reads that follow.
    if (Kind(e) == 21) {
      ++nested;
      EXPECT_EQ(VoGET_MEMBERCOUNT(members[i]), 2);
      ASSERT_LT(i + 2, members.size());
      VoGET_ELEMENT(members[i + 1], 0, &e);
      EXPECT_EQ(F64(e, 41), 1.0);
      VoGET_ELEMENT(members[i + 2], 0, &e);
      EXPECT_EQ(F64(e, 41), 2.0);
    }
  }
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(nested, 1);
  VoElement e{};

  // m not a member: the group is copied as it is.
  const int32_t same = RzLibCopyMyGroup(g, 0x1FFFFFFF, &r);
  ASSERT_NE(same, 0);
  VoGET_ELEMENT(VoGET_FIRSTMEMBER(same), 0, &e);
  EXPECT_EQ(F64(e, 33), 0.0);
  EXPECT_EQ(cad.host().MarkCount(), marks);
}

TEST_F(Drawing, ExtentsPageBitsAndHeader) {
  const int32_t a = VoAPD_LINE({0, 10, 0}, {5, 0, 0}), b = VoAPD_LINE({2, 12, 0}, {8, -1, 0});
  const int32_t g = Group({a, b});
  VoDRect r{};
  EXPECT_EQ(VoCalcElemRectIdx(&r, g), 1);
  // Top is the larger y. The sides come from both lines: top 12, right 8 and bottom -1 from the
  // second, left 0 from the first.
  EXPECT_EQ(r.left, 0.0);
  EXPECT_EQ(r.top, 12.0);
  EXPECT_EQ(r.right, 8.0);
  EXPECT_EQ(r.bottom, -1.0);
  EXPECT_EQ(VoCalcElemRect(&r, g), 1) << "a group head of the drawing is found";
  EXPECT_EQ(VoCalcElemRectIdx(&r, 0x1FFFFFFF), 0);

  // Pages are bits in 32-bit words: page 33 is bit 1 of word 1, value 2, and page 511 is the
  // highest bit of word 15. A second argument of 1 sets the bit and 2 clears it. Display and
  // detection have separate arrays.
  EXPECT_EQ(VoSetPageDspBit(33, 1), 1);
  EXPECT_EQ(db()->pageShow[1], 2u);
  EXPECT_EQ(VoGetPageDspBit(33), 1);
  EXPECT_EQ(VoGetPageDetBit(33), 0);
  EXPECT_EQ(VoSetPageDspBit(33, 2), 1);
  EXPECT_EQ(db()->pageShow[1], 0u);
  EXPECT_EQ(VoSetPageDetBit(511, 1), 1);
  EXPECT_EQ(db()->pageSearch[15], 0x80000000u);

  QorvDbInfo* info = QorvGetDbInfoPtr(0, db());
  info->areaWidth = 100, info->areaHeight = 50, info->scale = 4, info->paperWidth = 297;
  cad.host().SetFactor(2.0);
  std::vector<uint8_t> head(4224);
  EXPECT_EQ(VoGET_DB_HEAD(head.data()), 1);
  double v[5];
  // The five doubles are copied out because a byte buffer gives no promise of alignment. The two
  // area sizes come out converted, the paper width as stored.
  std::memcpy(v, head.data() + 3920, sizeof v);
  EXPECT_EQ(v[0], 50.0);
  EXPECT_EQ(v[1], 25.0);
  EXPECT_EQ(v[2], 297.0);
  EXPECT_EQ(v[4], 2.0);
  // Writing the header back does not undo the conversion: the area width was 100, was read as 50
  // and is now stored as 50.
  EXPECT_EQ(VoSET_DB_HEAD(head.data()), 1);
  EXPECT_EQ(info->areaWidth, 50.0) << "set as handed over";
}

TEST_F(Drawing, WindowSearchAndTemporaryStore) {
  VoAPD_LINE({0, 0, 0}, {1, 1, 0});
  VoAPD_LINE({10, 10, 0}, {11, 11, 0});
  VoAPD_CIRC({20, 0, 0}, 2);
  QorvSearchFilter every;
  // A filter with all bits set lets every kind through, so only the window limits the search.
  std::memset(&every, 0xFF, sizeof every);
  VoSET_SERCHMASK(&every);
  const int32_t all = VoSERCH_EW(nullptr);
  EXPECT_EQ(VoCOUNT_MARKINDEX(all), 3);
  // Corners in reverse order. The same area, sorted, is searched directly in the database as a
  // reference. It holds the two lines, but not the circle, which starts at x 18.
  const double win[4] = {12, 12, -1, -1};
  const int32_t some = VoSERCH_EW(win);
  QorvRect rect{-1, 12, 12, -1};
  QorvMark* own = QorvGetWakuElement(&rect, db(), nullptr);
  ASSERT_EQ(VoCOUNT_MARKINDEX(some), QorvGetMarkNum(own));
  EXPECT_EQ(QorvGetMarkNum(own), 2);
  for (int i = 0; i < QorvGetMarkNum(own); ++i)
    EXPECT_EQ(VoMARK_CHECK(some, VoGET_MARKEXTR(some, i)), 1) << i;
  // The caller owns the mark from the direct search and frees it, as it does the two sets from the
  // command library.
  QorvDestroyMark(own);
  VoMARK_FREE(all), VoMARK_FREE(some);

  cad.host().SetFactor(2.0);
  EXPECT_EQ(RzTempDBCreate(), 1);
  const VoElement l = Line(2, 2, 4, 4);
  const int32_t t = RzTempAddElement(&l);
  ASSERT_NE(t, 0);
  VoElement e{};
  QorvReadElement(nullptr, 0, &e, cad.host().temporary());
  EXPECT_EQ(F64(e, 33), 1.0) << "added in database units";
  VoElement back{};
  EXPECT_EQ(RzTempReadElement(t, 0, &back), t);
  EXPECT_EQ(F64(back, 57), 4.0) << "read in input units";
  EXPECT_EQ(QorvGetElmNum(db()), 3) << "the drawing is not touched";
  const int32_t mark = RzTempMakeMark();
  EXPECT_NE(mark, 0);
  EXPECT_EQ(RzTempDelElement(t), 1);
  EXPECT_EQ(RzTempReadElement(0, 0, &back), 0);
  EXPECT_EQ(RzTempDBDestroy(), 1);
  EXPECT_EQ(RzTempAddElement(&l), 0) << "no store any more";
}

TEST_F(Drawing, TagSearchesWalkTheTaggedElements) {
  const int32_t a = VoAPD_LINE({0, 0, 0}, {1, 0, 0}), b = VoAPD_LINE({0, 1, 0}, {1, 1, 0});
  // Number tags and text tags are independent. Element a has only a text, so the number search
  // starts with b. Key 0 accepts any number tag, another key only that value, and the search
  // begins after the given element.
  const int32_t c = VoAPD_LINE({0, 2, 0}, {1, 2, 0}), d = VoAPD_LINE({0, 3, 0}, {1, 3, 0});
  auto node = [&](int32_t e) { return (QorvElemNode*)QorvRefAddress((QorvRef)e, db()); };
  QorvSetTag(node(b), 8, 7), QorvSetTag(node(c), 8, 9), QorvSetTag(node(d), 8, 7);
  QorvSetTagString(node(a), "A-1"), QorvSetTagString(node(c), "A-1");
  struct Case {
    int32_t after, key, want;
  } cases[] = {{0, 0, b}, {b, 0, c}, {d, 0, 0}, {0, 7, b}, {b, 7, d}, {0, 9, c}, {c, 9, 0}, {0, 5, 0}};
  for (const Case& k : cases) EXPECT_EQ(VoSERCH_TAGELM(k.after, k.key), k.want) << k.after << " " << k.key;
  EXPECT_EQ(VoSERCH_TAGELM(0x1FFFFFF0, 0), 0) << "an unknown start";
  EXPECT_EQ(VoSERCH_TAGFGRP(0, 0), 0) << "the figure definitions carry no tags";
  EXPECT_EQ(VoSERCH_TAGSTR("A-1", 0), a);
  EXPECT_EQ(VoSERCH_TAGSTR("A-1", a), c);
  EXPECT_EQ(VoSERCH_TAGSTR("A-1", c), 0);
  EXPECT_EQ(VoSERCH_TAGSTR("A-", 0), 0) << "the whole text";
  EXPECT_EQ(VoSERCH_TAGSTR("A-1", 0x1FFFFFF0), 0);
}

// A white 32-bit picture to draw into and count pixels of.
struct Picture {
  int w, h;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  BITMAPINFO bi{};
  Picture(int width, int height) : w(width), h(height) {
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    // A negative height makes the bitmap top-down, so the first row of pixels is the top of the
    // picture.
    bi.bmiHeader.biWidth = w, bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1, bi.bmiHeader.biBitCount = 32;
    void* px = nullptr;
    bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &px, nullptr, 0);
    old = SelectObject(dc, bmp);
    const RECT all{0, 0, w, h};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
  }
  // The old bitmap is selected back first, because a bitmap cannot be deleted while it is selected
  // into a device context.
  ~Picture() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> px((size_t)w * h);
    // GetDIBits may write into the header it is given, so it works on a copy.
    BITMAPINFO io = bi;
    GetDIBits(dc, bmp, 0, (UINT)h, px.data(), &io, DIB_RGB_COLORS);
    // The fourth byte of a 32-bit pixel carries no colour and is masked off, so that comparisons
    // see only red, green and blue.
    for (uint32_t& p : px) p &= 0xFFFFFFu;
    return px;
  }
};

TEST_F(Drawing, TemporaryElementsShowOverTheView) {
  VoAPD_LINE({-100, -100, 0}, {100, 100, 0});
  ASSERT_EQ(RzTempDBCreate(), 1);
  EXPECT_EQ(cad.host().shownTemporary(), nullptr);
  VoElement l1 = Line(-100, 100, 100, -100), l2 = Line(-100, 0, 100, 0);
  SetI16(l1, QE_COLOR, 3), SetI16(l2, QE_COLOR, 4);
  const int32_t t1 = RzTempAddElement(&l1);
  RzTempAddElement(&l2);
  // Reads the elements now shown over the view, in order, which tells apart a display that
  // replaces the shown set from one that adds to it.
  auto colours = [&] {
    std::vector<int> c;
    QorvElement e;
    for (QorvElemNode* n = QorvReadElement(nullptr, 0, &e, cad.host().shownTemporary()); n;
         n = QorvReadElement(n, 1, &e, cad.host().shownTemporary()))
      c.push_back(I16(e, QE_COLOR));
    return c;
  };
  EXPECT_EQ(RzTempDisplay(), 1);
  EXPECT_EQ(colours(), (std::vector<int>{3, 4})) << "their own colours";
  EXPECT_EQ(RzTempDispCol(6), 1);
  EXPECT_EQ(colours(), (std::vector<int>{6, 6})) << "all again, in one colour";
  EXPECT_EQ(RzTempDispOne(t1, 2), 1);
  EXPECT_EQ(colours(), (std::vector<int>{6, 6, 2})) << "one more";
  EXPECT_EQ(RzTempDispOne(0x1FFFFFF0, 2), 0);
  EXPECT_EQ(QorvGetElmNum(db()), 1) << "the drawing is not touched";
  // The view shows them over the drawing, at the drawing's place.
  Picture bare(200, 150), over(200, 150);
  // The same drawing is rendered with and without the temporary elements, so each differing pixel
  // comes from them.
  const RECT r{0, 0, 200, 150};
  DrawView(bare.dc, db(), nullptr, r, nullptr);
  DrawView(over.dc, db(), cad.host().shownTemporary(), r, nullptr);
  const auto a = bare.Pixels(), b = over.Pixels();
  int differ = 0;
  for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
  EXPECT_GT(differ, 50);
  RzTempDelAll();
  EXPECT_EQ(cad.host().shownTemporary(), nullptr) << "gone from the view";
  RzTempDisplay();
  EXPECT_EQ(RzTempDBDestroy(), 1);
  EXPECT_EQ(cad.host().shownTemporary(), nullptr);
}

TEST_F(Drawing, DisplayRectanglesAndTheRasterPart) {
  cad.host().SetFactor(2.0);
  EXPECT_EQ(cad.host().viewPart(), nullptr) << "the paper at first";
  EXPECT_EQ(VoDSP_RECT({0, 0, 0}, {10, 5, 0}), 1);
  ASSERT_NE(cad.host().viewPart(), nullptr);
  // The pointer stays in use for the second rectangle below, which relies on the host updating its
  // view part in place.
  const double* v = cad.host().viewPart();
  EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{0, 2.5, 5, 0})) << "database units, sorted";
  EXPECT_EQ(VoDSP_RECT({1, 1, 0}, {1, 9, 0}), 0) << "no width";
  const VoDRect rect{10, 20, 0, 0};
  EXPECT_EQ(VoTransRectByDRect(0, &rect), 1);
  EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{0, 10, 5, 0}));
  const VoDRect nan{0, NAN, 1, 1};
  EXPECT_EQ(VoTransRectByDRect(0, &nan), 0);

  cad.host().SetFactor(1.0);
  VoAPD_LINE({0, 0, 0}, {10, 10, 0});
  VoAPD_CIRC({5, 5, 0}, 3);
  Picture pic(60, 40);
  // Gives the device context a 32-bit handle, which the call's integer argument can carry. It is
  // valid as long as this object lives.
  plat::ScopedAddress dc(pic.dc);
  EXPECT_EQ(VoEXTRDSPRST_HDC((int32_t)dc.handle(), 0, -1, 11, 11, -1, 0, 0, 60, 40), 1);
  int black = 0, other = 0;
  for (uint32_t p : pic.Pixels()) black += p == 0, other += p != 0 && p != 0xFFFFFFu;
  EXPECT_GT(black, 20) << "what is drawn is black";
  EXPECT_EQ(other, 0) << "two levels only";
  // 65536 by 65536 is 2^32 pixels, more than a 32-bit count can hold.
  EXPECT_EQ(VoEXTRDSPRST_HDC((int32_t)dc.handle(), 0, -1, 11, 11, -1, 0, 0, 1 << 16, 1 << 16), 0)
      << "a device part too large to render";
  EXPECT_EQ(VoEXTRDSPRST_HDC(0, 0, -1, 11, 11, -1, 0, 0, 60, 40), 0) << "no device context";
}

TEST_F(Drawing, CursorAreaByViewMode) {
  cad.host().SetFactor(3.0);
  struct Case {
    int mode;
    // The area is 8 divided by the scale of the current mode, times the factor. With factor 3 that
    // gives 12, 6 and 1.5 for modes 0 to 2, and 0 for a mode without a scale.
    double want;
  } cases[] = {{0, 8 / 2.0 * 3}, {1, 8 / 4.0 * 3}, {2, 8 / 16.0 * 3}, {5, 0}};
  for (const Case& c : cases) {
    cad.host().SetView(c.mode, 2.0, 4.0, 16.0);
    EXPECT_EQ(VoGetCursorArea(), c.want) << c.mode;
  }
  CadHostWindow bare{CadHost::kRecording};
  // The second host names its own window as the drawing window, so the library looks for the view
  // data there and finds the zero set below.
  bare.host().Answer(2429, (intptr_t)bare.hwnd());
  SetWindowLong(bare.hwnd(), 0, 0);
  VoSetPara2(bare.hwnd(), nullptr);
  EXPECT_EQ(VoGetCursorArea(), 0.0) << "no view data";
}

// Follows the chain the library uses: the window's first long leads to the window data, that to
// the view data, and that to the raster descriptor. Each link is a 32-bit handle, resolved or
// locked before use. Null means that no descriptor has been made yet.
const VoRasterDesc* Descriptor(HWND view) {
  const uint8_t* wnd = (const uint8_t*)plat::ResolveAddress(GetWindowLong(view, 0));
  uint32_t vh, dh;
  std::memcpy(&vh, wnd + kVoWndViewData, 4);
  const uint8_t* viewData = (const uint8_t*)plat::ResolveAddress(vh);
  std::memcpy(&dh, viewData + kVoViewRaster, 4);
  return dh ? (const VoRasterDesc*)GlobalLock((HGLOBAL)(uintptr_t)dh) : nullptr;
}

TEST_F(Drawing, RasterOfThePaper) {
  QorvDbInfo* info = QorvGetDbInfoPtr(0, db());
  info->paperWidth = 297, info->paperHeight = 210;
  cad.host().SetHoldsRaster(1);
  EXPECT_EQ(RzRst_MAKE(400), 0);
  EXPECT_EQ(Descriptor(cad.hwnd()), nullptr) << "nothing made";
  cad.host().SetHoldsRaster(0);
  cad.host().SetLibraryPath(7805, "");
  // Bits past 2^31 bytes are refused, not allocated.
  const size_t blocks = plat::GlobalBlockCount();
  // At 1e6 dots an inch the paper would be over 11 million pixels wide and 8 million high. The
  // descriptor is created before the size is checked, so it remains, with no bits.
  EXPECT_EQ(RzRst_MAKE(1e6), 0);
  EXPECT_EQ(plat::GlobalBlockCount(), blocks + 1) << "the descriptor only";
  EXPECT_EQ(Descriptor(cad.hwnd())->bits, 0u);
  EXPECT_EQ(RzRst_MAKE(400), 1);
  const VoRasterDesc* d = Descriptor(cad.hwnd());
  ASSERT_NE(d, nullptr);
  // 297 / 25.4 * 400 = 4677.2, cut to 4677 pixels. The width in millimetres is worked back from
  // the whole pixels: 4677 * 25.4 / 400 = 296.9895.
  EXPECT_EQ(d->width, 4677);
  EXPECT_EQ(d->height, 3307);
  EXPECT_NEAR(d->widthMm, 296.9895, 1e-9);
  EXPECT_NEAR(d->heightMm, 209.9945, 1e-9);
  EXPECT_EQ(d->factor1, 1.0);
  // Rows are padded to 16 bits: (4677 + 15) / 16 = 293 words, 586 bytes. The block holds 586 *
  // 3317 bytes, ten rows more than the height of 3307.
  EXPECT_EQ(GlobalSize((HGLOBAL)(uintptr_t)d->bits), 1943762u);
  // Made already: the conversion library is not loaded (its path names nothing).
  const_cast<VoRasterDesc*>(d)->made = 1;
  cad.host().SetLibraryPath(7805, "C:\\NOWHERE\\cadraster.dll");
  EXPECT_EQ(RzRst_MAKE(400), 1);
  const_cast<VoRasterDesc*>(d)->made = 0;
  EXPECT_EQ(RzRst_MAKE(400), 0) << "a library that is not there";
}

TEST_F(Drawing, RasterLibrarySetsTheBitsOfWhatIsDrawn) {
  QorvDbInfo* info = QorvGetDbInfoPtr(0, db());
  info->paperWidth = 297, info->paperHeight = 210;
  // A diagonal of the paper, from its top left corner to its bottom right, solid.
  // (The stand-in's current line type 1 is dashed in a new drawing.)
  info->colors[0].red = info->colors[0].green = info->colors[0].blue = 255;
  // The drawing's origin is the middle of the paper, so half of 297 and half of 210 reach the
  // corners. In the raster, y runs downwards from the top.
  VoAPD_LINE({-148.5, 105, 0}, {148.5, -105, 0});
  cad.host().SetLibraryPath(7805, plat::SuitePath(plat::LibraryFolder() + "/libcadraster.so"));
  ASSERT_EQ(RzRst_MAKE(25.4), 1);  // one pixel a millimetre
  const VoRasterDesc* d = Descriptor(cad.hwnd());
  ASSERT_EQ(d->width, 297);
  EXPECT_NE(d->made, 0);
  const uint8_t* bits = (const uint8_t*)GlobalLock((HGLOBAL)(uintptr_t)d->bits);
  // Must match the padding used by the library: 19 words, 38 bytes a row.
  const size_t stride = (297 + 15) / 16 * 2;
  // The leftmost pixel of a byte is its highest bit.
  auto set = [&](int x, int y) { return (bits[(size_t)y * stride + x / 8] >> (7 - x % 8)) & 1; };
  int onLine = 0, off = 0;
  // Takes 41 samples along the diagonal and accepts one row either way for rounding. Only 15 have
  // to hit, since the gaps between dashes are blank.
  for (int x = 5; x < 292; x += 7) {
    const int y = (int)std::lround(x * 210.0 / 297);
    onLine += set(x, y) | set(x, y - 1) | set(x, y + 1);
    // Forty rows above and below must be blank. The range check keeps the samples inside the
    // bitmap near the corners.
    for (int dy : {-40, 40})
      if (y + dy >= 0 && y + dy < 210) off += set(x, y + dy);
  }
  EXPECT_GE(onLine, 15) << "the dashes of the diagonal are drawn";
  EXPECT_EQ(off, 0) << "nothing away from it";
  int stray = 0, drawn = 0;
  for (int y = 0; y < 210; ++y)
    for (int x = 0; x < 297; ++x)
      if (set(x, y)) ++drawn, stray += std::abs(y - x * 210.0 / 297) > 2.5;
  EXPECT_GT(drawn, 100);
  EXPECT_EQ(stray, 0) << "every pixel set lies on the diagonal";
}
}  // namespace
