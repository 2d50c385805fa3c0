// The renderer object: page geometry, reading layouts and the free frames kept per
// layout in the work folder.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "layoutrender/lytrender.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "tirnel3/colors.h"
#include "tirnel3/fileops.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"

namespace {

// Every program keeps its free-frame work files in a folder of its own below the work
// folder, "LYT<process id>", so that two programs printing at once never take each
// other's frames.
std::string FolderNameOf(long pid) { return "LYT" + std::to_string(pid); }

bool ProcessAlive(long pid) { return pid > 0 && (kill((pid_t)pid, 0) == 0 || errno == EPERM); }

// The process id of a work-layout folder's name; 0 for any other name.
long PidOfFolderName(const char* name) {
  if (std::strncmp(name, "LYT", 3) != 0 || !name[3]) return 0;
  long pid = 0;
  for (const char* p = name + 3; *p; ++p) {
    if (*p < '0' || *p > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (*p - '0');
  }
  return pid;
}

// The names in folder (suite path ending in "\") matching pattern, folders or files.
std::vector<std::string> Names(const std::string& folder, const char* pattern, bool folders) {
  std::vector<std::string> out;
  WIN32_FIND_DATA d;
  HFIND h = FindFirstFile((folder + pattern).c_str(), &d);
  if (h == INVALID_HFIND) return out;
  do {
    const bool isFolder = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder == folders && std::strcmp(d.cFileName, ".") != 0 && std::strcmp(d.cFileName, "..") != 0)
      out.push_back(d.cFileName);
  } while (FindNextFile(h, &d));
  FindClose(h);
  return out;
}

// Removes the work layouts of one program's folder, and the folder when nothing else is
// left in it. A file that cannot be removed stays.
void ClearWorkLayouts(const std::string& folder) {
  for (const std::string& n : Names(folder, "*.lyt*", false)) DeleteFile((folder + n).c_str());
  RemoveDirectory(folder.substr(0, folder.size() - 1).c_str());
}

// Whether this program's own work folder may exist: it is made only to save free frames,
// and the sweep at the first renderer takes away what an ended program of the same id
// left. Until then a renderer going away has nothing of this program's to clear, and
// skips the listing of a folder that is not there.
std::atomic<bool> g_ownFolderMayExist{false};

}  // namespace

CString CLytRender::WorkFolder() {
  return CString(std::string((const char*)GetWorkDrv()) + FolderNameOf((long)getpid()) + "\\");
}

void CLytRender::RemoveEndedWorkFolders() {
  const std::string work = (const char*)GetWorkDrv();
  for (const std::string& n : Names(work, "LYT*", true)) {
    const long pid = PidOfFolderName(n.c_str());
    if (pid != 0 && pid != (long)getpid() && !ProcessAlive(pid)) ClearWorkLayouts(work + n + "\\");
  }
}

CLytRender::CLytRender() {
  // At the program's first renderer: what this program's id held from an ended program,
  // and the folders of programs that ended, are gone.
  static std::once_flag swept;
  std::call_once(swept, [] {
    const std::string own = (const char*)WorkFolder();
    ClearWorkLayouts(own);
    // A folder that could not be removed is cleared again as each renderer goes.
    if (plat::FileExists(own)) g_ownFolderMayExist = true;
    RemoveEndedWorkFolders();
  });
  exOption = GetExOptionIni(1);
  static const char* const kMarks[] = {"-", "▽", "▼", "△", "▲"};
  const int mark = GetMinusMarkIni();
  minusMark = mark >= 0 && mark <= 4 ? kMarks[mark] : "-";
}

CLytRender::~CLytRender() {
  if (!g_ownFolderMayExist) return;
  try {
    ClearWorkLayouts((const char*)WorkFolder());
  } catch (...) {
    // a file that cannot be removed stays; a destructor never throws
  }
}

void CLytRender::SetDrawMode(int mode) {
  drawMode = mode;
  ready = 1;
}

void CLytRender::SetPaperRect(const double rect[4], int scale, const char* sys, const char* bmp) {
  systemFolder = sys ? sys : "";
  bitmapFolder = bmp ? bmp : "";
  paperRect[0] = rect[0] + 30;  // top
  paperRect[1] = rect[1] - 30;  // bottom
  paperRect[2] = rect[2] - 30;  // right
  paperRect[3] = rect[3] + 30;  // left
  for (int i = 0; i < LYT_MAX_CONTENTS; ++i) CalcContentRect(i, scale);
}

void CLytRender::CalcContentRect(int index, int scale) {
  if (index < 0 || index >= LYT_MAX_CONTENTS) return;
  const LytContent& c = contents[index];
  const double h = (paperRect[1] - paperRect[0]) * scale;
  const double w = (paperRect[2] - paperRect[3]) * scale;
  const double left = paperRect[3] + w * c.x / 100;
  const double top = paperRect[0] + h * c.y / 100;
  contentRects[index][0] = top;
  contentRects[index][1] = top + h * c.height / 100;
  contentRects[index][2] = left + w * c.width / 100;
  contentRects[index][3] = left;
}

