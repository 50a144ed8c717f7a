/*
 * Checks that desktop entries in the Settings category appear as items of the control panel
 * folder, with names in the user's language. Entries are written below the fixture's root, listed
 * through the folder and then looked up from the desktop. The second test removes an entry after
 * listing it, to see when the folder notices.
 */
#include <gtest/gtest.h>

#include "fixtures/xdg_home_fixture.h"

namespace {

class SettingsFolderTest : public XdgHomeFixture {
 protected:
  // Set in the constructor, so the language is in place before a test opens the folder and reads
  // names.
  SettingsFolderTest() { SetEnv("LANGUAGE", "de"); }
  static std::string Entry(const std::string& body) {
    return "[Desktop Entry]\nType=Application\nCategories=Settings;\n" + body;
  }
};

TEST_F(SettingsFolderTest, ListsThePanelsByNameInTheUsersLanguage) {
  // Five files give two items: NoDisplay hides one, one isn't a desktop entry and one has no name.
  const std::string apps = Root() + "/usr/share/applications";
  WriteFile(apps + "/sound.desktop", Entry("Name=Sound\nName[de]=Klang\nIcon=audio-card\n"));
  WriteFile(apps + "/display.desktop", Entry("Name=Display\nName[de]=Anzeige\n"));
  WriteFile(apps + "/hidden.desktop", Entry("Name=Hidden\nNoDisplay=true\n"));
  WriteFile(apps + "/broken.desktop", "not a desktop entry");
  WriteFile(apps + "/nameless.desktop", Entry("Icon=x\n"));
  auto settings = Folder(CSIDL_CONTROLS);
  // Panels open as nothing: they are listed with the non-folders.
  EXPECT_TRUE(List(settings.Get(), SHCONTF_FOLDERS).empty());
  auto items = List(settings.Get(), SHCONTF_NONFOLDERS);
  ASSERT_EQ(items.size(), 2u);
  std::sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
    return settings->CompareIDs(0, a.get(), b.get()) == SHELL_COMPARE_BEFORE;
  });
  EXPECT_EQ(Name(settings.Get(), items[0].get(), 0), "Anzeige");
  EXPECT_EQ(Name(settings.Get(), items[1].get(), 0), "Klang");
  // The parsing name is the entry's file name, which doesn't change with the language.
  EXPECT_EQ(Name(settings.Get(), items[1].get(), SHGDN_FORPARSING | SHGDN_INFOLDER),
            "sound.desktop");
  EXPECT_EQ(settings->CompareIDs(0, items[1].get(), items[0].get()), 1);
  EXPECT_EQ(Attributes(settings.Get(), items[0].get()), 0u);

  auto place = Locate(CSIDL_CONTROLS);
  shellns::OwnedList display(shellns::JoinItems(place.get(), items[0].get()));
  shellns::OwnedList sound(shellns::JoinItems(place.get(), items[1].get()));
  // This entry has no Icon line, so it gets the general settings icon.
  EXPECT_EQ(Icon(display.get()), "preferences-system");
  EXPECT_EQ(Icon(sound.get()), "audio-card");
  EXPECT_EQ(PathOf(sound.get()), "(none:)");
  ComPtr<IShellFolder> none;
  EXPECT_TRUE(
      FAILED(Desktop()->BindToObject(sound.get(), nullptr, IID_IShellFolder, none.PutVoid())));
}

// An item from an earlier listing whose entry has gone since.
TEST_F(SettingsFolderTest, VanishedEntryFailsToValidate) {
  const std::string file = Root() + "/usr/share/applications/sound.desktop";
  WriteFile(file, Entry("Name=Sound\n"));
  auto settings = Folder(CSIDL_CONTROLS);
  auto items = List(settings.Get(), SHCONTF_NONFOLDERS);
  ASSERT_EQ(items.size(), 1u);
  std::filesystem::remove(file);
  EXPECT_EQ(Name(settings.Get(), items[0].get(), 0), "Sound");  // as last read
  LPCITEMIDLIST one[] = {items[0].get()};
  // The flags go in as a request and come back as the answer. SFGAO_VALIDATE asks for a fresh look
  // at the source, which finds the file gone; after that even the name, still known a moment ago,
  // is no longer given.
  SFGAOF asked = SFGAO_VALIDATE;
  EXPECT_TRUE(FAILED(settings->GetAttributesOf(1, one, &asked)));
  EXPECT_EQ(Name(settings.Get(), items[0].get(), 0), "(failed)");
}

}  // namespace
