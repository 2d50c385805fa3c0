// The CAD command library: what a command plug-in running inside the CAD program calls.
// Nearly every export fills a command record, sends one message to the CAD main window
// bound with VoSetPara2 and returns the CAD's answer; before binding, or when that window
// is gone, a send answers 0. Each export is also reachable under the name "Hv_" + name
// (the list of src/exportlist.h says which).
//
// Arguments are 32-bit values as the CAD sees them: element, mark-set and database
// handles are int32_t, windows are HWND (their values fit 32 bits). Addresses a plug-in
// passes (texts, buffers, records) go into slots as address-registry handles for the one
// send; where an argument is passed directly as lParam it is passed as the address.
#pragma once
#include <cstdint>

#include "halvoapi/records.h"
#include "plat/wintypes.h"

// Declares the C interface through which a plug-in drives the CAD program: a plug-in binds the
// main window once, then makes calls that mostly turn into one message each. Objects in the CAD
// are named by plain 32-bit handles, obtained from one call and passed to the next, so the
// compiler cannot tell an element from a mark set, a page or a layer. Records and texts travel by
// pointer, mostly without a size. C linkage keeps the exported names unmangled, which rules out
// overloads, and a changed parameter list still links with old callers, so signatures must stay as
// they are.
#define HALVO_API extern "C" __attribute__((visibility("default")))

// ---- binding, system and settings -----------------------------------------------------
HALVO_API int32_t VoSetPara2(HWND cadMain, const int32_t* systemBlock30);
HALVO_API int32_t VoSetSysIni(const char* section, const char* key, const char* value);
// No buffer size is passed, here or in most text getters below, so the caller has to provide room
// for the longest value it can get.
HALVO_API int32_t VoGetSysIni(const char* section, const char* key, char* out);
// Takes the key before the section, the reverse of the two calls above. Both are texts, so a swap
// compiles without a warning.
HALVO_API int32_t VoGetSysIniKey(const char* key, const char* section);
// The output buffer comes first here, unlike in the ini getters.
HALVO_API int32_t VoGetConfigPath(char* out, const char* name);
HALVO_API int32_t VoGetCadTitle(int32_t unused, char* out);  // out: 256 bytes
HALVO_API int32_t VoOpenFile(const char* path);
HALVO_API int32_t VoCloseFile(const char* path);
HALVO_API int32_t VoCmdParaGet(const char* name, int32_t b, int32_t c, char* out);
HALVO_API int32_t VoCmdParaSet(const char* name, int32_t b, const char* value);
HALVO_API int32_t VoCmdParaSave();
HALVO_API int32_t VoCmdChange(const char* command);
HALVO_API int32_t VoGetActiveFileName(char* out);
HALVO_API int32_t VoSetActiveFileName(const char* name);
HALVO_API int32_t VoCompulsionSave(int32_t a);
HALVO_API int32_t VoExitCmd();
HALVO_API int32_t VoLanguage();
// The block is untyped, so the compiler accepts a pointer to anything; the caller must pass the
// record the CAD expects. The same holds for the other void pointers in this header.
HALVO_API int32_t VoGET_SYS_ATR(void* attributes);
HALVO_API int32_t VoSET_SYS_ATR(void* attributes);
HALVO_API int32_t VoGET_NUM();
HALVO_API int32_t VoGetSysColor(int32_t index);
HALVO_API int32_t VoGetDrawColor(int32_t index);
HALVO_API int32_t VoGetAtSysColor(int32_t index);
HALVO_API HWND VoGetActiveCadWnd();
// Returns a pointer instead of filling a caller's buffer. The text is const and the signature
// hands over no ownership, so do not write to it or free it.
HALVO_API const char* VoGetMsgDB(int32_t number);
HALVO_API int32_t VoDSP_MSG(const char* text);
HALVO_API int32_t VoLayerMoveFg(int32_t a);
HALVO_API int32_t VoUSE3D(int32_t on);
HALVO_API int32_t VoTermSclFg(int32_t on);
HALVO_API int32_t VoPageAuto();
HALVO_API int32_t VoPageManual();
HALVO_API int32_t VoSpaceAuto();
HALVO_API int32_t VoSpaceManual();

