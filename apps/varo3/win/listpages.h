// The two list pages of the address printing dialog: the estimate (invoice) list, 27 rows
// a page, and the customer list, 14 customers of two lines a page. Each holds its rows
// and the current page, draws that page on the preview or the printer as fractions of the
// page rectangle, and gives the page's part of the list file.
#pragma once
#include <string>
#include <vector>

#include "adresslists.h"
#include "plat/afxgdi.h"

// A text of the list printouts in its device box: "ＭＳ 明朝" of weight 400 at the given
// height, on a transparent background; a number is drawn smaller until it fits, never cut.
void DrawListText(CDC* dc, const char* text, RECT box, int flags, int lineMode, int height, bool number);

class CAdressListPageBase {
 public:
  int m_Page = 0;              // current page index
  RECT m_PageRect{0, 0, 0, 0}; // of the last drawing
  POINT m_Scroll{0, 0};
  int m_Year = 1997;           // Western year in the title
  // Today's date for the page's date line; empty: the clock (tests set it).
  std::string m_Today[3];

  // A text in a box of page fractions. flags: 1 centre, 2 right, 4 vertical centre;
  // lineMode 0 shrinks the text into the box, 1 draws it as it is.
  void DrawCellText(CDC* dc, const char* text, double x0, double x1, double y0, double y1, int flags, int lineMode,
                    int size, int x, int y, int zoom, bool number = false);
  void DrawLine(CDC* dc, double x0, double y0, double x1, double y1, int x, int y, int zoom);

 protected:
  void Begin(const RECT& page, POINT scroll);
  void DrawTitleAndDate(CDC* dc, const char* title, int x, int y, int zoom);
};

class CMituListPage : public CAdressListPageBase {
 public:
  std::vector<MituListRow> m_Rows;
  int m_DataKind = 1;          // 2: invoices
  int m_Roumu2Off = 0;         // the 労務費2 column left out

  void DrawPage(CDC* dc, int x, int y, const RECT& page, POINT scroll, int zoom);
  int GetLastPage() const { return ListLastPage((int)m_Rows.size(), kMituRowsPerPage); }
  std::string WriteText() const { return MituListPageText(m_Rows, m_Page, m_DataKind, m_Year); }
};

class CTorihikiListPage : public CAdressListPageBase {
 public:
  std::vector<TorihikiListRow> m_Rows;

  void DrawPage(CDC* dc, int x, int y, const RECT& page, POINT scroll, int zoom);
  int GetLastPage() const { return ListLastPage((int)m_Rows.size(), kTorihikiRowsPerPage); }
  std::string WriteText() const { return TorihikiListPageText(m_Rows, m_Page, m_Year); }
};
