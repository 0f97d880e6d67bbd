// qvtool exif-dump FILE: the TIFF structure of a TIFF-based file or of a JPEG's EXIF block,
// as the document framework reads it: directories with their offsets, then each kept entry
// with tag, name, type, count, value offset and values; sub-directories indented below.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Files.h"
#include "QVStream.h"
#include "QVToolCommands.h"
#include "TiffDoc.h"

namespace {

// The table covers types 0 to 13; type 13 gives IFD, while 0 and anything from 14 up give a
// question mark.
const char* TypeName(uint32_t type) {
  static const char* const kNames[] = {"?",         "BYTE",   "ASCII", "SHORT",     "LONG",  "RATIONAL", "SBYTE",
                                       "UNDEFINED", "SSHORT", "SLONG", "SRATIONAL", "FLOAT", "DOUBLE",   "IFD"};
  return type < sizeof kNames / sizeof kNames[0] ? kNames[type] : "?";
}

// Offset of the TIFF block inside a JPEG's "Exif" APP1 segment, or of the file itself when it
// starts with a TIFF header; false when there is none.
bool FindTiff(const std::vector<uint8_t>& b, size_t* outStart, size_t* outSize) {
  // Only the two byte-order letters are compared here; the rest of the header is left to the
  // document's Open.
  if (b.size() >= 4 && ((b[0] == 'I' && b[1] == 'I') || (b[0] == 'M' && b[1] == 'M'))) {
    *outStart = 0;
    *outSize = b.size();
    return true;
  }
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  // The segments start right after the two-byte start marker, and p stands on the 0xFF of a marker
  // at the top of each round.
  size_t p = 2;
  while (p + 4 <= b.size()) {
    if (b[p] != 0xFF) return false;
    const uint8_t marker = b[p + 1];
    // A marker may be preceded by extra 0xFF fill bytes, so the walk moves one byte and looks
    // again.
    if (marker == 0xFF) {
      ++p;
      continue;
    }
    // After a start of scan comes compressed data without segment lengths, and after an end of
    // image nothing, so the search stops at either.
    if (marker == 0xDA || marker == 0xD9) return false;
    // The length is big-endian and counts its own two bytes, so less than 2 is invalid. With p at
    // 2 and a length of 16, the next marker is expected at 2 + 2 + 16 = 20.
    const size_t length = size_t(b[p + 2]) << 8 | b[p + 3];
    if (length < 2) return false;
    const size_t body = p + 4;
    const size_t end = std::min(b.size(), p + 2 + length);  // a cut segment keeps what is there
    // The test on end keeps the six-byte comparison inside the buffer. An APP1 segment with other
    // content is stepped over like any other segment. For a segment at p = 2 the body is at 6 and
    // the TIFF block starts at 12, behind the signature.
    if (marker == 0xE1 && end >= body + 6 &&
        std::equal(b.begin() + ptrdiff_t(body), b.begin() + ptrdiff_t(body) + 6, "Exif\0\0")) {
      *outStart = body + 6;
      *outSize = end - *outStart;
      return true;
    }
    p += 2 + length;
  }
  return false;
}

// Picks the getter that matches the entry's value kind. Number lists stop after eight values with
// an ellipsis, strings are printed whole, binary data shows just its size and position, and an
// unlisted kind prints nothing.
void PrintValues(const TiffIFDEntry* e) {
  const size_t kShown = 8;
  switch (e->GetValueKind()) {
    case TiffIFDEntry::kInt: {
      const auto& v = e->GetInts();
      for (size_t i = 0; i < v.size() && i < kShown; ++i) std::printf("%s%u", i ? " " : "", v[i]);
      if (v.size() > kShown) std::printf(" ...");
      break;
    }
    case TiffIFDEntry::kRational: {
      const auto& v = e->GetRationals();
      for (size_t i = 0; i < v.size() && i < kShown; ++i)
        std::printf("%s%u/%u", i ? " " : "", uint32_t(v[i].numerator), uint32_t(v[i].denominator));
      if (v.size() > kShown) std::printf(" ...");
      break;
    }
    case TiffIFDEntry::kString:
      std::printf("\"%s\"", e->GetString()->c_str());
      break;
    case TiffIFDEntry::kBinary: {
      uint64_t position = 0, size = 0;
      e->GetBinary(&position, &size);
      std::printf("%llu bytes at %llu", (unsigned long long)size, (unsigned long long)position);
      break;
    }
    // Gives just the number of sub-directories; PrintIFD prints their contents after this line is
    // finished.
    case TiffIFDEntry::kIFD:
      std::printf("%zu sub-director%s", e->GetIFDs().size(), e->GetIFDs().size() == 1 ? "y" : "ies");
      break;
    default:
      break;
  }
}

// Calls itself for sub-directories, with the name growing into a dotted path and the indent by 4.
// The empty string printed with width indent yields that many spaces.
void PrintIFD(const TiffIFD* ifd, const std::string& name, int indent) {
  std::printf("%*sDirectory %s: offset %llu next %u entries %zu\n", indent, "", name.c_str(),
              (unsigned long long)ifd->GetOffset(), ifd->GetNextOffset(), ifd->GetEntryCount());
  for (size_t i = 0; i < ifd->GetEntryCount(); ++i) {
    const TiffIFDEntry* e = ifd->GetEntryAt(i);
    const TiffFieldInfo* row = e->GetFieldInfo();
    // row is null for a tag without field information; such an entry shows a dash here and its tag
    // number in the path of its sub-directories.
    std::printf("%*s  tag %u (0x%04x) %s %s (%u) count %u", indent, "", e->GetTag(), e->GetTag(), row ? row->name : "-",
                TypeName(e->GetType()), e->GetType(), e->GetCount());
    if (e->HasExternalData()) std::printf(" @%lld", (long long)e->GetValueOffset());
    std::printf(": ");
    PrintValues(e);
    std::printf("\n");
    for (size_t k = 0; k < e->GetIFDs().size(); ++k) {
      // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on chained string additions here.
      std::string sub = name;
      sub += '.';
      sub += row ? std::string(row->name) : std::to_string(e->GetTag());
      // The index is added only when there are several. With name 0, tag 330 and no row, a single
      // sub-directory is called 0.330, and two are called 0.330[0] and 0.330[1].
      if (e->GetIFDs().size() > 1) {
        sub += '[';
        sub += std::to_string(k);
        sub += ']';
      }
      PrintIFD(e->GetIFDs()[k].get(), sub, indent + 4);
    }
  }
}

// Finds the TIFF block, opens it as a document of its own and prints the top-level directories,
// numbered from 0.
int RunExifDump(const qvtool::Invocation& call) {
  const std::string& path = call.arg(0);
  std::string whole;
  if (!qvtool::ReadWholeFile(path, whole)) {
    std::fprintf(stderr, "%scannot read %s\n", call.prefix().c_str(), path.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes(whole.begin(), whole.end());
  size_t start = 0, size = 0;
  if (!FindTiff(bytes, &start, &size)) {
    std::fprintf(stderr, "%sno TIFF structure in %s\n", call.prefix().c_str(), path.c_str());
    return 1;
  }
  // Just the TIFF block goes into the stream, so the printed offsets count from its header; for a
  // position in a JPEG, add the start shown in the first output line.
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes.data() + start, CFIndex(size));
  QVStreamRef stream = QVStreamCreateForData(data);
  CFRelease(data);
  QVRef<TiffDoc> doc(new TiffDoc());
  int rc = doc->Open(stream);
  QVStreamSetReadOnly(stream, true);
  QVStreamRelease(stream);
  // Read runs only if Open succeeded, and rc keeps the first failure. The directories that did get
  // loaded are printed either way, before the result code and exit status 1.
  if (rc == 0) rc = doc->Read(0);
  std::printf("TIFF structure at %zu, %zu bytes, byte order %s\n", start, size,
              doc->GetByteOrder() == kQVStreamByteOrderBigEndian ? "MM" : "II");
  for (size_t i = 0; i < doc->GetIFDCount(); ++i) PrintIFD(doc->GetIFD(i), std::to_string(i), 0);
  if (rc != 0) {
    std::printf("read result %d\n", rc);
    return 1;
  }
  return 0;
}

QVTOOL_COMMAND("exif-dump", "FILE",
               "Prints the TIFF structure of a TIFF-based file or of a JPEG's EXIF block as the document "
               "framework reads it: directories with their offsets, and each entry it keeps with tag, name, "
               "type, count, value offset and values; sub-directories indented below their entry.",
               {}, 1, 1, RunExifDump);

}  // namespace
