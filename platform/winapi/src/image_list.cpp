// Image lists: freedesktop icon names by index.
#include "winapi/image_list.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

struct IMAGELIST__ {
  // A deque keeps the names' addresses stable as the list grows.
  std::deque<std::string> names;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> index;
  std::vector<std::string> overlays;

  int IndexOf(std::string_view name) {
    if (auto it = index.find(name); it != index.end()) return it->second;
    const int at = static_cast<int>(names.size());
    names.emplace_back(name);
    index.emplace(names.back(), at);
    return at;
  }
};

namespace {

std::vector<IMAGELIST__*>& Lists() {
  // Never destroyed: handles may be used from static destructors.
  static auto* lists = new std::vector<IMAGELIST__*>;
  return *lists;
}

// The list behind a handle, nullptr for a handle that is no list.
IMAGELIST__* Checked(HIMAGELIST himl) {
  const std::vector<IMAGELIST__*>& lists = Lists();
  return std::find(lists.begin(), lists.end(), himl) != lists.end() ? himl : nullptr;
}

// The name at index, nullptr for an index out of range.
template <class Names>
const char* NameAt(const Names& names, int index) {
  if (index < 0 || index >= static_cast<int>(names.size())) return nullptr;
  return names[index].c_str();
}

}  // namespace

HIMAGELIST ImageList_Create(std::span<const char* const> overlayIcons) {
  auto* list = new IMAGELIST__;
  list->overlays.assign(overlayIcons.begin(), overlayIcons.end());
  Lists().push_back(list);
  return list;
}

int ImageList_IndexOfIcon(HIMAGELIST himl, const char* iconName) {
  if (iconName == nullptr) return -1;
  return ImageList_KeepIcon(himl, iconName).index;
}

ImageListIcon ImageList_KeepIcon(HIMAGELIST himl, std::string_view iconName) {
  if (iconName.empty()) return {};
  IMAGELIST__* list = Checked(himl);
  if (list == nullptr) return {};
  const int index = list->IndexOf(iconName);
  return {index, list->names[index].c_str()};
}

int ImageList_GetImageCount(HIMAGELIST himl) {
  IMAGELIST__* list = Checked(himl);
  return list == nullptr ? 0 : static_cast<int>(list->names.size());
}

const char* ImageList_GetIconName(HIMAGELIST himl, int index) {
  IMAGELIST__* list = Checked(himl);
  return list == nullptr ? nullptr : NameAt(list->names, index);
}

int ImageList_GetOverlayCount(HIMAGELIST himl) {
  IMAGELIST__* list = Checked(himl);
  return list == nullptr ? 0 : static_cast<int>(list->overlays.size());
}

const char* ImageList_GetOverlayIconName(HIMAGELIST himl, int overlay) {
  IMAGELIST__* list = Checked(himl);
  return list == nullptr ? nullptr : NameAt(list->overlays, overlay);
}
