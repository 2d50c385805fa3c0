// What the CAD stand-in does apart from its window: its folder, the hand-shake files and
// the totals of its drawings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plat/gdi.h"
#include "trazel3/trazel3.h"

struct QorvDbHandle;

// The CAD folder (suite path, ending with a backslash): the folder of the program as it
// was started (argv0, a host path), so that a link to the program in a CAD folder works.
std::string CadMainFolder(const char* argv0);
// First line of a text file ("" when missing), line end cut.
std::string FirstLine(const std::string& suitePath);
// The code of "SETTEI\to_cad.atr"; 0 when missing.
int ReadCadCode(const std::string& cadFolder);
// "SETTEI\from_cad.atr": the arguments, the code read and the first lines of CadWindow.mnu
// and CmdPanel.def. 1 written.
int WriteFromCad(const std::string& cadFolder, const std::vector<std::string>& args, int code);

// Loads a drawing (".otcf": RZU, else RZX) into a zeroed handle; 1 read.
int LoadCadDrawing(const char* path, QorvDbHandle* h);
// Adds a drawing's counted materials to lines: a figure instance whose tag string is
// "code,name,規格,unit" counts 1, a line with such a tag its length in metres at the
// drawing's scale; materials of one code add up in the order first met.
void AddDrawingTotals(QorvDbHandle* h, std::vector<ShuukeiLine>* lines);
// The totals of the drawings into the totals file, under the trade of the code (3..7; any
// other code keeps 3). 1 written.
int WriteCadTotals(const std::string& cadFolder, int code, const std::vector<std::string>& drawings);
// Draws a loaded drawing through the renderer, its paper fitted and centred in r.
void DrawFitted(HDC dc, QorvDbHandle* h, const RECT& r);
// Draws the part (x1, y1)-(x2, y2) of the drawing fitted and centred in r; 1 drawn.
int DrawPart(HDC dc, QorvDbHandle* h, const RECT& r, double x1, double y1, double x2, double y2);
// Draws the view of a drawing: its paper fitted in r, or the part (x1, y1, x2, y2) when
// part is given, and the elements of overlay (null for none) over it at the same place.
void DrawView(HDC dc, QorvDbHandle* h, QorvDbHandle* overlay, const RECT& r, const double* part);
// Draws the elements of h that the handles name (their QorvRef) in one colour, where DrawView
// shows them.
void DrawInColour(HDC dc, QorvDbHandle* h, const RECT& r, const double* part, const std::vector<int32_t>& elements,
                  COLORREF colour);
// The centre (cx, cy) and scale s with which DrawView shows the drawing in r: a point (x, y)
// of the drawing lies at (r centre x + (x - cx) s, r centre y - (y - cy) s).
void ViewTransform(QorvDbHandle* h, const RECT& r, const double* part, double* cx, double* cy, double* s);
// Draws the part as a bilevel raster: what is drawn black, the rest white; 1 drawn.
int DrawPartBilevel(HDC dc, QorvDbHandle* h, const RECT& r, double x1, double y1, double x2, double y2);
// Renders the paper into bits of one bit per pixel (rows of stride bytes, the high bit
// the leftmost pixel), set where something is drawn; 1 rendered.
int RenderPaperBits(QorvDbHandle* h, int width, int height, uint8_t* bits, size_t stride);

// What the CAD program leaves after a crash: a backup of the drawing being edited
// ("temp\<name>.bak" of the CAD folder, its title "復旧"), the backup list
// "temp\backupfile.inf" (the drawing's path, then the backup's) and the crash flag
// "bErrDown" = 1 in the user's registry key of the CAD folder. 1 when all were written.
int LeaveCrashState(const std::string& cadFolder, const std::string& drawing);
