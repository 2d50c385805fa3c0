// Reading and writing the print options and the buttons they choose.
#include "prnoptions.h"

#include "tirnel3/colors.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_print.h"
#include "varo4ini.h"
#include "varo4ini_prn.h"

namespace {
// Only a stored 1 switches an option on; 0, 2 or a stray value reads as off.
int Set(int stored) { return stored == 1 ? 1 : 0; }
// For members that say No while the setting says show: anything but a stored 1 hides. A 0 and a 2
// both give 1, since SavePrnOptions writes 0 for some of these settings and 2 for others.
int Inverted(int stored) { return stored != 1 ? 1 : 0; }
// Narrows a member to 0 or 1 before it is stored, so a value such as 5 is written as off.
int On(int member) { return member == 1 ? 1 : 0; }
}  // namespace

// Single-sheet mode knows four kinds. A stored 2 falls to 請求 / 見積 there, whose value is 1;
// otherwise it chooses 原価計算.
int PrnKindButtonOf(int stored, int singleSheet) {
  if (singleSheet) {
    switch (stored) {
      case 6: return kPrnKindHyoushi;
      case 7: return kPrnKindNouhin;
      case 9: return kPrnKindJouken;
      default: return kPrnKindSeikyu;
    }
  }
  switch (stored) {
    case 2: return kPrnKindGenka;
    case 3: return kPrnKindZaiSum;
    case 4: return kPrnKindSeal;
    case 5: return kPrnKindFuutou;
    case 6: return kPrnKindHyoushi;
    case 7: return kPrnKindNouhin;
    case 8: return kPrnKindHagaki;
    case 9: return kPrnKindJouken;
    default: return kPrnKindSeikyu;
  }
}

// Inverse of the full mapping for 1 to 9. An unlisted stored value such as 0 loads as 請求 / 見積 and
// is saved as 1.
int PrnKindValueOf(int button) {
  switch (button) {
    case kPrnKindNouhin: return 7;
    case kPrnKindHyoushi: return 6;
    case kPrnKindGenka: return 2;
    case kPrnKindZaiSum: return 3;
    case kPrnKindSeal: return 4;
    case kPrnKindFuutou: return 5;
    case kPrnKindHagaki: return 8;
    case kPrnKindJouken: return 9;
    default: return 1;
  }
}

// The ids jump from 1001 to 1003, so they cannot be derived by adding a constant to the stored 1
// to 3. Other values choose A4.
int PrnPaperButtonOf(int stored) {
  return stored == 2 ? kPrnPaperB5 : stored == 3 ? kPrnPaperRenzoku : kPrnPaperA4;
}
int PrnPaperValueOf(int button) {
  return button == kPrnPaperB5 ? 2 : button == kPrnPaperRenzoku ? 3 : 1;
}
int PrnFormButtonOf(int stored) {
  return stored == 2 ? kPrnFormTateB : stored == 3 ? kPrnFormYokoA : stored == 4 ? kPrnFormYokoB : kPrnFormTateA;
}
int PrnFormValueOf(int button) {
  return button == kPrnFormTateB ? 2 : button == kPrnFormYokoA ? 3 : button == kPrnFormYokoB ? 4 : 1;
}

