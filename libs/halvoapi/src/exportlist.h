// The exports that also answer to "Hv_" + name, by family: each family's source file
// makes the second names of its list. Exports without a second name are left out here
// (VoGetCadTitle, VoEnableDrawScale, VoGetDrawColor, VoGetAtSysColor, VoTRANS_ELMS,
// VoLog, VoLogBox and the QvCadApi_ exports); Hv_CNVFMT has only its "Hv_" name.
#pragma once

// Lists export names by family as macros that apply X to each name, so one line in a source file
// can make a whole family's second names. With HALVO_SECOND as X, each entry becomes an alias
// whose type comes from decltype(name). The name must therefore be declared before the list is
// expanded, and the function defined with C linkage in the same source file. A name belongs in one
// list only, since two expansions would define the same symbol twice.
#define HALVO_BINDING_EXPORTS(X) X(VoSetPara2)

// VoGetSysColor is listed here, but VoGetAtSysColor has no second name; adding it would export a
// new symbol. Each line but the last needs its closing backslash.
#define HALVO_SYSTEM_EXPORTS(X)                                                                   \
  X(VoSetSysIni) X(VoGetSysIni) X(VoGetSysIniKey) X(VoGetConfigPath) X(VoOpenFile) X(VoCloseFile) \
  X(VoCmdParaGet) X(VoCmdParaSet) X(VoCmdParaSave) X(VoCmdChange) X(VoGetActiveFileName)          \
  X(VoSetActiveFileName) X(VoCompulsionSave) X(VoExitCmd) X(VoLanguage) X(VoGET_SYS_ATR)          \
  X(VoSET_SYS_ATR) X(VoGET_NUM) X(VoGetSysColor) X(VoGetActiveCadWnd) X(VoGetMsgDB) X(VoDSP_MSG)  \
  X(VoLayerMoveFg) X(VoUSE3D) X(VoTermSclFg) X(VoPageAuto) X(VoPageManual) X(VoSpaceAuto)         \
  X(VoSpaceManual)

// The ByWnd forms are entries of their own, because an alias is made for exact names and not for a
// common stem.
#define HALVO_SCALE_EXPORTS(X)                                                                  \
  X(VoInputScaleModeOn) X(VoInputScaleModeOff) X(VoInputScaleModeChk) X(VoGetInputScaleDb2Inp)  \
  X(VoGetInputScaleInp2Db) X(VoCalcElmInputScaleDb2Inp) X(VoCalcPosInputScaleDb2Inp)            \
  X(VoCalcElmInputScaleInp2Db) X(VoCalcPosInputScaleInp2Db) X(VoInputScaleModeSleep)            \
  X(VoInputScaleModeWakeup) X(VoCalcElmInputScaleInp2DbByWnd) X(VoCalcElmInputScaleDb2InpByWnd)

// Expanded in elements.cpp. VoTRANS_ELMS is defined there beside these functions but stays out of
// the list, so it answers to its plain name only.
#define HALVO_ELEMENT_EXPORTS(X)                                                                 \
  X(VoDEL_ELEMENT) X(VoDEL_ALL) X(VoGET_MEMOELEMENT) X(VoCOPY_ELMS) X(VoMOVE_ELMS) X(VoDEL_ELMS) \
  X(VoLAYCOPY_ELMS) X(VoPAGECOPY_ELMS) X(VoLAYMOVE_ELMS) X(VoPAGEMOVE_ELMS) X(VoCPY_ALLATTR)

// VoGET_NEXTMEMBER is itself an alias of VoGET_FIRSTMEMBER, so the two entries lead to four
// symbols for one function body.
#define HALVO_GROUP_EXPORTS(X)                                                          \
  X(VoGET_FGRPMEMBER) X(VoGET_FGRPHEADER) X(VoRESV_FGRP) X(VoRESV_GGRP) X(VoGET_FIRSTMEMBER) \
  X(VoGET_NEXTMEMBER)

