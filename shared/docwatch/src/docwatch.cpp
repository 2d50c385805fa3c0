/*
 * Waits for files that other programs are to create, by polling from a window timer. Watch queues
 * a document and starts the timer, Tick finds the watch of the window in a shared map, and Poll
 * takes out the finished entries and runs their callbacks. The timer runs while entries are queued
 * and stops with the last one. The two Open functions start an editor and pass its process handle
 * to Watch, with a message box as the failure callback.
 */
#include "docwatch/docwatch.h"

#include <map>
#include <vector>

#include "brandel3/brandel3.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "plat/window.h"

namespace docwatch {

namespace {
// The owner's timer: one id, far from the programs' own.
const uintptr_t kTimerId = 0x7D0C;

// One watch per window: a second one on the same owner takes over the slot. There is no lock, so
// watches belong on the window's thread.
std::map<HWND, CDocumentWatch*>& Watches() {
  static std::map<HWND, CDocumentWatch*> watches;
  return watches;
}

void Tick(HWND hwnd, UINT, uintptr_t, DWORD) {
  auto it = Watches().find(hwnd);
  if (it != Watches().end()) it->second->Poll();
}
}  // namespace

struct CDocumentWatch::Impl {
  struct Item {
    std::string path;
    HANDLE process = nullptr;
    std::function<void()> appeared;
    std::function<void(DWORD)> failed;
    DWORD started = 0;
    unsigned limitMs = 0;
  };
  HWND owner = nullptr;
  unsigned pollMs = 300;
  bool timer = false;
  std::vector<Item> items;

