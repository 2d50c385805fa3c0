// The designer's load of a layout file on any bytes: the model takes whatever the read
// gives, recomputes its screen rectangles, snapshots, undoes and writes it back.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "edittarget.h"
#include "fuzzsupport.h"
#include "layoutmodel.h"
#include "plat/files.h"
#include "plat/paths.h"

namespace {
std::string Folder() {
  // Built on the first input only; later inputs write into the same folder. The closing backslash
  // is needed because file names are appended directly.
  static const std::string folder = [] {
    const std::string dir = uldra::fuzz::Root() + "/C/layouts";
    std::filesystem::create_directories(dir);
    return plat::SuitePath(dir.c_str()) + "\\";
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string folder = Folder();
  LayoutKey key;
  key.group = 1;
  key.orientation = 2;
  key.page = PAGE_KAGAMI;
  key.docKind = 1;
  key.type = 1;
  key.detail = 1;
  CString name;
  // The name is made from the same key fields that Load receives, so the bytes lie where the load
  // looks for them.
  GetLayoutFile(0, &name, key.group, key.orientation, key.page, key.docKind, key.type, key.detail, 1, 0);
  plat::WriteWholeFile(folder + name.c_str(), bytes);

  // One model on the heap serves all inputs, so each load works over what the previous input left.
  static std::unique_ptr<LayoutModel> model(new LayoutModel);
  model->SetPaperFrame(10, 20, 610, 860);
  const int r = model->Load(folder.c_str(), key, 0);
  if (r == 0 || r == 1) {
    model->UpdateAllScreenRects();
    model->ClearUndo();
  }
  model->TakeSnapshot();
  // The check keeps an empty layout from giving index -1.
  if (model->count > 0) model->ScreenToPercent(model->count - 1);
  model->Undo();
  LayoutKey other = key;
  // The write-back uses another document kind than the load.
  other.docKind = 2;
  model->Save(folder.c_str(), other, 0);
  return 0;
}