// Also expanded in elements.cpp. VoDSP_RECT and VoGetDspRect are not here but in the extent list,
// because extents.cpp defines them.
#define HALVO_DISPLAY_EXPORTS(X)                                                                  \
  X(VoDSP_ALL) X(VoDSP_ONE) X(VoDSP_ONECOL) X(VoDSP_MARKCOL) X(VoSET_HILIGHT_COL) X(VoDSP_HILIGHT_ON) \
  X(VoDSP_HILIGHT_OFF) X(VoDSP_HILIGHT_MON) X(VoDSP_HILIGHT_MOFF) X(VoDSP_HILIGHT_CLEAR)          \
  X(VoDispLayout) X(VoGetClipRect)

// The spelling SERCH is part of the exported symbols: a corrected entry would no longer match the
// function, and callers that look up the old second name would not find it.
#define HALVO_TAG_EXPORTS(X)                                                                     \
  X(VoGET_TAGVALUE) X(VoGET_EXTTAGVALUE) X(VoSET_TAGVALUE) X(VoSET_EXTTAGVALUE) X(VoGET_FTAGSTR) \
  X(VoSET_FTAGSTR) X(VoGET_EXBUF) X(VoSET_EXBUF) X(VoSET_SERCHMASK) X(VoGET_SERCHMASK)           \
  X(VoSERCH_TAGSTR) X(VoSERCH_TAGELM) X(VoSERCH_TAGFGRP)

// VoMARK_CHECK and VoMARK_CEHCK are two separate entries, and both spellings keep a second name.
// Names with the Rz prefix get Hv_ in front of the whole name, as in Hv_RzExtrMakeMark.
#define HALVO_MARK_EXPORTS(X)                                                                   \
  X(VoMARK_MAKE) X(RzExtrMakeMark) X(VoMARK_FREE) X(VoCOUNT_MARKINDEX) X(VoGET_MARKINDEX)       \
  X(VoSET_MARKINDEX) X(VoSET_MARKEXTR) X(VoGET_MARKEXTR) X(VoDEL_MARKINDEX) X(VoDEL_MARKEXTR)   \
  X(VoMARK_CHECK) X(VoMARK_CEHCK) X(VoGET_SYSTEMMARK) X(VoSET_MARKPAGE)

// VoCLEAR_UNDO and VoCKEAR_UNDO both stand here, so a caller may use either spelling.
// VoGET_DB_HEAD and VoSET_DB_HEAD are in the extent list, where their definitions are.
#define HALVO_DB_EXPORTS(X)                                                                     \
  X(VoMAKE_DB) X(VoINIT_DB) X(VoDEL_DB) X(VoGET_NOWDB) X(VoLOCK_DB) X(VoUNLOCK_DB) X(VoGET_DB_LAY) \
  X(VoSET_DB_LAY) X(VoLAYER_CHK) X(VoLAYER_PAGECHK) X(VoGetLayName) X(VoLayNamePtr) X(VoSetLayName) \
  X(VoBREAK_UNDO) X(VoSTART_UNDO) X(VoSTOP_UNDO) X(VoSLEEP_UNDO) X(VoWAKEUP_UNDO) X(VoCLEAR_UNDO)  \
  X(VoCKEAR_UNDO) X(VoUNDOKEY)

#define HALVO_NUMERIC_EXPORTS(X)                                                              \
  X(VoGetEPS) X(VoSetEPS) X(VoGetEPSANGLE) X(VoSetEPSANGLE) X(VoGetDigit) X(VoSetDigit) X(VoGetZero) \
  X(VoSetZero) X(VoGetMaxVal) X(VoSetMaxVal) X(VoLayerSplit) X(VoSetZumenFg)

#define HALVO_DDE_EXPORTS(X)                                                                  \
  X(VoDDE_CINIT) X(VoDDE_CEXIT) X(VoDDE_CONNECT) X(VoDDE_DISCONNECT) X(VoDDE_EXECUTE)         \
  X(VoDDE_NEWADD) X(VoDDE_READDATA) X(VoDDE_GETNUM) X(VoDDE_UPDATEDATA) X(VoDDE_DELDATA)      \
  X(VoDDE_T_CONNECT) X(VoDDE_T_DISCONNECT) X(VoDDE_T_EXEC)