  // The flag is set only if SetTimer succeeded, so after a failure the next Watch call tries
  // again.
  void StartTimer() {
    if (!timer && owner && IsWindow(owner)) timer = SetTimer(owner, kTimerId, pollMs, &Tick) != 0;
  }
  void StopTimer() {
    if (timer && owner && IsWindow(owner)) KillTimer(owner, kTimerId);
    timer = false;
  }
};

CDocumentWatch::CDocumentWatch(HWND owner, unsigned pollMs) : impl_(std::make_unique<Impl>()) {
  impl_->owner = owner;
  impl_->pollMs = pollMs ? pollMs : 300;
  CDocumentWatch*& slot = Watches()[owner];
  slot = this;
}

CDocumentWatch::~CDocumentWatch() {
  impl_->StopTimer();
  for (auto& item : impl_->items)
    if (item.process) CloseHandle(item.process);
  auto it = Watches().find(impl_->owner);
  // The slot may already belong to a later watch of the same window, which must stay registered.
  if (it != Watches().end() && it->second == this) Watches().erase(it);
}

HWND CDocumentWatch::Owner() const { return impl_->owner; }

int CDocumentWatch::Pending() const { return (int)impl_->items.size(); }

void CDocumentWatch::Watch(const std::string& path, HANDLE process, std::function<void()> appeared,
                           std::function<void(DWORD)> failed, unsigned limitMs) {
  // On this path the handle is closed and appeared runs before Watch returns, so the caller must
  // be ready for the callback by then.
  if (plat::FileExists(path)) {
    if (process) CloseHandle(process);
    if (appeared) appeared();
    return;
  }
  Impl::Item item;
  item.path = path;
  item.process = process;
  item.appeared = std::move(appeared);
  item.failed = std::move(failed);
  item.started = GetTickCount();
  item.limitMs = limitMs;
  impl_->items.push_back(std::move(item));
  impl_->StartTimer();
}

void CDocumentWatch::Poll() {
  // The callbacks may show boxes, whose message loop runs this timer again: the items
  // due are taken out first.
  std::vector<Impl::Item> due;
  std::vector<DWORD> codes;
  for (size_t i = 0; i < impl_->items.size();) {
    Impl::Item& item = impl_->items[i];
    DWORD code = 0;
    bool done = false;
    // The file is looked for before the exit code, so a document that exists counts as a success
    // however its program ended.
    if (plat::FileExists(item.path)) {
      done = true;
    } else if (item.process && GetExitCodeProcess(item.process, &code) && code != STILL_ACTIVE) {
      CloseHandle(item.process);
      // With the handle cleared, later looks go by the file and the time limit alone.
      item.process = nullptr;
      // A program that ended well may leave the document to another (the opener it
      // handed it to): only a failure ends the watch.
      done = code != 0;
    } else if (GetTickCount() - item.started > item.limitMs) {
      done = true;
      code = 0;
      item.appeared = nullptr;
    }
    if (!done) {
      ++i;
      continue;
    }
    // The file may have come between the first look and the exit code. A program that ended with 3
    // but left its document is then reported as appeared.
    if (plat::FileExists(item.path)) code = 0;
    codes.push_back(code);
    due.push_back(std::move(item));
    // The next entry moves into position i, so i is not advanced here.
    impl_->items.erase(impl_->items.begin() + (std::ptrdiff_t)i);
  }
  if (impl_->items.empty()) impl_->StopTimer();
  // From here on only the two local vectors are used, so a callback may call Watch or re-enter
  // Poll without disturbing this loop.
  for (size_t i = 0; i < due.size(); ++i) {
    Impl::Item& item = due[i];
    if (item.process) CloseHandle(item.process);
    if (codes[i] != 0) {
      if (item.failed) item.failed(codes[i]);
    } else if (item.appeared && plat::FileExists(item.path)) {
      item.appeared();
    }
  }
}

bool OpenConditionsDocument(CDocumentWatch& watch, HWND owner, const std::string& doc,
                            std::function<void()> appeared) {
  const std::string arg = plat::QuoteArgument("3/" + doc);
  HANDLE process = nullptr;
  intptr_t code = 0;
  // As MyWinExec starts it: by name, then from the sibling folder.
  for (const char* program : {"praskoveld.exe", "..\\praskoveld\\praskoveld.exe"}) {
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    // Without this flag ShellExecuteEx returns no process handle, and there would be no exit code
    // to watch.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = program;
    info.lpParameters = arg.c_str();
    info.nShow = SW_SHOW;
    if (ShellExecuteEx(&info)) {
      process = info.hProcess;
      break;
    }
    code = (intptr_t)info.hInstApp;
    // Only a missing file or path leads to the sibling folder; another error ends the search and
    // selects the second message below.
    if (code != SE_ERR_FNF && code != SE_ERR_PNF) break;
  }
  if (!process) {
    MessageBox(owner,
               code == SE_ERR_FNF || code == SE_ERR_PNF ? "ファイルが見つかりませんでした。" : "実行可能ファイルが無効でした。",
               "エラー", MB_OK);
    return false;
  }
  // The callback runs long after this function has returned, so it holds the window handle by
  // value and checks that the window still exists.
  watch.Watch(doc, process, std::move(appeared), [owner](DWORD) {
    MessageBox(IsWindow(owner) ? owner : nullptr,
               "資料を開けませんでした。\nﾜｰﾌﾟﾛか文書を開くﾌﾟﾛｸﾞﾗﾑをｲﾝｽﾄｰﾙして下さい。", "資料", MB_OK | MB_ICONWARNING);
  });
  return true;
}

namespace {
void SayWordProcessorFailed(HWND owner) {
  MessageBox(IsWindow(owner) ? owner : nullptr, "WORDPADが起動できませんでした。", "ｴﾗｰ", MB_OK);
}
}  // namespace

bool OpenWordDocument(CDocumentWatch& watch, HWND owner, const std::string& doc, std::function<void()> appeared,
                      const std::function<bool()>& askFolder) {
  HANDLE process = nullptr;
  // Mode 2 is tried only when mode 1 did not start anything.
  bool started = ExeWordProcess(doc.c_str(), 1, &process) || ExeWordProcess(doc.c_str(), 2, &process);
  if (!started) {
    MessageBox(owner, "WORDPADのパスを設定して下さい。", "確認", MB_OK);
    if (!askFolder || !askFolder()) return false;
    started = ExeWordProcess(doc.c_str(), 2, &process) != 0;
    if (!started) {
      SayWordProcessorFailed(owner);
      return false;
    }
  }
  // The word processor makes a new document: its mark follows when it is there.
  watch.Watch(doc, process, std::move(appeared), [owner](DWORD) { SayWordProcessorFailed(owner); });
  return true;
}

}  // namespace docwatch
