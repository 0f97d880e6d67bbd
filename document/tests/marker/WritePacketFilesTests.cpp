// Writing metadata into TIFF and layered-document files built here byte by byte: the packet
// exiftool reads back (merged into the one the file held), every other byte of the file kept
// (pages, strips, layers, image data), and a damaged file refused with nothing written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DocTestFiles.h"
#include "QVMetaData.h"
#include "QVMetaDataPacketFiles.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Integers go out in the byte order that little picks, so one builder serves both TIFF orders.
// Everything is appended at the end, which lets a builder use bytes.size() as the file offset of
// whatever it writes next.
struct Out {
  bool little;
  Bytes bytes;
  void u16(uint32_t v) {
    if (little) {
      bytes.push_back(uint8_t(v));
      bytes.push_back(uint8_t(v >> 8));
    } else {
      bytes.push_back(uint8_t(v >> 8));
      bytes.push_back(uint8_t(v));
    }
  }
  // The two halves swap along with the bytes inside them: 0x00010002 becomes 02 00 01 00 when
  // little, 00 01 00 02 otherwise.
  void u32(uint32_t v) {
    if (little) {
      u16(v & 0xFFFF);
      u16(v >> 16);
    } else {
      u16(v >> 16);
      u16(v & 0xFFFF);
    }
  }
  // High half first, the big-endian order that Psd builds with.
  void u64(uint64_t v) {
    u32(uint32_t(v >> 32));
    u32(uint32_t(v));
  }
  void text(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
};

// Holds a CreatorTool, which Write never sets, so finding that value after a write proves the old
// packet was merged and not replaced.
const char* const kOldPacket =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
    "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about=''"
    " xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmp:CreatorTool='Fixture Maker'/></rdf:RDF></x:xmpmeta>"
    "<?xpacket end='w'?>";

// A gray TIFF of pages pages, 4 x 2 pixels of bits bits each, uncompressed, one strip a page;
// with an XMP packet in the first page when withPacket.
Bytes Tiff(bool little, int pages, int bits, bool withPacket) {
  Out o{little, {}};
  o.text(little ? "II" : "MM");
  o.u16(42);
  o.u32(8);
  for (int page = 0; page < pages; ++page) {
    const uint32_t strip = 4 * 2 * uint32_t(bits / 8);
    const std::string packet = withPacket && page == 0 ? kOldPacket : "";
    // The ninth entry is the packet's, so the directory grows by 12 bytes when there is one.
    const uint16_t count = packet.empty() ? 8 : 9;
    const uint32_t ifd = uint32_t(o.bytes.size());
    // A directory is a 2-byte count, 12 bytes an entry and a 4-byte link to the next one; the
    // strip follows, then the packet. A first page of 8 bits without a packet has its strip at 8 +
    // 2 + 96 + 4 = 110, and packetAt is 118.
    const uint32_t dataAt = ifd + 2 + count * 12 + 4;
    const uint32_t packetAt = dataAt + strip;
    // An odd packet is rounded up by one byte, because TIFF wants directories on even offsets. The
    // zero byte pushed at the end of the loop fills that gap, and the two must stay in step.
    const uint32_t nextAt = packetAt + uint32_t(packet.size() + (packet.size() & 1));
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t n, uint32_t value) {
      o.u16(tag);
      o.u16(type);
      o.u32(n);
      // A single 16-bit value sits in the first half of the 4-byte value field. Written as a u32
      // it would land in the wrong half in a big-endian file.
      if (type == 3 && n == 1) {
        o.u16(value);
        o.u16(0);
      } else {
        o.u32(value);
      }
    };
    o.u16(count);
    // TIFF wants the entries in ascending tag order, which is why 700 comes after 279.
    entry(256, 3, 1, 4);
    entry(257, 3, 1, 2);
    entry(258, 3, 1, uint32_t(bits));
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 1);
    entry(273, 4, 1, dataAt);
    entry(278, 3, 1, 2);
    entry(279, 4, 1, strip);
    if (!packet.empty()) entry(700, 1, uint32_t(packet.size()), packetAt);
    // A link of 0 ends the chain of pages.
    o.u32(page + 1 < pages ? nextAt : 0);
    // The page number shifts the pattern, page 0 starting at 0 and page 1 at 11, so strips mixed
    // up between pages would show.
    for (uint32_t i = 0; i < strip; ++i) o.bytes.push_back(uint8_t(i * 37 + page * 11));
    o.text(packet);
    if (packet.size() & 1) o.bytes.push_back(0);
  }
  return o.bytes;
}

