// The statement files' view of the print dialog: its print range, its page layouts and
// statement table, and the print lines of temp.txt.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mituprndlg.h"
#include "prndata.h"
#include "prnlines.h"
#include "statementsource.h"

namespace {

// Presents an open print dialog as a StatementFileSource, so a caller can fetch totals, page
// layouts and print lines through that interface. The source keeps only a reference, so the dialog
// must outlive it. LoadPage changes the dialog's own current page, and Finish sets it back to 1.
// Both line readers parse the same temp.txt, each with its own line format.
bool HasContent(const CMituPrnDlg& d, const char* key) {
  for (int i = 0; i < d.contentCount && i < LYT_MAX_CONTENTS; ++i)
    if (std::strcmp(d.contents[i].key, key) == 0) return true;
  return false;
}

class DialogStatementSource : public StatementFileSource {
 public:
  explicit DialogStatementSource(CMituPrnDlg& dlg) : d_(dlg) {}

  double GrandTotal() override {
    // Keeps the index into m_MituStem between 0 and kMaxMitu - 1; without a current estimate the
    // total is 0.
    if (d_.m_MituCount <= 0 || d_.m_MituCur < 0 || d_.m_MituCur >= CMituPrnDlg::kMaxMitu) return 0;
    return ReadEstimateTotal(d_.StemPath(d_.m_MituStem[d_.m_MituCur].c_str()).c_str(), 1);
  }
  bool Static3Text(std::string* packed) override {
    if (d_.LoadPageLayout() != 1) return false;
    for (int i = 0; i < d_.contentCount && i < LYT_MAX_CONTENTS; ++i)
      if (std::strcmp(d_.contents[i].key, "STATIC3") == 0) {
        *packed = (const char*)d_.contents[i].text;
        return true;
      }
    return false;
  }
  int FirstPage() override { return d_.m_PageFrom; }
  int LastPage() override { return d_.GetLastPrintPage(); }
  bool LoadPage(int page) override {
    d_.m_CurPage = page;
    // A layout that loads but has no "@SHEET" content also gives false, and m_CurPage has changed
    // by then.
    return d_.LoadPageLayout() == 1 && HasContent(d_, "@SHEET");
  }
  void WritePageRows(CStdioFile* file, const char* fileName) override { d_.WriteSheetRows(file, fileName); }
  void Finish() override {
    d_.m_CurPage = 1;
    d_.LoadPageLayout();
    if (d_.m_Preview && d_.m_Preview->m_hWnd) d_.m_Preview->Invalidate();
  }
  bool ReadCostLines(std::vector<CostLine>* lines) override {
    std::vector<std::string> text;
    if (!ReadTextLines(TempPath(), &text)) return false;
    char buf[14][80];
    char* texts[14];
    for (int i = 0; i < 14; ++i) texts[i] = buf[i];
    for (const std::string& t : text) {
      CostLine l;
      int group = 0, kind = 0;
      // Lines that ReadPageLine rejects are skipped without failing the whole read; group and kind
      // are parsed but not passed on.
      if (!ReadPageLine(t.c_str(), &l.page, &group, &kind, texts)) continue;
      for (int i = 0; i < 14; ++i) l.texts[i] = texts[i];
      lines->push_back(l);
    }
    return true;
  }
  bool ReadTotalsLines(std::vector<TotalsLine>* lines) override {
    std::vector<std::string> text;
    if (!ReadTextLines(TempPath(), &text)) return false;
    char buf[11][66];
    char* fields[11];
    for (int i = 0; i < 11; ++i) fields[i] = buf[i];
    for (const std::string& t : text) {
      if (t.empty()) continue;
      ReadZaiShuukeiLine(t.c_str(), fields);
      TotalsLine l;
      l.page = std::atoi(fields[0]);
      // Field 0 is the page and fields 3 to 9 become the seven texts; fields 1, 2 and 10 are
      // dropped.
      for (int i = 0; i < 7; ++i) l.texts[i] = fields[3 + i];
      lines->push_back(l);
    }
    return true;
  }
  std::string TempPath() override { return CMituPrnData::WorkFile("temp.txt"); }

 private:
  CMituPrnDlg& d_;
};

}  // namespace

std::unique_ptr<StatementFileSource> MakeDialogStatementSource(CMituPrnDlg& dlg) {
  return std::make_unique<DialogStatementSource>(dlg);
}
