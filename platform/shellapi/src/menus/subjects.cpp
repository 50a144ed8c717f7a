/*
 * Fills in the menu subjects for Computer and the Trash; the Trash's also carries the home trash
 * directory.
 */
#include "menus/menu_subject.h"
#include "virtual/sources/trash_source.h"

namespace shellns {

HRESULT ComputerSubject(MenuSubject* subject) {
  subject->kind = SubjectKind::kComputer;
  subject->name = "Computer";
  return S_OK;
}

HRESULT TrashSubject(MenuSubject* subject) {
  subject->kind = SubjectKind::kTrash;
  subject->name = "Trash";
  subject->trash_dir = HomeTrashDir();
  return S_OK;
}

}  // namespace shellns