// The page bits, page transforms and display rectangles are left to the extent list, since their
// aliases must be made in extents.cpp.
#define HALVO_PAGE_EXPORTS(X)                                                                     \
  X(VoGetCurrentPage) X(VoSetCurrentPage) X(VoUsePage) X(VoAddPage) X(VoGET_DB_PAGELAY)           \
  X(VoSET_DB_PAGELAY) X(VoGET_DB_PAGEHEAD) X(VoSET_DB_PAGEHEAD) X(VoDspPaper) X(VoDspModel)       \
  X(VoGetPageLv) X(VoGetDownNextPage) X(VoDspView) X(VoGetSpace) X(VoGetPageSpace) X(VoSetTransFg) \
  X(VoChkExtrZumenPage) X(VoSetCurrentWnd) X(VoGetNextPageID) X(VoGetUpPageID)

// Box functions are spread over three lists: the VoMK_PBOX names are in the event list and the
// VoSEL_PBOX2 names in the selection list.
#define HALVO_PANEL_EXPORTS(X)                                                                   \
  X(VoMAKE_PBOX) X(VoDEL_PBOX) X(VoINIT_PBOX) X(VoGET_PBOX_EDIT) X(VoSET_PBOX_EDIT)              \
  X(VoGET_PBOX_COMBO) X(VoSET_PBOX_COMBO) X(VoGET_PBOX_RBTN) X(VoSET_PBOX_RBTN) X(VoGET_PBOX_CBOX) \
  X(VoSET_PBOX_CBOX) X(VoGET_PBOX_LIST) X(VoSET_PBOX_LIST) X(VoOFF_PBOX_PARTS) X(VoON_PBOX_PARTS)  \
  X(VoPBOX_COL) X(VoSETFOCUS) X(VoSET_KEY) X(VoSET_KEY2) X(VoSET_NUMDLG) X(VoYN) X(VoYNC)

#define HALVO_MENU_EXPORTS(X)                                                                   \
  X(VoRMENU_INIT) X(VoRMENU_MODE_ON) X(VoRMENU_MODE_OFF) X(VoRMENU_ADDSTRING) X(VoRMENU_SEPARATOR) \
  X(VoRMENU_BREAK) X(VoRMENU_SETMSK) X(VoRMENU_RET)

#define HALVO_RASTER_EXPORTS(X)                                                                  \
  X(RzRst_ADDRSTR) X(RzRst_DELRSTR) X(RzRst_CHKRSTR) X(RzRst_DSPRATR) X(RzRst_SYSINFO)           \
  X(RzRst_GETDATA) X(RzGetActualRstrRange) X(RzDrawToRstr) X(RzRstrToDraw) X(RzRst_ExpandRstrData) \
  X(RzRst_CompressRstrData)

// A list of one name keeps the same form, so its source file expands it like the long ones.
// decltype takes over the signature whatever it is.
#define HALVO_PRINT_EXPORTS(X) X(Voprintf)
#define HALVO_NUMBER_EXPORTS(X) X(VoMakeStrByDouble)

// VoGET_ELEMENTEXT, which extents.cpp uses to walk the drawing, has its second name made here and
// not in the extent list.
#define HALVO_APPEND_EXPORTS(X)                                                                     \
  X(VoAPD_POINT) X(VoAPD_LINE) X(VoAPD_CIRC) X(VoAPD_ARC) X(VoAPD_CHAR) X(VoAPD_DIMCHAR) X(VoAPD_ELEMENT) \
  X(VoAPD_SYMBOL) X(VoCHG_ELEMENT) X(RzCHG_ELEMENT_EXT) X(VoCHG_GCHKOFF) X(VoGET_ELEMENTEXT)            \
  X(VoGET_ELEMENT) X(VoGET_GHEADINDEX)

// VoAPD_FGRPMEMBER belongs here, while the similar VoGET_FGRPMEMBER is in the group list.
#define HALVO_FIGURE_EXPORTS(X)                                                                  \
  X(VoMAKE_FGRP) X(VoAPD_FGRPMEMBER) X(VoPUT_FGRP) X(VoGET_MEMBERCOUNT) X(VoMAKE_GRP) X(RzLibCopyMyGroup)

