/*
 * Works out the shelf screen's geometry in whole pixels from the client size and the preview
 * state. Horizontal sizes are fractions of 2740, so they scale with the window, and integer
 * division drops the remainders. Nothing is drawn or stored here.
 */
#include "tanaframe.h"

ShelfLayout ComputeShelfLayout(int W, int H, bool previewOn) {
  ShelfLayout s{};
  s.yearBar = RECT{0, 0, W * 50 / 2740, H};
  s.grpBar = RECT{W - W * 70 / 2740, 0, W, H};
  const int yearLeft = W * 50 / 2740;
  const int grpRight = W - W * 70 / 2740;
  for (int r = 0; r < 5; ++r) {
    s.years[r] = RECT{yearLeft, r * (H / 5), yearLeft + W * 70 / 2740, r * (H / 5) + H / 5};
    s.groups[r] = RECT{grpRight - W * 140 / 2740, r * (H / 5), grpRight, r * (H / 5) + H / 5};
  }
  int c = W * 2410 / 2740;
  int p = 0;
  // With W 2740 and H 1000, c starts at 2410 and the preview would take 723 of it, leaving 1687.
  // Without it e is 40, cw 204 and ch 400.
  if (previewOn) {
    p = c * 30 / 100;
    c -= p;
  }
  const int L = p + W * 120 / 2740;
  s.shelf = RECT{L, 0, L + c, H};
  s.e = c / 60;
  s.cw = (c - 4 * s.e) / 11;
  s.ch = (H - 5 * s.e) / 2;
  for (int k = 0; k < 11; ++k) {
    const int x = L + 2 * s.e + k * s.cw;
    s.tans[k] = RECT{x, 2 * s.e, x + s.cw, 2 * s.e + s.ch};
  }
  for (int j = 0; j < 10; ++j) {
    const int x = L + 2 * s.e + j * s.cw;
    s.tans[11 + j] = RECT{x, s.ch + 4 * s.e, x + s.cw, 2 * s.ch + 4 * s.e};
  }
  // The lower row holds only ten slots, so the help book takes the free eleventh column after slot
  // 20.
  s.helpBook = s.tans[20];
  s.helpBook.left += s.cw;
  s.helpBook.right += s.cw;
  s.preview = previewOn ? RECT{W * 120 / 2740, 0, L, H} : RECT{0, 0, 0, 0};
  return s;
}

RECT GrabBox(int cw, int ch) {
  const int w2 = cw / 2;
  RECT r;
  // A 204 by 400 cell gives left 68, right 170, top 98 and bottom 200.
  r.left = (cw - w2) * 2 / 3;
  r.right = r.left + w2;
  r.bottom = ch / 2;
  r.top = r.bottom - w2;
  return r;
}

RECT HintRectFor(int k, int x, int y, int textWidth) {
  RECT r;
  r.top = y + 30;
  r.bottom = y + 50;
  // Slots in the left six columns open their hint rightwards; other values of k open it leftwards.
  const bool rightOfPointer = (k >= 0 && k <= 5) || (k >= 11 && k <= 16);
  if (rightOfPointer) {
    r.left = x;
    r.right = x + textWidth + 2;
  } else {
    r.right = x;
    r.left = x - textWidth - 2;
  }
  return r;
}

const char* PendingText(int pending) {
  switch (pending) {
    case 1: return "削除中です。(取消を選択)";
    case 2: case 3: case 9: return "複写中です。(取消を選択)";
    case 4: case 5: case 8: return "移動中です。(取消を選択)";
    case 6: return "挿入中です。(取消を選択)";
    case 7: return "変更中です。(取消を選択)";
    case 14: return "保管中です。(取消を選択)";
    case 15: return "復元中です。(取消を選択)";
    default: return nullptr;
  }
}
