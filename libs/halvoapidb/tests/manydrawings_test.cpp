// Several drawings open at once, as when previews and symbol libraries are loaded beside
// the drawing being edited: every reference is resolved in the drawing it belongs to, and
// what one drawing gives to another arrives there as objects of its own. The same cases
// run through the Qorvex this program links and through HalvoApiDb loaded by path.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qorv_fixture.h"

using namespace qtest;

namespace {

#define QORV_API_FNS(X)                                                                                  \
  X(QorvCreateDB) X(QorvDeleteDB) X(QorvAppendElement) X(QorvInsertElement) X(QorvChangeElement)         \
  X(QorvDeleteElement) X(QorvReadElement) X(QorvAppendMemberElement) X(QorvAppendMemberElementExt)       \
  X(QorvReadFirstMember) X(QorvCreateFgroupHead) X(QorvAppendFgroup) X(QorvInsertFgroup)                 \
  X(QorvReadFgroupElement) X(QorvGetFgroupHeaderIdx) X(QorvAppendElementEx2) X(QorvRefRegister)          \
  X(QorvRefAddress) X(QorvRefRelease) X(QorvCopyString) X(QorvElemParaCpy) X(QorvElementParamCopy)       \
  X(QorvSetTag) X(QorvGetTag) X(QorvSetTagString) X(QorvGetTagString) X(QorvSetExtrData)                 \
  X(QorvGetExtrData) X(QorvSet256UserData) X(QorvGet256UserData) X(QorvSetLayerName) X(QorvGetLayerName) \
  X(QorvGetDBInfo) X(QorvSetDBInfo) X(QorvGetLayerInfo) X(QorvSetLayerInfo) X(QorvAddPage)               \
  X(QorvGetPage) X(QorvDbAddData) X(QorvDbGetData) X(QorvDicFunction) X(QorvGetElmNum)                   \
  X(QorvGet256Mem) X(QorvCreateMark) X(QorvSetMark) X(QorvChkMark) X(QorvDestroyMark) X(QorvGetNextMark)  \
  X(QorvUndoChgElement) X(QorvUndoDelElement) X(QorvAppendDrawGroupMember) X(QorvReadNextMember)

// The exports of one copy of the library.
struct Api {
#define QORV_MEMBER(name) decltype(&::name) name = nullptr;
  QORV_API_FNS(QORV_MEMBER)
#undef QORV_MEMBER
  void* so = nullptr;
  ~Api() {
    if (so) dlclose(so);
  }
};

std::unique_ptr<Api> Linked() {
  auto a = std::make_unique<Api>();
#define QORV_TAKE(name) a->name = &::name;
  QORV_API_FNS(QORV_TAKE)
#undef QORV_TAKE
  return a;
}

std::unique_ptr<Api> ByPath(const char* name) {
  const char* dir = std::getenv("ULDRA_SUITE_DIR");
  std::string path = std::string(dir ? dir : ".") + "/lib/lib" + name + ".so";
  auto a = std::make_unique<Api>();
  a->so = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!a->so) return nullptr;
#define QORV_LOOK(name) a->name = (decltype(&::name))dlsym(a->so, #name);
  QORV_API_FNS(QORV_LOOK)
#undef QORV_LOOK
  return a;
}

class ManyDrawings : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    q = std::string(GetParam()) == "Qorvex" ? Linked() : ByPath(GetParam());
    ASSERT_NE(q, nullptr) << dlerror();
    for (auto& d : db) ASSERT_EQ(q->QorvCreateDB(&d), 1);
  }
  void TearDown() override {
    if (!q) return;
    for (auto& d : db) q->QorvDeleteDB(&d);
  }

  // A text element of drawing d with its own copy of text.
  QorvElemNode* AddText(QorvDbHandle* d, const char* text, double height = 1) {
    QorvElement t = Text(0, 0, height, q->QorvRefRegister(text, QORV_REF_CALLER, d));
    return q->QorvAppendElement(&t, d);
  }
  QorvElement Read(QorvElemNode* n, QorvDbHandle* d) {
    QorvElement out{};
    EXPECT_EQ(q->QorvReadElement(n, 0, &out, d), n);
    return out;
  }
  // The text of element n as drawing d resolves it.
  std::string TextOf(QorvElemNode* n, QorvDbHandle* d) {
    QorvElement out = Read(n, d);
    auto* p = (const char*)q->QorvRefAddress(U32(out, QE_TEXT_REF), d);
    return p ? p : "(none)";
  }
  std::string MemberText(QorvElemNode* head, QorvDbHandle* d) {
    QorvElement out{};
    if (!q->QorvReadFirstMember(head, &out, d)) return "(no member)";
    auto* p = (const char*)q->QorvRefAddress(U32(out, QE_TEXT_REF), d);
    return p ? p : "(none)";
  }

  std::unique_ptr<Api> q;
  QorvDbHandle db[3]{};
  QorvDbHandle* A = &db[0];
  QorvDbHandle* B = &db[1];
  QorvDbHandle* C = &db[2];
};

