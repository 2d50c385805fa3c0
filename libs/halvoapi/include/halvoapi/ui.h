// The command library's user-interface kit: the CAD's colour scheme, owner-drawn colour
// buttons and dialog handlers, remembered dialog positions, the command-panel type and the
// CAD installation's data folders; texts and dialog templates in the CAD's language; the
// parameter box's controls, the event loop and rubber bands.
#pragma once
#include <cstdint>

#include "halvoapi/records.h"
#include "plat/gdi.h"
#include "plat/messages.h"
#include "plat/wintypes.h"

#define HALVO_UI_API extern "C" __attribute__((visibility("default")))

struct DRAWITEMSTRUCT;
typedef struct PlatInstance* HINSTANCE;

// ---- colour scheme ------------------------------------------------------------------------------
// The CAD's configuration block: colours are read from it at the next load of the scheme.
HALVO_UI_API const void* Volib_SetTheConfigDataPtr(const void* block);
HALVO_UI_API HBRUSH Volib_InitCadApi(int32_t value);
// type 0: OK button (background, text, disabled text); 1-3: button set 0-2; any other: the
// seven panel colours (panel, dialog background, panel push button, check lamp, scroll,
// scroll left/right, scroll up/down).
HALVO_UI_API int32_t QvCadApi_SetColor(int32_t type, const COLORREF* colors);
HALVO_UI_API COLORREF Volib_GetPanelColor();
HALVO_UI_API COLORREF Hv_Volib_GetDlgBkgndColor();
HALVO_UI_API COLORREF Hv_Volib_GetOkBtnTextColor();
HALVO_UI_API COLORREF Hv_Volib_GetOkBtnBackgroundColor();
HALVO_UI_API COLORREF Hv_Volib_GetOkBtnDisabledColor();
HALVO_UI_API COLORREF Hv_Volib_GetBtnTextColor(int32_t set);
HALVO_UI_API COLORREF Hv_Volib_GetBtnBackgroundColor(int32_t set);
HALVO_UI_API COLORREF Hv_Volib_GetBtnDisabledColor(int32_t set);
HALVO_UI_API COLORREF Hv_Volib_GetPanelPushBtnColor();
HALVO_UI_API COLORREF Hv_Volib_GetPanelCheckBtnLampColor();
HALVO_UI_API COLORREF Hv_Volib_GetScrollBtnColor();
HALVO_UI_API COLORREF Hv_Volib_GetScrollBtnColorLR();
HALVO_UI_API COLORREF Hv_Volib_GetScrollBtnColorUP();
HALVO_UI_API HBRUSH Hv_Volib_GetPanelColorBrush();

// ---- owner-drawn buttons and dialog handlers ----------------------------------------------------
HALVO_UI_API int32_t QvCadApi_ColorBtn_DrawItem(const DRAWITEMSTRUCT* dis, COLORREF back, COLORREF text,
                                                COLORREF disabled);
HALVO_UI_API int32_t QvCadApi_ColorBtn_DrawItemSelected(const DRAWITEMSTRUCT* dis, COLORREF back, COLORREF text,
                                                        COLORREF disabled);
HALVO_UI_API int32_t Volib_ColorBtn_DrawItem(const DRAWITEMSTRUCT* dis, COLORREF back, COLORREF text);
HALVO_UI_API int32_t Volib_ColorBtn_DrawItem_OkBtn(const DRAWITEMSTRUCT* dis);
HALVO_UI_API int32_t Volib_ColorBtn_DrawItem_Btn(const DRAWITEMSTRUCT* dis, int32_t set);
HALVO_UI_API int32_t Volib_ColorBtn_DrawItem_BtnSelected(const DRAWITEMSTRUCT* dis, int32_t set);
HALVO_UI_API DWORD Volib_ChgBtnStyleOwnerDraw(HWND dialog, int32_t id);
HALVO_UI_API DWORD QvCadApi_ChgBtnStyleOwnerDraw(HWND dialog, int32_t id);
HALVO_UI_API HBRUSH Volib_OnCtlColor(HWND dialog, HDC dc, HWND control, int32_t type);
HALVO_UI_API int32_t Volib_OnEraseBkgnd(HWND window, HDC dc);
HALVO_UI_API void Volib_OnDrawItem();
HALVO_UI_API int32_t Volib_wParamToCtrlID(uintptr_t wParam);
HALVO_UI_API int32_t Volib_wParamToCtrlID_DefBtn(uintptr_t wParam, int32_t defaultId);

// ---- dialog positions, panel type, data folders -------------------------------------------------
HALVO_UI_API void Volib_GetDlgPos(int32_t index, int32_t* x, int32_t* y);
HALVO_UI_API int32_t Volib_SetDlgPos(int32_t index, int32_t x, int32_t y);
HALVO_UI_API int32_t Volib_SaveWindowPlacement(int32_t index, HWND window);
HALVO_UI_API int32_t Volib_SetCmdPanelType(int32_t type);
HALVO_UI_API int32_t Hv_Volib_GetCmdPanelType();
// 0, or -1 (a result longer than 259 characters leaves out unchanged; an unknown type
// empties it).
HALVO_UI_API int32_t Volib_GetDataPath(int32_t type, char* out, const char* file, int32_t fromProgram);
HALVO_UI_API int32_t Volib_GetDataPathStrcat(int32_t type, char* out, const char* file);

