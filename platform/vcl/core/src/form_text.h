// The syntax of form descriptions (see vcl/form_reader.h): the text parsed
// into objects and property lines before anything is created.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TTextValue {
  enum TKind { Integer, Identifier, String, Set, List };
  TKind Kind = Integer;
  std::int64_t Number = 0;
  std::string Text;                // an identifier or a string
  std::vector<std::string> Items;  // the names of a set, the strings of a list
};

struct TTextProperty {
  int Line = 0;
  std::vector<std::string> Path;  // "Font.Name" as {"Font", "Name"}
  TTextValue Value;
};

struct TTextObject {
  int Line = 0;
  std::string Name;  // empty for an unnamed component
  std::string ClassName;
  std::vector<TTextProperty> Properties;
  std::vector<TTextObject> Children;
};

// Raises EReadError for text that is not one well-formed object.
TTextObject ParseFormText(std::string_view text);

// How the writer spells a string so that ParseFormText reads it back.
std::string QuoteFormString(const std::string& s);