// Texts at the same places of three drawings: a text read from one and written into
// another by every writing operation arrives as its own text, and stays when its source
// drawing goes.
TEST_P(ManyDrawings, TextsWrittenIntoAnotherDrawingKeepTheirOwnText) {
  static char ta[] = "A-text", tb[] = "B-text", tc[] = "C-text";
  QorvElemNode* a = AddText(A, ta);
  QorvElemNode* b = AddText(B, tb);
  QorvElemNode* c = AddText(C, tc);
  ASSERT_TRUE(a && b && c);
  QorvElement fromA = Read(a, A);
  QorvElement fromC = Read(c, C);

  QorvElemNode* appended = q->QorvAppendElement(&fromA, B);
  QorvElemNode* inserted = q->QorvInsertElement(b, &fromC, B);
  QorvElemNode* changed = AddText(B, tb);
  ASSERT_EQ(q->QorvChangeElement(changed, &fromA, B), changed);
  QorvElement group = OfKind(QORV_GROUP);
  QorvElemNode* head = q->QorvAppendElement(&group, B);
  ASSERT_NE(q->QorvAppendMemberElement(&fromC, head, B), nullptr);
  QorvElement groupExt = OfKind(QORV_GROUP);
  QorvElemNode* headExt = q->QorvAppendElement(&groupExt, B);
  ASSERT_NE(q->QorvAppendMemberElementExt(&fromA, headExt, B, nullptr), nullptr);
  QorvElement def = OfKind(QORV_FIGDEF);
  QorvElemNode* figure = q->QorvCreateFgroupHead(&def, B);
  ASSERT_NE(q->QorvAppendMemberElement(&fromA, figure, B), nullptr);
  QorvElemNode* drawn = q->QorvAppendDrawGroupMember(figure, nullptr, &fromC, B);
  ASSERT_NE(drawn, nullptr);
  QorvElemNode* batch[1];
  QorvElement fromAagain = Read(a, A);
  ASSERT_EQ(q->QorvAppendElementEx2(1, &fromAagain, batch, B), 1);
  QorvElemNode* intoC = q->QorvAppendElement(&fromA, C);
  ASSERT_TRUE(appended && inserted && intoC);

  EXPECT_EQ(TextOf(appended, B), "A-text");
  EXPECT_EQ(TextOf(inserted, B), "C-text");
  EXPECT_EQ(TextOf(changed, B), "A-text");
  EXPECT_EQ(MemberText(head, B), "C-text");
  EXPECT_EQ(MemberText(headExt, B), "A-text");
  EXPECT_EQ(MemberText(figure, B), "A-text");
  QorvElement out{};
  ASSERT_EQ(q->QorvReadNextMember(q->QorvReadFirstMember(figure, nullptr, B), &out, B), drawn);
  EXPECT_STREQ((const char*)q->QorvRefAddress(U32(out, QE_TEXT_REF), B), "C-text");
  EXPECT_EQ(TextOf(batch[0], B), "A-text");
  EXPECT_EQ(TextOf(intoC, C), "A-text");
  EXPECT_EQ(TextOf(b, B), "B-text");  // the destination's own texts are untouched
  EXPECT_EQ(TextOf(c, C), "C-text");

  // Written back into its own drawing a record still names its own text.
  QorvElemNode* again = q->QorvAppendElement(&fromA, A);
  EXPECT_EQ(TextOf(again, A), "A-text");

  // The copies are objects of their new drawings: they outlive the source.
  ASSERT_EQ(q->QorvDeleteDB(A), 0);
  ASSERT_EQ(q->QorvDeleteDB(C), 0);
  EXPECT_EQ(TextOf(appended, B), "A-text");
  EXPECT_EQ(TextOf(inserted, B), "C-text");
  EXPECT_EQ(MemberText(figure, B), "A-text");
  EXPECT_EQ(TextOf(batch[0], B), "A-text");
  EXPECT_EQ(TextOf(b, B), "B-text");
  // Deleting B's copies leaves nothing behind in a drawing that is gone.
  EXPECT_EQ(q->QorvDeleteElement(appended, B), 1);
  EXPECT_EQ(q->QorvDeleteElement(changed, B), 1);
}

