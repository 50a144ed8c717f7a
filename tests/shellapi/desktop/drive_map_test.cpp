/*
 * Checks how drive letters are mapped to host directories: parsing a setting, building a default
 * map from the mount table, and translating paths in both directions. Most tests pass text or an
 * explicit map straight to the function under test, so the environment does not affect them. Two
 * tests work on the process-wide map instead: they set NESTORA_DRIVES, call ReloadDriveMap so that
 * Drives() and HasDrive() see it, then put the variable back and reload again. Without that second
 * reload, later tests in the same process would run with a leftover map.
 */
#include "desktop/drive_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "fixtures/leak_check.h"

namespace {

using shellns::Drive;
using shellns::DriveMap;
using DriveSetting = LeakCheckedTest;
using DefaultDrives = LeakCheckedTest;
using PathMappingNested = LeakCheckedTest;

// Runs with NESTORA_DRIVES set to each setting in turn, then restores it.
template <class Check>
void WithDriveSettings(std::initializer_list<const char*> settings, Check check) {
  // setenv may invalidate the pointer getenv returned, so the value is copied before the first
  // change. From then on `old` is just a flag for whether the variable was set.
  const char* old = std::getenv("NESTORA_DRIVES");
  const std::string saved = old ? old : "";
  for (const char* setting : settings) {
    setenv("NESTORA_DRIVES", setting, 1);
    shellns::ReloadDriveMap();
    check(setting);
  }
  // Unset and empty are different states, so a variable that was not set is removed rather than
  // set to "".
  if (old) {
    setenv("NESTORA_DRIVES", saved.c_str(), 1);
  } else {
    unsetenv("NESTORA_DRIVES");
  }
  shellns::ReloadDriveMap();
}

struct GoodSetting {
  const char* setting;
  DriveMap expected;
};

// The expected maps also state the normal form: letters in upper case and in order, no trailing
// slash except for "/" itself, and "." and ".." resolved. "C:=/a/./b/../c//;" drops ".", lets ".."
// cancel "b", and ends as /a/c; the final semicolon adds no drive. The flag is true for roots
// below /media and /run/media and false for /mnt. A path may contain "=" because the first one
// ends the letter.
TEST_F(DriveSetting, WellFormedSettingsGiveTheirMapInLetterOrder) {
  const GoodSetting cases[] = {
      {"C:=/srv/root", {{'C', "/srv/root", false}}},
      {"c:=/srv/root/;D:=/media/usb", {{'C', "/srv/root", false}, {'D', "/media/usb", true}}},
      {"D:=/x;C:=/", {{'C', "/", false}, {'D', "/x", false}}},
      {"C:=/a/./b/../c//;", {{'C', "/a/c", false}}},
      {"C:=/run/media/me/key;E:=/mnt/disk",
       {{'C', "/run/media/me/key", true}, {'E', "/mnt/disk", false}}},
      {"Z:=/with space/and=sign", {{'Z', "/with space/and=sign", false}}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto map = shellns::ParseDriveSetting(c.setting, &error);
    // Stops here on failure, because the next line dereferences the map.
    ASSERT_TRUE(map.has_value()) << c.setting << ": " << error;
    EXPECT_EQ(*map, c.expected) << c.setting;
  }
}

TEST_F(DriveSetting, AnyMalformedPartRejectsTheWholeSetting) {
  const char* cases[] = {
      "C/srv",         // no "="
      "C=/srv",        // no colon
      "1:=/x",         // not a letter
      "CC:=/x",        // two letters
      ":=/x",          // no letter
      "C:=relative",   // relative path
      "C:=",           // empty path
      "C:=/a;c:=/b",   // the same letter twice, in any case
      "C:=/a;D",       // a good part does not save a bad one
      ";",             // no drives at all
      "C:=/a;D:=b/c",  // relative path after a good one
  };
  for (const char* setting : cases) {
    std::string error;
    EXPECT_FALSE(shellns::ParseDriveSetting(setting, &error).has_value()) << setting;
    EXPECT_FALSE(error.empty()) << setting;
  }
}

// Compares two lookups with each other instead of with fixed answers, so the same letters can be
// used under both settings.
TEST_F(DriveSetting, HasDriveAnswersAsTheMapOfTheMoment) {
  WithDriveSettings({"D:=/x;Z:=/y", "C:=/"}, [](const char* setting) {
    // The appended '\0' becomes a real character of the string, so the loop also asks for the
    // drive of a NUL byte. Lower case letters and "?" are asked for as well.
    for (char letter : std::string("ACDZcdz?") + '\0') {
      EXPECT_EQ(shellns::HasDrive(letter),
                shellns::FindDrive(*shellns::Drives(), letter) != nullptr)
          << setting << " " << letter;
    }
  });
}

TEST_F(DriveSetting, MalformedSettingIsReportedOnceAndIgnored) {
  const char* old = std::getenv("NESTORA_DRIVES");
  const std::string saved = old ? old : "";
  setenv("NESTORA_DRIVES", "C:=/srv/root;D:=relative", 1);
  // The capture spans the reload and both reads, so a second message from a later Drives() call
  // would be caught too.
  testing::internal::CaptureStderr();
  shellns::ReloadDriveMap();
  const auto first = shellns::Drives();
  const auto second = shellns::Drives();
  const std::string report = testing::internal::GetCapturedStderr();
  // Restored before the checks, since a failing ASSERT leaves the test at once and would skip it.
  if (old) {
    setenv("NESTORA_DRIVES", saved.c_str(), 1);
  } else {
    unsetenv("NESTORA_DRIVES");
  }
  shellns::ReloadDriveMap();

  EXPECT_NE(report.find("NESTORA_DRIVES"), std::string::npos) << report;
  // The first newline must be the last character, which means exactly one line. For an empty
  // report both sides would be npos and compare equal, so the check above is what proves that
  // something was reported.
  EXPECT_EQ(report.find('\n'), report.size() - 1) << "reported more than once: " << report;
  ASSERT_FALSE(first->empty());
  EXPECT_EQ(first->front().letter, 'C');
  EXPECT_EQ(first->front().root, "/") << "the bad setting was half applied";
  EXPECT_EQ(first, second);
}

// /home and /mediax get no letter: the first is no volume directory, and the second merely begins
// with the same characters as /media. "\040" is the octal escape for a space. /mnt/data appears
// twice in the table but takes one letter, and letters follow the order of the lines.
TEST_F(DefaultDrives, MountedVolumesGetTheNextLetters) {
  const std::string mountinfo =
      "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "30 22 0:5 / /home rw - ext4 /dev/sda2 rw\n"
      "41 22 8:17 / /media/me/USB\\040KEY rw - vfat /dev/sdb1 rw\n"
      "42 22 8:33 / /run/media/me/cam rw - vfat /dev/sdc1 rw\n"
      "43 22 8:49 / /mnt/data rw - ext4 /dev/sdd1 rw\n"
      "44 22 8:49 / /mnt/data rw - ext4 /dev/sdd1 rw\n"  // mounted twice
      "45 22 0:6 / /mediax rw - tmpfs tmpfs rw\n"
      "\n";
  const DriveMap expected = {{'C', "/", false},
                             {'D', "/media/me/USB KEY", true},
                             {'E', "/run/media/me/cam", true},
                             {'F', "/mnt/data", false}};
  EXPECT_EQ(shellns::DefaultDriveMap(shellns::ParseMountInfo(mountinfo)), expected);
}

// Thirty volumes are more than the alphabet can hold from C: on: C to Z is 24 letters, so the
// surplus volumes are left out rather than given a character past 'Z'.
TEST_F(DefaultDrives, LettersStopAtZ) {
  std::string mountinfo;
  for (int i = 0; i < 30; ++i) {
    mountinfo += "1 1 0:1 / /mnt/v" + std::to_string(i) + " rw - ext4 x rw\n";
  }
  const DriveMap map = shellns::DefaultDriveMap(shellns::ParseMountInfo(mountinfo));
  ASSERT_EQ(map.size(), 24u);  // C: to Z:
  EXPECT_EQ(map.back().letter, 'Z');
}

// Gives the mapping tests a fixed map to pass in, with neither root inside the other; nested roots
// have their own test below.
class PathMapping : public LeakCheckedTest {
 protected:
  const DriveMap map_ = {{'C', "/srv/root", false}, {'D', "/media/usb", true}};
};

// A null host marks a path that must be refused. Escapes are undone in one pass: in "p_%25FF" the
// "%25" becomes "%", and the "FF" after it stays text, giving "p_%FF" and not the byte 0xFF. A "%"
// without two hex digits, as in "100%", stands for itself.
TEST_F(PathMapping, WindowsToHost) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\", "/srv/root"},
      {"C:", "/srv/root"},
      {"c:\\home\\me", "/srv/root/home/me"},
      {"C:/home/me/", "/srv/root/home/me"},
      {"C:\\home\\\\me\\.\\x", "/srv/root/home/me/x"},
      {"C:\\..\\..\\etc", "/srv/root/etc"},  // never above the drive's root
      {"D:\\a b", "/media/usb/a b"},
      // Each part means the bytes its escapes spell; bytes no name can
      // hold leave the text as it stands, so an escape never climbs.
      {"C:\\bad_%FF\\p_%25FF", "/srv/root/bad_\xFF/p_%FF"},
      {"C:\\a%5Cb\\100%", "/srv/root/a\\b/100%"},
      {"C:\\x\\%2E%2E\\a%2Fb", "/srv/root/x/%2E%2E/a%2Fb"},
      {"Q:\\a", nullptr},
      {"\\\\srv\\share", nullptr},
      {"home\\me", nullptr},
      {"", nullptr},
  };
  for (const auto& [windows, host] : cases) {
    const auto got = shellns::WindowsToHostPath(map_, windows);
    if (host == nullptr) {
      EXPECT_FALSE(got.has_value()) << windows << " gave " << got.value_or("");
    } else {
      EXPECT_EQ(got.value_or("(none)"), host) << windows;
    }
  }
}

