/*
 * Keeps two tolerances for the whole process and measures distances and directions between points
 * with them. VoCAL_INIT has to succeed first: its state text is what VoCAL_LENGTH tests, and
 * VoCAL_ANGLE goes through VoCAL_LENGTH. A later call with a value out of range switches measuring
 * off again until another succeeds.
 */
#include "vocal.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "plat/msgbox.h"

namespace ostrel3 {
namespace {
constexpr double kPi = 3.14159265358979323846;
double g_length = 0, g_angle = 0;
char g_state[32] = "";
bool g_tried = false;

int Refuse(int code, const char* why) {
  char text[128];
  std::snprintf(text, sizeof text, "%s:%d:%s", "VoCAL_INIT", code, why);
  MessageBox(nullptr, text, "ERR", MB_OK);
  std::strcpy(g_state, "初期化失敗");
  return 0;
}
}  // namespace

int VoCAL_INIT(double lengthTolerance, double angleTolerance) {
  g_tried = true;
  g_state[0] = 0;
  // Written as a negated range so that a NaN is refused too.
  if (!(lengthTolerance >= 0 && lengthTolerance <= 0.1)) return Refuse(101, "寸法許容誤差が範囲外！");
  if (!(angleTolerance >= 0 && angleTolerance <= 0.1)) return Refuse(102, "角度許容誤差が範囲外！");
  g_length = lengthTolerance;
  g_angle = angleTolerance;
  std::strcpy(g_state, "初期化成功");
  return 1;
}

bool VoCalInitDone() { return g_tried; }

int VoCAL_LENGTH(const double* p1, const double* p2, double* length) {
  *length = 0;
  if (std::strcmp(g_state, "初期化成功") != 0) return 0;
  const double d = std::hypot(p2[0] - p1[0], p2[1] - p1[1]);
  if (!(d > g_length)) return 0;
  *length = d;
  return 1;
}

int VoCAL_ANGLE(const double* p1, const double* p2, double* angle) {
  double length;
  if (!VoCAL_LENGTH(p1, p2, &length)) return 0;
  const double dx = p2[0] - p1[0], dy = p2[1] - p1[1], t = g_angle;
  if (std::fabs(dx) <= t) {
    *angle = dy > 0 ? kPi / 2 : 3 * kPi / 2;
  } else if (std::fabs(dy) <= t) {
    *angle = dx > 0 ? 0 : kPi;
  } else {
    // atan covers only the right half plane: (-1, -1) gives pi/4, raised by pi to 5pi/4, and (1,
    // -1) gives -pi/4, raised to 7pi/4.
    double a = std::atan(dy / dx);
    if (dx < -t) a += kPi;
    else if (dx > t && dy < -t) a += 2 * kPi;
    *angle = a;
  }
  return 1;
}
}  // namespace ostrel3
