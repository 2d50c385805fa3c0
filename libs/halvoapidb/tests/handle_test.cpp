// The drawing handle, header defaults, layers and pages.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "plat/files.h"
#include "plat/gdi.h"
#include "qorv_fixture.h"

using namespace qtest;

// Exercises the library's calls on a live drawing and checks return codes, stored records and who
// frees what. Many tests hold a Db, whose member h is the handle passed to the calls and whose end
// of scope takes the drawing with it. Records travel as copies: a test fetches one, edits it,
// writes it back, then looks at the live record through a pointer call. Page 0 stands for the
// drawing itself; another page must be added before its layers can be used. A reference registered
// with a drawing is not found through a null handle.
TEST(Handle, CreateFillsHeaderDefaults) {
  // The clock is read on both sides of the creation, so the stamp can be bracketed instead of
  // compared with one exact time.
  SYSTEMTIME before{};
  GetLocalTime(&before);
  Db db;
  SYSTEMTIME after{};
  GetLocalTime(&after);
  EXPECT_EQ(db.h.format, 101);
  EXPECT_EQ(db.h.carried100[0], 1);
  EXPECT_EQ(db.h.pageShow[0], 1u);
  EXPECT_EQ(db.h.pageSearch[0], 1u);
  auto info = std::make_unique<QorvDbInfo>();
  ASSERT_EQ(QorvGetDBInfo(info.get(), &db.h), 1);
  int16_t first;
  // The record must begin with the same 101 that the handle carries, so the first two bytes are
  // read raw, without going through a field name.
  std::memcpy(&first, info.get(), 2);
  EXPECT_EQ(first, 101);
  EXPECT_EQ(info->areaWidth, 1189.0);
  EXPECT_EQ(info->areaHeight, 841.0);
  EXPECT_EQ(info->paperWidth, 1189.0);
  EXPECT_EQ(info->paperHeight, 841.0);
  EXPECT_EQ(info->scale, 1.0);
  EXPECT_EQ(info->paperCode, 16);
  EXPECT_EQ(info->distTolerance, 0.0001);
  // Compared exactly: the stored value has to equal the computed cosine and sine to the last bit,
  // so a rounded constant would fail.
  EXPECT_EQ(info->angleTolCos, std::cos(0.003));
  EXPECT_EQ(info->angleTolSin, std::sin(0.003));
  EXPECT_EQ(info->b4260, 1);
  EXPECT_EQ(info->s4261, 3);
  EXPECT_EQ(info->d4301, 1.0);
  EXPECT_EQ(info->layers.show[0], 0xFFFF);
  // Word 63 is checked as well as word 0, so a fill that stops early shows. 64 words of 16 bits
  // make 1024, the first layer number the name calls refuse.
  EXPECT_EQ(info->layers.search[63], 0xFFFF);
  EXPECT_EQ(info->layers.lock[0], 0);
  // The dates are the local time of the call, in both stamps.
  EXPECT_GE(info->created[0], before.wYear);
  // A range and not an equality, so a run across New Year still passes.
  EXPECT_LE(info->created[0], after.wYear);
  EXPECT_GE(info->created[1], 1);
  EXPECT_LE(info->created[1], 12);
  EXPECT_EQ(std::memcmp(info->created, info->updated, sizeof info->created), 0);
  // Only when both readings share a minute is the stamp's exact time known. With 10:59 before and
  // 11:00 after, either hour would be right. The weekday sits at index 3, not at 2 as in
  // SYSTEMTIME, so the stamp is no plain copy of that structure.
  if (before.wMinute == after.wMinute) {
    EXPECT_EQ(info->created[3], before.wDayOfWeek);
    EXPECT_EQ(info->created[4], before.wHour);
    EXPECT_EQ(info->created[5], before.wMinute);
  }
  // The style tables come from the library: line style 3 is the built-in dashed line.
  EXPECT_EQ(info->styles[3].count, 2);
  EXPECT_EQ(info->styles[3].dash[0], 6.0);
  EXPECT_EQ(info->penWidth[3], 0.18);
}

