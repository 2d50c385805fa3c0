// Documents that a program started for the user is to make: the window that shows their
// marks learns when one comes into being, and when the program ended with a failure
// before it did. The watch looks on a timer of that window, so the callbacks run on its
// thread; it ends for a document once it appeared, its program failed, or the time limit
// passed.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "plat/wintypes.h"

namespace docwatch {

class CDocumentWatch {
 public:
  explicit CDocumentWatch(HWND owner, unsigned pollMs = 300);
  ~CDocumentWatch();
  CDocumentWatch(const CDocumentWatch&) = delete;
  CDocumentWatch& operator=(const CDocumentWatch&) = delete;

  HWND Owner() const;
  // Watches the document at a suite path. process (may be null) is the started program,
  // whose handle the watch then owns: failed gets its exit code when it ends with one
  // other than 0 while the document is still missing. A document that is already there
  // is not watched (appeared runs at once).
  void Watch(const std::string& path, HANDLE process, std::function<void()> appeared,
             std::function<void(DWORD code)> failed = {}, unsigned limitMs = 30 * 60 * 1000);
  // One look at every watched document (the timer's work).
  void Poll();
  int Pending() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// 資料: the conditions-document editor started on doc ("praskoveld" by name, else from
// its sibling folder "..\\praskoveld"), the document watched: appeared when it is there,
// a box on owner when the editor could not start or ended with a failure before it
// (nothing installed to open a document). False when the editor did not start.
bool OpenConditionsDocument(CDocumentWatch& watch, HWND owner, const std::string& doc,
                            std::function<void()> appeared);

// ﾜｰﾄﾞ: the word processor started on doc (brandel3's ExeWordProcess, mode 1, then mode
// 2), the document watched as above. When neither starts, "WORDPADのパスを設定して下さい。"
// is shown and askFolder asks the user for the word processor's folder and stores it
// (false when the user cancelled); mode 2 is then tried once more. A word processor that
// cannot start after that, or that ends with a failure before the document is there, is
// said in a box on owner: "WORDPADが起動できませんでした。". False when none was started.
bool OpenWordDocument(CDocumentWatch& watch, HWND owner, const std::string& doc, std::function<void()> appeared,
                      const std::function<bool()>& askFolder);

}  // namespace docwatch
