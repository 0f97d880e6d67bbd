// An XMP packet past the structure bounds (100,000 nested arrays) is dropped with one log line:
// neither its fields nor the packet are kept, and the rest of the file reads.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DocTestLog.h"
#include "MetaData.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVMetaData.h"
#include "QVUtilsString.h"

namespace {

std::string DeepPacket(int levels) {
  std::string s =
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
      "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:subject>";
  for (int i = 0; i < levels; ++i) s += "<rdf:Bag><rdf:li>";
  for (int i = 0; i < levels; ++i) s += "</rdf:li></rdf:Bag>";
  return s + "</dc:subject></rdf:Description></rdf:RDF></x:xmpmeta>";
}

const std::string kCityPacket =
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
    "<rdf:Description rdf:about='' xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/' "
    "photoshop:City='Bern'/></rdf:RDF></x:xmpmeta>";

CFDataRef BoundsData(const std::string& text) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()));
}

// A little-endian 8 x 8 grey TIFF with a Make tag and the packet in tag 700.
std::vector<uint8_t> TiffWithPacket(const std::string& packet) {
  std::vector<uint8_t> b;
  // Low byte first, to match the II mark in the header; u32 writes its low half first for the same
  // reason.
  auto u16 = [&](uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xffff);
    u16(v >> 16);
  };
  // The parts are appended in exactly the order these offsets assume: a directory at 8 with 2 + 10
  // * 12 + 4 bytes, then the make at 134, the pixels at 142 and the packet at 206. A new row needs
  // entries raised as well.
  const uint32_t entries = 10, ifd = 8, data = ifd + 2 + entries * 12 + 4;
  const uint32_t make = data, pixels = make + 8, xmp = pixels + 64;
  b.insert(b.end(), {'I', 'I', 42, 0});
  u32(ifd);
  u16(entries);
  // Each row is tag, type, count, and value or offset, in ascending tag order as TIFF demands. A
  // single short sits in the low bytes of the four-byte value, which u32 produces in
  // little-endian.
  const uint32_t rows[][4] = {
      {256, 3, 1, 8},    {257, 3, 1, 8},      {258, 3, 1, 8}, {259, 3, 1, 1},  {262, 3, 1, 1},
      {271, 2, 6, make}, {273, 4, 1, pixels}, {277, 3, 1, 1}, {279, 4, 1, 64}, {700, 1, uint32_t(packet.size()), xmp}};
  for (const auto& r : rows) {
    u16(r[0]);
    u16(r[1]);
    u32(r[2]);
    u32(r[3]);
  }
  // No further directory follows. These are the 4 bytes added at the end of data.
  u32(0);
  // The explicit length keeps the three zeros. The tag counts 6 bytes, the name and its
  // terminator; the other two fill up to the pixels at make + 8.
  for (char c : std::string("Maker\0\0\0", 8)) b.push_back(uint8_t(c));
  b.insert(b.end(), 64, 0x80);
  b.insert(b.end(), packet.begin(), packet.end());
  return b;
}

std::string Text(CFStringRef s) { return s ? QVUtilsCFStringToStdString(s) : std::string("<none>"); }

}  // namespace

TEST(XmpBounds, APacketPastTheBoundsIsDroppedWithOneLine) {
  QVRef<MetaData> meta(new MetaData());
  DocLogCapture log;
  CFDataRef deep = BoundsData(DeepPacket(100000));
  // The packet is handed in as the raw one before parsing, and the object must hold none
  // afterwards.
  meta->SetRawXMP(deep);
  EXPECT_EQ(meta->ParseXMP(deep, true), 0);
  EXPECT_EQ(meta->GetRawXMP(), nullptr);
  EXPECT_EQ(log.Lines("XMP: a packet"), 1);
  EXPECT_EQ(log.Events(1025), 0);
  // As a sidecar it is refused as a sidecar past the size bound is, with the same one line.
  bool found = true;
  // Here the caller does get the error code, while ParseXMP answers 0 for the same packet.
  EXPECT_EQ(meta->ProcessSidecarXMP(deep, CFSTR("jpg"), &found), 1025);
  EXPECT_FALSE(found);
  // The capture goes on counting, so 2 means one more line.
  EXPECT_EQ(log.Lines("XMP: a packet"), 2);
  EXPECT_EQ(log.Events(1025), 0);
  CFRelease(deep);
  // The next packet reads as usual.
  CFDataRef city = BoundsData(kCityPacket);
  // The same metadata object is used again, which shows that a dropped packet leaves nothing
  // behind that blocks the next.
  EXPECT_EQ(meta->ParseXMP(city, true), 0);
  EXPECT_EQ(Text(meta->GetModel()->GetValueString(kQVMetaDataNameSpacePhotoshop, CFSTR("City"))), "Bern");
  CFRelease(city);
}

TEST(XmpBounds, ATiffWithADeepPacketReadsWithoutIt) {
  // A writable array, since mkdtemp replaces the X characters in place.
  char dir[] = "/tmp/xmpboundsXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/deep.tif";
  const std::vector<uint8_t> bytes = TiffWithPacket(DeepPacket(100000));
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  // Closing flushes the buffered bytes, so the reader sees the whole file.
  std::fclose(f);
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.c_str()),
                                                         CFIndex(path.size()), false);
  DocLogCapture log;
  QVDocRef doc = nullptr;
  ASSERT_EQ(QVImageFormatCreateDocFromFile(url, nullptr, nullptr, &doc), 0);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(QVDocGetBounds(doc).width, 8);
  QVMetaDataRef meta = QVDocGetMetaData(doc);
  ASSERT_NE(meta, nullptr);
  // The Make tag lies in the same directory as the packet and must still be read. The copy belongs
  // to the test; the metadata it comes from belongs to the document.
  CFStringRef make = QVMetaDataGetMakeCopy(meta);
  EXPECT_EQ(Text(make), "Maker");
  if (make) CFRelease(make);
  EXPECT_EQ(QVMetaDataGetRawXMP(meta), nullptr);
  EXPECT_EQ(log.Lines("XMP: a packet"), 1);
  QVDocRelease(doc);
  CFRelease(url);
  // The file goes first, because rmdir removes only empty folders.
  std::remove(path.c_str());
  rmdir(dir);
}