TEST(Handle, NullAndEmptyHandles) {
  QorvDbHandle empty{};
  EXPECT_EQ(QorvCreateDB(nullptr), 0);
  // QorvDeleteDB also returns 0 after deleting a live drawing, as the next test shows, so its
  // result cannot tell the two cases apart.
  EXPECT_EQ(QorvDeleteDB(&empty), 0);
  EXPECT_EQ(QorvDeleteDB(nullptr), 0);
  QorvDbInfo* info = nullptr;
  EXPECT_EQ(QorvGetDBInfo(info, &empty), 0);
  EXPECT_EQ(QorvGetDbInfoPtr(0, nullptr), nullptr);
  EXPECT_EQ(QorvChkPage(0, nullptr), 0);
}

TEST(Handle, DeleteReturnsHandleToEmptyAndItCanBeCreatedAgain) {
  // A bare handle instead of a Db, because the test itself decides when the drawing is deleted and
  // looks at the handle afterwards.
  QorvDbHandle h{};
  ASSERT_EQ(QorvCreateDB(&h), 1);
  QorvElement l = Line(0, 0, 1, 1);
  ASSERT_NE(QorvAppendElement(&l, &h), nullptr);
  EXPECT_EQ(QorvDeleteDB(&h), 0);
  QorvDbHandle zero{};
  // Comparing the whole handle catches a leftover in any field, not just in those a test would
  // think to name.
  EXPECT_EQ(std::memcmp(&h, &zero, sizeof h), 0);
  ASSERT_EQ(QorvCreateDB(&h), 1);
  // The line appended before the deletion must not turn up in the new drawing.
  EXPECT_EQ(QorvGetElmNum(&h), 0);
  QorvDeleteDB(&h);
}

TEST(Handle, SetDbInfoWritesTextsBack) {
  Db db;
  auto info = std::make_unique<QorvDbInfo>();
  QorvGetDBInfo(info.get(), &db.h);
  std::strcpy(info->text1[3], "図面名");
  info->scale = 50;
  EXPECT_EQ(QorvSetDBInfo(info.get(), &db.h), 1);
  // This points at the drawing's own record, not at a copy, so it shows whether the edited copy
  // was really written back.
  QorvDbInfo* live = QorvGetDbInfoPtr(0, &db.h);
  ASSERT_NE(live, nullptr);
  EXPECT_STREQ(live->text1[3], "図面名");
  EXPECT_EQ(live->scale, 50);
  EXPECT_EQ(Hv_QorvGetDBInfo(info.get(), &db.h), 1);
  // info was filled again by the Hv_ variant just above, so equal bytes show that it delivers the
  // whole live record.
  EXPECT_EQ(std::memcmp(info.get(), live, sizeof *live), 0);
}

TEST(Handle, TransformSwitchKeepsTheRemainderOfTwo) {
  EXPECT_EQ(QorvSetTransFg(3), 1);
  // The sign survives, as with the C++ remainder: -3 % 2 is -1, not 1.
  EXPECT_EQ(QorvSetTransFg(-3), -1);
  EXPECT_EQ(QorvSetTransFg(2), 0);
  EXPECT_EQ(QorvSetTransFg(0), 0);
  // The switch takes no drawing handle, so its value is not tied to a Db; the sequence ends by
  // passing 1.
  EXPECT_EQ(QorvSetTransFg(1), 1);
}

