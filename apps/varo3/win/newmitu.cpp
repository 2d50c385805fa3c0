// A new estimate or invoice in the current customer's drawer, and the header change of
// an existing one.
#include <cstdio>
#include <memory>

#include "boxdraw.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "daichouwnd.h"
#include "ledgerops.h"
#include "mitusheets.h"
#include "plat/msgbox.h"
#include "sougoumitu.h"
#include "sougouseldlg.h"
#include "tirnel3/format.h"
#include "varo3ini.h"

using cabinet::FieldText;

SougouMituBuilder& LedgerSougouBuilder() {
  static SougouMituBuilder builder;
  static bool chooserSet = false;
  if (!chooserSet) {
    chooserSet = true;
    // The user chooses the documents in dialog 123.
    builder.chooser = [](std::vector<int>& mituIdx) { return RunSougouMituSel(nullptr, mituIdx); };
  }
  return builder;
}

namespace {

MituCustomerTexts TextsOf(const cabinet::HikCustomer& c) {
  MituCustomerTexts t;
  t.name = FieldText(c.name);
  t.busho = FieldText(c.busho);
  t.fax = FieldText(c.fax);
  t.yubin = FieldText(c.yubin);
  t.tel = FieldText(c.tel);
  t.banchi = FieldText(c.banchi);
  t.shi = FieldText(c.shi);
  t.ken = FieldText(c.ken);
  t.chou = FieldText(c.chou);
  t.apart = FieldText(c.apart);
  return t;
}

// The customer block of the texts: the address parts cut to their widths and zero-padded,
// the others terminated.
void PutCustomer(cabinet::HikCustomer& c, const MituCustomerTexts& t) {
  cabinet::PutField(c.ken, t.ken);
  cabinet::PutField(c.shi, t.shi);
  cabinet::PutField(c.chou, t.chou);
  cabinet::PutField(c.banchi, t.banchi);
  cabinet::PutField(c.apart, t.apart);
  cabinet::PutText(c.name, t.name);
  cabinet::PutText(c.busho, t.busho);
  cabinet::PutText(c.yubin, t.yubin);
  cabinet::PutText(c.tel, t.tel);
  cabinet::PutText(c.fax, t.fax);
}

}  // namespace

