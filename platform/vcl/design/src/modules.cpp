/*
 * Keeps a process-wide list of module records and answers which handle a module's resources come
 * from. The list holds bare pointers to records that callers own, so a record must be unregistered
 * before it goes away. LoadResourceModule picks a language library by the environment and notes it
 * in a record; FindResourceHInstance reads that through the list, and FreeResourceModule points
 * the record back at its own image.
 */
#include "vcl/modules.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

std::vector<TLibModule*>& Modules() {
  // Allocated on first use and never deleted, so library constructors and destructors can reach
  // the list whatever the order of static start-up and exit.
  static auto* modules = new std::vector<TLibModule*>();
  return *modules;
}

// The language of the messages, as "ll_CC" without codeset or modifier;
// empty when unset or when it holds anything but letters and "_" (it
// becomes part of a file name).
std::string MessageLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string language(value);
    // "de_DE.UTF-8" becomes "de_DE"; without a "." or "@" the whole value is kept.
    language = language.substr(0, language.find_first_of(".@"));
    constexpr std::size_t MaxLanguage = 16;
    const bool plain = !language.empty() && language.size() <= MaxLanguage &&
                       std::all_of(language.begin(), language.end(), [](char c) {
                         return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
                       });
    // The first non-empty variable decides even when it names no usable language: LC_ALL=C yields
    // none although LANG is de_DE.
    if (!plain || language == "C" || language == "POSIX") return {};
    return language;
  }
  return {};
}

}  // namespace

void RegisterModule(TLibModule* module) { Modules().push_back(module); }

void UnregisterModule(TLibModule* module) { std::erase(Modules(), module); }

TLibModule* FindModule(HINSTANCE instance) {
  for (TLibModule* module : Modules()) {
    if (module->Instance == instance) return module;
  }
  return nullptr;
}

HINSTANCE FindResourceHInstance(HINSTANCE instance) {
  TLibModule* module = FindModule(instance);
  return module && module->ResInstance ? module->ResInstance : instance;
}

std::string ModuleFileName(HINSTANCE instance) {
  Dl_info info{};
  if (!instance || dladdr(instance, &info) == 0 || !info.dli_fname) return {};
  return info.dli_fname;
}

void LoadResourceModule(TLibModule& module, const std::string& fileName) {
  module.ResInstance = module.Instance;
  module.ResHandle = nullptr;
  const std::string language = MessageLanguage();
  if (language.empty() || fileName.empty()) return;
  std::vector<std::string> candidates = {fileName + "." + language};
  if (const auto cut = language.find('_'); cut != std::string::npos) {
    candidates.push_back(fileName + "." + language.substr(0, cut));
  }
  for (const std::string& candidate : candidates) {
    void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) continue;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) {
      dlclose(handle);
      continue;
    }
    module.ResHandle = handle;
    // Named as its resources are: by the start of its image, which holds
    // its dynamic section.
    module.ResInstance = ModuleOfAddress(map->l_ld);
    return;
  }
}

void FreeResourceModule(TLibModule& module) {
  // A null ResHandle means no language library is held, so a second call closes nothing.
  if (module.ResHandle) dlclose(module.ResHandle);
  module.ResHandle = nullptr;
  module.ResInstance = module.Instance;
}
