#include "dlgtable.h"

#include <vector>

void RegisterDialogTable(const plat::DialogTemplate* dialogs, int count) {
  // The platform holds on to the sets it is given: they are never freed.
  static auto& registered = *new std::vector<const plat::ResourceSet*>;
  for (const plat::ResourceSet* set : registered)
    if (set->dialogs == dialogs) return;
  auto* set = new plat::ResourceSet;
  set->dialogs = dialogs;
  set->dialogCount = count;
  plat::RegisterResources(set);
  registered.push_back(set);
}
