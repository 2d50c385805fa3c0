// Expense master editing.
#include "keihiedit.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/format.h"
#include "tirnel3/startup.h"
#include "plat/cp932.h"

namespace {
const char kFileName[] = "keihi.mst";
const char kSetting[] = "経費設定";
constexpr double kMaxRate = 200;
constexpr double kMaxAmount = 10000000;

std::string CutTrailingBlanks(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// Every editor kind but kKeihiKingakuEditor is held to the limit of 200 and gets the rate
// messages.
bool IsRateEditor(KeihiEditorKind k) { return k != kKeihiKingakuEditor; }
}  // namespace

KeihiEditRun::KeihiEditRun(int trade) : trade_(trade >= 1 && trade <= 4 ? trade : 1) {}

std::string KeihiEditRun::MasterPath() const { return std::string((const char*)GetMstDrv(trade_, -1)) + kFileName; }
std::string KeihiEditRun::WorkPath() const { return std::string((const char*)GetWorkDrv()) + kFileName; }

// Copies the master to the work folder so that Cancel can bring it back. False means an existing
// master could not be copied; without a master there is nothing to keep and the run starts.
bool KeihiEditRun::Begin() {
  hadMaster_ = plat::FileExists(MasterPath());
  copied_ = false;
  if (!hadMaster_) return true;
  copied_ = CopyFile(MasterPath().c_str(), WorkPath().c_str(), FALSE) != 0;
  return copied_;
}

// Undoing means copying the work file back, or deleting a master that did not exist at Begin. It
// has to come before Finish, which removes the work copy.
void KeihiEditRun::Cancel() {
  if (copied_) CopyFile(WorkPath().c_str(), MasterPath().c_str(), FALSE);
  else if (!hadMaster_) DeleteFile(MasterPath().c_str());
}

void KeihiEditRun::Finish() {
  if (copied_) DeleteFile(WorkPath().c_str());
  copied_ = false;
}

double KeihiValueOfText(const char* text) {
  char half[256] = {}, plain[256] = {};
  char work[256] = {};
  std::snprintf(work, sizeof work, "%s", text ? text : "");
  ToHankakuNum(work, half);
  CutKanma(half, plain);
  const double v = crt_atof(plain);
  return v == 0 ? 0.0 : v;  // "-0" is a zero
}

// Replaces the half-width comma by the full-width one, "A,B" becoming "A，B". A double-byte
// character is copied as a pair; if the text ends after a lead byte, that byte goes alone and the
// loop still stops at the terminator.
std::string KeihiStoredName(const char* name) {
  std::string out;
  for (const char* p = name ? name : ""; *p; ++p) {
    const unsigned char c = (unsigned char)*p;
    if (IsDBCSLeadByte(c)) {
      out += *p;
      if (p[1]) out += *++p;
    } else if (c == ',') {
      out += "，";
    } else {
      out += *p;
    }
  }
  return out;
}

void KeihiClassLines::Load() {
  // Cleared first so that no line of an earlier load remains behind a shorter list.
  std::memset(names, 0, sizeof names);
  std::memset(values, 0, sizeof values);
  std::memset(v, 0, sizeof v);
  count = GetKeihiMst(names, values, v[0], v[1], v[2], v[3], v[4], v[5], v[6], key, trade);
  if (count < 0) count = 0;
  if (count > KEIHI_MAX) count = KEIHI_MAX;
}

std::string KeihiClassLines::ListText(int i) const {
  if (i < 0 || i >= count) return "";
  // The extra zero byte ends a name that fills all KEIHI_NAME bytes.
  char name[KEIHI_NAME + 1] = {};
  std::memcpy(name, names[i], KEIHI_NAME);
  return crt_format("%-24s %.0lf", name, values[i]);
}

bool KeihiAddLine(KeihiClassLines& lines, KeihiEditorKind kind, const KeihiEdits& e, KeihiMessage* msg) {
  auto fail = [&](const char* text, const char* caption, bool aboutName = false) {
    if (msg) *msg = {text, caption, aboutName};
    return false;
  };
  if (lines.count >= KEIHI_MAX) return fail("これ以上設定できません。", kSetting);
  // Measured as typed, before trailing blanks are cut and commas widened.
  if (e.name.size() > 20)
    return fail(kind == kKeihiKubunEditor ? "名称は半角２０文字までとなります。" : "名称は２０バイト以下でなければなりません。",
                kSetting, true);
  if (e.value.empty())
    return fail(IsRateEditor(kind) ? "率が設定されていません。" : "金額が設定されていません。", kSetting);
  const double value = KeihiValueOfText(e.value.c_str());
  // Compared before any rounding: 200 passes, 200.5 is refused.
  if (IsRateEditor(kind) && value > kMaxRate) return fail("設定率が200%を超えています。", "設定経費");
  if (!IsRateEditor(kind) && value > kMaxAmount) return fail("設定率が10000000を超えています。", "設定経費");
  const std::string name = KeihiStoredName(CutTrailingBlanks(e.name).c_str());
  AddKeihiMst(name.c_str(), value, e.v[0], e.v[1], e.v[2], e.v[3], e.v[4], e.v[5], e.v[6], lines.key, lines.trade);
  lines.Load();
  return true;
}

bool KeihiUpdateLine(KeihiClassLines& lines, int selected, const KeihiEdits& e, KeihiMessage* msg) {
  if (selected < 0 || selected >= lines.count) {
    if (msg) *msg = {"更新できません。", kSetting, false};
    return false;
  }
  const std::string name = KeihiStoredName(e.name.c_str());
  UpdateKeihiMst_2(name.c_str(), KeihiValueOfText(e.value.c_str()), e.v[0], e.v[1], e.v[2], e.v[3], e.v[4], e.v[5],
                   e.v[6], selected, lines.key, lines.trade);
  lines.Load();
  return true;
}

// selected only guards the call: DelKeihiMst gets the name, the value and the seven numbers, not
// the index, so the edits must still hold the line's own contents.
void KeihiDeleteLine(KeihiClassLines& lines, int selected, const KeihiEdits& e) {
  if (selected < 0 || selected >= lines.count) return;
  const std::string name = KeihiStoredName(CutTrailingBlanks(e.name).c_str());
  // The file keeps whole numbers: the edits are compared as stored.
  const double value = crt_atof(crt_format("%.0lf", KeihiValueOfText(e.value.c_str())).c_str());
  DelKeihiMst(name.c_str(), value, e.v[0], e.v[1], e.v[2], e.v[3], e.v[4], e.v[5], e.v[6], lines.key, lines.trade);
  lines.Load();
}

// dir is added to the index, -1 for up and 1 for down. The swap is made in memory, then the class
// is emptied and written anew in that order; if DelAllKeihiMst does not return 1, nothing is
// written and Load brings back what the file holds.
bool KeihiMoveLine(KeihiClassLines& lines, int selected, int dir) {
  const int other = selected + dir;
  if (selected < 0 || selected >= lines.count || other < 0 || other >= lines.count) return false;
  char t[KEIHI_NAME];
  std::memcpy(t, lines.names[selected], KEIHI_NAME);
  std::memcpy(lines.names[selected], lines.names[other], KEIHI_NAME);
  std::memcpy(lines.names[other], t, KEIHI_NAME);
  std::swap(lines.values[selected], lines.values[other]);
  for (auto& col : lines.v) std::swap(col[selected], col[other]);
  const char* names[KEIHI_MAX] = {};
  for (int i = 0; i < lines.count; ++i) names[i] = lines.names[i];
  if (DelAllKeihiMst(lines.key, lines.trade) == 1)
    AddAllKeihiMst(names, lines.values, lines.v[0], lines.v[1], lines.v[2], lines.v[3], lines.v[4], lines.v[5],
                   lines.v[6], lines.key, lines.trade, lines.count);
  lines.Load();
  return true;
}

int KeihiStoreSingle(int key, int trade, const char* name, const char* rateText, int flag, KeihiMessage* msg) {
  const double rate = KeihiValueOfText(rateText);
  // Tested after rounding down: 200.9 is stored as 200, 201 is refused.
  if (std::floor(rate) > kMaxRate) {
    if (msg) *msg = {"200%以上の設定することはできません。", "値引き設定", false};
    return 0;
  }
  const std::string stored = KeihiStoredName(name);
  const double whole = std::floor(rate);
  if (UpdateKeihiMst_2(stored.c_str(), whole, flag, 0, 0, 0, 0, 0, 0, 0, key, trade) == 0)
    AddKeihiMst(stored.c_str(), whole, flag, 0, 0, 0, 0, 0, 0, key, trade);
  return 1;
}
