// The base of the folders over the desktop's sources (Trash, printers,
// settings panels, recent files, bookmarks, network mounts). An item is one
// entry of the source: the folder's kind byte, then a stable key for the
// entry (a path, a file name, a printer's name), so an item keeps
// its identity while what the source says of it changes. What the source
// said stays with the folder from its last reading; a folder reads it when
// it lists and when asked to validate while none of its listings is under
// way: a listing reads its source once, however many items the tree
// validates during it. The last reading of each source is shared by the
// folders over it, so a folder bound afresh (as for each item's icon) reads
// nothing until it lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "com/utf_conversions.h"
#include "fs/fs_items.h"
#include "items/compare_ids.h"
#include "items/item_kinds.h"
#include "items/item_lists.h"
#include "items/rename_refusal.h"
#include "virtual/virtual_folder.h"

namespace shellns {

template <class Entry>
class SourceFolder : public VirtualFolder {
 public:
  HRESULT ParseDisplayName(HWND, IBindCtx*, LPWSTR, ULONG*, LPITEMIDLIST* ppidl, ULONG*) override {
    if (ppidl != nullptr) *ppidl = nullptr;
    return E_NOTIMPL;
  }

  HRESULT EnumObjects(HWND, SHCONTF flags, IEnumIDList** ppenum) override {
    if (ppenum == nullptr) return E_POINTER;
    Reload();
    auto listing = std::make_shared<const int>(0);
    listing_ = listing;
    *ppenum =
        new Enumerator(ComPtr<SourceFolder>::Share(this), reading_, flags, std::move(listing));
    return S_OK;
  }

