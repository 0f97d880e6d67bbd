// Tagged blocks of the layered-file layout: the two writers (the block object and the
// layer-level pair) and the loop that reads a run of blocks, resynchronising on padding.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <functional>

#include "QVStream.h"

// True for the keys whose length is a PSD value (8 bytes in version 2).
bool PSDTagHasLongLength(uint32_t key);

// Writes one block with a u32 length: Begin writes "8BIM", the key and a placeholder; End
// counts the data, adds one counted zero byte for odd data, back-patches the length and,
// when begun with padding on, pads to a multiple of 4 uncounted.
class PSDTagBlock {
 public:
  PSDTagBlock(QVStreamRef stream, uint32_t key);
  PSDTagBlock(const PSDTagBlock&) = delete;
  PSDTagBlock& operator=(const PSDTagBlock&) = delete;
  ~PSDTagBlock();
  int Begin(bool padTo4);
  int End();

 private:
  QVStreamRef fStream;
  uint32_t fKey;
  uint64_t fLengthPos = 0;
  bool fPad = false;
  bool fBegun = false;
};

// The layer-level pair ("Lr16"): the length is a PSD value of the file's version; odd data
// gets one counted zero byte, then padding to 4 uncounted.
int BeginTagBlockLayer(QVStreamRef stream, int32_t version, uint32_t key, uint64_t* outLengthPos);
int EndTagBlockLayer(QVStreamRef stream, int32_t version, uint64_t lengthPos);

// A whole "luni" block holding the string (padded Unicode form, no padding of the block).
int WriteUnicodeStringTag(QVStreamRef stream, CFStringRef string);

// Called with the stream at a block's data, its key and its data length (already checked to
// lie within the run); answers a result code (non-zero ends the run).
using PSDTagCallback = std::function<int(QVStreamRef stream, uint32_t key, uint64_t length)>;

// Reads one block whose header starts at the stream's position and whose data must end at or
// before end: signature "8BIM" or "8B64" (else -1), key, length (u32 or PSD value), data; the
// stream is moved to the data's end whatever the callback read, then past the padding to 4.
// *consumed grows by the header, data and padding.
int ReadTagBlock(QVStreamRef stream, int32_t version, uint64_t end, const PSDTagCallback& callback, uint64_t* consumed);
// At a position that does not hold a signature, steps back up to 3 bytes to one that does;
// *steppedBack is how far (0 and the stream left where it was when none is found).
int ValidateTagBlock(QVStreamRef stream, uint64_t* steppedBack);
// Reads blocks from the stream's position while the bytes consumed are below total; the
// stream ends at the start plus total.
int ReadTagBlocks(QVStreamRef stream, int32_t version, const PSDTagCallback& callback, uint64_t total);
