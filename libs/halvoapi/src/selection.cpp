// The element-selection box: a parameter box "SELECT ELEM" in the CAD's panel, window or
// pick selection with add and remove, select all and clear, the mode check buttons, the
// right-button menu and the four filter dialogs; the chosen elements come back as a mark set.
#include "selection.h"

#include <cstring>
#include <string>

#include "binding.h"
#include "exportlist.h"
#include "halvoapi/ui.h"

using namespace halvo;

namespace halvo::sel {

// Runs the element selection as a loop around a parameter box. The entry points pack fifteen mask
// words into an array, and Run copies them into a Flow, builds the box and repeats PickStep or
// WindowStep as f.pick says. A step waits for events, lets Control handle buttons and menu items,
// and returns a step result that Run acts on by adding, removing, searching, clearing or ending.
// The chosen elements gather in f.set, which passes to the caller on OK and is freed otherwise.
const int32_t kKindBits[kKindItems] = {0x1, 0x2, 0x4, 0x8, 0x20, 0x40, 0x10, 0x4200, 0x400, 0x80000};

// The flow lives as long as the library. Run does not reset its mode buttons, so a call without
// mode flags starts with those the previous call left.
Flow& Main() {
  static Flow f(false);
  return f;
}
Flow& Rulmet() {
  static Flow f(true);
  return f;
}

namespace {
// Step results.
enum : int { kNothing = 0, kFound = 1, kOk = 2, kEnd = 3, kNoTemplate = 4, kAll = 5, kClear = 6 };

Flow* g_current = nullptr;   // the flow whose rubber band follows the cursor

// Gives empty text for a missing message, since Joined builds a std::string from the result and
// that must not get null.
const char* Msg(int n) {
  const char* s = VoGetMsgDB(n);
  return s ? s : "";
}
void Show(int n) { VoDSP_MSG(Msg(n)); }
std::string Joined(int a, int b) { return std::string(Msg(a)) + "," + Msg(b); }

int32_t ItemState(bool on) { return on ? kSelected : kExcluded; }

// Turns the mask words into item states for the filter dialogs; Rebuild goes the other way.
void SetStates(Flow& f) {
  const int32_t* w = f.mask;
  // Item 7 stands for two bits, 0x4200. Either one selects it, and Rebuild then writes both back.
  for (int i = 0; i < kKindItems; ++i) f.kinds[i] = ItemState((w[1] & kKindBits[i]) != 0);
  for (int i = 0; i < kLineTypeItems; ++i) f.lineTypes[i] = ItemState(((uint32_t)w[2] >> i) & 1);
  for (int i = 0; i < kWidthItems; ++i) f.widths[i] = ItemState(((uint32_t)w[3] >> i) & 1);
  if (f.rulmet) {
    // Items from 3 on are neither selected nor excluded here, whatever the mask said.
    for (int i = 3; i < kWidthItems; ++i) f.widths[i] = kCleared;
    // Colour i sits at bit i + 1, so colour 0 is bit 1.
    for (int i = 0; i < kRulmetColours; ++i) f.colours[i] = ItemState(((uint32_t)w[4] >> (i + 1)) & 1);
  } else {
    // Bits 1 to 23 all set mean every colour. Otherwise words 7 to 14 hold one bit per colour:
    // colour 40 is bit 8 of word 8.
    const bool all = ((uint32_t)w[4] & 0xFFFFFEu) == 0xFFFFFEu;
    for (int c = 0; c < kColourItems; ++c)
      f.colours[c] = ItemState(all || (((uint32_t)w[7 + c / 32] >> (c % 32)) & 1));
  }
}

// The masks of the selected items.
void Rebuild(Flow& f) {
  int32_t kinds = 0, types = 0, widths = 0;
  for (int i = 0; i < kKindItems; ++i)
    if (f.kinds[i] == kSelected) kinds |= kKindBits[i];
  for (int i = 0; i < kLineTypeItems; ++i)
    if (f.lineTypes[i] == kSelected) types |= (int32_t)(1u << i);
  for (int i = 0; i < kWidthItems; ++i)
    if (f.widths[i] == kSelected) widths |= 1 << i;
  f.mask[1] = kinds, f.mask[2] = types, f.mask[3] = widths;
  if (f.rulmet) {
    uint32_t m = 0;
    bool all = true;
    for (int i = 0; i < kRulmetColours; ++i) {
      if (f.colours[i] == kSelected) m |= 1u << (i + 1);
      else all = false;
    }
    // With every colour selected, bits 0 and 23 are added to the colour bits.
    if (all) m |= 0x800001u;
    f.mask[4] = (int32_t)m;
    return;
  }
  bool all = true;
  uint32_t bits[8] = {};
  for (int c = 0; c < kColourItems; ++c) {
    if (f.colours[c] == kSelected) bits[c / 32] |= 1u << (c % 32);
    else all = false;
  }
  // The full value passes the all-colours test in SetStates; 0 leaves the choice to the bit map in
  // words 7 to 14.
  f.mask[4] = all ? 0xFFFFFF : 0;
  std::memcpy(&f.mask[7], bits, sizeof bits);
}

void SetCheck(Flow& f, int32_t id, int32_t value) {
  Held h;
  int32_t v = value;
  VoSET_PBOX_CBOX(f.box, id, h(&v));
}
int32_t GetCheck(Flow& f, int32_t id) {
  Held h;
  int32_t v = 0;
  VoGET_PBOX_CBOX(f.box, id, h(&v));
  return v;
}

int32_t MakeBox(const char* name) { return Send32(2504, 0, Addr(name)); }

// Controls carry the box, their id and their text (a slot handle for the one send).
void PushButton(Flow& f, int32_t id, const char* text, int32_t x, int32_t y, int32_t w, int32_t h) {
  Held held;
  VoMK_PBOX_PBTN(f.box, id, held(text), x, y, w, h);
}
void CheckButton(Flow& f, int32_t id, const char* text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t on) {
  Held held;
  VoMK_PBOX_CBTN(f.box, id, held(text), x, y, w, h, on);
}
void RadioGroup(Flow& f, int32_t id, const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h,
                int32_t choices) {
  Held held;
  VoMK_PBOX_RBTN(f.box, id, held(text.c_str()), x, y, w, h, choices);
}

void MenuItem(int32_t id, int n) { VoRMENU_ADDSTRING(id, Msg(n)); }

// Builds one of three boxes: a short one for f.rulmet with option bit 1, one with radio groups
// when request 2614 does not answer 0, or the grid box with its right-button menu. f.box must
// exist already, and the mode buttons must be set, as their state is drawn here.
void Layout(Flow& f, int32_t flags) {
  f.grid = Send32(2614, 0, 0) == 0;
  if (f.rulmet && (f.options & 1)) {
    CheckButton(f, 10, Msg(5702), 8, 1, 8, 1, f.button[0]);
    CheckButton(f, 11, Msg(7002), 0, 1, 8, 1, f.button[1]);
    CheckButton(f, 12, Msg(5703), 8, 2, 8, 1, f.button[2]);
    PushButton(f, 7, "移動コマンド終了", 2, 4, 12, 1);
    VoINIT_PBOX(f.box, 540, 70);
    f.pick = f.button[2] ? 1 : 0;
    return;
  }
  if (!f.grid) {
    RadioGroup(f, 1, Joined(5700, 5701), 5, 5, 200, 20, 2);
    RadioGroup(f, 2, Joined(5702, 5703), 5, 30, 200, 20, 2);
    CheckButton(f, 3, Msg(5703), 220, 5, 70, 20, 0);
    CheckButton(f, 4, Msg(5711), 300, 5, 70, 20, 0);
    CheckButton(f, 5, Msg(5712), 380, 5, 70, 20, 0);
    PushButton(f, 6, Msg(5516), 460, 5, 70, 20);
    PushButton(f, 7, Msg(5517), 460, 30, 70, 20);
    VoINIT_PBOX(f.box, 540, 70);
    f.pick = 0;
    return;
  }
  RadioGroup(f, 1, Joined(5700, 5701), 0, 0, 16, 1, 2);
  PushButton(f, 3, Msg(5703), 8, 4, 8, 1);
  PushButton(f, 4, Msg(5711), 0, 4, 8, 1);
  PushButton(f, 5, Msg(5712), 8, 5, 8, 1);
  PushButton(f, 8, Msg(7003), 8, 7, 8, 1);
  PushButton(f, 9, Msg(7004), 0, 7, 8, 1);
  PushButton(f, 6, Msg(5516), 8, 8, 8, 1);
  PushButton(f, 7, Msg(5517), 0, 8, 8, 1);
  CheckButton(f, 10, Msg(5702), 8, 1, 8, 1, f.button[0]);
  CheckButton(f, 11, Msg(7002), 0, 1, 8, 1, f.button[1]);
  CheckButton(f, 12, Msg(5703), 8, 2, 8, 1, f.button[2]);
  VoINIT_PBOX(f.box, 540, 70);
  // A mode is locked when its bit is missing from the first mask word. With flags 3, buttons 10
  // and 11 can be changed and 12 is locked.
  f.locked[0] = !(flags & 1), f.locked[1] = !(flags & 2), f.locked[2] = !(flags & 8);
  // Picking is the start mode when neither window button is on.
  f.pick = (!f.button[0] && !f.button[1]) ? 1 : 0;
  VoRMENU_INIT();
  VoRMENU_SETMSK(0);
  MenuItem(21, 5700), MenuItem(22, 5701), VoRMENU_SEPARATOR();
  MenuItem(23, 5702), MenuItem(24, 7002), MenuItem(25, 5703), VoRMENU_SEPARATOR();
  MenuItem(28, 5703), MenuItem(29, 5711), MenuItem(30, 5712), VoRMENU_SEPARATOR();
  MenuItem(26, 7003), MenuItem(27, 7004), VoRMENU_SEPARATOR();
  VoRMENU_MODE_ON();
}

// ---- waiting for events ------------------------------------------------------------------------
struct Event {
  uint8_t b[kVoEventRecordBytes] = {};
  void Mask(int32_t m) { std::memcpy(b + kVoEventSelection, &m, 4); }
  double D(int at) const {
    double v;
    std::memcpy(&v, b + kVoEventData + at, 8);
    return v;
  }
  int32_t I(int at) const {
    int32_t v;
    std::memcpy(&v, b + kVoEventData + at, 4);
    return v;
  }
};

// The rectangle from the first corner to the cursor as four rubber lines.
void RubberFrame(VoEventBytes data, int32_t) {
  // The callback gets only the event data, so it finds its flow through g_current. Before the
  // first corner is set there is nothing to draw.
  Flow* f = g_current;
  if (!f || !f->corner) return;
  double x, y;
  std::memcpy(&x, data.b, 8);
  std::memcpy(&y, data.b + 8, 8);
  const double x0 = f->first[0], y0 = f->first[1];
  const VoPoint3 c[4] = {{x0, y0, 0}, {x, y0, 0}, {x, y, 0}, {x0, y, 0}};
  // Line i runs from corner i to the next one, and the modulo closes the frame from corner 3 to
  // corner 0. VoRUB_DSPALL follows once all four are added.
  for (int i = 0; i < 4; ++i) VoRUB_LINEADD(i, c[i], c[(i + 1) % 4]);
  VoRUB_DSPALL(4);
}

void NewEvent(Event& e, int32_t mask) {
  e.Mask(mask);
  const int32_t second = (int32_t)0xFF00000Fu;
  std::memcpy(e.b + 4, &second, 4);
  const VoEventCallback cb = RubberFrame;
  std::memcpy(e.b + kVoEventCallback, &cb, sizeof cb);
}

// Keeps the database locked while something is selected and unlocked while the set is empty or not
// yet made. The argument is the message for the empty case.
void Prompt(Flow& f, int empty) {
  if (f.set && VoCOUNT_MARKINDEX(f.set) > 0) {
    VoLOCK_DB();
    Show(5515);
  } else {
    VoUNLOCK_DB();
    Show(empty);
  }
}

int Control(Flow& f, int32_t id, int32_t value);

constexpr int kWaitOn = -1;
// The events both wait steps take alike; kWaitOn for one they pass over.
int Common(Flow& f, int32_t code, const Event& e) {
  switch (code) {
    case 128:
    case 2048:
      return kClear;
    case 32768:
      return kNothing;
    case 8192:
      return Control(f, e.I(kVoEventControlId), e.I(kVoEventControlValue));
    case 0:
      VoUNLOCK_DB();
      // Event code 0 ends the selection with error -1, unlike a cancel, which gives 1.
      f.error = -1;
      return kEnd;
    default:
      return kWaitOn;
  }
}

int WindowStep(Flow& f) {
  Event e;
  NewEvent(e, 0x2202);
  Prompt(f, 5513);
  for (;;) {
    const int32_t code = VoGET_EVENT(e.b);
    switch (code) {
      case 512:
        // The first point only stores the corner and lets the frame follow the cursor; the second
        // completes the window.
        if (!f.corner) {
          VoLOCK_DB();
          e.Mask(0x2212);
          Show(5514);
          f.first[0] = e.D(0), f.first[1] = e.D(8), f.firstWords[0] = e.I(16), f.firstWords[1] = e.I(20);
          f.corner = true;
          continue;
        }
        e.Mask(0x2202);
        Show(5515);
        f.second[0] = e.D(0), f.second[1] = e.D(8), f.secondWords[0] = e.I(16), f.secondWords[1] = e.I(20);
        // The dialogs change item states, not the mask, so the mask is rebuilt before Run searches
        // with it.
        Rebuild(f);
        return kFound;
      case 2:
        // Event 2 goes back one stage: it drops a set corner, or ends the selection when there is
        // none.
        if (f.corner) {
          f.corner = false;
          e.Mask(0x2202);
          Show(5513);
          continue;
        }
        VoUNLOCK_DB();
        return kEnd;
      default:
        if (const int r = Common(f, code, e); r != kWaitOn) return r;
        continue;
    }
  }
}

// Carries the element from PickStep to Run; it is meaningful only right after kFound.
int32_t g_pickedElement = 0;

int PickStep(Flow& f) {
  Rebuild(f);
  uint8_t layers[4096] = {};
  VoGET_DB_LAY(layers);
  // Must follow Rebuild, which writes word 3 from the width items. Here that word is opened to
  // 0xFFFF, so the width choice does not limit a pick.
  f.mask[0] = 3, f.mask[3] = 0xFFFF, f.mask[5] = 255, f.mask[6] = 255;
  VoSET_SERCHMASK(f.mask);
  Event e;
  NewEvent(e, 0x3002);
  Prompt(f, 5512);
  for (;;) {
    const int32_t code = VoGET_EVENT(e.b);
    switch (code) {
      case 4096:
        VoLOCK_DB();
        g_pickedElement = e.I(kVoEventElement);
        if (!g_pickedElement) return kEnd;
        e.Mask(0x2002);
        Show(5515);
        return kFound;
      case 2:
        VoUNLOCK_DB();
        return kEnd;
      default:
        if (const int r = Common(f, code, e); r != kWaitOn) return r;
        continue;
    }
  }
}

// ---- box controls --------------------------------------------------------------------------------
void ModeButton(Flow& f, int32_t id, int32_t value) {
  const int i = id - 10;
  if (f.locked[i]) {
    // Undoes the click in the box: a button that now shows 1 is set back to 0.
    SetCheck(f, id, value ? 0 : 1);
    return;
  }
  if (i < 2) {
    const int other = 1 - i;
    if (!f.button[i]) {
      f.button[i] = 1;
      f.button[2] = 0;
      SetCheck(f, 12, 0);
      f.pick = 0;
      Show(5513);
    } else if (!f.button[other] && !f.button[2]) {
      // This was the last button on, so its check mark is put back.
      SetCheck(f, id, 1);
    } else {
      f.button[i] = 0;
    }
    return;
  }
  if (!f.button[2]) {
    f.button[2] = 1;
    f.button[0] = f.button[1] = 0;
    SetCheck(f, 10, 0);
    SetCheck(f, 11, 0);
    f.pick = 1;
    Show(5512);
  } else if (f.button[0] || f.button[1]) {
    f.button[2] = 0;
  } else {
    SetCheck(f, 12, 1);
  }
}

int Dialog(Flow& f, int32_t id, Filter which) {
  // A confirmed filter shows its check before the dialog opens. f.confirmed is read again
  // afterwards, so a change made during the dialog counts.
  if (f.confirmed[which]) SetCheck(f, id, 1);
  if (!RunFilterDialog(f, which)) return kNoTemplate;
  if (!f.confirmed[which]) SetCheck(f, id, 0);
  return kNothing;
}

int Control(Flow& f, int32_t id, int32_t value) {
  switch (id) {
    case 21:
    case 22: {
      // The choice came from the menu, so radio group 1 in the box has to be moved as well. Item
      // 22 gives v = 1, which is remove.
      int32_t v = id == 21 ? 0 : 1;
      Held h;
      VoSET_PBOX_RBTN(f.box, 1, h(&v));
      f.remove = v;
      return kNothing;
    }
    case 1:
      f.remove = value;
      return kNothing;
    case 2:
      if (!f.grid) {
        f.pick = value ? 1 : 0;
        Show(f.pick ? 5512 : 5513);
      }
      return kNothing;
    case 3: case 28: return Dialog(f, 3, kKinds);
    case 4: case 29: return Dialog(f, 4, kColours);
    case 5: case 30: return Dialog(f, 5, kLineTypes);
    case 13: return Dialog(f, 13, kWidths);
    case 6:
      f.error = 0;
      return kOk;
    case 7:
      VoUNLOCK_DB();
      f.error = 1;
      return kEnd;
    case 8: case 26: return kAll;
    case 9: case 27: return kClear;
    case 23: case 24: case 25: {
      // Menu items 23 to 25 stand for buttons 10 to 12. The menu does not flip the box's button,
      // so that is done here before ModeButton handles it like a click.
      const int32_t button = id - 13;
      const int32_t now = GetCheck(f, button) ? 0 : 1;
      SetCheck(f, button, now);
      ModeButton(f, button, now);
      return kNothing;
    }
    case 10: case 11: case 12:
      ModeButton(f, id, value);
      return kNothing;
    default:
      return kNothing;
  }
}

// ---- step results --------------------------------------------------------------------------------
bool EnsureSet(Flow& f) {
  if (!f.set) f.set = VoMARK_MAKE();
  return f.set != 0;
}

// Adds (or removes) every element of a found set; false when the selection set could not be made.
bool TakeFound(Flow& f, int32_t found, bool remove) {
  if (!EnsureSet(f)) return false;
  // The walk goes from element to element; never more steps than the set holds.
  const int32_t n = VoCOUNT_MARKINDEX(found);
  if (remove) VoDSP_HILIGHT_MOFF(found);
  else VoDSP_HILIGHT_MON(found);
  // Asking with 0 gives the first element, and asking with an element gives the one after it; 0
  // ends the walk. Changes go to f.set, so the walk through found is not disturbed.
  int32_t elm = VoGET_MARKINDEX(found, 0);
  for (int32_t i = 0; elm && i < n; ++i, elm = VoGET_MARKINDEX(found, elm)) {
    if (remove) VoDEL_MARKINDEX(f.set, elm);
    else VoSET_MARKINDEX(f.set, elm);
  }
  // On success the found set is used up, and the caller must not touch it again.
  VoMARK_FREE(found);
  VoRMENU_RET(1);
  return true;
}

// Button 10 alone gives 1, button 11 alone 2 and both 3. The box without the grid gives 1.
int32_t SearchMode(const Flow& f) {
  if (!f.grid) return 1;
  if (f.button[0] && f.button[1]) return 3;
  return f.button[1] ? 2 : 1;
}

void SendMask(Flow& f) {
  uint8_t layers[4096] = {};
  VoGET_DB_LAY(layers);
  VoSET_SERCHMASK(f.mask);
}

void Discard(Flow& f) {
  if (!f.set) return;
  // The highlight is switched off through the set, so this has to come before the set is freed.
  VoDSP_HILIGHT_MOFF(f.set);
  VoMARK_FREE(f.set);
  f.set = 0;
}

// With keep, the set passes to the caller, still highlighted, and f.set is zeroed without freeing
// it. Otherwise the set is freed and the result is 0.
int32_t EndCall(Flow& f, bool keep) {
  VoDEL_PBOX(f.box);
  VoUNLOCK_DB();
  if (f.grid) VoRMENU_INIT();
  VoRMENU_RET(0);
  const int32_t set = keep ? f.set : 0;
  if (!keep) Discard(f);
  f.set = 0;
  return set;
}

int32_t Run(Flow& f, const int32_t* words, uint32_t options) {
  // words must hold as many values as f.mask; the entry points pass fifteen.
  std::memcpy(f.mask, words, sizeof f.mask);
  f.options = options;
  SetStates(f);
  for (int i = 0; i < 4; ++i) f.confirmed[i] = 0, f.allSelected[i] = 1;
  f.remove = 0, f.set = 0, f.error = 0, f.corner = false;
  f.box = MakeBox("SELECT ELEM");
  Layout(f, words[0]);
  Show(f.pick ? 5512 : 5513);
  // The previous flow is remembered and put back at the end, so a selection started inside another
  // one returns the rubber band to it.
  Flow* const outer = g_current;
  g_current = &f;
  int32_t result = 0;
  for (;;) {
    int r = f.pick ? PickStep(f) : WindowStep(f);
    if (r == kFound) {
      if (f.pick) {
        if (!EnsureSet(f)) {
          result = EndCall(f, false);
          break;
        }
        if (f.remove) {
          VoDSP_HILIGHT_OFF(g_pickedElement);
          VoDEL_MARKINDEX(f.set, g_pickedElement);
        } else {
          VoDSP_HILIGHT_ON(g_pickedElement);
          VoSET_MARKINDEX(f.set, g_pickedElement);
          VoRMENU_RET(1);
        }
      } else {
        f.corner = false;
        // WindowStep has just rebuilt the mask. The search mode and, without the grid, the open
        // width word go on top of it before it is sent.
        f.mask[0] = SearchMode(f);
        if (!f.grid) f.mask[3] = 0xFFFF;
        SendMask(f);
        const double win[4] = {f.first[0], f.first[1], f.second[0], f.second[1]};
        const int32_t found = VoSERCH_EW(win);
        if (found && !TakeFound(f, found, f.remove != 0)) {
          result = EndCall(f, false);
          break;
        }
      }
      // With option bit 1 the first pick or window counts as OK, without a press of the OK button.
      if (f.rulmet && (f.options & 1)) f.error = 0, r = kOk;
    }
    if (r == kOk) {
      // OK closes the box only when a set exists. Without one the loop goes on, unless f.rulmet
      // with option bit 2 allows an end with result 0.
      if (f.set) {
        result = EndCall(f, true);
        break;
      }
      if (f.rulmet && (f.options & 2)) {
        result = EndCall(f, false);
        break;
      }
    } else if (r == kEnd || r == kNoTemplate) {
      if (r == kNoTemplate) f.error = -1;
      result = EndCall(f, false);
      break;
    } else if (r == kAll) {
      Rebuild(f);
      // Must follow Rebuild, which would overwrite word 3. The search gets no window, and its
      // elements are added even while the box is set to remove.
      f.mask[0] = 1, f.mask[3] = 0xFFFF;
      SendMask(f);
      const int32_t found = VoSERCH_EW(nullptr);
      if (found && !TakeFound(f, found, false)) {
        result = EndCall(f, false);
        break;
      }
    } else if (r == kClear) {
      Discard(f);
      VoRMENU_RET(0);
    }
  }
  g_current = outer;
  return result;
}

void ModesFromFlags(Flow& f, int32_t flags) {
  // Flag 8 wins over the others: flags 11 turn on button 12 alone, flags 3 turn on 10 and 11.
  if (flags & 8) {
    f.button[0] = f.button[1] = 0, f.button[2] = 1;
  } else {
    f.button[0] = flags & 1 ? 1 : 0, f.button[1] = flags & 2 ? 1 : 0, f.button[2] = 0;
  }
}

int32_t RunWithFlags(Flow& f, const int32_t* words, int32_t* modeFlags, int32_t* error, uint32_t options) {
  Send(2635, 0, 1);
  // Has to come before Run, because Layout draws the buttons and chooses the start mode from them.
  if (modeFlags) ModesFromFlags(f, *modeFlags);
  const int32_t set = Run(f, words, options);
  // The modes go back to the caller only when the error is 0; after a cancel or a failure the
  // caller's value stays. Buttons 10 and 11 both on give 3.
  if (modeFlags && f.error == 0)
    *modeFlags = (f.button[0] ? 1 : 0) | (f.button[1] ? 2 : 0) | (f.button[2] ? 8 : 0);
  if (error) *error = f.error;
  VoRMENU_INIT();
  Send(2635, 0, 0);
  return set;
}
}  // namespace
}  // namespace halvo::sel