  // An entry keeps its key, so a renamed item keeps its ID.
  HRESULT SetNameOf(HWND hwnd, LPCITEMIDLIST pidl, LPCWSTR pszName, SHGDNF uFlags,
                    LPITEMIDLIST* ppidlOut) override {
    if (IsEmptyList(pidl) || !IsSingleItem(pidl)) {
      return VirtualFolder::SetNameOf(hwnd, pidl, pszName, uFlags, ppidlOut);
    }
    if (ppidlOut != nullptr) *ppidlOut = nullptr;
    if (pszName == nullptr) return E_INVALIDARG;
    const Entry* entry = nullptr;
    if (HRESULT hr = Lookup(pidl, true, &entry); FAILED(hr)) return hr;
    const std::string shown = EntryName(*entry, SHGDN_NORMAL);
    const auto name = Utf16ToUtf8(pszName);
    if (!name) {
      return RefuseRename(hwnd, shown, "the name is not valid text",
                          HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
    }
    std::string reason;
    if (HRESULT hr = RenameEntry(*entry, *name, &reason); FAILED(hr)) {
      return RefuseRename(hwnd, shown, reason, hr);
    }
    Reload();
    if (ppidlOut == nullptr) return S_OK;
    *ppidlOut = CloneFirstItem(pidl);
    return *ppidlOut != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT CompareIDs(LPARAM lParam, LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2) override {
    const bool empty1 = IsEmptyList(pidl1), empty2 = IsEmptyList(pidl2);
    if (empty1 || empty2) return CompareAnswer(Order(!empty1, !empty2));
    const auto key1 = KeyOfItem(pidl1), key2 = KeyOfItem(pidl2);
    if (!key1 || !key2) return E_INVALIDARG;
    Load();
    int order = CompareEntries(lParam & SHCIDS_COLUMNMASK, Find(*key1), Find(*key2));
    if (order == 0) order = key1->compare(*key2);
    if (order != 0) return CompareAnswer(order);
    return CompareRests(pidl1, pidl2, [&](LPCITEMIDLIST rest1, LPCITEMIDLIST rest2) {
      ComPtr<NamespaceFolder> folder;
      if (HRESULT hr = BindEntry(*key1, &folder); FAILED(hr)) return hr;
      return folder->CompareIDs(lParam, rest1, rest2);
    });
  }

 protected:
  explicit SourceFolder(BYTE kind) : kind_(kind) {}

  virtual std::vector<Entry> ReadSource() = 0;
  // What the source is read from (a folder, a file, a server): folders over
  // the same source share its last reading.
  virtual std::string SourceKey() const = 0;
  // A view into the entry itself: the index of a reading holds no copies.
  virtual std::string_view KeyOf(const Entry& entry) const = 0;
  // Folders are listed with SHCONTF_FOLDERS, everything else with
  // SHCONTF_NONFOLDERS.
  virtual bool IsFolder(const Entry& entry) const = 0;
  virtual std::string EntryName(const Entry& entry, SHGDNF flags) = 0;
  virtual SFGAOF EntryAttributes(const Entry& entry) = 0;
  virtual const char* EntryIcon(const Entry& entry, bool open) = 0;
  // Column 0 is the folder's own order. An entry the source no longer has
  // is nullptr; ties are broken by the keys.
  virtual int CompareEntries(LPARAM column, const Entry* a, const Entry* b) = 0;
  // What an entry's context menu is for; E_NOTIMPL for none.
  virtual HRESULT EntrySubject(const Entry&, MenuSubject*) { return E_NOTIMPL; }
  // Gives the entry the name, or fails with the reason; entries keep their
  // names unless a folder says otherwise (and sets SFGAO_CANRENAME).
  virtual HRESULT RenameEntry(const Entry&, const std::string&, std::string* reason) {
    *reason = "it cannot be renamed";
    return E_FAIL;
  }
  // The folder an entry opens as; most entries open as none.
  virtual HRESULT BindEntry(std::string_view, ComPtr<NamespaceFolder>*) { return E_INVALIDARG; }

  // The entry's place in the source's last reading.
  std::size_t PositionOf(const Entry& entry) const { return &entry - reading_->entries.data(); }
  const std::vector<Entry>& Entries() {
    Load();
    return reading_->entries;
  }

  HRESULT BindItem(LPCITEMIDLIST item, ComPtr<NamespaceFolder>* folder) final {
    const auto key = KeyOfItem(item);
    return key ? BindEntry(*key, folder) : E_INVALIDARG;
  }
  HRESULT ItemName(LPCITEMIDLIST item, SHGDNF flags, std::string* name) final {
    const Entry* entry = nullptr;
    if (HRESULT hr = Lookup(item, false, &entry); FAILED(hr)) return hr;
    *name = EntryName(*entry, flags);
    return S_OK;
  }
  HRESULT ItemAttributes(LPCITEMIDLIST item, bool validate, SFGAOF* attrs) final {
    const Entry* entry = nullptr;
    if (HRESULT hr = Lookup(item, validate, &entry); FAILED(hr)) return hr;
    *attrs = EntryAttributes(*entry);
    return S_OK;
  }
  const char* ItemIconName(LPCITEMIDLIST item, bool open) final {
    const Entry* entry = nullptr;
    return SUCCEEDED(Lookup(item, false, &entry)) ? EntryIcon(*entry, open) : nullptr;
  }
  // The entry as the source has it now.
  HRESULT ItemSubject(LPCITEMIDLIST item, MenuSubject* subject) final {
    const Entry* entry = nullptr;
    if (HRESULT hr = Lookup(item, true, &entry); FAILED(hr)) return hr;
    subject->name = EntryName(*entry, SHGDN_NORMAL);
    return EntrySubject(*entry, subject);
  }
  // Unused: CompareIDs is the folder's own.
  int ItemRank(LPCITEMIDLIST) final { return 0; }

 private:
  std::optional<std::string_view> KeyOfItem(LPCITEMIDLIST item) const {
    const std::string_view key = ItemPayload(item);
    if (KindOf(item) != kind_ || key.empty()) return std::nullopt;
    return key;
  }

  // The entries read, with an open-addressing index over their keys: one
  // allocation for the index, and a lookup touches one slot array and the
  // entry.
  struct Reading {
    std::vector<Entry> entries;
    // Empty, or the key's hash in the high half and its entry's place + 1
    // in the low half; a power of two long, at most half full.
    std::vector<std::uint64_t> slots;
  };
  // Lists the entries of one reading, which it keeps, each item made as it
  // is handed out; an entry whose key is too long for an item is left out.
  class Enumerator final : public ComObject<IEnumIDList> {
   public:
    Enumerator(ComPtr<SourceFolder> folder, std::shared_ptr<const Reading> reading, SHCONTF flags,
               std::shared_ptr<const int> listing)
        : folder_(std::move(folder)),
          reading_(std::move(reading)),
          flags_(flags),
          listing_(std::move(listing)) {}

    HRESULT Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) override {
      if (rgelt == nullptr || (celt != 1 && pceltFetched == nullptr)) return E_INVALIDARG;
      ULONG n = 0;
      for (const Entry* entry; n < celt && (entry = Take()) != nullptr; ++n) {
        rgelt[n] = MakeItem(folder_->kind_, folder_->KeyOf(*entry));
        if (rgelt[n] == nullptr) {
          if (pceltFetched != nullptr) *pceltFetched = n;
          return E_OUTOFMEMORY;
        }
      }
      if (pceltFetched != nullptr) *pceltFetched = n;
      return n == celt ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG celt) override {
      for (; celt > 0 && Take() != nullptr; --celt) {
      }
      return celt == 0 ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
      next_ = 0;
      return S_OK;
    }

   private:
    // The next entry to hand out; null at the end.
    const Entry* Take() {
      const std::vector<Entry>& entries = reading_->entries;
      while (next_ < entries.size()) {
        const Entry& entry = entries[next_++];
        const std::string_view key = folder_->KeyOf(entry);
        const SHCONTF wanted = folder_->IsFolder(entry) ? SHCONTF_FOLDERS : SHCONTF_NONFOLDERS;
        if ((flags_ & wanted) != 0 && !key.empty() && 3 + key.size() <= 0xFFFF) return &entry;
      }
      return nullptr;
    }

    const ComPtr<SourceFolder> folder_;
    const std::shared_ptr<const Reading> reading_;
    const SHCONTF flags_;
    const std::shared_ptr<const int> listing_;  // see SourceFolder::listing_
    std::size_t next_ = 0;
  };

  // The last reading of each source; the host's thread only, as the layer.
  static std::unordered_map<std::string, std::shared_ptr<const Reading>>& LastReadings() {
    static std::unordered_map<std::string, std::shared_ptr<const Reading>> readings;
    return readings;
  }

  void Load() {
    if (reading_) return;
    const auto last = LastReadings().find(SourceKey());
    if (last != LastReadings().end()) {
      reading_ = last->second;
    } else {
      Reload();
    }
  }
  static constexpr std::uint64_t kPlaceBits = 0xFFFFFFFF;
  // The place in slots holding key, or the empty one where it would go.
  std::size_t SlotOf(std::string_view key, std::uint64_t hash, const std::vector<Entry>& entries,
                     const std::vector<std::uint64_t>& slots) const {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const std::uint64_t slot = slots[at];
      if (slot == 0 || ((slot & ~kPlaceBits) == (hash & ~kPlaceBits) &&
                        KeyOf(entries[(slot & kPlaceBits) - 1]) == key)) {
        return at;
      }
    }
  }
  // An entry whose key an earlier one has is left out: one item, one entry.
  void Reload() {
    auto reading = std::make_shared<Reading>();
    std::vector<Entry>& entries = reading->entries;
    std::vector<std::uint64_t>& slots = reading->slots;
    entries = ReadSource();
    std::size_t slot_count = 2;
    while (slot_count < 2 * entries.size()) slot_count *= 2;
    slots.assign(slot_count, 0);
    std::size_t kept = 0;  // the entries before kept are in their final places
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string_view key = KeyOf(entries[i]);
      const std::uint64_t hash = std::hash<std::string_view>{}(key);
      const std::size_t at = SlotOf(key, hash, entries, slots);
      if (slots[at] != 0) continue;
      slots[at] = (hash & ~kPlaceBits) | (kept + 1);
      if (kept != i) entries[kept] = std::move(entries[i]);
      ++kept;
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
    reading_ = reading;
    LastReadings()[SourceKey()] = std::move(reading);
  }
  const Entry* Find(std::string_view key) const {
    const std::uint64_t slot = reading_->slots[SlotOf(key, std::hash<std::string_view>{}(key),
                                                      reading_->entries, reading_->slots)];
    return slot == 0 ? nullptr : &reading_->entries[(slot & kPlaceBits) - 1];
  }
  HRESULT Lookup(LPCITEMIDLIST item, bool validate, const Entry** entry) {
    const auto key = KeyOfItem(item);
    if (!key) return E_INVALIDARG;
    // The reading of a listing under way is as fresh as validation needs.
    (validate && listing_.expired()) ? Reload() : Load();
    *entry = Find(*key);
    return *entry != nullptr ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }

  const BYTE kind_;
  std::shared_ptr<const Reading> reading_;  // null until the first Load
  std::weak_ptr<const int> listing_;        // alive while an enumerator of the last reading is
};

}  // namespace shellns
