// lookup3: three 32-bit lanes mixed per 12 bytes (or 3 words) of key, then a
// final avalanche over the last, zero-padded block.
#include "Lookup3.h"

namespace {

// k must stay within 1 to 31, since a k of 0 would shift by 32, which is undefined; the callers
// here pass 4 to 25.
inline uint32_t Rot(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Each step changes one lane using only the others, so the whole mix is reversible and two
// different lane states never merge into one.
inline void Mix(uint32_t& a, uint32_t& b, uint32_t& c) {
  a -= c;
  a ^= Rot(c, 4);
  c += b;
  b -= a;
  b ^= Rot(a, 6);
  a += c;
  c -= b;
  c ^= Rot(b, 8);
  b += a;
  a -= c;
  a ^= Rot(c, 16);
  c += b;
  b -= a;
  b ^= Rot(a, 19);
  a += c;
  c -= b;
  c ^= Rot(b, 4);
  b += a;
}

// c is written last, after both other lanes have been stirred, which is why the single-result
// functions return c and the pair functions give b second.
inline void Final(uint32_t& a, uint32_t& b, uint32_t& c) {
  c ^= b;
  c -= Rot(b, 14);
  a ^= c;
  a -= Rot(c, 11);
  b ^= a;
  b -= Rot(a, 25);
  c ^= b;
  c -= Rot(b, 16);
  a ^= c;
  a -= Rot(c, 4);
  b ^= a;
  b -= Rot(a, 14);
  c ^= b;
  c -= Rot(b, 24);
}

// Words of the key: bytes i..i+3 of a block, least significant first.
inline uint32_t WordLE(const uint8_t* k, size_t n) {
  uint32_t v = 0;
  // Bytes past n stay zero: 01 02 with n = 2 gives 0x00000201.
  for (size_t i = 0; i < n; ++i) v |= uint32_t(k[i]) << (8 * i);
  return v;
}

// Most significant first; a short tail fills the high bytes.
inline uint32_t WordBE(const uint8_t* k, size_t n) {
  uint32_t v = 0;
  // The same two bytes 01 02 give 0x01020000 here.
  for (size_t i = 0; i < n; ++i) v |= uint32_t(k[i]) << (24 - 8 * i);
  return v;
}

// Adds the tail (1..12 bytes) of a byte key to the lanes, word by word.
template <uint32_t (*Word)(const uint8_t*, size_t)>
inline void AddTail(const uint8_t* k, size_t length, uint32_t& a, uint32_t& b, uint32_t& c) {
  uint32_t* lanes[3] = {&a, &b, &c};
  for (size_t w = 0; w * 4 < length; ++w) {
    // A 7-byte tail adds four bytes to a and three to b, and leaves c as it was.
    const size_t n = length - w * 4 < 4 ? length - w * 4 : 4;
    *lanes[w] += Word(k + w * 4, n);
  }
}

template <uint32_t (*Word)(const uint8_t*, size_t)>
void HashBytes(const void* key, size_t length, uint32_t& a, uint32_t& b, uint32_t& c) {
  const uint8_t* k = static_cast<const uint8_t*>(key);
  // Strictly greater, so a last full block is kept for Final: a 24-byte key gets one Mix, then its
  // other 12 bytes go through AddTail. Only an empty key arrives below with length 0.
  while (length > 12) {
    a += Word(k, 4);
    b += Word(k + 4, 4);
    c += Word(k + 8, 4);
    Mix(a, b, c);
    length -= 12;
    k += 12;
  }
  if (length == 0) return;  // an empty tail skips the final mix
  AddTail<Word>(k, length, a, b, c);
  Final(a, b, c);
}

void HashWords(const uint32_t* k, size_t length, uint32_t& a, uint32_t& b, uint32_t& c) {
  while (length > 3) {
    a += k[0];
    b += k[1];
    c += k[2];
    Mix(a, b, c);
    length -= 3;
    k += 3;
  }
  // Cases fall through from the highest word down, so 3 remaining words feed c, b and a before
  // Final; 0 occurs only for an empty key.
  switch (length) {
    case 3:
      c += k[2];
      [[fallthrough]];
    case 2:
      b += k[1];
      [[fallthrough]];
    case 1:
      a += k[0];
      Final(a, b, c);
      break;
    default:
      break;
  }
}

}  // namespace

uint32_t hashword(const uint32_t* k, size_t length, uint32_t initval) {
  uint32_t a, b, c;
  // The length is counted in bytes, so on a little-endian processor the result equals hashlittle
  // over the same memory.
  a = b = c = 0xdeadbeef + (uint32_t(length) << 2) + initval;
  HashWords(k, length, a, b, c);
  return c;
}

void hashword2(const uint32_t* k, size_t length, uint32_t* pc, uint32_t* pb) {
  uint32_t a, b, c;
  a = b = c = 0xdeadbeef + uint32_t(length << 2) + *pc;
  // Both pointers carry seeds in and results out, so set them before the call; with *pb at 0, *pc
  // ends as hashword's result for that seed.
  c += *pb;
  HashWords(k, length, a, b, c);
  *pc = c;
  *pb = b;
}

uint32_t hashlittle(const void* key, size_t length, uint32_t initval) {
  uint32_t a, b, c;
  a = b = c = 0xdeadbeef + uint32_t(length) + initval;
  HashBytes<WordLE>(key, length, a, b, c);
  return c;
}

void hashlittle2(const void* key, size_t length, uint32_t* pc, uint32_t* pb) {
  uint32_t a, b, c;
  a = b = c = 0xdeadbeef + uint32_t(length) + *pc;
  c += *pb;
  HashBytes<WordLE>(key, length, a, b, c);
  *pc = c;
  *pb = b;
}

uint32_t hashbig(const void* key, size_t length, uint32_t initval) {
  uint32_t a, b, c;
  a = b = c = 0xdeadbeef + uint32_t(length) + initval;
  HashBytes<WordBE>(key, length, a, b, c);
  return c;
}

uint32_t GenHash(const void* bytes, size_t length) { return hashbig(bytes, length, 0); }
