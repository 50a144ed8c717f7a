// Folders of many files for the listing benchmarks, and the bare system
// calls that list them as the baseline.
#pragma once

#include <string>
#include <vector>

// A new folder under $TMPDIR (or /tmp) named <prefix>.XXXXXX; ends the
// program when it cannot be made.
std::string MakeTempDir(const char* prefix);
// An empty file; ends the program when it cannot be made.
void MakeFile(const std::string& path);
// The uniform folder: n entries named file-<i>.txt (every third) or
// file-<i>.png, i from 000000; with folderEvery, every folderEvery-th entry
// from the first is a folder named "folder <i>" instead.
void MakeFiles(const std::string& folder, int n, int folderEvery = 0);

// What a realistic folder holds at its top level.
struct TRealisticFolder {
  int entries = 0;  // all of them, as readdir lists them
  int hidden = 0;   // names starting with a dot
  int folders = 0;
};
// The realistic folder: n entries whose names look like the ones people
// have, the same for every run (a fixed seed; see folders.cpp). With
// emptyFiles the same names, every file empty: for sizes whose file data
// would not fit the disk.
TRealisticFolder MakeRealisticFiles(const std::string& folder, int n, bool emptyFiles = false);

// readdir and one fstatat per entry; the number of entries.
int BareListing(const std::string& folder);
// readdir, then the fstatat calls shared by `threads` threads: what the
// kernel allows when the per-entry work overlaps.
int BareListingThreaded(const std::string& folder, int threads);
// The line of a listing job against BareListing's median over the same
// folder: <job> N=<n>: <median> ms [<min>..<max>] = <ratio>x readdir+fstatat
void ReportAgainstBare(const char* job, int n, const std::vector<double>& runs, double bareMs);