// Fills the members in the dialog's terms: switches become 0 or 1 and choices become button ids.
// SavePrnOptions turns these back, so a changed mapping here needs its inverse there.
void LoadPrnOptions(MituPrnOptions* o, int singleSheet) {
  o->m_NoSymbol = Inverted(GetHistPrnSymbol());
  o->m_NoSymbolWidth = Inverted(GetHistPrnSymbolWidth());
  o->m_Hikae = Set(GetHistPrnHikae());
  o->m_TankaFlag = Set(GetHistPrnTankaFlag());
  o->m_NoHidden = Inverted(GetHistPrnNoFlag());
  o->m_SuuTankaOrder = Set(GetHistSuuTankaOrder());
  o->m_PageFlag = Set(GetHistPrnPageFlag());
  o->m_PageOption = Set(GetHistPrnPageOption());
  o->m_PageUchiwake = Set(GetHistPrnPageUchiwake());
  // Unlike Inverted, only a stored 0 leaves the summary out; a 2 would keep it.
  o->m_NoSoukatsu = singleSheet ? 0 : (GetHistPrnKoujiSoukatsu() == 0 ? 1 : 0);
  o->m_NoNebiki = Inverted(GetHistPrnNebiki());
  o->m_UchiwakeTitleOut = Set(GetHistUchiwakeTitleOut());
  o->m_YenMark = Set(GetHistPrnYenMark());
  o->m_PrintZero = Set(GetHistPrnZero());
  o->m_DateNonNum = Set(GetHistPrnDateNonNum());
  o->m_UchiwakeRenzoku = Set(GetHistUchiwakeRenzoku());
  o->m_OldGenkaLayout = Set(GetHistOldGenkaLayout());
  o->m_RenzokuKoumokuZero = Set(GetHistRenzokuKoumokuZero());
  o->m_RenzokuNoBlank = Set(GetHistRenzokuNoBlank());
  o->m_NoChuuKoumokuName = Set(GetHistNoChuuKoumokuName());
  o->m_NoGedanGoukei = Set(GetHistNoGedanGoukei());
  o->m_GedanKeisen = Set(GetHistGedanKeisen());
  o->m_KoumokuLeft = Set(GetHistKoumokuLeft());
  o->m_GenkaNoKousuu2 = Set(GetHistGenkaLayoutNoKousuu2());
  o->m_KagamiTax = Set(GetHistKagamiTax());
  o->m_TaxGedan = Set(GetHistTaxGedan());
  o->m_KeihiWidth = Set(GetHistKeihiWidth());
  o->m_UchiwakeTitle2Line = Set(GetHistUchiwakeTitle2Line());
  o->m_GenkaTaxBudget = Set(GetHistGenkaTaxBudget());
  o->m_PrnDeviceMode = GetHistPrnDeviceMode();
  o->m_JishaName = GetHistPrnJishaName();
  char suffix[8];
  o->m_KingakuSuffix = GetHistPrnKingakuSuffix(suffix);
  GetHistPrnType(&o->m_PrnType[0], &o->m_PrnType[1], &o->m_PrnType[2]);
  // Replaces the first type just read, so it has to follow GetHistPrnType. SavePrnOptions skips
  // the types in this mode, which keeps the 4 out of the settings.
  if (singleSheet) o->m_PrnType[0] = 4;
  GetHistPrnKoumokuNo(&o->m_KoumokuNo[0], &o->m_KoumokuNo[1]);
  o->m_DecimalDigits = GetHistDecimalDigits();
  GetHistPrnFuutou(&o->m_FuutouFace, &o->m_FuutouKind);

  o->uchiwakeTitleSep = Set(GetHistUchiwakeTitleSep());
  o->keihiKikakuHide = Set(GetHistKeihiKikakuHide());
  o->koumokuZaiPos = Set(GetHistPrnKoumokuZaiPos());

  o->kindId = PrnKindButtonOf(GetHistPrnKind(), singleSheet);
  o->paperId = PrnPaperButtonOf(GetHistPrnPaperSize());
  o->formId = PrnFormButtonOf(GetHistPrnForm());
  // A stored 2 is the special case in this line and the next; any other value, including 0, gives
  // the default button.
  o->calendarId = GetAddPrnDate1() == 2 ? kPrnSeireki : kPrnNengou;
  o->dateSourceId = GetAddPrnDate2() == 2 ? kPrnDateMake : kPrnDateToday;
  int d[3];
  GetHistPrnDate3(&d[0], &d[1], &d[2]);
  for (int i = 0; i < 3; ++i) o->dateUnits[i] = Set(d[i]);
  int a[4];
  GetHistPrnAtesakiTitle(&a[0], &a[1], &a[2], &a[3]);
  for (int i = 0; i < 4; ++i) o->atenaParts[i] = Set(a[i]);
  o->bikouHist = Set(GetHistPrnBikouHist());
  // The zeros count as off if the getter leaves them as they are.
  int printed = 0, unitSwitch = 0;
  GetHistPrnDateFlag(&printed, &unitSwitch);
  o->datePrinted = Set(printed);
  o->dateUnitSwitch = Set(unitSwitch);
  char title[64];
  o->keishou = GetHistKeishou(title);
}

// One buffer serves four captions. It is emptied before each getter, so a getter that writes
// nothing gives an empty caption and not the one before.
void LoadPrnRowSettings(MituPrnOptions* o) {
  char name[100];
  name[0] = 0;
  GetShoukeiIni(name, &o->m_ShoukeiForm);
  o->m_ShoukeiName = name;
  name[0] = 0;
  GetRuikeiIni(name, &o->m_RuikeiForm);
  o->m_RuikeiName = name;
  name[0] = 0;
  GetChuukeiIni(name, &o->m_ChuukeiForm);
  o->m_ChuukeiName = name;
  o->m_NebikiForm = GetNebikiIni();
  // GetTaxIni needs places for these two, but the options do not keep them.
  int rate = 0, disp = 0;
  name[0] = 0;
  GetTaxIni(name, &rate, &o->m_TaxForm, &disp);
  o->m_TaxName = name;
  o->m_MaekinForm = GetMaekinIni();
  o->m_KeihiForm = GetKeihiIni();
}

