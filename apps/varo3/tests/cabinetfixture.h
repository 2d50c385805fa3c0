// A private installation with an empty cabinet: system folder C:\ULDRA\ with its group
// folder and both data folders, the program's cabinet state reset, and every message box
// recorded. Helpers build groups, customers and estimates with the cabinet's own
// operations.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "cabinet/cabinetfile.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"

// A file's bytes as a comparison of two runs of one command takes them: in a drawer file
// the records' marks are cleared, since every run draws new ones at random.
inline std::string WithoutHikMarks(const std::string& name, std::string bytes) {
  const bool drawer = name.size() > 4 && plat::SjisFoldAscii(name.substr(name.size() - 4)) == ".hik";
  if (!drawer || bytes.size() != sizeof(cabinet::HikBlock)) return bytes;
  for (size_t at = offsetof(cabinet::HikRecord, reserved558); at < bytes.size(); at += sizeof(cabinet::HikRecord))
    bytes[at] = bytes[at + 1] = 0;
  return bytes;
}

// The list of the marks each number of a drawer last carried ("<drawer stem>.hkm"): it only
// ever learns marks, a command that fails may leave it knowing more, and it stays when its
// drawer goes. It is no file of a record, and the comparisons of the data leave it out.
inline bool IsFormerMarksList(const std::string& name) {
  return name.size() > 4 && plat::SjisFoldAscii(name.substr(name.size() - 4)) == ".hkm";
}

class CabinetFixture : public tirnel3::test::InstallationTest {
 protected:
  static constexpr const char* kData = "C:\\ULDRA\\data\\";
  static constexpr const char* kMitu = "C:\\ULDRA\\DATA\\見積\\";
  static constexpr const char* kSeik = "C:\\ULDRA\\DATA\\請求\\";

  void SetUp() override {
    InstallationTest::SetUp();
    char buf[256] = {};
    SetSystemDrv(GetPathIni(buf));
    plat::MakeDirs(kData);
    plat::MakeDirs(kMitu);
    plat::MakeDirs(kSeik);
    ResetCabinet();
  }

  CabinetState& S() { return Cabinet(); }

  // Opens year y (loads its group table).
  void OpenYear(int y) {
    S().yearIndex = y;
    LoadGrpTable(y);
  }
  // A new group named name in the first free slot of the open year; returns the slot.
  int AddGroup(const char* name) {
    const int slot = NewGrpRecord(S().yearIndex, name);
    EXPECT_GE(slot, 0);
    return slot;
  }
  // A new customer in shelf slot tanSlot of group slot g; the shelf table is loaded.
  void AddCustomer(int g, int tanSlot, const char* name, int reflect = 0) {
    LoadTanTable(S().yearIndex, g);
    cabinet::TanRecord& r = S().tan.rec[tanSlot];
    std::memset(&r, 0, sizeof r);
    cabinet::PutText(r.name, name);
    cabinet::PutField(r.yubin, "1000001");
    cabinet::PutField(r.ken, "東京都");
    r.reflect = (uint8_t)reflect;
    EXPECT_EQ(SaveTanRecord(S().yearIndex, g, tanSlot), 1);
  }
  // Opens customer slot c of group slot g (shelf and drawer tables of the data kind).
  void OpenCustomer(int g, int c) { OpenCabinetAt(S().yearIndex, g, c); }
  // A new estimate at the top of the open drawer, as the new-estimate screen makes it;
  // returns its stem. Drawings and documents are added when asked.
  std::string AddEstimate(const char* kouji, int drawings = 0, bool docs = false) {
    cabinet::HikRecord rec{};
    cabinet::PutText(rec.kouji, kouji);
    cabinet::PutText(rec.mituNo, std::string("M-") + kouji);
    std::string stem = CreateHikRecordOnTop(nullptr, rec, 1);
    EXPECT_FALSE(stem.empty());
    std::string base = DataFolder(S().dataKind) + stem;
    for (int n = 1; n <= drawings; ++n) Put(base + "-" + std::to_string(n) + ".rzf", "drawing");
    if (docs) {
      Put(base + ".DOC", "doc");
      Put(base + ".WVZ", "wvz");
    }
    return stem;
  }
  // Fills the open customer's drawer of the data kind with count records by hand (no
  // files), number count in slot 0 down to 1, and loads it.
  void FillDrawer(int count) {
    cabinet::HikBlock& b = S().hik;
    std::memset(&b, 0, sizeof b);
    const cabinet::TanRecord& c = S().tan.rec[S().tanSlot];
    int g = S().grp.rec[S().grpSlot].grpNo;
    for (int i = 0; i < count; ++i) {
      cabinet::HikRecord& r = b.rec[i];
      r.flag = 1;
      r.mituIdx = (uint16_t)(count - i);
      char stem[16];
      MakeMituStem(stem, S().yearIndex, g, c.tanNo, r.mituIdx);
      cabinet::PutField(r.stem, stem);
      cabinet::PutText(r.kouji, "k" + std::to_string(r.mituIdx));
    }
    EXPECT_EQ(WriteHikTable(S().yearIndex, S().grpSlot, S().tanSlot), 1);
  }
  std::string DrawerPath(const std::string& stem, int kind) { return HikFilePathOfStem(stem, kind); }
  std::unique_ptr<cabinet::HikBlock> ReadDrawer(const std::string& stem, int kind) {
    auto b = std::make_unique<cabinet::HikBlock>();
    EXPECT_EQ(cabinet::ReadHikBlock(DrawerPath(stem, kind).c_str(), b.get()), cabinet::kRead) << stem;
    return b;
  }

  // Every file under the data folder by its path there, with its bytes; the lists of former
  // marks only when asked.
  std::map<std::string, std::string> DataFiles(bool withMarksLists = false) {
    std::map<std::string, std::string> s;
    const std::filesystem::path root = Host(kData);
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (!e.is_regular_file() || (!withMarksLists && IsFormerMarksList(e.path().filename().string()))) continue;
      std::ifstream f(e.path(), std::ios::binary);
      std::string bytes(static_cast<size_t>(e.file_size()), '\0');
      f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      bytes.resize(static_cast<size_t>(f.gcount()));
      // Worked out from the names alone: resolving links on disk per file is slow.
      s[e.path().lexically_relative(root).string()] = std::move(bytes);
    }
    return s;
  }

  plat::MessageBoxScript boxes_;
};
