// JPEG metadata segments: XMP larger than one segment saved as extended XMP and read back
// whole by exiftool, real files' two packets kept through a read and a save, and the limits
// of single segments.

#include "DocTestLog.h"
#include "ExtendedXMP.h"
#include "ImageFormatJPEGDataSrc.h"
#include "JpegTestSupport.h"
#include "MetaData.h"
#include "jpeg_glue.h"

using namespace jpegtest;

namespace {

// The environment variable wins over the folder built in at compile time. A variable that is set
// but empty counts as unset, because the first character is tested as well as the pointer.
std::string TestData(const std::string& name) {
  const char* folder = std::getenv("ZELK_TESTDATA_DIR");
  return std::string(folder && *folder ? folder : ZELK_TESTDATA_DIR) + "/exiftool-images/" + name;
}

// exiftool's XML listing of the XMP, without the line that names the file.
std::string XmpListing(const std::string& path) {
  // The -m switch ignores minor warnings and -X writes XML. The path stands in single quotes in
  // the shell command, so spaces in it do no harm.
  Bytes out = Output("exiftool -m -X -XMP:all '" + path + "'");
  std::string text(out.begin(), out.end());
  // The searched text is 11 characters long, so at + 11 is the first character of the file name
  // and the next quote ends it. Erasing through that quote makes listings of two differently named
  // files comparable.
  size_t at = text.find("rdf:about='");
  if (at != std::string::npos) text.erase(at, text.find('\'', at + 11) + 1 - at);
  return text;
}

// An XMP packet of about size bytes: a keyword bag of numbered entries.
std::string KeywordPacket(size_t size, int* outCount) {
  // The size is tested before an entry is added, so the packet ends up longer than asked by at
  // most one entry and the closing tags. Entries are numbered from 0 to *outCount - 1.
  std::string packet =
      "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
      "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:subject><rdf:Bag>\n";
  int count = 0;
  while (packet.size() < size) packet += "<rdf:li>keyword-" + std::to_string(count++) + "</rdf:li>\n";
  packet += "</rdf:Bag></dc:subject></rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>";
  *outCount = count;
  return packet;
}

// A packet of 204800 bytes cannot fit one segment, whose two-byte length field ends at 65535. The
// result is checked twice: through exiftool, and through the program's own reader byte for byte.
TEST(JpegMetaData, LargeXmpIsSavedAsExtendedXmpAndReadBackWhole) {
  TempDir dir;
  int count = 0;
  std::string packet = KeywordPacket(200 * 1024, &count);
  QVRef<CImageDoc> doc(MakeRGBDoc(32, 24, MakePicture(32, 24)));
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(packet.data()), CFIndex(packet.size()));
  doc->GetMetaData()->SetXMPForSave(data);  // the packet as it is, not rebuilt from fields
  // The test gives up its own reference before the save, so the save has to work from what the
  // metadata object holds.
  CFRelease(data);
  ASSERT_EQ(SaveDoc(doc.get(), dir / "xmp.jpg"), 0);

  std::string listing = XmpListing(dir / "xmp.jpg");
  // The first, middle and last entries are looked up. The "<" after the number keeps keyword-1
  // from being found inside keyword-10.
  for (int i : {0, count / 2, count - 1})
    EXPECT_NE(listing.find("keyword-" + std::to_string(i) + "<"), std::string::npos) << "keyword " << i;
  int listed = 0;
  // Counting every occurrence catches entries that were lost or listed twice, which the three
  // lookups above would miss.
  for (size_t at = listing.find("keyword-"); at != std::string::npos; at = listing.find("keyword-", at + 1)) ++listed;
  EXPECT_EQ(listed, count);