// Text copies and text measures take the text of the record's own drawing, whichever
// drawing was used last.
TEST_P(ManyDrawings, CopyStringAndTextMeasuresResolveInTheRecordsDrawing) {
  static char wide[] = "WWWWWWWWWWWW", narrow[] = "i", other[] = "CCCC";
  QorvElemNode* a = AddText(A, wide, 10);
  QorvElemNode* b = AddText(B, narrow, 10);
  QorvElemNode* c = AddText(C, other, 10);
  ASSERT_TRUE(a && b && c);
  QorvElement fromA = Read(a, A);
  // Extent of the text element through the dictionary function (code 15).
  auto extent = [&](QorvElement& rec) {
    uint8_t block[400] = {};
    QorvRef r = q->QorvRefRegister(&rec, QORV_REF_CALLER, nullptr);
    std::memcpy(block + 334, &r, 4);
    EXPECT_EQ(q->QorvDicFunction(15, block), 1);
    q->QorvRefRelease(r, nullptr);
    double x;
    std::memcpy(&x, block + 294, 8);
    return x;
  };
  double measured = extent(fromA);
  EXPECT_GT(measured, 0);
  Read(b, B);  // B, then C, used last
  Read(c, C);
  EXPECT_DOUBLE_EQ(extent(fromA), measured);

  QorvElement copy{};
  ASSERT_EQ(q->QorvCopyString(&fromA, &copy), 1);
  QorvRef r = U32(copy, QE_TEXT_REF);
  EXPECT_STREQ((const char*)q->QorvRefAddress(r, nullptr), "WWWWWWWWWWWW");
  q->QorvRefRelease(r, nullptr);
  QorvElement fromB = Read(b, B);
  Read(a, A);
  ASSERT_EQ(q->QorvCopyString(&fromB, &copy), 1);
  r = U32(copy, QE_TEXT_REF);
  EXPECT_STREQ((const char*)q->QorvRefAddress(r, nullptr), "i");
  q->QorvRefRelease(r, nullptr);
}

