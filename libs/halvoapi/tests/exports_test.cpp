// The library's exported names, read from its dynamic symbol table: every name this
// library builds is there, every "Hv_" second name is the same function as its plain
// name, the names without a second name have none, and nothing else leaks out.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "uldratest/testsupport.h"

namespace {
// Checks the export list of the built library file against fixed tables of names. The file is
// parsed as ELF to learn which functions it exports, and it is also loaded so that dlsym can show
// whether two names have the same address. Parsing finds names that no table mentions, which dlsym
// alone could not do. The tables are the contract: adding, renaming or dropping an export means
// changing them too.
std::string LibraryPath() {
  // ULDRA_SUITE_DIR takes precedence; without it the suite folder is expected next to the folder
  // of the test binaries.
  const char* suiteDir = getenv("ULDRA_SUITE_DIR");
  return (suiteDir ? std::string(suiteDir) : plat::test::TestBinFolder() + "/../suite") + "/lib/libHalvoApi.so";
}

// The defined function names of the file's dynamic symbol table.
std::set<std::string> DynamicFunctions(const std::string& path) {
  // A file that cannot be opened reads as no bytes, which gives an empty set and stops the test at
  // its first assertion, with the path in the message.
  std::ifstream in(path, std::ios::binary);
  // The empty braces build a default iterator, which marks the end of the stream, so the whole
  // file is read.
  std::vector<char> f((std::istreambuf_iterator<char>(in)), {});
  std::set<std::string> names;
  // The header must be complete before its fields are read; a shorter file counts as having no
  // names.
  if (f.size() < sizeof(Elf64_Ehdr)) return names;
  auto* eh = (const Elf64_Ehdr*)f.data();
  // e_shoff is the file offset of the section header table, which has e_shnum entries.
  auto* sh = (const Elf64_Shdr*)(f.data() + eh->e_shoff);
  for (int i = 0; i < eh->e_shnum; ++i) {
    // Only the dynamic symbol table counts, as it holds what other modules can link to. The
    // ordinary symbol table may also list internal functions, which would look like leaks.
    if (sh[i].sh_type != SHT_DYNSYM) continue;
    // For a symbol table section, sh_link is the index of the section that holds its strings; each
    // st_name is an offset into that section.
    const char* strtab = f.data() + sh[sh[i].sh_link].sh_offset;
    auto* sym = (const Elf64_Sym*)(f.data() + sh[i].sh_offset);
    // The number of entries is the section size divided by the entry size: 2400 bytes at 24 bytes
    // each make 100 symbols. Undefined entries are imports from other libraries and are skipped,
    // as are symbols that are not functions, so exported data does not show up in the result.
    for (size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Sym); ++k)
      if (sym[k].st_shndx != SHN_UNDEF && ELF64_ST_TYPE(sym[k].st_info) == STT_FUNC)
        names.insert(strtab + sym[k].st_name);
  }
  return names;
}

