/*
 * Builds folders on disk for listing jobs and lists them with bare system calls for comparison.
 * MakeFiles writes a uniform folder; MakeRealisticFiles takes names, kinds and sizes from one
 * seeded TNameMaker, so the sequence of draws determines what is made. BareListing stats entries
 * as it reads them, while BareListingThreaded reads all names first and then shares out the stats.
 * A failure while making a folder or file ends the program through Fail.
 */
#include "bench_support/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <thread>
#include <unordered_set>

#include "bench_support/timing.h"

namespace {

// perror appends the text for errno, so call this right after the failed system call, before
// anything else can change errno.
[[noreturn]] void Fail(const std::string& what) {
  std::perror(what.c_str());
  std::exit(1);
}

// Writes the first `bytes` bytes of one shared 4000-byte buffer, so `bytes` must not exceed 4000.
// Zero leaves an empty file, and a short write counts as failure.
void MakeFileOfSize(const std::string& path, std::size_t bytes) {
  static const std::string content(4000, 'x');
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail(path);
  if (write(fd, content.data(), bytes) != static_cast<ssize_t>(bytes)) Fail(path);
  close(fd);
}

// The realistic folder's names. std::mt19937 gives the same numbers
// everywhere; the distributions of the standard library do not, so numbers
// are taken from it with % only.
class TNameMaker {
 public:
  explicit TNameMaker(std::uint32_t seed) : FRandom(seed) {}

  // Gives 0 to n - 1; n must not be 0. Each call advances the generator, so an added or removed
  // draw changes every name after it.
  std::uint32_t Below(std::uint32_t n) { return FRandom() % n; }

