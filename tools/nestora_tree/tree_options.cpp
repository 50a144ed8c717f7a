#include "tree_options.h"

#include <charconv>
#include <cstring>

const char* const kTreeUsage =
    "usage: nestora-tree [--root-dir PATH | --root-pidl NAME] [--options LIST] [--mask MASKS]\n"
    "                    [--mask-use] [--sort so_Name|so_Size|so_Type|so_Date]\n"
    "                    [--order so_Ascending|so_Descending] [--no-virtual] [--depth N]\n"
    "                    [--path PATH] [--refresh] [--rename PATH NEWNAME]\n"
    "       nestora-tree --menu PATH | --invoke PATH VERB\n";

namespace {

class TArgs {
 public:
  TArgs(int argc, const char* const* argv) : FArgc(argc), FArgv(argv) {}
  bool More() const { return FNext < FArgc; }
  std::string Take() { return FArgv[FNext++]; }
  std::string Value(const std::string& option) {
    if (!More()) throw EUsageError(option + ": missing value");
    return Take();
  }

 private:
  int FArgc;
  const char* const* FArgv;
  int FNext = 1;
};

// "TF_FOLDERS,TF_HIDDEN" as a set's text; the control checks the names.
std::string SetText(const std::string& list, const std::string& option) {
  std::string text = "[";
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string name = list.substr(start, end - start);
    if (name.empty()) throw EUsageError(option + ": empty name in '" + list + "'");
    if (text.size() > 1) text += ',';
    text += name;
    start = end + 1;
  }
  return text + "]";
}

int PositiveNumber(const std::string& text, const std::string& option) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 1) {
    throw EUsageError(option + ": not a positive number: '" + text + "'");
  }
  return value;
}

}  // namespace

TTreeOptions ParseTreeOptions(int argc, const char* const* argv) {
  TTreeOptions o;
  TArgs args(argc, argv);
  std::string root;  // the root option given, if any
  const auto set = [&](const std::string& option, const std::string& property,
                       const std::string& text) {
    o.Properties.emplace_back(property, text);
    o.Sources.push_back(option);
  };
  while (args.More()) {
    const std::string option = args.Take();
    if (option == "--root-dir" || option == "--root-pidl") {
      if (!root.empty() && root != option) {
        throw EUsageError(option + ": cannot be combined with " + root);
      }
      root = option;
      const std::string value = args.Value(option);
      if (option == "--root-dir") {
        if (value.empty()) throw EUsageError(option + ": empty path");
        set(option, "RootUsePIDL", "False");
        set(option, "RootDir", value);
      } else {
        set(option, "RootUsePIDL", "True");
        set(option, "RootPIDL", value);
      }
    } else if (option == "--options") {
      set(option, "Options", SetText(args.Value(option), option));
    } else if (option == "--mask") {
      set(option, "FileMask", args.Value(option));
    } else if (option == "--mask-use") {
      set(option, "FileMaskUse", "True");
    } else if (option == "--sort") {
      set(option, "FileSortType", args.Value(option));
    } else if (option == "--order") {
      set(option, "FileSortOrder", args.Value(option));
    } else if (option == "--no-virtual") {
      set(option, "ShowVirtualFolders", "False");
    } else if (option == "--depth") {
      o.Depth = PositiveNumber(args.Value(option), option);
    } else if (option == "--path") {
      o.HasPath = true;
      o.Path = args.Value(option);
    } else if (option == "--menu") {
      o.MenuPath = args.Value(option);
    } else if (option == "--invoke") {
      o.InvokePath = args.Value(option);
      o.InvokeVerb = args.Value(option);
    } else if (option == "--refresh") {
      o.Refresh = true;
    } else if (option == "--rename") {
      o.HasRename = true;
      o.RenamePath = args.Value(option);
      o.RenameName = args.Value(option);
      // The shell explains a refusal in a message box, owned by the
      // control's message window.
      set(option, "ShowMessages", "True");
    } else if (option == "--help" || option == "-h") {
      o.Help = true;
    } else {
      throw EUsageError(option + ": unknown option");
    }
  }
  return o;
}
