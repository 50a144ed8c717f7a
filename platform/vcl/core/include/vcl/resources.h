// Program resources: named blocks of bytes a program builds into itself,
// registered before main runs (the generated sources of
// nestora_add_resources in cmake/NestoraResources.cmake do it), and found
// by type and name as the window system's resources are.
//
// The types a program uses here:
//   RT_RCDATA   a form's stored layout under its class name in upper case
//               ("TFORM1"), as text in the format of vcl/form_reader.h
//   RT_ICON     "MAINICON": the program's icon, as image file bytes (XPM or
//               PNG); the back end gives it to every window without its own
//   RT_VERSION  the version block: TVersionInfo below, registered with
//               RegisterVersionInfo
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/classes.h"
#include "vcl/vcl_api.h"

NESTORA_VCL_API_BEGIN

enum TResourceType { RT_ICON = 3, RT_RCDATA = 10, RT_VERSION = 16 };

class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

// Keeps bytes (which must outlive the program, as built-in arrays do).
void RegisterResource(TResourceType type, const std::string& name, std::string_view bytes);
// The bytes of a resource; empty with found false when there is none.
std::string_view FindResource(TResourceType type, const std::string& name, bool* found = nullptr);

// Reads the layout of root's class (RT_RCDATA under its class name in
// upper case) into root; EResNotFound when the program has none.
void ReadComponentResource(TComponent& root);

// The version block: numbers of four parts, one translation (a language
// and a code page) and the string fields in their order.
struct TVersionInfo {
  std::array<std::uint16_t, 4> FileVersion{};
  std::array<std::uint16_t, 4> ProductVersion{};
  std::uint16_t Language = 0;
  std::uint16_t CodePage = 0;
  std::vector<std::pair<std::string, std::string>> Strings;

  // "1.1.0.12"
  static std::string Format(const std::array<std::uint16_t, 4>& version);
  // The string field's value; empty for a field it does not hold.
  std::string String(const std::string& field) const;
};
void RegisterVersionInfo(const TVersionInfo& info);
// The program's version block; nullptr when it has none.
const TVersionInfo* ProgramVersionInfo();

NESTORA_VCL_API_END
