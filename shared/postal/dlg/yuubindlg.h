// The postal-code lookup dialog of every program: prefecture, city and town lists built
// from the prefecture files, searches for a city and a town, and the code "nnn-nnnn" with
// the three address parts as its result. The variants differ in their template, the ids
// of the city and town edits, the captions of their messages and whether the prefecture
// is remembered between uses.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "plat/dialog.h"
#include "postal/postal.h"

namespace postal {

enum : unsigned {
  IDC_YB_KENLIST = 193, IDC_YB_SHILIST = 194, IDC_YB_CHOULIST = 195, IDC_YB_PASTE = 196,
  IDC_YB_KEN = 197, IDC_YB_SHIKEY = 200, IDC_YB_SHISEARCH = 201, IDC_YB_CHOUKEY = 202,
  IDC_YB_CHOUSEARCH = 203,
};

struct YuubinVariant {
  unsigned templateId;
  int cityEdit, townEdit;          // read-only edits showing the chosen city and town
  const char* searchCaption;       // caption of the search messages
  const char* addressCaption;      // caption of "住所が指定されていません。"
  bool pasteBox = true;            // the "住所に貼り付ける" box is shown
  bool needsTown = false;          // 了解 needs a city and a town (else a prefecture and a city)
};
// The cabinet's dialog 125 and the estimating program's dialog 156.
extern const YuubinVariant kCabinetVariant;
extern const YuubinVariant kEstimateVariant;
// The ledger program's dialog 125: no paste box, and 了解 needs a town.
extern const YuubinVariant kLedgerVariant;

class CYuubinDialog : public CDialog {
 public:
  CYuubinDialog(const YuubinVariant& variant, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void OnCancel() override;

  // In: the caller's texts; out on 了解: the code ("" when none), the parts and the paste flag.
  std::string m_ken, m_shi, m_chou, m_yubin;
  int m_paste = 1;
  // The system folder (ends with a backslash); the prefecture files lie in its MAIL folder.
  std::string m_systemFolder;
  // The remembered prefecture: when set, it replaces the caller's prefecture on opening and
  // is stored on 了解.
  std::function<std::string()> m_loadKen;
  std::function<void(const std::string&)> m_saveKen;

  const std::vector<YuubinEntry>& Entries() const { return m_entries; }

 private:
  const YuubinVariant& m_v;
  std::vector<YuubinEntry> m_entries;
  void LoadKen(const std::string& ken);
  void FillTowns(const std::string& city);
  std::string EditText(int id) const;
  int ListSelect(int listId, const std::string& prefix);
  int Box(const char* text, const char* caption, unsigned icon);
};

}  // namespace postal
