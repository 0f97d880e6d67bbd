// The shape of an XMP packet's text measured in one pass before the toolkit parses it: its size,
// the depth of its elements and its property and namespace counts against QVStructureLimits.h.
#pragma once

#include <cstddef>

namespace quendra {

// Why a packet is refused, or none when it is within every bound.
enum class PacketShape {
  kWithinBounds,
  kTooLarge,
  kTooDeep,
  kTooManyNamespaces,
  kTooManyProperties,
  kTooManyNamed,
  kDocumentType
};

// Scans the text as XML markup (comments, processing instructions and character data passed
// over); stops at the first bound passed. Text that is not well-formed is left for the toolkit
// to refuse. A document type declaration is refused: its entities could build what the scan
// does not see.
PacketShape MeasurePacket(const char* text, size_t length);

}  // namespace quendra