// ---- texts and dialog templates in the CAD's language -------------------------------------------
typedef INT_PTR (*VoDlgProc)(HWND, UINT, WPARAM, LPARAM);
HALVO_UI_API int32_t RzGetLangID();      // 9 English, 17 Japanese
HALVO_UI_API int32_t RzGetLanguage();    // 1033 or 1041
// 1 with the text (cut to 511 bytes and to size - 1); 0 and a message box when the module
// has no such string block in the CAD's language (out unchanged).
HALVO_UI_API int32_t Hv_RzGetCmdMessage(HINSTANCE module, int32_t number, char* out, int32_t size);
HALVO_UI_API int32_t Hv_RzDspMessage(int32_t number);
HALVO_UI_API INT_PTR RzGetCmdDialog(HINSTANCE module, const char* name, HWND owner, VoDlgProc proc);
HALVO_UI_API INT_PTR RzGetCmdDialogParam(HINSTANCE module, const char* name, HWND owner, VoDlgProc proc,
                                         LPARAM init);
HALVO_UI_API const void* RzGetCmdDialogTemp(HINSTANCE module, const char* name);
HALVO_UI_API HWND RzGetCmdCreateDialog(HINSTANCE module, const char* name, HWND owner, VoDlgProc proc);
HALVO_UI_API HWND RzGetCmdCreateDialogParam(HINSTANCE module, const char* name, HWND owner, VoDlgProc proc,
                                            LPARAM init);

// ---- parameter box controls and the event loop --------------------------------------------------
// x, y, w, h in grid units unless the CAD works in panel units (message 2614).
HALVO_UI_API int32_t VoMK_PBOX_PBTN(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h);
HALVO_UI_API int32_t VoMK_PBOX_RBTN(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h,
                                    int32_t v);
HALVO_UI_API int32_t VoMK_PBOX_CBTN(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h,
                                    int32_t v);
HALVO_UI_API int32_t VoMK_PBOX_LIST(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h,
                                    int32_t v);
HALVO_UI_API int32_t VoMK_PBOX_EDIT(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h);
HALVO_UI_API int32_t VoMK_PBOX_TEXT(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h);
HALVO_UI_API int32_t VoMK_PBOX_COMBO(int32_t a, int32_t b, int32_t c, int32_t d, int32_t x, int32_t y, int32_t w,
                                     int32_t h);
HALVO_UI_API int32_t VoMK_PBOX_LISTEXT(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h,
                                       int32_t v, int32_t e);
// record: kVoEventRecordBytes bytes (records.h); the code of the last event read.
HALVO_UI_API int32_t VoGET_EVENT(void* record);

// ---- rubber bands -------------------------------------------------------------------------------
HALVO_UI_API int32_t VoRUB_LINE(VoPoint3 p1, VoPoint3 p2);
HALVO_UI_API int32_t VoRUB_INFLINE(VoPoint3 p1, VoPoint3 p2, int32_t color);
HALVO_UI_API int32_t VoRUB_LINEATTR(VoPoint3 p1, VoPoint3 p2, int32_t lineType);
HALVO_UI_API int32_t VoRUB_CIRC(VoPoint3 centre, double radius);
HALVO_UI_API int32_t VoRUB_ARC(VoPoint3 centre, double start, double end, double radius);
HALVO_UI_API int32_t VoRUB_CHAR(VoPoint3 pos, int32_t a, int32_t unused3, double t1, double t2, double t3, double t4,
                                int32_t f, int32_t g, int32_t unused10, int32_t unused11);
HALVO_UI_API int32_t VoRUB_LINEADD(int32_t mode, VoPoint3 p1, VoPoint3 p2);
HALVO_UI_API int32_t VoRUB_ELEM(const VoElement* rec);
HALVO_UI_API int32_t VoRUB_ADDELEM(int32_t mode, const VoElement* rec);
HALVO_UI_API int32_t VoRUB_DSPALL(int32_t mode);
HALVO_UI_API int32_t VoMoveWakuRub(VoPoint3 p1, VoPoint3 p2, double d1, double d2, int32_t i1, int32_t i2);

// ---- element-selection box ----------------------------------------------------------------------
// The 15 caller words: flags, kind mask, line-type mask, width mask, colour-all word, two
// words passed on, the 256-bit colour bitmap. The chosen elements as a mark set, or 0.
HALVO_UI_API int32_t VoSEL_PBOX(int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5, int32_t w6, int32_t w7,
                                int32_t w8, int32_t w9, int32_t w10, int32_t w11, int32_t w12, int32_t w13,
                                int32_t w14, int32_t w15);
HALVO_UI_API int32_t VoSEL_PBOX2(int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5, int32_t w6, int32_t w7,
                                 int32_t w8, int32_t w9, int32_t w10, int32_t w11, int32_t w12, int32_t w13,
                                 int32_t w14, int32_t w15, int32_t* modeFlags, int32_t* error);
// options: bit 0 the move-command form, bit 1 OK ends also with nothing chosen.
HALVO_UI_API int32_t VoSEL_PBOX2_Ex(int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5, int32_t w6,
                                    int32_t w7, int32_t w8, int32_t w9, int32_t w10, int32_t w11, int32_t w12,
                                    int32_t w13, int32_t w14, int32_t w15, int32_t* modeFlags, int32_t* error,
                                    uint32_t options);
