// The property command: the editor of each content kind copies the content into its
// dialog and, after OK, takes one undo step and writes it back.
#include "formaterapp.h"
#include "formaterids.h"
#include "formaterview.h"
#include "plat/msgbox.h"
#include "propcodec.h"
#include "propdlgs.h"

int CFormaterView::GetContentKind(const CString& key) const { return ContentKindOfKey(key.c_str()); }

// Only the value 1 also erases the background; any other value repaints over what is there.
void CFormaterView::RedrawAll(int erase) { InvalidateRect(nullptr, erase == 1 ? TRUE : FALSE); }

int CFormaterView::OnProperty() {
  LayoutModel& m = *model_;
  // This test also guards the editors below, which index contents[current] without checking it.
  // With an empty layout or nothing selected the command does nothing and returns 0.
  if (m.current < 0 || m.current >= m.count) return 0;
  int changed = 0;
  // The kind comes from the content's key and picks the editor. Kinds that share one differ by its
  // arguments: 22828 opens the text editor in number mode, 22854 in postal mode.
  switch (GetContentKind(m.contents[m.current].key)) {
    case 22810: case 32895: changed = EditText(0, 0); break;
    case 22828: changed = EditText(1, 0); break;
    case 22854: changed = EditText(0, 1); break;
    case 22812: case 22813: case 22815: changed = EditLine(); break;
    case 22814: changed = EditPicture(); break;
    case 22818: changed = EditAmount(2); break;
    case 22820: case 22821: changed = EditAmount(0); break;
    case 22837: changed = EditAmount(1); break;
    case 22819: changed = EditCustomer(); break;
    case 22822: changed = EditPage(); break;
    case 22823: changed = EditSheet(); break;
    case 22827: changed = EditDate(); break;
    case 22880: changed = EditTitles(); break;
    case 22883: changed = EditTaxText(); break;
    case 22855: changed = EditAddress(); break;
    case 22873: changed = EditOwnLine(); break;
    case 22874: changed = EditRemark(); break;
    case 22859: changed = EditTelFax(); break;
    case 32891: changed = EditMemo(); break;
    // Kept in the settings program's own-company information.
    case 22881: MessageBox(m_hWnd, "基本設定の自社情報で、編集してください。", "自社情報編集", MB_OK); break;
    // Like the case before it, this shows a message and leaves changed at 0, so nothing is
    // redrawn.
    case 22888: MessageBox(m_hWnd, "基本設定の自社情報で、編集してください。", "ﾌｯﾀｰ編集", MB_OK); break;
    default: break;
  }
  // The background is erased as well, since a moved or shrunk content would otherwise leave its
  // old image behind.
  if (changed == 1) RedrawAll(1);
  return changed;
}

// The dialogs hold position and size in percent, so the screen position is renewed first and the
// tracker placed after it.
void CFormaterView::EditedCurrent() {
  model_->PercentToScreen(model_->current);
  PlaceTracker();
}

namespace {

// Shows dlg; after OK takes the snapshot and lets write copy the dialog into the content.
template <typename Dlg, typename Write>
int RunEditor(CFormaterView& view, Dlg& dlg, Write write) {
  // Cancel returns before the snapshot, so it adds no undo step and write is not called.
  if (dlg.DoModal() != IDOK) return 0;
  LayoutModel& m = view.Model();
  // The snapshot must come before write, or undo would bring back the content as already edited.
  m.TakeSnapshot();
  write(m.contents[m.current]);
  view.EditedCurrent();
  return 1;
}

}  // namespace

int CFormaterView::EditText(int numberMode, int postalMode) {
  LayoutModel& m = *model_;
  const LytContent& c = m.contents[m.current];
  CStaticPropDlg dlg(this);
  dlg.FromContent(c);
  dlg.numberMode = numberMode;
  dlg.postalMode = postalMode;
  // The same text is loaded here and by FromContent; the mode decides after OK which of the two
  // copies is kept.
  dlg.numberText = c.text;
  const TextOptions t = SplitTextOption(c.option);
  dlg.showInKouji = t.show.showInKouji;
  dlg.showInTanpyo = t.show.showInTanpyo;
  dlg.yubinMark = t.yubinMark;
  dlg.digitChoice = t.digitChoice;
  dlg.frameOn = t.frameOn;
  dlg.frameWidth = PenWidthOf(c.lineAttr);
  const int r = RunEditor(*this, dlg, [&](LytContent& out) {
    // This has to run first: in number mode the next line replaces the text with numberText.
    dlg.ToContent(out);
    if (numberMode) out.text = dlg.numberText;
    // The frame width is the pen width.
    out.lineAttr = WithPenWidth(out.lineAttr, dlg.frameWidth);
    // The option word is built from a fresh TextOptions, not from the old word. A field added to
    // it must be loaded before the dialog and set here, or each OK would reset it to its default.
    TextOptions o;
    o.show = ShowFlags{dlg.showInKouji, dlg.showInTanpyo};
    o.yubinMark = dlg.yubinMark;
    o.digitChoice = dlg.digitChoice;
    o.frameOn = dlg.frameOn;
    out.option = MakeTextOption(o);
  });
  return r;
}

