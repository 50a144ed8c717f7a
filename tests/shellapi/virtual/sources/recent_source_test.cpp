/*
 * Small XBEL files are written where RecentFilePath points, and ReadRecent must return their
 * usable entries, latest first, or nothing at all if the file is missing or malformed. Bookmark
 * makes one element and Xbel wraps them into a document, so each test spells out only the link and
 * the dates that matter to it.
 */
#include "virtual/sources/recent_source.h"

#include <gtest/gtest.h>

#include "fixtures/xdg_home_fixture.h"

namespace {

class RecentSourceTest : public XdgHomeFixture {
 protected:
  // The default visit lies in 2000, before the modification dates used here, so modified decides
  // the order unless a test passes a later visit.
  static std::string Bookmark(const std::string& href, const std::string& modified,
                              const std::string& visited = "2000-01-01T00:00:00Z") {
    return "  <bookmark href=\"" + href + "\" added=\"2000-01-01T00:00:00Z\" modified=\"" +
           modified + "\" visited=\"" + visited + "\"/>\n";
  }
  static std::string Xbel(const std::string& bookmarks) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n" + bookmarks +
           "</xbel>\n";
  }
};

TEST_F(RecentSourceTest, ListsExistingLocalEntriesMostRecentFirst) {
  const std::string docs = Root() + "/home/My Docs";
  WriteFile(docs + "/old.txt", "x");
  WriteFile(docs + "/new.txt", "x");
  MakeDirAt(docs + "/folder");
  // The space is escaped in the link but plain in the expected paths, so an entry is found only if
  // the link is decoded.
  const std::string uri = "file://" + Root() + "/home/My%20Docs";
  WriteFile(shellns::RecentFilePath(),
            Xbel(Bookmark(uri + "/old.txt", "2024-01-01T00:00:00Z") +
                 Bookmark(uri + "/missing.txt", "2024-06-01T00:00:00Z") +
                 Bookmark("https://example.org/page", "2024-06-01T00:00:00Z") +
                 Bookmark("file://otherhost" + docs + "/new.txt", "2024-06-01T00:00:00Z") +
                 // Visited after it was last modified: the visit counts.
                 Bookmark(uri + "/folder", "2024-02-01T00:00:00Z", "2024-05-01T00:00:00Z") +
                 Bookmark(uri + "/new.txt", "2024-03-01T00:00:00Z")));
  ASSERT_EQ(shellns::RecentFilePath(), DataHome() + "/recently-used.xbel");

  auto entries = shellns::ReadRecent(shellns::RecentFilePath());
  // Three of six remain: one file is missing, one link is https and one names another host. The
  // folder's visit in May puts it before new.txt (March) and old.txt (January).
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].path, docs + "/folder");
  EXPECT_TRUE(entries[0].is_folder);
  EXPECT_EQ(entries[1].path, docs + "/new.txt");
  EXPECT_FALSE(entries[1].is_folder);
  EXPECT_EQ(entries[2].path, docs + "/old.txt");
  EXPECT_GT(entries[1].time, entries[2].time);
}

TEST_F(RecentSourceTest, MissingOrMalformedFileIsEmpty) {
  // This has to come before the loop, which creates the file.
  EXPECT_TRUE(shellns::ReadRecent(shellns::RecentFilePath()).empty());
  WriteFile(Root() + "/home/a", "x");
  // The cut at 60 characters keeps the XML declaration (39 with its line break) and the opening
  // xbel tag (21), so the document never closes.
  for (const std::string& text :
       {Xbel(Bookmark("file://" + Root() + "/home/a", "2024-01-01T00:00:00Z")).substr(0, 60),
        std::string("<xbel version=\"1.0\"><bookmark href=\"file:///a\""), std::string("\xFF\xFE"),
        std::string()}) {
    WriteFile(shellns::RecentFilePath(), text);
    EXPECT_TRUE(shellns::ReadRecent(shellns::RecentFilePath()).empty()) << text;
  }
}

}  // namespace
