// Listing: entries come out in the order of the folder's name column
// (folders first, then names in natural order), which is the order the tree
// shows, so its sort finds them already in place. A big folder hands out its
// first entry before it is read to the end (the first entry read, then the
// rest in order), so a probe for whether it has entries stays cheap.
// readdir's d_type is trusted; only links and DT_UNKNOWN entries are stated
// while reading. Once a big folder is read and sorted, its entries are
// stated on a few threads in the order they are handed out, and the files'
// icons guessed on one more, while the caller handles the ones before: the
// caller waits only for an entry not done yet. A small folder's stat is
// deferred to the first question about the entry.
#include <fcntl.h>
#include <limits.h>

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fs/dir_stream.h"
#include "fs/fs_errors.h"
#include "fs/fs_folder_object.h"
#include "fs/fs_icons.h"
#include "fs/fs_items.h"
#include "fs/work_ahead.h"
#include "items/natural_compare.h"

namespace shellns {

class FsEnum final : public ComObject<IOrderedEnumIDList> {
 public:
  FsEnum(ComPtr<FsFolder> folder, UniqueFd dir, SHCONTF flags)
      : folder_(std::move(folder)),
        dir_(std::move(dir)),
        flags_(flags),
        names_(std::make_shared<std::string>()),
        listing_(folder_->BeginListing(flags, dir_.fd(), names_)) {}

  ~FsEnum() override {
    StopStats();
    listing_->spare_names = {};  // a probe of a big folder holds no buffer of its names
    folder_->EndListing(*listing_);
  }

  HRESULT Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) override {
    if (rgelt == nullptr) return E_POINTER;
    ULONG got = 0;
    HRESULT hr = S_OK;
    while (got < celt) {
      std::string_view name;
      bool folder = false;
      hr = ReadOne(&name, &folder);
      if (hr != S_OK) break;
      LPITEMIDLIST pidl = MakeFsItem(name, folder);
      if (pidl == nullptr) {
        hr = E_OUTOFMEMORY;
        break;
      }
      rgelt[got++] = pidl;
    }
    if (FAILED(hr)) {
      for (ULONG i = 0; i < got; ++i) FreeItems(std::exchange(rgelt[i], nullptr));
      got = 0;
    }
    if (pceltFetched != nullptr) *pceltFetched = got;
    if (FAILED(hr)) return hr;
    return got == celt ? S_OK : S_FALSE;
  }

  HRESULT Skip(ULONG celt) override {
    for (ULONG i = 0; i < celt; ++i) {
      std::string_view name;
      bool folder = false;
      if (HRESULT hr = ReadOne(&name, &folder); hr != S_OK) return hr;
    }
    return S_OK;
  }

