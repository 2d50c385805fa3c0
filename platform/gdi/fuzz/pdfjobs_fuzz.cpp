// The user's list of PDF jobs under way, as the next PDF job reads it: an entry that no job
// holds names files that go when they are still the dead job's own. Whatever an entry says,
// a file it does not name by its identity stays.
//
// Inputs name the files of the PDF folder through placeholders: "@F" the folder, "@D" its
// device, "@E" the identity of an empty file there, "@P" that of a file with content.
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "fuzzsupport.h"
#include "plat/appdata.h"
#include "plat/gdi.h"
#include "plat/printers.h"

namespace {

std::string PdfFolder() { return uldra::fuzz::Root() + "/pdf"; }
std::string JobsFolder() { return plat::StateFolderHost() + "/pdfjobs"; }

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t p = 0; (p = text.find(from, p)) != std::string::npos; p += to.size()) text.replace(p, from.size(), to);
  return text;
}

unsigned long long Ino(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 ? (unsigned long long)st.st_ino : 0;
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A PDF job started and given up: the next job's look at the list runs in its start.
void NextJob() {
  HDC dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
  if (!dc) return;
  DOCINFOA di{sizeof di, "next", nullptr, nullptr, 0};
  if (StartDoc(dc, &di) > 0) AbortDoc(dc);
  DeleteDC(dc);
}

// A line of an entry, with a birth time ("<sec> <nsec>") or in the earlier form without
// one (empty birth); the length is that of the path once "@F" is put in (the private
// folders of the fuzzing processes have names of one length).
std::string Line(char kind, const std::string& ino, const std::string& path, const std::string& birth = "") {
  return std::string(1, kind) + " @D " + ino + " " + (birth.empty() ? "" : birth + " ") +
         std::to_string(Replace(path, "@F", PdfFolder()).size()) + ":" + path + "\n";
}

void Seeds(const std::string& dir) {
  const std::string empty = "@F/empty.pdf", full = "@F/full.pdf";
  uldra::fuzz::SaveSeed(dir, "reserved", Line('R', "@E", empty));
  uldra::fuzz::SaveSeed(dir, "reserved-and-temporary", Line('R', "@E", empty) + Line('T', "@P", full));
  uldra::fuzz::SaveSeed(dir, "finished", Line('R', "@P", full));
  uldra::fuzz::SaveSeed(dir, "other-identity", Line('T', "@E", full) + Line('R', "7", empty));
  uldra::fuzz::SaveSeed(dir, "no-birth", Line('R', "@E", empty, "-1 0") + Line('T', "@P", full, "-1 0"));
  uldra::fuzz::SaveSeed(dir, "birth", Line('R', "@E", empty, "1700000000 5") + Line('T', "@P", full, "0 0"));
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = PdfFolder();
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(JobsFolder());
  plat::SetPdfFolder(folder);
  Write(folder + "/empty.pdf", "");
  Write(folder + "/full.pdf", "%PDF-");
  Write(folder + "/user.pdf", "");
  struct stat st{};
  stat(folder.c_str(), &st);
  std::string text(reinterpret_cast<const char*>(data), size);
  text = Replace(text, "@F", folder);
  text = Replace(text, "@D", std::to_string((unsigned long long)st.st_dev));
  text = Replace(text, "@E", std::to_string(Ino(folder + "/empty.pdf")));
  text = Replace(text, "@P", std::to_string(Ino(folder + "/full.pdf")));
  Write(JobsFolder() + "/dead-1", text);
  NextJob();
  // No input names the user's own empty file by its identity.
  if (!std::filesystem::exists(folder + "/user.pdf")) __builtin_trap();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(JobsFolder(), ec)) std::filesystem::remove(e.path(), ec);
  return 0;
}
