/*
 * Keeps strings in a vector and converts them to and from one text with line breaks. Access by
 * index is checked first and throws Exception when out of range, while a failed search answers -1.
 */
#include "vcl/string_list.h"

#include "vcl/sysutils.h"

namespace {

[[noreturn]] void OutOfBounds(int index) {
  throw Exception("List index out of bounds (" + IntToStr(index) + ")");
}

}  // namespace

int TStringList::Add(std::string s) {
  FItems.push_back(std::move(s));
  return Count() - 1;
}

void TStringList::Insert(int index, std::string s) {
  if (index < 0 || index > Count()) OutOfBounds(index);
  FItems.insert(FItems.begin() + index, std::move(s));
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) OutOfBounds(index);
  FItems.erase(FItems.begin() + index);
}

const std::string& TStringList::Strings(int index) const {
  if (index < 0 || index >= Count()) OutOfBounds(index);
  return FItems[index];
}

std::string& TStringList::Strings(int index) {
  if (index < 0 || index >= Count()) OutOfBounds(index);
  return FItems[index];
}

int TStringList::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i) {
    if (FItems[i] == s) return i;
  }
  return -1;
}

// An empty list and a list holding one empty string both give "".
std::string TStringList::Text() const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) text += '\n';
    text += FItems[i];
  }
  return text;
}

void TStringList::SetText(const std::string& text) {
  FItems.clear();
  std::size_t start = 0;
  // For "a\r\nb\n" the entries are "a" and "b": after the last break start is 5, the text's size,
  // and the loop ends. Blank lines in between become empty entries.
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t stop = end;
    // The test against start keeps an empty line from looking at the character before it.
    if (stop > start && text[stop - 1] == '\r') --stop;
    FItems.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
}