#define HALVO_WORDS                                                                                         \
  int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5, int32_t w6, int32_t w7, int32_t w8, int32_t w9, \
      int32_t w10, int32_t w11, int32_t w12, int32_t w13, int32_t w14, int32_t w15
#define HALVO_WORD_LIST {w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12, w13, w14, w15}

// Reports no error: a result of 0 stands for a cancel as well as a failure.
int32_t VoSEL_PBOX(HALVO_WORDS) {
  const int32_t words[15] = HALVO_WORD_LIST;
  return sel::Run(sel::Main(), words, 0);
}
int32_t VoSEL_PBOX2(HALVO_WORDS, int32_t* modeFlags, int32_t* error) {
  const int32_t words[15] = HALVO_WORD_LIST;
  return sel::RunWithFlags(sel::Main(), words, modeFlags, error, 0);
}
// Uses the other flow, so its mode buttons are kept apart from those of VoSEL_PBOX2. The option
// bits have an effect only in this flow.
int32_t VoSEL_PBOX2_Ex(HALVO_WORDS, int32_t* modeFlags, int32_t* error, uint32_t options) {
  const int32_t words[15] = HALVO_WORD_LIST;
  return sel::RunWithFlags(sel::Rulmet(), words, modeFlags, error, options);
}

HALVO_SELECTION_EXPORTS(HALVO_SECOND)