// ---- unit conversion and input scale (message 2667) -----------------------------------
HALVO_API int32_t VoInputScaleModeOn();
HALVO_API int32_t VoInputScaleModeOff();
HALVO_API int32_t VoInputScaleModeChk();
// As a send that fails answers 0, check the factor before dividing by it.
HALVO_API double VoGetInputScaleDb2Inp();
HALVO_API double VoGetInputScaleInp2Db();
// The record is not const and there is no other output, so the converted values come back in the
// record itself. Work on a copy if the old values are still needed, and convert once: with a
// factor of 2, a second call would scale by 4.
HALVO_API int32_t VoCalcElmInputScaleDb2Inp(VoElement* e);
HALVO_API int32_t VoCalcPosInputScaleDb2Inp(VoPoint3* p);
HALVO_API int32_t VoCalcElmInputScaleInp2Db(VoElement* e);
HALVO_API int32_t VoCalcPosInputScaleInp2Db(VoPoint3* p);
HALVO_API int32_t VoInputScaleModeSleep();
HALVO_API int32_t VoInputScaleModeWakeup();
// The two ByWnd forms name the window explicitly; otherwise they take the same record as the forms
// above.
HALVO_API int32_t VoCalcElmInputScaleInp2DbByWnd(HWND wnd, VoElement* e);
HALVO_API int32_t VoCalcElmInputScaleDb2InpByWnd(HWND wnd, VoElement* e);
HALVO_API int32_t VoEnableDrawScale(int32_t a);

// ---- elements ----------------------------------------------------------------------------
HALVO_API int32_t VoDEL_ELEMENT(int32_t elm, int32_t b);
HALVO_API int32_t VoDEL_ALL();
HALVO_API int32_t VoGET_MEMOELEMENT(int32_t a, int32_t b, VoElement* out);
// Takes a mark set, not an element, as do the other calls here with a mark parameter. No distance
// or angle is passed; VoSET_COPYPARA is the call that carries a scale, an angle and two points.
HALVO_API int32_t VoCOPY_ELMS(int32_t mark);
HALVO_API int32_t VoMOVE_ELMS(int32_t mark);
HALVO_API int32_t VoDEL_ELMS(int32_t mark);
HALVO_API int32_t VoTRANS_ELMS(int32_t a, int32_t b);
HALVO_API int32_t VoLAYCOPY_ELMS(int32_t mark, int32_t layer);
HALVO_API int32_t VoPAGECOPY_ELMS(int32_t mark, int32_t b, int32_t c, int32_t d);
HALVO_API int32_t VoLAYMOVE_ELMS(int32_t mark, int32_t layer);
HALVO_API int32_t VoPAGEMOVE_ELMS(int32_t mark, int32_t b, int32_t c, int32_t d);
// The source comes first and the target second, as in RzCopyElmParam. Both are plain handles, so a
// swap would compile and overwrite the wrong element.
HALVO_API int32_t VoCPY_ALLATTR(int32_t source, int32_t target);

// ---- groups ------------------------------------------------------------------------------
HALVO_API int32_t VoGET_FGRPMEMBER(int32_t elm);
HALVO_API int32_t VoGET_FGRPHEADER(int32_t elm);
HALVO_API int32_t VoRESV_FGRP(int32_t elm);
HALVO_API int32_t VoRESV_GGRP(int32_t elm);
HALVO_API int32_t VoGET_FIRSTMEMBER(int32_t elm);
// A loop that ends on 0 also ends when the CAD window has gone, so reaching 0 does not prove that
// the members were all visited.
HALVO_API int32_t VoGET_NEXTMEMBER(int32_t elm);

// ---- display and highlight ---------------------------------------------------------------
HALVO_API int32_t VoDSP_ALL();
HALVO_API int32_t VoDSP_ONE(int32_t elm, int32_t b);
HALVO_API int32_t VoDSP_ONECOL(int32_t elm, int32_t color);
HALVO_API int32_t VoDSP_MARKCOL(int32_t mark, int32_t color);
HALVO_API int32_t VoSET_HILIGHT_COL(int32_t a, int32_t b);
HALVO_API int32_t VoDSP_HILIGHT_ON(int32_t a);
HALVO_API int32_t VoDSP_HILIGHT_OFF(int32_t a);
HALVO_API int32_t VoDSP_HILIGHT_MON(int32_t mark);
HALVO_API int32_t VoDSP_HILIGHT_MOFF(int32_t mark);
HALVO_API int32_t VoDSP_HILIGHT_CLEAR();
HALVO_API int32_t VoDispLayout(int32_t a);
HALVO_API int32_t VoGetClipRect(VoDRect* out);