  CImageDoc* raw = nullptr;
  ASSERT_EQ(ReadDoc(dir / "xmp.jpg", &raw), 0);
  QVRef<CImageDoc> back(raw);
  CFDataRef extended = back->GetMetaData()->GetRawExtendedXMP();
  ASSERT_NE(extended, nullptr);
  // Comparing inside EXPECT_TRUE reports a mismatch as false, where EXPECT_EQ would print both
  // packets of some 200 KB.
  EXPECT_TRUE(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(extended)),
                          size_t(CFDataGetLength(extended))) == packet);
  CFDataRef standard = back->GetMetaData()->GetRawXMP();
  ASSERT_NE(standard, nullptr);
  // The standard packet has to name the GUID computed from the full packet, since that is the link
  // by which a reader finds the matching extended chunks.
  EXPECT_EQ(ExtendedXMP::FindGuid({CFDataGetBytePtr(standard), size_t(CFDataGetLength(standard))}),
            ExtendedXMP::Guid({reinterpret_cast<const uint8_t*>(packet.data()), packet.size()}));
}

TEST(JpegMetaData, BothPacketsOfRealFilesSurviveAReadAndASave) {
  for (const char* name : {"ExtendedXMP.jpg", "Google.jpg"}) {
    TempDir dir;
    std::string source = TestData(name);
    // A missing file stops the test here with its path, before it could look like a failure of the
    // reader.
    ASSERT_EQ(Shell("test -r '" + source + "'"), 0) << source << " is part of the shared test data";
    CImageDoc* raw = nullptr;
    ASSERT_EQ(ReadDoc(source, &raw), 0) << name;
    QVRef<CImageDoc> doc(raw);
    EXPECT_NE(doc->GetMetaData()->GetRawExtendedXMP(), nullptr) << name;
    ASSERT_EQ(SaveDoc(doc.get(), dir / name), 0) << name;
    std::string before = XmpListing(source), after = XmpListing(dir / name);
    // The source must itself point to an extended packet, or the comparison below would say
    // nothing about the second packet.
    EXPECT_NE(before.find("HasExtendedXMP"), std::string::npos) << name;
    // Every property of both packets is listed again with its value; a save may add
    // properties from the other blocks, and names its own toolkit.
    std::istringstream lines(before);
    int properties = 0;
    for (std::string line; std::getline(lines, line);) {
      // Only lines that open a property are compared. The XML frame and the nested lines of lists
      // and structures start differently and are passed over.
      if (line.rfind(" <XMP-", 0) != 0) continue;
      ++properties;
      bool toolkit = line.rfind(" <XMP-x:XMPToolkit>", 0) == 0;
      // The toolkit is looked up by its tag alone. Any other line is searched with its line break,
      // so a value that was cut short or lengthened is not accepted.
      EXPECT_NE(after.find(toolkit ? std::string(" <XMP-x:XMPToolkit>") : line + "\n"), std::string::npos)
          << name << ": " << line.substr(0, 120);
    }
    // Without this count an empty listing would pass, because the loop would have compared
    // nothing.
    EXPECT_GT(properties, 5) << name;
  }
}

TEST(JpegMetaData, IptcOfTheImageResourcesSurvivesAReadAndASave) {
  TempDir dir;
  std::string source = TestData("IPTC.jpg");
  CImageDoc* raw = nullptr;
  ASSERT_EQ(ReadDoc(source, &raw), 0);
  QVRef<CImageDoc> doc(raw);
  EXPECT_NE(doc->GetMetaData()->GetRawIptc(), nullptr);
  ASSERT_EQ(SaveDoc(doc.get(), dir / "iptc.jpg"), 0);
  // Both listings come from the same command with -s, which prints tag names, so equal fields give
  // equal lines.
  Bytes before = Output("exiftool -IPTC:all -s '" + source + "'");
  Bytes after = Output("exiftool -IPTC:all -s '" + dir / "iptc.jpg" + "'");
  std::string listing(after.begin(), after.end());
  std::istringstream lines(std::string(before.begin(), before.end()));
  int fields = 0;
  // Each source line must turn up whole in the new listing, in any position. Fields that the save
  // adds do not fail the test.
  for (std::string line; std::getline(lines, line); ++fields)
    EXPECT_NE(listing.find(line + "\n"), std::string::npos) << line;
  EXPECT_GT(fields, 5);
}

