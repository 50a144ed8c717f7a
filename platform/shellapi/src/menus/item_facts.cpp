/*
 * Gathers label and value rows about a file, a folder or a file system, and formats sizes and
 * times as text. FileFacts reads an entry with lstat and adds the rows that fit its type, while
 * FileSystemFacts asks GIO about the volume. Both read anew on each call. What cannot be read
 * becomes a row saying so or is left out, so callers get a list and no error code.
 */
#include "menus/item_facts.h"

#include <dirent.h>
#include <gio/gio.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "menus/applications.h"
#include "menus/file_operations.h"

namespace shellns {
namespace {

std::string Grouped(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the number of digits left is a multiple of three: in "1234567" that is
    // at i = 1 (6 left) and i = 4 (3 left), giving "1,234,567". The test i > 0 keeps "123" from
    // becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string ModeText(mode_t mode) {
  std::string text;
  const char* marks = "rwxrwxrwx";
  // Bit 8, the owner's read bit, pairs with marks[0] and bit 0 with marks[8], so mode 0644 gives
  // "rw-r--r--".
  for (int bit = 8; bit >= 0; --bit) text += (mode & (1u << bit)) ? marks[8 - bit] : '-';
  return text;
}

std::string OwnerText(uid_t uid, gid_t gid) {
  const passwd* user = getpwuid(uid);
  const group* grp = getgrgid(gid);
  // An id without an entry in the user or group database is shown as its number.
  return (user ? std::string(user->pw_name) : std::to_string(uid)) + ":" +
         (grp ? std::string(grp->gr_name) : std::to_string(gid));
}

std::string ContentsText(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return "cannot be read";
  std::uint64_t count = 0;
  while (const dirent* d = readdir(dir)) {
    const std::string name = d->d_name;
    if (name != "." && name != "..") ++count;
  }
  closedir(dir);
  return Grouped(count) + (count == 1 ? " item" : " items");
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // The size test lets "/" keep its own name, as the substr would leave it empty.
  return slash == std::string::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

}  // namespace

std::string SizeText(std::uint64_t bytes) {
  g_autofree char* text = g_format_size(bytes);
  return std::string(text) + " (" + Grouped(bytes) + (bytes == 1 ? " byte)" : " bytes)");
}

std::string TimeText(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  // The conversion fails when the year does not fit into the tm fields.
  if (localtime_r(&t, &local) == nullptr) return "unknown";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::vector<ItemFact> FileFacts(const std::string& path) {
  std::vector<ItemFact> facts;
  facts.push_back({"Name", BaseNameOf(path)});
  struct stat st;
  // lstat describes the link itself, so a dangling link still gets its facts and is not called
  // "gone".
  if (lstat(path.c_str(), &st) != 0) {
    facts.push_back({"Location", ParentPath(path)});
    facts.push_back({"State", "gone"});
    return facts;
  }
  const bool folder = S_ISDIR(st.st_mode);
  std::string kind = S_ISLNK(st.st_mode) ? "Link"
                                         : ContentTypeDescription(ContentTypeOf(path, folder));
  facts.push_back({"Kind", kind});
  facts.push_back({"Location", ParentPath(path)});
  if (S_ISLNK(st.st_mode)) {
    std::string target(4096, '\0');
    // readlink adds no terminating zero. Its result is the length, so the buffer is cut to n
    // below; a failure just leaves the row out.
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n >= 0) facts.push_back({"Link to", target.substr(0, static_cast<std::size_t>(n))});
  } else if (folder) {
    facts.push_back({"Contents", ContentsText(path)});
  } else {
    facts.push_back({"Size", SizeText(static_cast<std::uint64_t>(st.st_size))});
  }
  facts.push_back({"Modified", TimeText(st.st_mtime)});
  facts.push_back({"Permissions", ModeText(st.st_mode)});
  facts.push_back({"Owner", OwnerText(st.st_uid, st.st_gid)});
  return facts;
}

std::vector<ItemFact> FileSystemFacts(const std::string& root) {
  std::vector<ItemFact> facts;
  facts.push_back({"Location", root});
  GFile* file = g_file_new_for_path(root.c_str());
  GFileInfo* info = g_file_query_filesystem_info(file, "filesystem::*", nullptr, nullptr);
  g_object_unref(file);
  if (info == nullptr) {
    facts.push_back({"State", "cannot be read"});
    return facts;
  }
  if (const char* type = g_file_info_get_attribute_string(info, G_FILE_ATTRIBUTE_FILESYSTEM_TYPE)) {
    facts.push_back({"File system", type});
  }
  // A missing attribute would read as 0, so the test avoids showing "0 bytes" for a file system
  // that reports no size.
  if (g_file_info_has_attribute(info, G_FILE_ATTRIBUTE_FILESYSTEM_SIZE)) {
    facts.push_back({"Size", SizeText(g_file_info_get_attribute_uint64(
                                 info, G_FILE_ATTRIBUTE_FILESYSTEM_SIZE))});
  }
  if (g_file_info_has_attribute(info, G_FILE_ATTRIBUTE_FILESYSTEM_FREE)) {
    facts.push_back({"Free", SizeText(g_file_info_get_attribute_uint64(
                                 info, G_FILE_ATTRIBUTE_FILESYSTEM_FREE))});
  }
  if (g_file_info_get_attribute_boolean(info, G_FILE_ATTRIBUTE_FILESYSTEM_READONLY)) {
    facts.push_back({"Access", "read-only"});
  }
  g_object_unref(info);
  return facts;
}

}  // namespace shellns