// An RGB layered document (version 1, or 2 for the large form) with a resolution resource, an
// XMP resource when withPacket, no layers and raw planes.
Bytes Psd(uint16_t version, bool withPacket) {
  Out o{false, {}};
  o.text("8BPS");
  o.u16(version);
  o.bytes.insert(o.bytes.end(), 6, 0);
  o.u16(3);
  o.u32(2);
  o.u32(4);
  o.u16(8);
  o.u16(3);
  o.u32(0);  // no colour mode data
  Out res{false, {}};
  res.text("8BIM");
  res.u16(1005);
  res.u16(0);  // empty name, padded
  // With the 12 bytes before it, this payload makes the resource 28 bytes long, the span the test
  // below compares.
  res.u32(16);
  for (int i = 0; i < 16; ++i) res.bytes.push_back(uint8_t(i + 1));
  if (withPacket) {
    const std::string packet = kOldPacket;
    res.text("8BIM");
    res.u16(1060);
    res.u16(0);
    res.u32(uint32_t(packet.size()));
    res.text(packet);
    // The padding byte counts towards the length of the whole section but not towards the size
    // stored in the resource itself.
    if (packet.size() & 1) res.bytes.push_back(0);
  }
  o.u32(uint32_t(res.bytes.size()));
  o.bytes.insert(o.bytes.end(), res.bytes.begin(), res.bytes.end());
  // The length of the empty layer section takes 4 bytes in version 1 and 8 in version 2.
  if (version == 1)
    o.u32(0);
  else
    o.u64(0);
  o.u16(0);  // raw image data: three planes of 4 x 2
  for (int i = 0; i < 24; ++i) o.bytes.push_back(uint8_t(200 - i * 7));
  return o.bytes;
}

// Where the image-resources section of a layered document ends (its start is fixed here).
constexpr size_t kPsdResourcesAt = 30;
// Reads the big-endian length at 30 and adds the 34 bytes up to the end of that field. With the
// resolution resource alone the length is 28 and the result 62. The file must hold at least 34
// bytes.
size_t PsdResourcesEnd(const Bytes& f) {
  const size_t n = size_t(f[30]) << 24 | size_t(f[31]) << 16 | size_t(f[32]) << 8 | f[33];
  return 34 + n;
}

// Clamping the end means a file that came out too short yields a shorter slice, and the comparison
// fails instead of reading past the end. The start is not clamped and must lie inside the file.
Bytes Slice(const Bytes& b, size_t from, size_t to) {
  return Bytes(b.begin() + ptrdiff_t(from), b.begin() + ptrdiff_t(std::min(to, b.size())));
}

// Three -s options leave the bare values, one a line, and a tag that is absent gives an empty
// string. The quotes carry names with spaces, such as two pages.tif.
std::string Exif(const std::string& args, const std::string& path) {
  return DocShellOutput("exiftool -s -s -s " + args + " '" + path + "' 2>/dev/null");
}

int Write(const std::string& path, bool tiff) {
  QVMetaDataRef meta = QVMetaDataCreate();
  QVMetaDataSetTitle(meta, CFSTR("Harbour at dawn"));
  const void* artist[] = {CFSTR("Ann Example")};
  CFArrayRef artists = CFArrayCreate(kCFAllocatorDefault, artist, 1, &kCFTypeArrayCallBacks);
  QVMetaDataSetArtists(meta, artists);
  // The array came from a Create call, so this reference is ours to give up once the artists are
  // set.
  CFRelease(artists);
  DocFileURL url(path);
  const int rc = tiff ? QVMetaDataWriteTiff(url.ref, meta) : QVMetaDataWritePsd(url.ref, meta);
  QVMetaDataRelease(meta);
  return rc;
}

}  // namespace

