// nestora-tree run as a program on a fixture drive: what it prints and how
// it ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "control/control_types.h"
#include "escaped_text.h"
#include "temp_dir.h"

namespace {

// Status is the program's exit code, or -1 when fork fails or a signal ended the process. Out and
// Err hold everything written to the two streams.
struct Outcome {
  int Status;
  std::string Out;
  std::string Err;
};

// Each test gets a fresh fixture, so a test may rename or create files without disturbing the
// next. Drive C: is the directory c; home, share and the captured output lie beside it, so they do
// not turn up in the listings.
class NestoraTreeTest : public ::testing::Test {
 protected:
  NestoraTreeTest() {
    // Directories come first because the files go into c and c/alpha. The set gives each test its
    // contrast: alpha has a subfolder, beta is empty, .hidden needs an option to show, and
    // notes.doc fails the *.txt mask.
    for (const char* dir : {"c/alpha/inner", "c/beta", "c/.hidden", "home"}) tmp_.MakeDir(dir);
    for (const char* file : {"c/top.txt", "c/notes.doc", "c/alpha/a.txt"}) tmp_.MakeFile(file);
    // The machine's file types, but none of its applications.
    tmp_.MakeDir("share");
    // Command points XDG_DATA_DIRS at share, so linking just the mime directory leaves the
    // programs installed on the machine out of the results.
    std::filesystem::create_directory_symlink("/usr/share/mime", tmp_.Path("share/mime"));
  }

  Outcome Run(const std::vector<std::string>& args) const {
    // system() waits for the shell to end, so both output files are complete when Finished reads
    // them. Its result has the same encoding as the status from waitpid, which lets both ways of
    // running share Finished.
    return Finished(std::system(Command(args).c_str()));
  }
  // Runs the program in a process of its own; once it has printed its first
  // tree, during runs here while the program goes on.
  template <typename During>
  Outcome RunWhile(const std::vector<std::string>& args, During during) const {
    // Built before the fork, so the child has nothing to do but replace itself with the shell.
    const std::string command = Command(args);
    const pid_t child = fork();
    if (child < 0) return {-1, "", "fork failed"};
    if (child == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit skips the exit handlers and stream buffers copied from
      // the test process, which would otherwise run or be flushed twice; 127 is the shell's own
      // code for a command it cannot find.
      _exit(127);
    }
    // Polls for up to about ten seconds (1000 times 10 ms). "Path: " begins the line after the
    // tree's rows, so finding it means the rows are already written. When the time runs out the
    // loop just ends, and the test's own expectations report the failure.
    for (int i = 0; i < 1000 && Read("out").find("Path: ") == std::string::npos; ++i) {
      usleep(10000);
    }
    during();
    int status = 0;
    // Blocks until the program ends by itself, so args must include something that makes it stop,
    // as --watch 2 does. It also reaps the child.
    waitpid(child, &status, 0);
    return Finished(status);
  }
  // Paths here are relative to the temporary directory, not to the drive: C:\gamma is c/gamma.
  void MakeDir(const std::string& rel) { tmp_.MakeDir(rel); }
  bool Exists(const std::string& rel) const { return access(tmp_.Path(rel).c_str(), F_OK) == 0; }

