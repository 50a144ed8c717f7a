#include "virtual/sources/trash_source.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/xdg_home_fixture.h"

namespace {

class TrashSourceTest : public XdgHomeFixture {
 protected:
  TrashSourceTest() {
    SetEnv("TZ", "UTC");
    trash_ = DataHome() + "/Trash";
  }
  void Trash(const std::string& name, const std::string& info) {
    WriteFile(trash_ + "/info/" + name + ".trashinfo", info);
  }
  std::string trash_;
};

TEST_F(TrashSourceTest, ListsFilesAndFoldersWithTheirInfo) {
  WriteFile(trash_ + "/files/report.txt", "12345");
  Trash("report.txt",
        "[Trash Info]\nPath=/home/me/My%20Docs/r%C3%A9port.txt\n"
        "DeletionDate=2024-03-05T10:20:30\n");
  MakeDirAt(trash_ + "/files/photos.2");
  WriteFile(trash_ + "/files/photos.2/a.jpg", "x");
  Trash("photos.2",
        "[Trash Info]\nPath=/home/me/Pictures/photos\nDeletionDate=2024-03-06T00:00:00\n");

  ASSERT_EQ(shellns::HomeTrashDir(), trash_);
  auto entries = shellns::ReadTrash(shellns::HomeTrashDir());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].file_name, "photos.2");
  EXPECT_TRUE(entries[0].is_folder);
  EXPECT_EQ(entries[0].original_path, "/home/me/Pictures/photos");
  EXPECT_EQ(entries[1].file_name, "report.txt");
  EXPECT_FALSE(entries[1].is_folder);
  EXPECT_EQ(entries[1].original_path, "/home/me/My Docs/r\xC3\xA9port.txt");
  EXPECT_EQ(entries[1].deletion_time, 1709634030);
}

TEST_F(TrashSourceTest, SkipsEntriesWhoseInfoIsBadOrMissing) {
  struct Case {
    const char* name;
    const char* info;
  } cases[] = {
      {"not-a-key-file", "this is not\x01 a key file ]]]\n"},
      {"other-group", "[Something]\nPath=/a\n"},
      {"no-path", "[Trash Info]\nDeletionDate=2024-03-05T10:20:30\n"},
      {"empty-path", "[Trash Info]\nPath=\n"},
      {"nul-in-path", "[Trash Info]\nPath=/a%00b\n"},
      // The home Trash keeps absolute paths only.
      {"relative-path", "[Trash Info]\nPath=Pictures/photos\n"},
      {"escaped-relative", "[Trash Info]\nPath=%2E%2E/x\n"},
      {"binary", "\xFF\xFE\x00\x01"},
  };
  for (const Case& c : cases) {
    WriteFile(trash_ + "/files/" + c.name, "x");
    Trash(c.name, c.info);
  }
  // An info file without its entry, and an entry without its info file.
  Trash("gone", "[Trash Info]\nPath=/gone\n");
  WriteFile(trash_ + "/files/no-info", "x");
  WriteFile(trash_ + "/files/good", "x");
  Trash("good", "[Trash Info]\nPath=/tmp/good\n");
  WriteFile(trash_ + "/info/stray.txt", "[Trash Info]\nPath=/stray\n");
  // Info files that would name files/ itself or its parent: a Restore or
  // a Delete of such an entry would act on the Trash.
  for (const char* name : {"", ".", ".."}) Trash(name, "[Trash Info]\nPath=/tmp/x\n");

  auto entries = shellns::ReadTrash(trash_);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].file_name, "good");
  // No date is no reason to hide what the user threw away.
  EXPECT_EQ(entries[0].deletion_time, 0);
}

TEST_F(TrashSourceTest, BadDateKeepsTheEntry) {
  WriteFile(trash_ + "/files/a", "x");
  Trash("a", "[Trash Info]\nPath=/a\nDeletionDate=yesterday\n");
  auto entries = shellns::ReadTrash(trash_);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].deletion_time, 0);
}

// A later reading takes unchanged info files from the one before; a file
// changed in any way, even to the same size, is read again.
TEST_F(TrashSourceTest, InfoFilesChangedSinceTheLastReadingAreReadAgain) {
  for (const char* name : {"a", "b", "c"}) {
    WriteFile(trash_ + "/files/" + name, "x");
    Trash(name, std::string("[Trash Info]\nPath=/old/") + name + "\n");
  }
  ASSERT_EQ(shellns::ReadTrash(trash_).size(), 3u);
  Trash("a", "[Trash Info]\nPath=/new/a\n");  // the same size
  const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (trash_ + "/info/a.trashinfo").c_str(), later, 0), 0);
  WriteFile(trash_ + "/info/b.new", "[Trash Info]\nPath=/moved/b\n");
  std::filesystem::rename(trash_ + "/info/b.new", trash_ + "/info/b.trashinfo");
  Trash("c", "[Trash Info]\nNo path now\n");
  WriteFile(trash_ + "/files/d", "x");
  Trash("d", "[Trash Info]\nPath=/old/d\n");

  const auto entries = shellns::ReadTrash(trash_);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].original_path, "/new/a");
  EXPECT_EQ(entries[1].original_path, "/moved/b");
  EXPECT_EQ(entries[2].original_path, "/old/d");
  // What went is forgotten: an info file put back is read as it is now.
  std::filesystem::remove(trash_ + "/info/d.trashinfo");
  EXPECT_EQ(shellns::ReadTrash(trash_).size(), 2u);
  Trash("d", "[Trash Info]\nPath=/back/d\n");
  EXPECT_EQ(shellns::ReadTrash(trash_).back().original_path, "/back/d");
}

// The Trash writes its own info files: a link in place of one is ignored,
// and an entry that is a link to a folder is no folder.
TEST_F(TrashSourceTest, LinksAreNotFollowed) {
  WriteFile(Root() + "/elsewhere.trashinfo", "[Trash Info]\nPath=/tmp/linked\n");
  WriteFile(trash_ + "/files/linked-info", "x");
  MakeDirAt(trash_ + "/info");
  std::filesystem::create_symlink(Root() + "/elsewhere.trashinfo",
                                  trash_ + "/info/linked-info.trashinfo");
  MakeDirAt(Root() + "/folder");
  std::filesystem::create_symlink(Root() + "/folder", trash_ + "/files/folder-link");
  Trash("folder-link", "[Trash Info]\nPath=/tmp/folder-link\n");
  const auto entries = shellns::ReadTrash(trash_);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].file_name, "folder-link");
  EXPECT_FALSE(entries[0].is_folder);
}

// By the entries' names, whatever the info files' names sort as.
TEST_F(TrashSourceTest, EntriesComeInTheOrderOfTheirNames) {
  for (const char* name : {"b", "a.x", "a b", "a"}) {
    WriteFile(trash_ + "/files/" + name, "x");
    Trash(name, "[Trash Info]\nPath=/tmp/x\n");
  }
  std::vector<std::string> names;
  for (const auto& entry : shellns::ReadTrash(trash_)) names.push_back(entry.file_name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "a b", "a.x", "b"}));
}

TEST_F(TrashSourceTest, MissingTrashIsEmpty) {
  EXPECT_TRUE(shellns::ReadTrash(trash_).empty());
  MakeDirAt(trash_ + "/files");  // no info folder yet
  EXPECT_TRUE(shellns::ReadTrash(trash_).empty());
}

}  // namespace
