/*
 * Looks up envelope and stamp texts by number and converts print offsets between one signed value
 * and two texts. The two offset functions are a pair: the sign travels in the centimetre text
 * alone.
 */
#include "fuutou.h"

#include <cstdlib>

#include "plat/crt.h"

namespace {

// Indexed by kind - 1, so the order is the kind numbering.
const char* const kKindLabels[kEnvelopeKinds] = {
    "1号   142x332 B4横3つ折り  定形外郵便",
    "2号   119x277 B5縦2つ折り  定形外郵便",
    "3号   120x235 A4横3つ折り  定形郵便",
    "40号   90x225 A4横4つ折り  定形郵便",
    "4号    90x205 B5横4つ折り  定形郵便",
    "0号  287x382 B4ｻｲｽﾞ対応(大きめ) 定形外郵便",
    "1号  270x382 B4ｻｲｽﾞ対応         定形外郵便",
    "2号  240x332 A4ｻｲｽﾞ対応(大きめ) 定形外郵便",
    "3号　216x277 A4ｻｲｽﾞ対応         定形外郵便",
    "4号　197x267 B5ｻｲｽﾞ対応(大きめ) 定形外郵便",
    "5号　190x240 B5ｻｲｽﾞ対応         定形外郵便",
    "6号　162x229 A5ｻｲｽﾞ対応(大きめ) 定形外郵便",
    "7号　142x205 A5ｻｲｽﾞ対応         定形外郵便",
    "8号　119x197 B6ｻｲｽﾞ対応         定形郵便",
};

// The four framed texts must stay first, because ZaichuuFrameOf goes by position.
const char* const kZaichuuChoices_[kZaichuuChoices] = {
    "見積書(枠有)", "請求書(枠有)", "納品書(枠有)", "その他(枠有)",
    "見積書(枠無)", "請求書(枠無)", "納品書(枠無)", "その他(枠無)",
};

}  // namespace

const char* FuutouKindLabel(int kind) { return kind >= 1 && kind <= kEnvelopeKinds ? kKindLabels[kind - 1] : ""; }

const char* ZaichuuChoiceText(int choice) {
  return choice >= 0 && choice < kZaichuuChoices ? kZaichuuChoices_[choice] : "";
}
int ZaichuuFrameOf(int choice) { return choice >= 0 && choice <= 3 ? 1 : 0; }

// The last digit is dropped: -357 gives "-3" and "5", and -50 gives "-0" and "5".
void SplitFuutouOffset(int value, std::string* cm, std::string* mm) {
  const int a = std::abs(value);
  const int c = a / 100, m = (a / 10) % 10;
  *cm = (value < 0 ? "-" : "") + crt_format("%d", c);
  *mm = crt_format("%d", m);
}

int JoinFuutouOffset(const std::string& cm, const std::string& mm) {
  size_t i = 0;
  while (i < cm.size() && cm[i] == ' ') ++i;
  // The sign is taken from the text because atoi turns "-0" into plain 0. With "-0" and "5" the
  // result is -50.
  const bool negative = i < cm.size() && cm[i] == '-';
  const int c = std::abs(std::atoi(cm.c_str()));
  const int m = std::abs(std::atoi(mm.c_str()));
  const int v = c * 100 + m * 10;
  return negative ? -v : v;
}
