// Message boxes: one call, three ways to answer it. A test's answerer comes first (it
// records and answers, so nothing ever waits for a user), then the window layer's dialog,
// and without either the box goes to standard error and takes its default button.
#include "plat/msgbox.h"
#include "plat/msgboxhold.h"

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "plat/cp932.h"
#include "plat/strres.h"

namespace {

std::mutex g_mutex;
plat::MessageBoxAnswerer g_answerer;
plat::MessageBoxShower g_shower;
plat::MessageBoxHold g_hold;
std::function<void(UINT)> g_beeper;

// The caption Windows gives a box without one: "エラー" in Shift-JIS (the platform
// compiles as UTF-8, so the bytes are spelled out).
const char kErrorCaption[] = "\x83\x47\x83\x89\x81\x5b";

std::string& TitleStorage() {
  static std::string title = program_invocation_short_name ? program_invocation_short_name : "";
  return title;
}

int Show(const plat::MessageBoxRecord& box) {
  plat::MessageBoxAnswerer answerer;
  plat::MessageBoxShower shower;
  plat::MessageBoxHold hold;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    answerer = g_answerer;
    shower = g_shower;
    hold = g_hold;
  }
  if ((box.type & MB_TYPEMASK) == MB_OK && hold && hold(box)) return IDOK;
  if (answerer) return answerer(box);
  if (shower) return shower(box);
  std::fprintf(stderr, "[%s] %s\n", plat::SjisToUtf8(box.caption).c_str(),
               plat::SjisToUtf8(box.text).c_str());
  std::fflush(stderr);
  return plat::DefaultButton(box.type);
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  plat::MessageBoxRecord box{owner, text ? text : "", caption ? caption : kErrorCaption, type};
  return Show(box);
}

int AfxMessageBox(const char* text, UINT type, UINT helpId) {
  // The framework's icons for boxes that name none.
  if ((type & MB_ICONMASK) == 0) {
    switch (type & MB_TYPEMASK) {
      case MB_OK: case MB_OKCANCEL: type |= MB_ICONEXCLAMATION; break;
      case MB_YESNO: case MB_YESNOCANCEL: type |= MB_ICONQUESTION; break;
      default: break;
    }
  }
  plat::MessageBoxRecord box{nullptr, text ? text : "", plat::ProgramTitle(), type};
  return Show(box);
}

int AfxMessageBox(UINT idPrompt, UINT type, UINT helpId) {
  std::string text;
  plat::LoadStringResource(idPrompt, text);
  return AfxMessageBox(text.c_str(), type, helpId);
}

void MessageBeep(UINT type) {
  std::function<void(UINT)> beeper;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    beeper = g_beeper;
  }
  if (beeper) beeper(type);
}

namespace plat {

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_answerer = std::move(answerer);
}

void SetMessageBoxHold(MessageBoxHold hold) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_hold = std::move(hold);
}

void SetMessageBoxShower(MessageBoxShower shower) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_shower = std::move(shower);
}

void SetMessageBeeper(std::function<void(UINT)> beeper) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_beeper = std::move(beeper);
}

int DefaultButton(UINT type) {
  static const int kButtons[][3] = {
      {IDOK, 0, 0},                   // MB_OK
      {IDOK, IDCANCEL, 0},            // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
      {IDYES, IDNO, 0},               // MB_YESNO
      {IDRETRY, IDCANCEL, 0},         // MB_RETRYCANCEL
  };
  UINT kind = type & MB_TYPEMASK;
  if (kind >= sizeof kButtons / sizeof kButtons[0]) return IDOK;
  UINT index = (type & MB_DEFMASK) >> 8;
  if (index > 2 || kButtons[kind][index] == 0) index = 0;
  return kButtons[kind][index];
}

void SetProgramTitle(const std::string& sjisTitle) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TitleStorage() = sjisTitle;
}

const std::string& ProgramTitle() { return TitleStorage(); }

MessageBoxScript::MessageBoxScript() {
  SetMessageBoxAnswerer([this](const MessageBoxRecord& box) {
    boxes_.push_back(box);
    if (next_ < answers_.size()) return answers_[next_++];
    return DefaultButton(box.type);
  });
}

MessageBoxScript::~MessageBoxScript() { SetMessageBoxAnswerer({}); }

}  // namespace plat