void CLytRender::GetLabelGeometry(int sheetKind, int label, double scale, double* cellWidth, double* cellHeight,
                                  double* offsetX, double* offsetY) const {
  const double w = paperRect[2] - paperRect[3];
  const double h = paperRect[1] - paperRect[0];
  double cw = w * scale, ch = h * scale, ox = 0, oy = 0;
  if (sheetKind == 1 || sheetKind == 2) {
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    GetAdressSheetAttrIni(sheetKind, &a, &b, &c, &d, &e);
    cw = a / 2100.0 * w * scale;
    ch = b / 2970.0 * h * scale;
    ox = (label % 2 == 0 ? c : d) * w / 2100 * scale;
    oy = e * h / 2970 * scale + (label / 2) * ch;
  }
  if (cellWidth) *cellWidth = cw;
  if (cellHeight) *cellHeight = ch;
  if (offsetX) *offsetX = ox;
  if (offsetY) *offsetY = oy;
}

RECT CLytRender::GetContentDeviceRect(const LytContent* c, int sheetKind, int label, int offsetX, int offsetY,
                                      double scale) const {
  double cw, ch, ox, oy;
  GetLabelGeometry(sheetKind, label, scale, &cw, &ch, &ox, &oy);
  const double left = offsetX + ox + paperRect[3] + cw * c->x / 100;
  const double top = offsetY + oy + paperRect[0] + ch * c->y / 100;
  RECT r;
  r.left = (LONG)left;
  r.top = (LONG)top;
  r.right = (LONG)(left + cw * c->width / 100);
  r.bottom = (LONG)(top + ch * c->height / 100);
  return r;
}

int CLytRender::GetContentFontHeight(const LytContent* c, int sheetKind, int label, double scale) const {
  double cw, ch;
  GetLabelGeometry(sheetKind, label, scale, &cw, &ch, nullptr, nullptr);
  const int size = c->fontSize ? c->fontSize : 100;
  const double extent = c->vertical == 1 ? cw * c->width / 100 : ch * c->height / 100;
  return (int)(size * extent / 100);
}

void CLytRender::RectToContent(LytContent* c, const RECT* r, int sheetKind, int label, int offsetX,
                               int offsetY, double scale) const {
  double cw, ch, ox, oy;
  GetLabelGeometry(sheetKind, label, scale, &cw, &ch, &ox, &oy);
  if (cw == 0 || ch == 0) return;
  c->x = (r->left - ox - offsetX - paperRect[3]) * 100 / cw;
  c->width = (double)(r->right - r->left) * 100 / cw;
  c->y = (r->top - oy - offsetY - paperRect[0]) * 100 / ch;
  c->height = (double)(r->bottom - r->top) * 100 / ch;
}

// ---- Reading layouts -------------------------------------------------------------------------

CString CLytRender::JoinWorkName(const char* summaryFile, const char* pageFile) {
  std::string stem = summaryFile ? summaryFile : "";
  const char* dot = _mbsrchr(stem.c_str(), '.');
  if (dot) stem.resize((size_t)(dot - stem.c_str()));
  return CString(stem + (pageFile ? pageFile : ""));
}

int CLytRender::ReadLayout(int group, int orientation, int page, int docKind, int type, int detail, int flag,
                           int summaryDetail) {
  SaveFreeFrames();
  // Without a layout for the key the page shown keeps its name with its contents, so that
  // the frames typed on it are still kept under that page.
  CString name;
  if (GetLayoutFile(0, &name, group, orientation, page, docKind, type, detail, 1, exOption) != 1) return 0;
  layoutFileName = name;
  if (page == 3 || page == 4) {
    // The free frames of a work-item or detail page belong to its summary page too.
    CString summary;
    GetLayoutFile(0, &summary, group, orientation, 2, docKind, type, summaryDetail, 1, exOption);
    layoutFileName = JoinWorkName(summary, layoutFileName);
  }
  LoadFreeFrames();
  const std::string folder = (const char*)GetLayoutDrv();
  return ReadLayoutFile(folder.c_str(), &contentCount, contents, &sheet, group, orientation, page, docKind, type,
                        detail, exOption, flag);
}

