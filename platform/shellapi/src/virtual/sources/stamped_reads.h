// What a source made of each of its files at its last reading, with the
// stamp each file had then: a listing that reads one small file per item
// reads again only the files that changed, and a stat tells which.
#pragma once

#include <cstddef>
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
// zone, the languages): a different context makes them all stale.
// Names looked up as string_views, with no string made for each.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class Parsed>
struct StampedReads {
  std::string context;
  std::unordered_map<std::string, StampedRead<Parsed>, NameHash, std::equal_to<>> reads;

  // The read of name if its stamp is still st's.
  const StampedRead<Parsed>* Unchanged(std::string_view name, const FileStamp& stamp) const {
    const auto it = reads.find(name);
    return it != reads.end() && it->second.stamp == stamp ? &it->second : nullptr;
  }

  // Takes in one reading: names[i] ended as states[i], fresh[i] holds what
  // was read. Kept in place, the few files read anew put in; made afresh
  // only when files it holds are gone.
  template <class Name>  // std::string or std::string_view
  void Update(const std::vector<Name>& names, const std::vector<ReadState>& states,
              std::vector<StampedRead<Parsed>>& fresh) {
    std::size_t known = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (states[i] == ReadState::kRead)
        reads.insert_or_assign(std::string(names[i]), std::move(fresh[i]));
      if (states[i] != ReadState::kUnread) ++known;
    }
    if (reads.size() == known) return;
    decltype(reads) kept;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (states[i] == ReadState::kUnread) continue;
      auto node = reads.extract(std::string(names[i]));
      if (!node.empty()) kept.insert(std::move(node));
    }
    reads = std::move(kept);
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
    if (taken.context != context) taken = {context, {}};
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
