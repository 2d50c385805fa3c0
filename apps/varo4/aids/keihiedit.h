// Editing of the expense master keihi.mst of a trade, apart from the dialogs: the work copy
// that lets Cancel undo a run, the lines of one class as an editor holds them, and the
// checks and file changes of the editors' buttons.
#pragma once
#include <string>

#include "tirnel3/keihi.h"

// One editing run: Begin copies the master into the work folder; Cancel brings back
// exactly what was there before (deleting a master that did not exist); Finish removes
// the work copy of the run.
class KeihiEditRun {
 public:
  explicit KeihiEditRun(int trade);
  // false when a master exists but could not be copied: the editor must not open.
  bool Begin();
  void Cancel();
  void Finish();
  std::string MasterPath() const;
  std::string WorkPath() const;

 private:
  int trade_;
  bool hadMaster_ = false;
  bool copied_ = false;
};

// Text typed into a value edit as a number: full-width digits made ASCII, separators cut.
double KeihiValueOfText(const char* text);
// A name as stored: a comma (the field separator of the file) becomes the full-width one.
std::string KeihiStoredName(const char* name);

// What a list editor edits.
enum KeihiEditorKind { kKeihiRateEditor, kKeihiKubunEditor, kKeihiKingakuEditor };
struct KeihiMessage {
  const char* text = nullptr;
  const char* caption = nullptr;
  bool aboutName = false;   // the name edit gets the focus
};

// The lines of one class (at most 20; further lines of a hand-edited file are left out).
struct KeihiClassLines {
  int key = '2';
  int trade = 1;
  int count = 0;
  char names[KEIHI_MAX][KEIHI_NAME] = {};
  double values[KEIHI_MAX] = {};
  int v[7][KEIHI_MAX] = {};
  void Load();
  // "%-24s %.0lf" of line i.
  std::string ListText(int i) const;
};

// The edits of a list editor.
struct KeihiEdits {
  std::string name;
  std::string value;   // as typed
  int v[7] = {};
};

// 追加: the checks, then the line appended and the lines reloaded. false with the message.
bool KeihiAddLine(KeihiClassLines& lines, KeihiEditorKind kind, const KeihiEdits& e, KeihiMessage* msg);
// 更新: the selected line replaced by the edits, no checks. false with the message when
// nothing is selected.
bool KeihiUpdateLine(KeihiClassLines& lines, int selected, const KeihiEdits& e, KeihiMessage* msg);
// 削除: the first line equal to the edits removed (none when nothing matches).
void KeihiDeleteLine(KeihiClassLines& lines, int selected, const KeihiEdits& e);
// ↑ (dir -1) / ↓ (dir 1): the selected line swapped with its neighbour and the class written
// again at the end of the file in list order. false when there is nothing to move.
bool KeihiMoveLine(KeihiClassLines& lines, int selected, int dir);

// Classes 1 and 4 (one line): 1 when stored; 0 with the message when the rate is above 200.
int KeihiStoreSingle(int key, int trade, const char* name, const char* rateText, int flag, KeihiMessage* msg);
