// Font enumeration: the machine's families from Qt's font database, with the Japanese
// faces the suite names in front of them.
#include <QFontDatabase>
#include <QStringList>
#include <cstring>
#include <string>
#include <vector>
#include "gdi_impl.h"
#include "plat/cp932.h"

namespace plat::gdi {
namespace {

// Out and clip precisions Windows reports for outline faces.
constexpr BYTE kOutStrokePrecis = 3, kClipStrokePrecis = 2;

// One entry offered to callers. Several entries can share a Qt family: a suite name, the family's
// own name, and an "@" copy of either.
struct Face {
  std::string face;  // Shift-JIS, with "@" for the vertical form
  QString family;    // what Qt knows it by
  bool fixed = false, japanese = false, latin = false, symbol = false, outline = true;
};

std::string Sjis(const QString& s) { return plat::Utf8ToSjis(s.toStdString()); }

// A family name that Shift-JIS holds exactly and that fits a face name.
bool UsableName(const QString& family, std::string* sjis) {
  // Converting back and comparing rejects names that lose or change a character in Shift-JIS. With
  // LF_FACESIZE at 32 the limit is 30 bytes, which leaves room for a leading "@" and the
  // terminator.
  std::string u = family.toStdString();
  *sjis = plat::Utf8ToSjis(u);
  return !sjis->empty() && sjis->size() < LF_FACESIZE - 1 && plat::SjisToUtf8(*sjis) == u;
}

std::vector<Face> AllFaces() {
  // Qt's font database needs a GUI application object, so this has to come before the first query.
  EnsureGuiApp();
  const QStringList families = QFontDatabase::families();
  std::vector<Face> out;
  // Adds the face and, for a Japanese one, its vertical twin directly after it. The twin drops the
  // Latin and symbol flags, so it is reported under SHIFTJIS_CHARSET only.
  auto add = [&](Face f) {
    bool vertical = f.japanese && f.face.size() + 1 < LF_FACESIZE;
    out.push_back(f);
    if (vertical) {
      f.face.insert(0, 1, '@');
      f.latin = f.symbol = false;
      out.push_back(f);
    }
  };
  for (const SuiteFace& s : kSuiteFaces) {
    // A suite face is listed only when the family that draws it is installed. That family is still
    // added under its own name by the loop below.
    if (!families.contains(s.family, Qt::CaseInsensitive)) continue;
    Face f;
    f.face = plat::Utf8ToSjis(s.face);
    f.family = s.family;
    f.fixed = s.fixed;
    f.japanese = f.latin = true;
    add(f);
  }
  for (const QString& family : families) {
    if (QFontDatabase::isPrivateFamily(family)) continue;
    Face f;
    if (!UsableName(family, &f.face)) continue;
    f.family = family;
    const auto systems = QFontDatabase::writingSystems(family);
    f.japanese = systems.contains(QFontDatabase::Japanese);
    f.latin = systems.contains(QFontDatabase::Latin);
    // Symbol counts only for a family with neither Latin nor Japanese, so a text font that also
    // has symbols isn't listed as a symbol font.
    f.symbol = systems.contains(QFontDatabase::Symbol) && !f.latin && !f.japanese;
    f.outline = QFontDatabase::isSmoothlyScalable(family);
    f.fixed = QFontDatabase::isFixedPitch(family);
    // The Japanese families the fixed suite faces draw with count as fixed pitch there.
    for (const SuiteFace& s : kSuiteFaces)
      if (s.fixed && family == s.family) f.fixed = true;
    add(f);
  }
  return out;
}

bool IsPlainStyle(const QString& style) {
  static const QStringList plain{"Regular", "Normal", "Book", "Roman", "Medium"};
  return plain.contains(style, Qt::CaseInsensitive);
}

bool IsSlanted(const QString& family, const QString& style) {
  return QFontDatabase::italic(family, style) || style.contains("Italic", Qt::CaseInsensitive) ||
         style.contains("Oblique", Qt::CaseInsensitive);
}

// The style a family shows itself with when only one is asked for: its plain one.
QString MainStyle(const QString& family) {
  const QStringList styles = QFontDatabase::styles(family);
  for (const QString& s : styles)
    if (IsPlainStyle(s)) return s;
  // No style has a plain name, so take an upright one of normal weight; failing that, the first
  // listed, or "Regular" for a family without styles.
  for (const QString& s : styles)
    if (!IsSlanted(family, s) && QFontDatabase::weight(family, s) == QFont::Normal) return s;
  return styles.isEmpty() ? QString("Regular") : styles.front();
}

// Copies at most cap - 1 bytes so that the terminator fits: a 32-byte field takes up to 31 bytes
// of text. The cut length comes from SjisCutLength because a Shift-JIS character can take two
// bytes.
void CopyCut(BYTE* dst, const std::string& s, size_t cap) {
  size_t n = plat::SjisCutLength(s.c_str(), std::min(s.size(), cap - 1));
  std::memcpy(dst, s.data(), n);
  dst[n] = 0;
}

const char* ScriptName(BYTE charset) {
  switch (charset) {
    case SHIFTJIS_CHARSET: return "日本語";
    case SYMBOL_CHARSET: return "シンボル";
    default: return "欧文";
  }
}

// Value-initialised, so whatever Describe leaves unset, such as the heights and widths, reaches
// the callback as zero.
struct Record {
  ENUMLOGFONTEXA elf{};
  NEWTEXTMETRICEXA ntm{};
  DWORD type = 0;
};

Record Describe(const Face& f, const QString& style, BYTE charset) {
  Record r;
  LOGFONTA& lf = r.elf.elfLogFont;
  int weight = QFontDatabase::weight(f.family, style);
  bool italic = IsSlanted(f.family, style);
  // Qt reports a negative weight for a style it can't find; that becomes FW_NORMAL.
  lf.lfWeight = weight > 0 ? weight : FW_NORMAL;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfCharSet = charset;
  lf.lfOutPrecision = f.outline ? kOutStrokePrecis : (BYTE)OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = f.outline ? kClipStrokePrecis : (BYTE)CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  QString lower = f.family.toLower();
  // Fixed pitch is tested first, so a fixed mincho face is FF_MODERN, not FF_ROMAN.
  BYTE familyBits = f.fixed ? FF_MODERN
                    : lower.contains("mincho") || lower.contains("serif") || lower.contains("roman") ? FF_ROMAN
                                                                                                      : FF_SWISS;
  lf.lfPitchAndFamily = (BYTE)((f.fixed ? FIXED_PITCH : VARIABLE_PITCH) | familyBits);
  CopyCut((BYTE*)lf.lfFaceName, f.face, LF_FACESIZE);
  std::string face = f.face;
  // A plain style leaves the full name equal to the face name; otherwise the style is appended, as
  // in "Name Bold".
  std::string full = IsPlainStyle(style) ? face : face + " " + Sjis(style);
  CopyCut(r.elf.elfFullName, full, LF_FULLFACESIZE);
  CopyCut(r.elf.elfStyle, Sjis(style), LF_FACESIZE);
  CopyCut(r.elf.elfScript, plat::Utf8ToSjis(ScriptName(charset)), LF_FACESIZE);

  NEWTEXTMETRICA& tm = r.ntm.ntmTm;
  tm.tmWeight = lf.lfWeight;
  tm.tmItalic = lf.lfItalic;
  tm.tmCharSet = charset;
  // The fixed-pitch bit of the metrics is set for variable pitch, as there.
  tm.tmPitchAndFamily = (BYTE)((f.fixed ? 0 : TMPF_FIXED_PITCH) | (f.outline ? TMPF_VECTOR | TMPF_TRUETYPE : 0) |
                               familyBits);
  // Bold and italic can be set together. Regular means upright and below FW_BOLD (700), so an
  // upright weight of 600 still counts as regular.
  tm.ntmFlags = (italic ? (DWORD)NTM_ITALIC : 0u) | (lf.lfWeight >= FW_BOLD ? (DWORD)NTM_BOLD : 0u) |
                (!italic && lf.lfWeight < FW_BOLD ? (DWORD)NTM_REGULAR : 0u);
  // Code page bits: 0 for Latin 1, 17 for Japanese, 31 for symbol. They describe the whole face,
  // not the charset of this record: a Japanese face with Latin gives 0x20001 in both its records.
  r.ntm.ntmFontSig.fsCsb[0] = (f.latin ? 0x1u : 0u) | (f.japanese ? 0x20000u : 0u) | (f.symbol ? 0x80000000u : 0u);
  r.type = f.outline ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
  return r;
}

// Japanese wins over Latin, so a face with both is reported as SHIFTJIS_CHARSET when only one set
// is wanted.
BYTE MainCharset(const Face& f) {
  if (f.japanese) return SHIFTJIS_CHARSET;
  if (f.latin) return ANSI_CHARSET;
  if (f.symbol) return SYMBOL_CHARSET;
  return DEFAULT_CHARSET;
}

bool HasCharset(const Face& f, BYTE charset) {
  switch (charset) {
    case SHIFTJIS_CHARSET: return f.japanese;
    case ANSI_CHARSET: return f.latin;
    case SYMBOL_CHARSET: return f.symbol;
    default: return false;
  }
}

// Calls proc for the faces named (all when family is empty), one record per style when a
// family is named, for each character set asked.
int Enumerate(HDC dc, const std::string& family, BYTE charset, FONTENUMPROCA proc, LPARAM data) {
  if (!AsDc(dc) || !proc) return 0;
  const std::string want = plat::SjisFoldAscii(family);
  // Stays 1 when no face matches, so an empty result differs from the 0 given for a bad argument
  // or a stopped enumeration.
  int last = 1;
  for (const Face& f : AllFaces()) {
    if (!family.empty() && plat::SjisFoldAscii(f.face) != want) continue;
    std::vector<BYTE> sets;
    // A Japanese face with Latin yields ANSI and then SHIFTJIS; with two styles and a named family
    // that makes four calls. A face with none of the three sets still gets one record, as
    // DEFAULT_CHARSET.
    if (charset == DEFAULT_CHARSET) {
      for (BYTE s : {ANSI_CHARSET, SHIFTJIS_CHARSET, SYMBOL_CHARSET})
        if (HasCharset(f, s)) sets.push_back(s);
      if (sets.empty()) sets.push_back(MainCharset(f));
    } else if (charset == 0xFF) {  // EnumFontFamilies: the face's own set
      sets.push_back(MainCharset(f));
    } else if (HasCharset(f, charset)) {
      // A face without the requested set leaves sets empty and is passed over by the loops below.
      sets.push_back(charset);
    }
    QStringList styles;
    if (family.empty()) styles.push_back(MainStyle(f.family));
    else styles = QFontDatabase::styles(f.family);
    if (styles.isEmpty()) styles.push_back("Regular");
    for (BYTE s : sets)
      for (const QString& style : styles) {
        // The record lives only for this call, so a callback must copy what it wants to keep. Both
        // pointers address the start of larger structures, ENUMLOGFONTEXA and NEWTEXTMETRICEXA.
        Record r = Describe(f, style, s);
        last = proc(&r.elf.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&r.ntm), r.type, data);
        // A zero from the callback ends the whole enumeration, not just this face.
        if (!last) return 0;
      }
  }
  return last;
}

}  // namespace
}  // namespace plat::gdi

// A null family is treated as an empty one: every face is listed once, in its main style.
int EnumFontFamilies(HDC dc, const char* family, FONTENUMPROCA proc, LPARAM data) {
  return plat::gdi::Enumerate(dc, family ? family : "", 0xFF, proc, data);
}

int EnumFontFamiliesEx(HDC dc, const LOGFONTA* lf, FONTENUMPROCA proc, LPARAM data, DWORD flags) {
  if (!lf || flags != 0) return 0;
  // The length is bounded because lfFaceName may fill its array without a terminator. An empty
  // name lists all faces that have the requested charset.
  std::string family(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE));
  return plat::gdi::Enumerate(dc, family, lf->lfCharSet, proc, data);
}
