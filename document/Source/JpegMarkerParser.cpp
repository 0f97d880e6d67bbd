// The JPEG marker parser: reading segments, updating the metadata segments, writing.
#include "JpegMarkerParser.h"

#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "ExtendedXMP.h"
#include "MetaData.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatResources.h"
#include "QVLog.h"

namespace {

using Marker = QVJpegParser::Marker;

constexpr uint16_t kSOI = 0xFFD8, kSOS = 0xFFDA, kAPP0 = 0xFFE0, kAPP1 = 0xFFE1, kAPP2 = 0xFFE2, kAPP13 = 0xFFED;
constexpr size_t kParserMaxSegmentData = 65533;  // the length field counts itself
// The explicit lengths keep the zero bytes inside these names. A string_view built from the
// literal alone would stop at the first zero and match shorter prefixes.
constexpr std::string_view kParserExifName("Exif\0\0", 6);
constexpr std::string_view kParserXmpName("http://ns.adobe.com/xap/1.0/\0", 29);
constexpr std::string_view kIccName("ICC_PROFILE\0", 12);
constexpr std::string_view kParserPhotoshopName("Photoshop 3.0\0", 14);
constexpr uint16_t kIptcResource = 0x0404, kIptcDigestResource = 0x0425;

// The size test comes first, so memcmp never reads past a short segment. memcmp also compares the
// zeros inside the names, where a C string comparison would stop.
bool StartsWith(const std::vector<uint8_t>& data, std::string_view prefix) {
  return data.size() >= prefix.size() && std::memcmp(data.data(), prefix.data(), prefix.size()) == 0;
}
// This test and those for XMP, ICC and Photoshop look only at the name in the data, not at the
// marker code. IsExtendedXmp also requires APP1.
bool IsExif(const Marker& m) { return m.data.size() > 5 && StartsWith(m.data, kParserExifName); }
bool IsXmp(const Marker& m) { return m.data.size() > 28 && StartsWith(m.data, kParserXmpName); }
// Any piece of an ICC profile ("ICC_PROFILE", 0, sequence number, count).
bool IsIcc(const Marker& m) { return m.data.size() > 13 && StartsWith(m.data, kIccName); }
bool IsPhotoshop(const Marker& m) { return m.data.size() > 13 && StartsWith(m.data, kParserPhotoshopName); }
bool IsExtendedXmp(const Marker& m) {
  return m.code == kAPP1 && ExtendedXMP::IsChunk(std::span<const uint8_t>(m.data));
}

// Markers that stand alone: restart markers, start and end of image, TEM.
bool HasNoLength(uint16_t code) { return (code >= 0xFFD0 && code <= 0xFFD9) || code == 0xFF01; }
// Every other marker of the JPEG syntax carries a length: frames of every coding, tables,
// scan, restart interval, DNL, hierarchical markers, JPGn, application segments, comment.
bool HasLength(uint16_t code) { return code >= 0xFFC0 && code <= 0xFFFE && !HasNoLength(code); }

// Returns a signed index, so -1 can mean "none". Callers must test it before casting to size_t.
template <class Pred>
ptrdiff_t FindFirst(const std::vector<Marker>& s, Pred pred) {
  auto it = std::find_if(s.begin(), s.end(), pred);
  return it == s.end() ? -1 : it - s.begin();
}
// Walks backwards with an unsigned counter: i-- > 0 tests before it decrements, so index 0 is
// visited and an empty list ends at once.
ptrdiff_t FindLastCode(const std::vector<Marker>& s, uint16_t code) {
  for (size_t i = s.size(); i-- > 0;)
    if (s[i].code == code) return ptrdiff_t(i);
  return -1;
}
// The index after the last segment with the first code found in order, else after segment 0.
size_t InsertionPoint(const std::vector<Marker>& s, std::initializer_list<uint16_t> codes) {
  // The order of the codes is an order of preference. With {APP1, APP0} and the segments SOI,
  // APP0, APP1, DQT, the last APP1 is at 2 and the result is 3; without the APP1 it would be 2,
  // after APP0.
  for (uint16_t code : codes) {
    ptrdiff_t at = FindLastCode(s, code);
    if (at >= 0) return size_t(at) + 1;
  }
  // Segment 0 is the start of image after a successful read, so nothing is placed ahead of it. The
  // min gives 0 for an empty list, which is still a valid insert position.
  return std::min<size_t>(1, s.size());
}

std::vector<uint8_t> Payload(std::string_view name, const uint8_t* bytes, size_t size) {
  std::vector<uint8_t> out(name.begin(), name.end());
  out.insert(out.end(), bytes, bytes + size);
  return out;
}

int ReadExact(QVStreamRef s, void* buffer, uint64_t n) {
  uint64_t got = 0;
  int rc = QVStreamRead(s, buffer, n, &got);
  if (rc != 0) return rc;
  // A short read that the stream reports as success becomes a JPEG error here, so a truncated file
  // fails instead of leaving the buffer partly filled.
  return got == n ? 0 : kQVDocErrJPEGSegments;
}

// One image resource of a Photoshop resource run.
struct Resource {
  uint16_t id;
  std::vector<uint8_t> bytes;  // the whole resource: "8BIM", id, name, size, data and padding
};

// The resources of a run; false when the run is malformed (a length leaves the data).
bool ParseResources(const uint8_t* p, size_t size, std::vector<Resource>* out) {
  // On failure the resources found ahead of the malformed one stay in the output. A caller that
  // needs a complete run must check the result.
  size_t at = 0;
  while (at < size) {
    const size_t start = at;
    // Seven bytes are the least needed to read on: four for the signature, two for the id and one
    // for the length of the name.
    if (size - at < 7 || std::memcmp(p + at, "8BIM", 4) != 0) return false;
    const uint16_t id = uint16_t(p[at + 4] << 8 | p[at + 5]);
    at += 6;
    const size_t nameLength = size_t(p[at]) + 1;
    // The name is a length byte plus its text, padded to an even total. An empty name takes 2
    // bytes; a name of 4 letters counts 5 and takes 6.
    const size_t namePadded = nameLength + (nameLength & 1);
    if (size - at < namePadded + 4) return false;
    at += namePadded;
    const uint32_t dataLength =
        uint32_t(p[at]) << 24 | uint32_t(p[at + 1]) << 16 | uint32_t(p[at + 2]) << 8 | p[at + 3];
    at += 4;
    // Computed in 64 bits, because rounding a length of 0xFFFFFFFF up to even would wrap to 0 in
    // 32 bits.
    const uint64_t padded = uint64_t(dataLength) + (dataLength & 1);
    if (dataLength > size - at) return false;
    // Only the data itself has to fit. The pad byte after odd data may be absent at the end of the
    // run, so the step is cut to what is left.
    at += size_t(std::min<uint64_t>(padded, size - at));
    out->push_back({id, std::vector<uint8_t>(p + start, p + at)});
  }
  return true;
}

// The data of a resource (after its name and size).
std::span<const uint8_t> ResourceData(const Resource& r) {
  // Does no bounds checks of its own: it relies on ParseResources having accepted the resource.
  // With an empty name the size field is at 6 + 2 = 8 and the data starts at 12.
  const size_t nameLength = size_t(r.bytes[6]) + 1;
  const size_t at = 6 + nameLength + (nameLength & 1);
  const uint32_t length =
      uint32_t(r.bytes[at]) << 24 | uint32_t(r.bytes[at + 1]) << 16 | uint32_t(r.bytes[at + 2]) << 8 | r.bytes[at + 3];
  return std::span<const uint8_t>(r.bytes.data() + at + 4, length);
}

}  // namespace

