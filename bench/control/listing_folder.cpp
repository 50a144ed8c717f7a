/*
 * Puts drive C: on a real folder, fills bench folders in it and shows them through a control, so
 * that listings can be timed repeatedly. The drive's path is fixed once, on first use, so the
 * calls that keep or share folders must come before the first TBench. A bench folder is removed
 * with its TBench unless it is kept; a kept one is reused only while its mark file can be read.
 * Changing files drops the mark, and undoing the changes writes it again.
 */
#include "listing_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "control/nestora.h"

namespace {

constexpr int kChangedPercent = 1;  // of the files added and removed before a refresh

// The folder KeepFoldersIn named; empty for none.
std::string& KeptRoot() {
  static std::string root;
  return root;
}

bool Kept() { return !KeptRoot().empty(); }

// Whether the kept folder was made for this run only.
bool& MadeForTheRun() {
  static bool made = false;
  return made;
}

// Drive C: for the whole run (the namespace reads the drive map once).
const std::string& DriveRoot() {
  // The lambda runs on the first call only, so a root named later no longer changes the path.
  // TBench calls this in its initializers, so both variables are set before its control is made.
  static const std::string root = [] {
    std::string made = Kept() ? KeptRoot() : MakeTempDir("listbench");
    std::filesystem::create_directories(made + "/home");
    setenv("NESTORA_DRIVES", ("C:=" + made).c_str(), 1);
    setenv("HOME", (made + "/home").c_str(), 1);
    return made;
  }();
  return root;
}

}  // namespace

void Check(int got, int want, const char* what) {
  if (got != want) {
    std::fprintf(stderr, "%s: %d nodes, %d entries\n", what, got, want);
    std::exit(1);
  }
}

void RemoveDrive() {
  if (!Kept() || MadeForTheRun()) std::filesystem::remove_all(DriveRoot());
}

void KeepFoldersIn(const char* path) {
  if (path == nullptr || *path == 0) return;
  std::filesystem::create_directories(path);
  KeptRoot() = std::filesystem::absolute(path).string();
}

void ShareFoldersWithChildren() {
  if (!Kept()) {
    KeptRoot() = MakeTempDir("listbench");
    // Kept() is true from here on although the folder must not outlive the run; this flag is what
    // lets RemoveDrive delete it.
    MadeForTheRun() = true;
  }
  setenv(kKeepVariable, KeptRoot().c_str(), 1);
}

const char* NameOf(TFolderKind kind) {
  switch (kind) {
    case TFolderKind::Realistic:
      return "realistic";
    case TFolderKind::RealisticEmpty:
      return "realistic-empty";
    case TFolderKind::Uniform:
      break;
  }
  return "uniform";
}

TBench::TBench(int n, TFolderKind kind, TWinControl* parent)
    : FN(n),
      FShown(n),
      FName("big-" + std::to_string(n) + "-" + NameOf(kind)),
      FBig(DriveRoot() + "/" + FName) {
  if (!Kept() || !AsMade()) {
    // A kept folder without its mark was left half made or changed.
    std::filesystem::remove_all(FBig);
    std::filesystem::create_directory(FBig);
    if (kind != TFolderKind::Uniform) {
      FShown = n - MakeRealisticFiles(FBig, n, kind == TFolderKind::RealisticEmpty).hidden;
    } else {
      MakeFiles(FBig, n);
    }
    // Nothing has changed yet, so this only writes the mark, after the last file: a run stopped
    // earlier leaves no mark.
    if (Kept()) PutBack();
  }
  FTree = new TNestora(parent);
  if (parent) FTree->SetParent(parent);
  FTree->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
  FTree->SetRootUsePidl(false);
  FTree->SetRootDir("C:\\");
  FTree->HandleNeeded();
  FNode = FindBig();
}

TBench::~TBench() {
  delete FTree;
  if (Kept()) {
    PutBack();
  } else {
    std::filesystem::remove_all(FBig);
  }
}

std::string TBench::MadeMark() const { return DriveRoot() + "/" + FName + ".made"; }

bool TBench::AsMade() {
  std::FILE* f = std::fopen(MadeMark().c_str(), "r");
  if (f == nullptr) return false;
  int shown = -1;
  const bool read = std::fscanf(f, "%d", &shown) == 1 && shown >= 0;
  std::fclose(f);
  if (read) FShown = shown;
  return read;
}

void TBench::PutBack() {
  // A later round may have removed a file an earlier one added.
  for (const auto& [path, size] : FRemoved) {
    MakeFile(path);
    if (truncate(path.c_str(), size) != 0) std::perror(path.c_str());
  }
  // Removal comes second, so a file added in round 0 and removed in round 1 is first made again
  // and then deleted for good.
  for (const std::string& path : FAdded) unlink(path.c_str());
  FAdded.clear();
  FRemoved.clear();
  std::FILE* f = std::fopen(MadeMark().c_str(), "w");
  if (f == nullptr || std::fprintf(f, "%d\n", FShown) < 0 || std::fclose(f) != 0) {
    std::perror(MadeMark().c_str());
    std::exit(1);
  }
}

int TBench::Count() const { return FNode->Count(); }

void TBench::Forget() {
  FNode->Collapse(false);
  FNode->DeleteChildren();
  // DeleteChildren left the node empty, so it is marked as having children for the next Expand to
  // list them again.
  FNode->SetHasChildren(true);
}

void TBench::Expand() { FNode->Expand(false); }

void TBench::Refresh() { FTree->UpdateTree(); }

void TBench::Change(int round) {
  // The mark goes before the first change, so a run that dies halfway leaves a folder the next one
  // makes anew.
  if (Kept()) unlink(MadeMark().c_str());
  const int changes = FN * kChangedPercent / 100;
  char name[64];
  for (int i = 0; i < changes; ++i) {
    std::snprintf(name, sizeof name, "/added-%02d-%06d.txt", round, i);
    MakeFile(FBig + name);
    FAdded.push_back(FBig + name);
  }
  // Spread over the folder's visible files, never the files just added.
  const std::string fresh = "added-" + std::to_string(100 + round).substr(1);
  DIR* dir = opendir(FBig.c_str());
  std::vector<std::string> names;
  while (const dirent* e = readdir(dir)) {
    if (e->d_name[0] != '.' && e->d_type != DT_DIR && std::strncmp(e->d_name, fresh.c_str(), fresh.size()) != 0) {
      names.emplace_back(e->d_name);
    }
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  const std::size_t step = names.size() / static_cast<std::size_t>(changes);
  for (int i = 0; i < changes; ++i) {
    // With 10000 names and 100 changes step is 100, so round 3 takes 3, 103, 203 and so on up to
    // 9903. The remainder keeps the offset below step, so no index repeats or passes the end.
    const std::size_t at =
        static_cast<std::size_t>(i) * step + static_cast<std::size_t>(round) % step;
    const std::string path = FBig + "/" + names[at];
    struct stat st;
    if (stat(path.c_str(), &st) != 0) continue;
    unlink(path.c_str());
    FRemoved.emplace_back(path, st.st_size);
  }
}

TTreeNode* TBench::FindBig() {
  TTreeNode* root = FTree->Items()->GetFirstNode();
  for (int i = 0; root && i < root->Count(); ++i) {
    if (root->Item(i)->Text() == FName) return root->Item(i);
  }
  std::fprintf(stderr, "no node for the folder\n");
  std::exit(1);
}
