/*
 * Turns the button and radio ids held in an EditTarget into what loading, saving and the window
 * need: a completeness test, the LayoutKey of the stored layout and the title text. Nothing here
 * keeps state. ToLayoutKey takes its page code from PageCodeOf and never asks IsTargetComplete, so
 * a caller that loads or saves must test completeness itself. The title has its own switches over
 * the same ids, so a new page kind has to be added in several places.
 */
#include "edittarget.h"

#include "formaterids.h"
#include "rovena3/rovena3.h"

const char* const kFormaterTitle = "形式編集";

bool IsTargetComplete(const EditTarget& t) {
  if (t.orientCmd != ID_ORIENT_YOKO && t.orientCmd != ID_ORIENT_TATE) return false;
  switch (t.pageCmd) {
    case ID_PAGE_KOUMOKU:
    case ID_PAGE_MEISAI:
    case ID_PAGE_HYOUSHI:
    case ID_PAGE_FUUTOU:
    case ID_PAGE_ADRESS:
    case ID_PAGE_HAGAKI:
    case ID_PAGE_JOUKEN:
      return true;
    case ID_PAGE_KAGAMI:
      return t.docRadio != -1 && t.typeRadio != -1;
    default:
      return false;
  }
}

int PageCodeOf(const EditTarget& t) {
  switch (t.pageCmd) {
    case ID_PAGE_HYOUSHI: return PAGE_HYOUSHI;
    case ID_PAGE_KAGAMI: return PAGE_KAGAMI;
    case ID_PAGE_KOUMOKU: return PAGE_KOUMOKU;
    case ID_PAGE_MEISAI: return PAGE_MEISAI;
    case ID_PAGE_ADRESS: return PAGE_ADRESS;
    case ID_PAGE_JOUKEN: return PAGE_JOUKEN;
    // Envelopes have no entry in the PAGE_ enum; kind and side together select the code.
    case ID_PAGE_FUUTOU: return GetFuutouLayut(t.fuutouKind, t.fuutouSide);
    case ID_PAGE_HAGAKI: return t.hagakiSide == 1 ? PAGE_HAGAKI_FRONT : PAGE_HAGAKI_BACK;
    default: return -1;
  }
}

LayoutKey ToLayoutKey(const EditTarget& t) {
  LayoutKey k;
  k.group = t.group;
  // With only 縦 and 明細 chosen the key is group 1, orientation 2, page 4, docKind -1, type -1,
  // detail 1.
  k.orientation = t.orientCmd == ID_ORIENT_YOKO ? 1 : t.orientCmd == ID_ORIENT_TATE ? 2 : -1;
  k.page = PageCodeOf(t);
  switch (t.docRadio) {
    case IDC_DOC_MITSU: k.docKind = 1; break;
    case IDC_DOC_SEIKYUU: k.docKind = 2; break;
    case IDC_DOC_NOUHIN: k.docKind = 3; break;
    default: k.docKind = -1;
  }
  k.type = t.typeRadio == IDC_RADIO_1105 ? 1 : t.typeRadio == IDC_RADIO_1106 ? 2 : -1;
  k.detail = t.detailType;
  return k;
}

const char* FuutouKindName(int kind) {
  static const char* const kNames[] = {"長形１号", "長形２号", "長形３号", "長形４０号", "長形４号",
                                       "角形０号", "角形１号", "角形２号", "角形３号", "角形４号",
                                       "角形５号", "角形６号", "角形７号", "角形８号"};
  // The table starts at kind 1, so kind 6 reads kNames[5], 角形０号. The range test keeps the unset
  // kind -1 from indexing before the table.
  return kind >= 1 && kind <= 14 ? kNames[kind - 1] : "";
}

namespace {

const char* OrientPart(int orientCmd) {
  return orientCmd == ID_ORIENT_YOKO ? "横-" : orientCmd == ID_ORIENT_TATE ? "縦-" : "";
}

const char* PagePart(int pageCmd) {
  switch (pageCmd) {
    case ID_PAGE_HYOUSHI: return "表紙";
    case ID_PAGE_KAGAMI: return "鏡-";
    case ID_PAGE_KOUMOKU: return "項目-";
    case ID_PAGE_MEISAI: return "明細-";
    case ID_PAGE_JOUKEN: return "条件書";
    default: return "";  // はがき has none
  }
}

}  // namespace

std::string ComposeTargetTitle(const EditTarget& t, const char* groupName, int exOption) {
  std::string s = exOption == 1 ? "形式編集　(EX)［" : "形式編集　[";
  s += groupName ? groupName : "";
  s += ":";
  // Label sheets show neither orientation nor document kind and type, even when the target still
  // holds them.
  if (t.pageCmd == ID_PAGE_ADRESS) {
    s += "住所シール";
  } else if (t.pageCmd == ID_PAGE_FUUTOU) {
    s += OrientPart(t.orientCmd);
    s += "封筒";
    s += FuutouKindName(t.fuutouKind);
    s += t.fuutouSide == 1 ? "-表" : "-裏";
  } else {
    // An unset part adds nothing, so a half-chosen target still gets a title. 横, 鏡, 見積 and type A
    // give "横-鏡-見積-タイプＡ" after the group name and colon.
    s += OrientPart(t.orientCmd);
    s += PagePart(t.pageCmd);
    switch (t.docRadio) {
      case IDC_DOC_MITSU: s += "見積-"; break;
      case IDC_DOC_SEIKYUU: s += "請求-"; break;
      case IDC_DOC_NOUHIN: s += "納品-"; break;
      default: break;
    }
    if (t.typeRadio == IDC_RADIO_1105) s += "タイプＡ";
    else if (t.typeRadio == IDC_RADIO_1106) s += "タイプＢ";
  }
  s += "］";
  return s;
}
