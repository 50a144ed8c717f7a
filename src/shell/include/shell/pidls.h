// The roots a control can show: special folders, or a list of the host's.
#pragma once

enum TPidls {
  PIDL_DESKTOP,
  PIDL_PROGRAMS,
  PIDL_CONTROLS,
  PIDL_PRINTERS,
  PIDL_PERSONAL,
  PIDL_FAVORITES,
  PIDL_STARTUP,
  PIDL_RECENT,
  PIDL_SENDTO,
  PIDL_BITBUCKET,
  PIDL_STARTMENU,
  PIDL_DESKTOPDIRECTORY,
  PIDL_DRIVES,
  PIDL_NETWORK,
  PIDL_NETHOOD,
  PIDL_FONTS,
  PIDL_TEMPLATES,
  PIDL_USERDEFINED,
};

// The special-folder number (CSIDL) of a root; -1 for PIDL_USERDEFINED, which
// means the host's own list. Values outside the enumeration give the desktop.
int PidlsToCsidl(TPidls pidls);