QVJpegParser::QVJpegParser() = default;

QVJpegParser::~QVJpegParser() {
  if (fSource) QVStreamRelease(fSource);
  if (fMetaData) fMetaData->Release();
  if (fProfile) QVColorProfileRelease(fProfile);
}

void QVJpegParser::setMetaData(MetaData* metaData) {
  // The new object is retained before the old one is released. If both are the same object, the
  // reverse order could destroy it while it is still being set.
  if (metaData) metaData->AddRef();
  if (fMetaData) fMetaData->Release();
  fMetaData = metaData;
}

void QVJpegParser::setColorProfile(QVColorProfileRef profile) {
  if (profile) QVColorProfileRetain(profile);
  if (fProfile) QVColorProfileRelease(fProfile);
  fProfile = profile;
}

int QVJpegParser::read(QVStreamRef stream) {
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // Each failure passes through here to be logged once. A cancelled read is passed on without a
  // log line.
  auto fail = [](int rc) {
    if (rc != kQVResultCancelled) QVLogUTF8("JPEG parser: read failed (%d)\n", rc);
    return rc;
  };
  fSegments.clear();
  uint64_t length = 0;
  int rc = QVStreamGetLength(stream, &length);
  if (rc == 0) rc = QVStreamSetPos(stream, 0);
  if (rc != 0) return fail(rc);

  for (;;) {
    uint8_t byte = 0;
    uint64_t got = 0;
    rc = QVStreamRead(stream, &byte, 1, &got);
    if (rc != 0) return fail(rc);
    // Running out of data between markers is not an error. Such a stream has no start of scan, and
    // the image length below comes out as 0.
    if (got == 0) break;  // end of the stream
    if (byte != 0xFF) return fail(kQVDocErrJPEGSegments);
    // Fill bytes: any run of 0xFF before the marker's own byte.
    do {
      // The byte is overwritten in each round, so the loop ends with the first byte that is not
      // 0xFF. For FF FF FF E1 the code becomes 0xFFE1.
      rc = ReadExact(stream, &byte, 1);
      if (rc != 0) return fail(rc);
    } while (byte == 0xFF);
    const uint16_t code = uint16_t(0xFF00 | byte);
    if (HasNoLength(code)) {
      fSegments.push_back({code, {}});
      continue;
    }
    // What is left here are codes such as 0xFF00 or 0xFF02, which do not start a segment. Their
    // length is unknown, so parsing cannot go on.
    if (!HasLength(code)) return fail(kQVDocErrJPEGSegments);
    uint8_t field[2];
    rc = ReadExact(stream, field, 2);
    if (rc != 0) return fail(rc);
    const uint32_t segmentLength = uint32_t(field[0] << 8 | field[1]);
    uint64_t pos = 0;
    rc = QVStreamGetPos(stream, &pos);
    if (rc != 0) return fail(rc);
    // The length counts its own two bytes, so 00 10 means 14 bytes of data and anything below 2 is
    // invalid. Comparing with the rest of the stream comes before the buffer is allocated, and the
    // min keeps that subtraction from going below zero.
    if (segmentLength < 2 || segmentLength - 2 > length - std::min(pos, length)) return fail(kQVDocErrJPEGSegments);
    Marker m{code, std::vector<uint8_t>(segmentLength - 2)};
    rc = ReadExact(stream, m.data.data(), m.data.size());
    if (rc != 0) return fail(rc);
    fSegments.push_back(std::move(m));
    // Entropy-coded data follows the scan header and cannot be walked as segments. Stopping here
    // leaves the stream at its first byte, which becomes fImageStart.
    if (code == kSOS) break;
  }
  if (fSegments.empty() || fSegments.front().code != kSOI) return fail(kQVDocErrJPEGSegments);

  // This works on the segments in memory, not on the stream, so the position read below is still
  // the one right after the last segment.
  rc = readMetaData();
  if (rc != 0) return fail(rc);

  uint64_t pos = 0;
  rc = QVStreamGetPos(stream, &pos);
  if (rc != 0) return fail(rc);
  fImageStart = pos;
  fImageLength = length - std::min(pos, length);
  // The source, start and length are set together only after parsing has succeeded. The retain
  // precedes the release because the same stream may be read again.
  QVStreamRetain(stream);
  if (fSource) QVStreamRelease(fSource);
  fSource = stream;
  return 0;
}