void CDaichouWnd::NewMituCreate() {
  CabinetState& s = Cabinet();
  if (s.hik.rec[cabinet::kHikSlots - 1].flag != 0) {
    MessageBox(m_hWnd, "これ以上作成できません。", nullptr, MB_OK);
    return;
  }
  const bool estimate = s.screenKind == 1 || s.screenKind == 4;
  const int side = estimate ? 1 : 2;
  MituNumber number = ProposeMituNumber(side, s.mituNoAdvance[side - 1]);
  CNewMituSheet sheet(this, !estimate);
  sheet.m_v.mituNo = number.Text();
  MituCustomerTexts& c = sheet.m_v.cust;
  c.name = m_name;
  c.busho = m_busho;
  c.yubin = m_address[0];
  c.ken = m_address[1];
  c.shi = m_address[2];
  c.chou = m_address[3];
  c.banchi = m_address[4];
  c.apart = m_address[5];
  c.tel = m_address[6];
  c.fax = m_address[7];
  GetTankaKindV3(&sheet.m_v.trade, &sheet.m_v.priceKind);
  if (sheet.DoModal() != IDOK) return;

  NewMituValues v;
  PutCustomer(v.customer, sheet.m_v.cust);
  v.mituNo = sheet.m_v.mituNo;
  v.kouji = sheet.m_v.kouji;
  v.kenmei = sheet.m_v.kenmei;
  v.trade = sheet.m_v.trade;
  v.priceKind = sheet.m_v.priceKind;
  v.estimate = s.screenKind == 1;
  auto filled = std::make_unique<cabinet::HikBlock>();
  InsertNewRecord(*filled, v, TodayDateText());
  // Into the drawer as its file holds it now; on a refusal the user has been told and the
  // ledger shows the drawer as it is.
  const std::string stem = CreateHikRecordOnTop(m_hWnd, filled->rec[0], sheet.m_v.sougou ? 2 : 1);
  if (stem.empty()) {
    s.hikSlot = -1;
    RedrawAllPanes();
    return;
  }
  s.hikSlot = 0;
  StoreMituNumber(side, number);
  if (sheet.m_v.sougou) {
    SougouMituBuilder& b = LedgerSougouBuilder();
    const double sum = b.Make(DataFolder(s.dataKind) + stem);
    // The drawer may have changed while the user chose: records are found by stem and
    // number, never by the slots of the choice.
    if (sum < 0) {
      // The choice was cancelled: the record and the files made for it go again.
      if (ChangeOpenDrawer([&](cabinet::HikBlock& d) {
            const int at = FindHikStem(d, stem);
            if (at < 0) return false;
            RemoveHikSlot(d, at);
            return true;
          }) == 1)
        DeleteStemFiles(stem.c_str());
      s.hikSlot = -1;
    } else {
      const bool fillKouji = s.screenKind == 1;
      ChangeOpenDrawer([&](cabinet::HikBlock& d) {
        const int at = FindHikStem(d, stem);
        if (at < 0) return false;
        d.rec[at].kingaku = sum;
        for (int i = 0; i < b.m_count; ++i)
          for (cabinet::HikRecord& r : d.rec)
            if (r.flag != 0 && r.mituIdx == b.m_src[i].mituIdx && &r != &d.rec[at]) r.flag = 3;
        if (fillKouji && d.rec[at].kouji[0] == 0 && b.m_count > 0) cabinet::PutText(d.rec[at].kouji, b.m_src[0].kouji);
        return true;
      });
      s.hikSlot = FindHikStem(s.hik, stem);
    }
  }
  RedrawAllPanes();
}

void CDaichouWnd::ChangeEntry(int e) {
  CabinetState& s = Cabinet();
  cabinet::HikRecord& r = s.hik.rec[e];
  const cabinet::HikRecord shown = r;
  const std::string caption = "修正(" + FieldText(r.stem) + ")";
  CChgMituSheet sheet(caption.c_str(), this, s.screenKind == 2);
  MituSheetValues& v = sheet.m_v;
  v.cust = TextsOf(r.cust);
  v.kouji = FieldText(r.kouji);
  v.mituNo = FieldText(r.mituNo);
  v.kenmei = FieldText(r.kenmei);
  SplitDate(FieldText(r.date).c_str(), &v.year, &v.month, &v.day);
  v.trade = GetTradeOf(r.kind);
  v.priceKind = GetPriceKindOf(r.kind);
  v.prnYear = r.prnYear; v.prnMonth = r.prnMonth; v.prnDay = r.prnDay;
  v.payYear = r.payYear; v.payMonth = r.payMonth; v.payDay = r.payDay;
  if (sheet.DoModal() != IDOK) return;
  cabinet::PutText(r.kouji, v.kouji);
  cabinet::PutText(r.kenmei, v.kenmei);
  cabinet::PutText(r.mituNo, v.mituNo);
  PutCustomer(r.cust, v.cust);
  char date[16];
  std::snprintf(date, sizeof date, "%4d/%2d/%2d", v.year, v.month, v.day);
  cabinet::PutText(r.date, date);
  r.kind = (uint8_t)MakeKindByte(v.trade, v.priceKind);
  r.prnYear = (uint16_t)v.prnYear; r.prnMonth = (uint8_t)v.prnMonth; r.prnDay = (uint8_t)v.prnDay;
  r.payYear = (uint16_t)v.payYear; r.payMonth = (uint8_t)v.payMonth; r.payDay = (uint8_t)v.payDay;
  // Only what the user changed goes into the record, where the drawer file holds it now.
  SaveHikRecord(s.tanSlot, e, shown);
  RedrawAllPanes();
}
