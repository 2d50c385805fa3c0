// The material search over the names files of one trade and master: a copy of each chosen
// construction material's names file ("find.mst" in the work folder) read line by line,
// the typed key folded to half-width upper case, every hit checked against the groups and
// types of the master, and the offsets of the last 100 hits kept for stepping back. The
// names editor follows each hit through ZaiFindTarget.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tirnel3/zairec.h"
#include "zaisearch/zaisearch.h"

// What the search asks of the names editor it works for.
class ZaiFindTarget {
 public:
  virtual ~ZaiFindTarget() = default;
  // Set the editor's trade and reload its groups, types and names; the kind stays.
  virtual void FindSetTrade(int trade) = 0;
  // Switch the editor to master kind 0-3 (its kind command 40060 + kind).
  virtual void FindSetKind(int kind) = 0;
  // Select a position of the group list and load its types, as a user's pick does.
  virtual void FindSelectGroup(int position) = 0;
  // Select a position of the type list and load its names.
  virtual void FindSelectType(int position) = 0;
  // Scroll the names grid so that row comes first.
  virtual void FindScrollTo(int row) = 0;
  // The search window is gone: forget it.
  virtual void FindClosed() = 0;
};

enum { kZaiFindHitMax = 100, kZaiFindKeyMax = 127 };

class ZaiFinder {
 public:
  enum Open { kOpened, kNothingLeft, kUnreadable };
  enum Outcome { kShown, kEnd };

  void Setup(int trade, int kind);
  int Trade() const { return m_trade; }
  int Kind() const { return m_kind; }
  void SetKind(int kind) { m_kind = kind; }
  // The folder of the trade and kind's masters, with its backslash.
  std::string MasterFolder() const;
  // The group table of zairyou1.mst (at most 500); its count.
  int LoadGroups();
  const std::vector<ZaiGroupRec>& Groups() const { return m_groups; }

  // The key of the search (at most 127 bytes of it), folded; the flags say where to look.
  // False for an empty key.
  bool SetKey(const char* typed, int byName, int bySpec);
  const std::string& Key() const { return m_key; }
  // A names line holds the key in its name (when searched) or else in its 規格.
  bool MatchesKey(const std::string& line) const;

  // The positions of the group table to search, in order; the next one to open is the first.
  void Choose(const std::vector<int>& positions);
  int ChosenCount() const { return (int)m_chosen.size(); }

  // Copies the next chosen group's names file to find.mst and opens it; empties the hit
  // stack. *name: that group's name. A group without a names file has nothing to find and
  // is passed over.
  Open OpenNextGroupFile(std::string* name);
  // From the find file's position, the next matching line whose group and type are in
  // the master; its line start goes onto the hit stack. At the end the file is closed.
  bool FindNextHit(zaisearch::ItemFields* hit);
  // Makes the editor show the hit: group and type selected (unless onlyScroll allows
  // keeping them because they did not change) and the names grid scrolled to its row.
  void ShowHit(ZaiFindTarget* target, const zaisearch::ItemFields& hit, bool onlyScroll);

  // 検索 after the key and the choice are set: from the first chosen group to the first
  // hit shown, or kEnd when nothing is left.
  Outcome Search(ZaiFindTarget* target);
  // 次へ: false when no find file is open (検索 comes first).
  bool Next(ZaiFindTarget* target, Outcome* outcome);
  // 前へ: takes the last two hits off the stack and puts the find file back at the line of
  // the earlier one, for Next to find again. False when there is no hit to go back to.
  bool StepBack();

  bool IsOpen() const { return m_reader.IsOpen(); }
  void CloseFile() { m_reader.Close(); }
  const std::vector<long>& Hits() const { return m_hits; }
  int LastGroup() const { return m_lastGroup; }
  int LastType() const { return m_lastType; }

  // Told the name of each group as its file is opened (the window's progress text) and
  // of each group whose names file could not be copied or opened.
  std::function<void(const std::string&)> onProgress, onUnreadable;

 private:
  Outcome Continue(ZaiFindTarget* target, bool fromNext);

  int m_trade = 1, m_kind = 0;
  std::vector<ZaiGroupRec> m_groups;
  std::vector<int> m_chosen;
  size_t m_cursor = 0;
  int m_fileNo = 0;                  // the names file of the group being searched
  zaisearch::LineReader m_reader;
  zaisearch::MasterIndex m_index;
  std::string m_key;
  int m_byName = 1, m_bySpec = 1;
  std::vector<long> m_hits;
  int m_lastGroup = -1, m_lastType = -1;
};
