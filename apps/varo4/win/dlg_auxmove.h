// 補助入力遷移: the property sheets in which the user sets where the cell cursor goes after
// an auxiliary input, page by palette; CAuxDlgMove in normal mode, CAuxDlgMove5Sheet in
// single-sheet mode. The pages edit the view's move entries; the caller writes them.
#pragma once
#include "plat/propsheet.h"

class CVaro4View;
class CComboBox;

// Selects the list position that shows a target code; the code of the selected position of a
// list of the given set (0 normal, 1 cost; single-sheet mode always the single-sheet set).
void SetAuxMoveCombo(CComboBox* list, int code);
int GetAuxMoveCombo(CComboBox* list, int set);

// A page: rows of (entry, list id, first radio id, set).
struct AuxMoveRow {
  int entry, listId, radioId, set;
};
class CAuxMovePage : public CPropertyPage {
 public:
  CAuxMovePage(UINT templateId, CVaro4View* view, const AuxMoveRow* rows, int count)
      : CPropertyPage(templateId), m_pView(view), m_rows(rows), m_count(count) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  CVaro4View* m_pView;

 private:
  const AuxMoveRow* m_rows;
  int m_count;
};

#define AUX_MOVE_PAGE(name) \
  class name : public CAuxMovePage { \
   public: \
    explicit name(CVaro4View* view); \
  }
AUX_MOVE_PAGE(CAuxDlgMovePage1);
AUX_MOVE_PAGE(CAuxDlgMovePage2);
AUX_MOVE_PAGE(CAuxDlgMovePage3);
AUX_MOVE_PAGE(CAuxDlgMovePage4);
AUX_MOVE_PAGE(CAuxDlgMovePage5);
AUX_MOVE_PAGE(CAuxDlgMovePage6);
AUX_MOVE_PAGE(CAuxDlgMove5Page1);
AUX_MOVE_PAGE(CAuxDlgMove5Page2);
AUX_MOVE_PAGE(CAuxDlgMove5Page3);
AUX_MOVE_PAGE(CAuxDlgMove5Page4);
#undef AUX_MOVE_PAGE

class CAuxDlgMove : public CPropertySheet {
 public:
  CAuxDlgMove(const char* caption, CVaro4View* view, UINT selectPage = 0);
  CAuxDlgMovePage1 m_page1;
  CAuxDlgMovePage2 m_page2;
  CAuxDlgMovePage3 m_page3;
  CAuxDlgMovePage4 m_page4;
  CAuxDlgMovePage5 m_page5;
  CAuxDlgMovePage6 m_page6;
};

class CAuxDlgMove5Sheet : public CPropertySheet {
 public:
  CAuxDlgMove5Sheet(const char* caption, CVaro4View* view, UINT selectPage = 0);
  CAuxDlgMove5Page1 m_page1;
  CAuxDlgMove5Page2 m_page2;
  CAuxDlgMove5Page3 m_page3;
  CAuxDlgMove5Page4 m_page4;
};
