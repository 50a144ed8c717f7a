/*
 * Turns form text into a tree of TTextObject and spells strings so that they parse back. TLexer
 * cuts the text into tokens and counts lines; TParser descends through objects, properties and
 * values with one token of lookahead, calling Advance to fetch the next. Only the syntax is
 * checked, not whether the classes and properties named exist, and the first error raises
 * EReadError with its line.
 */
#include "form_text.h"

#include <limits>

#include "vcl/form_reader.h"
#include "vcl/sysutils.h"

namespace {

// Deeper nesting than any form needs; it keeps hostile text off the stack.
constexpr int MaxObjectDepth = 64;

struct TToken {
  enum TKind { End, Identifier, Number, String, Symbol };
  TKind Kind = End;
  int Line = 1;
  std::string Text;  // the identifier, the string's bytes, the symbol
  std::int64_t Value = 0;
};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class TLexer {
 public:
  explicit TLexer(std::string_view text) : FText(text) {}

  TToken Next() {
    SkipSpace();
    TToken t;
    t.Line = FLine;
    // At the end the default token, End, is returned, and again on each further call.
    if (FPos >= FText.size()) return t;
    const char c = FText[FPos];
    if (IsLetter(c)) {
      t.Kind = TToken::Identifier;
      const std::size_t start = FPos;
      while (FPos < FText.size() && (IsLetter(FText[FPos]) || IsDigit(FText[FPos]))) ++FPos;
      t.Text = std::string(FText.substr(start, FPos - start));
    } else if (IsDigit(c) || (c == '-' && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1]))) {
      // A minus counts only right before a digit; alone it is an unexpected character.
      t.Kind = TToken::Number;
      t.Value = ReadNumber();
    } else if (c == '\'' || c == '#') {
      t.Kind = TToken::String;
      t.Text = ReadString();
    } else if (std::string_view(":=[](),.").find(c) != std::string_view::npos) {
      t.Kind = TToken::Symbol;
      t.Text = std::string(1, c);
      ++FPos;
    } else {
      throw EReadError(FLine, "Unexpected character " + Describe(c));
    }
    return t;
  }

 private:
  void SkipSpace() {
    while (FPos < FText.size()) {
      const char c = FText[FPos];
      if (c == '\n') {
        ++FLine;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++FPos;
    }
  }

  static std::string Describe(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7F) return std::string("'") + c + "'";
    return "#" + std::to_string(byte);
  }

  // Reads a number in the signed 32-bit range. The 64-bit value is checked at each digit, so it
  // cannot overflow however long the number is. The limit is 2147483648, one above the largest
  // positive value, because -2147483648 must pass; without the minus it is refused at the end.
  std::int64_t ReadNumber() {
    const bool negative = FText[FPos] == '-';
    if (negative) ++FPos;
    std::int64_t value = 0;
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    while (FPos < FText.size() && IsDigit(FText[FPos])) {
      value = value * 10 + (FText[FPos] - '0');
      if (value > limit) throw EReadError(FLine, "Number out of range");
      ++FPos;
    }
    // Keeps 12ab from being read as a number followed by a name.
    if (FPos < FText.size() && IsLetter(FText[FPos])) {
      throw EReadError(FLine, "Bad number");
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) {
      throw EReadError(FLine, "Number out of range");
    }
    return value;
  }

  // Quoted parts and #n bytes, side by side: 'a'#13#10'b'.
  std::string ReadString() {
    std::string s;
    while (FPos < FText.size()) {
      if (FText[FPos] == '\'') {
        ++FPos;
        while (true) {
          // A quoted part cannot run over a line; a break inside the string is spelled with #
          // codes.
          if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r') {
            throw EReadError(FLine, "Unterminated string");
          }
          if (FText[FPos] == '\'') {
            // A doubled quote is one quote in the string: 'it''s' gives it's.
            if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
              s += '\'';
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          s += FText[FPos++];
        }
      } else if (FText[FPos] == '#') {
        ++FPos;
        if (FPos >= FText.size() || !IsDigit(FText[FPos])) {
          throw EReadError(FLine, "Expected a character code after #");
        }
        int code = 0;
        while (FPos < FText.size() && IsDigit(FText[FPos])) {
          code = code * 10 + (FText[FPos++] - '0');
          // Checked at each digit, so a long run of digits stops before code can overflow.
          if (code > 255) throw EReadError(FLine, "Character code out of range");
        }
        s += static_cast<char>(code);
      } else {
        break;
      }
    }
    return s;
  }

  std::string_view FText;
  std::size_t FPos = 0;
  int FLine = 1;
};

