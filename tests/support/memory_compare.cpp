// The in-memory namespace's usual order of two items of one folder.
#include "memory_state.h"
#include "vcl/sysutils.h"

namespace memory_ns {

namespace {

// Orders two nodes by one column and turns the result into the code CompareIDs returns. The column
// decides first, and a tie falls back to the names.
int Sign(long long v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

std::string TypeOf(const Node* node) {
  return node->folder ? std::string() : AnsiLowerCase(ExtractFileExt(node->name));
}

int CompareNames(const Node* a, const Node* b) {
  // Case is ignored first; names differing only in case are then ordered by their bytes, so they
  // never compare equal.
  const int folded = AnsiLowerCase(a->name).compare(AnsiLowerCase(b->name));
  return folded != 0 ? folded : a->name.compare(b->name);
}

HRESULT CompareCode(int order) { return order < 0 ? SHELL_COMPARE_BEFORE : order > 0 ? 1 : 0; }

int UsualOrder(int column, const Node* a, const Node* b) {
  int order = 0;
  switch (column) {
    case 1:
      order = a->size < b->size ? -1 : a->size > b->size ? 1 : 0;
      break;
    case 2:
      order = TypeOf(a).compare(TypeOf(b));
      break;
    case 3:
      order = Sign(static_cast<long long>(a->date) - b->date);
      break;
    default:
      // For folder a and file b this is 0 - 1 = -1, which puts the folder first.
      order = static_cast<int>(b->folder) - static_cast<int>(a->folder);
  }
  return order != 0 ? Sign(order) : Sign(CompareNames(a, b));
}

}  // namespace

HRESULT UsualCompare(int column, const Node* a, const Node* b) {
  return CompareCode(UsualOrder(column, a, b));
}

}  // namespace memory_ns