TEST(Layers, NamesAreSetReadAndRemoved) {
  Db db;
  char buf[300];
  // A layer without a name still returns 1 and gives an empty string. The result tells whether
  // page and layer exist, not whether a name is set.
  EXPECT_EQ(QorvGetLayerName(0, 5, 0, buf, &db.h), 1);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(QorvSetLayerName(0, 5, "壁", &db.h), 1);
  EXPECT_EQ(QorvGetLayerName(0, 5, 0, buf, &db.h), 1);
  EXPECT_STREQ(buf, "壁");
  EXPECT_EQ(QorvSetLayerName(0, 5, "床", &db.h), 1);  // the same block is reused
  EXPECT_EQ(QorvGetLayerName(0, 5, 0, buf, &db.h), 1);
  EXPECT_STREQ(buf, "床");
  // A null name removes the entry; reading it afterwards looks the same as before the first name
  // was set.
  EXPECT_EQ(QorvSetLayerName(0, 5, nullptr, &db.h), 1);
  EXPECT_EQ(QorvGetLayerName(0, 5, 0, buf, &db.h), 1);
  EXPECT_STREQ(buf, "");
  // Layer numbers run from 0 to 1023, so 1024 is the first one refused, for writing and for
  // reading.
  EXPECT_EQ(QorvSetLayerName(0, 1024, "x", &db.h), 0);
  EXPECT_EQ(QorvGetLayerName(0, 1024, 0, buf, &db.h), 0);
  EXPECT_EQ(QorvSetLayerName(0, -1, "x", &db.h), 0);
  EXPECT_EQ(QorvSetLayerName(7, 0, "x", &db.h), 0);  // no page 7
}

TEST(Layers, AReplacedNameThatIsNoPoolBlockIsGivenBack) {
  Db db;
  auto li = std::make_unique<QorvLayerInfo>();
  ASSERT_EQ(QorvGetLayerInfo(0, li.get(), &db.h), 1);
  // Two blocks take the two ways a name can arrive from outside: one registered with no drawing,
  // one registered with this drawing. The test frees neither, since replacing the names has to do
  // it.
  char* loose = QorvGet256Mem();
  std::strcpy(loose, "given by the caller");
  QorvRef looseRef = QorvRefRegister(loose, QORV_REF_BLOCK256, nullptr);
  char* owned = QorvGet256Mem();
  std::strcpy(owned, "registered with the drawing");
  QorvRef ownedRef = QorvRefRegister(owned, QORV_REF_BLOCK256, &db.h);
  // The name slots hold references, not text, so the blocks are put in place directly and
  // QorvSetLayerName is bypassed until the replacement.
  li->name[8] = looseRef;
  li->name[9] = ownedRef;
  ASSERT_EQ(QorvSetLayerInfo(0, li.get(), &db.h), 1);
  char name[300];
  ASSERT_EQ(QorvGetLayerName(0, 8, 0, name, &db.h), 1);
  EXPECT_STREQ(name, "given by the caller");
  // Replacing the names is the step that must drop the old blocks; the lookups after it expect
  // both references to be dead.
  ASSERT_EQ(QorvSetLayerName(0, 8, "new 8", &db.h), 1);
  ASSERT_EQ(QorvSetLayerName(0, 9, "new 9", &db.h), 1);
  EXPECT_EQ(QorvRefAddress(looseRef, nullptr), nullptr);  // given back, not left behind
  EXPECT_EQ(QorvRefAddress(ownedRef, &db.h), nullptr);
  for (int layer : {8, 9}) {
    ASSERT_EQ(QorvGetLayerName(0, layer, 0, name, &db.h), 1);
    EXPECT_EQ(std::string(name), "new " + std::to_string(layer));
  }
}