// Data records copied between elements of two drawings, and handle data moved from one
// drawing to another, become records of the destination with data of their own.
TEST_P(ManyDrawings, DataRecordsCopiedBetweenDrawingsAreTheirOwn) {
  QorvElement l = Line(0, 0, 1, 1);
  QorvElemNode* a = q->QorvAppendElement(&l, A);
  QorvElemNode* b = q->QorvAppendElement(&l, B);
  QorvElemNode* c = q->QorvAppendElement(&l, C);
  ASSERT_TRUE(a && b && c);
  ASSERT_EQ(q->QorvSetTagString(b, "B's own tag"), 1);  // B's list before the copy
  ASSERT_EQ(q->QorvSetTagString(a, "tag of A"), 1);
  uint8_t user[256];
  for (int i = 0; i < 256; ++i) user[i] = (uint8_t)(255 - i);
  ASSERT_EQ(q->QorvSet256UserData(a, user), 1);
  std::vector<uint8_t> big(3000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = (uint8_t)(i * 13);
  q->QorvSetExtrData(a, 5, 2, (int)big.size(), big.data());
  ASSERT_EQ(q->QorvSetTag(a, 8, 42), 1);

  ASSERT_EQ(q->QorvElementParamCopy(a, b), 1);  // returns, and B's list grows by A's four
  ASSERT_EQ(q->QorvElemParaCpy(a, c, 1), 1);
  ASSERT_EQ(q->QorvElemParaCpy(b, b, 0), 1);  // onto itself: the list doubles once

  ASSERT_EQ(q->QorvDeleteDB(A), 0);  // the copies stand without their source
  char text[300];
  ASSERT_EQ(q->QorvGetTagString(b, text), 1);
  EXPECT_STREQ(text, "B's own tag");  // the first type-36 record is still B's own
  for (QorvElemNode* e : {b, c}) {
    uint8_t back[256];
    EXPECT_EQ(q->QorvGet256UserData(e, back), 1);
    EXPECT_EQ(std::memcmp(back, user, 256), 0);
    int len = 0;
    std::vector<uint8_t> bigBack(3000);
    EXPECT_EQ(q->QorvGetExtrData(e, 5, 2, &len, bigBack.data()), 1);
    EXPECT_EQ(len, 3000);
    EXPECT_EQ(bigBack, big);
    EXPECT_EQ(q->QorvGetTag(e, 8), 42);
  }
  ASSERT_EQ(q->QorvGetTagString(c, text), 1);
  EXPECT_STREQ(text, "tag of A");
  QorvElemNode* head = q->QorvGetFgroupHeaderIdx(c, C);
  EXPECT_EQ(head, nullptr);  // a group-head link of another drawing is not taken over
  EXPECT_EQ(q->QorvDeleteElement(b, B), 1);
  EXPECT_EQ(q->QorvDeleteElement(c, C), 1);

  // Handle data read from one drawing and added to another.
  QorvDbHandle* D = A;  // created again in A's place
  ASSERT_EQ(q->QorvCreateDB(D), 1);
  char* block = q->QorvGet256Mem();
  std::strcpy(block, "handle data of D");
  QorvDbLink image{};
  image.type = 78;
  image.length = 256;
  image.data = q->QorvRefRegister(block, QORV_REF_BLOCK256, nullptr);
  ASSERT_EQ(q->QorvDbAddData(D, &image), 1);
  QorvDbLink out{};
  ASSERT_NE(q->QorvDbGetData(D, 78, nullptr, &out), nullptr);
  ASSERT_EQ(q->QorvDbAddData(B, &out), 1);
  ASSERT_EQ(q->QorvDbAddData(C, &out), 1);
  ASSERT_EQ(q->QorvDeleteDB(D), 0);
  for (QorvDbHandle* d : {B, C}) {
    QorvDbLink got{};
    ASSERT_NE(q->QorvDbGetData(d, 78, nullptr, &got), nullptr);
    auto* p = (const char*)q->QorvRefAddress(got.data, d);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, "handle data of D");
  }
}

// Figure definitions, group heads and elements belong to one drawing: naming one of them
// in an operation on another drawing is refused and changes nothing.
TEST_P(ManyDrawings, NodesOfAnotherDrawingAreRefused) {
  QorvElement def = OfKind(QORV_FIGDEF);
  QorvElemNode* defA = q->QorvCreateFgroupHead(&def, A);
  QorvElemNode* defB = q->QorvCreateFgroupHead(&def, B);
  QorvElement l = Line(0, 0, 1, 1);
  QorvElemNode* lineA = q->QorvAppendElement(&l, A);
  QorvElement g = OfKind(QORV_GROUP);
  QorvElemNode* headA = q->QorvAppendElement(&g, A);
  ASSERT_TRUE(defA && defB && lineA && headA);
  QorvElement ref = OfKind(QORV_FIGREF);
  SetF64(ref, QE_FIG_SCALE, 1);

  EXPECT_EQ(q->QorvAppendFgroup(defA, &ref, B), nullptr);
  EXPECT_EQ(q->QorvInsertFgroup(lineA, defB, &ref, B), nullptr);
  EXPECT_EQ(q->QorvInsertElement(lineA, &l, B), nullptr);
  EXPECT_EQ(q->QorvAppendMemberElement(&l, headA, B), nullptr);
  EXPECT_EQ(q->QorvAppendMemberElement(&l, defA, B), nullptr);
  EXPECT_EQ(q->QorvChangeElement(lineA, &l, B), nullptr);
  EXPECT_EQ(q->QorvDeleteElement(lineA, B), 0);
  EXPECT_EQ(q->QorvGetElmNum(A), 2);
  EXPECT_EQ(q->QorvGetElmNum(B), 0);
  EXPECT_EQ(q->QorvReadFirstMember(headA, nullptr, A), nullptr);
  EXPECT_EQ(q->QorvReadElement(lineA, 0, nullptr, B), nullptr);
  EXPECT_EQ(q->QorvUndoDelElement(lineA, B), 0);
  QorvElemNode* lineB = q->QorvAppendElement(&l, B);
  EXPECT_EQ(q->QorvUndoChgElement(lineA, lineB), 0);
  QorvMark* markB = q->QorvCreateMark(B);
  ASSERT_NE(markB, nullptr);
  EXPECT_EQ(q->QorvSetMark(lineA, markB), 0);
  EXPECT_EQ(q->QorvChkMark(lineA, markB), 0);
  EXPECT_EQ(q->QorvGetNextMark(lineA, markB), nullptr);
  EXPECT_EQ(q->QorvSetMark(lineB, markB), 1);
  EXPECT_EQ(q->QorvGetNextMark(nullptr, markB), lineB);
  EXPECT_EQ(q->QorvDestroyMark(markB), 1);
  EXPECT_EQ(q->QorvDeleteElement(lineB, B), 1);

  // Within its own drawing the same calls go through.
  QorvElemNode* refB = q->QorvAppendFgroup(defB, &ref, B);
  ASSERT_NE(refB, nullptr);
  EXPECT_EQ(q->QorvGetFgroupHeaderIdx(refB, B), defB);
  EXPECT_NE(q->QorvAppendMemberElement(&l, headA, A), nullptr);
}

