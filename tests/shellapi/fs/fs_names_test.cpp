/*
 * Exercises the way from the raw bytes of a file name to the texts a shell folder shows for it,
 * and back again. The first tests call the name check, the escaping and the unescaping directly on
 * strings. The others make real entries in the fixture's folder, get item lists for them by
 * listing or parsing, and compare display names, parsing names and the bytes kept in the items.
 * The last ones use such items for binding to subfolders and for choosing icons.
 */
#include "com/name_escapes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "com/utf_conversions.h"
#include "fixtures/fs_fixture.h"
#include "fs/fs_items.h"

namespace fstest {
namespace {

using ::testing::UnorderedElementsAre;

// Reads the first item of the list only: for a list parsed from a path of two parts it gives the
// name of the folder, not of the entry inside. The result is a copy, so it outlives the list.
std::string NameBytes(LPCITEMIDLIST pidl) { return std::string(shellns::ItemPayload(pidl)); }

// Every length around the eight-byte steps of the check, with the bad byte at
// every place.
TEST(FsNames, EntryNamesHoldNoSlashOrNul) {
  EXPECT_FALSE(shellns::IsEntryName(""));
  EXPECT_FALSE(shellns::IsEntryName("."));
  EXPECT_FALSE(shellns::IsEntryName(".."));
  EXPECT_TRUE(shellns::IsEntryName("..."));
  // A name need not be UTF-8 or printable; other bytes than a slash or NUL are fine here.
  EXPECT_TRUE(shellns::IsEntryName("\xFF\x80\x01 .x"));
  // 25 is three steps of eight and one byte over, so both whole steps and leftovers of each length
  // from 1 to 7 are met.
  for (std::size_t n = 1; n <= 25; ++n) {
    const std::string good(n, 'a');
    EXPECT_TRUE(shellns::IsEntryName(good)) << n;
    for (std::size_t at = 0; at < n; ++at) {
      for (const char bad : {'/', '\0'}) {
        std::string name = good;
        // Writing by index keeps the length at n, so a NUL lies inside the name instead of ending
        // it.
        name[at] = bad;
        EXPECT_FALSE(shellns::IsEntryName(name)) << n << " " << at << " " << int(bad);
      }
    }
  }
}

// One name and its two spellings. In the cases below the two differ only for a backslash, which
// may be shown as it is but would read as a separator when parsed.
struct EscapeCase {
  std::string bytes;
  std::string shown;   // SHGDN_NORMAL
  std::string parsed;  // SHGDN_FORPARSING | SHGDN_INFOLDER
};

TEST(FsNames, EscapesWhatTextCannotCarryAndUndoesIt) {
  // The escaping has to keep names apart: the text "p_%FF" becomes "p_%25FF", because the byte
  // 0xFF after "p_" already takes the spelling "p_%FF". In "100%" no hex digits follow the sign,
  // so nothing can be mistaken and it stays.
  const EscapeCase cases[] = {
      {"plain.txt", "plain.txt", "plain.txt"},
      {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"100%", "100%", "100%"},  // valid text keeps its "%"
      {"p_%FF", "p_%25FF", "p_%25FF"},  // a "%" that reads as an escape escapes
      {"%41%", "%2541%25", "%2541%25"},
      {"bad\xFF.txt", "bad%FF.txt", "bad%FF.txt"},
      {"50%\xFE", "50%25%FE", "50%25%FE"},  // once escaping, "%" escapes too
      {"a\\b", "a\\b", "a%5Cb"},
      {"\xC3", "%C3", "%C3"},                      // a sequence cut short
      {"\xED\xA0\x80", "%ED%A0%80", "%ED%A0%80"},  // an encoded surrogate
      {"\xC0\xAF", "%C0%AF", "%C0%AF"},            // an overlong "/"
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(shellns::EscapeName(c.bytes, false), c.shown) << c.shown;
    EXPECT_EQ(shellns::EscapeName(c.bytes, true), c.parsed) << c.parsed;
    // Names that are their own parsing name are left out, since a text without escapes unescapes
    // to no value rather than to itself.
    if (c.parsed != c.bytes) {
      EXPECT_EQ(shellns::UnescapeName(c.parsed).value_or("<none>"), c.bytes) << c.parsed;
    }
  }
  EXPECT_FALSE(shellns::UnescapeName("no escapes, 100%"));
  // Bytes no entry could have: the text can only mean itself.
  for (const char* text : {"a%2Fb", "%2E", "%2E%2E", "nul%00"}) {
    // These would spell a slash, ".", ".." and a NUL, which are what IsEntryName refuses.
    EXPECT_FALSE(shellns::UnescapeName(text)) << text;
  }
}

TEST_F(FsFolderTest, DisplayNamesForEachPurpose) {
  MakeDir("sub");
  MakeFile("sub/b.txt");
  MakeFile("a.txt");
  auto folder = Folder();
  shellns::OwnedList a = Parse(folder.Get(), u"a.txt");
  // A path of two parts gives one list of two items; the normal name shows the last, the parsing
  // name joins them all to the folder's own path.
  shellns::OwnedList b = Parse(folder.Get(), u"sub\\b.txt");
  ASSERT_TRUE(a.get() && b.get());
  EXPECT_EQ(DisplayName(folder.Get(), a.get(), SHGDN_NORMAL), "a.txt");
  EXPECT_EQ(DisplayName(folder.Get(), a.get(), SHGDN_FORPARSING), "C:\\fixture\\a.txt");
  EXPECT_EQ(DisplayName(folder.Get(), a.get(), SHGDN_FORPARSING | SHGDN_INFOLDER), "a.txt");
  EXPECT_EQ(DisplayName(folder.Get(), b.get(), SHGDN_NORMAL), "b.txt");
  EXPECT_EQ(DisplayName(folder.Get(), b.get(), SHGDN_FORPARSING), "C:\\fixture\\sub\\b.txt");

  // The path of a drive already ends in a backslash, so no second one may be put before the name.
  // The item is the one parsed from the other folder: it carries its own name, and the prefix
  // comes from the folder asked.
  auto drive = shellns::CreateFsFolder(root_, "C:\\");
  EXPECT_EQ(DisplayName(drive.Get(), a.get(), SHGDN_FORPARSING), "C:\\a.txt");
}

TEST_F(FsFolderTest, ParsingNamesEveryWayTheyAreWritten) {
  MakeDir("sub");
  MakeFile("sub/b.txt");
  MakeLink("link", "sub");
  auto folder = Folder();
  for (const std::u16string text :
       {u"sub\\b.txt", u"sub/b.txt", u"sub\\\\b.txt", u"\\sub\\b.txt", u"link\\b.txt"}) {
    HRESULT hr;
    shellns::OwnedList p = Parse(folder.Get(), text, &hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_TRUE(p.get());
    // This is the kind byte of the first item, and 0x20 marks a folder. "link" has to get it as
    // well as "sub", or the path could not go on through it.
    EXPECT_EQ(p.get()->mkid.abID[0], 0x20);
    EXPECT_EQ(DisplayName(folder.Get(), p.get(), SHGDN_NORMAL), "b.txt");
  }
  HRESULT hr;
  // A separator at the end adds no empty item to the list.
  shellns::OwnedList trailing = Parse(folder.Get(), u"sub\\", &hr);
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(DisplayName(folder.Get(), trailing.get(), SHGDN_FORPARSING), "C:\\fixture\\sub");
}

TEST_F(FsFolderTest, ParsingFailsForNamesOfNothing) {
  MakeFile("file");
  auto folder = Folder();
  // A ".." written plainly is refused as a name, even where the path would lead back to an
  // existing file. "%2E%2E" does not unescape, so it is looked up as those six characters and
  // merely not found. Texts with no name in them at all are invalid arguments.
  const struct {
    std::u16string text;
    HRESULT hr;
  } cases[] = {
      {u"missing", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
      {u"missing\\deeper", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
      {u"file\\below", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
      {u"..", HRESULT_FROM_WIN32(ERROR_INVALID_NAME)},
      {u"file\\..\\file", HRESULT_FROM_WIN32(ERROR_INVALID_NAME)},
      {u"%2E%2E", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
      {u"", E_INVALIDARG},
      {u"\\", E_INVALIDARG},
  };
  for (const auto& c : cases) {
    // ParseDisplayName takes a pointer to writable text, so each case gets a copy of its own.
    std::u16string text = c.text;
    LPITEMIDLIST out = reinterpret_cast<LPITEMIDLIST>(&text);  // must come back null
    ULONG eaten = 77, attributes = SFGAO_FOLDER;
    EXPECT_EQ(folder->ParseDisplayName(nullptr, nullptr, text.data(), &eaten, &out, &attributes),
              c.hr)
        << shellns::Utf16ToUtf8(c.text).value_or("");
    EXPECT_EQ(out, nullptr);
  }
}

TEST_F(FsFolderTest, ParsingCountsWhatItAteAndFillsAttributesAskedFor) {
  MakeDir("sub");
  auto folder = Folder();
  std::u16string text = u"sub\\";
  LPITEMIDLIST p = nullptr;
  // The attributes go in as a question and come out as the answer: both flags are asked for, and
  // only the folder flag remains because "sub" is no link.
  ULONG eaten = 0, attributes = SFGAO_FOLDER | SFGAO_LINK;
  HRESULT hr = folder->ParseDisplayName(nullptr, nullptr, text.data(), &eaten, &p, &attributes);
  // Takes ownership before p is used again for the second call.
  const shellns::OwnedList first(p);
  ASSERT_EQ(hr, S_OK);
  // Three letters and the separator after them.
  EXPECT_EQ(eaten, 4u);
  EXPECT_EQ(attributes, SFGAO_FOLDER);
  // The count and the attributes are both optional.
  hr = folder->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &p, nullptr);
  const shellns::OwnedList second(p);
  EXPECT_EQ(hr, S_OK);
}

TEST_F(FsFolderTest, NameThatIsNotUtf8IsListedShownBoundAndParsedBack) {
  // 0xE9 opens a sequence of three bytes in UTF-8, and here nothing follows it, so it is shown as
  // "%E9".
  const std::string odd = "caf\xE9";  // Latin-1, not UTF-8
  MakeDir(odd);
  MakeFile(odd + "/inside.txt");
  auto folder = Folder();
  std::vector<shellns::OwnedList> items = List(folder.Get(), SHCONTF_FOLDERS);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(NameBytes(items[0].get()), odd);
  EXPECT_EQ(DisplayName(folder.Get(), items[0].get(), SHGDN_NORMAL), "caf%E9");
  EXPECT_EQ(DisplayName(folder.Get(), items[0].get(), SHGDN_FORPARSING), "C:\\fixture\\caf%E9");

  ComPtr<IShellFolder> sub;
  // The item holds the raw byte, so binding opens the real folder although its shown name is spelt
  // otherwise.
  ASSERT_EQ(folder->BindToObject(items[0].get(), nullptr, IID_IShellFolder, sub.PutVoid()), S_OK);
  EXPECT_THAT(ListNames(sub.Get(), SHCONTF_NONFOLDERS), UnorderedElementsAre("inside.txt"));

  shellns::OwnedList back = Parse(folder.Get(), u"caf%E9\\inside.txt");
  ASSERT_TRUE(back.get());
  EXPECT_EQ(NameBytes(back.get()), odd);
  EXPECT_EQ(DisplayName(folder.Get(), back.get(), SHGDN_FORPARSING),
            "C:\\fixture\\caf%E9\\inside.txt");
}

TEST_F(FsFolderTest, UnusualNamesGoRoundTrip) {
  // The last letters of one name are split into several literals because a hex escape takes in
  // every hex digit after it: "\xAF" followed directly by "c" would be read as one number.
  const std::string names[] = {"with space",
                               "[brackets]",
                               "100%",
                               "a:b",
                               ".leading",
                               "trailing.",
                               "tab\there",
                               "new\nline",
                               "\xC3\xBC"
                               "n\xC3\xAF"
                               "c\xC3\xB6"
                               "d\xC3\xA9",
                               "*?<>|\""};
  for (const std::string& name : names) MakeFile(name);
  auto folder = Folder();
  std::vector<shellns::OwnedList> items =
      List(folder.Get(), SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
  ASSERT_EQ(items.size(), std::size(names));
  for (const shellns::OwnedList& p : items) {
    const std::string shown = DisplayName(folder.Get(), p.get(), SHGDN_NORMAL);
    // All these names are valid UTF-8 with no backslash and no "%" before two hex digits, so
    // nothing in them is escaped.
    EXPECT_EQ(shown, NameBytes(p.get()));
    const std::string parsing = DisplayName(folder.Get(), p.get(), SHGDN_FORPARSING);
    EXPECT_EQ(parsing, "C:\\fixture\\" + shown);
    // Parsing is relative to the folder, so its own path is cut off first.
    shellns::OwnedList back =
        Parse(folder.Get(), Wide(parsing.substr(std::string("C:\\fixture\\").size())));
    ASSERT_TRUE(back.get()) << shown;
    EXPECT_EQ(NameBytes(back.get()), shown);
  }
}

// Names spelt like escapes beside the bytes they spell: each entry has a
// display name and a parsing name of its own, and the parsing name (alone
// or as a path) leads back to it.
TEST_F(FsFolderTest, EveryEntryHasNamesOfItsOwnThatLeadBackToIt) {
  const std::vector<std::string> names = {"p_%FF", "p_\xFF", "%41", "A",   "a\\b",
                                          "a%5Cb", "100%",   "%",   "%25", "50%\xFE"};
  for (const std::string& name : names) MakeDir(name);
  auto folder = Folder();
  const std::vector<shellns::OwnedList> items = List(folder.Get(), SHCONTF_FOLDERS);
  ASSERT_EQ(items.size(), names.size());
  std::set<std::string> shown, parsing, bytes;
  for (const shellns::OwnedList& item : items) {
    const std::string name = NameBytes(item.get());
    bytes.insert(name);
    shown.insert(DisplayName(folder.Get(), item.get(), SHGDN_NORMAL));
    const std::string in_folder =
        DisplayName(folder.Get(), item.get(), SHGDN_FORPARSING | SHGDN_INFOLDER);
    parsing.insert(in_folder);
    // "a%5Cb" must lead to the entry with the backslash although another entry is spelt "a%5Cb"
    // literally. So the unescaped reading goes first, and the literal entry is reached by
    // "a%255Cb".
    EXPECT_EQ(NameBytes(Parse(folder.Get(), Wide(in_folder)).get()), name) << in_folder;
    const std::string path = DisplayName(folder.Get(), item.get(), SHGDN_FORPARSING);
    EXPECT_EQ(path, "C:\\fixture\\" + in_folder);
  }
  // A set drops duplicates, so a full count proves that no two entries share a name.
  EXPECT_EQ(bytes.size(), names.size());
  EXPECT_EQ(shown.size(), names.size());
  EXPECT_EQ(parsing.size(), names.size());
}

// A text that is no entry's own name still finds an entry spelt that way.
TEST_F(FsFolderTest, ATextWithoutItsEntryFindsTheEntrySpeltLikeIt) {
  MakeFile("%41");
  MakeFile("x%2Fy");
  auto folder = Folder();
  // "%41" unescapes to "A", which does not exist here, so the literal spelling is tried next.
  EXPECT_EQ(NameBytes(Parse(folder.Get(), u"%41").get()), "%41");
  // A slash cannot be in a name, so this text has only its literal reading.
  EXPECT_EQ(NameBytes(Parse(folder.Get(), u"x%2Fy").get()), "x%2Fy");
  HRESULT hr = S_OK;
  EXPECT_EQ(Parse(folder.Get(), u"%2E%2E", &hr).get(), nullptr);
  EXPECT_TRUE(FAILED(hr));
}

TEST_F(FsFolderTest, BackslashInANameIsEscapedForParsing) {
  MakeFile("a\\b");
  auto folder = Folder();
  std::vector<shellns::OwnedList> items = List(folder.Get(), SHCONTF_NONFOLDERS);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(DisplayName(folder.Get(), items[0].get(), SHGDN_NORMAL), "a\\b");
  const std::string parsing = DisplayName(folder.Get(), items[0].get(), SHGDN_FORPARSING);
  // Left as it is, the backslash would make this the path of "b" in a folder "a".
  EXPECT_EQ(parsing, "C:\\fixture\\a%5Cb");
  EXPECT_EQ(NameBytes(Parse(folder.Get(), u"a%5Cb").get()), "a\\b");
}

TEST_F(FsFolderTest, LongestNamesWork) {
  // 255 bytes is the longest name Linux file systems commonly take.
  const std::string longest(255, 'n');
  std::string odd_longest(255, '\xFF');  // shown as 765 characters
  MakeDir(longest);
  MakeFile(longest + "/" + odd_longest);
  auto folder = Folder();
  std::vector<shellns::OwnedList> items = List(folder.Get(), SHCONTF_FOLDERS);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(DisplayName(folder.Get(), items[0].get(), SHGDN_NORMAL), longest);
  EXPECT_EQ(DisplayName(folder.Get(), items[0].get(), SHGDN_FORPARSING), "C:\\fixture\\" + longest);

  ComPtr<IShellFolder> sub;
  ASSERT_EQ(folder->BindToObject(items[0].get(), nullptr, IID_IShellFolder, sub.PutVoid()), S_OK);
  std::vector<shellns::OwnedList> inner = List(sub.Get(), SHCONTF_NONFOLDERS);
  ASSERT_EQ(inner.size(), 1u);
  std::string escaped;
  for (int i = 0; i < 255; ++i) escaped += "%FF";
  EXPECT_EQ(DisplayName(sub.Get(), inner[0].get(), SHGDN_NORMAL), escaped);
  // The text parsed is 255 + 1 + 765 = 1021 characters long, while each name on disk stays at 255
  // bytes.
  shellns::OwnedList back = Parse(folder.Get(), Wide(longest + "\\" + escaped));
  ASSERT_TRUE(back.get());
  EXPECT_EQ(DisplayName(folder.Get(), back.get(), SHGDN_FORPARSING),
            "C:\\fixture\\" + longest + "\\" + escaped);
}

TEST_F(FsFolderTest, BindingGivesFoldersOnly) {
  MakeDir("sub");
  MakeDir("sub/deeper");
  MakeFile("sub/deeper/x");
  MakeFile("file");
  MakeLink("link", "sub");
  MakeLink("broken", "nowhere");
  auto folder = Folder();
  for (const char16_t* path : {u"sub\\deeper", u"link\\deeper"}) {
    ComPtr<IShellFolder> deeper;
    shellns::OwnedList p = Parse(folder.Get(), path);
    // One call goes down both items of the list, through a link too.
    ASSERT_EQ(folder->BindToObject(p.get(), nullptr, IID_IShellFolder, deeper.PutVoid()), S_OK);
    EXPECT_THAT(ListNames(deeper.Get(), SHCONTF_NONFOLDERS), UnorderedElementsAre("x"));
  }
  // Both names parse, since the entries exist, a broken link included; only binding fails.
  for (const char16_t* path : {u"file", u"broken"}) {
    shellns::OwnedList p = Parse(folder.Get(), path);
    ASSERT_TRUE(p.get());
    // Starts as something other than null, so the check below shows that the failing call cleared
    // it.
    void* out = &out;
    EXPECT_TRUE(FAILED(folder->BindToObject(p.get(), nullptr, IID_IShellFolder, &out)));
    EXPECT_EQ(out, nullptr);
  }
  shellns::OwnedList sub = Parse(folder.Get(), u"sub");
  ASSERT_EQ(rmdir(Path("sub/deeper").c_str()), -1);  // not empty: still there
  ASSERT_EQ(rename(Path("sub").c_str(), Path("moved").c_str()), 0);
  void* out = nullptr;
  // The item was made before the rename and still says "sub", so binding has to notice that the
  // folder is no longer there.
  EXPECT_EQ(folder->BindToObject(sub.get(), nullptr, IID_IShellFolder, &out),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(out, nullptr);
}

TEST_F(FsFolderTest, IconsComeFromNamesAndKinds) {
  MakeDir("dir");
  MakeFile("notes.txt");
  MakeFile("photo.png");
  MakeLink("dirlink", "dir");
  MakeLink("gone.png", "nowhere");
  auto folder = Folder();
  List(folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
  // Only folders, and links to them, have an open icon that differs from the closed one.
  // "gone.png" ends like "photo.png" but gets the plain text icon, as its target does not exist.
  const struct {
    const char16_t* name;
    const char* closed;
    const char* open;
  } cases[] = {
      {u"dir", "folder", "folder-open"},
      {u"dirlink", "folder", "folder-open"},
      {u"notes.txt", "text-x-generic", "text-x-generic"},
      {u"photo.png", "image-x-generic", "image-x-generic"},
      {u"gone.png", "text-x-generic", "text-x-generic"},
  };
  for (const auto& c : cases) {
    shellns::OwnedList p = Parse(folder.Get(), c.name);
    ASSERT_TRUE(p.get());
    EXPECT_STREQ(folder->IconName(p.get(), false), c.closed);
    EXPECT_STREQ(folder->IconName(p.get(), true), c.open);
  }
}

}  // namespace
}  // namespace fstest