TEST(Layers, ShorteningCutsOnACharacterBoundary) {
  Db db;
  char buf[300];
  std::string single(40, 'A');
  ASSERT_EQ(QorvSetLayerName(0, 1, single.c_str(), &db.h), 1);
  ASSERT_EQ(QorvGetLayerName(0, 1, 1, buf, &db.h), 1);
  // The 1 in the third argument asks for the short form, which holds at most 31 bytes; 0 asks for
  // the full name.
  EXPECT_EQ(std::string(buf), std::string(31, 'A'));
  std::string wide;
  for (int i = 0; i < 20; ++i) wide += "あ";
  ASSERT_EQ(QorvSetLayerName(0, 2, wide.c_str(), &db.h), 1);
  ASSERT_EQ(QorvGetLayerName(0, 2, 1, buf, &db.h), 1);
  // Each of these characters takes two bytes. Fifteen fill 30, and a sixteenth would need bytes 31
  // and 32, so one byte of the 31 stays unused.
  EXPECT_EQ(std::strlen(buf), 30u);
  // One single-byte character first: a double-byte one still fits at byte 29.
  std::string mixed = "A" + wide;
  ASSERT_EQ(QorvSetLayerName(0, 3, mixed.c_str(), &db.h), 1);
  ASSERT_EQ(QorvGetLayerName(0, 3, 1, buf, &db.h), 1);
  // 1 + 15 * 2 = 31, so here the limit is reached exactly.
  EXPECT_EQ(std::strlen(buf), 31u);
  // Thirty single-byte characters: the double-byte one after them does not fit.
  std::string tail = std::string(30, 'B') + "あ";
  ASSERT_EQ(QorvSetLayerName(0, 5, tail.c_str(), &db.h), 1);
  ASSERT_EQ(QorvGetLayerName(0, 5, 1, buf, &db.h), 1);
  EXPECT_EQ(std::string(buf), std::string(30, 'B'));
  // A name longer than its block keeps 256 bytes, never half a character.
  std::string longer = "A";
  for (int i = 0; i < 200; ++i) longer += "あ";
  ASSERT_EQ(QorvSetLayerName(0, 4, longer.c_str(), &db.h), 1);
  ASSERT_EQ(QorvGetLayerName(0, 4, 0, buf, &db.h), 1);
  // The name has 1 + 200 * 2 = 401 bytes. 127 double-byte characters after the A end at byte 255,
  // and one more would end at 257, past the 256 allowed.
  EXPECT_EQ(std::strlen(buf), 255u);
}

TEST(Layers, InfoIsCopiedWholeForTheDrawingAndForPages) {
  Db db;
  auto li = std::make_unique<QorvLayerInfo>();
  ASSERT_EQ(QorvGetLayerInfo(0, li.get(), &db.h), 1);
  EXPECT_EQ(li->show[10], 0xFFFF);
  li->current = 12;
  li->lock[0] = 0x0001;
  ASSERT_EQ(QorvSetLayerInfo(0, li.get(), &db.h), 1);
  EXPECT_EQ(QorvGetDbInfoPtr(0, &db.h)->layers.current, 12);
  std::unique_ptr<QorvPageRec> page(NewPage(0, 1, 0, 0, 0, 0, 0));
  ASSERT_EQ(QorvAddPage(3, page.get(), &db.h), 1);
  // A different value from the 12 given to the drawing, so the check on page 3 cannot pass by
  // reading the header's layers.
  li->current = 99;
  ASSERT_EQ(QorvSetLayerInfo(3, li.get(), &db.h), 1);
  EXPECT_EQ(QorvGetPtPage(3, &db.h)->info.layers.current, 99);
  EXPECT_EQ(QorvGetLayerInfo(4, li.get(), &db.h), 0);
  ASSERT_EQ(QorvSetLayerName(3, 7, "page layer", &db.h), 1);
  char buf[64];
  ASSERT_EQ(QorvGetLayerName(3, 7, 0, buf, &db.h), 1);
  EXPECT_STREQ(buf, "page layer");
}

TEST(Pages, PageZeroIsTheDrawing) {
  Db db;
  EXPECT_EQ(QorvChkPage(0, &db.h), 1);
  auto buf = std::make_unique<QorvPageRec>();
  // A recognisable fill makes a write visible: the call returns 1 for page 0 and yet must leave
  // the buffer alone.
  std::memset(buf.get(), 0x5A, sizeof *buf);
  EXPECT_EQ(QorvGetPage(0, buf.get(), &db.h), 1);
  EXPECT_EQ(buf->parent, 0x5A5A5A5A);  // nothing copied
  EXPECT_EQ(QorvGetPageLv(0, &db.h), 1);
  EXPECT_EQ(QorvGetPtPage(0, &db.h), nullptr);
  EXPECT_EQ(QorvGetPage(-1, buf.get(), &db.h), 0);
}

