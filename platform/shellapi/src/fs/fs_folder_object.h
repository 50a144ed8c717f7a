// The object behind CreateFsFolder. Its methods live in files by concern:
// what it learned of its entries (fs_records.cpp), listing (fs_enum.cpp),
// attributes (fs_attributes.cpp), names (fs_display_names.cpp), order
// (fs_compare.cpp), renaming (fs_rename.cpp).
#pragma once

#include <dirent.h>
#include <fcntl.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fs/fs_entry.h"
#include "com/unique_fd.h"
#include "items/folder_base.h"
#include "winapi/com_ptr.h"

namespace shellns {

class FsFolder final : public NamespaceFolder {
 public:
  FsFolder(std::string host_path, std::string windows_path);

  HRESULT ParseDisplayName(HWND hwnd, IBindCtx* pbc, LPWSTR pszDisplayName, ULONG* pchEaten,
                           LPITEMIDLIST* ppidl, ULONG* pdwAttributes) override;
  HRESULT EnumObjects(HWND hwnd, SHCONTF grfFlags, IEnumIDList** ppenum) override;
  HRESULT BindToObject(LPCITEMIDLIST pidl, IBindCtx* pbc, REFIID riid, void** ppv) override;
  HRESULT CompareIDs(LPARAM lParam, LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2) override;
  HRESULT GetAttributesOf(UINT cidl, LPCITEMIDLIST* apidl, SFGAOF* rgfInOut) override;
  HRESULT GetUIObjectOf(HWND hwndOwner, UINT cidl, LPCITEMIDLIST* apidl, REFIID riid,
                        UINT* rgfReserved, void** ppv) override;
  HRESULT GetDisplayNameOf(LPCITEMIDLIST pidl, SHGDNF uFlags, STRRET* pName) override;
  HRESULT SetNameOf(HWND hwnd, LPCITEMIDLIST pidl, LPCWSTR pszName, SHGDNF uFlags,
                    LPITEMIDLIST* ppidlOut) override;
  const char* IconName(LPCITEMIDLIST child, bool open) override;

 private:
  friend class FsEnum;

  // What the folder knows of one entry. Listing records readdir's d_type;
  // the entry's stat is done on the first question that needs it.
  struct Record {
    FsEntry entry;  // only is_dir until stated
    bool stated = false;
    bool hidden = false;
    signed char has_subfolder = -1;  // not yet known
    bool fresh = false;  // stated by the listing that handed it out (see TakeFresh)
    std::uint32_t listing = 0;       // the latest listing that saw the entry; 0 for none
  };
  using RecordMap = std::unordered_map<std::string, Record, NameHash, std::equal_to<>>;

  // One enumerator run over the folder. Its entries stay packed: a question
  // about one finds it by the listing's order and unpacks that one alone.
  // The map holds records of entries the listing has not (or no longer) got.
  struct Listing {
    // An entry's record packed (a big folder keeps one per file while it is
    // listed), and where its name lies in names. Its listing is this one.
#pragma pack(push, 4)
    struct Entry {
      std::int64_t size;
      std::int64_t mtime_sec;
      std::uint64_t dev;
      std::uint32_t mode, uid, gid;
      std::uint32_t nlink;  // saturated: only up to 2 or more matters
      std::uint32_t mtime_nsec;
      std::uint32_t offset;
      std::uint16_t length;
      std::uint8_t flags;  // is_link, broken, is_dir, stated, hidden, fresh, listed as folder, gone
      std::int8_t has_subfolder;
    };
#pragma pack(pop)
    static Entry Pack(std::uint32_t offset, std::uint32_t length, const Record& record);
    Record Unpack(const Entry& entry) const;
    std::string_view NameOf(const Entry& entry) const;
    // Calls f(i) for each entry named name, gone ones too, found by the
    // listing's order (defined where it is used).
    template <class F>
    void ForEachNamed(std::string_view name, F&& f) const;
    // Packs the open record back into its entry.
    void Close();
    // The record of entries[i], unpacked into open.
    Record& Open(std::size_t i);
    // Whether its entries are found by their order rather than in the map.
    bool Searched() const { return in_order && !mapped; }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::uint32_t number = 0;
    SHCONTF flags = 0;
    // The enumerator's names as it read them; only it changes them, by
    // appending.
    std::shared_ptr<std::string> names;
    std::vector<Entry> entries;
    // What the folder's previous listing held, when it was complete: about
    // as many entries as this one will hand out, and the buffer of their
    // names (emptied) for the enumerator to read into, if it reads that far.
    std::size_t expected = 0;
    std::string spare_names;
    // One entry's record whole, questions about it change it in place: the
    // newest one's while the tree asks about each as it comes, else the
    // entry last asked about. It goes back into its entry when another opens.
    Record open;
    std::size_t open_at = npos;
    std::size_t indexed = 0;  // entries already in the map
    // Entries from the second on lie in the name column's order (the first
    // may belong anywhere); false once the enumerator started over.
    bool in_order = true;
    bool mapped = false;    // entries go into the map (not in_order, or retired unfinished)
    bool complete = false;  // readdir came to the end
    bool pruned = false;    // the map holds no entry of its kinds that it did not see
    int dir_fd = -1;  // the enumerator's; -1 once it has gone
  };