int CLytRender::ReadHyoushiLayout(int group, int portrait, int flag) {
  return ReadLayout(group, portrait == 1 ? 2 : 1, 1, 0, 0, 1, flag, 1);
}
int CLytRender::ReadKagamiLayout(int group, int portrait, int docKind, int type, int detail, int flag) {
  return ReadLayout(group, portrait == 1 ? 2 : 1, 2, docKind, type, detail, flag, detail);
}
int CLytRender::ReadKoumokuLayout(int group, int portrait, int docKind, int type, int detail, int flag) {
  return ReadLayout(group, portrait == 1 ? 2 : 1, 3, docKind, type, detail, flag, detail);
}
int CLytRender::ReadMeisaiLayout(int group, int portrait, int docKind, int type, int, int detail, int flag) {
  return ReadLayout(group, portrait == 1 ? 2 : 1, 4, docKind, type, 1, flag, detail);
}
int CLytRender::ReadJoukenLayout(int group, int portrait, int flag) {
  return ReadLayout(group, portrait == 1 ? 2 : 1, 6, 0, 0, 1, flag, 1);
}
int CLytRender::ReadAdressLayout(int group) { return ReadLayout(group, 2, 5, 0, 0, 1, 0, 1); }
int CLytRender::ReadHagakiLayout(int group, int side) {
  return ReadLayout(group, 2, side == 1 ? 40 : 41, 0, 0, 1, 0, 1);
}
int CLytRender::ReadFuutouLayout(int group, int portrait, int kind, int side) {
  return ReadLayout(group, portrait == 1 ? 2 : 1, GetFuutouLayut(kind, side), 0, 0, 1, 0, 1);
}

int CLytRender::SetWorkLayout(int kind, int variant) {
  // The frames typed on the page before are kept under that page's name, and those of
  // this work page come back, as a reader does.
  SaveFreeFrames();
  if (kind == 1)
    layoutFileName = variant == 1 ? "原価計算1.lyt" : "原価計算2.lyt";
  else
    layoutFileName = "材料集計.lyt";
  LoadFreeFrames();
  return 1;
}

namespace {
// True when the file at path holds, byte for byte, what the text-mode writer would make
// of these frames.
bool WorkFileHolds(const std::string& path, int n, const LytContent* frames) {
  std::string disk;
  if (!plat::ReadWholeFile(path, disk)) return false;
  char* made = nullptr;
  size_t madeSize = 0;
  FILE* t = open_memstream(&made, &madeSize);
  if (!t) return false;
  const bool written = WriteLayoutFileContents(t, n, frames) == 1;
  std::fclose(t);
  const std::string text = written && made ? std::string(made, madeSize) : std::string();
  std::free(made);
  if (text.empty()) return false;
  // The text mode writes "\n" as CR LF.
  std::string want;
  want.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') want += '\r';
    want += c;
  }
  return want == disk;
}
}  // namespace

void CLytRender::SaveFreeFrames() {
  if (keepFreeFrames != 1 || layoutFileName.IsEmpty()) return;
  const std::string folder = (const char*)WorkFolder();
  g_ownFolderMayExist = true;
  CreateDirectory(folder.substr(0, folder.size() - 1).c_str(), nullptr);
  const std::string path = folder + (const char*)layoutFileName;
  const int n = freeFrameCount < 0 ? 0 : freeFrameCount > LYT_MAX_FREE_FRAMES ? LYT_MAX_FREE_FRAMES : freeFrameCount;
  for (int i = 0; i < n; ++i) freeFrames[i].text.Replace("\r\n", "<CE>");
  // Turning the pages saves the same frames again and again: a work file that holds them
  // already is left as it is. Otherwise a work file that cannot be made keeps nothing;
  // it goes through a temporary file so that a failed write never leaves half a file to
  // read back. The work folder is this run's own and cleared when it ends, so the file is
  // not flushed to the disk.
  if (!WorkFileHolds(path, n, freeFrames)) {
    plat::AtomicFile f(path, true);
    if (f.ok() && WriteLayoutFileContents(f.stream(), n, freeFrames) == 1 && f.Close()) f.Publish();
  }
  // The frames stay on the page with their line breaks.
  for (int i = 0; i < n; ++i) freeFrames[i].text.Replace("<CE>", "\r\n");
}

int CLytRender::LoadFreeFrames() {
  if (keepFreeFrames != 1) return 0;
  freeFrameCount = 0;
  if (layoutFileName.IsEmpty()) return 0;
  const std::string path = std::string((const char*)WorkFolder()) + (const char*)layoutFileName;
  FILE* f = plat::fopen(path.c_str(), "r");
  if (!f) return 0;
  const int r = ReadLayoutFileContents(f, &freeFrameCount, freeFrames, LYT_MAX_FREE_FRAMES);
  for (int i = 0; i < freeFrameCount; ++i) freeFrames[i].text.Replace("<CE>", "\r\n");
  fclose(f);
  return r;
}

// ---- Shared helpers ---------------------------------------------------------------------------

COLORREF CLytRender::ContentColour(const LytContent* c) {
  return GetUserColorId(0) == 1 ? (COLORREF)c->colour : RGB(0, 0, 0);
}

void CLytRender::MakeContentFont(LOGFONT* lf, const LytContent* c, int height, int underline) const {
  MakeLogFont(lf, c->fontName.IsEmpty() ? nullptr : (const char*)c->fontName, height, 0, c->weight,
              (BYTE)(c->italic != 0), (BYTE)underline, (BYTE)(c->strikeOut != 0));
}
