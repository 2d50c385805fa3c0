// Test support for the roads through several real programs under a window manager: keys,
// text and clicks sent the way a user's come, through xdotool, and pictures of the screen.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "plat/cp932.h"
#include "plat/files.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "plat/window.h"

namespace plat::test {

// The full path of a program on PATH, "" when there is none.
inline std::string FindOnPath(const char* name) {
  namespace fs = std::filesystem;
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string d;
  while (std::getline(dirs, d, ':'))
    if (!d.empty() && fs::exists(fs::path(d) / name)) return (fs::path(d) / name).string();
  return "";
}

// An xdotool pattern that matches exactly this title (given in Shift-JIS).
inline std::string ExactTitlePattern(const std::string& title) {
  std::string pattern = "^";
  for (char c : plat::SjisToUtf8(title)) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "$";
}

// The colours the X server shows along row y of the window with the window system's id
// `window` (NativeWindowId), from x on for `width` points, read with ImageMagick's import,
// each as RGB() packs it. Empty when they could not be read (no import, no such window or
// points). A window gone meanwhile leaves import waiting for ever: it is given half a minute.
inline std::vector<unsigned> ScreenRow(unsigned long window, int x, int y, int width) {
  static const std::string import = FindOnPath("import");
  std::vector<unsigned> row;
  if (import.empty() || window == 0 || x < 0 || y < 0 || width <= 0) return row;
  const std::string cmd = "timeout 30 " + import + " -window " + std::to_string(window) + " -crop " +
                          std::to_string(width) + "x1+" + std::to_string(x) + "+" + std::to_string(y) +
                          " -depth 8 txt:- 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return row;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) {
    // "0,0: (0,0,255)  #0000FF  blue": the hex colour after the values; the heading line
    // starts with '#'.
    const std::string line = buf;
    const size_t close = line.find(')');
    const size_t hash = close == std::string::npos ? std::string::npos : line.find('#', close);
    if (buf[0] == '#' || hash == std::string::npos || hash + 7 > line.size()) continue;
    const unsigned long c = std::strtoul(line.substr(hash + 1, 6).c_str(), nullptr, 16);
    row.push_back((unsigned)(((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16)));
  }
  pclose(p);
  if (row.size() != (size_t)width) row.clear();
  return row;
}
// The colour at point (x, y) of window, as ScreenRow reads it, into *rgb; false when it
// could not be read.
inline bool ScreenPixel(unsigned long window, int x, int y, unsigned* rgb) {
  const std::vector<unsigned> one = ScreenRow(window, x, y, 1);
  if (one.empty()) return false;
  *rgb = one.front();
  return true;
}

// What the X server shows of a top-level window (NativeWindowId): its outside, the window
// manager's frame included, and the frame's edges, read with xwininfo and xprop.
struct ServerWindow {
  bool viewable = false;
  RECT outside{};
  int left = 0, right = 0, top = 0, bottom = 0;   // the frame's edges
};
// The output of a command that asks the X server something (cmd begins with the program's
// name). A server that another client holds (a screenshot grabs it while it reads) answers
// nobody else: the question is given up after a minute, so that the test goes on to its own
// limit and says where it stood, instead of standing still until the test runner ends it.
inline std::string CommandOutput(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(("timeout -k 5 60 " + cmd).c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}
inline ServerWindow OnTheServer(unsigned long window) {
  ServerWindow s;
  const std::string id = std::to_string(window);
  const std::string info = CommandOutput("xwininfo -id " + id + " 2>/dev/null");
  auto field = [&](const char* key) {
    const size_t at = info.find(key);
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + std::strlen(key));
  };
  s.viewable = info.find("IsViewable") != std::string::npos;
  const std::string ext = CommandOutput("xprop -id " + id + " _NET_FRAME_EXTENTS 2>/dev/null");
  if (size_t eq = ext.find(" = "); eq != std::string::npos)
    std::sscanf(ext.c_str() + eq + 3, "%d, %d, %d, %d", &s.left, &s.right, &s.top, &s.bottom);
  const int x = field("Absolute upper-left X:"), y = field("Absolute upper-left Y:");
  s.outside = RECT{x - s.left, y - s.top, x + field("Width:") + s.right, y + field("Height:") + s.bottom};
  return s;
}
// The window as the server shows it once the window manager has stopped changing it
// (the program's messages handled meanwhile).
inline ServerWindow SettledOnTheServer(unsigned long window, int ms = 20000) {
  ServerWindow last, now;
  int same = 0;
  WaitUntil([&] {
    plat::PumpMessages(20);
    now = OnTheServer(window);
    same = now.viewable && std::memcmp(&now, &last, sizeof now) == 0 ? same + 1 : 0;
    last = now;
    return same >= 5;
  }, ms);
  return now;
}

// Where the window manager stacks a top-level window (NativeWindowId) among the windows it
// manages, from the bottom (_NET_CLIENT_LIST_STACKING); -1 when it is not among them.
inline int StackedAt(unsigned long window) {
  const std::string list = CommandOutput("xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null");
  int at = 0;
  for (size_t p = list.find("0x"); p != std::string::npos; p = list.find("0x", p + 2), ++at)
    if (std::strtoul(list.c_str() + p, nullptr, 16) == window) return at;
  return -1;
}
// The window the window manager has made active (_NET_ACTIVE_WINDOW), 0 when none.
inline unsigned long ManagersActiveWindow() {
  const std::string a = CommandOutput("xprop -root _NET_ACTIVE_WINDOW 2>/dev/null");
  const size_t p = a.find("0x");
  return p == std::string::npos ? 0 : std::strtoul(a.c_str() + p, nullptr, 16);
}

// The sign that the program under the pointer waits for the user: the X server shows the
// arrow (not the wait cursor) at every look for a third of a second. Fed one look at a
// time, so that a loop that must not wait (a timer on the program's own thread) can keep it.
class ArrowWatch {
 public:
  // One look at the cursor the server shows now; true once the arrow has been there at
  // every look for a third of a second.
  bool Look() {
    if (looks_++ == 0) first_ = GetTickCount();
    const bool now = ServerCursorPointsWithItsTip();
    if (now && !arrow_) since_ = GetTickCount();
    arrow_ = now;
    idle_ = arrow_ && GetTickCount() - since_ >= 330;
    return idle_;
  }
  // One look; true once the wait is over: the arrow has stayed (idle()), or ms have gone
  // by since the first look without it.
  bool Over(int ms = 120000) { return Look() || GetTickCount() - first_ >= (DWORD)ms; }
  bool idle() const { return idle_; }
  // Says which sign was met at the place named what (Shift-JIS), or that none came.
  void Say(const char* what) const {
    std::printf("[ idle ] %s: %s (%d looks)\n", plat::SjisToUtf8(what).c_str(),
                idle_ ? "the arrow cursor at every look for a third of a second" : "no arrow cursor came", looks_);
    std::fflush(stdout);
  }

