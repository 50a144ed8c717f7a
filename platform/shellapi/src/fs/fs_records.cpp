// The file-system folder's cache of its entries. The tree asks about each
// item right after the enumerator hands it out, so the open entry of the
// latest listing (the newest while it lists) is checked first; another entry
// is found by a binary search in the listing's order, and only records the
// listing has not got go into the map.
#include <climits>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fs/fs_folder_object.h"
#include "items/natural_compare.h"

namespace shellns {

std::shared_ptr<FsFolder::Listing> FsFolder::BeginListing(
    SHCONTF flags, int dir_fd, std::shared_ptr<std::string> names) {
  RetiredStorage storage = RetireListing();
  auto listing = std::make_shared<Listing>();
  // The pages stay resident: a big folder listed again does not fault them in.
  listing->entries = std::move(storage.entries);
  listing->expected = storage.count;
  listing->spare_names = std::move(storage.names);
  listing->number = ++listings_;
  listing->flags = flags;
  listing->dir_fd = dir_fd;
  listing->names = std::move(names);
  listing_ = listing;
  context_ = nullptr;  // rights may have changed since
  hidden_list_ = nullptr;  // may have changed since
  return listing;
}

void FsFolder::ShareHiddenList(const Listing& listing, std::shared_ptr<const NameSet> list) {
  if (&listing == listing_.get()) hidden_list_ = std::move(list);
}

void FsFolder::ReserveListing(Listing& listing, std::size_t entries) {
  if (&listing != listing_.get()) return;
  // Storage of an earlier, much bigger listing goes rather than stays held.
  if (listing.entries.capacity() / 2 > entries) listing.entries = {};
  listing.entries.reserve(entries);
}

namespace {

enum EntryFlag : std::uint8_t {
  kLink = 1,
  kBroken = 2,
  kDir = 4,
  kStated = 8,
  kHidden = 16,
  kFresh = 32,
  kListedDir = 64,  // as it was listed: where it lies in the listing's order
  kGone = 128,      // forgotten since: the map answers for its name
};

}  // namespace

FsFolder::Listing::Entry FsFolder::Listing::Pack(std::uint32_t offset, std::uint32_t length,
                                                 const Record& r) {
  const FsEntry& e = r.entry;
  Entry packed;
  packed.size = e.size;
  packed.mtime_sec = e.mtime.tv_sec;
  packed.dev = e.dev;
  packed.mode = e.mode;
  packed.uid = e.uid;
  packed.gid = e.gid;
  packed.nlink = static_cast<std::uint32_t>(std::min<std::uint64_t>(e.nlink, UINT32_MAX));
  packed.mtime_nsec = static_cast<std::uint32_t>(e.mtime.tv_nsec);
  packed.offset = offset;
  packed.length = static_cast<std::uint16_t>(length);
  packed.flags = static_cast<std::uint8_t>((e.is_link ? kLink : 0) | (e.broken ? kBroken : 0) |
                                           (e.is_dir ? kDir : 0) | (r.stated ? kStated : 0) |
                                           (r.hidden ? kHidden : 0) | (r.fresh ? kFresh : 0));
  packed.has_subfolder = r.has_subfolder;
  return packed;
}

FsFolder::Record FsFolder::Listing::Unpack(const Entry& packed) const {
  Record r;
  FsEntry& e = r.entry;
  e.size = packed.size;
  e.mtime.tv_sec = packed.mtime_sec;
  e.mtime.tv_nsec = packed.mtime_nsec;
  e.dev = packed.dev;
  e.mode = packed.mode;
  e.uid = packed.uid;
  e.gid = packed.gid;
  e.nlink = packed.nlink;
  e.is_link = (packed.flags & kLink) != 0;
  e.broken = (packed.flags & kBroken) != 0;
  e.is_dir = (packed.flags & kDir) != 0;
  r.stated = (packed.flags & kStated) != 0;
  r.hidden = (packed.flags & kHidden) != 0;
  r.fresh = (packed.flags & kFresh) != 0;
  r.has_subfolder = packed.has_subfolder;
  r.listing = number;
  return r;
}

std::string_view FsFolder::Listing::NameOf(const Entry& e) const {
  return std::string_view(names->data() + e.offset, e.length);
}

template <class F>
void FsFolder::Listing::ForEachNamed(std::string_view name, F&& f) const {
  if (entries.empty()) return;
  if (NameOf(entries[0]) == name) f(std::size_t{0});
  // From the second on: folders first, each kind by NaturalCompare, which
  // ties only equal names.
  const auto begin = entries.begin() + 1, end = entries.end();
  for (const bool dir : {true, false}) {
    auto it = std::partition_point(begin, end, [&](const Entry& e) {
      const bool listed_dir = (e.flags & kListedDir) != 0;
      if (listed_dir != dir) return listed_dir;
      return NaturalCompare(NameOf(e), name) < 0;
    });
    for (; it != end && ((it->flags & kListedDir) != 0) == dir && NameOf(*it) == name; ++it) {
      f(static_cast<std::size_t>(it - entries.begin()));
    }
  }
}

void FsFolder::Listing::Close() {
  Entry& e = entries[open_at];
  const auto kept = static_cast<std::uint8_t>(e.flags & (kListedDir | kGone));
  e = Pack(e.offset, e.length, open);
  e.flags |= kept;
  open_at = npos;
}

FsFolder::Record& FsFolder::Listing::Open(std::size_t i) {
  if (open_at == i) return open;
  if (open_at != npos) Close();
  open = Unpack(entries[i]);
  open_at = i;
  return open;
}

void FsFolder::AddToListing(Listing& listing, std::uint32_t offset, std::uint32_t length,
                            const Record& record) {
  if (&listing != listing_.get()) return;  // a newer listing took over
  if (listing.open_at != Listing::npos) listing.Close();
  Listing::Entry packed = Listing::Pack(offset, length, record);
  if (record.entry.is_dir) packed.flags |= kListedDir;
  listing.entries.push_back(packed);
  listing.open = record;
  listing.open_at = listing.entries.size() - 1;
}

void FsFolder::CompleteListing(Listing& listing) {
  listing.complete = true;
  // A folder that shrank keeps no room for what it held before.
  if (listing.entries.capacity() / 2 > listing.entries.size()) listing.entries.shrink_to_fit();
}

void FsFolder::RestartListing(Listing& listing) {
  if (&listing == listing_.get() && !listing.entries.empty()) listing.in_order = false;
}

void FsFolder::EndListing(Listing& listing) { listing.dir_fd = -1; }

FsFolder::Record* FsFolder::Find(std::string_view name) {
  if (listing_) {
    Listing& l = *listing_;
    if (l.open_at != Listing::npos && l.NameOf(l.entries[l.open_at]) == name) return &l.open;
    if (l.Searched()) {
      Prune();
      // A name listed twice (readdir may meet an entry made meanwhile
      // again) answers with its later entry.
      std::size_t live = Listing::npos;
      l.ForEachNamed(name, [&](std::size_t i) {
        if ((l.entries[i].flags & kGone) == 0) live = i;
      });
      if (live != Listing::npos) return &l.Open(live);
    } else {
      Index();
    }
  }
  auto it = records_.find(name);
  return it == records_.end() ? nullptr : &it->second;
}

FsFolder::RetiredStorage FsFolder::RetireListing() {
  if (!listing_) return {};
  Listing& l = *listing_;
  if (!l.complete || l.mapped) {
    Index();  // what the previous listing found so far
    return {};
  }
  // A complete listing covered every entry of the kinds it asked for, and the
  // new one will too: its entries and the map's records of those kinds go.
  for (auto it = records_.begin(); it != records_.end();) {
    it = LookedFor(l, it->second) ? records_.erase(it) : std::next(it);
  }
  l.pruned = true;
  RetiredStorage storage;
  if (l.names.use_count() == 1) storage.names = std::move(*l.names);
  storage.names.clear();
  l.names = nullptr;
  l.open_at = Listing::npos;
  storage.count = l.entries.size();
  storage.entries = std::move(l.entries);
  l.entries = {};
  storage.entries.clear();
  return storage;
}

bool FsFolder::LookedFor(const Listing& l, const Record& r) {
  return (r.entry.is_dir ? (l.flags & SHCONTF_FOLDERS) != 0
                         : (l.flags & SHCONTF_NONFOLDERS) != 0) &&
         (!r.hidden || (l.flags & SHCONTF_INCLUDEHIDDEN) != 0);
}

void FsFolder::Prune() {
  Listing& l = *listing_;
  if (!l.complete || l.pruned) return;
  for (auto it = records_.begin(); it != records_.end();) {
    const Record& r = it->second;
    it = LookedFor(l, r) && r.listing < l.number ? records_.erase(it) : std::next(it);
  }
  l.pruned = true;
}

void FsFolder::Index() {
  if (!listing_) return;
  Listing& l = *listing_;
  l.mapped = true;
  for (; l.indexed < l.entries.size(); ++l.indexed) {
    const Listing::Entry& e = l.entries[l.indexed];
    if ((e.flags & kGone) != 0) continue;
    records_.insert_or_assign(std::string(l.NameOf(e)),
                              l.indexed == l.open_at ? l.open : l.Unpack(e));
  }
  l.open_at = Listing::npos;
  if (!l.complete || l.pruned) return;
  // A complete listing shows which entries of the kinds it asked for are gone.
  Prune();
  l.entries = {};  // all in the map now
  l.indexed = 0;
  // The enumerator appends to the names after a restart while it lives.
  if (l.dir_fd < 0) l.names = nullptr;
}

void FsFolder::Forget(std::string_view name) {
  if (listing_ && listing_->Searched()) {
    Listing& l = *listing_;
    Prune();
    l.ForEachNamed(name, [&](std::size_t i) {
      if (i == l.open_at) l.Close();
      l.entries[i].flags |= kGone;
    });
  } else {
    Index();
  }
  if (auto it = records_.find(name); it != records_.end()) records_.erase(it);
}

FsFolder::Record* FsFolder::Stated(std::string_view name, bool validate) {
  Record* r = Find(name);
  if (r != nullptr && r->stated) {
    if (!validate || TakeFresh(*r) || AtEntry(name, [](int fd, const char* z) {
                       return faccessat(fd, z, F_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW);
                     }) == 0) {
      return r;
    }
  } else {
    // The one stat of the entry; it shows the entry exists as well.
    FsEntry entry;
    if (AtEntry(name, [&](int fd, const char* z) {
          return StatEntry(fd, z, DT_UNKNOWN, &entry) ? 0 : -1;
        }) == 0) {
      if (r == nullptr) {
        Record fresh;
        fresh.hidden = IsHidden(name);
        r = &records_.insert_or_assign(std::string(name), fresh).first->second;
      }
      r->entry = entry;
      r->stated = true;
      r->has_subfolder = -1;
      return r;
    }
  }
  const int err = errno;
  if (err == ENOENT) Forget(name);
  errno = err;
  return nullptr;
}

bool FsFolder::TakeFresh(Record& r) {
  const bool fresh = r.fresh && listing_ && r.listing == listing_->number &&
                     listing_->dir_fd >= 0 && !listing_->complete;
  r.fresh = false;
  return fresh;
}

bool FsFolder::IsHidden(std::string_view name) {
  if (IsDotName(name)) return true;
  if (!hidden_list_) {
    UniqueFd fd = OpenSelf();
    hidden_list_ = std::make_shared<const NameSet>(fd ? ReadHiddenList(fd.get()) : NameSet{});
  }
  return !hidden_list_->empty() && hidden_list_->count(name) != 0;
}

const FsFolderContext* FsFolder::Context() {
  if (!context_) {
    auto context = std::make_shared<FsFolderContext>();
    if (listing_ && listing_->dir_fd >= 0) {
      if (!ReadFolderContext(listing_->dir_fd, context.get())) return nullptr;
    } else {
      UniqueFd fd = OpenSelf();
      if (!fd || !ReadFolderContext(fd.get(), context.get())) return nullptr;
    }
    context_ = std::move(context);
  }
  return context_.get();
}

}  // namespace shellns
