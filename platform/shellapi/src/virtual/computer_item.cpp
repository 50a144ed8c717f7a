// Computer on the desktop: the drives.
#include "items/item_kinds.h"
#include "virtual/computer_folder.h"
#include "virtual/special_items.h"

namespace shellns {

// Built on the first call and shared by all callers from then on; CreateComputerFolder is passed
// uncalled, for the item to use later.
const SpecialItem& ComputerItem() {
  static const FixedSpecialItem item(
      {kComputerItem, "Computer", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", "computer"},
      CreateComputerFolder, SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR);
  return item;
}

}  // namespace shellns
