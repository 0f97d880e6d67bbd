// Reading a whole file in a test: a helper with no other dependencies, so that every test tree
// can use it.
#pragma once

#include <cstring>
#include <fstream>
#include <string>

namespace zelktest {

// The whole file as std::string or std::vector<uint8_t>; empty when it cannot be read. Read in
// blocks, not byte by byte: the tests compile without optimisation and read files of many MB.
template <class Bytes = std::string>
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  Bytes out;
  if (!in) return out;
  const std::streamoff size = in.tellg();
  in.seekg(0);
  if (size > 0) {
    out.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    out.resize(static_cast<size_t>(in.gcount()));
  }
  // What lies beyond the size first seen (a file still growing, or one such as those under /proc
  // that tells no size) is read to its end.
  char block[65536];
  while (in.read(block, sizeof block), in.gcount() > 0) {
    const size_t have = out.size();
    out.resize(have + static_cast<size_t>(in.gcount()));
    std::memcpy(reinterpret_cast<char*>(out.data()) + have, block, static_cast<size_t>(in.gcount()));
  }
  return out;
}

}  // namespace zelktest