// ---- tags, extra buffers, searches ----------------------------------------------------------
HALVO_API int32_t VoGET_TAGVALUE(int32_t elm);
HALVO_API int32_t VoGET_EXTTAGVALUE(int32_t elm, int32_t which);
HALVO_API int32_t VoSET_TAGVALUE(int32_t elm, const void* value);
HALVO_API int32_t VoSET_EXTTAGVALUE(int32_t elm, int32_t which, const void* value);
HALVO_API int32_t VoGET_FTAGSTR(int32_t elm, char* out);
HALVO_API int32_t VoSET_FTAGSTR(int32_t elm, const char* text);
// Neither the type nor the size of the data appears in the signature; the caller must supply
// memory large enough for the buffer that which selects.
HALVO_API int32_t VoGET_EXBUF(int32_t which, void* out);
HALVO_API int32_t VoSET_EXBUF(int32_t which, const void* data);
HALVO_API int32_t VoSET_SERCHMASK(void* mask);
HALVO_API int32_t VoGET_SERCHMASK(void* mask);
HALVO_API int32_t VoSERCH_TAGSTR(const char* text, int32_t b);
HALVO_API int32_t VoSERCH_TAGELM(int32_t a, int32_t b);
HALVO_API int32_t VoSERCH_TAGFGRP(int32_t a, int32_t b);

// ---- mark sets ---------------------------------------------------------------------------
HALVO_API int32_t VoMARK_MAKE();
HALVO_API int32_t RzExtrMakeMark(int32_t db);
HALVO_API int32_t VoMARK_FREE(int32_t mark);
HALVO_API int32_t VoCOUNT_MARKINDEX(int32_t mark);
HALVO_API int32_t VoGET_MARKINDEX(int32_t mark, int32_t b);
HALVO_API int32_t VoSET_MARKINDEX(int32_t mark, int32_t elm);
HALVO_API int32_t VoSET_MARKEXTR(int32_t mark, int32_t elm);
// Here the second argument is a position in the set, while the SET and DEL calls take an element
// handle in the same place. Both are int32_t, so a mix-up is not caught.
HALVO_API int32_t VoGET_MARKEXTR(int32_t mark, int32_t index);
HALVO_API int32_t VoDEL_MARKINDEX(int32_t mark, int32_t elm);
HALVO_API int32_t VoDEL_MARKEXTR(int32_t mark, int32_t elm);
HALVO_API int32_t VoMARK_CHECK(int32_t mark, int32_t elm);
// A second exported spelling of VoMARK_CHECK with the same parameters. Plug-ins may link to either
// name, so keep both; VoCLEAR_UNDO and VoCKEAR_UNDO are such a pair too.
HALVO_API int32_t VoMARK_CEHCK(int32_t mark, int32_t elm);
HALVO_API int32_t VoGET_SYSTEMMARK();
HALVO_API int32_t VoSET_MARKPAGE(int32_t mark, int32_t page);

// ---- drawing database, layers, undo --------------------------------------------------------
HALVO_API int32_t VoMAKE_DB();
HALVO_API int32_t VoINIT_DB(int32_t db);
HALVO_API int32_t VoDEL_DB(int32_t db);
HALVO_API int32_t VoGET_NOWDB();
// Lock and unlock carry no handle, so nothing ties one to the other. The caller has to match them
// itself on every way out, early returns included.
HALVO_API int32_t VoLOCK_DB();
HALVO_API int32_t VoUNLOCK_DB();
HALVO_API int32_t VoGET_DB_LAY(void* layers);
HALVO_API int32_t VoSET_DB_LAY(void* layers);
HALVO_API int32_t VoLAYER_CHK(int32_t layer);
HALVO_API int32_t VoLAYER_PAGECHK(int32_t a, int32_t layer);
// Fills two caller buffers, neither with a size. VoLayNamePtr returns a pointer instead and needs
// no buffer.
HALVO_API int32_t VoGetLayName(int32_t layer, char* name, char* b);
HALVO_API const char* VoLayNamePtr(int32_t layer);
HALVO_API int32_t VoSetLayName(int32_t layer, const char* name, const char* b);
HALVO_API int32_t VoBREAK_UNDO();
HALVO_API int32_t VoSTART_UNDO();
HALVO_API int32_t VoSTOP_UNDO();
// Like the start and stop pair, sleep and wake-up take no argument or token, so a command that
// uses one must reach the other even when it fails.
HALVO_API int32_t VoSLEEP_UNDO();
HALVO_API int32_t VoWAKEUP_UNDO();
HALVO_API int32_t VoCLEAR_UNDO(int32_t a);
HALVO_API int32_t VoCKEAR_UNDO(int32_t a);
HALVO_API int32_t VoUNDOKEY(int32_t a);

