// What differs between the two programs that print addresses: control ids, when the
// honorific is put to the name, which settings file holds the paper-insert switch and
// the envelope notice switch, and how a device-dependent envelope paper is chosen.
#pragma once
#include <string>

namespace addressprint {

struct AdressVariant {
  const char* program;          // "varo3" / "VARO5"
  // The address dialog.
  int idTate, idYoko;           // writing direction radios
  int idFuutouKind1;            // envelope kind radios, kind k at idFuutouKind1 + k - 1
  int idJishaMain;              // "自社名 -メイン"
  int idImage;                  // "IMAGE" marker: the preview's left edge
  int idLayoutGroup;            // layout group drop list
  // The envelope position dialog (146).
  int idPosPrint1;              // print position radios 0..3
  int idPosInsert1;             // insertion position radios 0..2
  int idPosXcm;                 // x centimetre edit
  int idPosXcmSpin, idPosXmmSpin, idPosYcmSpin, idPosYmmSpin;
  // The printer choice dialog (21003) and the memo dialog.
  int idPrnList;
  int memoTemplate, idMemoEdit;
  // 1: the honorific is put to every name when it is drawn (names are stored without);
  // 0: it was put to the name when the address was filled.
  int honorificAtDrawing;
  // Texts an address takes from its source: 15, or 10 (postal code to FAX).
  int slotTexts;
  // 1: a device-dependent envelope goes on the layout library's paper code of its kind;
  // 0: on the driver paper of its size (ChooseDeviceFuutouPaper).
  int deviceFuutouByWinCode;
  // The program's settings file in the start folder that holds [印刷] 用紙挿入 and
  // [封筒] 注意; a program may hand its own accessors instead.
  const char* settingsFile;
  int (*getYoushiSounyuu)();
  void (*setYoushiSounyuu)(int);
  int (*getFuutouChuui)();
  void (*setFuutouChuui)(int);
  // The program's own settings file in its start folder whose [HISTORY] section holds
  // the 在中 stamp; a program may hand a function that gives its full path instead.
  const char* historyFile;
  std::string (*historyPath)();
};

// The two programs' records. A program that has its own accessors copies its record and
// sets them.
const AdressVariant& Varo3Variant();
const AdressVariant& Varo5Variant();

// The switches through the variant: its accessors, else its settings file.
int VariantYoushiSounyuu(const AdressVariant& v);
void VariantSetYoushiSounyuu(const AdressVariant& v, int value);
int VariantFuutouChuui(const AdressVariant& v);
void VariantSetFuutouChuui(const AdressVariant& v, int value);
// The full path of the file that holds the program's 在中 stamp.
std::string VariantHistoryFile(const AdressVariant& v);

}  // namespace addressprint
