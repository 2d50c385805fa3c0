// The drawing templates, made through the drawing writer.
#include "cadlink/cadtemplates.h"

#include <memory>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "plat/files.h"

namespace {
// Short and long side of A0-A6 and of B0-B6 (the Japanese B series).
const double kSides[2][7][2] = {
    {{841, 1189}, {594, 841}, {420, 594}, {297, 420}, {210, 297}, {148, 210}, {105, 148}},
    {{1030, 1456}, {728, 1030}, {515, 728}, {364, 515}, {257, 364}, {182, 257}, {128, 182}}};
}  // namespace

// A digit outside 0 to 6 returns the default CadPaper, which also keeps the table index in range.
// For series A, portrait, digit 4 the result is 210 wide, 297 high and code 0x10 + 4 + 0x8000 =
// 0x8014; landscape swaps the sides and leaves out the 0x8000.
CadPaper CadTemplatePaper(int seriesB, int portrait, int digit) {
  CadPaper p;
  if (digit < 0 || digit > 6) return p;
  const double* s = kSides[seriesB ? 1 : 0][digit];
  p.width = portrait ? s[0] : s[1];
  p.height = portrait ? s[1] : s[0];
  p.code = (seriesB ? 0x20 : 0x10) + digit + (portrait ? 0x8000 : 0);
  return p;
}

// Returns how many files were saved: 2 extensions x 2 series x 2 orientations x 7 sizes = 56 when
// all succeed, and 0 when the folder cannot be made. A paper that fails is skipped and the rest
// are still tried, so a smaller count means an incomplete set.
int WriteCadTemplates(const char* folder) {
  std::string dir = folder ? folder : "";
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  if (!plat::MakeDirs(dir)) return 0;
  int written = 0;
  for (const char* ext : {"rzf", "tcf"})
    for (int b = 0; b < 2; ++b)
      for (int portrait = 0; portrait < 2; ++portrait)
        for (int d = 0; d < 7; ++d) {
          const CadPaper paper = CadTemplatePaper(b, portrait, d);
          auto h = std::make_unique<QorvDbHandle>();
          if (!QorvCreateDB(h.get())) continue;
          QorvDbInfo* info = QorvGetDbInfoPtr(0, h.get());
          info->paperWidth = info->areaWidth = paper.width;
          info->paperHeight = info->areaHeight = paper.height;
          // Portrait codes do not fit a positive int16_t: 0x8014 is stored as a negative number
          // with the same bits, so a reader has to cast to uint16_t before comparing.
          info->paperCode = (int16_t)paper.code;
          info->scale = 1;
          std::string name = dir + (b ? "B" : "A") + (portrait ? "縦" : "横") + (char)('0' + d) + "." + ext;
          int32_t status = 0;
          if (QorvSaveFileOfRZX(name.c_str(), h.get(), &status) == 1) ++written;
          QorvDeleteDB(h.get());
        }
  return written;
}
