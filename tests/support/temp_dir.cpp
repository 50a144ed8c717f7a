/*
 * Makes a uniquely named folder and deletes it with its contents when the object goes. Deleting
 * has two steps: owner rights are first restored from the top down, then the tree is removed. The
 * destructor only reports a failure, while the other methods throw.
 */
#include "temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Owner rights on every real folder from dir down, so that what a test
// locked can be listed and emptied. Links are not followed.
void GiveBackRights(const fs::path& dir) {
  std::error_code ec;
  // Comes before the listing, since a folder without read and search rights cannot be opened or
  // walked. Errors here are passed over; what they leave behind shows up when the tree is removed.
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->symlink_status(ec).type() == fs::file_type::directory) GiveBackRights(it->path());
  }
}

// Removes path and what is below it; false when something stays.
bool RemoveTree(const fs::path& path) {
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() == fs::file_type::directory) GiveBackRights(path);
  // A path that does not exist counts as removed, because remove_all reports no error for it.
  fs::remove_all(path, ec);
  return !ec;
}

}  // namespace

TempDir::TempDir(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR is treated like an unset one.
  const fs::path base = fs::absolute(tmp != nullptr && *tmp != 0 ? tmp : "/tmp");
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  if (!RemoveTree(path_)) std::cerr << "temporary folder left behind: " << path_ << "\n";
}

void TempDir::MakeDir(const std::string& rel) const { fs::create_directories(Path(rel)); }

void TempDir::MakeFile(const std::string& rel, const std::string& text) const {
  const fs::path file = Path(rel);
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  // Flushing here brings out a failed open or write, which the stream's destructor would swallow.
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

void TempDir::Remove(const std::string& rel) const {
  if (!RemoveTree(Path(rel))) throw std::runtime_error("cannot remove " + Path(rel));
}

void TempDir::Empty(const std::string& rel) const {
  GiveBackRights(Path(rel));
  for (const auto& entry : fs::directory_iterator(Path(rel))) {
    std::error_code ec;
    fs::remove_all(entry.path(), ec);
    if (ec) throw std::runtime_error("cannot remove " + entry.path().string());
  }
}
