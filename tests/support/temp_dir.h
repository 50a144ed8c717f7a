// A fresh folder under $TMPDIR (or /tmp) for as long as the object lives.
// It goes with everything in it, even where a test took rights away.
#pragma once

#include <string>

class TempDir {
 public:
  // The folder's name starts with the prefix, to tell whose it was.
  explicit TempDir(const std::string& prefix = "nestora");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // A path below the folder, written with "/".
  std::string Path(const std::string& rel) const { return path_ + "/" + rel; }

  // Makes a folder and its parents.
  void MakeDir(const std::string& rel) const;
  // Writes a file, making its parents.
  void MakeFile(const std::string& rel, const std::string& text = "x") const;
  // Removes what is at rel and everything below it.
  void Remove(const std::string& rel) const;
  // Removes everything in the folder at rel, keeping the folder.
  void Empty(const std::string& rel) const;

 private:
  std::string path_;
};
