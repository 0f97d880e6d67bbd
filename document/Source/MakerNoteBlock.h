// Reading a maker note's own directory out of a copy of its bytes: a memory stream over part of
// the block in the note's byte order, and the lens table lookups of the makers that name lenses by type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LensTables.h"
#include "TiffCustomBehaviors.h"
#include "TiffIFD.h"

namespace makernote {

// The directory at `offset` of a stream over block[begin, end), read in the given byte order with
// the rows (a new reference for the caller). Offsets inside the directory count from `begin`.
// 0 with null when `begin` lies past the block; read errors are returned (not logged).
int ReadDirectoryInBlock(const std::vector<uint8_t>& block, size_t begin, uint64_t offset, bool bigEndian,
                         const TiffBehaviorList& rows, TiffIFD** outDirectory);

// The first row of a table with the lens type (rows keep the file's order), or null.
const LensRangeRow* FindLensByType(const std::vector<LensRangeRow>& table, uint32_t type);

// The first integer of a directory's entry, or false when it holds none.
bool EntryFirstInt(const TiffIFD* directory, uint32_t tag, uint32_t* out);
// The text of a directory's entry read as ASCII, or empty.
std::string EntryText(const TiffIFD* directory, uint32_t tag);

}  // namespace makernote
