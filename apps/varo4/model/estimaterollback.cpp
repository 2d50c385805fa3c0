/*
 * Holds a copy of an estimate's five sheet files, its sheets in memory and its level, block and
 * undo positions, and writes them back on PutBack. The constructor takes the copy and names the
 * document in t_held; the destructor only gives t_held its former value, so a command that
 * succeeds restores nothing.
 */
#include "estimaterollback.h"

#include <cstring>

#include "plat/files.h"
#include "varo4doc.h"

namespace {
const char* const kSheetExts[5] = {".dt1", ".dt2", ".dt3", ".loc1", ".loc2"};

void Keep(std::unique_ptr<SheetBlock>& to, const SheetBlock* from) {
  if (!from) return;
  to = std::make_unique<SheetBlock>();
  std::memcpy(to.get(), from, sizeof(SheetBlock));
}

// Copies into the block already there, so pointers to it stay valid.
void Restore(SheetBlock* to, const std::unique_ptr<SheetBlock>& from) {
  if (to && from) std::memcpy(to, from.get(), sizeof(SheetBlock));
}

thread_local const CVaro4Doc* t_held = nullptr;
}  // namespace

EstimateRollback::EstimateRollback(CVaro4Doc* doc)
    : doc_(doc),
      outer_(t_held),
      level_(doc->m_level),
      block_(doc->m_curBlock),
      parentBlock_(doc->m_parentBlock),
      undoCount_(doc->m_undoCount),
      undoPos_(doc->m_undoPos),
      undoFloor_(doc->m_undoFloor) {
  if (outer_ == doc) return;
  const std::string base = doc->BasePath();
  files_.reserve(5);
  for (const char* ext : kSheetExts) {
    File f;
    f.path = base + ext;
    f.existed = plat::FileExists(f.path);
    if (f.existed && !plat::ReadWholeFile(f.path, f.bytes)) throw EstimateUnreadable();
    files_.push_back(std::move(f));
  }
  Keep(cur_, doc->m_cur);
  Keep(parent_, doc->m_parent);
  Keep(spare_, doc->m_spare);
  // Set last: when a read or copy above throws, the destructor does not run, and t_held would go
  // on naming doc.
  t_held = doc;
}

EstimateRollback::~EstimateRollback() {
  if (outer_ != doc_) t_held = outer_;
}

void EstimateRollback::PutBack() {
  if (outer_ == doc_) return;
  for (const File& f : files_) {
    if (f.existed) plat::WriteWholeFile(f.path, f.bytes);
    else if (plat::FileExists(f.path)) DeleteFile(f.path.c_str());
  }
  Restore(doc_->m_cur, cur_);
  Restore(doc_->m_parent, parent_);
  Restore(doc_->m_spare, spare_);
  doc_->m_level = level_;
  doc_->m_curBlock = block_;
  doc_->m_parentBlock = parentBlock_;
  doc_->m_undoCount = undoCount_;
  doc_->m_undoPos = undoPos_;
  doc_->m_undoFloor = undoFloor_;
}