// ---- numeric settings (message 2619) ---------------------------------------------------------
HALVO_API int32_t VoGetEPS(double* out);
HALVO_API int32_t VoSetEPS(double v);
HALVO_API int32_t VoGetEPSANGLE(double* out);
HALVO_API int32_t VoSetEPSANGLE(double v);
HALVO_API int32_t VoGetDigit(int32_t* out);
HALVO_API int32_t VoSetDigit(int32_t digits);
// Returns the setting directly, unlike the getters around it, so off and a failed send both read
// as 0.
HALVO_API int32_t VoGetZero();
HALVO_API int32_t VoSetZero(int32_t on);
HALVO_API int32_t VoGetMaxVal(double* out);
HALVO_API int32_t VoSetMaxVal(double v);
HALVO_API int32_t VoLayerSplit(int32_t a);
HALVO_API int32_t VoSetZumenFg(int32_t a);

// ---- DDE exchange ------------------------------------------------------------------------------
HALVO_API int32_t VoDDE_CINIT(const char* a);
HALVO_API int32_t VoDDE_CEXIT();
HALVO_API int32_t VoDDE_CONNECT();
HALVO_API int32_t VoDDE_DISCONNECT();
HALVO_API int32_t VoDDE_EXECUTE(const char* command);
HALVO_API int32_t VoDDE_NEWADD(int32_t a, const char* b, const char* c);
// Both texts are output buffers without sizes; VoDDE_UPDATEDATA has the same shape with const
// texts as input.
HALVO_API int32_t VoDDE_READDATA(int32_t a, int32_t b, char* c, char* d);
HALVO_API int32_t VoDDE_GETNUM(int32_t a);
HALVO_API int32_t VoDDE_UPDATEDATA(int32_t a, int32_t b, const char* c, const char* d);
HALVO_API int32_t VoDDE_DELDATA(int32_t a);
// The T calls have their own connect and disconnect, apart from the VoDDE_CONNECT pair.
HALVO_API int32_t VoDDE_T_CONNECT(const char* a);
HALVO_API int32_t VoDDE_T_DISCONNECT();
HALVO_API int32_t VoDDE_T_EXEC(const char* a);

// ---- pages and views (message 2657) ------------------------------------------------------------
HALVO_API int32_t VoGetCurrentPage();
HALVO_API int32_t VoSetCurrentPage(int32_t page);
HALVO_API int32_t VoUsePage(int32_t a);
HALVO_API int32_t VoAddPage(int32_t a, int32_t b);
HALVO_API int32_t VoGET_DB_PAGELAY(int32_t page, void* layers);
HALVO_API int32_t VoSET_DB_PAGELAY(int32_t page, void* layers);
HALVO_API int32_t VoGET_DB_PAGEHEAD(int32_t page, void* head);
HALVO_API int32_t VoSET_DB_PAGEHEAD(int32_t page, void* head);
HALVO_API int32_t VoDspPaper();
HALVO_API int32_t VoDspModel();
HALVO_API int32_t VoGetPageLv(int32_t page);
HALVO_API int32_t VoGetDownNextPage(int32_t page, int32_t b);
HALVO_API int32_t VoDspView(int32_t a);
HALVO_API int32_t VoGetSpace();
HALVO_API int32_t VoGetPageSpace(int32_t page);
HALVO_API int32_t VoSetTransFg(int32_t a);
HALVO_API int32_t VoChkExtrZumenPage(int32_t page);
HALVO_API int32_t VoSetCurrentWnd(HWND wnd);
HALVO_API int32_t VoGetNextPageID(int32_t page);
HALVO_API int32_t VoGetUpPageID(int32_t page);