TEST(Pages, AddChangeWalkAndDelete) {
  Db db;
  std::unique_ptr<QorvPageRec> p1(NewPage(0, 2, 0, 0, 0, 10, 0));
  p1->trans.f92 = 5.0f;
  // Adding a page works out trans.kind from its transform and clears f92. The pages below give 1
  // for scale 2 with an offset of 10, 0 for an angle, 2 for the fourth NewPage argument set, and 3
  // for a plain transform.
  ASSERT_EQ(QorvAddPage(1, p1.get(), &db.h), 1);
  EXPECT_EQ(p1->trans.kind, 1);  // written into the caller's record too
  EXPECT_EQ(p1->trans.f92, 0.0f);
  EXPECT_EQ(QorvAddPage(1, p1.get(), &db.h), 0);  // exists
  EXPECT_EQ(QorvAddPage(0, p1.get(), &db.h), 0);
  std::unique_ptr<QorvPageRec> p5(NewPage(1, 1, 0.5, 0, 0, 0, 0));
  // Page 5 goes in before page 3, so the walks further down show that the order is by number and
  // not by insertion.
  ASSERT_EQ(QorvAddPage(5, p5.get(), &db.h), 1);
  EXPECT_EQ(p5->trans.kind, 0);
  std::unique_ptr<QorvPageRec> p3(NewPage(1, 1, 0, 1, 0, 0, 0));
  ASSERT_EQ(QorvAddPage(3, p3.get(), &db.h), 1);
  EXPECT_EQ(p3->trans.kind, 2);
  std::unique_ptr<QorvPageRec> p300(NewPage(0, 1, 0, 0, 0, 0, 0));
  ASSERT_EQ(QorvAddPage(300, p300.get(), &db.h), 1);
  EXPECT_EQ(p300->trans.kind, 3);
  // Page 300 counts here and can be fetched by number, although the walk and the use bits leave it
  // out.
  EXPECT_EQ(QorvGetPageCount(&db.h), 4);

  auto out = std::make_unique<QorvPageRec>();
  EXPECT_EQ(QorvGetPage(300, out.get(), &db.h), 1);
  // The result is the number of the next page, not a success flag; the scale of 2 shows that page
  // 1's record was copied. A null buffer asks for the number alone.
  EXPECT_EQ(QorvGetNextPage(0, out.get(), &db.h), 1);
  EXPECT_EQ(out->trans.scale, 2.0);
  EXPECT_EQ(QorvGetNextPage(1, nullptr, &db.h), 3);
  EXPECT_EQ(QorvGetNextPage(3, nullptr, &db.h), 5);
  EXPECT_EQ(QorvGetNextPage(5, nullptr, &db.h), 0);  // 300 is never returned
  // Walks the direct children of the first argument, starting after the second: 3, then 5, then 0
  // at the end.
  EXPECT_EQ(QorvGetDownNextPage(1, 0, &db.h), 3);
  EXPECT_EQ(QorvGetDownNextPage(1, 3, &db.h), 5);
  EXPECT_EQ(QorvGetDownNextPage(1, 5, &db.h), 0);
  EXPECT_EQ(QorvGetDownNextPage(0, 0, &db.h), 1);
  // The level counts the steps up to the drawing, which is level 1: page 1 is 2, its child 5 is 3,
  // and a page that does not exist gives 0.
  EXPECT_EQ(QorvGetPageLv(1, &db.h), 2);
  EXPECT_EQ(QorvGetPageLv(5, &db.h), 3);
  EXPECT_EQ(QorvGetPageLv(9, &db.h), 0);

  uint32_t bits[49];
  ASSERT_EQ(QorvGetPageUseBit(bits, &db.h), 1);
  EXPECT_EQ(bits[0], 0u);
  // Page numbers start at bit 0 of word 1, and page 0 is marked too: 1 + 2 + 8 + 32 = 43.
  EXPECT_EQ(bits[1], (1u << 0) | (1u << 1) | (1u << 3) | (1u << 5));
  for (int i = 2; i < 49; ++i) EXPECT_EQ(bits[i], 0u) << i;  // 300 is not marked

  p3->trans.angle = 1.0;
  ASSERT_EQ(QorvChgPage(3, p3.get(), &db.h), 1);
  // The angle turns kind 2 into 0, so changing a page works the kind out again just as adding
  // does.
  EXPECT_EQ(QorvGetPtPage(3, &db.h)->trans.kind, 0);
  EXPECT_EQ(QorvChgPage(4, p3.get(), &db.h), 0);
  EXPECT_EQ(QorvGetDbInfoPtr(3, &db.h), &QorvGetPtPage(3, &db.h)->info);
  EXPECT_EQ(QorvGetDbInfoPtr(4, &db.h), nullptr);

  EXPECT_EQ(QorvDelPage(3, &db.h), 1);
  EXPECT_EQ(QorvDelPage(3, &db.h), 0);
  EXPECT_EQ(QorvChkPage(3, &db.h), 0);
  // Pages 1, 5 and 300 remain; deleting page 3 leaves its sibling alone.
  EXPECT_EQ(QorvGetPageCount(&db.h), 3);
}

