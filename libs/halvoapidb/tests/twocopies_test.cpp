// The library built twice: HalvoApiDb loaded by path next to the Qorvex this test links.
// Each copy keeps its own library-wide state, and a drawing filled by one copy is read and
// released by the other, also after the first was unloaded.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "halvoapidb/qorvsearch.h"
#include "qorv_fixture.h"

using namespace qtest;

namespace {
// The folder comes from ULDRA_SUITE_DIR, or is the current directory when that is unset:
// "HalvoApiDb" then gives "./lib/libHalvoApiDb.so". Copy and Loaded both build their path here, so
// a probe asks about the same file that was opened.
std::string LibPath(const char* name) {
  const char* dir = std::getenv("ULDRA_SUITE_DIR");
  return std::string(dir ? dir : ".") + "/lib/lib" + name + ".so";
}

// The exports of a copy loaded by path.
struct Copy {
  // Null when loading failed and again after Close. Test for null before looking up names: where a
  // null handle means the default search, as in glibc, dlsym would find the linked Qorvex and the
  // test would compare it with itself.
  void* so = nullptr;
  // RTLD_LOCAL keeps this copy's symbols from serving other libraries' lookups, which matters
  // because both builds export the same names. RTLD_NOW makes an unresolved function fail here,
  // not at its first call.
  explicit Copy(const char* name) { so = dlopen(LibPath(name).c_str(), RTLD_NOW | RTLD_LOCAL); }
  ~Copy() { Close(); }
  // Gives back the one reference taken by the constructor. Clearing the pointer lets a test close
  // early and leaves the destructor nothing to do.
  void Close() {
    if (so) dlclose(so);
    so = nullptr;
  }
  // F is a function type, normally decltype of the header's declaration, so calls are checked
  // against the real signature. With F = void the result is a bare address for comparison. A
  // missing name is only reported, and null is returned.
  template <class F>
  F* Fn(const char* name) {
    auto* f = (F*)dlsym(so, name);
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
};

// RTLD_NOLOAD finds a library only if it is already in the process, but a hit still adds a
// reference. It must be closed again at once, or the question itself would keep the library
// loaded.
bool Loaded(const char* name) {
  void* so = dlopen(LibPath(name).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (so) dlclose(so);
  return so != nullptr;
}
}  // namespace

TEST(TwoCopies, EachCopyKeepsItsOwnSwitches) {
  Copy hv("HalvoApiDb");
  ASSERT_NE(hv.so, nullptr) << dlerror();
  auto setEps = hv.Fn<decltype(QorvSetEps)>("Hv_QorvSetEps");
  auto getEps = hv.Fn<decltype(QorvGetEps)>("QorvGetEps");
  ASSERT_EQ(setEps(0.5, 0.25), 1);
  double a = 0, b = 0;
  getEps(&a, &b);
  EXPECT_EQ(a, 0.5);
  // The same two variables are overwritten, so a has to go from the copy's 0.5 to 1e-8. The
  // expected values hold only while no earlier test in this process has changed Qorvex's own pair.
  QorvGetEps(&a, &b);  // this program's Qorvex
  EXPECT_EQ(a, 1e-8);
  EXPECT_EQ(b, 0.0001);
  auto setTrans = hv.Fn<decltype(QorvSetTransFg)>("Hv_QorvSetTransFg");
  // The copy's switch goes to 0 and this program's to 1, and each call is expected to give back
  // the value it was passed. The copy is then set to 1 again.
  EXPECT_EQ(setTrans(0), 0);
  EXPECT_EQ(QorvSetTransFg(1), 1);
  setTrans(1);
  // The search settings too.
  auto setLock = hv.Fn<decltype(QvSetLockLaySearchMode)>("QvSetLockLaySearchMode");
  auto setDet = hv.Fn<decltype(QorvSetPageDetFlag)>("Hv_QorvSetPageDetFlag");
  // Taken from this program first, so the test does not depend on what earlier tests left. Adding
  // 1 gives the copy a value that is sure to differ.
  int lockBefore = QvGetLockLaySearchMode(), detBefore = QorvGetPageDetFlag();
  setLock(lockBefore + 1);
  setDet(detBefore + 1);
  EXPECT_EQ(QvGetLockLaySearchMode(), lockBefore);
  EXPECT_EQ(QorvGetPageDetFlag(), detBefore);
  // Shows that the setter did reach the copy. Without this the unchanged flag in Qorvex could also
  // mean that nothing was set anywhere.
  EXPECT_EQ(hv.Fn<decltype(QorvGetPageDetFlag)>("QorvGetPageDetFlag")(), detBefore + 1);
  // Both names of one operation are the same function.
  EXPECT_EQ(hv.Fn<void>("QorvCreateDB"), hv.Fn<void>("Hv_QorvCreateDB"));
  // The unequal names are intended: the Hv_ name for the next member leads to the first-member
  // reader.
  EXPECT_EQ(hv.Fn<void>("QorvReadFirstMember"), hv.Fn<void>("Hv_QorvReadNextMember"));
  // The mangled name of qorv::Lib(), a function that must stay internal to the library.
  EXPECT_EQ(dlsym(hv.so, "_ZN4qorv3LibEv"), nullptr);  // nothing but the exports is visible
}

TEST(TwoCopies, AHandleFilledByOneCopyIsReadAndFreedByTheOther) {
  // If something still held the library, the Close below would not unload it, and the reads
  // afterwards would prove nothing about a drawing that outlives its maker.
  ASSERT_FALSE(Loaded("HalvoApiDb"));
  auto h = std::make_unique<QorvDbHandle>();
  // Static, because the drawing refers to this caller-owned buffer, which is read again after the
  // inner block has ended.
  static char text[] = "文字";
  QorvElemNode* line = nullptr;
  QorvElemNode* group = nullptr;
  QorvElemNode* member = nullptr;
  {
    Copy hv("HalvoApiDb");
    ASSERT_NE(hv.so, nullptr) << dlerror();
    auto create = hv.Fn<decltype(QorvCreateDB)>("Hv_QorvCreateDB");
    auto addPage = hv.Fn<decltype(QorvAddPage)>("Hv_QorvAddPage");
    auto append = hv.Fn<decltype(QorvAppendElement)>("Hv_QorvAppendElement");
    auto member1 = hv.Fn<decltype(QorvAppendMemberElement)>("Hv_QorvAppendMemberElement");
    auto setName = hv.Fn<decltype(QorvSetLayerName)>("Hv_QorvSetLayerName");
    auto setTagString = hv.Fn<decltype(QorvSetTagString)>("Hv_QorvSetTagString");
    auto reg = hv.Fn<decltype(QorvRefRegister)>("QorvRefRegister");
    auto undoSet = hv.Fn<decltype(QorvUndoFgSet)>("Hv_QorvUndoFgSet");
    auto pass = hv.Fn<decltype(QorvMakUndoPass)>("Hv_QorvMakUndoPass");
    auto setTrans = hv.Fn<decltype(QorvSetTransFg)>("Hv_QorvSetTransFg");
    // The switch is set before anything is stored and set again in Qorvex before reading, so both
    // copies treat page coordinates alike.
    setTrans(1);
    ASSERT_EQ(create(h.get()), 1);
    // The caller's record is freed at the end of this block, so the later reads must work from
    // what the drawing itself holds.
    std::unique_ptr<QorvPageRec> page(NewPage(0, 2, 0, 0, 0, 10, 0));
    ASSERT_EQ(addPage(1, page.get(), h.get()), 1);
    ASSERT_EQ(setName(0, 3, "電気", h.get()), 1);
    // Switched on before the first append, so that the journal examined later has entries. The
    // line comes before the first pass call; the text, group, member and tag come between the
    // first and the second.
    undoSet(h.get(), 1);
    QorvElement l = Line(12, 4, 16, 8, 1);
    line = append(&l, h.get());
    ASSERT_NE(line, nullptr);
    pass(h.get());
    // Registered with the drawing's handle rather than null: the other copy later resolves the
    // reference through that same handle.
    QorvElement t = Text(1, 2, 3, reg(text, QORV_REF_CALLER, h.get()));
    ASSERT_NE(append(&t, h.get()), nullptr);
    QorvElement g = OfKind(QORV_GROUP);
    group = append(&g, h.get());
    member = member1(&l, group, h.get());
    ASSERT_NE(member, nullptr);
    ASSERT_EQ(setTagString(member, "tag"), 1);
    pass(h.get());
    // From here the function pointers fetched above must not be called. The drawing and the node
    // pointers declared outside the block stay in use.
    hv.Close();
  }
  EXPECT_FALSE(Loaded("HalvoApiDb"));  // unloaded: only the drawing's own store is left

  // Read through this program's Qorvex.
  QorvSetTransFg(1);
  // The line, the text and the group; the group's member is not counted.
  EXPECT_EQ(QorvGetElmNum(h.get()), 3);
  QorvElement out;
  // A null node with step 0 starts at the first element. A node with step 0 reads that node again,
  // and with step 1 the one after it.
  ASSERT_EQ(QorvReadElement(nullptr, 0, &out, h.get()), line);
  EXPECT_DOUBLE_EQ(F64(out, QE_X1), 12);
  EXPECT_DOUBLE_EQ(F64(out, QE_Y2), 8);
  // With the switch off the same line reads x = 1 instead of 12, which fits (12 - 10) / 2 with the
  // 2 and 10 given to NewPage.
  QorvSetTransFg(0);
  QorvReadElement(line, 0, &out, h.get());
  EXPECT_DOUBLE_EQ(F64(out, QE_X1), 1);
  QorvSetTransFg(1);
  QorvElemNode* t = QorvReadElement(line, 1, &out, h.get());
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ((const char*)QorvRefAddress(U32(out, QE_TEXT_REF), h.get()), "文字");
  char buf[64];
  ASSERT_EQ(QorvGetLayerName(0, 3, 0, buf, h.get()), 1);
  EXPECT_STREQ(buf, "電気");
  // The very node pointer made by the other copy is expected, not just an equal element.
  EXPECT_EQ(QorvReadFirstMember(group, nullptr, h.get()), member);
  ASSERT_EQ(QorvGetTagString(member, buf), 1);
  EXPECT_STREQ(buf, "tag");
  // The journal is walked and trimmed by this copy.
  EXPECT_EQ(QorvIsUndo(h.get()), 1);
  // The handle holds its journal position as a reference, not as a pointer, so it has to be
  // resolved with the handle before the link can be read.
  auto* pos = (QorvDbLink*)QorvRefAddress(h->undoPos, h.get());
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(pos->type, 304);
  EXPECT_EQ(QorvCheckUndo(1, 0, h.get()), 1);
  EXPECT_EQ(QorvClearUndoElement(h.get()), 1);
  // Clearing the journal drops the undo records only; the three elements remain.
  EXPECT_EQ(QorvGetElmNum(h.get()), 3);
  // This copy adds to it and releases it.
  QorvElement l = Line(0, 0, 1, 1);
  EXPECT_NE(QorvAppendElement(&l, h.get()), nullptr);
  // Success is 0 here, while QorvCreateDB gives 1. The handle's own memory belongs to the test, so
  // it can still be asked for its count afterwards.
  EXPECT_EQ(QorvDeleteDB(h.get()), 0);
  EXPECT_EQ(QorvGetElmNum(h.get()), 0);
}

// The opposite direction to the test before: the linked library fills the drawing, the loaded one
// walks and releases it.
TEST(TwoCopies, AHandleFilledByQorvexIsReleasedByHalvoApiDb) {
  auto h = std::make_unique<QorvDbHandle>();
  ASSERT_EQ(QorvCreateDB(h.get()), 1);
  for (int i = 0; i < 1000; ++i) {
    QorvElement l = Line(i, 0, i, 1);
    ASSERT_NE(QorvAppendElement(&l, h.get()), nullptr);
  }
  QorvSetLayerName(0, 1, "name", h.get());
  Copy hv("HalvoApiDb");
  ASSERT_NE(hv.so, nullptr) << dlerror();
  auto read = hv.Fn<decltype(QorvReadElement)>("Hv_QorvReadElement");
  auto del = hv.Fn<decltype(QorvDeleteDB)>("Hv_QorvDeleteDB");
  int n = 0;
  // Null with step 0 gives the first element, step 1 moves on, and null after the last ends the
  // loop. No output element is passed because the walk only counts.
  for (QorvElemNode* e = read(nullptr, 0, nullptr, h.get()); e; e = read(e, 1, nullptr, h.get())) ++n;
  EXPECT_EQ(n, 1000);
  EXPECT_EQ(del(h.get()), 0);
  EXPECT_EQ(QorvGetElmNum(h.get()), 0);
  EXPECT_EQ(QorvDeleteDB(h.get()), 0);  // already empty
}

// The names the outside CAD program and the suite bind, in both copies: every operation
// under its Qorv name, the second Hv_ name on the same body where it has one, and none
// where it has none.
TEST(TwoCopies, BothCopiesCarryTheWholeNamedInterface) {
  // Each name here must also exist with Hv_ in front, at the same address. An operation that gets
  // a separate Hv_ body belongs in the forwarded list instead.
  const char* const withHv[] = {
      "QorvCreateDB", "QorvDeleteDB", "QorvGetDBInfo", "QorvSetDBInfo", "QorvGetDbInfoPtr", "QorvGetLayerInfo",
      "QorvSetLayerInfo", "QorvGetLayerName", "QorvSetLayerName", "QorvAddPage", "QorvDelPage", "QorvChgPage",
      "QorvGetPage", "QorvChkPage", "QorvGetPageUseBit", "QorvGetPageCount", "QorvGetNextPage", "QorvGetPageLv",
      "QorvGetDownNextPage", "QorvGetPtPage", "QorvSetTransFg", "QorvGetElmNum", "QorvGetFgrpElmNum",
      "QorvGet256Mem", "QorvFree256Mem", "QorvReadElement", "QorvAppendElement", "QorvAppendElementEx1",
      "QorvAppendElementEx2", "QorvInsertElement", "QorvChangeElement", "QorvDeleteElement",
      "QorvAllDeleteElement", "QorvMemChangeElement", "QorvElemLinkMemFree", "QorvCopyString",
      "QorvAppendMemberElement", "QorvAppendMemberElementExt", "QorvAppendDrawGroup", "QorvAppendDrawGroupMember",
      "QorvAppendElementEx3", "QorvMakeGroupExtr", "QorvReadNextMember2", "QorvGetMemberNum",
      "QorvCreateFgroupHead", "QorvAppendFgroup", "QorvInsertFgroup", "QorvGetFgroupHeaderIdx",
      "QorvReadFgroupElement", "QorvGetTag", "QorvSetTag", "QorvGetTagString", "QorvSetTagString",
      "QorvGet256UserData", "QorvSet256UserData", "QorvGetExtrData", "QorvSetExtrData", "QorvFFTagElement",
      "QorvFFTagFasHeader", "QorvElementParamCopy", "QorvLog", "QorvStyleInit", "QorvStyleGet", "QorvGetFontNum",
      "QorvGetFontNm", "QorvDicFunction", "QorvGetDicLname", "QorvCreateMark", "QorvCreateLinkMark",
      "QorvDestroyMark", "QorvSetMark", "QorvDelMark", "QorvChkMark", "QorvGetNextMark", "QorvGetBackMark",
      "QorvGetExtNextMark", "QorvAllMarkClear", "QorvGetMarkNum", "QorvSetMarkAccessMode", "QorvSetLinkMark",
      "QorvUndoFgSet", "QorvUndoFgGet", "QorvIsUndo", "QorvIsRedo", "QorvCheckUndo", "QorvClearUndoElement",
      "QorvMakUndoPass", "QorvUndoDelElement", "QorvUndoAddElement", "QorvUndoChgElement",
      "QorvUndoAddMemberElement", "QorvUndoDelMemberElement", "QorvAppendUndoElement", "QorvGetEps",
      "QorvSetEps", "QorvFastAccessOn", "QorvFastAccessOff", "QorvDeleteMemberElement",
      "QorvGetWakuElementForView", "QorvDrawPre", "QorvDraw", "QorvCalcElemRect", "QorvChkDspElement",
      "QorvGetMultiTiffCount", "QorvClrMultiInfo", "QorvSetMultiTiffBuf", "QorvChkFindElement",
      "QorvSetPageDetFlag", "QorvGetPageDetFlag", "QorvDbSetSerch", "QorvDbGetSerch", "QorvSerchSetGrpFind",
      "QorvGetWakuElement", "QorvGetElementMarkByPoint", "QorvGetElementMarkByPointWithMark", "QorvSerchPoint",
      "QorvSerchPoint2", "QorvSerchPoint2_2", "QorvSerchPoint3", "QorvSerchPoint4", "QorvLoadInfoOfRZU",
      "QorvLoadFileOfRZU", "QorvSaveFileOfRZU", "QorvLoadInfoOfRZX", "QorvLoadFileOfRZX", "QorvSaveFileOfRZX"};
  // Operations whose Hv_ name is a function of its own that forwards to them.
  const char* const forwarded[] = {"QorvExpandRstrData", "QorvGetTiffInfo", "QorvGetTiffElmData",
                                   "QorvDelTiffInfo", "QorvGetTiffExtCadData", "QorvCompRstrData",
                                   "QorvExpandJpegData"};
  // These must have no Hv_ twin; adding one to the library makes this test fail until the name is
  // moved.
  const char* const withoutHv[] = {"QorvElemParaCpy", "QorvDbAddData", "QorvDbGetData", "QorvDbDelData",
                                   "QorvSetMaxCoord", "QvCreateMemPools", "QorvAllFreeEBuffer",
                                   "QorvClearDustMemory", "QorvMemDeleteFgrpMember", "QorvMemInsertElement",
                                   "QorvMemInsertMember", "QorvDrawAll", "QvSetLockLaySearchMode",
                                   "QvGetLockLaySearchMode", "QvIsLockLayer"};
  // Checked for presence only, under exactly the name written. Mangled names carry the parameter
  // types, so changing a member's signature breaks its entry: _ZN12CCadGraphics6CircleEiii is
  // CCadGraphics::Circle(int, int, int), and Polyline appears twice for its two overloads.
  const char* const plain[] = {"CheckPTRElemBuffer", "DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                               "DllUnregisterServer",
                               // The drawing files' records, conversions and pictures.
                               "Hv_DbInfoToHeadRecord", "Hv_HeadRecordToDbInfo", "Hv_DbInfoToVodHead",
                               "Hv_VodHeadToDbInfo", "Hv_IsValidCoordinate", "Hv_ElementToRzuRecord",
                               "Hv_RzuRecordToElement", "Hv_WritePreviewDib", "Hv_LoadPreviewDib",
                               "Hv_RenderPreviewBitmap", "Hv_SectionPackFile",
                               // The drawing surface class: constructor, destructor and members.
                               "_ZN11QorvSurfaceC1EP10PlatWindowPvS2_S2_iii", "_ZN11QorvSurfaceD1Ev",
                               "_ZN11QorvSurface15ResetClientAreaEv", "_ZN11QorvSurface12InitDirect2DEv",
                               "_ZN11QorvSurface13PresetBrushesEv", "_ZN11QorvSurface7SetModeEi",
                               "_ZN11QorvSurface16ReleaseResourcesEv", "_ZN11QorvSurface8AttachDCEP6PlatDCS1_Pv",
                               "_ZN11QorvSurface9BeginDrawEv", "_ZN11QorvSurface14FillBackgroundEjPK4RECT",
                               "_ZN11QorvSurface12DrawPolylineEPK5POINTi", "_ZN11QorvSurface8DrawLineEiiii",
                               "_ZN11QorvSurface9WriteTextEiiPKci", "_ZN11QorvSurface7SetFontEP8PlatFont",
                               "_ZN11QorvSurface11MeasureTextEPKciii",
                               "_ZN11QorvSurface11DrawTextBoxEPKciiiiiiiji", "_ZN11QorvSurface7PresentEv",
                               // The device-context holder class, every member.
                               "_ZN12CCadGraphicsC1Ev", "_ZN12CCadGraphicsC1ERKS_", "_ZN12CCadGraphicsaSERKS_",
                               "_ZN12CCadGraphicsD0Ev", "_ZN12CCadGraphicsD1Ev", "_ZN12CCadGraphics6AttachEP6PlatDC",
                               "_ZN12CCadGraphics9SelectPenEP7PlatPen", "_ZN12CCadGraphics4LineEiiii",
                               "_ZN12CCadGraphics6CircleEiii", "_ZN12CCadGraphics8PolylineEP5POINTi",
                               "_ZN12CCadGraphics8PolylineEP6PlatDCP5POINTi",
                               "_ZN12CCadGraphics21CreateDeviceResourcesEP10PlatWindow",
                               "_ZN12CCadGraphics6ResizeEP10PlatWindow", "_ZN12CCadGraphics22DiscardDeviceResourcesEv",
                               "_ZN12CCadGraphics3ArcEv", "_ZN12CCadGraphics4RectEv", "_ZN12CCadGraphics13CreateFactoryEv",
                               "_ZN12CCadGraphics21CreateSolidColorBrushEv", "_ZTV12CCadGraphics"};
  for (const char* name : {"HalvoApiDb", "Qorvex"}) {
    SCOPED_TRACE(name);
    Copy copy(name);
    // A copy that does not load ends the whole test, so a failure on the first leaves the second
    // unchecked.
    ASSERT_NE(copy.so, nullptr) << dlerror();
    for (const char* fn : withHv) {
      // Looked up with dlsym directly, since Fn would report a failure for names that are expected
      // to be absent further down. The null check is needed too: two missing names would compare
      // equal.
      void* q = dlsym(copy.so, fn);
      EXPECT_NE(q, nullptr) << fn;
      EXPECT_EQ(dlsym(copy.so, (std::string("Hv_") + fn).c_str()), q) << fn;
    }
    // The addresses are not compared, because each Hv_ name here has a body of its own.
    for (const char* fn : forwarded) {
      EXPECT_NE(dlsym(copy.so, fn), nullptr) << fn;
      EXPECT_NE(dlsym(copy.so, (std::string("Hv_") + fn).c_str()), nullptr) << fn;
    }
    for (const char* fn : withoutHv) {
      EXPECT_NE(dlsym(copy.so, fn), nullptr) << fn;
      EXPECT_EQ(dlsym(copy.so, (std::string("Hv_") + fn).c_str()), nullptr) << fn;
    }
    for (const char* fn : plain) EXPECT_NE(dlsym(copy.so, fn), nullptr) << fn;
    // The two reading names of the Hv_ family are the first-member reader.
    void* first = dlsym(copy.so, "QorvReadFirstMember");
    // Stops here on null, as the comparisons below would otherwise hold for names that are all
    // missing.
    ASSERT_NE(first, nullptr);
    // Only its presence is checked; unlike its Hv_ namesake, it is not claimed to be the
    // first-member reader.
    EXPECT_NE(dlsym(copy.so, "QorvReadNextMember"), nullptr);
    EXPECT_EQ(dlsym(copy.so, "Hv_QorvReadFirstMember"), first);
    EXPECT_EQ(dlsym(copy.so, "Hv_QorvReadNextMember"), first);
  }
}