  std::string HostPathOf(std::string_view name) const;
  std::string WindowsPathOf(std::string_view name) const;
  UniqueFd OpenSelf(int flags = O_RDONLY) const;
  // The folder of a child directory, not checked to be one.
  ComPtr<FsFolder> Child(std::string_view name) const;
  // Walks every item but the last; *last is the last item.
  HRESULT ParentOfLast(LPCITEMIDLIST pidl, ComPtr<FsFolder>* parent, LPCITEMIDLIST* last);

  // Listings (called by FsEnum).
  std::shared_ptr<Listing> BeginListing(SHCONTF flags, int dir_fd,
                                        std::shared_ptr<std::string> names);
  // The ".hidden" list a listing read, kept if it is still the latest.
  void ShareHiddenList(const Listing& listing, std::shared_ptr<const NameSet> list);
  // Room for what the listing will add: a big folder's entries move once.
  void ReserveListing(Listing& listing, std::size_t entries);
  // The entry whose name lies at offset in the listing's names.
  void AddToListing(Listing& listing, std::uint32_t offset, std::uint32_t length,
                    const Record& record);
  void CompleteListing(Listing& listing);
  // The enumerator starts over: entries handed out again come after the others.
  void RestartListing(Listing& listing);
  void EndListing(Listing& listing);  // the enumerator is going

  // The pointers these hand out stay valid until another of them is called.
  Record* Find(std::string_view name);
  // The entry's record with its stat done, checked to exist when validate;
  // nullptr with errno set when the entry is gone or cannot be read.
  Record* Stated(std::string_view name, bool validate);
  // A stat made by the listing still handing entries out serves as the
  // validation of the first question about its entry; later ones look again.
  bool TakeFresh(Record& r);
  void Forget(std::string_view name);
  // Moves the latest listing's entries into the map.
  void Index();
  // Once the latest listing is complete: drops the records of the entries
  // of its kinds it did not see.
  void Prune();
  // Before a new listing: indexes what the latest one found, unless it was
  // complete; then its storage, emptied, is handed back for reuse (the
  // names' only once its enumerator has gone).
  struct RetiredStorage {
    std::vector<Listing::Entry> entries;
    std::size_t count = 0;  // entries it held
    std::string names;
  };
  RetiredStorage RetireListing();
  static bool LookedFor(const Listing& listing, const Record& record);
  bool IsHidden(std::string_view name);
  const FsFolderContext* Context();
  // Runs an *at call on the entry: through the listing's open folder while
  // there is one, else by its full path.
  template <class F>
  int AtEntry(std::string_view name, F&& call);

  // The attributes of one item of this folder, of those asked for.
  HRESULT AttributesOf(LPCITEMIDLIST item, SFGAOF asked, SFGAOF* out);

  const std::string host_path_;
  const std::string windows_path_;
  RecordMap records_;
  std::shared_ptr<Listing> listing_;  // the latest
  std::uint32_t listings_ = 0;
  std::shared_ptr<const FsFolderContext> context_;  // read when first needed after a listing
  std::shared_ptr<const NameSet> hidden_list_;      // read when first needed
};

// Calls call(dirfd, name) for the entry: through the listing's descriptor
// when one is open, else by path, or by the folder's own descriptor where
// the path is too long for the kernel.
template <class F>
inline int FsFolder::AtEntry(std::string_view name, F&& call) {
  if (listing_ && listing_->dir_fd >= 0 && name.size() <= NAME_MAX) {
    char z[NAME_MAX + 1];
    std::memcpy(z, name.data(), name.size());
    z[name.size()] = 0;
    return call(listing_->dir_fd, z);
  }
  const std::string path = HostPathOf(name);
  if (path.size() < PATH_MAX || name.size() > NAME_MAX) return call(AT_FDCWD, path.c_str());
  // Deeper than a path can reach: relative to the folder's own descriptor.
  const UniqueFd self = OpenSelf(O_PATH);
  if (!self) return -1;
  return call(self.get(), path.c_str() + path.size() - name.size());
}

}  // namespace shellns