int QVJpegParser::readMetaData() {
  QVRef<MetaData> metaData(new MetaData());
  bool found = false;
  ptrdiff_t exif = FindFirst(fSegments, IsExif);
  if (exif >= 0) {
    const auto& d = fSegments[size_t(exif)].data;
    CFDataRef block = CFDataCreate(kCFAllocatorDefault, d.data(), CFIndex(d.size()));
    if (!block) return kQVResultNoMemory;
    // The EXIF block is handed over with its 6-byte name still in front, while the XMP packet
    // below is passed without its name. An EXIF block that fails to load fails the whole read.
    int rc = metaData->LoadData(block, kQVMetaDataNameSpaceEXIF, true);
    CFRelease(block);
    if (rc != 0) return rc;
    found = true;
  }
  ptrdiff_t xmp = FindFirst(fSegments, IsXmp);
  if (xmp >= 0) {
    const auto& d = fSegments[size_t(xmp)].data;
    CFDataRef packet =
        CFDataCreate(kCFAllocatorDefault, d.data() + kParserXmpName.size(), CFIndex(d.size() - kParserXmpName.size()));
    if (!packet) return kQVResultNoMemory;
    metaData->SetRawXMP(packet);
    CFRelease(packet);
    found = true;
  }
  // The IPTC block of the Photoshop resources is the base the rewritten block starts from.
  ptrdiff_t photoshop = FindFirst(fSegments, IsPhotoshop);
  if (photoshop >= 0) {
    const auto& d = fSegments[size_t(photoshop)].data;
    std::vector<Resource> resources;
    // The result is not checked: an IPTC resource that stands ahead of a malformed one is still
    // found in the list.
    ParseResources(d.data() + kParserPhotoshopName.size(), d.size() - kParserPhotoshopName.size(), &resources);
    for (const Resource& r : resources) {
      if (r.id != kIptcResource) continue;
      auto data = ResourceData(r);
      CFDataRef block = CFDataCreate(kCFAllocatorDefault, data.data(), CFIndex(data.size()));
      // The raw block is kept only if it parses. A failure here does not fail the read, and only
      // the first IPTC resource is tried.
      if (block && metaData->ParseIPTC(block) == 0) {
        metaData->SetRawIptc(block);
        found = true;
      }
      if (block) CFRelease(block);
      break;
    }
  }
  // Without any metadata block the new object is dropped, and fMetaData keeps what it held before.
  if (!found) return 0;
  int rc = metaData->Reconcile();
  if (rc != 0) return rc;
  setMetaData(metaData.get());
  return 0;
}

