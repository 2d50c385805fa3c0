// The texts the print dialog keeps in an estimate's attribute record (<stem>.atr): the
// seven remark pairs of each statement kind and the cost statement's cover texts.
#pragma once
#include <string>

#include "plat/wintypes.h"

struct SheetAtr;

// Remarks in dialog order: pair 1 first line, pair 1 second line, pair 2 first line ...
// delivery 1: the delivery-note block, else the estimate and invoice block.
void GetAtrBikou(const SheetAtr* atr, int delivery, std::string texts[14]);
void PutAtrBikou(SheetAtr* atr, int delivery, const std::string texts[14]);
// 1 when any of the fourteen texts of the block is not empty.
int HasAtrBikou(const SheetAtr* atr, int delivery);
// Cover texts: 工期, 施工場所, 設計事務所, 請負金額, 建物用途, 直接工事費 and the remarks.
void GetAtrGenka(const SheetAtr* atr, std::string texts[6], std::string* remarks);
void PutAtrGenka(SheetAtr* atr, const std::string texts[6], const std::string& remarks);

// Reads the record of stem (a path without extension), lets change edit it and writes it
// back. 1 written; 0 when it could not be read or written (the file is left as it was).
// A missing record is not created.
int EditAtrFile(HWND owner, const std::string& stem, void (*change)(SheetAtr*, const void*), const void* arg);
