// A temporary folder per test, the file-system folder over it, and checks
// that every list and object handed out came back.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fs_folder.h"
#include "shellapi/shell.h"
#include "temp_dir.h"
#include "winapi/com_ptr.h"

namespace fstest {

// Frees a list of the shell allocator when it goes.
class Pidl {
 public:
  Pidl() = default;
  explicit Pidl(LPITEMIDLIST p) : p_(p) {}
  Pidl(Pidl&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Pidl& operator=(Pidl&& o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Pidl();
  LPITEMIDLIST get() const { return p_; }
  LPITEMIDLIST* Put();

 private:
  LPITEMIDLIST p_ = nullptr;
};

class FsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
  void MakeFile(const std::string& rel, const std::string& content = "");
  void MakeDir(const std::string& rel);
  void MakeLink(const std::string& rel, const std::string& target);

  // The folder over the temporary folder, spelt C:\fixture for parsing names.
  ComPtr<shellns::NamespaceFolder> Folder() const;
  // Names listed under flags, in listing order; the lists are freed.
  std::vector<std::string> ListNames(IShellFolder* folder, SHCONTF flags) const;
  // Every item listed under flags.
  std::vector<Pidl> List(IShellFolder* folder, SHCONTF flags) const;
  // A display name as text, whatever kind of STRRET the folder chose.
  static std::string DisplayName(IShellFolder* folder, LPCITEMIDLIST pidl, SHGDNF flags);
  // The item a relative path parses to; null when parsing fails (hr says why).
  static Pidl Parse(IShellFolder* folder, const std::u16string& path, HRESULT* hr = nullptr);
  static std::u16string Wide(const std::string& utf8);

  std::string root_;

 private:
  std::optional<TempDir> dir_;
  std::size_t blocks_ = 0;
  long objects_ = 0;
};

}  // namespace fstest