// Expanded at the end of extents.cpp, after the definitions; a function moved out of that file has
// to leave this list too.
#define HALVO_EXTENT_EXPORTS(X)                                                                     \
  X(VoCalcElemRect) X(VoCalcElemRect_ElmNoCheck) X(VoCalcElemRectIdx) X(VoTransRectByDRect) X(VoDSP_RECT) \
  X(VoEXTRDSP_HDC) X(VoEXTRDSPONE_HDC) X(VoEXTRDSPRST_HDC) X(VoSET_COPYPARA) X(VoGetPageDspBit)           \
  X(VoGetPageDetBit) X(VoSetPageDspBit) X(VoSetPageDetBit) X(VoGetPageTrans) X(VoSetPageTrans)           \
  X(VoGetDspRect) X(VoSetDspRect) X(VoCountViewPort) X(VoGET_DB_HEAD) X(VoSET_DB_HEAD)

// RzRst_MAKE and RzRst_GETDATAEXT are kept apart from the other RzRst_ names of the raster list,
// so the prefix does not tell which list holds a name.
#define HALVO_PLOT_EXPORTS(X) X(VoPrint) X(RzRst_MAKE) X(RzRst_GETDATAEXT)

#define HALVO_TEMP_EXPORTS(X)                                                                     \
  X(VoSERCH_EW) X(VoGetCursorArea) X(RzTempDBCreate) X(RzTempDBDestroy) X(RzTempAddElement)         \
  X(RzTempChgElement) X(RzTempDelElement) X(RzTempReadElement) X(RzTempDelAll) X(RzTempDisplay)     \
  X(RzTempDispCol) X(RzTempDispOne) X(RzTempMakeMark)

// The Volib_ names are divided between this list and the places list; a new one goes to the list
// of the file that defines it.
#define HALVO_SCHEME_EXPORTS(X)                                                                     \
  X(Volib_InitCadApi) X(Volib_GetPanelColor) X(Volib_ColorBtn_DrawItem) X(Volib_ColorBtn_DrawItem_OkBtn) \
  X(Volib_ColorBtn_DrawItem_Btn) X(Volib_ColorBtn_DrawItem_BtnSelected) X(Volib_ChgBtnStyleOwnerDraw)   \
  X(Volib_OnCtlColor) X(Volib_OnEraseBkgnd) X(Volib_OnDrawItem) X(Volib_wParamToCtrlID)                 \
  X(Volib_wParamToCtrlID_DefBtn) X(Volib_SetCmdPanelType)

#define HALVO_PLACES_EXPORTS(X)                                                            \
  X(Volib_GetDlgPos) X(Volib_SetDlgPos) X(Volib_SaveWindowPlacement) X(Volib_GetDataPath) \
  X(Volib_GetDataPathStrcat)

#define HALVO_LANGUAGE_EXPORTS(X)                                                               \
  X(RzGetLangID) X(RzGetLanguage) X(RzGetCmdDialog) X(RzGetCmdDialogParam) X(RzGetCmdDialogTemp) \
  X(RzGetCmdCreateDialog)

// Expanded in boxevents.cpp, which defines both the VoMK_PBOX controls and VoGET_EVENT.
#define HALVO_EVENT_EXPORTS(X)                                                                     \
  X(VoMK_PBOX_PBTN) X(VoMK_PBOX_RBTN) X(VoMK_PBOX_CBTN) X(VoMK_PBOX_LIST) X(VoMK_PBOX_EDIT)         \
  X(VoMK_PBOX_TEXT) X(VoMK_PBOX_COMBO) X(VoMK_PBOX_LISTEXT) X(VoGET_EVENT)

#define HALVO_RUBBER_EXPORTS(X)                                                                    \
  X(VoRUB_LINE) X(VoRUB_INFLINE) X(VoRUB_LINEATTR) X(VoRUB_CIRC) X(VoRUB_ARC) X(VoRUB_CHAR)        \
  X(VoRUB_LINEADD) X(VoRUB_ELEM) X(VoRUB_ADDELEM) X(VoRUB_DSPALL) X(VoMoveWakuRub)

#define HALVO_SELECTION_EXPORTS(X) X(VoSEL_PBOX2) X(VoSEL_PBOX2_Ex)