int CFormaterView::EditLine() {
  LayoutModel& m = *model_;
  const LytContent& c = m.contents[m.current];
  CLinePropDlg dlg(this);
  dlg.FromContent(c);
  dlg.penWidth = PenWidthOf(c.lineAttr);
  dlg.penStyle = c.format;
  // The fields are copied one by one instead of through ToContent, so the line's text and font
  // fields stay as they were. The pen style is kept in format, the pen width inside lineAttr.
  const int r = RunEditor(*this, dlg, [&](LytContent& out) {
    out.x = dlg.x;
    out.y = dlg.y;
    out.width = dlg.width;
    out.height = dlg.height;
    out.colour = dlg.color;
    out.lineAttr = WithPenWidth(out.lineAttr, dlg.penWidth);
    out.format = dlg.penStyle;
  });
  return r;
}

int CFormaterView::EditPicture() {
  LayoutModel& m = *model_;
  CPictPropDlg dlg(this);
  dlg.FromContent(m.contents[m.current]);
  // A picture takes over its position, size and text; colour, font and option are left alone.
  const int r = RunEditor(*this, dlg, [&](LytContent& out) {
    out.x = dlg.x;
    out.y = dlg.y;
    out.width = dlg.width;
    out.height = dlg.height;
    out.text = dlg.text;
  });
  return r;
}

int CFormaterView::EditAmount(int mode) {
  LayoutModel& m = *model_;
  const LytContent& c = m.contents[m.current];
  CKingakuPropDlg dlg(this);
  dlg.FromContent(c);
  dlg.mode = mode;
  // The option word packs two values. Here the low one is useName, while EditRemark uses the same
  // packing for the remark number. The mode is not stored: OnProperty derives it from the kind
  // each time.
  const ShareOption s = SplitShareOption(c.option);
  dlg.useName = s.low;
  dlg.share = s.share;
  const int r = RunEditor(*this, dlg, [&](LytContent& out) {
    dlg.ToContent(out);
    out.option = MakeShareOption(ShareOption{dlg.useName, dlg.share});
  });
  return r;
}

// The editors whose dialog takes the option word as one number.
namespace {

// field names the dialog member that stands for the option word. EditPage, for example, passes
// allPages: the option is loaded into it before the dialog and stored from it after OK, with no
// splitting or conversion.
template <typename Dlg>
int EditWhole(CFormaterView& view, Dlg& dlg, int Dlg::*field) {
  const LytContent& c = view.Model().contents[view.Model().current];
  dlg.FromContent(c);
  dlg.*field = c.option;
  return RunEditor(view, dlg, [&](LytContent& out) {
    dlg.ToContent(out);
    out.option = dlg.*field;
  });
}

}  // namespace

int CFormaterView::EditCustomer() {
  CTorihikisakiPropDlg dlg(this);
  return EditWhole(*this, dlg, &CTorihikisakiPropDlg::keishou);
}

int CFormaterView::EditPage() {
  CPagePropDlg dlg(this);
  return EditWhole(*this, dlg, &CPagePropDlg::allPages);
}

int CFormaterView::EditTelFax() {
  CTelFaxPropDlg dlg(this);
  return EditWhole(*this, dlg, &CTelFaxPropDlg::faxFlag);
}

int CFormaterView::EditAddress() {
  CAdd1PropDlg dlg(this);
  return EditWhole(*this, dlg, &CAdd1PropDlg::addrParts);
}

int CFormaterView::EditOwnLine() {
  CAdd2PropDlg dlg(this);
  return EditWhole(*this, dlg, &CAdd2PropDlg::jishaItem);
}

int CFormaterView::EditMemo() {
  // The dialog's initial memoNo of 1 has no effect here, because EditWhole overwrites it with the
  // stored option.
  CMemoPropDlg dlg(this);
  return EditWhole(*this, dlg, &CMemoPropDlg::memoNo);
}

int CFormaterView::EditDate() {
  LayoutModel& m = *model_;
  const LytContent& c = m.contents[m.current];
  CDatePropDlg dlg(this);
  dlg.FromContent(c);
  // The option is not the radio number itself. DatePartOfOption and OptionOfDatePart must remain
  // each other's inverse, or an OK without changes would alter the date.
  dlg.datePart = DatePartOfOption(c.option);
  const int r = RunEditor(*this, dlg, [&](LytContent& out) {
    dlg.ToContent(out);
    out.option = OptionOfDatePart(dlg.datePart);
  });
  return r;
}

