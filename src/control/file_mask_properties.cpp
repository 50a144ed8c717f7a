// FileMask and FileMaskUse: which files a listing shows.
#include "control/nestora.h"
#include "shell/mask_list.h"

std::string TNestora::GetFileMask() const { return JoinFileMask(FMaskList); }

void TNestora::SetFileMask(const std::string& value) {
  // Always rebuilt and refreshed, also for the value it holds already.
  ParseFileMask(value, FMaskList);
  if (FOptions.Contains(TF_NONFOLDERS)) UpdateTree();
}

void TNestora::SetFileMaskUse(bool value) {
  if (value == FFileMaskUse) return;
  FFileMaskUse = value;
  if (FOptions.Contains(TF_NONFOLDERS)) UpdateTree();
}
