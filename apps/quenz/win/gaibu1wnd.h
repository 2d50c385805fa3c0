// The reader of the first publisher's price data (全日): reads the medium's archive or the
// publisher's file into its folder of the work folder, shows classes, material types and
// materials with three regions' prices at a time (four pages, 単 or 複合), and writes them as
// the external-1 masters of a trade with the regions chosen for the three cost prices.
#pragma once
#include "gaibu1data.h"
#include "gaibureadwnd.h"

class CGaibu1ReadWnd : public CGaibuReadWnd {
 public:
  std::vector<std::string> Pane3Headers() const override;
  std::vector<std::string> Pane3Cells(int index) const override;
  explicit CGaibu1ReadWnd(const QuenzEditorStart& start);

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;

  void InitViewState();
  void ClearLists();
  void LoadDaibunruiList();
  void LoadChuubunruiList();
  void LoadShoubunruiList();
  int IsChuukanFile() const;
  void ReloadDaibunrui();
  void OnMenuCommand(UINT id) override;
  // 493's write with the three regions (0-9) for 原価1-3.
  int WriteGaibu1Mst(int trade, int sub, const int regions[3]);

  // The classification table, with the progress box of the reader.
  class Table : public CGaibu1Bunrui {
   public:
    explicit Table(CGaibuProgressBox* box) : box_(box) {}
    void OpenProgress() override {
      box_->Open();
      m_progress = box_;
    }
    void CloseProgress() override {
      box_->Close();
      m_progress = nullptr;
    }

   private:
    CGaibuProgressBox* box_;
  };

  std::vector<Gaibu1ClassRow> m_classList;
  std::vector<Gaibu1TypeRow> m_typeList;
  std::vector<Gaibu1Item> m_itemList;
  int m_page = 0;        // region page 0-3
  int m_priceMode = 1;   // 1 複合, 2 単
  CScrollBar m_hbar;     // 103

 protected:
  bool IsMenuCommand(UINT id) const override { return id == 490 || id == 491 || id == 493; }
  UINT LeaveCommand() const override;
  int Count(int pane) const override;
  std::string RowText(int pane, int index) const override;
  bool RightAligned(int col) const override { return col >= 2; }
  std::vector<int> Pane3Widths() const override;
  COLORREF HeaderColor() const override;
  bool KeepsHighlight() const override { return true; }
  int BarInset() const override { return 0; }
  void ClearTypes() override { m_typeList.clear(); }
  void ClearItems() override { m_itemList.clear(); }
  void LoadTypes() override { LoadChuubunruiList(); }
  void LoadItems() override { LoadShoubunruiList(); }
  void PlaceBars() override;

 private:
  void ReadData();
  CGaibuProgressBox m_box;
  Table m_bunrui;
};