 private:
  std::string Command(const std::vector<std::string>& args) const {
    std::string command = "env NESTORA_DRIVES='C:=" + tmp_.Path("c") + "' HOME='" +
                          tmp_.Path("home") + "' XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_DATA_DIRS='" +
                          tmp_.Path("share") + "' " + NESTORA_TREE;
    for (const std::string& arg : args) command += " '" + arg + "'";
    // Each run truncates out and err, so a later Run in the same test does not see earlier output.
    // Input from /dev/null keeps the program off any terminal the tests were started from, which
    // the --invoke test depends on.
    return command + " >'" + tmp_.Path("out") + "' 2>'" + tmp_.Path("err") + "' </dev/null";
  }
  // A status decodes to the exit code, such as 2 for bad options; anything but a normal exit gives
  // -1, which no expected code can match.
  Outcome Finished(int status) const {
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read("out"), Read("err")};
  }
  std::string Read(const std::string& name) const {
    // A file that does not exist yet reads as empty text, which the polling in RunWhile relies on
    // before the shell has created out.
    std::ifstream in(tmp_.Path(name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDir tmp_{"nestora-tree"};
};

// Without a newline, find gives npos and substr returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST_F(NestoraTreeTest, PrintsTheRootsListingWithButtonsAndThePath) {
  const Outcome o = Run({"--root-dir", "C:\\"});
  EXPECT_EQ(o.Status, 0) << o.Err;
  EXPECT_EQ(o.Err, "");
  EXPECT_EQ(o.Out,
            "Local Disk (C:)\n"
            "  alpha [+]\n"
            "  beta\n"
            "Path: C:\\\\\n");
}

TEST_F(NestoraTreeTest, OptionsDepthAndMasksShapeTheTree) {
  // Depth 2 opens alpha, so its button goes and its contents appear. The mask drops notes.doc but
  // leaves folders alone: inner and beta stay although they hold no .txt file. Folders come before
  // files on each level.
  const Outcome o = Run({"--root-dir", "C:\\", "--options", "TF_FOLDERS,TF_NONFOLDERS,TF_HIDDEN",
                         "--depth", "2", "--mask", "*.txt", "--mask-use", "--refresh"});
  EXPECT_EQ(o.Status, 0) << o.Err;
  EXPECT_EQ(o.Out,
            "Local Disk (C:)\n"
            "  .hidden\n"
            "  alpha\n"
            "    inner\n"
            "    a.txt\n"
            "  beta\n"
            "  top.txt\n"
            "Path: C:\\\\\n");
}

TEST_F(NestoraTreeTest, ASpecialFolderAsRootWithoutVirtualFolders) {
  // The first run proves that Printers is normally listed, so its absence from the second shows
  // the effect of --no-virtual. With a single drive left, the sort options cannot change the
  // order; the run shows that they are accepted.
  const Outcome all = Run({"--root-pidl", "PIDL_DRIVES"});
  EXPECT_EQ(all.Status, 0) << all.Err;
  EXPECT_NE(all.Out.find("\n  Printers [+]\n"), std::string::npos) << all.Out;
  const Outcome o = Run({"--root-pidl", "PIDL_DRIVES", "--no-virtual", "--sort", "so_Size",
                         "--order", "so_Descending"});
  EXPECT_EQ(o.Status, 0) << o.Err;
  EXPECT_EQ(o.Out,
            "Computer\n"
            "  Local Disk (C:) [+]\n"
            "Path: \n");
}

TEST_F(NestoraTreeTest, TheDesktopHidesItsVirtualFoldersWithoutVirtualFolders) {
  const Outcome all = Run({});
  EXPECT_EQ(all.Status, 0) << all.Err;
  // The match stops after the name, so it holds with or without a button behind it.
  for (const char* name : {"Trash", "Recent", "Favorites", "Network"}) {
    EXPECT_NE(all.Out.find(std::string("\n  ") + name), std::string::npos) << name << all.Out;
  }
  const Outcome o = Run({"--no-virtual"});
  EXPECT_EQ(o.Status, 0) << o.Err;
  EXPECT_EQ(o.Out,
            "Desktop\n"
            "  Computer [+]\n"
            "Path: \n");
}

TEST_F(NestoraTreeTest, APathIsSelectedByExpandingTheWayDownToIt) {
  // gone does not exist, so the selection stops at inner, its nearest existing parent. alpha loses
  // its button because it was expanded to reach inner. Falling back is reported on the error
  // stream, yet the run still counts as a success.
  const Outcome o = Run({"--root-dir", "C:\\", "--path", "C:\\alpha\\inner\\gone"});
  EXPECT_EQ(o.Status, 0) << o.Err;
  EXPECT_EQ(o.Out,
            "Local Disk (C:)\n"
            "  alpha\n"
            "    inner\n"
            "  beta\n"
            "Path: C:\\\\alpha\\\\inner\n");
  // The control falls back quietly; the driver says what it asked for.
  EXPECT_EQ(o.Err,
            "nestora-tree: path 'C:\\\\alpha\\\\inner\\\\gone' does not exist; the tree shows "
            "'C:\\\\alpha\\\\inner' instead\n");
}

TEST_F(NestoraTreeTest, ARootThatDoesNotExistIsNamedWithWhatIsShownInstead) {
  Outcome o = Run({"--root-dir", "C:\\nowhere", "--depth", "0"});
  EXPECT_EQ(o.Status, 0);
  EXPECT_EQ(o.Out, "Local Disk (C:)\nPath: C:\\\\\n");
  EXPECT_EQ(o.Err,
            "nestora-tree: root 'C:\\\\nowhere' does not exist; the tree shows 'C:\\\\' instead\n");
  // The same folder written otherwise is no fallback.
  o = Run({"--root-dir", "c:\\alpha\\", "--path", "C:\\alpha\\inner\\", "--depth", "0"});
  EXPECT_EQ(o.Status, 0);
  EXPECT_EQ(o.Err, "");
  EXPECT_EQ(o.Out, "alpha\nPath: C:\\\\alpha\\\\inner\n");
}

TEST_F(NestoraTreeTest, DepthZeroPrintsTheRootAlone) {
  // The root prints without a button even though it has children.
  const Outcome o = Run({"--root-dir", "C:\\", "--depth", "0"});
  EXPECT_EQ(o.Status, 0) << o.Err;
  EXPECT_EQ(o.Out, "Local Disk (C:)\nPath: C:\\\\\n");
}

TEST_F(NestoraTreeTest, ControlCharactersAndBackslashesArePrintedEscaped) {
  // A real newline here and a backslash followed by n in the next name would look alike if
  // backslashes were not doubled; both must print, each in its own form.
  MakeDir("c/two\nlines");
  MakeDir("c/two\\nlines");  // a backslash and an "n": no newline
  MakeDir("c/tab\tbell\x07\x7F");
  // The newline in the argument reaches the program unchanged thanks to the quoting in Command, so
  // the selected path tests escaping on the Path line too.
  const Outcome o = Run({"--root-dir", "C:\\", "--path", "C:\\two\nlines"});
  EXPECT_EQ(o.Status, 0) << o.Err;
  EXPECT_EQ(o.Out, R"(Local Disk (C:)
  alpha [+]
  beta
  tab\tbell\x07\x7F
  two\nlines
  two\\nlines
Path: C:\\two\nlines
)");
}

TEST(EscapedText, EveryBackslashPrintedStartsAnEscape) {
  // The row with a nul gives its length, 7, because a string built from the plain literal would
  // stop after "nul".
  const struct {
    std::string text, printed;
  } cases[] = {
      {"", ""},
      {"plain name.txt", "plain name.txt"},
      {"a\\nb", R"(a\\nb)"},
      {"a\nb", R"(a\nb)"},
      {"C:\\dir\\file", R"(C:\\dir\\file)"},
      {"\\", R"(\\)"},
      {"\\\\", R"(\\\\)"},
      {"\t\r", R"(\t\r)"},
      {std::string("nul\0end", 7), R"(nul\x00end)"},
      {"\x01\x1F\x7F", R"(\x01\x1F\x7F)"},
      {"\\x07", R"(\\x07)"},
      {"caf\xC3\xA9 \xFF", "caf\xC3\xA9 \xFF"},  // bytes above 0x7F pass as they are
  };
  // Collects the printed forms to show that escaping loses nothing: a newline between a and b
  // prints as a\nb, a backslash and n as a\\nb, so the second insert still succeeds.
  std::set<std::string> printed;
  for (const auto& c : cases) {
    EXPECT_EQ(Escaped(c.text), c.printed) << c.text;
    EXPECT_EQ(Escaped(c.text).find('\n'), std::string::npos);
    EXPECT_TRUE(printed.insert(Escaped(c.text)).second) << "two texts print as " << c.printed;
  }
}

TEST_F(NestoraTreeTest, BadOptionsEndWithTwoAndNameTheOption) {
  // named must appear in the first line of the error output; looking in the usage text after it
  // would prove nothing, since that can mention the options anyway. In the last row each option is
  // valid alone, but the two exclude each other.
  const struct {
    std::vector<std::string> args;
    std::string named;
  } cases[] = {
      {{"--colour"}, "--colour"},
      {{"--root-dir"}, "--root-dir"},
      {{"--depth", "-1"}, "--depth"},
      {{"--depth", "two"}, "--depth"},
      {{"--sort", "so_Colour"}, "--sort"},
      {{"--order", "up"}, "--order"},
      {{"--options", "TF_FOLDERS,TF_ALL"}, "--options: unknown flag 'TF_ALL'"},
      {{"--options", "TF_FOLDERS,"}, "--options"},
      {{"--root-pidl", "PIDL_NOWHERE"}, "--root-pidl"},
      {{"--root-dir", "C:\\", "--root-pidl", "PIDL_DRIVES"}, "--root-pidl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.Status, 2);
    // Nothing may reach standard output, so a caller reading it cannot take a partial tree for a
    // result.
    EXPECT_EQ(o.Out, "");
    EXPECT_NE(FirstLine(o.Err).find(c.named), std::string::npos) << o.Err;
    EXPECT_NE(o.Err.find("usage: nestora-tree"), std::string::npos);
  }
}

TEST_F(NestoraTreeTest, RenamePrintsTheNewPathOrEndsWithOneAndTheReason) {
  // The steps build on each other: alpha becomes gamma here, a.txt inside it becomes b.txt next,
  // and the refused cases then work on gamma.
  Outcome o = Run({"--rename", "C:\\alpha\\", "gamma"});
  EXPECT_EQ(o.Status, 0) << o.Err;
  EXPECT_EQ(o.Out, "Path: C:\\\\gamma\n");
  EXPECT_TRUE(Exists("c/gamma/inner"));
  EXPECT_FALSE(Exists("c/alpha"));
  // Files are not in the tree by default, so renaming one needs TF_NONFOLDERS.
  o = Run({"--options", "TF_FOLDERS,TF_NONFOLDERS", "--rename", "C:\\gamma\\a.txt", "b.txt"});
  EXPECT_EQ(o.Status, 0) << o.Err;
  EXPECT_EQ(o.Out, "Path: C:\\\\gamma\\\\b.txt\n");
  EXPECT_TRUE(Exists("c/gamma/b.txt"));

  // One row for each refusal: a name already taken, a name with a path separator, an item that
  // does not exist, and the root of a drive.
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } refused[] = {
      {{"--rename", "C:\\gamma", "beta"},
       "Cannot rename \"gamma\": an item named \"beta\" already exists."},
      {{"--rename", "C:\\gamma", "a/b"}, "Cannot rename \"gamma\": a name cannot contain \"/\"."},
      {{"--rename", "C:\\nowhere", "x"}, "no such item"},
      {{"--rename", "C:\\", "x"}, "cannot be renamed"},
  };
  for (const auto& c : refused) {
    // Uses the path and the new name as the label, so each row needs all three arguments.
    SCOPED_TRACE(c.args[1] + " " + c.args[2]);
    o = Run(c.args);
    EXPECT_EQ(o.Status, 1);
    EXPECT_EQ(o.Out, "");
    EXPECT_NE(o.Err.find(c.reason), std::string::npos) << o.Err;
  }
  // A refused rename must leave both the item and the one whose name it wanted in place.
  EXPECT_TRUE(Exists("c/gamma"));
  EXPECT_TRUE(Exists("c/beta"));
}

TEST_F(NestoraTreeTest, HelpListsEveryOptionValueAndDefault) {
  const Outcome o = Run({"--help"});
  EXPECT_EQ(o.Status, 0);
  // rfind with position 0 can match only at the very start, so this tests that the help begins
  // with the usage line.
  EXPECT_EQ(FirstLine(o.Out).rfind("usage: nestora-tree", 0), 0u);
  // "--mask " ends in a blank so that --mask-use alone cannot satisfy it.
  std::vector<std::string> wanted = {
      "--root-dir", "--root-pidl", "--options", "--mask ",   "--mask-use",     "--sort",
      "--order",    "--no-virtual", "--depth",  "--path",    "--refresh",      "--rename",
      "--menu",     "--invoke",
      "';'",        "default 1",   "\\xHH",    "NESTORA_DRIVES", "(default so_Name)"};
  // Every value the control's properties accept.
  for (const TTypeInfo* type : {&TTypeOf<TPidls>::Info(), &TTypeOf<TVisOption>::Info(),
                                &TTypeOf<TFileSortType>::Info(), &TTypeOf<TFileSortOrder>::Info()}) {
    // The value names come from the type information itself, so a value added to one of these
    // types fails the test until the help lists it.
    wanted.insert(wanted.end(), type->Names.begin(), type->Names.end());
  }
  for (const std::string& text : wanted) {
    EXPECT_NE(o.Out.find(text), std::string::npos) << text;
  }
}

TEST_F(NestoraTreeTest, MenuPrintsTheItemsCommandsWithTheirVerbs) {
  const Outcome o = Run({"--menu", "C:\\alpha"});
  EXPECT_EQ(o.Status, 0) << o.Err;
  // No file manager or terminal is installed for this home: those are disabled.
  EXPECT_EQ(o.Out,
            "Open  [open]  (default)  (disabled)\n"
            "Open in Terminal  [terminal]  (disabled)\n"
            "---\n"
            "New Folder  [newfolder]\n"
            "---\n"
            "Copy Location  [copylocation]\n"
            "---\n"
            "Move to Trash  [delete]\n"
            "Delete Permanently  [deletepermanently]\n"
            "---\n"
            "Properties  [properties]\n");
  // A missing item ends with 1, the code for a command that could not be done; 2 is kept for bad
  // options.
  const Outcome none = Run({"--menu", "C:\\nothing"});
  EXPECT_EQ(none.Status, 1);
  EXPECT_EQ(none.Err, "nestora-tree: no item at C:\\nothing\n");
}

TEST_F(NestoraTreeTest, WatchPrintsTheTreeEachChangeAndTheTreeAgain) {
  // RunWhile waits for the first tree before gamma is made. Made any earlier, the folder could
  // already be in that tree and no change would be reported.
  const Outcome o = RunWhile({"--root-dir", "C:\\", "--watch", "2"}, [&] { MakeDir("c/gamma"); });
  EXPECT_EQ(o.Status, 0) << o.Err;
  EXPECT_EQ(o.Out,
            "Local Disk (C:)\n"
            "  alpha [+]\n"
            "  beta\n"
            "Path: C:\\\\\n"
            "changed: C:\\\\ (kinds 0x8)\n"
            "Local Disk (C:)\n"
            "  alpha [+]\n"
            "  beta\n"
            "  gamma\n"
            "Path: C:\\\\\n");
}

TEST_F(NestoraTreeTest, InvokeRunsOneCommandAndTakesTheSafeAnswerWithoutATerminal) {
  const Outcome made = Run({"--invoke", "C:\\beta", "newfolder"});
  EXPECT_EQ(made.Status, 0) << made.Err;
  // A separate process lists beta, so the new folder is really on disk and not just in the first
  // program's tree.
  EXPECT_EQ(Run({"--root-dir", "C:\\beta", "--depth", "1"}).Out,
            "beta\n  New Folder\nPath: C:\\\\beta\n");
  // Standard input is no terminal: the question gets its default, No.
  const Outcome kept = Run({"--invoke", "C:\\top.txt", "deletepermanently"});
  EXPECT_EQ(kept.Status, 1);
  EXPECT_EQ(kept.Err, "nestora-tree: deletepermanently: cancelled; nothing was changed\n");
  // Listing the drive again shows that the cancelled deletion left the file where it was.
  EXPECT_NE(Run({"--root-dir", "C:\\", "--options", "TF_NONFOLDERS"}).Out.find("top.txt"),
            std::string::npos);
  const Outcome unknown = Run({"--invoke", "C:\\top.txt", "frobnicate"});
  EXPECT_EQ(unknown.Status, 1);
  EXPECT_EQ(unknown.Err, "nestora-tree: the item at C:\\top.txt has no command 'frobnicate'\n");
  // The command exists, unlike frobnicate, but fails when run: the fixture supplies file types and
  // no application to open them.
  const Outcome refused = Run({"--invoke", "C:\\top.txt", "open"});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find("No application is set to open text/plain"), std::string::npos)
      << refused.Err;
}

}  // namespace
