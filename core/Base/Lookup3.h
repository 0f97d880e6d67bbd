// The lookup3 hash functions (2006, public domain): word, little-endian and
// big-endian byte variants; GenHash is the system's stable fast hash.
#pragma once

#include <cstddef>
#include <cstdint>

#include "QVCoreTypes.h"

uint32_t hashword(const uint32_t* k, size_t length, uint32_t initval);
void hashword2(const uint32_t* k, size_t length, uint32_t* pc, uint32_t* pb);
uint32_t hashlittle(const void* key, size_t length, uint32_t initval);
void hashlittle2(const void* key, size_t length, uint32_t* pc, uint32_t* pb);
// Reads the key as big-endian words byte by byte: the same value on every processor.
uint32_t hashbig(const void* key, size_t length, uint32_t initval);
// hashbig(bytes, length, 0).
uint32_t GenHash(const void* bytes, size_t length);