// The reverse direction, where a null means no drive holds the path. A root matches whole
// components, so /srv/rootx is not below /srv/root. "%" is escaped when hex digits follow it
// ("%FF" becomes "%25FF") because it would otherwise be read back as a byte; the "%" ending "100%"
// needs no escape.
TEST_F(PathMapping, HostToWindows) {
  const std::pair<const char*, const char*> cases[] = {
      {"/srv/root", "C:\\"},
      {"/srv/root/", "C:\\"},
      {"/srv/root/home/me", "C:\\home\\me"},
      {"/media/usb/a", "D:\\a"},
      {"/srv/rootx", nullptr},
      {"/etc", nullptr},
      {"relative", nullptr},
      {"/srv/root/bad_\xFF/p_%FF", "C:\\bad_%FF\\p_%25FF"},
      {"/srv/root/a\\b/100%", "C:\\a%5Cb\\100%"},
  };
  for (const auto& [host, windows] : cases) {
    const auto got = shellns::HostToWindowsPath(map_, host);
    if (windows == nullptr) {
      EXPECT_FALSE(got.has_value()) << host << " gave " << got.value_or("");
    } else {
      EXPECT_EQ(got.value_or("(none)"), windows) << host;
    }
  }
}

TEST_F(PathMappingNested, LongestDriveRootWins) {
  const DriveMap map = {{'C', "/", false}, {'D', "/media/usb", true}};
  EXPECT_EQ(shellns::HostToWindowsPath(map, "/media/usb/a").value_or(""), "D:\\a");
  EXPECT_EQ(shellns::HostToWindowsPath(map, "/media/usb").value_or(""), "D:\\");
  EXPECT_EQ(shellns::HostToWindowsPath(map, "/media/other").value_or(""), "C:\\media\\other");
  EXPECT_EQ(shellns::HostToWindowsPath(map, "/").value_or(""), "C:\\");
  EXPECT_EQ(shellns::WindowsToHostPath(map, "C:\\media").value_or(""), "/media");
}

}  // namespace
