// Resources: named blocks of bytes a module (the program or a shared
// library such as a design package) builds into itself, registered when
// the module is loaded (the generated sources of nestora_add_resource in
// cmake/NestoraResources.cmake do it) and found by module, type and name
// as the window system's resources are. A resource belongs to the module
// whose image holds its bytes; a library's resources go when it is
// unloaded.
//
// The types in use here:
//   RT_BITMAP   a picture in the window system's device-independent bitmap
//               layout, without the file header (a palette bitmap)
//   RT_RCDATA   a form's stored layout under its class name in upper case
//               ("TFORM1"), as text in the format of vcl/form_reader.h; a
//               package's DESCRIPTION, PACKAGEINFO and PACKAGEOPTIONS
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

// A loaded module, named by the address its image starts at.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

enum TResourceType { RT_BITMAP = 2, RT_ICON = 3, RT_RCDATA = 10, RT_VERSION = 16 };

class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

// The module whose image holds address; nullptr for an address in none.
HINSTANCE ModuleOfAddress(const void* address);
// The program's own module.
HINSTANCE MainInstance();

// Keeps bytes (which must stay until they are unregistered, as built-in
// arrays do) as a resource of module.
void RegisterResource(HINSTANCE module, TResourceType type, const std::string& name,
                      std::string_view bytes);
void UnregisterResource(HINSTANCE module, TResourceType type, const std::string& name);
// Built-in bytes: a resource of the module whose image holds them.
void RegisterResource(TResourceType type, const std::string& name, std::string_view bytes);

// A resource while it exists: a static object of a library forgets its
// resource when the library is unloaded.
class TResourceRegistration {
 public:
  // Built-in bytes, of the module whose image holds them.
  TResourceRegistration(TResourceType type, std::string name, std::string_view bytes);
  // Bytes made when the module is loaded, kept here, as a resource of module.
  TResourceRegistration(HINSTANCE module, TResourceType type, std::string name, std::string bytes);
  ~TResourceRegistration();
  TResourceRegistration(const TResourceRegistration&) = delete;
  TResourceRegistration& operator=(const TResourceRegistration&) = delete;

 private:
  HINSTANCE FModule;
  TResourceType FType;
  std::string FName;
  std::string FOwnBytes;
};

// The bytes of a module's resource; empty with found false when there is
// none. Without a module, the program's.
std::string_view FindResource(HINSTANCE module, TResourceType type, const std::string& name,
                              bool* found = nullptr);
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
// The version block of module; the program's by default.
void RegisterVersionInfo(const TVersionInfo& info, HINSTANCE module = MainInstance());
void UnregisterVersionInfo(HINSTANCE module);
// A module's version block; nullptr when it has none.
const TVersionInfo* FindVersionInfo(HINSTANCE module);
const TVersionInfo* ProgramVersionInfo();

NESTORA_VCL_API_END
