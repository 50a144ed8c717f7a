/*
 * Keeps two process-wide tables: resource bytes found by module, type and name, and version
 * details found by module. Entries are added directly or through a TResourceRegistration, which
 * removes its entry when destroyed. Names are upper-cased both when stored and when sought, so
 * case does not matter. Without an explicit module, registering uses the module that holds the
 * bytes, while searching uses the main program.
 */
#include "vcl/resources.h"

#include <dlfcn.h>
#include <sys/auxv.h>

#include <map>
#include <memory>
#include <tuple>

#include "vcl/form_reader.h"
#include "vcl/sysutils.h"

namespace {

using TResourceKey = std::tuple<HINSTANCE, int, std::string>;

// Filled by static initialisers of every module: built on first use, never
// destroyed, so that a library unloaded at exit still finds it.
std::map<TResourceKey, std::string_view>& Resources() {
  static auto* resources = new std::map<TResourceKey, std::string_view>();
  return *resources;
}

std::map<HINSTANCE, TVersionInfo>& VersionInfos() {
  static auto* infos = new std::map<HINSTANCE, TVersionInfo>();
  return *infos;
}

}  // namespace

HINSTANCE ModuleOfAddress(const void* address) {
  // dladdr finds the loaded image containing the address, and the image's load base serves as the
  // handle. An address in no loaded image, such as one on the heap, gives null.
  Dl_info info{};
  if (dladdr(address, &info) == 0) return nullptr;
  return static_cast<HINSTANCE>(info.dli_fbase);
}

HINSTANCE MainInstance() {
  // The program headers lie in the program's own image.
  static const HINSTANCE main = ModuleOfAddress(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
  return main;
}

void RegisterResource(HINSTANCE module, TResourceType type, const std::string& name,
                      std::string_view bytes) {
  // The table keeps only a view, so the bytes must outlive the entry. Registering the same key
  // again replaces the earlier view.
  Resources()[{module, type, AnsiUpperCase(name)}] = bytes;
}

void UnregisterResource(HINSTANCE module, TResourceType type, const std::string& name) {
  Resources().erase({module, type, AnsiUpperCase(name)});
}

void RegisterResource(TResourceType type, const std::string& name, std::string_view bytes) {
  RegisterResource(ModuleOfAddress(bytes.data()), type, name, bytes);
}

TResourceRegistration::TResourceRegistration(TResourceType type, std::string name,
                                             std::string_view bytes)
    : FModule(ModuleOfAddress(bytes.data())), FType(type), FName(std::move(name)) {
  RegisterResource(FModule, FType, FName, bytes);
}

TResourceRegistration::TResourceRegistration(HINSTANCE module, TResourceType type, std::string name,
                                             std::string bytes)
    : FModule(module), FType(type), FName(std::move(name)), FOwnBytes(std::move(bytes)) {
  // Passes FOwnBytes because the parameter has been moved from. The table's view points into this
  // string, which must stay unchanged and in place until the destructor removes the entry.
  RegisterResource(FModule, FType, FName, FOwnBytes);
}

TResourceRegistration::~TResourceRegistration() { UnregisterResource(FModule, FType, FName); }

std::string_view FindResource(HINSTANCE module, TResourceType type, const std::string& name,
                              bool* found) {
  auto it = Resources().find({module, type, AnsiUpperCase(name)});
  // An empty resource and a missing one both return an empty view, so only found tells them apart.
  if (found) *found = it != Resources().end();
  return it == Resources().end() ? std::string_view() : it->second;
}

std::string_view FindResource(TResourceType type, const std::string& name, bool* found) {
  return FindResource(MainInstance(), type, name, found);
}

void ReadComponentResource(TComponent& root) {
  bool found = false;
  // The resource is named after the root's class and sought in the main program only.
  const std::string_view text = FindResource(RT_RCDATA, root.ClassName(), &found);
  if (!found) throw EResNotFound("Resource " + AnsiUpperCase(root.ClassName()) + " not found");
  ReadComponentText(root, text);
}

std::string TVersionInfo::Format(const std::array<std::uint16_t, 4>& version) {
  return IntToStr(version[0]) + "." + IntToStr(version[1]) + "." + IntToStr(version[2]) + "." +
         IntToStr(version[3]);
}

std::string TVersionInfo::String(const std::string& field) const {
  for (const auto& [name, value] : Strings) {
    if (name == field) return value;
  }
  return {};
}

void RegisterVersionInfo(const TVersionInfo& info, HINSTANCE module) {
  VersionInfos()[module] = info;
}

void UnregisterVersionInfo(HINSTANCE module) { VersionInfos().erase(module); }

const TVersionInfo* FindVersionInfo(HINSTANCE module) {
  auto it = VersionInfos().find(module);
  // The pointer stays good until this module's entry is erased, since std::map does not move its
  // elements.
  return it == VersionInfos().end() ? nullptr : &it->second;
}

const TVersionInfo* ProgramVersionInfo() { return FindVersionInfo(MainInstance()); }