int QVJpegParser::updateExif() {
  QVImageRef thumbnail = fMetaData->GetThumbnail();
  // Exceeding 160 in either direction is enough, so an upright 120 x 200 thumbnail is made smaller
  // as well. The smaller image replaces the one in the metadata object, not just the one in the
  // file.
  if (thumbnail && (QVImageGetWidth(thumbnail) > 160 || QVImageGetHeight(thumbnail) > 160)) {
    QVImageRef small = nullptr;
    int rc = QVImageFormatCreateThumbnailFromImage(thumbnail, 160, 120, &small);
    if (rc != 0) return rc;
    fMetaData->SetThumbnail(small);
    QVImageRelease(small);
  }
  CFDataRef block = nullptr;
  int rc = fMetaData->CreateExifData(kQVStreamByteOrderLittleEndian, &block);
  // Success without a block means there is nothing to write, and an EXIF segment already in the
  // list stays as it is.
  if (rc != 0 || !block) return rc;
  std::vector<uint8_t> data = Payload(kParserExifName, CFDataGetBytePtr(block), size_t(CFDataGetLength(block)));
  CFRelease(block);
  ptrdiff_t at = FindFirst(fSegments, IsExif);
  if (at >= 0)
    fSegments[size_t(at)].data = std::move(data);
  else
    fSegments.insert(fSegments.begin() + ptrdiff_t(InsertionPoint(fSegments, {kAPP0})), Marker{kAPP1, std::move(data)});
  return 0;
}

