// Message boxes go through one call. The window layer shows them as real dialogs; tests
// install an answerer that records every box and returns scripted answers, so nothing
// ever blocks a test. Without a window layer and without an answerer a box is written to
// standard error and answered with its default button.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "plat/wintypes.h"

enum : UINT {
  MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF,
  MB_ICONHAND = 0x10, MB_ICONSTOP = 0x10, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
  MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0,
  MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00,
  MB_APPLMODAL = 0x0000, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000,
  MB_SETFOREGROUND = 0x10000, MB_TOPMOST = 0x40000 };
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// text and caption are Shift-JIS; nullptr caption shows "エラー" as Windows does.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// The framework's application message box: caption is the program's title, and a type
// without an icon gets the framework's (exclamation for OK boxes, question for yes/no).
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
// The same with the text taken from the program's string resource idPrompt.
int AfxMessageBox(UINT idPrompt, UINT type = MB_OK, UINT helpId = (UINT)-1);
void MessageBeep(UINT type);

namespace plat {
struct MessageBoxRecord {
  HWND owner;
  std::string text;     // Shift-JIS as passed
  std::string caption;  // Shift-JIS as passed (the program title for AfxMessageBox)
  UINT type;
};
// A test answerer: called for every box instead of showing it; returns the button id.
using MessageBoxAnswerer = std::function<int(const MessageBoxRecord&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);  // empty function removes it
// The window layer's box (installed by the window layer at start).
using MessageBoxShower = std::function<int(const MessageBoxRecord&)>;
void SetMessageBoxShower(MessageBoxShower shower);
// The default button of a box type (IDOK, IDYES ... by MB_DEFBUTTONn; a default button
// the box does not have falls back to its first button).
int DefaultButton(UINT type);
// The title AfxMessageBox puts in the caption (Shift-JIS). Until a program sets it, the
// name of the executable file.
void SetProgramTitle(const std::string& sjisTitle);
const std::string& ProgramTitle();
// MessageBeep's sound: the window layer installs one; without it a beep does nothing.
void SetMessageBeeper(std::function<void(UINT)> beeper);

// A recorder for tests: records every box and answers from a queue (then the default).
class MessageBoxScript {
 public:
  MessageBoxScript();   // installs itself
  ~MessageBoxScript();  // removes itself
  void Answer(int button) { answers_.push_back(button); }
  const std::vector<MessageBoxRecord>& boxes() const { return boxes_; }
  void Clear() { boxes_.clear(); }
 private:
  std::vector<MessageBoxRecord> boxes_;
  std::vector<int> answers_;
  size_t next_ = 0;
};
}  // namespace plat
