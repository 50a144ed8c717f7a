// --menu and --invoke: the shell's context menu of one item, printed or
// one of its commands run, with the terminal standing in for the windows.
#pragma once

#include <string>

// Prints the menu of the item at path (a Windows path): one item a line with
// its verb, submenus indented, the default and disabled items marked.
// 0 on success, 1 with the reason on stderr.
int PrintShellMenu(const std::string& path);
// Runs the command with that verb on the item at path. Questions are asked
// on the terminal when standard input is one; otherwise they take their
// default answer, which keeps the data. 0 on success, 1 with the reason on
// stderr.
int InvokeShellVerb(const std::string& path, const std::string& verb);
