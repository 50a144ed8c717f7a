/*
 * Checks that shell item names and paths come back as the right text whichever form a folder
 * answers in, and as the empty string when it gives none. The fixture builds a small in-memory
 * namespace with a folder, a file in it and a virtual folder, and the tests set how a node answers
 * before they ask for its name. Names are read through GetShellItemName and TShellItemName, paths
 * through GetPathFromPidl. Call counters, cleared before use, show how often the folder was asked.
 */
#include "shell/shell_names.h"

#include <gtest/gtest.h>

#include "memory_namespace.h"
#include "shellapi/shell.h"

namespace {

class ShellNames : public ::testing::Test {
 protected:
  ShellNames() {
    docs_ = ns_.Root().AddFolder("Docs").SetPath("C:\\Docs");
    file_ = docs_.AddFile("Résumé.txt");
    virtual_ = ns_.Root().AddFolder("Printers").SetParsingName("::printers");
  }
  // Runs while ns_ still exists, so a block that a test or the namespace still holds at this point
  // fails the test.
  void TearDown() override { EXPECT_EQ(ShellMallocLiveBlocks(), liveAtStart_); }

  // Asks the item's parent folder with a one-level list, the usual way to get a name; the list is
  // held in a local so that it outlives the call.
  std::string NameOf(MemoryNode item, DWORD flags) {
    auto relative = item.RelativePidl();
    return GetShellItemName(item.Parent().Folder().Get(), relative.get(), flags);
  }

  // Stands before ns_ because members are initialised in order: the count has to be taken before
  // the namespace is built.
  std::size_t liveAtStart_ = ShellMallocLiveBlocks();
  MemoryNamespace ns_;
  MemoryNode docs_ = ns_.Root();
  MemoryNode file_ = ns_.Root();
  MemoryNode virtual_ = ns_.Root();
};

TEST_F(ShellNames, ReadsEachKindOfAnswer) {
  for (UINT kind : {STRRET_WSTR, STRRET_OFFSET, STRRET_CSTR}) {
    file_.AnswerNameAs(kind);
    EXPECT_EQ(NameOf(file_, SHGDN_NORMAL), "Résumé.txt") << kind;
  }
  file_.AnswerNameAs(STRRET_WSTR);
  EXPECT_EQ(NameOf(file_, SHGDN_FORPARSING), "C:\\Docs\\Résumé.txt");
  file_.AnswerNameAs(STRRET_CSTR);
  EXPECT_EQ(NameOf(file_, SHGDN_FORPARSING), "C:\\Docs\\Résumé.txt");
}

// The held form gives the same names and keeps each answer apart: two held
// at once do not share a buffer, and a wide answer is freed with its holder.
TEST_F(ShellNames, HeldNamesStayTheirOwnWhileHeld) {
  MemoryNode other = docs_.AddFile("Ölfarbe.png");
  auto relative = file_.RelativePidl();
  auto otherRelative = other.RelativePidl();
  const auto held = docs_.Folder();
  IShellFolder* folder = held.Get();
  for (UINT kind : {STRRET_WSTR, STRRET_OFFSET, STRRET_CSTR}) {
    file_.AnswerNameAs(kind);
    other.AnswerNameAs(kind);
    const TShellItemName name(folder, relative.get(), SHGDN_NORMAL);
    const TShellItemName second(folder, otherRelative.get(), SHGDN_NORMAL);
    EXPECT_EQ(name.View(), "Résumé.txt") << kind;
    EXPECT_EQ(second.View(), "Ölfarbe.png") << kind;
  }
  file_.FailName();
  // The temporary holder lives to the end of the full expression, so its view is still valid when
  // compared.
  EXPECT_EQ(TShellItemName(folder, relative.get(), SHGDN_NORMAL).View(), "");
  EXPECT_EQ(TShellItemName(nullptr, relative.get(), SHGDN_NORMAL).View(), "");
}

TEST_F(ShellNames, OffsetAnswersPointIntoALongerList) {
  auto absolute = file_.AbsolutePidl();
  file_.AnswerNameAs(STRRET_OFFSET);
  EXPECT_EQ(GetShellItemName(ns_.Desktop().Get(), absolute.get(), SHGDN_NORMAL), "Résumé.txt");
}

TEST_F(ShellNames, AnUnknownKindIsAskedOnceMoreForTheParsingName) {
  virtual_.AnswerNameAs(kUnexpectedStrret, SHGDN_NORMAL);
  ns_.ResetCalls();
  EXPECT_EQ(NameOf(virtual_, SHGDN_NORMAL), "::printers");
  // One call for the normal name, which gets the odd kind, and one for the parsing name.
  EXPECT_EQ(ns_.Calls().GetDisplayNameOf, 2);
}

TEST_F(ShellNames, AnUnknownKindToOtherFlagsGivesTheEmptyName) {
  virtual_.AnswerNameAs(kUnexpectedStrret);
  ns_.ResetCalls();
  EXPECT_EQ(NameOf(virtual_, SHGDN_FORPARSING), "");
  EXPECT_EQ(ns_.Calls().GetDisplayNameOf, 1);
  // With flags 0 the retry comes back odd too: still no loop, no junk.
  EXPECT_EQ(NameOf(virtual_, SHGDN_NORMAL), "");
  // The counter was not reset: one call from the parsing request above, plus two here.
  EXPECT_EQ(ns_.Calls().GetDisplayNameOf, 3);
}

TEST_F(ShellNames, AFailedCallGivesTheEmptyNameNotWhatItLeftBehind) {
  file_.FailName();
  EXPECT_EQ(NameOf(file_, SHGDN_NORMAL), "");
  // Taken before Remove, so that the folder is asked about an item it once had.
  auto relative = file_.RelativePidl();
  file_.Remove();  // an item that vanished: the folder no longer knows it
  EXPECT_EQ(GetShellItemName(docs_.Folder().Get(), relative.get(), SHGDN_NORMAL), "");
}

TEST_F(ShellNames, PathsOfFileSystemItemsOnly) {
  auto installed = ns_.Install();
  auto docs = docs_.AbsolutePidl();
  auto file = file_.AbsolutePidl();
  auto printers = virtual_.AbsolutePidl();
  EXPECT_EQ(GetPathFromPidl(docs.get()), "C:\\Docs");
  EXPECT_EQ(GetPathFromPidl(file.get()), "C:\\Docs\\Résumé.txt");
  EXPECT_EQ(GetPathFromPidl(printers.get()), "");
  EXPECT_EQ(GetPathFromPidl(nullptr), "");
}

}  // namespace
