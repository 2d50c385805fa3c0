// The CAD stand-in's files and totals.
#include "cadmain_core.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvdraw.h"
#include "halvoapidb/qorvdrawparam.h"
#include "plat/gdi.h"
#include "halvoapidb/qorvfiles.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/registry.h"

namespace {
std::vector<std::string> SplitTag(const char* tag) {
  std::vector<std::string> out(1);
  for (const char* p = tag; *p; ++p) {
    if (*p == ',') out.emplace_back();
    else out.back() += *p;
  }
  return out;
}

void Add(std::vector<ShuukeiLine>* lines, const std::vector<std::string>& f, double qty) {
  for (ShuukeiLine& l : *lines)
    if (l.cadCode == f[0]) {
      l.quantity += qty;
      return;
    }
  lines->push_back({f[0], f[1], f[2], f[3], qty});
}
}  // namespace

std::string CadMainFolder(const char* argv0) {
  std::string host = argv0 ? argv0 : "";
  const size_t slash = host.rfind('/');
  std::string folder;
  if (slash != std::string::npos && !host.empty() && host[0] == '/') folder = plat::SuitePath(host.substr(0, slash));
  if (folder.empty()) folder = plat::ProgramFolder();
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

std::string FirstLine(const std::string& path) {
  FILE* f = plat::fopen(path.c_str(), "r");
  if (!f) return "";
  char buf[512] = {};
  std::string line = fgets(buf, sizeof buf, f) ? buf : "";
  fclose(f);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

int ReadCadCode(const std::string& cad) { return atoi(FirstLine(cad + "SETTEI\\to_cad.atr").c_str()); }

int WriteFromCad(const std::string& cad, const std::vector<std::string>& args, int code) {
  FILE* f = plat::fopen((cad + "SETTEI\\from_cad.atr").c_str(), "w");
  if (!f) return 0;
  fprintf(f, "argc=%d\n", (int)args.size());
  for (size_t i = 0; i < args.size(); ++i) fprintf(f, "arg%d=%s\n", (int)i + 1, args[i].c_str());
  fprintf(f, "code=%d\n", code);
  fprintf(f, "menu=%s\n", FirstLine(cad + "CadWindow.mnu").c_str());
  fprintf(f, "panel=%s\n", FirstLine(cad + "CmdPanel.def").c_str());
  return fclose(f) == 0 ? 1 : 0;
}

int LoadCadDrawing(const char* path, QorvDbHandle* h) {
  const char* dot = strrchr(path, '.');
  if (!h->header && !QorvCreateDB(h)) return 0;
  int32_t status = 1;
  const bool rzu = dot && strcasecmp(dot, ".otcf") == 0;
  return (rzu ? QorvLoadFileOfRZU(path, h, &status) : QorvLoadFileOfRZX(path, h, &status)) == 1 ? 1 : 0;
}

void AddDrawingTotals(QorvDbHandle* h, std::vector<ShuukeiLine>* lines) {
  const QorvDbInfo* info = QorvGetDbInfoPtr(0, h);
  const double scale = info && info->scale > 0 ? info->scale : 1.0;
  QorvElement e{};
  for (QorvElemNode* n = QorvReadElement(nullptr, 0, &e, h); n; n = QorvReadElement(n, 1, &e, h)) {
    const int kind = qorv_rec::Kind(e);
    if (kind != QORV_FIGREF && kind != QORV_LINE) continue;
    char tag[257] = {};
    if (!QorvGetTagString(n, tag)) continue;
    const std::vector<std::string> f = SplitTag(tag);
    if (f.size() != 4 || f[0].empty()) continue;
    if (kind == QORV_FIGREF) {
      Add(lines, f, 1.0);
    } else {
      const double dx = qorv_rec::F64(e, QE_X2) - qorv_rec::F64(e, QE_X1);
      const double dy = qorv_rec::F64(e, QE_Y2) - qorv_rec::F64(e, QE_Y1);
      Add(lines, f, std::hypot(dx, dy) * scale / 1000.0);   // paper millimetres to metres
    }
  }
}

int WriteCadTotals(const std::string& cad, int code, const std::vector<std::string>& drawings) {
  std::vector<ShuukeiLine> lines;
  for (const std::string& path : drawings) {
    auto h = std::make_unique<QorvDbHandle>();
    if (LoadCadDrawing(path.c_str(), h.get())) AddDrawingTotals(h.get(), &lines);
    QorvDeleteDB(h.get());
  }
  plat::MakeDirs(cad + "SETTEI");
  return WriteShuukeiFile(cad.c_str(), code >= 3 && code <= 7 ? code : 3, lines);
}

// One drawing fitted into a device rectangle, the paper centred.
void DrawFitted(HDC dc, QorvDbHandle* h, const RECT& r) {
  const QorvDbInfo* info = QorvGetDbInfoPtr(0, h);
  if (!info) return;
  const int w = r.right - r.left, hgt = r.bottom - r.top;
  const double pw = info->paperWidth > 0 ? info->paperWidth : 420.0;
  const double ph = info->paperHeight > 0 ? info->paperHeight : 297.0;
  double s = w / pw;
  if (s * ph > hgt) s = hgt / ph;
  const double scale = info->scale != 0 ? info->scale : 1.0;
  auto p = std::make_unique<QorvDrawParam>();
  std::memset(p.get(), 0, sizeof *p);
  p->size = sizeof *p;
  p->deviceTerminatorSize = p->devicePointSize = p->widthMode = 1;
  p->paperFrameOn = p->paperFrameColour = p->fillBackground = 1;
  p->dcMode = 2;
  QorvRef dcRef = QorvRefRegister(dc, QORV_REF_CALLER, nullptr);
  p->dc = dcRef;
  p->deviceRect[0] = r.left;
  p->deviceRect[1] = r.top;
  p->deviceRect[2] = r.right;
  p->deviceRect[3] = r.bottom;
  p->originX = r.left + w / 2;
  p->originY = r.top + hgt / 2;
  p->scale = s;
  p->paperScale = info->scale;
  p->dotsPerMm = s / scale;
  const double left = -w / 2.0 / s, top = hgt / 2.0 / s;
  p->windowCorners[0] = left;
  p->windowCorners[1] = top;
  p->windowCorners[2] = -left;
  p->windowCorners[3] = -top;
  p->clipX1 = p->viewTopLeft[0] = left;
  p->clipY1 = p->viewTopLeft[1] = top;
  p->clipX2 = p->viewBottomRight[0] = -left;
  p->clipY2 = p->viewBottomRight[1] = -top;
  p->clashMode = 2;   // a colour equal to the background shows inverted
  const QorvColorEntry& c0 = info->colors[0];
  p->backgroundColour = RGB(c0.red, c0.green, c0.blue);
  const double ox = info->originAtZero ? info->paperWidth / 2 : 0, oy = info->originAtZero ? info->paperHeight / 2 : 0;
  p->paperFrameX1 = -info->paperWidth / 2 + ox;
  p->paperFrameY1 = info->paperHeight / 2 + oy;
  p->paperFrameX2 = info->paperWidth / 2 + ox;
  p->paperFrameY2 = -info->paperHeight / 2 + oy;
  std::strcpy(p->faceName, "ＭＳ ゴシック");
  QorvDrawPre(h, p.get());
  QorvDraw(h, p.get());
  QorvRefRelease(dcRef, nullptr);
}


int LeaveCrashState(const std::string& cad, const std::string& drawing) {
  std::string name = drawing.substr(drawing.find_last_of('\\') + 1);
  const std::string backup = cad + "temp\\" + name + ".bak";
  if (!plat::MakeDirs(cad + "temp")) return 0;
  auto h = std::make_unique<QorvDbHandle>();
  if (LoadCadDrawing(drawing.c_str(), h.get()) != 1) return 0;
  if (QorvDbInfo* info = QorvGetDbInfoPtr(0, h.get())) {
    memset(info->text1[3], 0, sizeof info->text1[3]);
    strncpy(info->text1[3], "復旧", sizeof info->text1[3] - 1);
  }
  int32_t status = 0;
  const bool saved = QorvSaveFileOfRZX(backup.c_str(), h.get(), &status) == 1;
  QorvDeleteDB(h.get());
  if (!saved) return 0;
  FILE* f = plat::fopen((cad + "temp\\backupfile.inf").c_str(), "w");
  if (!f) return 0;
  fprintf(f, "%s\n%s\n", drawing.c_str(), backup.c_str());
  if (fclose(f) != 0) return 0;
  HKEY key = nullptr;
  const std::string path = "SOFTWARE\\Perlak\\Vondrel\\" + cad + "Setup\\";
  if (RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != 0)
    return 0;
  const DWORD one = 1;
  const bool set = RegSetValueEx(key, "bErrDown", 0, REG_DWORD, (const BYTE*)&one, sizeof one) == 0;
  RegCloseKey(key);
  return set ? 1 : 0;
}
