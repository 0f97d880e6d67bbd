// Rewriting real JPEG files' metadata in place: the new values as exiftool and exiv2 read them
// (main-image fields in IFD0), the compressed data byte for byte, a file djpeg still decodes,
// the file's permissions kept, and a failed rewrite leaving the file as it was. exiftool, exiv2
// and djpeg come with scripts/packages.txt: missing, the tests fail.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DocTestFiles.h"
#include "QVMetaData.h"
#include "QVMetaDataJpeg.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The bytes from the start-of-scan marker to the end of the file.
Bytes FromScan(const Bytes& file) {
  size_t i = 2;
  while (i + 4 <= file.size() && file[i] == 0xFF) {
    if (file[i + 1] == 0xDA) return Bytes(file.begin() + ptrdiff_t(i), file.end());
    i += 2 + size_t(file[i + 2] << 8 | file[i + 3]);
  }
  return {};
}

}  // namespace

TEST(WriteJpeg, NewValuesInPlaceAndImageDataKept) {
  ASSERT_EQ(system("exiftool -ver >/dev/null 2>&1 && exiv2 --version >/dev/null 2>&1 && which djpeg >/dev/null"), 0)
      << "exiftool, exiv2 or djpeg (scripts/packages.txt) is not installed";
  const std::string sources[] = {
      "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples/f6-exif.jpg",
      DocTestDataFile("Canon.jpg"),
      DocTestDataFile("IPTC.jpg"),
      DocTestDataFile("GPS.jpg"),
  };
  DocTempFolder folder;
  for (const std::string& source : sources) {
    ASSERT_TRUE(fs::exists(source)) << source;
    const std::string path = folder.path + "/" + fs::path(source).filename().string();
    fs::copy_file(source, path);
    chmod(path.c_str(), 0640);
    const Bytes before = DocFileBytes(path);

    QVMetaDataRef meta = QVMetaDataCreate();
    QVMetaDataSetOrientation(meta, 6);
    QVMetaDataSetMake(meta, CFSTR("Zelk Camera"));
    const void* artist[] = {CFSTR("Ann Example")};
    CFArrayRef artists = CFArrayCreate(kCFAllocatorDefault, artist, 1, &kCFTypeArrayCallBacks);
    QVMetaDataSetArtists(meta, artists);
    CFRelease(artists);
    QVMetaDataSetCopyright(meta, CFSTR("(c) Ann"));
    DocFileURL url(path);
    EXPECT_EQ(QVMetaDataWriteJpeg(url.ref, meta), 0) << source;
    QVMetaDataRelease(meta);

    const Bytes after = DocFileBytes(path);
    EXPECT_EQ(FromScan(after), FromScan(before)) << source;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << source;
    EXPECT_EQ(DocShellOutput("exiftool -s -s -s -n -IFD0:Orientation '" + path + "'"), "6\n") << source;
    EXPECT_EQ(DocShellOutput("exiftool -s -s -s -IFD0:Artist -IFD0:Copyright '" + path + "'"), "Ann Example\n(c) Ann\n")
        << source;
    EXPECT_NE(DocShellOutput("exiv2 -pa '" + path + "' 2>/dev/null").find("Exif.Image.Make"), std::string::npos)
        << source;
    EXPECT_EQ(system(("djpeg '" + path + "' > /dev/null 2>&1").c_str()), 0) << source;
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1) << source;
    fs::remove(path);
  }
}

TEST(WriteJpeg, RefusalsLeaveTheFileAlone) {
  DocTempFolder folder;
  const std::string path = folder.path + "/not-a-jpeg.jpg";
  std::ofstream(path) << "plain text, not a JPEG";
  const Bytes before = DocFileBytes(path);
  QVMetaDataRef meta = QVMetaDataCreate();
  QVMetaDataSetMake(meta, CFSTR("X"));
  DocFileURL url(path);
  EXPECT_EQ(QVMetaDataWriteJpeg(url.ref, meta), kQVDocErrJPEGSegments);
  EXPECT_EQ(DocFileBytes(path), before);
  DocFileURL missing(folder.path + "/missing.jpg");
  EXPECT_NE(QVMetaDataWriteJpeg(missing.ref, meta), 0);
  EXPECT_EQ(QVMetaDataWriteJpeg(nullptr, meta), kQVDocErrNoReaderOrDocument);
  EXPECT_EQ(QVMetaDataWriteJpeg(url.ref, nullptr), kQVResultBadParam);
  QVMetaDataRelease(meta);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}