TEST(WritePacketFiles, ThePacketReadsBackAndEveryOtherByteIsKept) {
  ASSERT_EQ(system("exiftool -ver >/dev/null 2>&1 && which tiffinfo >/dev/null"), 0)
      << "exiftool or tiffinfo (scripts/packages.txt) is not installed";
  struct Case {
    const char* name;
    Bytes file;
    bool tiff;
    int pages;
    bool hadPacket;
  };
  const Case cases[] = {
      {"one.tif", Tiff(true, 1, 8, false), true, 1, false},
      {"two pages.tif", Tiff(false, 2, 8, true), true, 2, true},
      {"deep.tiff", Tiff(true, 3, 16, false), true, 3, false},
      {"layers.psd", Psd(1, true), false, 0, true},
      {"large.psb", Psd(2, false), false, 0, false},
  };
  DocTempFolder folder;
  for (const Case& c : cases) {
    const std::string path = folder.Write(c.name, c.file);
    // An explicit mode gives the check after the write a known value to find again.
    chmod(path.c_str(), 0640);
    ASSERT_EQ(Write(path, c.tiff), 0) << c.name;
    const Bytes after = DocFileBytes(path);

    EXPECT_EQ(Exif("-XMP:Title -XMP:Creator", path), "Harbour at dawn\nAnn Example\n") << c.name;
    EXPECT_EQ(Exif("-XMP:CreatorTool", path), c.hadPacket ? "Fixture Maker\n" : "") << c.name;
    if (c.tiff) {
      // Only the first directory's offset changed; the rest is appended after the old bytes.
      EXPECT_EQ(Slice(after, 0, 4), Slice(c.file, 0, 4)) << c.name;
      // Bytes 4 to 7, the offset of the first directory, are left out of both comparisons since
      // the write moves it.
      EXPECT_EQ(Slice(after, 8, c.file.size()), Slice(c.file, 8, c.file.size())) << c.name;
      const std::string info = DocShellOutput("tiffinfo '" + path + "' 2>&1");
      size_t pages = 0;
      for (size_t at = info.find("TIFF Directory at"); at != std::string::npos;
           at = info.find("TIFF Directory at", at + 1))
        ++pages;
      EXPECT_EQ(pages, size_t(c.pages)) << c.name << "\n" << info;
      // tiffcp has to read each page to copy it, so its silence shows that directories and strips
      // still fit together.
      EXPECT_EQ(DocShellOutput("tiffcp '" + path + "' '" + folder.path + "/copy.tif' 2>&1"), "") << c.name;
      // The copy must go before the folder is counted below.
      fs::remove(folder.path + "/copy.tif");
    } else {
      EXPECT_EQ(Slice(after, 0, kPsdResourcesAt), Slice(c.file, 0, kPsdResourcesAt)) << c.name;
      // Each file is cut at its own section end, because the new packet changes the section's
      // length and moves everything behind it.
      EXPECT_EQ(Slice(after, PsdResourcesEnd(after), after.size()),
                Slice(c.file, PsdResourcesEnd(c.file), c.file.size()))
          << c.name;
      // The resolution resource is kept as it was.
      EXPECT_EQ(Slice(after, 34, 34 + 28), Slice(c.file, 34, 34 + 28)) << c.name;
    }
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << c.name;
    // A second write replaces the packet instead of adding one.
    ASSERT_EQ(Write(path, c.tiff), 0) << c.name;
    EXPECT_EQ(Exif("-XMP:Title", path), "Harbour at dawn\n") << c.name;
    // One entry in the folder means that no temporary file was left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1) << c.name;
    fs::remove(path);
  }
}

TEST(WritePacketFiles, ADamagedFileIsRefusedUntouched) {
  // Takes the file by value, so the shared base stays intact for the next case. It overwrites in
  // place and never grows the file, so the patch must fit.
  auto patched = [](Bytes b, size_t at, std::vector<uint8_t> with) {
    std::copy(with.begin(), with.end(), b.begin() + ptrdiff_t(at));
    return b;
  };
  const Bytes tiff = Tiff(true, 1, 8, true);
  const Bytes psd = Psd(1, true);
  struct Case {
    const char* name;
    Bytes file;
    bool tiff;
    int code;
  };
  // The patches hit known offsets. In the TIFF, 4 is the directory offset, set to 65520, and 8 + 2
  // + 8 * 12 + 8 = 114 is the value field of the ninth entry, the packet's. In the layered file,
  // 30 is the section length, 34 the first resource's signature and 42 its size. The last case
  // ends two bytes into the 4-byte layer length.
  const Case cases[] = {
      {"directory past the end.tif", patched(tiff, 4, {0xF0, 0xFF, 0, 0}), true, 1083},
      {"cut in its directory.tif", Slice(tiff, 0, 40), true, 1083},
      {"packet past the end.tif", patched(tiff, 8 + 2 + 8 * 12 + 8, {0xF0, 0xFF, 0, 0}), true, 1083},
      {"not a tiff.tif", patched(tiff, 0, {'X', 'X'}), true, 1083},
      {"big.tif", patched(tiff, 2, {43, 0}), true, 1025},
      {"sections past the end.psd", patched(psd, 30, {0, 0, 0xFF, 0xFF}), false, 1083},
      {"resource past its section.psd", patched(psd, 34 + 8, {0, 0, 0x7F, 0xFF}), false, 1083},
      {"foreign resource.psd", patched(psd, 34, {'J', 'U', 'N', 'K'}), false, 1083},
      {"cut in its image data.psd", Slice(psd, 0, PsdResourcesEnd(psd) + 2), false, 1083},
  };
  DocTempFolder folder;
  for (const Case& c : cases) {
    const std::string path = folder.Write(c.name, c.file);
    EXPECT_EQ(Write(path, c.tiff), c.code) << c.name;
    EXPECT_EQ(DocFileBytes(path), c.file) << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1) << c.name;
    fs::remove(path);
  }
  QVMetaDataRef meta = QVMetaDataCreate();
  // The metadata is valid here, so the code answers for the missing URL alone.
  EXPECT_EQ(QVMetaDataWriteTiff(nullptr, meta), kQVDocErrNoReaderOrDocument);
  QVMetaDataRelease(meta);
}
