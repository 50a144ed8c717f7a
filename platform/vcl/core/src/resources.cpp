#include "vcl/resources.h"

#include <map>
#include <memory>

#include "vcl/form_reader.h"
#include "vcl/sysutils.h"

namespace {

// Filled by static initialisers: built on first use, never destroyed.
std::map<std::pair<int, std::string>, std::string_view>& Resources() {
  static auto* resources = new std::map<std::pair<int, std::string>, std::string_view>();
  return *resources;
}

std::unique_ptr<TVersionInfo>& VersionInfo() {
  static auto* info = new std::unique_ptr<TVersionInfo>();
  return *info;
}

}  // namespace

void RegisterResource(TResourceType type, const std::string& name, std::string_view bytes) {
  Resources()[{type, AnsiUpperCase(name)}] = bytes;
}

std::string_view FindResource(TResourceType type, const std::string& name, bool* found) {
  auto it = Resources().find({type, AnsiUpperCase(name)});
  if (found) *found = it != Resources().end();
  return it == Resources().end() ? std::string_view() : it->second;
}

void ReadComponentResource(TComponent& root) {
  bool found = false;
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

void RegisterVersionInfo(const TVersionInfo& info) {
  VersionInfo() = std::make_unique<TVersionInfo>(info);
}

const TVersionInfo* ProgramVersionInfo() { return VersionInfo().get(); }