void SavePrnOptions(const MituPrnOptions& o, int singleSheet) {
  // Stored as 2 for hidden and 1 for shown: m_NoSymbol 1 writes 2, which Inverted reads back as 1.
  SetHistPrnSymbol(On(o.m_NoSymbol) ? 2 : 1);
  SetHistPrnSymbolWidth(On(o.m_NoSymbolWidth) ? 2 : 1);
  // Where copy printing is not allowed, 0 is written, which also clears an earlier 1.
  SetHistPrnHikae(GetInitHikaeIni() == 1 ? On(o.m_Hikae) : 0);
  SetHistPrnTankaFlag(On(o.m_TankaFlag));
  SetHistPrnNoFlag(On(o.m_NoHidden) ? 0 : 1);
  // Off is stored as 2 here, which Set reads as 0.
  SetHistSuuTankaOrder(On(o.m_SuuTankaOrder) ? 1 : 2);
  SetHistPrnPageFlag(On(o.m_PageFlag));
  SetHistPrnPageOption(On(o.m_PageOption));
  SetHistPrnPageUchiwake(On(o.m_PageUchiwake));
  // Loading forced the member to 0 in single-sheet mode; saving it would store 1 over the user's
  // own choice.
  if (!singleSheet) SetHistPrnKoujiSoukatsu(On(o.m_NoSoukatsu) ? 0 : 1);
  SetHistPrnNebiki(On(o.m_NoNebiki) ? 0 : 1);
  SetHistUchiwakeTitleOut(On(o.m_UchiwakeTitleOut));
  SetHistPrnYenMark(On(o.m_YenMark));
  SetHistPrnZero(On(o.m_PrintZero));
  SetHistPrnDateNonNum(On(o.m_DateNonNum));
  SetHistUchiwakeRenzoku(On(o.m_UchiwakeRenzoku));
  SetHistOldGenkaLayout(On(o.m_OldGenkaLayout));
  SetHistRenzokuKoumokuZero(On(o.m_RenzokuKoumokuZero));
  SetHistRenzokuNoBlank(On(o.m_RenzokuNoBlank));
  SetHistNoChuuKoumokuName(On(o.m_NoChuuKoumokuName));
  SetHistNoGedanGoukei(On(o.m_NoGedanGoukei));
  SetHistGedanKeisen(On(o.m_GedanKeisen));
  SetHistKoumokuLeft(On(o.m_KoumokuLeft));
  SetHistGenkaLayoutNoKousuu2(On(o.m_GenkaNoKousuu2));
  SetHistKagamiTax(On(o.m_KagamiTax));
  SetHistTaxGedan(On(o.m_TaxGedan));
  SetHistKeihiWidth(On(o.m_KeihiWidth));
  SetHistUchiwakeTitle2Line(On(o.m_UchiwakeTitle2Line));
  SetHistGenkaTaxBudget(On(o.m_GenkaTaxBudget));
  SetHistPrnDeviceMode(o.m_PrnDeviceMode);
  SetHistPrnKingakuSuffix(o.m_KingakuSuffix.c_str());
  // m_PrnType[0] holds the forced 4 in single-sheet mode, so storing it would change the first
  // type of the other mode.
  if (!singleSheet) SetHistPrnType(o.m_PrnType[0], o.m_PrnType[1], o.m_PrnType[2]);
  SetHistPrnKoumokuNo(o.m_KoumokuNo[0], o.m_KoumokuNo[1]);
  SetHistDecimalDigits(o.m_DecimalDigits);
  SetHistPrnFuutou(o.m_FuutouFace, o.m_FuutouKind);

  SetHistUchiwakeTitleSep(On(o.uchiwakeTitleSep));
  SetHistPrnKoumokuZaiPos(On(o.koumokuZaiPos));

  SetHistPrnKind(PrnKindValueOf(o.kindId));
  SetHistPrnPaperSize(PrnPaperValueOf(o.paperId));
  SetHistPrnForm(PrnFormValueOf(o.formId));
  SetAddPrnDate1(o.calendarId == kPrnSeireki ? 2 : 1);
  SetAddPrnDate2(o.dateSourceId == kPrnDateMake ? 2 : 1);
  SetHistPrnDate3(On(o.dateUnits[0]), On(o.dateUnits[1]), On(o.dateUnits[2]));
  SetHistPrnAtesakiTitle(On(o.atenaParts[0]), On(o.atenaParts[1]), On(o.atenaParts[2]), On(o.atenaParts[3]));
  SetHistPrnBikouHist(On(o.bikouHist));
  SetHistPrnDateFlag(On(o.datePrinted), On(o.dateUnitSwitch));
  SetHistKeishou(o.keishou.c_str());
}

void SavePrnColourSwitch(int colorOn) {
  int colours[8] = {};
  GetUserColorMst(colours);
  // Entry 0 is the switch; the other seven were read first so that they are written back
  // unchanged.
  colours[0] = colorOn;
  SetUserColorMst(colours);
  GetUserColorMst(nullptr);  // the colour queries of the rows follow the switch
}