int QVJpegParser::updateXmp() {
  CFDataRef packet = fMetaData->GetXMPForSave();
  if (packet) {
    // GetXMPForSave lends its packet, while CreateXMP returns one the caller owns. The extra
    // retain lets both paths end in the same CFRelease.
    CFRetain(packet);
  } else {
    int rc = fMetaData->CreateXMP(&packet, false);
    if (rc != 0) return rc;
    if (!packet) return kQVDocErrNoReaderOrDocument;
  }
  std::span<const uint8_t> bytes(CFDataGetBytePtr(packet), size_t(CFDataGetLength(packet)));
  std::vector<std::vector<uint8_t>> chunks;
  std::vector<uint8_t> standard(bytes.begin(), bytes.end());
  // The name takes 29 of the 65533 bytes, so a packet of up to 65504 bytes fits in one segment.
  if (kParserXmpName.size() + standard.size() > kParserMaxSegmentData) {
    // Too large for one segment: the whole packet goes into extended chunks.
    int rc = ExtendedXMP::Split(bytes, &chunks);
    if (rc != 0) {
      CFRelease(packet);
      return rc;
    }
    // The main segment now gets a small packet made from the GUID of the full one, which ties it
    // to the chunks.
    standard = ExtendedXMP::MakeStandardPacket(ExtendedXMP::Guid(bytes));
  }
  CFRelease(packet);

  // Chunks of an earlier extended packet would contradict the new one.
  fSegments.erase(std::remove_if(fSegments.begin(), fSegments.end(), IsExtendedXmp), fSegments.end());
  std::vector<uint8_t> data = Payload(kParserXmpName, standard.data(), standard.size());
  ptrdiff_t at = FindFirst(fSegments, IsXmp);
  size_t next;
  if (at >= 0) {
    fSegments[size_t(at)].data = std::move(data);
    next = size_t(at) + 1;
  } else {
    next = InsertionPoint(fSegments, {kAPP1, kAPP0});
    fSegments.insert(fSegments.begin() + ptrdiff_t(next), Marker{kAPP1, std::move(data)});
    ++next;
  }
  // The chunks follow the main XMP segment directly, and next moves on with each insert so that
  // they keep their order.
  for (auto& chunk : chunks) fSegments.insert(fSegments.begin() + ptrdiff_t(next++), Marker{kAPP1, std::move(chunk)});
  return 0;
}