 private:
  DWORD first_ = 0, since_ = 0;
  bool arrow_ = false, idle_ = false;
  int looks_ = 0;
};

// The user's wait with the pointer where it is, until the X server has shown the arrow there
// (not the wait cursor) at every look for a third of a second, up to ms. Says which sign it
// met (what names the place), or that none came; false then, or where the server cannot say
// which cursor it shows. A test whose program runs on its own thread lets it run meanwhile
// (its messages pumped between the looks).
inline bool WaitForArrow(const char* what, int ms = 120000, const std::function<void()>& meanwhile = {}) {
  ArrowWatch watch;
  WaitUntil([&] {
    if (meanwhile) meanwhile();
    return watch.Look();
  }, ms);
  watch.Say(what);
  return watch.idle();
}

// xdotool run as a program the test owns; every call waits for it to end.
class XdoTool {
 public:
  explicit XdoTool(ProgramOwner& programs) : programs_(programs), tool_(FindOnPath("xdotool")) {}
  bool available() const { return !tool_.empty(); }

  // xdotool with its arguments (UTF-8); true when it succeeded.
  bool Run(std::vector<std::string> args) {
    args.insert(args.begin(), tool_);
    const int pid = programs_.Start(args);
    return pid > 0 && programs_.WaitForExit(pid, 60000) == 0;
  }
  bool Type(const std::string& text) { return Run({"type", "--delay", "80", text}); }
  bool Key(const std::string& key) { return Run({"key", "--delay", "80", key}); }
  // Waits for the window of this title on the screen and has the window manager give it
  // the keyboard (a window of that title not shown, such as one the test measured, is none
  // the user can activate: the wait for its activation would run into xdotool's limit).
  // A window of that title can go between the search and the activation (a program that
  // replaces one window by the next), which fails the call: it is asked again. The call
  // returns once a user would have seen the window come (kReactionPause): a program takes
  // no key typed at a box sooner.
  static constexpr const char* kReactionPause = "0.7";
  bool Activate(const std::string& title) {
    for (int attempt = 0; attempt < 3; ++attempt)
      if (Run({"search", "--sync", "--onlyvisible", "--name", ExactTitlePattern(title), "windowactivate", "--sync",
               "sleep", kReactionPause}))
        return true;
    return false;
  }
  // The X ids of the windows on the screen of this exact title (given in Shift-JIS).
  std::vector<unsigned long> Shown(const std::string& title) const {
    return Ids("search --onlyvisible --name '" + ExactTitlePattern(title) + "'");
  }
  // The one window on the screen of this title (given in Shift-JIS), waited for up to ms;
  // 0 when none came. Windows of that title that are not mapped do not count.
  unsigned long WaitShown(const std::string& title, int ms = 60000) const {
    unsigned long id = 0;
    WaitUntil([&] {
      const std::vector<unsigned long> ids = Shown(title);
      id = ids.size() == 1 ? ids.front() : 0;
      return id != 0;
    }, ms);
    return id;
  }
  // The X ids of the windows on the screen of the program of process pid.
  std::vector<unsigned long> ShownOf(int pid) const {
    return Ids("search --onlyvisible --pid " + std::to_string(pid));
  }
  // The title of a window as the window system has it (Shift-JIS); "" when it is gone.
  std::string NameOf(unsigned long window) const {
    if (tool_.empty()) return "";
    std::string n = CommandOutput(tool_ + " getwindowname " + std::to_string(window) + " 2>/dev/null");
    while (!n.empty() && (n.back() == '\n' || n.back() == '\r')) n.pop_back();
    return n;
  }
  // The window that has the keyboard, 0 when none.
  unsigned long Focused() const {
    const std::vector<unsigned long> ids = Ids("getwindowfocus");
    return ids.empty() ? 0 : ids.front();
  }
  // The size of a window (its inside, without the window manager's frame); false when the
  // window is gone.
  bool SizeOf(unsigned long window, int* width, int* height) const {
    const std::string shell =
        CommandOutput(tool_ + " getwindowgeometry --shell " + std::to_string(window) + " 2>/dev/null");
    const size_t w = shell.find("WIDTH="), h = shell.find("HEIGHT=");
    if (w == std::string::npos || h == std::string::npos) return false;
    *width = std::atoi(shell.c_str() + w + 6);
    *height = std::atoi(shell.c_str() + h + 7);
    return true;
  }
  // One click at (x, y) from the corner of the inside of window (of the screen where window
  // is 0), the pointer moved there first (in one run: the server takes the move before the
  // click; waiting for the move would wait for ever where the pointer is there already).
  bool ClickAt(unsigned long window, int x, int y) {
    std::vector<std::string> args = MoveTo(window, x, y);
    args.insert(args.end(), {"click", "1"});
    return Run(args);
  }
  // The user's wait before a click on a program that may still be busy: the pointer moved
  // to (x, y) of window (of the screen where window is 0), then WaitForArrow.
  bool WaitForArrowAt(unsigned long window, int x, int y, const char* what, int ms = 120000,
                      const std::function<void()>& meanwhile = {}) {
    return MovePointer(window, x, y) && WaitForArrow(what, ms, meanwhile);
  }
  // One click at (x, y) of window as the user gives it: once the arrow shows there.
  bool ClickWhenIdle(unsigned long window, int x, int y, const char* what, int ms = 120000,
                     const std::function<void()>& meanwhile = {}) {
    return WaitForArrowAt(window, x, y, what, ms, meanwhile) && ClickAt(window, x, y);
  }
  // The user's wait for a dialog to be seen, up to ms: the program marks the dialog's window
  // on the X server (_ULDRA_QUESTION_DRAWN) once its first picture is there, and takes no
  // click given before. Mapped, the window shows the arrow before it shows the dialog.
  bool WaitDrawn(unsigned long window, int ms = 60000) {
    const std::string ask = "xprop -id " + std::to_string(window) + " _ULDRA_QUESTION_DRAWN 2>/dev/null";
    return WaitUntil([&] { return CommandOutput(ask).find("_ULDRA_QUESTION_DRAWN(") != std::string::npos; }, ms);
  }
  // The pointer moved to (x, y) of window (of the screen where window is 0), without a
  // click; the move is not waited for (where the pointer is there already it never comes).
  bool MovePointer(unsigned long window, int x, int y) { return Run(MoveTo(window, x, y)); }
  // A picture of the whole screen as folder/name.png, when ImageMagick is there.
  void Look(const std::string& folder, const std::string& name) {
    static const std::string import = FindOnPath("import");
    if (import.empty()) return;
    const int pid = programs_.Start({import, "-window", "root", folder + "/" + name + ".png"});
    if (pid > 0) programs_.WaitForExit(pid, 60000);
  }

 private:
  // xdotool's words for a move of the pointer to (x, y) of window, of the screen where 0.
  static std::vector<std::string> MoveTo(unsigned long window, int x, int y) {
    if (window == 0) return {"mousemove", std::to_string(x), std::to_string(y)};
    return {"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)};
  }
  // A search walks every window on the screen; one that goes while it walks (a box closed,
  // another program starting) ends xdotool with an X error and no answer, which is not "no
  // such window": such a search is made again.
  std::vector<unsigned long> Ids(const std::string& args) const {
    std::vector<unsigned long> ids;
    if (tool_.empty()) return ids;
    for (int attempt = 0; attempt < 20; ++attempt) {
      const std::string out = CommandOutput(tool_ + " " + args + " 2>&1");
      ids.clear();
      std::stringstream lines(out);
      for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
          ids.push_back(std::strtoul(line.c_str(), nullptr, 10));
      if (out.find("X Error of failed request") == std::string::npos) break;
    }
    return ids;
  }

  ProgramOwner& programs_;
  std::string tool_;
};

}  // namespace plat::test
