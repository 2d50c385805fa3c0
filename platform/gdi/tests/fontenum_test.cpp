// Font enumeration: the machine's families and the suite's Japanese faces, in the
// records a font list is made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "plat/cp932.h"
#include "plat/gdi.h"

namespace {

// Runs the font enumeration calls against the display and checks the records they hand back. Each
// test passes Collect as the callback and a Collector's address as the LPARAM; Collect copies the
// records into Seen values, so they can be examined once the call has returned. A Collector's
// settings must be in place before the call, since Collect reads them for each record. Names
// arrive as CP932 bytes, and Face and Full turn them into UTF-8 to match the literals here.
struct Seen {
  ENUMLOGFONTEXA elf;
  NEWTEXTMETRICEXA ntm;
  DWORD type;
  std::string Face() const { return plat::SjisToUtf8(elf.elfLogFont.lfFaceName); }
  std::string Full() const { return plat::SjisToUtf8((const char*)elf.elfFullName); }
};

struct Collector {
  std::vector<Seen> seen;
  // Set only for EnumFontFamiliesEx, whose records go on to elfScript; otherwise that field stays
  // zero.
  bool extended = false;
  // Negative never stops; 2 lets the first record through (1 < 2) and makes Collect return 0 on
  // the second.
  int stopAfter = -1;
};

int Collect(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM data) {
  auto* c = reinterpret_cast<Collector*>(data);
  Seen s{};
  // lf points at the head of a larger record. ENUMLOGFONTEXA starts with the fields of
  // ENUMLOGFONTA, so either size fits elf, but the longer copy needs an extended enumeration.
  std::memcpy(&s.elf, lf, c->extended ? sizeof(ENUMLOGFONTEXA) : sizeof(ENUMLOGFONTA));
  std::memcpy(&s.ntm, tm, sizeof(NEWTEXTMETRICEXA));
  s.type = type;
  c->seen.push_back(s);
  return c->stopAfter < 0 || (int)c->seen.size() < c->stopAfter;
}

struct FontEnum : ::testing::Test {
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ~FontEnum() override { DeleteDC(dc); }
  // A null family asks for one record per face. A repeated face fails the emplace and is reported,
  // while the first record stays in the map.
  std::map<std::string, Seen> Families() {
    Collector c;
    EXPECT_EQ(EnumFontFamilies(dc, nullptr, Collect, (LPARAM)&c), 1);
    std::map<std::string, Seen> byFace;
    for (const Seen& s : c.seen) {
      EXPECT_TRUE(byFace.emplace(s.Face(), s).second) << "listed twice: " << s.Face();
      // The name and its terminator must fit the 32 bytes, or strlen would run on into
      // elfFullName.
      EXPECT_LT(std::strlen(s.elf.elfLogFont.lfFaceName), (size_t)LF_FACESIZE);
    }
    return byFace;
  }
};

TEST_F(FontEnum, FamiliesHoldTheSuiteFacesAndTheMachinesFonts) {
  auto fam = Families();
  ASSERT_GT(fam.size(), 8u);
  struct Want {
    const char* face;
    BYTE pitch;
    BYTE charset;
  };
  const Want wants[] = {
      {"ＭＳ ゴシック", FIXED_PITCH, SHIFTJIS_CHARSET},   {"@ＭＳ ゴシック", FIXED_PITCH, SHIFTJIS_CHARSET},
      {"ＭＳ Ｐゴシック", VARIABLE_PITCH, SHIFTJIS_CHARSET}, {"ＭＳ 明朝", FIXED_PITCH, SHIFTJIS_CHARSET},
      {"@ＭＳ Ｐ明朝", VARIABLE_PITCH, SHIFTJIS_CHARSET},  {"IPAGothic", FIXED_PITCH, SHIFTJIS_CHARSET},
      {"IPAPMincho", VARIABLE_PITCH, SHIFTJIS_CHARSET},    {"DejaVu Sans", VARIABLE_PITCH, ANSI_CHARSET},
      {"DejaVu Sans Mono", FIXED_PITCH, ANSI_CHARSET},
  };
  for (const Want& w : wants) {
    auto it = fam.find(w.face);
    ASSERT_NE(it, fam.end()) << w.face;
    const Seen& s = it->second;
    EXPECT_EQ(s.type, TRUETYPE_FONTTYPE) << w.face;
    EXPECT_EQ(s.elf.elfLogFont.lfPitchAndFamily & 3, w.pitch) << w.face;
    EXPECT_EQ(s.elf.elfLogFont.lfCharSet, w.charset) << w.face;
    EXPECT_EQ(s.Full(), w.face);  // the plain style: the full name is the face
    // The bit's sense is the reverse of its name: TMPF_FIXED_PITCH is set for variable pitch.
    EXPECT_EQ(s.ntm.ntmTm.tmPitchAndFamily & TMPF_FIXED_PITCH, w.pitch == FIXED_PITCH ? 0 : 1) << w.face;
  }
  EXPECT_EQ(fam.count("@DejaVu Sans"), 0u);  // no vertical form without Japanese
  EXPECT_EQ(fam.count("MS Gothic"), 0u);     // aliases are not faces of their own
  // The full name sits where a font list reads it: byte 60 of the record.
  const Seen& g = fam.at("ＭＳ ゴシック");
  // LOGFONTA has 28 bytes of numbers, then the 32-byte face name: 60.
  EXPECT_EQ(plat::SjisToUtf8(reinterpret_cast<const char*>(&g.elf) + 60), "ＭＳ ゴシック");

  // A listed face draws with the family it stands for.
  LOGFONTA lf = g.elf.elfLogFont;
  lf.lfHeight = -20;
  HFONT f = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(dc, f);
  SIZE one{}, two{};
  GetTextExtentPoint32(dc, "A", 1, &one);
  // The count is in bytes: these two are one CP932 character.
  GetTextExtentPoint32(dc, "\x82\xa0", 2, &two);
  EXPECT_EQ(two.cx, 2 * one.cx);  // fixed pitch: a full-width character is two half-widths
  SelectObject(dc, old);
  DeleteObject(f);
}

TEST_F(FontEnum, ANamedFamilyGivesEveryStyleAndTheCallbackCanStop) {
  Collector c;
  EXPECT_EQ(EnumFontFamilies(dc, "dejavu SANS", Collect, (LPARAM)&c), 1);
  ASSERT_GE(c.seen.size(), 2u);
  bool bold = false;
  for (const Seen& s : c.seen) {
    EXPECT_EQ(s.Face(), "DejaVu Sans");
    std::string style = (const char*)s.elf.elfStyle;
    if (style == "Bold Oblique") {
      EXPECT_TRUE(s.elf.elfLogFont.lfItalic);
    }
    if (style == "Bold") {
      EXPECT_EQ(s.elf.elfLogFont.lfWeight, FW_BOLD);
      EXPECT_FALSE(s.elf.elfLogFont.lfItalic);
      bold = true;
      EXPECT_EQ(s.Full(), "DejaVu Sans Bold");
      EXPECT_EQ(s.ntm.ntmTm.ntmFlags & NTM_BOLD, (DWORD)NTM_BOLD);
    }
  }
  // The checks in the loop run only if a bold style turns up, so its absence must fail here.
  EXPECT_TRUE(bold);

  Collector none;
  // No match still returns 1; 0 is left for a stopped or refused enumeration.
  EXPECT_EQ(EnumFontFamilies(dc, "no such family", Collect, (LPARAM)&none), 1);
  EXPECT_TRUE(none.seen.empty());

  Collector stop;
  stop.stopAfter = 2;
  EXPECT_EQ(EnumFontFamilies(dc, nullptr, Collect, (LPARAM)&stop), 0);
  EXPECT_EQ(stop.seen.size(), 2u);

  EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, Collect, (LPARAM)&none), 0);
  EXPECT_TRUE(none.seen.empty());
}