// The option is tried on the two roads separately: first on a read, then on the save of a document
// that was read with its metadata.
TEST(JpegMetaData, NoMetadataOptionReadsAndWritesNone) {
  TempDir dir;
  QVRef<CImageFormatOptions> options(new CImageFormatOptions());
  options->fNoMetaData = 1;
  CImageDoc* raw = nullptr;
  ASSERT_EQ(ReadDoc(TestData("ExtendedXMP.jpg"), &raw, options.get()), 0);
  QVRef<CImageDoc> doc(raw);
  EXPECT_EQ(doc->GetMetaData()->GetRawXMP(), nullptr);
  // This read has no options, so the document does hold the packets and their absence from the
  // saved file is due to the save. The first document already belongs to doc, so raw can be
  // reused.
  ASSERT_EQ(ReadDoc(TestData("ExtendedXMP.jpg"), &raw), 0);
  QVRef<CImageDoc> full(raw);
  ASSERT_EQ(SaveDoc(full.get(), dir / "none.jpg", options.get()), 0);
  EXPECT_EQ(XmpListing(dir / "none.jpg").find("HasExtendedXMP"), std::string::npos);
}

TEST(JpegMetaData, SingleSegmentsAreCutOnlyWhenAllowed) {
  const JpegGlueLibrary* library = nullptr;
  ASSERT_EQ(JpegBindLibrary(&library), 0);
  QVStreamRef stream = QVStreamCreateForData(nullptr);
  ASSERT_EQ(QVStreamOpen(stream), 0);
  ImageFormatJPEGDataSrc destination(stream);
  JpegGlueStream callbacks = destination.Callbacks();
  JpegGlueEncodeParams params{8, 8, 3, 2, 90, 0, 1, 72, 72};
  JpegGlueEncoder* encoder = nullptr;
  ASSERT_EQ(JpegGlueEncoderCreate(library, &callbacks, &params, &encoder), 0);
  Bytes big(70000, 'x');
  DocLogCapture log;
  // 70000 bytes exceed a segment and cutting is not allowed, so the call answers 1039 and logs it
  // once. Had it written a segment all the same, the search below would find that one first and
  // the length would differ.
  EXPECT_EQ(CImageFormatJPEG::WriteMarker(encoder, 0xE1, "Exif", big, false), 1039);
  EXPECT_EQ(log.Events(1039), 1);
  EXPECT_EQ(CImageFormatJPEG::WriteMarker(encoder, 0xE1, "http://ns.adobe.com/xap/1.0/", big, true), 0);
  // A missing name is an error even where cutting is allowed.
  EXPECT_EQ(CImageFormatJPEG::WriteMarker(encoder, 0xE1, nullptr, big, true), -1);
  EXPECT_EQ(CImageFormatJPEG::WriteMarker(encoder, 0xE1, "Exif", {}, false), 0) << "nothing to write";
  JpegGlueEncoderDestroy(encoder);
  // The stream's bytes are copied into file before the stream is released.
  CFDataRef data = QVStreamGetData(stream);
  Bytes file(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
  QVStreamRelease(stream);
  // The cut packet's segment: marker, length, name and its zero byte, 65473 bytes of data.
  size_t at = 0;
  // The search starts behind the two-byte start marker, so 0 can stand for "not found".
  for (size_t i = 2; i + 4 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xE1) {
      at = i;
      break;
    }
  ASSERT_NE(at, 0u);
  // The length is big-endian and counts its own two bytes but not the marker.
  size_t length = (size_t(file[at + 2]) << 8) | file[at + 3];
  // The name has 28 characters and a zero byte, 29 in all. With 65473 bytes of data and the length
  // field itself, the stored length is 65504.
  EXPECT_EQ(length - 2 - 29, 65473u);
}

}  // namespace
