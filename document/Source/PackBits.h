// PackBits run-length coding of one row: the packing layered files use for RLE channels,
// and the unpacking that never writes past its destination.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest packed size of count bytes: one header byte per 128 bytes in the worst case.
constexpr size_t QVUtilsRLEMaxLength(size_t count) { return count + (count + 127) / 128; }

// Packs count bytes of source into destination (at least QVUtilsRLEMaxLength(count) bytes)
// and answers the packed length. Two equal bytes at a packet's start begin a repeat; a
// literal ends before three equal bytes or at 128 bytes; a repeat holds at most 128 bytes.
size_t QVUtilsRLECompress(const uint8_t* source, uint8_t* destination, size_t count);

// Unpacks packedLength bytes into at most destinationSize bytes and answers the bytes
// written. Header 128 is skipped; unpacking stops when the packed data is used up or before
// a packet that would run past the packed data or the destination.
size_t QVUtilsRLEDecompress(const uint8_t* packed, size_t packedLength, uint8_t* destination, size_t destinationSize);
