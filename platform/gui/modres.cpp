// Resource sets by module and language, and dialogs run by a dialog procedure.
#include "plat/modres.h"

#include <strings.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/window.h"

// Gives registered resource sets module handles, finds string blocks and dialog templates in them
// by exact language, and runs dialogs through a plain procedure. FindResourceEx records each hit
// as an entry of its module, LoadResource returns the data pointer held by that entry, and
// LockResource passes the pointer on unchanged. The module list is shared and guarded by one
// mutex. A set has to be registered before it can be searched, and unregistering it ends its
// entries.
struct PlatResInfo {
  HMODULE module;
  int kind;                    // 5 dialog, 6 string block
  WORD lang;
  const void* data;
  DWORD size;
};

namespace plat {
namespace {
// Module handles start here and step by 0x10000, like load addresses, all below 2^31.
constexpr uintptr_t kFirstModule = 0x10000000, kModuleStep = 0x10000;

// Entries point into the values of blocks, and an HRSRC points into infos. Both containers keep
// their elements in place when they grow, so a change of container must keep that property.
struct Module {
  const ModuleResourceSet* set;
  HMODULE handle;
  // Built on first use: string blocks by (language, block number) and the found entries.
  std::map<std::pair<WORD, UINT>, StringBlock> blocks;
  std::deque<PlatResInfo> infos;   // stable addresses for the HRSRC values
};

std::mutex g_mu;
std::vector<std::unique_ptr<Module>> g_modules;
uintptr_t g_next = kFirstModule;

// The caller holds g_mu, and the result is good only while it does, since unregistering frees the
// Module.
Module* ByHandle(HMODULE h) {
  for (auto& m : g_modules)
    if (m->handle == h) return m.get();
  return nullptr;
}

// "Rulmet_LIB.DLL" and "rulmet_lib" name the same module.
std::string Stem(const char* name) {
  std::string s = name ? name : "";
  const size_t slash = s.find_last_of("\\/");
  if (slash != std::string::npos) s = s.substr(slash + 1);
  // A name that is nothing but ".dll" stays whole, so the stem does not become empty. Case is kept
  // here, and GetModuleHandle compares without it.
  if (s.size() > 4 && strcasecmp(s.c_str() + s.size() - 4, ".dll") == 0) s.resize(s.size() - 4);
  return s;
}

// Finding the same resource again returns the same entry, so repeated lookups neither grow the
// deque nor give differing handles.
HRSRC Info(Module* m, int kind, WORD lang, const void* data, DWORD size) {
  for (PlatResInfo& i : m->infos)
    if (i.kind == kind && i.data == data && i.lang == lang) return &i;
  m->infos.push_back(PlatResInfo{m->handle, kind, lang, data, size});
  return &m->infos.back();
}
}  // namespace

HMODULE RegisterModuleResources(const ModuleResourceSet* set) {
  if (!set) return nullptr;
  std::lock_guard<std::mutex> lock(g_mu);
  // A set is known by its address. Registering it again returns the first handle and is not
  // counted, so a single unregister removes it.
  for (auto& m : g_modules)
    if (m->set == set) return m->handle;
  auto m = std::make_unique<Module>();
  m->set = set;
  m->handle = (HMODULE)g_next;
  g_next += kModuleStep;
  if (g_next >= 0x7FFF0000u) g_next = kFirstModule;
  HMODULE h = m->handle;
  g_modules.push_back(std::move(m));
  return h;
}

// Frees the module with its string blocks and entries, so HRSRC values and string block pointers
// obtained from it end here. An unknown set changes nothing.
void UnregisterModuleResources(const ModuleResourceSet* set) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_modules.erase(std::remove_if(g_modules.begin(), g_modules.end(),
                                 [set](const std::unique_ptr<Module>& m) { return m->set == set; }),
                  g_modules.end());
}

}  // namespace plat

using namespace plat;

HMODULE GetModuleHandle(const char* name) {
  if (!name) return AfxGetInstanceHandle();
  const std::string want = Stem(name);
  std::lock_guard<std::mutex> lock(g_mu);
  for (auto& m : g_modules)
    if (strcasecmp(Stem(m->set->name).c_str(), want.c_str()) == 0) return m->handle;
  return nullptr;
}

