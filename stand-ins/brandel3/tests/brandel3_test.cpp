// Attached documents: copy, delete and count by base and extension; the word processor
// started from the configured folder with the document as one argument.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "brandel3/brandel3.h"
#include "uldratest/testsupport.h"
#include "tirnel3/testing/installation.h"

class Brandel3Test : public tirnel3::test::InstallationTest {};

TEST_F(Brandel3Test, CopyDeleteAndCountOneDocumentPerExtension) {
  const char* a = "C:\\ULDRA\\DATA\\0307120a1";
  const char* b = "C:\\ULDRA\\DATA\\0307130b1";
  Put(std::string(a) + ".DOC", "doc");
  Put(std::string(b) + ".DOC", "old");
  EXPECT_EQ(DocGetFileCnt(a, ".DOC"), 1);
  EXPECT_EQ(DocGetFileCnt(a, ".WVZ"), 0);
  EXPECT_EQ(DocCopyFile(a, b, ".WVZ"), 0) << "nothing to copy";
  EXPECT_EQ(DocCopyFile(a, b, ".DOC"), 1);
  EXPECT_EQ(Get(std::string(b) + ".DOC"), "doc");
  // A target that cannot be written (a folder in its place) is a failure.
  std::filesystem::create_directories(Host("C:\\ULDRA\\DATA\\x.DOC"));
  EXPECT_EQ(DocCopyFile(a, "C:\\ULDRA\\DATA\\x", ".DOC"), -1);
  EXPECT_EQ(DocDelFile(a, ".DOC"), 1);
  EXPECT_EQ(DocDelFile(a, ".DOC"), 0);
  EXPECT_FALSE(Has(std::string(a) + ".DOC"));
}

TEST_F(Brandel3Test, WordProcessorGetsTheDocumentsHostPath) {
  const std::string record = Host("C:\\record.txt");
  setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\wp\\wordproc"));
  Put("C:\\ULDRA\\DATA\\s.DOC", "doc");
  EXPECT_EQ(ExeWord("C:\\ULDRA\\DATA\\s.DOC", 2), 0) << "no folder configured";
  Put(kIni, std::string(kNamesSystem) + "[SYSTEM]\r\nDOCPATH=C:\\ULDRA\\wp\\\r\n");
  EXPECT_EQ(ExeWord("C:\\ULDRA\\NOFOLDER\\none.DOC", 2), 0) << "no folder to make the document in";
  EXPECT_EQ(ExeWord("C:\\ULDRA\\DATA\\none.DOC", 1), 0) << "the opener needs the file";
  // A document there and a new one: both go to the word processor by host path.
  for (const char* doc : {"C:\\ULDRA\\DATA\\s.DOC", "C:\\ULDRA\\DATA\\new.DOC"}) {
    SCOPED_TRACE(doc);
    std::filesystem::remove(record);
    EXPECT_NE(ExeWord(doc, 2), 0);
    auto rec = plat::test::WaitForChildRecord(record);
    EXPECT_EQ(rec["argc"], "1");
    EXPECT_EQ(std::filesystem::path(rec["argv1"]), std::filesystem::path(Host(doc)));
  }
  // The program name is one name inside the folder.
  Put(kIni, std::string(kNamesSystem) + "[SYSTEM]\r\nDOCPATH=C:\\ULDRA\\wp\\\r\n[brandel3]\r\nWORDPROC=..\\x\r\n");
  EXPECT_EQ(ExeWord("C:\\ULDRA\\DATA\\s.DOC", 2), 0);
  unsetenv("ULDRA_CHILD_RECORD");
}
