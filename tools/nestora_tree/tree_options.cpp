/*
 * Turns the command line into a TTreeOptions and builds the help text. ParseTreeOptions takes
 * arguments one at a time through TArgs. Options that configure the control become property name
 * and text pairs, while the rest fill plain fields that say what to do with the tree. Flag names,
 * counts and seconds are checked here, but other property values such as the sort name are passed
 * on as text. A bad option or value raises EUsageError, so no partly filled result is returned.
 */
#include "tree_options.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "control/control_types.h"
#include "vcl/properties.h"

namespace {

// A forward-only cursor over argv, which it borrows and does not copy. It starts at 1 to skip the
// program name.
class TArgs {
 public:
  TArgs(int argc, const char* const* argv) : FArgc(argc), FArgv(argv) {}
  bool More() const { return FNext < FArgc; }
  // Does not check the end itself: call More first, or use Value, which does.
  std::string Take() { return FArgv[FNext++]; }
  // Takes the next argument whatever it looks like, so "--mask --sort" makes "--sort" the mask.
  // Only running out of arguments is an error.
  std::string Value(const std::string& option) {
    if (!More()) throw EUsageError(option + ": missing value");
    return Take();
  }

 private:
  int FArgc;
  const char* const* FArgv;
  int FNext = 1;
};

template <class T>
const std::vector<std::string>& NamesOf() {
  // The names come from the property type's own table, so the flag check and the help text follow
  // that type without a second list to maintain.
  return TTypeOf<T>::Info().Names;
}

std::string Joined(const std::vector<std::string>& names, const char* separator) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : separator) + name;
  return text;
}

// "TF_FOLDERS,TF_HIDDEN" as a set's text, each name checked here so that
// an error names the one that is wrong.
std::string SetText(const std::string& list, const std::string& option) {
  const std::vector<std::string>& known = NamesOf<TVisOption>();
  std::string text = "[";
  std::size_t start = 0;
  // The bound includes list.size() so that an empty last name is seen. For "A," the second round
  // starts at 2, equal to the size, and yields an empty name, which is refused. An empty list
  // fails the same way, while "A" ends after one round with start at 2.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string name = list.substr(start, end - start);
    if (name.empty()) throw EUsageError(option + ": empty name in '" + list + "'");
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      throw EUsageError(option + ": unknown flag '" + name + "' (one of " + Joined(known, ", ") +
                        ")");
    }
    // The text already holds "[", so a size above 1 means a name has been added and a comma is
    // due.
    if (text.size() > 1) text += ',';
    text += name;
    start = end + 1;
  }
  return text + "]";
}

// The whole text must be one int. "5s" stops before the end, "abc" and a number too large for int
// set ec, and "0" fails the lower limit; each raises EUsageError.
int Seconds(const std::string& text, const std::string& option) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 1) {
    throw EUsageError(option + ": not a number of seconds (1 or more): '" + text + "'");
  }
  return value;
}

// Parses like Seconds but lets 0 through, since a depth of 0 prints the root alone. "-1" is read
// as a valid int and then refused by the sign test.
int Count(const std::string& text, const std::string& option) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 0) {
    throw EUsageError(option + ": not a number of levels (0 or more): '" + text + "'");
  }
  return value;
}

}  // namespace

