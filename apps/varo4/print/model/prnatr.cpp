/*
 * Moves texts between strings and the fixed-size fields of an attribute record. The Get and Put
 * functions mirror each other on a record in memory; EditAtrFile runs a caller's change between
 * reading and writing the file.
 */
#include "prnatr.h"

#include <cstring>
#include <memory>

#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "plat/cp932.h"
#include "plat/files.h"

namespace {
// A text into a zero-terminated field, never cut inside a double-byte character.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  // Clearing the whole field wipes the tail of a longer old text and leaves a closing zero after
  // at most N - 1 bytes.
  std::memset(field, 0, N);
  const std::string cut = plat::SjisCut(text, N - 1);
  std::memcpy(field, cut.data(), cut.size());
}
template <size_t N>
std::string Get(const char (&field)[N]) {
  // A field filled to its end has no closing zero, so the length stops at N.
  return std::string(field, strnlen(field, N));
}
}  // namespace

void GetAtrBikou(const SheetAtr* atr, int delivery, std::string texts[14]) {
  const auto& block = delivery ? atr->deliveryTexts : atr->estimateTexts;
  // The record holds seven first lines, then seven second lines: for i = 2, block entries 2 and 9
  // become texts 4 and 5.
  for (int i = 0; i < 7; ++i) {
    texts[2 * i] = Get(block[i]);
    texts[2 * i + 1] = Get(block[7 + i]);
  }
}

void PutAtrBikou(SheetAtr* atr, int delivery, const std::string texts[14]) {
  auto& block = delivery ? atr->deliveryTexts : atr->estimateTexts;
  for (int i = 0; i < 7; ++i) {
    Put(block[i], texts[2 * i]);
    Put(block[7 + i], texts[2 * i + 1]);
  }
}

int HasAtrBikou(const SheetAtr* atr, int delivery) {
  const auto& block = delivery ? atr->deliveryTexts : atr->estimateTexts;
  for (const auto& t : block)
    if (t[0]) return 1;
  return 0;
}

void GetAtrGenka(const SheetAtr* atr, std::string texts[6], std::string* remarks) {
  for (int i = 0; i < 6; ++i) texts[i] = Get(atr->statementTexts[i]);
  *remarks = Get(atr->statementText);
}

void PutAtrGenka(SheetAtr* atr, const std::string texts[6], const std::string& remarks) {
  for (int i = 0; i < 6; ++i) Put(atr->statementTexts[i], texts[i]);
  Put(atr->statementText, remarks);
}

int EditAtrFile(HWND owner, const std::string& stem, void (*change)(SheetAtr*, const void*), const void* arg) {
  if (_access((stem + ".atr").c_str(), 0) != 0) return 0;
  auto atr = std::make_unique<SheetAtr>();
  std::memset(atr.get(), 0, sizeof(SheetAtr));
  if (ReadSheetAtr(owner, stem.c_str(), atr.get()) != 1) return 0;
  // change reports nothing back, so the record is written even when it altered nothing.
  change(atr.get(), arg);
  return WriteSheetAtr(owner, stem.c_str(), atr.get()) == 1 ? 1 : 0;
}
