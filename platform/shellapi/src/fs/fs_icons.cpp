#include "fs/fs_icons.h"

#include <gio/gio.h>
#include <limits.h>

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "fs/byte_characters.h"
#include "fs/fs_entry.h"
#include "fs/type_keys.h"

namespace shellns {
namespace {

// GIO guesses under its one lock, so the guess runs with the character type
// that makes its fnmatch calls cheap.
gchar* GuessType(std::string_view name) {
  // An entry's name fits on the stack; a longer one, from elsewhere, does not.
  char small[NAME_MAX + 1];
  std::string large;
  const char* z = small;
  if (name.size() < sizeof small) {
    std::memcpy(small, name.data(), name.size());
    small[name.size()] = 0;
  } else {
    large.assign(name);
    z = large.c_str();
  }
  const ByteCharacters bytes;
  return g_content_type_guess(z, nullptr, 0, nullptr);
}

// The generic icon of each type met, per thread: a folder holds few types,
// and asking GIO takes its lock and a copy each time.
const char* GenericIconOf(const gchar* type) {
  constexpr std::size_t kMaxTypes = 1024;  // more than the database holds
  thread_local std::unordered_map<std::string, const char*, NameHash, std::equal_to<>> icons;
  if (type == nullptr) return g_intern_static_string("text-x-generic");
  const std::string_view key(type);
  if (auto it = icons.find(key); it != icons.end()) return it->second;
  gchar* icon = g_content_type_get_generic_icon_name(type);
  const char* kept = g_intern_string(icon != nullptr ? icon : "text-x-generic");
  g_free(icon);
  if (icons.size() >= kMaxTypes) icons.clear();
  icons.emplace(key, kept);
  return kept;
}

// The descriptions of the types asked for, by type key; it forgets
// everything once it grows past kMaxTypeKeys, which only folders of oddly
// named files reach.
constexpr std::size_t kMaxTypeKeys = 4096;

class DescriptionCache {
 public:
  std::string Description(std::string_view name) {
    const std::string_view key = TypeKey(name);
    if (auto it = map_.find(key); !key.empty() && it != map_.end()) return it->second;
    gchar* type = GuessType(name);
    gchar* text = g_content_type_get_description(type);
    std::string description = text != nullptr ? text : type;
    g_free(text);
    g_free(type);
    if (key.empty()) return description;
    if (map_.size() >= kMaxTypeKeys) map_.clear();
    map_.emplace(std::string(key), description);
    return description;
  }

 private:
  std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> map_;
};

DescriptionCache& Descriptions() {
  static DescriptionCache* cache = new DescriptionCache;
  return *cache;
}

// The guess a listing's thread made for the entry handed out last; the tree
// asks for that entry's icon next.
struct IconHint {
  char name[NAME_MAX + 1];
  std::size_t size = 0;  // 0: no hint
  const char* icon = nullptr;

  bool For(std::string_view n) const {
    return size != 0 && n.size() == size && std::memcmp(name, n.data(), size) == 0;
  }
};

IconHint icon_hint;

// The icons (or icon names) of the type keys asked for last, one per slot,
// overwritten by the next key of that slot: a listing asks once per file,
// mostly for a few types, and names with types of their own (unique keys)
// only take a slot instead of growing a table that must be emptied. Icons
// never change, so a slot cannot go stale.
template <class Icon, std::size_t kSlots, std::size_t kMaxKey>
class RecentIcons {
 public:
  const Icon* Find(std::string_view key) const {
    if (!Fits(key)) return nullptr;
    const Slot& slot = slots_[SlotOf(key)];
    const bool same = slot.size == key.size() && std::memcmp(slot.key, key.data(), key.size()) == 0;
    return same ? &slot.icon : nullptr;
  }
  void Remember(std::string_view key, Icon icon) {
    if (!Fits(key)) return;
    Slot& slot = slots_[SlotOf(key)];
    std::memcpy(slot.key, key.data(), key.size());
    slot.size = static_cast<unsigned char>(key.size());
    slot.icon = icon;
  }

 private:
  static_assert(kMaxKey < 256);
  struct Slot {
    char key[kMaxKey];
    unsigned char size;
    Icon icon;
  };

  static bool Fits(std::string_view key) { return !key.empty() && key.size() <= kMaxKey; }
  static std::size_t SlotOf(std::string_view key) {
    std::uint32_t h = 2166136261u;  // FNV-1a: short keys, no call
    for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h % kSlots;
  }

  Slot slots_[kSlots] = {};
};

// The tree's thread asks for every file; longer keys are names' own.
constinit RecentIcons<KeptIcon, 1024, 31> recent_icons;

// The icon of a name GuessIconName handed out: those names are few and kept
// for the process's life, so the image list is asked once per name.
KeptIcon KeepGuessed(const char* icon_name) {
  struct Slot {
    const char* name = nullptr;
    KeptIcon icon;
  };
  constexpr std::size_t kSlots = 64;
  static constinit Slot slots[kSlots] = {};
  Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(icon_name) >> 3) % kSlots];
  if (slot.name != icon_name) {
    slot.icon = KeepIcon(icon_name);
    slot.name = icon_name;
  }
  return slot.icon;
}

// GuessIconName for a name whose type key is known.
const char* GuessIconNameByKey(std::string_view name, std::string_view key) {
  // Each thread keeps its own few recent types, as IconForFile does: GIO
  // guesses under one lock for the whole process.
  thread_local constinit RecentIcons<const char*, 16, 15> recent;
  if (const char* const* icon = recent.Find(key)) return *icon;
  gchar* type = GuessType(name);
  const char* kept = GenericIconOf(type);
  g_free(type);
  recent.Remember(key, kept);
  return kept;
}

}  // namespace

const char* GuessIconName(std::string_view name) { return GuessIconNameByKey(name, TypeKey(name)); }

void HintIconName(std::string_view name, const char* icon_name) {
  if (name.empty() || name.size() > NAME_MAX || icon_name == nullptr) return;
  std::memcpy(icon_hint.name, name.data(), name.size());
  icon_hint.size = name.size();
  icon_hint.icon = icon_name;
}

KeptIcon IconForFile(std::string_view name) {
  const std::string_view key = TypeKey(name);
  if (const KeptIcon* icon = recent_icons.Find(key)) return *icon;
  // Guessed for this very name on a listing's thread: a big folder of names
  // with types of their own then does not guess on this thread.
  const KeptIcon icon =
      KeepGuessed(icon_hint.For(name) ? icon_hint.icon : GuessIconNameByKey(name, key));
  recent_icons.Remember(key, icon);
  return icon;
}

std::string TypeNameForFile(std::string_view name) { return Descriptions().Description(name); }

}  // namespace shellns
