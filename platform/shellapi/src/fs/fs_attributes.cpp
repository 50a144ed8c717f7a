// Attributes come from the entry's one stat; only VALIDATE after that and a
// first HASSUBFOLDER question touch the disk again.
#include <unistd.h>

#include "fs/fs_errors.h"
#include "fs/fs_folder_object.h"
#include "fs/fs_items.h"

namespace shellns {

// A list may be several levels deep, so each one is first resolved to the folder that holds its
// last item, and that folder answers for it.
HRESULT FsFolder::GetAttributesOf(UINT cidl, LPCITEMIDLIST* apidl, SFGAOF* rgfInOut) {
  const auto attributes_of = [this](LPCITEMIDLIST pidl, SFGAOF asked, SFGAOF* attrs) {
    ComPtr<FsFolder> parent;
    LPCITEMIDLIST last = nullptr;
    if (HRESULT hr = ParentOfLast(pidl, &parent, &last); FAILED(hr)) return hr;
    return parent->AttributesOf(last, asked, attrs);
  };
  return CommonAttributes(cidl, apidl, rgfInOut, attributes_of);
}

// Gathers the attributes that hold for the item and masks them with those asked for at the end.
HRESULT FsFolder::AttributesOf(LPCITEMIDLIST item, SFGAOF asked, SFGAOF* out) {
  const std::string_view name = FsItemName(item);
  Record* record = Stated(name, (asked & SFGAO_VALIDATE) != 0);
  // errno must still be the one Stated left, so no other call belongs between them.
  if (record == nullptr) return HResultFromErrno(errno);
  const FsFolderContext* context = Context();
  if (context == nullptr) return HResultFromErrno(errno);
  const FsFolderContext& ctx = *context;
  const FsEntry& e = record->entry;

  SFGAOF a = SFGAO_FILESYSTEM | SFGAO_CANLINK;
  const bool writable = UserMay(ctx, e, W_OK);
  if (e.is_dir) {
    a |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
    if (writable) a |= SFGAO_DROPTARGET;
  }
  if (e.is_link) a |= SFGAO_LINK;
  // Looks at the entry's own rights, while deleting depends on the folder: a read-only file in a
  // writable folder can still be deletable.
  if (!writable) a |= SFGAO_READONLY;
  if (record->hidden) a |= SFGAO_GHOSTED;
  if (!e.broken && UserMay(ctx, e, R_OK)) a |= SFGAO_CANCOPY;
  // In a sticky folder (/tmp) only owners may unlink.
  const bool may_unlink = ctx.folder_writable && (!ctx.folder_sticky || ctx.euid == 0 ||
                                                  ctx.euid == e.uid || ctx.euid == ctx.folder_uid);
  // All three take the name out of this folder, so they share one condition.
  if (may_unlink) a |= SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_CANMOVE;

  if ((asked & SFGAO_HASSUBFOLDER) != 0 && e.is_dir) {
    // A negative value means not yet determined; the answer is kept in the record for later
    // questions.
    if (record->has_subfolder < 0) {
      record->has_subfolder = AtEntry(name, [&](int fd, const char* z) {
        return HasSubfolder(fd, z, e, ctx) ? 1 : 0;
      });
    }
    if (record->has_subfolder > 0) a |= SFGAO_HASSUBFOLDER;
  }
  *out = a & asked;
  return S_OK;
}

}  // namespace shellns