// Every operation of the library frame, the message table, the number formatting and the
// settings redirection built so far.
const char* const kWithSecondName[] = {
    "VoSetPara2", "VoSetSysIni", "VoGetSysIni", "VoGetSysIniKey", "VoGetConfigPath", "VoOpenFile",
    "VoCloseFile", "VoCmdParaGet", "VoCmdParaSet", "VoCmdParaSave", "VoCmdChange", "VoGetActiveFileName",
    "VoSetActiveFileName", "VoCompulsionSave", "VoExitCmd", "VoLanguage", "VoGET_SYS_ATR", "VoSET_SYS_ATR",
    "VoGET_NUM", "VoGetSysColor", "VoGetActiveCadWnd", "VoGetMsgDB", "VoDSP_MSG", "VoLayerMoveFg", "VoUSE3D",
    "VoTermSclFg", "VoPageAuto", "VoPageManual", "VoSpaceAuto", "VoSpaceManual", "VoInputScaleModeOn",
    "VoInputScaleModeOff", "VoInputScaleModeChk", "VoGetInputScaleDb2Inp", "VoGetInputScaleInp2Db",
    "VoCalcElmInputScaleDb2Inp", "VoCalcPosInputScaleDb2Inp", "VoCalcElmInputScaleInp2Db",
    "VoCalcPosInputScaleInp2Db", "VoInputScaleModeSleep", "VoInputScaleModeWakeup",
    "VoCalcElmInputScaleInp2DbByWnd", "VoCalcElmInputScaleDb2InpByWnd", "VoDEL_ELEMENT", "VoDEL_ALL",
    "VoGET_MEMOELEMENT", "VoCOPY_ELMS", "VoMOVE_ELMS", "VoDEL_ELMS", "VoLAYCOPY_ELMS", "VoPAGECOPY_ELMS",
    "VoLAYMOVE_ELMS", "VoPAGEMOVE_ELMS", "VoCPY_ALLATTR", "VoGET_FGRPMEMBER", "VoGET_FGRPHEADER", "VoRESV_FGRP",
    "VoRESV_GGRP", "VoGET_FIRSTMEMBER", "VoGET_NEXTMEMBER", "VoDSP_ALL", "VoDSP_ONE", "VoDSP_ONECOL",
    "VoDSP_MARKCOL", "VoSET_HILIGHT_COL", "VoDSP_HILIGHT_ON", "VoDSP_HILIGHT_OFF", "VoDSP_HILIGHT_MON",
    "VoDSP_HILIGHT_MOFF", "VoDSP_HILIGHT_CLEAR", "VoDispLayout", "VoGetClipRect", "VoGET_TAGVALUE",
    "VoGET_EXTTAGVALUE", "VoSET_TAGVALUE", "VoSET_EXTTAGVALUE", "VoGET_FTAGSTR", "VoSET_FTAGSTR", "VoGET_EXBUF",
    "VoSET_EXBUF", "VoSET_SERCHMASK", "VoGET_SERCHMASK", "VoSERCH_TAGSTR", "VoSERCH_TAGELM", "VoSERCH_TAGFGRP",
    "VoMARK_MAKE", "RzExtrMakeMark", "VoMARK_FREE", "VoCOUNT_MARKINDEX", "VoGET_MARKINDEX", "VoSET_MARKINDEX",
    "VoSET_MARKEXTR", "VoGET_MARKEXTR", "VoDEL_MARKINDEX", "VoDEL_MARKEXTR", "VoMARK_CHECK", "VoMARK_CEHCK",
    "VoGET_SYSTEMMARK", "VoSET_MARKPAGE", "VoMAKE_DB", "VoINIT_DB", "VoDEL_DB", "VoGET_NOWDB", "VoLOCK_DB",
    "VoUNLOCK_DB", "VoGET_DB_LAY", "VoSET_DB_LAY", "VoLAYER_CHK", "VoLAYER_PAGECHK", "VoGetLayName",
    "VoLayNamePtr", "VoSetLayName", "VoBREAK_UNDO", "VoSTART_UNDO", "VoSTOP_UNDO", "VoSLEEP_UNDO",
    "VoWAKEUP_UNDO", "VoCLEAR_UNDO", "VoCKEAR_UNDO", "VoUNDOKEY", "VoGetEPS", "VoSetEPS", "VoGetEPSANGLE",
    "VoSetEPSANGLE", "VoGetDigit", "VoSetDigit", "VoGetZero", "VoSetZero", "VoGetMaxVal", "VoSetMaxVal",
    "VoLayerSplit", "VoSetZumenFg", "VoDDE_CINIT", "VoDDE_CEXIT", "VoDDE_CONNECT", "VoDDE_DISCONNECT",
    "VoDDE_EXECUTE", "VoDDE_NEWADD", "VoDDE_READDATA", "VoDDE_GETNUM", "VoDDE_UPDATEDATA", "VoDDE_DELDATA",
    "VoDDE_T_CONNECT", "VoDDE_T_DISCONNECT", "VoDDE_T_EXEC", "VoGetCurrentPage", "VoSetCurrentPage",
    "VoUsePage", "VoAddPage", "VoGET_DB_PAGELAY", "VoSET_DB_PAGELAY", "VoGET_DB_PAGEHEAD", "VoSET_DB_PAGEHEAD",
    "VoDspPaper", "VoDspModel", "VoGetPageLv", "VoGetDownNextPage", "VoDspView", "VoGetSpace",
    "VoGetPageSpace", "VoSetTransFg", "VoChkExtrZumenPage", "VoSetCurrentWnd", "VoGetNextPageID",
    "VoGetUpPageID", "VoMAKE_PBOX", "VoDEL_PBOX", "VoINIT_PBOX", "VoGET_PBOX_EDIT", "VoSET_PBOX_EDIT",
    "VoGET_PBOX_COMBO", "VoSET_PBOX_COMBO", "VoGET_PBOX_RBTN", "VoSET_PBOX_RBTN", "VoGET_PBOX_CBOX",
    "VoSET_PBOX_CBOX", "VoGET_PBOX_LIST", "VoSET_PBOX_LIST", "VoOFF_PBOX_PARTS", "VoON_PBOX_PARTS",
    "VoPBOX_COL", "VoSETFOCUS", "VoSET_KEY", "VoSET_KEY2", "VoSET_NUMDLG", "VoYN", "VoYNC", "VoRMENU_INIT",
    "VoRMENU_MODE_ON", "VoRMENU_MODE_OFF", "VoRMENU_ADDSTRING", "VoRMENU_SEPARATOR", "VoRMENU_BREAK",
    "VoRMENU_SETMSK", "VoRMENU_RET", "RzRst_ADDRSTR", "RzRst_DELRSTR", "RzRst_CHKRSTR", "RzRst_DSPRATR",
    "RzRst_SYSINFO", "RzRst_GETDATA", "RzGetActualRstrRange", "RzDrawToRstr", "RzRstrToDraw",
    "RzRst_ExpandRstrData", "RzRst_CompressRstrData", "Voprintf", "VoMakeStrByDouble",
    // drawing operations
    "VoAPD_POINT", "VoAPD_LINE", "VoAPD_CIRC", "VoAPD_ARC", "VoAPD_CHAR", "VoAPD_DIMCHAR", "VoAPD_ELEMENT",
    "VoAPD_SYMBOL", "VoCHG_ELEMENT", "RzCHG_ELEMENT_EXT", "VoCHG_GCHKOFF", "VoGET_ELEMENTEXT", "VoGET_ELEMENT",
    "VoGET_GHEADINDEX", "VoMAKE_FGRP", "VoAPD_FGRPMEMBER", "VoPUT_FGRP", "VoGET_MEMBERCOUNT", "VoMAKE_GRP",
    "RzLibCopyMyGroup", "VoCalcElemRect", "VoCalcElemRect_ElmNoCheck", "VoCalcElemRectIdx",
    "VoTransRectByDRect", "VoDSP_RECT", "VoEXTRDSP_HDC", "VoEXTRDSPONE_HDC", "VoEXTRDSPRST_HDC",
    "VoSET_COPYPARA", "VoGetPageDspBit", "VoGetPageDetBit", "VoSetPageDspBit", "VoSetPageDetBit",
    "VoGetPageTrans", "VoSetPageTrans", "VoGetDspRect", "VoSetDspRect", "VoCountViewPort", "VoGET_DB_HEAD",
    "VoSET_DB_HEAD", "VoPrint", "RzRst_MAKE", "RzRst_GETDATAEXT", "VoSERCH_EW", "VoGetCursorArea",
    "RzTempDBCreate", "RzTempDBDestroy", "RzTempAddElement", "RzTempChgElement", "RzTempDelElement",
    "RzTempReadElement", "RzTempDelAll", "RzTempDisplay", "RzTempDispCol", "RzTempDispOne", "RzTempMakeMark",
    "Volib_InitCadApi", "Volib_GetPanelColor", "Volib_ColorBtn_DrawItem", "Volib_ColorBtn_DrawItem_OkBtn",
    "Volib_ColorBtn_DrawItem_Btn", "Volib_ColorBtn_DrawItem_BtnSelected", "Volib_ChgBtnStyleOwnerDraw",
    "Volib_OnCtlColor", "Volib_OnEraseBkgnd", "Volib_OnDrawItem", "Volib_wParamToCtrlID",
    "Volib_wParamToCtrlID_DefBtn", "Volib_GetDlgPos", "Volib_SetDlgPos", "Volib_SaveWindowPlacement",
    "Volib_GetDataPath", "Volib_GetDataPathStrcat", "Volib_SetCmdPanelType", "RzGetLangID", "RzGetLanguage",
    "RzGetCmdDialog", "RzGetCmdDialogParam", "RzGetCmdDialogTemp", "RzGetCmdCreateDialog", "VoMK_PBOX_PBTN",
    "VoMK_PBOX_LISTEXT", "VoGET_EVENT", "VoRUB_LINE", "VoRUB_ELEM", "VoRUB_DSPALL", "VoMoveWakuRub", "VoSEL_PBOX2",
    "VoSEL_PBOX2_Ex"};
