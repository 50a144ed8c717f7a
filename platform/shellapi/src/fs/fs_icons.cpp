#include "fs/fs_icons.h"

#include <gio/gio.h>
#include <limits.h>
#include <locale.h>

#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace shellns {
namespace {

// Names that share everything from their first dot on ("a.tar.gz",
// "b.tar.gz") share a type; names without a dot are looked up whole.
std::string_view TypeKey(std::string_view name) {
  const std::size_t dot = name.find('.', 1);
  return dot == std::string_view::npos ? name : name.substr(dot);
}

struct TypeInfo {
  KeptIcon icon;            // none until asked for
  std::string description;  // empty until asked for
};

// GIO's guess matches the name against the type globs with fnmatch, which in
// a UTF-8 locale turns pattern and name into wide characters on every call,
// under GIO's one lock. The globs hold only ASCII stars and brackets, which
// match bytes alike, so the guess runs with this thread's character type "C".
gchar* GuessType(std::string_view name) {
  static const locale_t bytes = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
  const locale_t before = bytes != static_cast<locale_t>(0) ? uselocale(bytes) : nullptr;
  const std::string z(name);
  gchar* type = g_content_type_guess(z.c_str(), nullptr, 0, nullptr);
  if (before != nullptr) uselocale(before);
  return type;
}

// A cache that forgets everything once it grows past kMaxTypeKeys, which only
// folders of oddly named files reach. The icons it hands out outlive it.
constexpr std::size_t kMaxTypeKeys = 4096;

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

class TypeCache {
 public:
  KeptIcon Icon(std::string_view name) {
    TypeInfo& info = Find(name);
    if (info.icon.name == nullptr) {
      info.icon = KeepIcon(GuessIconName(name));
    }
    return info.icon;
  }
  std::string Description(std::string_view name) {
    TypeInfo& info = Find(name);
    if (info.description.empty()) {
      gchar* type = GuessType(name);
      gchar* text = g_content_type_get_description(type);
      info.description = text != nullptr ? text : type;
      g_free(text);
      g_free(type);
    }
    return info.description;
  }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  TypeInfo& Find(std::string_view name) {
    const std::string_view key = TypeKey(name);
    if (auto it = map_.find(key); it != map_.end()) return it->second;
    if (map_.size() >= kMaxTypeKeys) map_.clear();
    return map_.emplace(std::string(key), TypeInfo{}).first->second;
  }

  std::unordered_map<std::string, TypeInfo, KeyHash, std::equal_to<>> map_;
};

TypeCache& Cache() {
  static TypeCache* cache = new TypeCache;
  return *cache;
}

// The icons (or icon names) of the types asked for last, one per slot: a
// listing asks once per file, mostly for a few types, and so seldom needs the
// cache's hash. Icons never change, so a slot cannot go stale.
template <class Icon>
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
  static constexpr std::size_t kMaxKey = 15;
  static constexpr std::size_t kSlots = 16;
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

constinit RecentIcons<KeptIcon> recent_icons;

}  // namespace

const char* GuessIconName(std::string_view name) {
  // Each thread keeps its own few recent types, as IconForFile does: GIO
  // guesses under one lock for the whole process.
  thread_local constinit RecentIcons<const char*> recent;
  const std::string_view key = TypeKey(name);
  if (const char* const* icon = recent.Find(key)) return *icon;
  gchar* type = GuessType(name);
  gchar* icon = g_content_type_get_generic_icon_name(type);
  const char* kept = g_intern_string(icon != nullptr ? icon : "text-x-generic");
  g_free(icon);
  g_free(type);
  recent.Remember(key, kept);
  return kept;
}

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
  // with types of their own then neither guesses on this thread nor churns
  // the cache.
  if (icon_hint.For(name)) return KeepIcon(icon_hint.icon);
  const KeptIcon icon = Cache().Icon(name);
  recent_icons.Remember(key, icon);
  return icon;
}
std::string TypeNameForFile(std::string_view name) { return Cache().Description(name); }

}  // namespace shellns