HRSRC FindResourceEx(HMODULE module, const char* type, const char* name, WORD language) {
  std::lock_guard<std::mutex> lock(g_mu);
  Module* m = ByHandle(module);
  if (!m || !name) return nullptr;
  const ModuleResourceSet& s = *m->set;
  if (type == RT_STRING) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    const UINT block = (UINT)(uintptr_t)name;
    if (block == 0) return nullptr;
    // Block numbers start at 1 and cover 16 ids each: block 7 starts at id 96, so string 100 sits
    // in slot 4.
    const UINT first = (block - 1) * 16;
    StringBlock b{};
    bool any = false;
    for (int i = 0; i < s.stringCount; ++i) {
      const LangString& e = s.strings[i];
      if (e.lang == language && e.id >= first && e.id < first + 16) b.text[e.id - first] = e.text, any = true;
    }
    if (!any) return nullptr;
    StringBlock& kept = m->blocks[{language, block}];
    // The map slot keeps its address, so refilling it on a repeated find leads Info to the same
    // entry.
    kept = b;
    return Info(m, 6, language, &kept, (DWORD)sizeof kept);
  }
  if (type == RT_DIALOG) {
    for (int i = 0; i < s.dialogCount; ++i) {
      const LangDialog& d = s.dialogs[i];
      if (d.lang != language || !d.dialog) continue;
      // A numeric name matches only dialogs without a text name; a text name is compared without
      // regard to case.
      const bool hit = IS_INTRESOURCE(name) ? (!d.name && d.dialog->id == (int)(uintptr_t)name)
                                            : (d.name && strcasecmp(d.name, name) == 0);
      if (hit) return Info(m, 5, language, d.dialog, (DWORD)sizeof(DialogTemplate));
    }
  }
  return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  if (!resource) return nullptr;
  std::lock_guard<std::mutex> lock(g_mu);
  Module* m = ByHandle(module);
  if (!m || resource->module != module) return nullptr;
  for (const PlatResInfo& i : m->infos)
    if (&i == resource) return (HGLOBAL)const_cast<void*>(i.data);
  return nullptr;
}

void* LockResource(HGLOBAL loaded) { return (void*)loaded; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  if (!resource || resource->module != module) return 0;
  return resource->size;
}

// ---- dialogs run by a procedure ----------------------------------------------------------------
namespace {
// The template is registered ahead of the program's own while the dialog lives, so that
// the dialog layer builds it by its id.
class ProcDialog : public CDialog {
 public:
  ProcDialog(const DialogTemplate* t, CWnd* owner, DLGPROC proc, LPARAM init, bool modeless)
      : CDialog((UINT)t->id, owner), proc_(proc), init_(init), modeless_(modeless) {
    set_.dialogs = t;
    set_.dialogCount = 1;
    // The layer gets the address of a member, so the object must stay where it is until the
    // destructor unregisters it.
    RegisterResourcesFirst(&set_);
  }
  ~ProcDialog() override { UnregisterResources(&set_); }

  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    // The caller's init value replaces the message's own lParam, and CDialog does not see this
    // message.
    if (msg == WM_INITDIALOG) return proc_ ? proc_(m_hWnd, msg, w, init_) : TRUE;
    if (proc_) {
      // The procedure may destroy the window, and a modeless dialog then deletes itself. The
      // handle is therefore kept in a local, and no member is touched once the window is gone.
      const HWND self = m_hWnd;
      if (INT_PTR r = proc_(self, msg, w, l)) return r;
      if (!::IsWindow(self)) return 0;
    }
    return CDialog::WindowProc(msg, w, l);
  }
  // Only the procedure ends the dialog.
  void OnOK() override {}
  void OnCancel() override {}
  // A modeless dialog owns itself, while a modal one lives on the stack of DialogBoxIndirectParam
  // and must not be deleted.
  void PostNcDestroy() override {
    if (modeless_) delete this;
  }

 private:
  ResourceSet set_;
  DLGPROC proc_;
  LPARAM init_;
  bool modeless_;
};
}  // namespace

INT_PTR DialogBoxIndirectParam(HINSTANCE, const DialogTemplate* dialog, HWND owner, DLGPROC proc, LPARAM init) {
  if (!dialog) return -1;
  ProcDialog d(dialog, owner ? CWnd::FromHandle(owner) : nullptr, proc, init, false);
  return d.DoModal();
}

HWND CreateDialogIndirectParam(HINSTANCE, const DialogTemplate* dialog, HWND owner, DLGPROC proc, LPARAM init) {
  if (!dialog) return nullptr;
  auto* d = new ProcDialog(dialog, owner ? CWnd::FromHandle(owner) : nullptr, proc, init, true);
  if (!d->Create((UINT)dialog->id, owner ? CWnd::FromHandle(owner) : nullptr)) {
    delete d;
    return nullptr;
  }
  return d->m_hWnd;
}

// Works for any CDialog, not just those run by a procedure; other windows give FALSE.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto* d = dynamic_cast<CDialog*>(CWnd::FromHandle(dialog));
  if (!d) return FALSE;
  d->EndDialog((int)result);
  return TRUE;
}
