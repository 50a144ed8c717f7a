// A plain list of strings.
#pragma once

#include <string>
#include <vector>

#include "vcl/rtl_api.h"

NESTORA_RTL_API_BEGIN

class TStringList {
 public:
  using const_iterator = std::vector<std::string>::const_iterator;

  // Appends s and answers its index.
  int Add(std::string s);
  // Places s before the entry at index (at the end for index == Count()).
  void Insert(int index, std::string s);
  void Delete(int index);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }

  const std::string& operator[](int index) const { return Strings(index); }
  std::string& operator[](int index) { return Strings(index); }
  const std::string& Strings(int index) const;
  std::string& Strings(int index);

  // Index of the first entry equal to s (case kept), -1 when there is none.
  int IndexOf(const std::string& s) const;

  // The entries joined with "\n". Setting splits at "\n" (a "\r" before
  // it is dropped) and replaces the entries; a final "\n" adds no entry.
  std::string Text() const;
  void SetText(const std::string& text);

  const_iterator begin() const { return FItems.begin(); }
  const_iterator end() const { return FItems.end(); }

  bool operator==(const TStringList&) const = default;

 private:
  std::vector<std::string> FItems;
};

NESTORA_RTL_API_END
