// A folder of many files on a pinned drive C:, a control rooted at the
// drive with files shown, and the bare system calls over the same folder, for the
// listing benchmarks. Each program times its jobs in one run with the bare
// listing and prints: <job> N=<entries>: <median> ms = <ratio>x readdir+fstatat
#pragma once

#include <functional>
#include <string>
#include <vector>

class TNestora;
class TTreeNode;
class TWinControl;

inline constexpr int kRuns = 7;

// readdir and one fstatat per entry; the number of entries.
int BareListing(const std::string& folder);
double Ms(const std::function<void()>& job);
double Median(std::vector<double> v);
void Report(const char* job, int n, double ms, double bare);
// Ends the program when a listing gave another number of nodes.
void Check(int got, int want, const char* what);
// Removes the drive's folder (at the end of the program).
void RemoveDrive();

class TBench {
 public:
  // The control lies on parent when one is given (its window shows it).
  TBench(int n, TWinControl* parent = nullptr);
  ~TBench();
  TBench(const TBench&) = delete;
  TBench& operator=(const TBench&) = delete;

  int Count() const;
  const std::string& Folder() const { return FBig; }
  TNestora* Tree() const { return FTree; }

  // The folder's node collapsed and without children, as before its first
  // expansion.
  void Forget();
  void Expand();
  void Refresh();
  // Adds and removes kChangedPercent of the files.
  void Change(int round);

 private:
  TTreeNode* FindBig();

  int FN;
  std::string FName;
  std::string FBig;
  TNestora* FTree = nullptr;
  TTreeNode* FNode = nullptr;
};
