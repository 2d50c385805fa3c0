// The CAD stand-in's protocol host: what its main window answers to the command library.
// In recording mode it logs every message (number, wParam, lParam and, where the message
// carries a record, a copy of its slots with the texts that slot handles name) and answers
// from a script; in drawing mode it answers over the drawing it shows and the CAD folder's
// settings. A CadHostWindow puts a host behind a window of its own, for tests in-process.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plat/gdi.h"
#include "plat/geometry.h"
#include "plat/wintypes.h"

struct QorvDbHandle;
struct QorvMark;
struct QorvElemNode;

class CadHost {
 public:
  enum Mode { kRecording, kDrawing };
  struct Sent {
    unsigned msg = 0;
    uintptr_t w = 0;
    intptr_t l = 0;
    std::vector<int32_t> slots;       // the record at lParam, where the message has one
    std::vector<std::string> texts;   // per slot: the text its handle names ("" for none)
    std::vector<bool> named;          // per slot: the handle named something when sent
    std::string text;                 // the text at lParam, where the message passes one
    std::vector<uint8_t> bytes;       // the block the message hands over (element record, window...)
  };

  CadHost(Mode mode, std::string cadFolder);
  ~CadHost();
  CadHost(const CadHost&) = delete;
  CadHost& operator=(const CadHost&) = delete;

  // The windows the answers name: the main window and its drawing view (2429).
  void SetWindows(HWND main, HWND view);
  HWND view() const { return view_; }
  Mode mode() const { return mode_; }

  // True when msg is a message of the command protocol; *result is the answer.
  bool Handle(unsigned msg, uintptr_t w, intptr_t l, intptr_t* result);

  // ---- recording ------------------------------------------------------------------------
  bool logging = true;
  const std::vector<Sent>& log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // Answers msg with value from now on (recording mode; 0 by default).
  void Answer(unsigned msg, intptr_t value) { answers_[msg] = [value](uintptr_t, intptr_t) { return value; }; }
  // Answers every message without an answer of its own (recording mode).
  std::function<intptr_t(unsigned, uintptr_t, intptr_t)> fallback;
  void Script(unsigned msg, std::function<intptr_t(uintptr_t, intptr_t)> fn) { answers_[msg] = std::move(fn); }

  // ---- drawing --------------------------------------------------------------------------
  QorvDbHandle* drawing() { return db_.get(); }
  int LoadDrawing(const char* path);  // 1 read
  // The handle of an element node of the drawing (0 for none).
  int32_t ElementHandle(const void* node) const;
  void SetFactor(double dbToInput) { factor_ = dbToInput; }
  void SetLanguage(int language) { language_ = language; }
  void SetLogLevel(int level) { logLevel_ = level; }
  void SetCurrentPage(int page) { page_ = page; }
  void SetSpace(int space) { space_ = space; }
  const std::string& status() const { return status_; }
  // The CAD's message module, as the system block's 30th value names it: a resource module
  // with the message texts in both languages.
  int32_t MessageModule() const { return messageModule_; }
  const std::string& cadFolder() const { return cad_; }
  // The current attributes the appends take (message 2524) and the layout mode (2614).
  void SetAttributes(int color, int lineType, int width, int layer, const char* text);
  void SetLayoutMode(int mode) { layoutMode_ = mode; }
  // Whether the drawing already holds a raster image (raster operation 5).
  void SetHoldsRaster(int holds) { holdsRaster_ = holds; }
  // The view window's structure (its extra value 0): view mode and the three scales.
  void SetView(int mode, double scale0, double scale1, double scale2);
  // The libraries the CAD names by path (message 2664): plot 5300, raster 7805.
  void SetLibraryPath(int which, const std::string& path) { libraries_[which] = path; }
  // The temporary element store (message 2620), null before it is made.
  QorvDbHandle* temporary() { return temp_.get(); }
  // The temporary elements shown over the view (2620 operations 6 and 8), null when none.
  QorvDbHandle* shownTemporary() { return shown_.get(); }
  // The part of the drawing the view shows (left, top, right, bottom), null for the paper.
  const double* viewPart() const { return hasViewPart_ ? viewPart_ : nullptr; }
  // The mark set a handle names (null for none).
  QorvMark* Mark(int32_t handle) const;
  int MarkCount() const { return (int)marks_.size(); }
  // The raster descriptor's bits rendered from the paper (message 2992): 1 rendered.
  int RenderRaster();