// ---- parameter box get and set, questions ---------------------------------------------------------
HALVO_API int32_t VoMAKE_PBOX(int32_t a);
HALVO_API int32_t VoDEL_PBOX(int32_t a);
HALVO_API int32_t VoINIT_PBOX(int32_t a, int32_t b, int32_t c);
// A field is named by its box and then its id. The text getters write to a caller's buffer without
// a size.
HALVO_API int32_t VoGET_PBOX_EDIT(int32_t box, int32_t id, char* out);
HALVO_API int32_t VoSET_PBOX_EDIT(int32_t box, int32_t id, const char* text);
HALVO_API int32_t VoGET_PBOX_COMBO(int32_t box, int32_t id, char* out);
HALVO_API int32_t VoSET_PBOX_COMBO(int32_t box, int32_t id, const char* text);
// The getter and setter have identical parameters and no output pointer, so the state can come
// back only as the return value. This also goes for the CBOX and LIST pairs, where picking the
// wrong one of the two compiles.
HALVO_API int32_t VoGET_PBOX_RBTN(int32_t box, int32_t id, int32_t c);
HALVO_API int32_t VoSET_PBOX_RBTN(int32_t box, int32_t id, int32_t c);
HALVO_API int32_t VoGET_PBOX_CBOX(int32_t box, int32_t id, int32_t c);
HALVO_API int32_t VoSET_PBOX_CBOX(int32_t box, int32_t id, int32_t c);
HALVO_API int32_t VoGET_PBOX_LIST(int32_t box, int32_t id, int32_t c);
HALVO_API int32_t VoSET_PBOX_LIST(int32_t box, int32_t id, int32_t c);
HALVO_API int32_t VoOFF_PBOX_PARTS(int32_t box, int32_t id);
HALVO_API int32_t VoON_PBOX_PARTS(int32_t box, int32_t id);
HALVO_API int32_t VoPBOX_COL(int32_t box, int32_t id, int32_t c, int32_t d);
HALVO_API int32_t VoSETFOCUS(int32_t box, int32_t id);
HALVO_API int32_t VoSET_KEY(int32_t a, int32_t b, int32_t c);
HALVO_API int32_t VoSET_KEY2(int32_t a, int32_t b, int32_t c);
HALVO_API int32_t VoSET_NUMDLG(int32_t a, int32_t b, int32_t c, int32_t d);
// An unsent question answers 0 as well, so do not take 0 as consent before something that cannot
// be undone.
HALVO_API int32_t VoYN(const char* question, int32_t b, int32_t c);
HALVO_API int32_t VoYNC(const char* question, int32_t b, int32_t c);

// ---- right-button menu ------------------------------------------------------------------------
HALVO_API int32_t VoRMENU_INIT();
HALVO_API int32_t VoRMENU_MODE_ON();
HALVO_API int32_t VoRMENU_MODE_OFF();
// No menu handle is passed to this call, the separator or the break, so the order of the calls is
// all that places the entries.
HALVO_API int32_t VoRMENU_ADDSTRING(int32_t id, const char* text);
HALVO_API int32_t VoRMENU_SEPARATOR();
HALVO_API int32_t VoRMENU_BREAK();
HALVO_API int32_t VoRMENU_SETMSK(int32_t mask);
HALVO_API int32_t VoRMENU_RET(int32_t a);

// ---- raster images (message 2610) ---------------------------------------------------------------
HALVO_API int32_t RzRst_ADDRSTR(const char* name, int32_t b, int32_t c);
HALVO_API int32_t RzRst_DELRSTR(const char* name);
HALVO_API int32_t RzRst_CHKRSTR();
HALVO_API int32_t RzRst_DSPRATR();
HALVO_API int32_t RzRst_SYSINFO(int32_t a);
// The output buffer is the seventh of nine arguments, among plain integers, and its size is not a
// named parameter.
HALVO_API int32_t RzRst_GETDATA(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, char* out,
                                int32_t g, int32_t h);
HALVO_API int32_t RzGetActualRstrRange(int32_t a, int32_t b);
HALVO_API int32_t RzDrawToRstr(int32_t a);
HALVO_API int32_t RzRstrToDraw(int32_t a);
HALVO_API int32_t RzRst_ExpandRstrData(void* data);
HALVO_API int32_t RzRst_CompressRstrData(void* data, int32_t* out);