int CFormaterView::EditRemark() {
  LayoutModel& m = *model_;
  const LytContent& c = m.contents[m.current];
  CBikouPropDlg dlg(this);
  dlg.FromContent(c);
  const ShareOption s = SplitShareOption(c.option);
  // The low half holds the remark number, and both halves are written back together so that a
  // change to one keeps the other.
  dlg.remarkNo = s.low;
  dlg.share = s.share;
  const int r = RunEditor(*this, dlg, [&](LytContent& out) {
    dlg.ToContent(out);
    out.option = MakeShareOption(ShareOption{dlg.remarkNo, dlg.share});
  });
  return r;
}

int CFormaterView::EditTitles() {
  LayoutModel& m = *model_;
  const LytContent& c = m.contents[m.current];
  CStatic3PropDlg dlg(this);
  dlg.FromContent(c);
  std::string a, b, d;
  // One text field holds all three titles. The order of split and join must agree: mitsuTitle,
  // seikyuTitle, nouhinTitle.
  SplitTitles(c.text.c_str(), &a, &b, &d);
  dlg.mitsuTitle = a.c_str();
  dlg.seikyuTitle = b.c_str();
  dlg.nouhinTitle = d.c_str();
  const ShowFlags f = SplitShowOption(c.option);
  dlg.showInKouji = f.showInKouji;
  dlg.showInTanpyo = f.showInTanpyo;
  const int r = RunEditor(*this, dlg, [&](LytContent& out) {
    // The frame's fields go first, so that the joined titles are what finally stands in text.
    dlg.ToContent(out);
    out.text = MakeTitles(dlg.mitsuTitle.c_str(), dlg.seikyuTitle.c_str(), dlg.nouhinTitle.c_str()).c_str();
    out.option = MakeShowOption(ShowFlags{dlg.showInKouji, dlg.showInTanpyo});
  });
  return r;
}

int CFormaterView::EditTaxText() {
  LayoutModel& m = *model_;
  const LytContent& c = m.contents[m.current];
  CStaticTaxPropDlg dlg(this);
  dlg.FromContent(c);
  std::string a, b;
  // Two texts share the field in the same manner, taxText before noTaxText.
  SplitTaxTexts(c.text.c_str(), &a, &b);
  dlg.taxText = a.c_str();
  dlg.noTaxText = b.c_str();
  const ShowFlags f = SplitShowOption(c.option);
  dlg.showInKouji = f.showInKouji;
  dlg.showInTanpyo = f.showInTanpyo;
  const int r = RunEditor(*this, dlg, [&](LytContent& out) {
    dlg.ToContent(out);
    out.text = MakeTaxTexts(dlg.taxText.c_str(), dlg.noTaxText.c_str()).c_str();
    out.option = MakeShowOption(ShowFlags{dlg.showInKouji, dlg.showInTanpyo});
  });
  return r;
}

namespace {
// data must be a LayoutModel, as the cast is unchecked; EditSheet passes its model as changedData.
void MarkModified(void* data) { static_cast<LayoutModel*>(data)->modified = 1; }
}  // namespace

int CFormaterView::EditSheet() {
  LayoutModel& m = *model_;
  const LytContent& c = m.contents[m.current];
  LytSheetBlock& s = m.sheet;
  // The dialog gets the live table block, not a copy. Pens, fonts and separators are changed in it
  // directly and set modified through the callback, without waiting for OK. Rows, columns,
  // captions and widths go through the dialog's own fields.
  CSheetPropDlg dlg(this, &s, FormaterApp()->m_target.pageCmd == (int)ID_PAGE_JOUKEN);
  dlg.FromContent(c);
  // s.rows counts one row more than the dialog shows: 13 stored rows appear as 12 and are saved as
  // 12 + 1.
  dlg.dataRows = s.rows - 1;
  dlg.colCount = s.cols;
  // All eight slots are copied in both directions, even those past s.cols, so captions and widths
  // beyond the current column count are carried along too.
  for (int i = 0; i < 8; ++i) {
    dlg.colNames[i] = s.caption[i];
    dlg.colWidths[i] = s.colWidth[i];
  }
  dlg.onSheetChanged = MarkModified;
  dlg.changedData = &m;
  const int r = RunEditor(*this, dlg, [&](LytContent& out) {
    out.x = dlg.x;
    out.y = dlg.y;
    out.width = dlg.width;
    out.height = dlg.height;
    s.rows = dlg.dataRows + 1;
    s.cols = dlg.colCount;
    for (int i = 0; i < 8; ++i) {
      s.caption[i] = dlg.colNames[i];
      s.colWidth[i] = dlg.colWidths[i];
    }
  });
  return r;
}
