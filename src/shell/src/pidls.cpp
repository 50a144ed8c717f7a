/*
 * Looks a root's CSIDL up by enumerator value, so the table must keep the order of TPidls:
 * PIDL_DRIVES is 12 and finds CSIDL_DRIVES.
 */
#include "shell/pidls.h"

#include "shellapi/types.h"

int PidlsToCsidl(TPidls pidls) {
  static constexpr int kCsidl[] = {
      CSIDL_DESKTOP,   CSIDL_PROGRAMS,  CSIDL_CONTROLS,
      CSIDL_PRINTERS,  CSIDL_PERSONAL,  CSIDL_FAVORITES,
      CSIDL_STARTUP,   CSIDL_RECENT,    CSIDL_SENDTO,
      CSIDL_BITBUCKET, CSIDL_STARTMENU, CSIDL_DESKTOPDIRECTORY,
      CSIDL_DRIVES,    CSIDL_NETWORK,   CSIDL_NETHOOD,
      CSIDL_FONTS,     CSIDL_TEMPLATES, -1,
  };
  const int index = static_cast<int>(pidls);
  // PIDL_USERDEFINED must stay the last enumerator.
  if (index < 0 || index > PIDL_USERDEFINED) return CSIDL_DESKTOP;
  return kCsidl[index];
}