// The keyword must be given in lower case, as only the token is folded.
bool Is(const TToken& t, const char* keyword) {
  return t.Kind == TToken::Identifier && AnsiLowerCase(t.Text) == keyword;
}
bool IsSymbol(const TToken& t, char c) {
  return t.Kind == TToken::Symbol && t.Text.size() == 1 && t.Text[0] == c;
}

std::string Spell(const TToken& t) {
  switch (t.Kind) {
    case TToken::End:
      return "the end of the text";
    case TToken::Identifier:
      return t.Text;
    case TToken::Number:
      return std::to_string(t.Value);
    case TToken::String:
      return "a string";
    case TToken::Symbol:
      return "'" + t.Text + "'";
  }
  return "";
}

class TParser {
 public:
  // Loads the first token; the methods below expect FToken to be the next one not yet consumed.
  explicit TParser(std::string_view text) : FLexer(text) { Advance(); }

  TTextObject ParseRoot() {
    TTextObject root = ParseObject(0);
    if (FToken.Kind != TToken::End) Fail("Expected the end of the text");
    return root;
  }

 private:
  void Advance() {
    // The line of the token being consumed, which ExpectLineEnd compares with that of the next
    // one.
    FLastLine = FToken.Line;
    FToken = FLexer.Next();
  }
  [[noreturn]] void Fail(const std::string& what) {
    throw EReadError(FToken.Line, what + ", found " + Spell(FToken));
  }
  std::string ExpectIdentifier(const char* what) {
    if (FToken.Kind != TToken::Identifier) Fail(std::string("Expected ") + what);
    std::string text = FToken.Text;
    Advance();
    return text;
  }
  void ExpectSymbol(char c) {
    if (!IsSymbol(FToken, c)) Fail(std::string("Expected '") + c + "'");
    Advance();
  }
  // What follows a property, an object's header or its end starts a line.
  void ExpectLineEnd() {
    // After A = 1, another name on the same line fails, while the end of the text will do. A list
    // may span lines, as only the line of its closing token counts.
    if (FToken.Kind != TToken::End && FToken.Line == FLastLine) {
      Fail("Expected the end of the line");
    }
  }

  TTextObject ParseObject(int depth) {
    // The root is at depth 0, so 64 levels pass and a 65th fails.
    if (depth >= MaxObjectDepth) Fail("Objects nested too deeply");
    TTextObject object;
    object.Line = FToken.Line;
    if (!Is(FToken, "object")) Fail("Expected 'object'");
    Advance();
    std::string first = ExpectIdentifier("a component name or class");
    // The colon tells the two headers apart: Button1: TButton gives a name and a class, TButton
    // alone only a class.
    if (IsSymbol(FToken, ':')) {
      Advance();
      object.Name = std::move(first);
      object.ClassName = ExpectIdentifier("a class name");
    } else {
      object.ClassName = std::move(first);
    }
    ExpectLineEnd();
    // Properties come before child objects; one that follows a child fails at the check for 'end'.
    while (FToken.Kind == TToken::Identifier && !Is(FToken, "object") && !Is(FToken, "end")) {
      object.Properties.push_back(ParseProperty());
    }
    while (Is(FToken, "object")) object.Children.push_back(ParseObject(depth + 1));
    if (!Is(FToken, "end")) Fail("Expected 'end'");
    Advance();
    ExpectLineEnd();
    return object;
  }