  // ---- the user's side (drawing mode): parameter box, events, rubber bands, highlight --------
  struct Ui;
  struct PanelControl {
    int id = 0, kind = 0;          // kind: the creating message (2509 push, 2510 radio, ...)
    std::string text;
    RECT rect{};                   // in the panel, pixels
    int32_t value = 0;             // check state, radio choice or list index
    HWND hwnd = nullptr;
    std::vector<HWND> radios;      // a radio group: one button per choice
  };
  // Queues an event for the wait (message 2051): its code and 24 bytes (null: zeros).
  void PushEvent(int32_t code, const void* data24);
  // Called when a wait finds nothing queued (tests): it may queue events; false ends the
  // wait with 0. Without it the wait runs the window system until an event comes.
  std::function<bool()> onWait;
  // A click at a client point of the view: right 2; left 512 with the point, or 4096 with
  // the element under it when the events asked for picks.
  void ClickView(int x, int y, bool right);
  // The cursor moved over the view: while a rubber band follows it, event 16 with the point
  // (one such event waits at a time: a newer point replaces it).
  void MoveInView(int x, int y);
  // A control of the parameter box used as the user would: event 8192 with its id and value.
  // A radio group takes choice (0 the first radio) when one is given.
  void UsePanelControl(int id, int choice = -1);
  // The message the main window got from a panel control; true when it was one.
  bool PanelCommand(unsigned msg, uintptr_t w, intptr_t l);
  const PanelControl* Panel(int id) const;
  std::vector<int> PanelIds() const;
  int PanelWidth() const;        // 0 without a box
  RECT ViewRect() const;         // where the view shows the drawing (client coordinates)
  // Rubber bands (XOR) over the view.
  void PaintOverlay(HDC dc);
  std::vector<int32_t> Highlighted() const;
  bool Locked() const;
  int Selecting() const;         // the selection notice (2635)
  // The right-button menu: (command id, text), a separator as (0, ""), a column break as
  // (kMenuBreak, "").
  static constexpr int kMenuBreak = -1;
  const std::vector<std::pair<int, std::string>>& MenuItems() const;
  int32_t EventMask() const;
  int RubberCount() const;       // rubber lines shown

 private:
  intptr_t AnswerUi(unsigned msg, uintptr_t w, intptr_t l, bool* known);
  bool HasMenuItem() const;
  int ShowMenu(int x, int y);   // the command chosen, 0 for none
  void ShowRadio(const PanelControl& c);
  void PaintMarked(HDC dc);
  Ui* ui_ = nullptr;
  intptr_t Answer(unsigned msg, uintptr_t w, intptr_t l, bool* known);
  intptr_t AnswerDrawing(unsigned msg, uintptr_t w, intptr_t l, bool* known);
  intptr_t AnswerPage(uintptr_t w, int32_t* r, bool* known);
  intptr_t AnswerTemporary(int32_t* r);
  // The next element (figure definition) after a handle (0: from the first) that carries a
  // tag value, the one 2225 asked for when not 0.
  QorvElemNode* NextTagged(bool figures, int32_t after);
  // The next element after one (null: from the first) whose tag text is text.
  QorvElemNode* NextWithTagText(QorvElemNode* after, const char* text);
  int ShowPart(double x1, double y1, double x2, double y2);
  // An element moved into the group of a mark set's elements: the member's handle.
  int32_t JoinGroupOfMark(QorvMark* m, QorvElemNode* n);
  int ShowTemporary(QorvElemNode* one, int32_t colour);
  QorvElemNode* Node(int32_t handle) const;
  int32_t NewMark(QorvMark* m);
  void Changed();
  void Record(unsigned msg, uintptr_t w, intptr_t l);
  std::string CadIni() const;

  Mode mode_;
  std::string cad_;
  HWND main_ = nullptr, view_ = nullptr;
  std::vector<Sent> log_;
  std::map<unsigned, std::function<intptr_t(uintptr_t, intptr_t)>> answers_;
  struct DbDeleter {
    void operator()(QorvDbHandle* h) const;
  };
  std::unique_ptr<QorvDbHandle, DbDeleter> db_;
  double factor_ = 1.0;
  int inputScale_ = 0, language_ = 0, logLevel_ = 1, page_ = 0, space_ = 0;
  int digits_ = 3, zero_ = 0;
  double eps_ = 1e-6, epsAngle_ = 1e-6, maxVal_ = 1e10;
  std::string status_;
  std::map<int, std::string> texts_[2];  // Japanese, English
  int32_t messageModule_ = 0;
  // The message texts as a resource module of both languages (its handle is the module).
  struct MessageResources;
  MessageResources* messages_ = nullptr;
  uint8_t attr_[344] = {};
  int layoutMode_ = 0, holdsRaster_ = 0, transFg_ = 0;
  int32_t tagKey_ = 0;
  std::map<int32_t, QorvMark*> marks_;
  int32_t nextMark_ = 0x6D000001;
  std::unique_ptr<QorvDbHandle, DbDeleter> temp_, scratch_, shown_;
  double viewPart_[4] = {};
  bool hasViewPart_ = false;
  std::map<int, std::string> libraries_;
  std::map<int32_t, std::vector<uint8_t>> pageBlocks_;  // page transforms and display rectangles
  double copyPara_[9] = {};
  // The window structure and view data behind the view window, by address handle.
  std::vector<uint8_t> wndStruct_, viewData_;
  uint32_t wndHandle_ = 0, viewHandle_ = 0;
};

// The user's side of a host (cadhostui.cpp).
CadHost::Ui* NewHostUi(CadHost* host);
void DeleteHostUi(CadHost::Ui* ui);

// A top-level window with a host behind it (the view is the window itself).
class CadHostWindow {
 public:
  CadHostWindow(CadHost::Mode mode, const std::string& cadFolder = "C:\\CAD\\");
  ~CadHostWindow();
  HWND hwnd() const;
  CadHost& host() { return *host_; }

 private:
  std::unique_ptr<CadHost> host_;
  struct Wnd;
  Wnd* wnd_ = nullptr;
};