// These must exist under the plain name alone; the test fails if one of them gains an "Hv_" name.
const char* const kWithoutSecondName[] = {
    "VoGetCadTitle", "VoEnableDrawScale", "VoGetDrawColor", "VoGetAtSysColor", "VoTRANS_ELMS", "VoLog",
    "VoLogBox", "QvCadApi_SetAppProductName", "QvCadApi_GetPrivateProfileString",
    "QvCadApi_WritePrivateProfileString", "RzCopyElmParam", "Volib_SetTheConfigDataPtr", "QvCadApi_SetColor",
    "QvCadApi_ColorBtn_DrawItem", "QvCadApi_ColorBtn_DrawItemSelected", "QvCadApi_ChgBtnStyleOwnerDraw",
    "RzGetCmdCreateDialogParam", "VoSEL_PBOX"};
// One operation under two names on one row of the table.
const char* const kSameOperation[][2] = {
    {"VoGET_FIRSTMEMBER", "VoGET_NEXTMEMBER"}, {"VoSET_MARKINDEX", "VoSET_MARKEXTR"},
    {"VoDEL_MARKINDEX", "VoDEL_MARKEXTR"},     {"VoMARK_CHECK", "VoMARK_CEHCK"},
    {"VoCLEAR_UNDO", "VoCKEAR_UNDO"},          {"VoSET_KEY", "VoSET_KEY2"},
    {"VoRMENU_MODE_ON", "VoRMENU_MODE_OFF"},   {"Volib_ChgBtnStyleOwnerDraw", "QvCadApi_ChgBtnStyleOwnerDraw"}};