  TTextProperty ParseProperty() {
    TTextProperty prop;
    prop.Line = FToken.Line;
    prop.Path.push_back(ExpectIdentifier("a property name"));
    while (IsSymbol(FToken, '.')) {
      Advance();
      prop.Path.push_back(ExpectIdentifier("a property name after '.'"));
    }
    ExpectSymbol('=');
    prop.Value = ParseValue();
    ExpectLineEnd();
    return prop;
  }

  TTextValue ParseValue() {
    TTextValue v;
    switch (FToken.Kind) {
      case TToken::Number:
        v.Kind = TTextValue::Integer;
        v.Number = FToken.Value;
        Advance();
        return v;
      case TToken::Identifier:
        v.Kind = TTextValue::Identifier;
        v.Text = FToken.Text;
        Advance();
        return v;
      case TToken::String:
        v.Kind = TTextValue::String;
        v.Text = FToken.Text;
        Advance();
        return v;
      default:
        break;
    }
    if (IsSymbol(FToken, '[')) {
      v.Kind = TTextValue::Set;
      Advance();
      if (!IsSymbol(FToken, ']')) {
        v.Items.push_back(ExpectIdentifier("a set element"));
        while (IsSymbol(FToken, ',')) {
          Advance();
          v.Items.push_back(ExpectIdentifier("a set element"));
        }
      }
      ExpectSymbol(']');
      return v;
    }
    if (IsSymbol(FToken, '(')) {
      v.Kind = TTextValue::List;
      Advance();
      // Strings in a list are separated by blanks or line breaks, not commas. Parts with nothing
      // between them are one string: 'a'#10'b' is one item, 'a' 'b' are two.
      while (FToken.Kind == TToken::String) {
        v.Items.push_back(FToken.Text);
        Advance();
      }
      ExpectSymbol(')');
      return v;
    }
    Fail("Expected a value");
  }

  TLexer FLexer;
  TToken FToken;
  int FLastLine = 0;
};

// The length of the well-formed UTF-8 sequence at s[i], 0 if there is none.
std::size_t Utf8SequenceAt(const std::string& s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t length = 0;
  // Bounds of the second byte, narrowed below for four lead bytes: E0 and F0 would otherwise allow
  // overlong forms, ED surrogates, and F4 values above U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 could only begin overlong forms, and 80 to BF are continuation bytes, so none of
  // them can lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the string does not count.
  if (i + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

}  // namespace

EReadError::EReadError(int line, const std::string& message)
    : EComponentError("Line " + std::to_string(line) + ": " + message), FLine(line) {}

TTextObject ParseFormText(std::string_view text) {
  // Editors may start a UTF-8 file with a byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return TParser(text).ParseRoot();
}

// Printable ASCII and whole UTF-8 sequences go inside quotes; other bytes become # codes. For a,
// line feed, b the quote opens before a, closes before #10 and opens again, giving 'a'#10'b'. A
// digit after a code is quoted, so it cannot be read as part of the code.
std::string QuoteFormString(const std::string& s) {
  std::string out;
  bool open = false;
  // Writes a quote mark only when the state changes, so neighbouring characters share one pair.
  auto quote = [&](bool wanted) {
    if (open != wanted) out += '\'';
    open = wanted;
  };
  for (std::size_t i = 0; i < s.size();) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      quote(true);
      out += s[i];
      if (s[i] == '\'') out += '\'';
      ++i;
    } else if (const std::size_t n = byte >= 0x80 ? Utf8SequenceAt(s, i) : 0; n > 0) {
      quote(true);
      out.append(s, i, n);
      i += n;
    } else {
      quote(false);
      out += "#" + std::to_string(byte);
      ++i;
    }
  }
  // An empty string still needs a token, or the property would have no value.
  if (out.empty()) return "''";
  quote(false);
  return out;
}
