// What a source made of each of its files at its last reading, with the
// stamp each file had then: a listing that reads one small file per item
// reads again only the files that changed, and a stat tells which.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "com/file_stamp.h"

namespace shellns {

template <class Parsed>
struct StampedRead {
  FileStamp stamp;
  std::shared_ptr<const Parsed> parsed;  // null for a file that said nothing usable
};

// What became of one file in a reading.
enum class ReadState : unsigned char { kUnread, kUnchanged, kRead };

// The reads of one source by file name, made under one context (the time
// zone, the languages): a different context makes them all stale. Kept in
// the order of the reading that made them, which a reading of an unchanged
// source follows again: each file's read is first looked for at its own
// place, and only a file elsewhere is looked up by its name.
template <class Parsed>
struct StampedReads {
  static constexpr std::size_t kNone = SIZE_MAX;

  struct Record {
    std::string name;
    StampedRead<Parsed> read;
  };
  std::string context;
  std::vector<Record> records;
  // Open addressing over records by name: empty, or the name's hash in the
  // high half and its place + 1 in the low half; at most half full.
  std::vector<std::uint64_t> slots;

  // The place of name's read if its stamp is still stamp's, else kNone;
  // place is where name was in the last reading, if the source is as it was.
  std::size_t Unchanged(std::string_view name, const FileStamp& stamp, std::size_t place) const {
    if (place >= records.size() || records[place].name != name) place = Find(name);
    return place != kNone && records[place].read.stamp == stamp ? place : kNone;
  }

  // Takes in one reading: names[i] ended as states[i]; fresh[i] holds what
  // was read, places[i] where an unchanged one was. An unchanged source in
  // its old order leaves everything in place.
  template <class Name>  // std::string or std::string_view
  void Update(const std::vector<Name>& names, const std::vector<ReadState>& states,
              std::vector<StampedRead<Parsed>>& fresh, const std::vector<std::size_t>& places) {
    bool same = names.size() == records.size();
    for (std::size_t i = 0; same && i < names.size(); ++i) {
      same = states[i] == ReadState::kUnchanged && places[i] == i;
    }
    if (same) return;
    std::vector<Record> kept;
    kept.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (states[i] == ReadState::kRead)
        kept.push_back({std::string(names[i]), std::move(fresh[i])});
      if (states[i] == ReadState::kUnchanged) kept.push_back(std::move(records[places[i]]));
    }
    records = std::move(kept);
    std::size_t count = 2;
    while (count < 2 * records.size()) count *= 2;
    slots.assign(count, 0);
    for (std::size_t r = 0; r < records.size(); ++r) {
      const std::uint64_t hash = std::hash<std::string_view>{}(records[r].name);
      for (std::size_t at = hash & (count - 1);; at = (at + 1) & (count - 1)) {
        if (slots[at] == 0) {
          slots[at] = (hash & ~kPlaceBits) | (r + 1);
          break;
        }
      }
    }
  }

 private:
  static constexpr std::uint64_t kPlaceBits = 0xFFFFFFFF;
  std::size_t Find(std::string_view name) const {
    if (slots.empty()) return kNone;
    const std::uint64_t hash = std::hash<std::string_view>{}(name);
    for (std::size_t at = hash & (slots.size() - 1);; at = (at + 1) & (slots.size() - 1)) {
      const std::uint64_t slot = slots[at];
      if (slot == 0) return kNone;
      const std::size_t place = (slot & kPlaceBits) - 1;
      if ((slot & ~kPlaceBits) == (hash & ~kPlaceBits) && records[place].name == name) {
        return place;
      }
    }
  }
};

// The last reads of each source, by its key (a folder). A reading takes its
// source's reads out and puts them back when done, so one on another
// thread never sees them half made.
template <class Parsed>
class StampedStore {
 public:
  StampedReads<Parsed> Take(const std::string& source, const std::string& context) {
    const std::lock_guard<std::mutex> hold(lock_);
    StampedReads<Parsed> taken;
    if (const auto it = sources_.find(source); it != sources_.end()) {
      taken = std::move(it->second);
      sources_.erase(it);
    }
    if (taken.context != context) {
      taken = {};
      taken.context = context;
    }
    return taken;
  }
  void Put(const std::string& source, StampedReads<Parsed> reads) {
    const std::lock_guard<std::mutex> hold(lock_);
    sources_[source] = std::move(reads);
  }

 private:
  std::mutex lock_;
  std::unordered_map<std::string, StampedReads<Parsed>> sources_;
};

}  // namespace shellns
