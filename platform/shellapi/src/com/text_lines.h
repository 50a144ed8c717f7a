// Reading a text line by line, for the parsers of hand-read files.
#pragma once

#include <string_view>

namespace shellns {

// Takes the next line off *text, without its "\n".
inline std::string_view TakeLine(std::string_view* text) {
  const std::size_t end = text->find('\n');
  const std::string_view line = text->substr(0, end);
  text->remove_prefix(end == std::string_view::npos ? text->size() : end + 1);
  return line;
}

}  // namespace shellns