int QVJpegParser::updateIcc() {
  MetaDataModel* model = fMetaData->GetModel();
  int32_t colorSpace = 0;
  // The global value wins over the EXIF one. As 0 also stands for "not read", the existence test
  // below tells a stored 0 from a missing entry.
  if (!model->GetValueInt32(kQVMetaDataNameSpaceGlobal, CFSTR("ColorSpace"), &colorSpace) &&
      !model->GetValueInt32(kQVMetaDataNameSpaceEXIF, CFSTR("ColorSpace"), &colorSpace))
    colorSpace = 0;
  const bool hasColorSpace = model->EntryExist(kQVMetaDataNameSpaceGlobal, CFSTR("ColorSpace")) ||
                             model->EntryExist(kQVMetaDataNameSpaceEXIF, CFSTR("ColorSpace"));
  // The profile is replaced only when the metadata names another standard than the current profile
  // has, so a matching profile is kept. A missing profile counts as 0.
  if (hasColorSpace && uint32_t(colorSpace) != uint32_t(fProfile ? QVColorProfileGetStandard(fProfile) : 0)) {
    QVColorProfileRef standard = QVColorProfileCreateStandard(QVColorProfileStandardProfile(colorSpace));
    setColorProfile(standard);
    if (standard) QVColorProfileRelease(standard);
  }
  // Without a profile the ICC segments in the list are left alone.
  if (!fProfile) return 0;
  CFDataRef icc = QVColorProfileCreateICCData(fProfile);
  if (!icc) return kQVDocErrNoReaderOrDocument;
  const uint8_t* p = CFDataGetBytePtr(icc);
  const size_t size = size_t(CFDataGetLength(icc));
  constexpr size_t kPiece = kParserMaxSegmentData - kIccName.size() - 2;
  // Rounds up. A piece holds 65533 - 12 - 2 = 65519 bytes, so a profile of 70000 bytes gives 2
  // pieces, of 65519 and 4481 bytes. The count is stored in one byte, hence the limit of 255.
  const size_t count = std::max<size_t>(1, (size + kPiece - 1) / kPiece);
  if (count > 255) {
    CFRelease(icc);
    return kQVResultBadParam;
  }
  // The new profile's pieces stand where the first piece of the old one stood.
  ptrdiff_t first = FindFirst(fSegments, IsIcc);
  size_t at = first >= 0 ? size_t(first) : InsertionPoint(fSegments, {kAPP2});
  // The erase does not disturb the index of the first old piece, because only it and later
  // segments are removed.
  fSegments.erase(std::remove_if(fSegments.begin(), fSegments.end(), IsIcc), fSegments.end());
  at = std::min(at, fSegments.size());
  for (size_t i = 0; i < count; ++i) {
    const size_t offset = i * kPiece, n = std::min(kPiece, size - std::min(size, offset));
    std::vector<uint8_t> data(kIccName.begin(), kIccName.end());
    // Sequence numbers start at 1, not 0.
    data.push_back(uint8_t(i + 1));
    data.push_back(uint8_t(count));
    data.insert(data.end(), p + offset, p + offset + n);
    fSegments.insert(fSegments.begin() + ptrdiff_t(at + i), Marker{kAPP2, std::move(data)});
  }
  CFRelease(icc);
  return 0;
}

int QVJpegParser::updatePhotoshop() {
  QVDocRef doc = QVDocCreate();
  if (!doc) return kQVResultNoMemory;
  QVDocSetMetaData(doc, reinterpret_cast<QVMetaDataRef>(fMetaData));
  CFDataRef block = nullptr;
  int rc = QVImageFormatCreatePSDResource(doc, kQVPSDResourceIptc, &block);
  QVDocRelease(doc);
  if (rc != 0) {
    if (rc != kQVResultCancelled) QVLogUTF8("JPEG parser: image resources not made (%d)\n", rc);
    return rc;
  }
  std::vector<Resource> fresh;
  // The block is itself a run of resources, so it is split the same way as the file's.
  if (block) ParseResources(CFDataGetBytePtr(block), size_t(CFDataGetLength(block)), &fresh);
  if (block) CFRelease(block);

  ptrdiff_t at = FindFirst(fSegments, IsPhotoshop);
  std::vector<Resource> resources;
  if (at >= 0) {
    const auto& d = fSegments[size_t(at)].data;
    // The file's other resources (resolution, paths, ...) stay; its IPTC ones give way to a
    // new IPTC block, and stay when no new one was made.
    if (!ParseResources(d.data() + kParserPhotoshopName.size(), d.size() - kParserPhotoshopName.size(), &resources))
      resources.clear();
    const bool replaced =
        std::any_of(fresh.begin(), fresh.end(), [](const Resource& r) { return r.id == kIptcResource; });
    // The old digest goes together with the old IPTC data, as it would not describe the new block.
    // If the new run has no IPTC resource, none of it is merged into an existing segment.
    if (replaced) {
      resources.erase(
          std::remove_if(resources.begin(), resources.end(),
                         [](const Resource& r) { return r.id == kIptcResource || r.id == kIptcDigestResource; }),
          resources.end());
    } else {
      fresh.clear();
    }
  }
  resources.insert(resources.end(), fresh.begin(), fresh.end());
  // With no resources left, the segment is removed instead of being written with just its name.
  if (resources.empty()) {
    if (at >= 0) fSegments.erase(fSegments.begin() + at);
    return 0;
  }
  std::vector<uint8_t> data(kParserPhotoshopName.begin(), kParserPhotoshopName.end());
  for (const Resource& r : resources) data.insert(data.end(), r.bytes.begin(), r.bytes.end());
  if (at >= 0)
    fSegments[size_t(at)].data = std::move(data);
  else
    fSegments.insert(fSegments.begin() + ptrdiff_t(InsertionPoint(fSegments, {kAPP13, kAPP1, kAPP0})),
                     Marker{kAPP13, std::move(data)});
  return 0;
}