  HRESULT Reset() override {
    folder_->RestartListing(*listing_);
    dir_.Rewind();
    read_ = false;
    return S_OK;
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv != nullptr && riid == IID_IEnumIDList) {
      *ppv = static_cast<IEnumIDList*>(this);
      AddRef();
      return S_OK;
    }
    return ComObject::QueryInterface(riid, ppv);
  }

  // The name column's (a big folder's first entry may belong anywhere).
  HRESULT GetOrderColumn(LPARAM* column) override {
    if (column == nullptr) return E_POINTER;
    *column = 0;
    return S_OK;
  }

 private:
  // One entry the flags ask for, read and not yet handed out.
  // A big folder holds one for each entry while it is listed.
  struct Pending {
    NaturalKey key;
    std::uint32_t offset;  // of the name in names_
    std::uint16_t length;
    std::uint8_t open_at;  // where the key stops short (NaturalKeyOpenAt)
    std::uint8_t is_dir : 1;
    std::uint8_t hidden : 1;
    std::uint8_t stated : 1;  // while reading: its stat is in entries_
  };
  static constexpr std::uint8_t kWholeKey = 16;  // open_at of a key that does not stop short

  // Entries of the kinds asked for that are read before the first is handed
  // out (about what the folder's first read brings); a folder with more
  // gives its first entry out of order.
  static constexpr std::size_t kFirstLook = 64;
  // Entries from which stating them on threads pays for starting these.
  static constexpr std::size_t kStatAheadFrom = 1024;

  // The names read before stay: the folder's listing may name them.
  void Restart() {
    StopStats();
    ahead_ = nullptr;
    pending_.clear();
    entries_.clear();
    next_ = 0;
    end_ = S_FALSE;
    read_all_ = false;
  }

  // Reads the folder until pending_ holds limit entries or the folder ends. A
  // failure to read comes after the entries read before it.
  void Read(std::size_t limit) {
    while (!read_all_ && pending_.size() < limit) {
      const std::size_t from = pending_.size();
      ReadEntries(limit);
      DropListed(from);
    }
  }

  // The entries from pending_[from] on that the folder's ".hidden" lists are
  // hidden. A folder read to its end without that file among its entries
  // lists none, and the file is never opened.
  void DropListed(std::size_t from) {
    if (from == pending_.size()) return;
    if (!hidden_list_) {
      static const auto kNone = std::make_shared<const NameSet>();
      hidden_list_ = read_all_ && !saw_hidden_list_
                         ? kNone
                         : std::make_shared<const NameSet>(ReadHiddenList(dir_.fd()));
      folder_->ShareHiddenList(*listing_, hidden_list_);
    }
    if (hidden_list_->empty()) return;
    const bool want_hidden = (flags_ & SHCONTF_INCLUDEHIDDEN) != 0;
    std::size_t kept = from;
    for (std::size_t i = from; i < pending_.size(); ++i) {
      Pending& p = pending_[i];
      if (!p.hidden && hidden_list_->count(NameOf(p)) != 0) {
        if (!want_hidden) continue;
        p.hidden = true;
      }
      pending_[kept++] = p;
    }
    pending_.resize(kept);
  }

  // Reads entries of the kinds asked for; dot names are the only hidden ones
  // it knows of.
  void ReadEntries(std::size_t limit) {
    const bool want_folders = (flags_ & SHCONTF_FOLDERS) != 0;
    const bool want_files = (flags_ & SHCONTF_NONFOLDERS) != 0;
    const bool want_hidden = (flags_ & SHCONTF_INCLUDEHIDDEN) != 0;
    std::string& names = *names_;
    while (pending_.size() < limit) {
      errno = 0;
      const dirent64* e = dir_.Next();
      if (e == nullptr) {
        if (errno != 0) end_ = HResultFromErrno(errno);
        read_all_ = true;
        break;
      }
      if (IsSelfOrParent(e->d_name)) continue;
      const std::string_view name(e->d_name);
      if (name == ".hidden") saw_hidden_list_ = true;
      const bool dot = IsDotName(name);
      if (dot && !want_hidden) continue;
      bool is_dir = false;
      bool stated = false;
      FsEntry entry;
      if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) {
        is_dir = e->d_type == DT_DIR;
      } else if (StatEntry(dir_.fd(), e->d_name, e->d_type, &entry)) {
        stated = true;
        is_dir = entry.is_dir;
      } else if (errno == ENOENT) {
        continue;  // gone meanwhile
      }
      if (!(is_dir ? want_folders : want_files)) continue;
      Pending p{MakeNaturalKey(name),
                static_cast<std::uint32_t>(names.size()),
                static_cast<std::uint16_t>(name.size()),
                0,
                is_dir,
                dot,
                stated};
      p.open_at = static_cast<std::uint8_t>(NaturalKeyOpenAt(p.key));
      if (p.stated) entries_.push_back({p.offset, entry});
      names += name;
      pending_.push_back(p);
    }
  }

  // At first only one entry is wanted: a probe for whether the folder has
  // entries takes one and needs no sort.
  void ReadFirst() {
    Restart();
    Read(kFirstLook);
    const auto first =
        std::min_element(pending_.begin(), pending_.end(),
                         [this](const Pending& a, const Pending& b) { return Before(a, b); });
    if (first != pending_.end()) std::iter_swap(pending_.begin(), first);
    sorted_ = read_all_ && pending_.size() <= 2;
    read_ = true;
  }

  // Everything after the first entry, read whole and in order.
  void ReadRest() {
    // A folder listed before holds about as many entries as then; its names
    // are read into the buffer of those then, whose pages are at hand.
    const std::size_t expected = listing_->expected;
    if (expected > pending_.size()) pending_.reserve(expected + expected / 32);
    std::string& spare = listing_->spare_names;
    if (spare.capacity() > names_->size()) {
      spare.append(*names_);
      names_->swap(spare);
    }
    spare = {};
    Read(SIZE_MAX);
    folder_->ReserveListing(*listing_, pending_.size());
    // Sort by the packed keys as plain integers first, names of equal keys
    // once the names lie in that order. A key that stops short cannot order
    // names sharing that prefix; those end up adjacent and are then put in
    // order with the full comparison.
    const auto begin = pending_.begin() + 1, end = pending_.end();
    SortByKeys(begin, end);
    PutNamesInOrder();
    SortEqualKeys(begin, end);
    if (!InNameOrder(begin, end)) PutOpenKeysInOrder(begin, end);
    sorted_ = true;
    StartStats();
  }

  static bool Whole(const Pending& p) { return p.open_at == kWholeKey; }

  // How many parts a pass over n entries is split into, one per thread.
  static unsigned PartsFor(std::size_t n) { return n < kStatAheadFrom ? 1 : StatThreads(); }
  // Where part k of parts even shares of the n entries from begin begins.
  static std::vector<Pending>::iterator PartAt(std::vector<Pending>::iterator begin, std::size_t n,
                                               unsigned k, unsigned parts) {
    return begin + static_cast<std::ptrdiff_t>(n * k / parts);
  }

  // Whether [first, last) lies in the name column's order. Whole keys lie in
  // it among themselves, so only where a key that stops short meets its
  // neighbour can it be out of order.
  bool PairsInOrder(std::vector<Pending>::iterator first,
                    std::vector<Pending>::iterator last) const {
    for (auto p = first; p != last && p + 1 != last; ++p) {
      if ((!Whole(*p) || !Whole(p[1])) && Before(p[1], *p)) return false;
    }
    return true;
  }

  // PairsInOrder of all entries; a big folder on a few threads, each
  // checking the pairs that begin in its part.
  bool InNameOrder(std::vector<Pending>::iterator begin, std::vector<Pending>::iterator end) const {
    const auto n = static_cast<std::size_t>(end - begin);
    const unsigned parts = PartsFor(n);
    const auto at = [&](unsigned k) { return PartAt(begin, n, k, parts); };
    std::vector<char> in_order(parts, 1);
    OnThreads(parts, [&](unsigned k) {
      in_order[k] = PairsInOrder(at(k), k + 1 < parts ? at(k + 1) + 1 : end);
    });
    return std::all_of(in_order.begin(), in_order.end(), [](char ok) { return ok != 0; });
  }

  // A key that stops short cannot order names sharing the start before it:
  // each run of those is put in the name column's order.
  void PutOpenKeysInOrder(std::vector<Pending>::iterator begin,
                          std::vector<Pending>::iterator end) {
    const auto before = [this](const Pending& a, const Pending& b) { return Before(a, b); };
    for (auto at = begin; at != end;) {
      if (Whole(*at)) {
        ++at;
        continue;
      }
      const auto shares_start = [&](const Pending& p) {
        return p.is_dir == at->is_dir && NaturalKeysShareStart(p.key, at->key, at->open_at);
      };
      auto first = at, last = at + 1;
      while (first != begin && shares_start(first[-1])) --first;
      while (last != end && shares_start(*last)) ++last;
      // Names unique in a folder have one order: a run the keys already put
      // in it is left as it is. One out of it has the entries whose keys stop
      // short sorted and merged in among the whole ones.
      if (!PairsInOrder(first, last)) {
        const auto open = std::stable_partition(first, last, Whole);
        std::sort(open, last, before);
        std::inplace_merge(first, open, last, before);
      }
      at = last;
    }
  }

  // Sorts by KeyBefore; a big folder on a few threads, each sorting a part,
  // and then the parts merged pairwise. The threads move only the entries of
  // their own part.
  void SortByKeys(std::vector<Pending>::iterator begin, std::vector<Pending>::iterator end) {
    const auto less = [](const Pending& a, const Pending& b) { return KeyBefore(a, b); };
    const auto n = static_cast<std::size_t>(end - begin);
    const unsigned parts = PartsFor(n);
    if (parts < 2) {
      std::sort(begin, end, less);
      return;
    }
    const auto at = [&](unsigned k) { return PartAt(begin, n, k, parts); };
    OnThreads(parts, [&](unsigned k) { std::sort(at(k), at(k + 1), less); });
    for (unsigned width = 1; width < parts; width *= 2) {
      const unsigned merges = (parts + 2 * width - 1) / (2 * width);
      OnThreads(merges, [&](unsigned m) {
        const unsigned lo = 2 * width * m, mid = std::min(parts, lo + width),
                       hi = std::min(parts, lo + 2 * width);
        if (mid < hi) std::inplace_merge(at(lo), at(mid), at(hi), less);
      });
    }
  }

  // Sorts each run of equal keys by the names, which lie in the order of the
  // keys by now, so that a run reads its names from one place. A big folder
  // on a few threads, each taking the runs that begin in its part.
  void SortEqualKeys(std::vector<Pending>::iterator begin, std::vector<Pending>::iterator end) {
    const auto same_key = [](const Pending& a, const Pending& b) {
      return a.is_dir == b.is_dir && a.key.high == b.key.high && a.key.low == b.key.low;
    };
    const auto n = static_cast<std::size_t>(end - begin);
    const unsigned parts = PartsFor(n);
    // Where part k begins: past the run that its even share cuts into.
    const auto part_at = [&](unsigned k) {
      auto at = PartAt(begin, n, k, parts);
      while (at != begin && at != end && same_key(at[-1], *at)) ++at;
      return at;
    };
    OnThreads(parts, [&](unsigned k) {
      const auto last = part_at(k + 1);
      for (auto first = part_at(k); first != last;) {
        auto run_end = first + 1;
        while (run_end != last && same_key(*first, *run_end)) ++run_end;
        if (run_end - first > 1) {
          std::sort(first, run_end, [this](const Pending& a, const Pending& b) {
            return NaturalCompare(NameOf(a), NameOf(b)) < 0;
          });
        }
        first = run_end;
      }
    });
  }

  // Lays the names out in the order the entries go out, so that the run
  // over runs of equal keys and the hand-out read them in order, not all
  // over a buffer bigger than the caches. The names up to the first entry's
  // stay where they are: the folder's listing names that one already. A big
  // folder's names are copied on a few threads (the stats start only after),
  // each copying a part of the entries to places a pass over the lengths
  // gave it; each writes only its own part's entries, bytes and moves.
  void PutNamesInOrder() {
    std::string& names = *names_;
    const std::size_t kept = pending_.front().offset + pending_.front().length;
    const auto begin = pending_.begin() + 1;
    const auto n = static_cast<std::size_t>(pending_.end() - begin);
    const unsigned parts = PartsFor(n);
    const auto at = [&](unsigned k) { return PartAt(begin, n, k, parts); };
    std::vector<std::size_t> part_at(parts);
    std::size_t size = kept;
    for (unsigned k = 0; k < parts; ++k) {
      part_at[k] = size;
      for (auto p = at(k); p != at(k + 1); ++p) size += p->offset < kept ? 0 : p->length;
    }
    std::string ordered;
    ordered.reserve(size + size / 32);
    ordered.resize(size);
    std::memcpy(ordered.data(), names.data(), kept);
    // Of entries stated while reading: their old offsets and new ones.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> moved_in(parts);
    OnThreads(parts, [&](unsigned k) {
      std::size_t to = part_at[k];
      for (auto p = at(k); p != at(k + 1); ++p) {
        if (p->offset < kept) continue;
        if (p->stated) moved_in[k].emplace_back(p->offset, static_cast<std::uint32_t>(to));
        std::memcpy(ordered.data() + to, names.data() + p->offset, p->length);
        p->offset = static_cast<std::uint32_t>(to);
        to += p->length;
      }
    });
    std::vector<std::pair<std::uint32_t, std::uint32_t>> moved;
    for (const auto& part : moved_in) moved.insert(moved.end(), part.begin(), part.end());
    names.swap(ordered);
    if (moved.empty()) return;
    // entries_ and moved, both by the old offsets, walked side by side; the
    // stats of entries dropped since go, their offsets may be taken now.
    std::sort(moved.begin(), moved.end());
    auto m = moved.begin();
    std::size_t kept_stats = 0;
    for (auto& e : entries_) {
      while (m != moved.end() && m->first < e.first) ++m;
      if (m != moved.end() && m->first == e.first) {
        e.first = m->second;
      } else if (e.first >= kept) {
        continue;
      }
      entries_[kept_stats++] = e;
    }
    entries_.resize(kept_stats);
    std::sort(entries_.begin(), entries_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  // Starts stating every entry after the first (handed out already) that is
  // not stated yet, in the order they go out, and guessing the icons of the
  // files among them. The threads read names_ and pending_, which stay put
  // until StopStats, and write only their own entry's fields in its slot of
  // ahead_; an entry whose stat fails, or whose type changed since readdir,
  // stays unstated and its first question tells.
  void StartStats() {
    const std::size_t count = pending_.size();
    const unsigned threads = StatThreads();
    if (count < kStatAheadFrom || threads < 2) return;
    // A ring: the threads stay within its reach of the entry handed out.
    ahead_slots_ = std::min(count - 1, WorkAhead::kReach);
    ahead_ = std::make_unique<Ahead[]>(ahead_slots_);
    const int fd = dir_.fd();
    // The calling thread is busy with the entries handed out meanwhile.
    const unsigned helpers = threads - 1;
    // GIO guesses under one lock for the whole process, and threads that
    // contend for it spend far longer than one alone would: one more thread
    // guesses the icons, mostly from its recent types, and so takes little
    // from the stats. With a lone helper the calling thread guesses them.
    const bool guess = helpers > 1;
    stats_ = std::make_unique<WorkAhead>(count - 1, helpers,
                                         [this, fd](std::size_t i) {
      const Pending& p = pending_[i + 1];
      Ahead& a = ahead_[i % ahead_slots_];  // may hold an entry handed out before
      a.ok = false;
      if (p.stated || p.length > NAME_MAX) return;
      char name[NAME_MAX + 1];
      std::memcpy(name, names_->data() + p.offset, p.length);
      name[p.length] = 0;
      a.ok = StatEntry(fd, name, DT_UNKNOWN, &a.entry) && a.entry.is_dir == p.is_dir &&
             !a.entry.is_link;
    });
    if (!guess) return;
    guesses_ = std::make_unique<WorkAhead>(count - 1, 1, [this](std::size_t i) {
      const Pending& p = pending_[i + 1];
      // The type guess is the costly part of a file's icon; the name alone
      // decides it.
      ahead_[i % ahead_slots_].icon = p.is_dir ? nullptr : GuessIconName(NameOf(p));
    });
  }

  // Once the last entry is out, only the names are still needed (the
  // folder's listing keeps them): a big folder's entries go before the
  // caller's own work on what it was handed. Later calls find the end again.
  void LetGoOfHandedOut() {
    StopStats();
    ahead_ = nullptr;
    pending_ = {};
    entries_ = {};
    next_ = 0;
  }

  // Joins the stat threads; what they stated stays readable.
  void StopStats() {
    if (stats_) stats_->Stop();
    if (guesses_) guesses_->Stop();
    stats_ = nullptr;
    guesses_ = nullptr;
  }

  // A strict order that agrees with Before wherever neither key stops short
  // and the keys differ. Equal keys go by where their names were read: the
  // names are compared once they lie together (SortEqualKeys).
  static bool KeyBefore(const Pending& a, const Pending& b) {
    if (a.is_dir != b.is_dir) return a.is_dir;
    if (a.key.high != b.key.high) return a.key.high < b.key.high;
    if (a.key.low != b.key.low) return a.key.low < b.key.low;
    return a.offset < b.offset;
  }

  // The order of the folder's name column.
  bool Before(const Pending& a, const Pending& b) const {
    if (a.is_dir != b.is_dir) return a.is_dir;
    if (const int order = CompareNaturalKeys(a.key, b.key); order != 0) return order < 0;
    return NaturalCompare(NameOf(a), NameOf(b)) < 0;
  }

  // The stat made while reading; entries_ lies in the order of the names.
  const FsEntry* StatedWhileReading(const Pending& p) const {
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), p.offset,
        [](const std::pair<std::uint32_t, FsEntry>& e, std::uint32_t offset) { return e.first < offset; });
    return it != entries_.end() && it->first == p.offset ? &it->second : nullptr;
  }

  std::string_view NameOf(const Pending& p) const {
    return std::string_view(*names_).substr(p.offset, p.length);
  }

  // The next entry: S_OK, S_FALSE at the end, or a failure.
  HRESULT ReadOne(std::string_view* name, bool* folder) {
    if (!read_) ReadFirst();
    if (next_ == 1 && !sorted_) ReadRest();
    if (next_ == pending_.size()) {
      if (end_ == S_FALSE) folder_->CompleteListing(*listing_);
      LetGoOfHandedOut();
      return end_;
    }
    const std::size_t at = next_++;
    const Pending& p = pending_[at];
    FsFolder::Record record;
    record.hidden = p.hidden;
    record.listing = listing_->number;
    record.entry.is_dir = p.is_dir;
    const FsEntry* stated = p.stated ? StatedWhileReading(p) : nullptr;
    if (stats_ && at > 0) {
      const Ahead& a = ahead_[(at - 1) % ahead_slots_];
      stats_->WaitFor(at - 1);
      if (a.ok) stated = &a.entry;
      if (guesses_) {
        guesses_->WaitFor(at - 1);
        if (a.icon != nullptr) HintIconName(NameOf(p), a.icon);
      }
    }
    if (stated != nullptr) {
      record.entry = *stated;
      record.stated = true;
      record.fresh = true;
    }
    *name = NameOf(p);
    *folder = p.is_dir;
    folder_->AddToListing(*listing_, p.offset, p.length, record);
    return S_OK;
  }

  const ComPtr<FsFolder> folder_;
  DirReader dir_;
  const SHCONTF flags_;
  std::shared_ptr<const NameSet> hidden_list_;  // read when first needed
  const std::shared_ptr<std::string> names_;  // as read, shared with the folder's listing
  const std::shared_ptr<FsFolder::Listing> listing_;
  bool read_ = false;
  bool read_all_ = false;  // the folder was read to its end
  bool saw_hidden_list_ = false;  // among the entries read
  bool sorted_ = false;    // all of pending_, read whole; the first is always in place
  std::vector<Pending> pending_;
  // The entries stated while reading, by the offset of their names.
  std::vector<std::pair<std::uint32_t, FsEntry>> entries_;
  // What the threads found for pending_[1 + i], in slot i of a ring; set
  // while they run. The stats and the guesses write their own fields.
  struct Ahead {
    FsEntry entry;
    bool ok = false;
    const char* icon = nullptr;  // a file's, from GuessIconName
  };
  std::unique_ptr<Ahead[]> ahead_;
  std::size_t ahead_slots_ = 0;
  // The threads, while they may run: the stats, and the icon guesses.
  std::unique_ptr<WorkAhead> stats_;
  std::unique_ptr<WorkAhead> guesses_;
  std::size_t next_ = 0;
  HRESULT end_ = S_FALSE;  // what comes after the last entry
};

HRESULT FsFolder::EnumObjects(HWND, SHCONTF grfFlags, IEnumIDList** ppenum) {
  if (ppenum == nullptr) return E_POINTER;
  *ppenum = nullptr;
  UniqueFd fd = OpenSelf();
  if (!fd) return HResultFromErrno(errno);
  *ppenum = new FsEnum(ComPtr<FsFolder>::Share(this), std::move(fd), grfFlags);
  return S_OK;
}

}  // namespace shellns
