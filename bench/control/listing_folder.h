// A folder of many files on a pinned drive C: and a control rooted at the
// drive with files shown, for the listing benchmarks. Each program times its
// jobs in one run with the bare listing and prints:
// <job> <folder> N=<entries>: <median> ms [<min>..<max>] = <ratio>x readdir+fstatat
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "bench_support/folders.h"
#include "bench_support/timing.h"

class TNestora;
class TTreeNode;
class TWinControl;

// Ends the program when a listing gave another number of nodes.
void Check(int got, int want, const char* what);
// Removes the drive's folder (at the end of the program), unless it is kept.
void RemoveDrive();
// With a folder path (before the first TBench), the drive is that folder and
// each bench folder stays in it across runs: made once, and put back as it
// was made after Change. Programs that change a bench folder otherwise must
// not keep it. nullptr or "" keeps nothing.
void KeepFoldersIn(const char* path);
// The variable a program reads KeepFoldersIn's path from.
inline constexpr const char* kKeepVariable = "NESTORA_BENCH_KEEP";
// The processes the program starts use its bench folders (the variable
// names them): kept ones, else a folder for this run only, which
// RemoveDrive removes.
void ShareFoldersWithChildren();

// The realistic folder, the same names with every file empty (for sizes
// whose file data would not fit the disk), or the uniform one of short
// ASCII names.
enum class TFolderKind { Realistic, RealisticEmpty, Uniform };
const char* NameOf(TFolderKind kind);

class TBench {
 public:
  // The control lies on parent when one is given (its window shows it).
  TBench(int n, TFolderKind kind, TWinControl* parent = nullptr);
  ~TBench();
  TBench(const TBench&) = delete;
  TBench& operator=(const TBench&) = delete;

  int Count() const;
  // The entries the control shows (hidden ones are not) and all of them.
  int Shown() const { return FShown; }
  int Entries() const { return FN; }
  const std::string& Folder() const { return FBig; }
  TNestora* Tree() const { return FTree; }
  TTreeNode* Node() const { return FNode; }

  // The folder's node collapsed and without children, as before its first
  // expansion.
  void Forget();
  void Expand();
  void Refresh();
  // Adds and removes kChangedPercent of the files.
  void Change(int round);

 private:
  TTreeNode* FindBig();

  // A kept folder: whether it is as made, and back to that after changes.
  std::string MadeMark() const;
  bool AsMade();
  void PutBack();

  int FN;
  int FShown;
  std::string FName;
  std::string FBig;
  // What Change did: removed files (path, size) and added ones.
  std::vector<std::pair<std::string, off_t>> FRemoved;
  std::vector<std::string> FAdded;
  TNestora* FTree = nullptr;
  TTreeNode* FNode = nullptr;
};
