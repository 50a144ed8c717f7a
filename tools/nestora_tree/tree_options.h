// The command line of nestora-tree: which published properties of the
// control to set, and what to do once the tree is built.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct TTreeOptions {
  // Published property names and values as text, in the order to set them.
  std::vector<std::pair<std::string, std::string>> Properties;
  // The option that gave each property, for errors about its value.
  std::vector<std::string> Sources;
  // Levels below the root whose folders are listed; 1 is the root's own,
  // 0 prints the root alone.
  int Depth = 1;
  // --root-dir's path, as given.
  std::string RootDir;
  // Follows the disk this long, printing each change, then the tree again.
  int WatchSeconds = 0;
  bool HasPath = false;
  std::string Path;
  bool Refresh = false;
  // --rename PATH NEWNAME
  bool HasRename = false;
  std::string RenamePath;
  std::string RenameName;
  // --menu PATH, --invoke PATH VERB: the shell's menu of one item instead
  // of the tree.
  std::string MenuPath;
  std::string InvokePath;
  std::string InvokeVerb;
  bool Help = false;
};

// A bad option or value; what() names it.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads argv[1..argc-1]; raises EUsageError.
TTreeOptions ParseTreeOptions(int argc, const char* const* argv);

// The --help text: every option, its accepted values and defaults.
std::string TreeUsage();