// Options are handled in the order given. Repeating one overwrites its plain fields, but its
// properties are appended again, so Properties may hold the same name twice with the later value
// last.
TTreeOptions ParseTreeOptions(int argc, const char* const* argv) {
  TTreeOptions o;
  TArgs args(argc, argv);
  std::string root;  // the root option given, if any
  // The only place that adds to Properties and Sources. Pushing to both keeps them the same
  // length, so Sources[i] is the option behind Properties[i].
  const auto set = [&](const std::string& option, const std::string& property,
                       const std::string& text) {
    o.Properties.emplace_back(property, text);
    o.Sources.push_back(option);
  };
  while (args.More()) {
    const std::string option = args.Take();
    if (option == "--root-dir" || option == "--root-pidl") {
      // Repeating the same root option is allowed; only mixing the two kinds is refused, because
      // each sets RootUsePIDL to the opposite value.
      if (!root.empty() && root != option) {
        throw EUsageError(option + ": cannot be combined with " + root);
      }
      root = option;
      const std::string value = args.Value(option);
      if (option == "--root-dir") {
        if (value.empty()) throw EUsageError(option + ": empty path");
        set(option, "RootUsePIDL", "False");
        set(option, "RootDir", value);
        o.RootDir = value;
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
    } else if (option == "--watch") {
      o.WatchSeconds = Seconds(args.Value(option), option);
    } else if (option == "--depth") {
      o.Depth = Count(args.Value(option), option);
    } else if (option == "--path") {
      // The flag records that the option was given, so an empty PATH can be told from no --path at
      // all.
      o.HasPath = true;
      o.Path = args.Value(option);
    } else if (option == "--menu") {
      o.MenuPath = args.Value(option);
    } else if (option == "--invoke") {
      // Two separate statements fix the order in which the arguments are consumed: PATH first,
      // then VERB.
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
      // Parsing goes on after this, so a bad option later on the line still raises EUsageError.
      o.Help = true;
    } else {
      throw EUsageError(option + ": unknown option");
    }
  }
  return o;
}

std::string TreeUsage() {
  std::string wrapped;  // the special folders, a few to a line
  std::size_t line = 0;
  for (const std::string& name : NamesOf<TPidls>()) {
    // Here line counts the names so far plus a space after each, so adding the next name gives the
    // exact new width. At 50, a name of 8 would reach 58 and moves to a new line, while one of 6
    // makes 56 and stays. The test for line > 0 keeps a name longer than the limit from leaving a
    // blank line before it.
    if (line > 0 && line + name.size() > 56) {
      wrapped += "\n                         ";
      line = 0;
    }
    if (line > 0) wrapped += ' ';
    wrapped += name;
    line += name.size() + 1;
  }
  return "usage: nestora-tree [OPTION]...\n"
         "Builds the tree control without a window and prints its nodes, one a line,\n"
         "indented two spaces a level (\" [+]\" marks a node with an expand button that is\n"
         "not expanded), then \"Path: \" and the selected node's path.\n"
         "\n"
         "  --root-dir PATH        root at a folder, a Windows-style path such as 'C:\\home'\n"
         "  --root-pidl NAME       root at a special folder (the default, PIDL_DESKTOP):\n"
         "                         " + wrapped + "\n"
         "  --options LIST         what is listed, names joined by ',' (default TF_FOLDERS):\n"
         "                         " + Joined(NamesOf<TVisOption>(), ", ") + "\n"
         "  --mask MASKS           file masks joined by ';', such as '*.txt;*.md'\n"
         "  --mask-use             list only the files that match the masks\n"
         "  --sort NAME            " + Joined(NamesOf<TFileSortType>(), ", ") +
         " (default so_Name)\n"
         "  --order NAME           " + Joined(NamesOf<TFileSortOrder>(), ", ") +
         " (default so_Ascending)\n"
         "  --no-virtual           leave out the virtual folders (Trash, Printers, ...)\n"
         "  --depth N              levels of folders listed below the root, 0 to print\n"
         "                         the root alone (default 1: the root's own items)\n"
         "  --path PATH            select PATH, expanding the folders on the way to it\n"
         "  --refresh              list every expanded folder again before printing, as the\n"
         "                         control's refresh does (new items added, gone ones removed)\n"
         "  --rename PATH NEWNAME  rename the item at PATH and print its new path\n"
         "  --watch SECONDS        follow the disk that long: print the tree, one line per\n"
         "                         folder a change refreshed, then the tree again\n"
         "  --menu PATH            print the shell's context menu of the item at PATH\n"
         "                         (one item a line with its verb) instead of the tree\n"
         "  --invoke PATH VERB     run the menu's command VERB on the item at PATH; questions\n"
         "                         are asked on a terminal, else take the answer that keeps\n"
         "                         the data\n"
         "  --help, -h             print this and end\n"
         "\n"
         "Control characters and backslashes are printed escaped (\\n, \\t, \\r, \\xHH,\n"
         "\\\\), so that every line is one node and a path prints as C:\\\\dir\\\\file.\n"
         "A root or a path that does not exist is replaced by what the control falls\n"
         "back to; a note on standard error says which.\n"
         "\n"
         "Environment: NESTORA_DRIVES replaces the drive map, such as\n"
         "'C:=/srv/root;D:=/media/usb' (by default C: is / and mounted volumes get the\n"
         "next letters).\n"
         "Exit status: 0 done, 1 failed, 2 a bad option or value.\n";
}