// ---- number formatting and log output -------------------------------------------------------------
// Voprintf writes into out without a size: one conversion gives at most 1,024 bytes, the
// caller's buffer must hold the whole result (README).
HALVO_API int32_t Voprintf(char* out, const char* format, ...);
// args: 32-bit slots as on Windows; slot 0 the format's handle, a double in two slots,
// every "%s" text a handle.
HALVO_API int32_t Hv_CNVFMT(const int32_t* args, char* out);
// Writes the text to out, again without a size, and returns a double, not a length or a status.
HALVO_API double VoMakeStrByDouble(char* out, double value);
HALVO_API int32_t VoLog(int32_t level, const char* format, ...);
HALVO_API int32_t VoLogBox(int32_t level, const char* format, ...);

// ---- per-user settings redirection ---------------------------------------------------------------
HALVO_API void QvCadApi_SetAppProductName(const char* name);
// Follows the argument order of the Windows function of that name and, unlike the getters above,
// takes the buffer size.
HALVO_API uint32_t QvCadApi_GetPrivateProfileString(const char* section, const char* key, const char* def,
                                                     char* out, uint32_t size, const char* file);
HALVO_API int32_t QvCadApi_WritePrivateProfileString(const char* section, const char* key, const char* value,
                                                     const char* file);

// ---- element append, change and read ---------------------------------------------------------
// Elements are appended with the CAD's current attributes, page and space; records are
// copied (a caller's record is never changed), prepared for a flat drawing unless 3D use is
// on, and converted from input units. Reads convert back and give arcs in [0, 2pi).
HALVO_API int32_t VoAPD_POINT(VoPoint3 p);
HALVO_API int32_t VoAPD_LINE(VoPoint3 p1, VoPoint3 p2);
HALVO_API int32_t VoAPD_CIRC(VoPoint3 centre, double radius);
// The radius comes last, after both angles, while VoAPD_CIRC has it right after the centre. All
// are doubles, so a swapped order still compiles.
HALVO_API int32_t VoAPD_ARC(VoPoint3 centre, double start, double end, double radius);
// The unused parameters hold their places in the exported signature; removing one would shift the
// later arguments of callers already built.
HALVO_API int32_t VoAPD_CHAR(VoPoint3 pos, int32_t a, int32_t unused3, double t1, double t2, double t3, double t4,
                             int32_t f, int32_t g, int32_t unused10, int32_t unused11);
// The same list as VoAPD_CHAR, with the colour and the text added at the end.
HALVO_API int32_t VoAPD_DIMCHAR(VoPoint3 pos, int32_t a, int32_t unused3, double t1, double t2, double t3, double t4,
                                int32_t f, int32_t g, int32_t unused10, int32_t unused11, int32_t color,
                                const char* text);
HALVO_API int32_t VoAPD_ELEMENT(const VoElement* rec);
HALVO_API int32_t VoAPD_SYMBOL(int32_t head, const VoElement* rec);
HALVO_API int32_t VoCHG_ELEMENT(int32_t elm, int32_t b, const VoElement* rec);
HALVO_API int32_t RzCHG_ELEMENT_EXT(int32_t elm, int32_t b, const VoElement* rec);
HALVO_API int32_t VoCHG_GCHKOFF();
HALVO_API int32_t VoGET_ELEMENTEXT(HWND drawing, int32_t elm, int32_t step, VoElement* out);
// The record arrives already in input units, so do not pass it through VoCalcElmInputScaleDb2Inp
// again. It can go back through VoCHG_ELEMENT, which converts the other way. VoGET_ELEMENTEXT is
// the form that also names the drawing window.
HALVO_API int32_t VoGET_ELEMENT(int32_t elm, int32_t step, VoElement* out);
HALVO_API int32_t RzCopyElmParam(int32_t source, int32_t target);
HALVO_API int32_t VoGET_GHEADINDEX(int32_t elm);

// ---- figure groups and groups ------------------------------------------------------------------
HALVO_API int32_t VoMAKE_FGRP(int32_t mark, const VoElement* head);
HALVO_API int32_t VoAPD_FGRPMEMBER(int32_t mark, int32_t elm);
// Six integers come before the two doubles; a double put among them is silently cut to a whole
// number.
HALVO_API int32_t VoPUT_FGRP(int32_t head, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, double s,
                             double z);
HALVO_API int32_t VoGET_MEMBERCOUNT(int32_t elm);
HALVO_API int32_t VoMAKE_GRP(int32_t mark);
HALVO_API int32_t RzLibCopyMyGroup(int32_t group, int32_t member, const VoElement* replacement);