TEST_F(FontEnum, CharacterSetsOfTheExtendedEnumeration) {
  // The empty face name asks for all faces, narrowed by character set alone.
  LOGFONTA lf{};
  lf.lfCharSet = SHIFTJIS_CHARSET;
  Collector sj;
  sj.extended = true;
  EXPECT_EQ(EnumFontFamiliesEx(dc, &lf, Collect, (LPARAM)&sj, 0), 1);
  ASSERT_FALSE(sj.seen.empty());
  bool gothic = false;
  for (const Seen& s : sj.seen) {
    EXPECT_EQ(s.elf.elfLogFont.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(plat::SjisToUtf8((const char*)s.elf.elfScript), "日本語");
    // rfind from position 0 yields 0 only when the name starts with the prefix.
    EXPECT_NE(s.Face().rfind("DejaVu", 0), 0u) << s.Face();
    gothic |= s.Face() == "ＭＳ ゴシック";
  }
  EXPECT_TRUE(gothic);

  // Every set a face has: the Japanese faces have both.
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(lf.lfFaceName, plat::Utf8ToSjis("ＭＳ ゴシック").c_str());
  Collector both;
  both.extended = true;
  EnumFontFamiliesEx(dc, &lf, Collect, (LPARAM)&both, 0);
  std::vector<int> sets;
  for (const Seen& s : both.seen) sets.push_back(s.elf.elfLogFont.lfCharSet);
  EXPECT_NE(std::find(sets.begin(), sets.end(), ANSI_CHARSET), sets.end());
  EXPECT_NE(std::find(sets.begin(), sets.end(), SHIFTJIS_CHARSET), sets.end());

  Collector bad;
  // Nonzero flags, like a null LOGFONT, are refused before the callback runs.
  EXPECT_EQ(EnumFontFamiliesEx(dc, &lf, Collect, (LPARAM)&bad, 1), 0);
  EXPECT_EQ(EnumFontFamiliesEx(dc, nullptr, Collect, (LPARAM)&bad, 0), 0);
  EXPECT_TRUE(bad.seen.empty());
}

}  // namespace
