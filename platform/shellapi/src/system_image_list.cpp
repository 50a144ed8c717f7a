// The process-wide system image list: freedesktop icon names by index.
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "icon_names.h"
#include "shellapi/image_list.h"

namespace {

// Together with std::equal_to<> this lets the map be searched by string_view without building a
// string for each lookup.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

// The mutex guards both containers, which must change together: the name at position i maps to i
// in index. Names are only ever appended, so an index once given out keeps its meaning.
struct IMAGELIST__ {
  std::mutex mutex;
  // A deque keeps the names' addresses stable as the list grows.
  std::deque<std::string> names;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> index;

  // The name's index, added on first use; holds mutex.
  int IndexLocked(std::string_view name) {
    if (auto it = index.find(name); it != index.end()) return it->second;
    // Taken before the append, so it is the new name's position: with three names present the next
    // one gets 3.
    const int at = static_cast<int>(names.size());
    names.emplace_back(name);
    index.emplace(names.back(), at);
    return at;
  }
};

namespace {

// Overlays are numbered apart from the images, from 0. The table is constant and needs no lock.
constexpr const char* kOverlays[] = {"emblem-shared", "emblem-symbolic-link"};

IMAGELIST__* TheList() {
  // Never destroyed: handles may be used from static destructors.
  static IMAGELIST__* list = new IMAGELIST__;
  return list;
}

// Compares the handle by address without reading through it, so a null or foreign handle just
// gives nullptr.
IMAGELIST__* Checked(HIMAGELIST himl) { return himl == TheList() ? himl : nullptr; }

}  // namespace

HIMAGELIST SystemImageList() { return TheList(); }

int ImageList_IndexOfIcon(HIMAGELIST himl, const char* iconName) {
  IMAGELIST__* list = Checked(himl);
  // Refused before the lock, so an empty name never takes up an index.
  if (list == nullptr || iconName == nullptr || *iconName == '\0') return -1;
  std::lock_guard lock(list->mutex);
  return list->IndexLocked(iconName);
}

int ImageList_GetImageCount(HIMAGELIST himl) {
  IMAGELIST__* list = Checked(himl);
  if (list == nullptr) return 0;
  std::lock_guard lock(list->mutex);
  return static_cast<int>(list->names.size());
}

const char* ImageList_GetIconName(HIMAGELIST himl, int index) {
  IMAGELIST__* list = Checked(himl);
  if (list == nullptr) return nullptr;
  std::lock_guard lock(list->mutex);
  if (index < 0 || index >= static_cast<int>(list->names.size())) return nullptr;
  // The pointer stays good after the lock is released, because names are neither removed nor
  // altered.
  return list->names[index].c_str();
}

int ImageList_GetOverlayCount(HIMAGELIST himl) {
  return Checked(himl) == nullptr ? 0 : static_cast<int>(std::size(kOverlays));
}

const char* ImageList_GetOverlayIconName(HIMAGELIST himl, int overlay) {
  if (Checked(himl) == nullptr || overlay < 0 || overlay >= ImageList_GetOverlayCount(himl)) {
    return nullptr;
  }
  return kOverlays[overlay];
}

namespace shellns {

// Gives a caller's short-lived name an index and a lasting pointer. An empty name adds nothing and
// returns a default KeptIcon.
KeptIcon KeepIcon(std::string_view name) {
  if (name.empty()) return {};
  IMAGELIST__* list = TheList();
  std::lock_guard lock(list->mutex);
  const int index = list->IndexLocked(name);
  return {index, list->names[index].c_str()};
}

}  // namespace shellns