// Goes from the tables to the file for missing names, then from the file back to the naming rules
// for unexpected ones. Apart from the two preconditions it uses EXPECT, so one run reports every
// wrong name.
TEST(HalvoApiExports, NamesAndSecondNames) {
  const std::string path = LibraryPath();
  const std::set<std::string> names = DynamicFunctions(path);
  // An empty set would make the last loop pass without checking anything, so the test stops here.
  ASSERT_FALSE(names.empty()) << path;
  // RTLD_NOW resolves all function references while loading, so a missing dependency fails here
  // and not at a later call. RTLD_LOCAL keeps the library's names out of the lookups of other
  // modules.
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* n : kWithSecondName) {
    EXPECT_TRUE(names.count(n)) << n;
    EXPECT_TRUE(names.count(std::string("Hv_") + n)) << "Hv_" << n;
  }
  for (const char* n : kWithoutSecondName) {
    EXPECT_TRUE(names.count(n)) << n;
    EXPECT_FALSE(names.count(std::string("Hv_") + n)) << "Hv_" << n;
  }
  // CNVFMT fits neither table, because it exists only with the prefix; its plain name is checked
  // further down.
  EXPECT_TRUE(names.count("Hv_CNVFMT"));
  for (const char* n : {"Hv_RzGetCmdMessage", "Hv_RzDspMessage", "Hv_Volib_GetCmdPanelType", "Hv_Volib_GetDlgBkgndColor",
                        "Hv_Volib_GetBtnTextColor", "Hv_Volib_GetPanelColorBrush", "Hv_Volib_GetScrollBtnColorUP"}) {
    EXPECT_TRUE(names.count(n)) << n;
    // Adding 3 skips the "Hv_" prefix: "Hv_RzDspMessage" becomes "RzDspMessage", which must not be
    // exported.
    EXPECT_FALSE(names.count(n + 3)) << "only under its second name: " << n;
  }
  EXPECT_FALSE(names.count("CNVFMT")) << "only under its second name";
  // Both names must resolve to one address, so a second function with the same body would fail.
  // All of these names are also in the tables above, so a pair in which both are missing, and both
  // lookups give null, is already reported there.
  for (const auto& pair : kSameOperation) EXPECT_EQ(dlsym(lib, pair[0]), dlsym(lib, pair[1])) << pair[1];
  // Every second name is the same function as its plain name; nothing else is exported.
  for (const std::string& n : names) {
    // rfind with position 0 can match only at the start of the text, which makes it a prefix test.
    // A new family of exports needs its prefix added here.
    const bool ours = n.rfind("Vo", 0) == 0 || n.rfind("Rz", 0) == 0 || n.rfind("Hv_", 0) == 0 ||
                      n.rfind("QvCadApi_", 0) == 0 || n.rfind("Volib_", 0) == 0;
    EXPECT_TRUE(ours) << "leaked: " << n;
    // "Hv_VoLanguage" is compared with "VoLanguage". Names that exist only with the prefix have no
    // partner and are passed over. Since this loop runs over the file's own names, it also covers
    // pairs that no table lists.
    if (n.rfind("Hv_", 0) == 0 && names.count(n.substr(3)))
      EXPECT_EQ(dlsym(lib, n.c_str()), dlsym(lib, n.substr(3).c_str())) << n;
  }
  // Comes after the last dlsym, because the handle is not valid once it is closed. The assertions
  // that can leave the test early all come before the library is open.
  dlclose(lib);
}
}  // namespace