TEST(Pages, ALoopOfParentsEndsTheLevelWalk) {
  Db db;
  std::unique_ptr<QorvPageRec> a(NewPage(2, 1, 0, 0, 0, 0, 0)), b(NewPage(1, 1, 0, 0, 0, 0, 0));
  // Page 1 names page 2 as its parent before page 2 exists, and is accepted; adding page 2 under
  // page 1 then closes the loop.
  ASSERT_EQ(QorvAddPage(1, a.get(), &db.h), 1);
  ASSERT_EQ(QorvAddPage(2, b.get(), &db.h), 1);
  // The walk cannot reach page 0, so the level is 0, the same answer as for a missing page.
  EXPECT_EQ(QorvGetPageLv(1, &db.h), 0);
  QorvElement l = Line(0, 0, 1, 1, 1);
  QorvElemNode* n = QorvAppendElement(&l, &db.h);  // transforms stop on the loop
  ASSERT_NE(n, nullptr);
  QorvElement out;
  EXPECT_NE(QorvReadElement(n, 0, &out, &db.h), nullptr);
}

TEST(Blocks, PoolBlocksAreZeroedAndGivenBack) {
  char* b = QorvGet256Mem();
  ASSERT_NE(b, nullptr);
  // 257 bytes are checked, so a text of 256 bytes would still be followed by a zero.
  for (int i = 0; i < 257; ++i) ASSERT_EQ(b[i], 0);
  std::strcpy(b, "text");
  EXPECT_EQ(QorvFree256Mem(b), 1);
  EXPECT_EQ(QorvFree256Mem(nullptr), 0);
}

TEST(Refs, RegisteredObjectsResolveThroughTheirDrawing) {
  Db db;
  // Static storage that must not be freed: a QORV_REF_CALLER entry can be released, but the memory
  // stays the caller's.
  static char text[] = "caller text";
  QorvRef r = QorvRefRegister(text, QORV_REF_CALLER, &db.h);
  ASSERT_NE(r, 0u);
  EXPECT_EQ(QorvRefAddress(r, &db.h), text);
  EXPECT_EQ(QorvRefOf(text, &db.h), r);
  EXPECT_EQ(QorvRefAddress(r, nullptr), nullptr);
  EXPECT_EQ(QorvRefRelease(r, &db.h), 1);
  EXPECT_EQ(QorvRefAddress(r, &db.h), nullptr);
  EXPECT_EQ(QorvRefAddress(0, &db.h), nullptr);
  EXPECT_EQ(QorvRefAddress(0x1FFFFFFF, &db.h), nullptr);
  EXPECT_EQ(QorvRefAddress(db.h.header, &db.h), QorvGetDbInfoPtr(0, &db.h));
  EXPECT_EQ(QorvRefRelease(db.h.header, &db.h), 0);  // the header is not the caller's to drop
}