// Layer names travel with a header, a layer block or a page record into another drawing
// as names of that drawing.
TEST_P(ManyDrawings, LayerNamesCopiedWithHeadersAndPagesAreTheDestinations) {
  ASSERT_EQ(q->QorvSetLayerName(0, 1, "B-layer", B), 1);  // B's block 0
  ASSERT_EQ(q->QorvSetLayerName(0, 2, "A-layer", A), 1);
  ASSERT_EQ(q->QorvSetLayerName(0, 3, "A-third", A), 1);
  ASSERT_EQ(q->QorvSetLayerName(0, 4, "C-layer", C), 1);
  auto info = std::make_unique<QorvDbInfo>();
  ASSERT_EQ(q->QorvGetDBInfo(info.get(), A), 1);
  std::strcpy(info->text1[0], "from A");
  ASSERT_EQ(q->QorvSetDBInfo(info.get(), C), 1);
  auto layers = std::make_unique<QorvLayerInfo>();
  ASSERT_EQ(q->QorvGetLayerInfo(0, layers.get(), C), 1);  // C's names, A's copies among them
  std::unique_ptr<QorvPageRec> page(NewPage(0, 1, 0, 0, 0, 0, 0));
  page->info.layers = *layers;
  ASSERT_EQ(q->QorvAddPage(5, page.get(), B), 1);
  ASSERT_EQ(q->QorvSetLayerInfo(0, layers.get(), B), 1);

  ASSERT_EQ(q->QorvDeleteDB(A), 0);
  char name[300];
  struct Case {
    QorvDbHandle* d;
    int page, layer;
    const char* name;
  } cases[] = {
      {C, 0, 2, "A-layer"}, {C, 0, 3, "A-third"}, {C, 0, 4, ""},       {B, 0, 2, "A-layer"},
      {B, 0, 3, "A-third"}, {B, 0, 1, ""},        {B, 5, 2, "A-layer"}, {B, 5, 3, "A-third"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(q->QorvGetLayerName(k.page, k.layer, 0, name, k.d), 1);
    EXPECT_STREQ(name, k.name);
  }
  ASSERT_EQ(q->QorvGetDBInfo(info.get(), C), 1);
  EXPECT_STREQ(info->text1[0], "from A");
  ASSERT_EQ(q->QorvDeleteDB(C), 0);  // B's names are B's own
  ASSERT_EQ(q->QorvGetLayerName(5, 2, 0, name, B), 1);
  EXPECT_STREQ(name, "A-layer");
  ASSERT_EQ(q->QorvSetLayerName(0, 3, "renamed", B), 1);
  ASSERT_EQ(q->QorvGetLayerName(5, 3, 0, name, B), 1);
  EXPECT_STREQ(name, "A-third");  // the page keeps its own name block
}

// Drawings filled by copies loaded one after the other (each unloaded at once, as the
// drawing-file library does) and read together through this program's Qorvex: each keeps
// its texts, names and registered objects, and texts cross between them as copies.
TEST(ManyDrawingsOfManyCopies, DrawingsOfCopiesLoadedApartKeepTheirOwnObjects) {
  QorvDbHandle b{}, x[3]{};
  ASSERT_EQ(QorvCreateDB(&b), 1);
  static char tb[] = "B-text";
  QorvElement t = Text(0, 0, 1, QorvRefRegister(tb, QORV_REF_CALLER, &b));
  QorvElemNode* own = QorvAppendElement(&t, &b);
  ASSERT_NE(own, nullptr);
  static char texts[3][16] = {"X0-text", "X1-text", "X2-text"};
  static char objects[3][16] = {"X0-object", "X1-object", "X2-object"};
  QorvElemNode* node[3] = {};
  // The first copy fills x[0]; a second one, loaded after the first went, x[1] and x[2].
  for (auto [first, end] : {std::pair{0, 1}, std::pair{1, 3}}) {
    std::unique_ptr<Api> h = ByPath("HalvoApiDb");
    ASSERT_NE(h, nullptr) << dlerror();
    for (int i = first; i < end; ++i) {
      ASSERT_EQ(h->QorvCreateDB(&x[i]), 1);
      QorvElement e = Text(0, 0, 1, h->QorvRefRegister(texts[i], QORV_REF_CALLER, &x[i]));
      node[i] = h->QorvAppendElement(&e, &x[i]);
      ASSERT_NE(node[i], nullptr);
      ASSERT_EQ(h->QorvSetLayerName(0, 7, texts[i], &x[i]), 1);
      ASSERT_EQ(h->QorvSetTagString(node[i], objects[i]), 1);
      x[i].gmem40[0] = h->QorvRefRegister(objects[i], QORV_REF_CALLER, &x[i]);
    }
  }  // both copies unloaded

  // Read through this program's copy: x[1] first, which brings x[2] along.
  QorvElement rec[3];
  for (int i : {1, 2, 0}) {
    SCOPED_TRACE(i);
    ASSERT_EQ(QorvReadElement(nullptr, 0, &rec[i], &x[i]), node[i]);
    EXPECT_STREQ((const char*)QorvRefAddress(U32(rec[i], QE_TEXT_REF), &x[i]), texts[i]);
    EXPECT_EQ(QorvRefAddress(x[i].gmem40[0], &x[i]), objects[i]);
    char name[300];
    ASSERT_EQ(QorvGetLayerName(0, 7, 0, name, &x[i]), 1);
    EXPECT_STREQ(name, texts[i]);
    ASSERT_EQ(QorvGetTagString(node[i], name), 1);
    EXPECT_STREQ(name, objects[i]);
    EXPECT_EQ(QorvGetDbInfoPtr(0, &x[i])->format, 101);
  }
  QorvElemNode* inB[3];
  for (int i = 0; i < 3; ++i) ASSERT_NE(inB[i] = QorvAppendElement(&rec[i], &b), nullptr);
  QorvElemNode* crossed = QorvAppendElement(&rec[0], &x[2]);
  ASSERT_NE(crossed, nullptr);
  QorvElement out;
  QorvReadElement(crossed, 0, &out, &x[2]);
  EXPECT_STREQ((const char*)QorvRefAddress(U32(out, QE_TEXT_REF), &x[2]), texts[0]);
  for (QorvDbHandle& d : x) ASSERT_EQ(QorvDeleteDB(&d), 0);
  for (int i = 0; i < 3; ++i) {
    QorvReadElement(inB[i], 0, &out, &b);
    EXPECT_STREQ((const char*)QorvRefAddress(U32(out, QE_TEXT_REF), &b), texts[i]);
  }
  QorvReadElement(own, 0, &out, &b);
  EXPECT_STREQ((const char*)QorvRefAddress(U32(out, QE_TEXT_REF), &b), "B-text");
  QorvDeleteDB(&b);
}

INSTANTIATE_TEST_SUITE_P(BothCopies, ManyDrawings, ::testing::Values("Qorvex", "HalvoApiDb"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
