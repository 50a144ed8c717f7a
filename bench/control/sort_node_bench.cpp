// SortNode of one node with a large folder's files as its children, on the
// real namespace, against std::sort of the same names measured in the same
// run. Prints: SortNode N=<files>: <median> ms = <ratio>x std::sort
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_support/against_baseline.h"
#include "bench_support/folders.h"
#include "control/nestora.h"
#include "shellapi/shell.h"
#include "vcl/forms.h"
#include "vcl/headless.h"

namespace {

constexpr int kFiles = 100000;
const char* const kJob = "SortNode";
const char* const kBaseline = "std::sort";

// Appends each file's name to names in the order of creation and returns the drive's root, which
// the caller must remove. The index i in a name, as in "file 5021-7.txt", keeps names distinct
// when the random number repeats, so exactly kFiles files result.
std::string MakeDrive(std::vector<std::string>& names) {
  std::string root = MakeTempDir("sortbench");
  const std::string folder = root + "/big";
  mkdir(folder.c_str(), 0755);
  const char* const extensions[] = {".txt", ".png", ".doc", ".tar.gz", ""};
  std::mt19937 random(42);
  for (int i = 0; i < kFiles; ++i) {
    std::string name = "file " + std::to_string(random() % 1000000) + "-" + std::to_string(i) +
                       extensions[random() % std::size(extensions)];
    MakeFile(folder + "/" + name);
    names.push_back(std::move(name));
  }
  return root;
}

// Gives the children a new random order, so each sort starts unsorted.
void Shuffle(TShellNode* root, std::mt19937& random) {
  // Every child gets its key before the sort starts. Drawing random numbers inside the comparison
  // would give contradictory answers for the same pair.
  std::unordered_map<TTreeNode*, std::uint32_t> keys;
  for (TTreeNode* n = root->GetFirstChild(); n; n = n->getNextSibling()) keys[n] = random();
  root->CustomSort(
      [&](TTreeNode* a, TTreeNode* b, std::intptr_t) {
        // The keys are compared, not subtracted, because the difference of two 32-bit unsigned
        // values can lose its sign in an int.
        return keys[a] < keys[b] ? -1 : keys[a] > keys[b] ? 1 : 0;
      },
      0);
}

TNestora* tree = nullptr;
std::vector<std::string> names;

void BM_SortNode(benchmark::State& state) {
  TShellNode* root = AsShellNode(tree->Items()->GetFirstNode());
  std::mt19937 random(7);
  for (auto _ : state) {
    state.PauseTiming();
    Shuffle(root, random);
    state.ResumeTiming();
    tree->SortNode(root, false);
  }
}

void BM_Sort(benchmark::State& state) {
  std::mt19937 random(7);
  for (auto _ : state) {
    state.PauseTiming();
    // Each round sorts a fresh copy, so names itself stays unsorted; copying and shuffling are
    // outside the timed part.
    std::vector<std::string> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    state.ResumeTiming();
    std::sort(shuffled.begin(), shuffled.end());
    benchmark::DoNotOptimize(shuffled.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string drive = MakeDrive(names);
  // The variable has to be set before the control is made, since the namespace reads the drive map
  // once.
  setenv("NESTORA_DRIVES", ("C:=" + drive).c_str(), 1);
  InstallHeadless();
  auto* form = new TForm(nullptr);
  tree = new TNestora(form);
  tree->SetParent(form);
  tree->SetRootUsePidl(false);
  tree->SetRootDir("C:\\big");
  tree->SetOptions({TF_NONFOLDERS});
  tree->HandleNeeded();  // lists the files as the root's children
  auto* root = AsShellNode(tree->Items()->GetFirstNode());
  // A short listing would make SortNode look faster against a baseline that sorts all kFiles
  // names, so nothing is timed then.
  if (root->Count() != kFiles) {
    std::fprintf(stderr, "listed %d of %d files\n", root->Count(), kFiles);
    return 1;
  }

  RunAgainstBaseline(kJob, BM_SortNode, kBaseline, BM_Sort, kFiles);
  // The form owns the tree, so the global pointer is invalid from here on; both benchmarks have
  // finished by now.
  TComponent::Free(form);
  std::filesystem::remove_all(drive);
  benchmark::Shutdown();
  return 0;
}
