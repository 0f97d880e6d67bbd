// A set of catalogue item ids as a bitmap, a bit per id: what the search's kept keyword lists and
// listed items are made of. Ids beyond kMaxId are refused, so a file's ids never size the map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct QVCatalogIdBits {
  // The ids a map reaches (8 MB at most; a catalogue's ids count up from 1).
  static constexpr int64_t kMaxId = int64_t(1) << 26;

  std::vector<uint64_t> bits;

  // False (nothing added) for an id below 0 or from kMaxId on.
  bool add(int64_t id) {
    if (id < 0 || id >= kMaxId) return false;
    const size_t word = size_t(id / 64);
    if (word >= bits.size()) bits.resize(word + 1 > bits.size() * 2 ? word + 1 : bits.size() * 2, 0);
    bits[word] |= uint64_t(1) << (id % 64);
    return true;
  }
  bool contains(int64_t id) const {
    return id >= 0 && uint64_t(id) / 64 < bits.size() && ((bits[size_t(id / 64)] >> (id % 64)) & 1);
  }
};