TEST(Refs, BitmapsAreDeletedWithTheirOwner) {
  // Four bitmaps for four fates: released by hand, deleted with the drawing, released without a
  // drawing, and left to the caller.
  HBITMAP released = CreateBitmap(4, 4, 1, 32, nullptr), kept = CreateBitmap(4, 4, 1, 32, nullptr);
  HBITMAP loose = CreateBitmap(4, 4, 1, 32, nullptr), callers = CreateBitmap(4, 4, 1, 32, nullptr);
  {
    Db db;
    QorvRef r = QorvRefRegister(released, QORV_REF_BITMAP, &db.h);
    ASSERT_NE(r, 0u);
    ASSERT_NE(QorvRefRegister(kept, QORV_REF_BITMAP, &db.h), 0u);
    ASSERT_NE(QorvRefRegister(callers, QORV_REF_CALLER, &db.h), 0u);
    EXPECT_EQ(QorvRefRelease(r, &db.h), 1);
    // GetObjectType gives 0 for a handle that is no longer an object, which makes it the test for
    // deletion.
    EXPECT_EQ(GetObjectType(released), 0u);
    EXPECT_EQ(GetObjectType(kept), (DWORD)OBJ_BITMAP);
  }
  EXPECT_EQ(GetObjectType(kept), 0u);  // the drawing went, and its bitmap with it
  EXPECT_EQ(GetObjectType(callers), (DWORD)OBJ_BITMAP);
  QorvRef l = QorvRefRegister(loose, QORV_REF_BITMAP, nullptr);
  EXPECT_EQ(QorvRefRelease(l, nullptr), 1);
  EXPECT_EQ(GetObjectType(loose), 0u);
  // Registered as the caller's, this bitmap outlived the drawing, so the test has to delete it.
  DeleteObject(callers);
}

TEST(Exports, NamesThatDoNothing) {
  EXPECT_EQ(QvCreateMemPools(1, 2, 3), 0);
  EXPECT_EQ(QorvMemInsertElement(nullptr), 1);
  EXPECT_EQ(QorvDeleteMemberElement(), 0);
  EXPECT_EQ(Hv_QorvDeleteMemberElement(), 0);
  EXPECT_EQ(QorvGetWakuElementForView(1), nullptr);
  EXPECT_EQ(QorvAppendUndoElement(5), 1);
  EXPECT_EQ(Hv_QorvAppendUndoElement(), 1);
  EXPECT_EQ(QorvAllFreeEBuffer(), 1);
  EXPECT_EQ(QorvClearDustMemory(), 1);
  EXPECT_EQ(QorvMemDeleteFgrpMember(), 1);
  EXPECT_EQ(QorvMemInsertMember(), 1);
  EXPECT_EQ(CheckPTRElemBuffer(), 1);
  EXPECT_EQ(QorvFastAccessOn(), 1);
  EXPECT_EQ(Hv_QorvFastAccessOff(), 1);
  // Zeros to start with, so the two tolerances can only come from the call.
  double a = 0, b = 0;
  EXPECT_EQ(QorvGetEps(&a, &b), 1);
  EXPECT_EQ(a, 1e-8);
  EXPECT_EQ(b, 0.0001);
  EXPECT_EQ(QorvSetMaxCoord(1, 5e6), 1);
  EXPECT_EQ(QorvSetMaxCoord(0, 1e100), 0);
  EXPECT_EQ(QorvLog("INIT", "no viewer", 1), 0);  // no log viewer window: nothing is posted
  // 0 is S_OK, which in COM means that the library may be unloaded.
  EXPECT_EQ(DllCanUnloadNow(), 0);
}