  // 3 to 240 bytes: most 9 to 40, a tail of long ones; mixed case, spaces
  // and other separators, digits inside names, about 3 % with a non-ASCII
  // word, most with an extension.
  std::string Name() {
    const std::uint32_t band = Below(100);
    // The bands give 3 to 8, 9 to 40, 41 to 100 and 101 to 240 bytes, extension included.
    const std::size_t length = band < 5    ? 3 + Below(6)
                               : band < 80 ? 9 + Below(32)
                               : band < 97 ? 41 + Below(60)
                                           : 101 + Below(140);
    static const char* const kExtensions[] = {
        ".txt", ".jpg", ".JPG", ".png", ".pdf", ".docx", ".cpp", ".h", ".mp3", ".tar.gz", ".odt",
        ".log", ".json", ".html", ".c", ".py", ".csv", ".zip", "", ""};
    const std::string extension = kExtensions[Below(std::size(kExtensions))];
    // A length of 20 with ".docx" leaves 15 bytes for the stem. A length of 3 with ".tar.gz"
    // leaves no room, so the stem gets 1 to 3 bytes and the name exceeds its drawn length.
    const std::size_t stemLength =
        length > extension.size() + 1 ? length - extension.size() : 1 + Below(3);
    std::string stem;
    // Whole words are added until the stem is long enough, so it usually overshoots and is cut
    // back below.
    while (stem.size() < stemLength) {
      if (!stem.empty()) stem += Separator();
      stem += Word();
    }
    // Cut at a character's start, never inside a UTF-8 sequence.
    std::size_t cut = stemLength;
    while (cut > 1 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
    while (stem.size() > 1 && (stem.back() == ' ' || stem.back() == '.')) stem.pop_back();
    return stem + extension;
  }

 private:
  std::string Separator() {
    static const char* const kSeparators[] = {" ", " ", " ", "_", "-", " - ", ".", ""};
    return kSeparators[Below(std::size(kSeparators))];
  }

  std::string Word() {
    static const char* const kWords[] = {
        "report", "Report", "IMG", "img", "holiday", "Holiday", "final", "FINAL", "draft", "v",
        "notes", "Notes", "invoice", "Invoice", "scan", "Scan", "budget", "photo", "Photo",
        "meeting", "minutes", "DSC", "copy", "Copy", "backup", "thesis", "chapter", "Chapter",
        "summer", "Winter", "garden", "project", "Project", "main", "test", "README", "data",
        "export", "Screenshot", "from", "the", "and", "of", "new", "New", "old", "family",
        "Trip", "to", "Berlin", "letter", "Letter", "recipe", "song", "Track", "episode", "EP",
        "mix", "Mix", "plan", "Plan", "config", "utils", "index", "page", "Page", "scanned",
        "doc", "Document", "sheet", "tax", "TAX", "receipt", "contract", "Contract", "CV"};
    static const char* const kForeign[] = {"Über", "café", "résumé", "naïve", "Straße",
                                           "Ångström", "jalapeño", "Größe", "日本語", "Ελλάδα",
                                           "Москва", "crème brûlée", "façade", "smörgåsbord"};
    // Of 100 values, 0 to 2 give a foreign word, 3 to 11 a number below 100, 12 to 24 one below
    // 100000, 25 to 34 a word with digits attached, and the rest a plain word.
    const std::uint32_t kind = Below(100);
    if (kind < 3) return kForeign[Below(std::size(kForeign))];
    if (kind < 25) return std::to_string(Below(kind < 12 ? 100 : 100000));
    std::string word = kWords[Below(std::size(kWords))];
    if (kind < 35) word += std::to_string(Below(1000));  // digits inside a name
    return word;
  }

  std::mt19937 FRandom;
};

}  // namespace

std::string MakeTempDir(const char* prefix) {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp replaces the six X's in place, so root holds the real
  // name afterwards.
  std::string root =
      std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
  if (mkdtemp(root.data()) == nullptr) Fail("mkdtemp");
  return root;
}

void MakeFile(const std::string& path) {
  // Without O_EXCL or O_TRUNC, a file already there is accepted and keeps its content.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail(path);
  close(fd);
}

void MakeFiles(const std::string& folder, int n, int folderEvery) {
  char name[64];
  for (int i = 0; i < n; ++i) {
    // Testing folderEvery first also keeps the % from dividing by zero. With 10, entries 0, 10, 20
    // and so on become folders.
    if (folderEvery > 0 && i % folderEvery == 0) {
      std::snprintf(name, sizeof name, "/folder %06d", i);
      if (mkdir((folder + name).c_str(), 0755) != 0) Fail(folder + name);
    } else {
      std::snprintf(name, sizeof name, "/file-%06d.%s", i, i % 3 == 0 ? "txt" : "png");
      MakeFile(folder + name);
    }
  }
}

// One entry in a hundred a folder (half of them empty, the others holding
// one to eight files), one in two hundred hidden, files of 1 to 4,000 bytes.
TRealisticFolder MakeRealisticFiles(const std::string& folder, int n, bool emptyFiles) {
  // The sizes are drawn all the same, so the names do not depend on them.
  const auto size = [emptyFiles](std::uint32_t drawn) { return emptyFiles ? 0 : 1 + drawn; };
  TNameMaker names(20261225);
  std::unordered_set<std::string> used;
  TRealisticFolder made;
  while (made.entries < n) {
    const bool hidden = names.Below(200) == 0;
    const bool isFolder = names.Below(100) == 0;
    std::string name = names.Name();
    if (hidden) name.insert(0, ".");
    // A repeated name is dropped without being counted. The generator has moved on, so the next
    // pass draws another, and the loop still ends with exactly n distinct entries.
    if (!used.insert(name).second) continue;
    const std::string path = folder + "/" + name;
    if (isFolder) {
      if (mkdir(path.c_str(), 0755) != 0) Fail(path);
      // Half the folders stay empty; the others get 1 to 8 files, which are not counted in
      // made.entries.
      const std::uint32_t inside = names.Below(2) == 0 ? 0 : 1 + names.Below(8);
      for (std::uint32_t i = 0; i < inside; ++i) {
        // The leading index keeps names inside the folder distinct without a set of used ones.
        MakeFileOfSize(path + "/" + std::to_string(i) + " " + names.Name(), size(names.Below(4000)));
      }
      ++made.folders;
    } else {
      MakeFileOfSize(path, size(names.Below(4000)));
    }
    made.hidden += hidden ? 1 : 0;
    ++made.entries;
  }
  return made;
}

int BareListing(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  // The descriptor belongs to dir and is closed with it. Names are resolved relative to it, which
  // spares building full paths.
  const int fd = dirfd(dir);
  int n = 0;
  struct stat st;
  while (const dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    // A symbolic link is examined itself, not its target, so a dangling link still counts.
    if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) ++n;
  }
  closedir(dir);
  return n;
}

int BareListingThreaded(const std::string& folder, int threads) {
  DIR* dir = opendir(folder.c_str());
  const int fd = dirfd(dir);
  std::vector<std::string> names;
  while (const dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  constexpr std::size_t kBatch = 256;
  std::atomic<std::size_t> next{0};
  std::atomic<int> n{0};
  const auto work = [&] {
    struct stat st;
    int stated = 0;
    // fetch_add returns the old value, so each batch goes to one thread. With 600 names the
    // batches start at 0, 256 and 512, and a thread that gets 768 stops.
    for (std::size_t at; (at = next.fetch_add(kBatch)) < names.size();) {
      const std::size_t end = std::min(names.size(), at + kBatch);
      for (; at < end; ++at) {
        if (fstatat(fd, names[at].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) ++stated;
      }
    }
    // Each thread counts locally and adds once, so the threads don't contend for n on every entry.
    n += stated;
  };
  std::vector<std::thread> pool;
  // The calling thread works too, so 4 threads means 3 started here; with 1 or less the caller
  // does everything.
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  // The workers use fd and names, so all must finish before closedir closes the descriptor.
  for (auto& t : pool) t.join();
  closedir(dir);
  return n;
}

void ReportAgainstBare(const char* job, int n, const std::vector<double>& runs, double bareMs) {
  Report(job, n, runs, bareMs, "readdir+fstatat", 1);
}
