// Fixture installations and updates for the updater's tests: an installation laid out as
// ./run prepares one (C:\ULDRA\start with the settings file and the menu file, the system
// folder C:\ULDRA\ with BMP\LAYER2L.BMP and the programs' folders), and an update folder
// E:\UPD\ with info.txt, archives and plain files.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lzh_archive.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "uldratest/testsupport.h"
#include "updateinfo.h"
#include "updaterun.h"

class UpdateFixture : public ::testing::Test {
 protected:
  static constexpr const char* kDest = "C:\\ULDRA\\start";
  static constexpr const char* kSrc = "E:\\UPD\\";

  void SetUp() override {
    suite_ = std::make_unique<plat::test::TempSuite>();
    plat::SetDrive('E', suite_->root() + "/E");
    plat::MakeDirs("E:\\UPD");
    boxes_ = std::make_unique<plat::MessageBoxScript>();
  }
  void TearDown() override {
    boxes_.reset();
    suite_.reset();
  }
  void Put(const std::string& path, const std::string& bytes) { suite_->Write(path, bytes); }
  std::string Get(const std::string& path) { return suite_->Read(path); }
  bool Has(const std::string& path) { return suite_->Exists(path); }

  // The installation: settings file `ini` with `text` in the launcher's folder, and the
  // markers asked for.
  void Install(const std::string& ini = "pirsel1.ini", const std::string& text = "[SYSTEM]\r\nTITLE=積算 8.0S\r\n",
               bool menu = true, bool formater = false, bool bmp = true) {
    Put(std::string(kDest) + "\\" + ini, text);
    if (menu) Put(std::string(kDest) + "\\zb2menu.ini", "");
    if (formater) Put("C:\\ULDRA\\formater\\formater", "program");
    if (bmp) Put("C:\\ULDRA\\BMP\\LAYER2L.BMP", "BM");
    Put("C:\\ULDRA\\start\\start", "old start");
    Put("C:\\ULDRA\\start\\bmp\\new.bmp", "old picture");
  }
  // An LZH archive of the members (name -> bytes), made by the archive writer.
  static std::string Archive(const std::map<std::string, std::string>& members) {
    std::string a;
    for (auto& [name, bytes] : members) unlha::AppendMember(a, name, bytes, 1700000000);
    unlha::FinishArchive(a);
    return a;
  }
  // info.txt: the fixed lines given by number (others empty) and the archive lines.
  void Info(std::map<int, std::string> fixed, const std::vector<std::string>& archives) {
    std::string t;
    for (int n = 1; n <= 42; ++n) t += fixed[n] + "\r\n";
    for (const std::string& a : archives) t += a + "\r\n";
    Put(std::string(kSrc) + "info.txt", t);
  }
  // The standard update: a START archive per kind, a plain file into start\bmp\.
  void StandardUpdate(std::map<int, std::string> fixed = {}) {
    if (!fixed.count(19)) fixed[19] = "pirsel1.ini";
    if (!fixed.count(28)) fixed[28] = "積算";
    for (const char* kind : {"START0", "START1", "START3", "START99"})
      Put(std::string(kSrc) + kind + ".lzh", Archive({{"start", std::string("new start ") + kind}, {"readme.txt", "notes"}}));
    Put(std::string(kSrc) + "NEW.BMP", "new picture");
    Info(fixed, {"1,1,START,", "1,0,NEW.BMP,bmp\\"});
  }
  int Run(std::string dest = kDest) {
    info_ = UpdateInfo();
    ReadInfoTxt(kSrc, info_);
    run_ = UpdateRun();
    run_.source = source_;
    run_.destination = dest;
    run_.info = &info_;
    return RunUpdate(run_);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : boxes_->boxes()) t.push_back(b.text);
    return t;
  }
  std::string Ini(const char* key, const std::string& file = "C:\\ULDRA\\start\\pirsel1.ini") {
    char buf[512] = {};
    GetPrivateProfileString("SYSTEM", key, "", buf, sizeof buf, file.c_str());
    return buf;
  }
  // Every file under a folder, by relative path, with its bytes.
  std::map<std::string, std::string> Tree(const std::string& folder) {
    std::map<std::string, std::string> out;
    Walk(folder, "", out);
    return out;
  }
  void Walk(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& out) {
    for (const plat::FileInfo& f : plat::ListFiles(folder + "\\*")) {
      if (f.isDir)
        Walk(folder + "\\" + f.name, prefix + f.name + "\\", out);
      else
        out[prefix + f.name] = Get(folder + "\\" + f.name);
    }
  }

  std::unique_ptr<plat::test::TempSuite> suite_;
  std::unique_ptr<plat::MessageBoxScript> boxes_;
  std::string source_ = kSrc;
  UpdateInfo info_;
  UpdateRun run_;
};
