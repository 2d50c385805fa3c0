// The fixed group of code 2000 (the rack symbols), in a process of its own: the symbol
// library's group table is read once per process.
#include <gtest/gtest.h>

#include "ostrel3/rzfsymbol.h"
#include "tirnel3/testing/installation.h"

namespace {

class RzfSymbolRackTest : public tirnel3::test::InstallationTest {};

TEST_F(RzfSymbolRackTest, CodeTwoThousandWithoutAGroupOfItsOwn) {
  Put("C:\\ULDRA\\DENKID\\symbl.ini", "[SYSTEM]\r\nSC2=G1\r\n[G1]\r\nDIR=light\\\r\nDEFCODE=1001\r\n");
  EXPECT_STREQ(GetVeskoRzfSymPath("C:\\ULDRA\\", "2000rack1.otcf"), "C:\\ULDRA\\DENKID\\rack\\");
  EXPECT_STREQ(GetVeskoRzfSymPath("C:\\ULDRA\\", "1001lamp.otcf"), "C:\\ULDRA\\DENKID\\light\\");
  // The empty first slot is a group without a folder name or code.
  EXPECT_STREQ(GetVeskoRzfSymPath("C:\\ULDRA\\", "0000x.otcf"), "C:\\ULDRA\\DENKID\\");
  EXPECT_STREQ(GetVeskoRzfSymPath("C:\\ULDRA\\", "9999x.otcf"), "");
}

}  // namespace
