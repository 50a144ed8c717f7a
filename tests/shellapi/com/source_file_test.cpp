#include "com/source_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "fixtures/finishes_within.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;

// What can sit where a settings file belongs: only a regular file within
// the limit is read, and nothing blocks or grows without end.
TEST(SourceFile, ReadsRegularFilesWithinTheLimitOnly) {
  const TempDir dir("nestora-source");
  dir.MakeFile("plain", "a=1\nb=2\n");
  dir.MakeFile("empty", "");
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.Path("zero"));
  dir.MakeDir("folder");
  // Sparse: one byte past the limit costs no disk.
  dir.MakeFile("huge", "");
  ASSERT_EQ(truncate(dir.Path("huge").c_str(), shellns::kMaxSourceFileBytes + 1), 0);
  dir.MakeFile("at-limit", "");
  ASSERT_EQ(truncate(dir.Path("at-limit").c_str(), shellns::kMaxSourceFileBytes), 0);
  const struct {
    const char* name;
    bool read;
  } rows[] = {{"plain", true}, {"empty", true},  {"fifo", false},     {"zero", false},
              {"folder", false}, {"huge", false}, {"at-limit", true}, {"missing", false}};
  for (const auto& row : rows) {
    EXPECT_TRUE(FinishesWithin(20s, [&] {
      const auto text = shellns::ReadSourceFile(dir.Path(row.name));
      if (text.has_value() != row.read) _exit(1);
    })) << row.name;
  }
  EXPECT_EQ(shellns::ReadSourceFile(dir.Path("plain")).value_or(""), "a=1\nb=2\n");
  // Files of /proc say they are empty; they are read to their end.
  EXPECT_NE(shellns::ReadSourceFile("/proc/self/mountinfo").value_or(""), "");
}

TEST(SourceFile, ARefusedFileIsReportedOncePerPath) {
  const TempDir dir("nestora-source");
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) shellns::ReadSourceFile(dir.Path("fifo"));
  shellns::ReadSourceFile(dir.Path("missing"));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, dir.Path("fifo") + " ignored: not a regular file\n");
}

}  // namespace
