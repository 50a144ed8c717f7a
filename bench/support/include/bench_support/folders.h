// Folders of many files for the listing benchmarks, and the bare system
// calls that list them as the baseline.
#pragma once

#include <string>

// A new folder under $TMPDIR (or /tmp) named <prefix>.XXXXXX; ends the
// program when it cannot be made.
std::string MakeTempDir(const char* prefix);
// An empty file; ends the program when it cannot be made.
void MakeFile(const std::string& path);
// n entries named file-<i>.txt (every third) or file-<i>.png, i from
// 000000; with folderEvery, every folderEvery-th entry from the first is a
// folder named "folder <i>" instead.
void MakeFiles(const std::string& folder, int n, int folderEvery = 0);
// readdir and one fstatat per entry; the number of entries.
int BareListing(const std::string& folder);
// The line of a listing job against BareListing's time over the same folder:
// <job> N=<n>: <median> ms = <ratio>x readdir+fstatat
void ReportAgainstBare(const char* job, int n, double ms, double bareMs);