// ---- extents, display and pages -------------------------------------------------------------
// elementOrRecord: an element handle, or the address of an element record (a value above
// 32 bits; it crosses to the CAD as an address handle).
HALVO_API int32_t VoCalcElemRect(VoDRect* out, intptr_t elementOrRecord);
HALVO_API int32_t VoCalcElemRect_ElmNoCheck(int32_t off);
HALVO_API int32_t VoCalcElemRectIdx(VoDRect* out, int32_t elm);
HALVO_API int32_t VoTransRectByDRect(int32_t a, const VoDRect* rect);
HALVO_API int32_t VoDSP_RECT(VoPoint3 p1, VoPoint3 p2);
HALVO_API int32_t VoEXTRDSP_HDC(int32_t a, int32_t b, double x1, double y1, double x2, double y2, int32_t i1,
                                int32_t i2, int32_t i3, int32_t i4);
// Has one more leading integer than VoEXTRDSP_HDC. The numeric types convert into each other, so
// count the arguments when changing from one call to the other.
HALVO_API int32_t VoEXTRDSPONE_HDC(int32_t a, int32_t b, int32_t c, double x1, double y1, double x2, double y2,
                                   int32_t i1, int32_t i2, int32_t i3, int32_t i4);
HALVO_API int32_t VoEXTRDSPRST_HDC(int32_t a, int32_t unused, double x1, double y1, double x2, double y2, int32_t i1,
                                   int32_t i2, int32_t i3, int32_t i4);
HALVO_API int32_t VoSET_COPYPARA(double scale, double angle, VoPoint3 p1, VoPoint3 p2);
HALVO_API int32_t VoGetPageDspBit(int32_t n);
HALVO_API int32_t VoGetPageDetBit(int32_t n);
HALVO_API int32_t VoSetPageDspBit(int32_t n, int32_t v);
HALVO_API int32_t VoSetPageDetBit(int32_t n, int32_t v);
// Getter and setter take the same non-const block, so the compiler cannot show which one writes to
// the caller's memory.
HALVO_API int32_t VoGetPageTrans(int32_t page, void* block24, int32_t c, int32_t d);
HALVO_API int32_t VoSetPageTrans(int32_t page, void* block24, int32_t c, int32_t d);
HALVO_API int32_t VoGetDspRect(int32_t page, void* first24, void* second24);
HALVO_API int32_t VoSetDspRect(int32_t page, void* first24, void* second24);
HALVO_API int32_t VoCountViewPort(int32_t* value);
HALVO_API int32_t VoGET_DB_HEAD(void* header);
HALVO_API int32_t VoSET_DB_HEAD(void* header);

// ---- plot start and raster images -------------------------------------------------------------
HALVO_API int32_t VoPrint(int32_t b1, int32_t b2, int32_t b3, VoPoint3 dp, VoDRect rect, double scale);
HALVO_API int32_t RzRst_MAKE(double dpi);
// The integer k stands between two pairs of doubles. A double passed there loses its fraction
// without an error.
HALVO_API int32_t RzRst_GETDATAEXT(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                                   int32_t a8, int32_t a9, double d1, double d2, int32_t k, double d3, double d4);

// ---- window search, cursor area, temporary elements (message 2620) ------------------------------
HALVO_API int32_t VoSERCH_EW(const double* window4);
HALVO_API double VoGetCursorArea();
// Create and destroy take no handle, so the caller has to keep track of whether the temporary
// database exists and pair the two itself.
HALVO_API int32_t RzTempDBCreate();
HALVO_API int32_t RzTempDBDestroy();
HALVO_API int32_t RzTempAddElement(const VoElement* rec);
HALVO_API int32_t RzTempDelAll();
HALVO_API int32_t RzTempDelElement(int32_t elm);
HALVO_API int32_t RzTempDisplay();
HALVO_API int32_t RzTempDispCol(int32_t color);
// The record is the output here, while the const records of the add and change calls are input.
HALVO_API int32_t RzTempReadElement(int32_t a, int32_t b, VoElement* rec);
HALVO_API int32_t RzTempDispOne(int32_t elm, int32_t color);
// A record in input units must go through VoCalcElmInputScaleInp2Db first, a step that
// VoCHG_ELEMENT does by itself.
HALVO_API int32_t RzTempChgElement(int32_t elm, int32_t b, const VoElement* rec);  // rec as given, unconverted
HALVO_API int32_t RzTempMakeMark();
