// Printer slots PRINTER1..PRINTER10 and the fax-printer lookup.
#include <string>
#include <utility>
#include <vector>

#include "plat/profile.h"
#include "settings_fixture.h"

namespace {

// Runs the printer-slot accessors against settings text that the tests write or read back, and
// against made-up lists of the machine's printers. The slot tests cover the standard flag, the
// driver text and the offset pairs. The last test swaps the provider behind the "devices" section,
// so the fax lookup answers from that list and not from the settings file. A provider set by a
// test would stay in place after it, so TearDown puts an empty list back before the base class
// cleans up.
class PrinterTest : public SettingsTest {
 protected:
  void TearDown() override {
    plat::SetWinIniSectionProvider("devices", [] { return std::vector<std::pair<std::string, std::string>>(); });
    SettingsTest::TearDown();
  }
};

TEST_F(PrinterTest, StandardPrinterSlot) {
  struct Case {
    std::string file;
    int want;
  };
  // Slot -1 asks which slot is the standard one. The lowest flagged slot wins, so 3 beats 7, and 1
  // comes back when none counts, as with STDPRN=2 in slot 5.
  const Case cases[] = {
      {"", 1},
      {"[PRINTER3]\r\nSTDPRN=1\r\n[PRINTER7]\r\nSTDPRN=1\r\n", 3},
      {"[PRINTER1]\r\nSTDPRN=0\r\n[PRINTER9]\r\nSTDPRN=1\r\n", 9},
      {"[PRINTER2]\r\nSTDPRN=10\r\n", 2},   // the text begins with 1
      {"[PRINTER4]\r\nSTDPRN= 1\r\n", 4},   // blanks around a value are not part of it
      {"[PRINTER5]\r\nSTDPRN=2\r\n", 1},
      {"[PRINTER11]\r\nSTDPRN=1\r\n[PRINTER0]\r\nSTDPRN=1\r\n", 1},  // only slots 1..10
  };
  for (const auto& c : cases) {
    PutIni(c.file);
    EXPECT_EQ(GetStdPrnIni(-1), c.want) << c.file;
  }
  // Given a slot number, the same call returns that slot's flag and not a slot number.
  PutIni("[PRINTER6]\r\nSTDPRN=1\r\n");
  EXPECT_EQ(GetStdPrnIni(6), 1);
  EXPECT_EQ(GetStdPrnIni(5), 0);
}

TEST_F(PrinterTest, SlotTextsAndStandardFlag) {
  char b[100];
  EXPECT_STREQ(GetPrnDrvIni(1, b, 0), "(null)");
  const char* text = "PDF,uldra-pdf,PDF:";
  EXPECT_EQ(SetPrnDrvIni(1, text), text);
  SetStdPrnIni(1, 1);
  EXPECT_EQ(Ini(), "[PRINTER1]\r\nDRV=PDF,uldra-pdf,PDF:\r\nSTDPRN=1\r\n");
  EXPECT_STREQ(GetPrnDrvIni(1, b, 0), "PDF,uldra-pdf,PDF:");
  EXPECT_STREQ(GetPrnDrvIni(2, b, 0), "(null)");
  EXPECT_EQ(GetStdPrnIni(-1), 1);
}

TEST_F(PrinterTest, OffsetCorrections) {
  int x = -9, y = -9;
  GetPrnMergeIni(2, &x, &y, 1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  GetPrnMergeIni(2, &x, &y, 2);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);

  SetPrnMergeIni(2, 2, 3, 1);
  EXPECT_EQ(Ini(), "[PRINTER2]\r\nMERGETATEX=2\r\nMERGETATEY=3\r\n");
  SetPrnMergeIni(2, 3, 2, 0);  // any orientation but 1 is landscape
  EXPECT_EQ(Ini(), "[PRINTER2]\r\nMERGETATEX=2\r\nMERGETATEY=3\r\nMERGEYOKOX=3\r\nMERGEYOKOY=2\r\n");
  GetPrnMergeIni(2, &x, &y, 1);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 3);
  GetPrnMergeIni(2, &x, &y, 7);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 2);

  // A present but empty key reads as 0, unlike an absent one, which gives 1.
  PutIni("[PRINTER10]\r\nMERGETATEX=2x\r\nMERGETATEY=\r\n");
  GetPrnMergeIni(10, &x, &y, 1);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 0);
}

TEST_F(PrinterTest, FaxPrinterComesFromTheMachinesPrinters) {
  char b[100] = "junk";
  plat::SetWinIniSectionProvider("devices", [] { return std::vector<std::pair<std::string, std::string>>(); });
  PutIni("[PRINTER1]\r\nDRV=A,B,C\r\n");
  EXPECT_STREQ(GetPrnDrvIni(1, b, 1), "");  // no printers at all

  // The match depends on case, so "microsoft fax" is passed over, and the first of the two
  // remaining candidates wins. The result joins name and value with a comma.
  plat::SetWinIniSectionProvider("devices", [] {
    return std::vector<std::pair<std::string, std::string>>{
        {"PDF", "uldra-pdf,PDF:"}, {"microsoft fax", "winspool,X:"}, {"Microsoft FAX Printer", "winspool,FAX:"},
        {"Microsoft FAX 2", "other,F2:"}};
  });
  EXPECT_STREQ(GetPrnDrvIni(1, b, 1), "Microsoft FAX Printer,winspool,FAX:");

  plat::SetWinIniSectionProvider("devices", [] {
    return std::vector<std::pair<std::string, std::string>>{{"PDF", "uldra-pdf,PDF:"}, {"Laser", "cups,ipp:"}};
  });
  EXPECT_STREQ(GetPrnDrvIni(1, b, 1), "");  // no fax printer
  EXPECT_STREQ(GetPrnDrvIni(1, b, 0), "A,B,C");
}

}  // namespace