int QVJpegParser::writeSegments(QVStreamRef stream) const {
  // A separate pass over the list, so that an oversized segment is refused while the target is
  // still untouched. The largest data that passes is 65533 bytes.
  for (const Marker& m : fSegments) {
    if (!HasNoLength(m.code) && m.data.size() + 2 > 0xFFFF) return kQVResultBadParam;
  }
  for (const Marker& m : fSegments) {
    uint8_t head[4] = {uint8_t(m.code >> 8), uint8_t(m.code), 0, 0};
    if (HasNoLength(m.code)) {
      if (int rc = QVStreamWrite(stream, head, 2)) return rc;
      continue;
    }
    const size_t length = m.data.size() + 2;
    head[2] = uint8_t(length >> 8);
    head[3] = uint8_t(length);
    if (int rc = QVStreamWrite(stream, head, 4)) return rc;
    if (int rc = QVStreamWrite(stream, m.data.data(), m.data.size())) return rc;
  }
  return 0;
}

int QVJpegParser::copyImageData(QVStreamRef stream) const {
  if (fImageLength == 0) return 0;
  if (!fSource) return kQVDocErrJPEGSegments;
  // The source has to be positioned again, because it may have been moved since it was read.
  int rc = QVStreamSetPos(fSource, fImageStart);
  std::vector<uint8_t> buffer(std::min<uint64_t>(fImageLength, 1 << 16));
  for (uint64_t left = fImageLength; rc == 0 && left > 0;) {
    const uint64_t n = std::min<uint64_t>(left, buffer.size());
    // Copies at most 64 KB at a time, with a shorter last piece. A source that has become shorter
    // than when it was parsed ends the copy with an error.
    rc = ReadExact(fSource, buffer.data(), n);
    if (rc == 0) rc = QVStreamWrite(stream, buffer.data(), n);
    left -= n;
  }
  return rc;
}

int QVJpegParser::write(QVStreamRef stream) {
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  int rc = QVStreamSetPos(stream, 0);
  // The updates change fSegments itself, so a second write finds the segments of the first and
  // replaces them. EXIF goes before XMP because a new XMP segment is placed after the last APP1.
  // The target must not be the source stream, whose image data is read only after the segments are
  // written.
  if (rc == 0 && fMetaData) {
    rc = updateExif();
    if (rc == 0) rc = updateXmp();
    if (rc == 0) rc = updateIcc();
    if (rc == 0) rc = updatePhotoshop();
  }
  // A segment too long is found before anything is written.
  if (rc == 0) rc = writeSegments(stream);
  if (rc == 0) rc = copyImageData(stream);
  if (rc != 0 && rc != kQVResultCancelled) QVLogUTF8("JPEG parser: write failed (%d)\n", rc);
  return rc;
}
