// The format table: types by extension (any case, never a raw type for DNG), the write and
// export lists in table order, sorted extensions, file names given the extension of a
// type, and one table for every thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CImageFormatDesc.h"
#include "QVImageFormatDesc.h"

namespace {

// A null or unconvertible string becomes a visible marker, so a failed comparison prints something
// readable and std::string is never built from null. The buffer holds 511 bytes and the
// terminator.
std::string Text(CFStringRef s) {
  if (!s) return "<null>";
  char buffer[512];
  return CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "<unconvertible>";
}

// The caller owns the string and must release it.
CFStringRef String(const std::string& text) {
  return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
}

// The descriptors are borrowed from the array, so nothing is released here. The cast drops the
// const that CFArray puts on its values, which the handle type lacks.
std::vector<std::string> Names(CFArrayRef descs) {
  std::vector<std::string> names;
  for (CFIndex i = 0; i < CFArrayGetCount(descs); ++i)
    names.push_back(Text(QVImageFormatDescGetDisplayName(
        static_cast<QVImageFormatDescRef>(const_cast<void*>(CFArrayGetValueAtIndex(descs, i))))));
  return names;
}

TEST(ImageFormatTable, TypesByFileName) {
  // Only the text after the last dot counts, without regard to case: "a.b.TIFF" is 3. A name with
  // no dot, with nothing after the dot or with an extension not in the table, such as "jpe", gives
  // 0.
  struct Case {
    const char* name;
    QVImageFormatType type;
  } cases[] = {
      {"photo.JPG", 2}, {"photo.Jpeg", 2}, {"photo.jpeg", 2}, {"photo.jpe", 0}, {"photo", 0},
      {"IMG_1.CR3", 5}, {"x.cs16", 5},     {"x.dng", 9},      {"a.b.TIFF", 3},  {"x.jpf", 6},
      {"x.psb", 7},     {"x.qvphoto", 10}, {"x.HIF", 11},     {"x.jls", 12},    {"x.", 0},
  };
  for (const Case& c : cases) {
    CFStringRef name = String(c.name);
    EXPECT_EQ(CImageFormatDesc::GetTypeFromName(name), c.type) << c.name;
    CFRelease(name);
  }
  EXPECT_EQ(CImageFormatDesc::GetImageFormatDescWithExt(nullptr), nullptr);
  EXPECT_EQ(CImageFormatDesc::GetImageFormatDescWithType(1), nullptr);
}

TEST(ImageFormatTable, ListsInTableOrder) {
  EXPECT_EQ(Names(QVImageFormatGetAll()),
            (std::vector<std::string>{"JPEG", "JPEG2000", "Photoshop", "Photoshop Large Document", "Raw", "TIFF", "PNG",
                                      "DNG", "QVPhoto", "HEIC", "JLS"}));
  // The export and write lists are copies and are released, while the full table belongs to the
  // module and is not.
  CFArrayRef exports = QVImageFormatGetExportDescsCopy();
  EXPECT_EQ(Names(exports),
            (std::vector<std::string>{"JPEG", "Photoshop", "Photoshop Large Document", "TIFF", "PNG", "DNG"}));
  CFRelease(exports);
  // Neither list contains the other: DNG can be exported but is not in the write list, while
  // QVPhoto, HEIC and JLS can be written but not exported. JPEG2000 and Raw are in neither.
  CFArrayRef writes = QVImageFormatGetWriteDescsCopy();
  EXPECT_EQ(Names(writes), (std::vector<std::string>{"JPEG", "Photoshop", "Photoshop Large Document", "TIFF", "PNG",
                                                     "QVPhoto", "HEIC", "JLS"}));
  CFRelease(writes);
  EXPECT_EQ(QVImageFormatGetImageFormatDescs(), QVImageFormatGetAll());
}

TEST(ImageFormatTable, DescriptorFieldsAndSortedExtensions) {
  // The cast goes through the base class first, so that the handle holds the address of the
  // CBaseCore part even if that is not at the start of the object.
  auto* raw = reinterpret_cast<QVImageFormatDescRef>(
      static_cast<CBaseCore*>(CImageFormatDesc::GetImageFormatDescWithType(kQVImageFormatRaw)));
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(QVImageFormatDescGetType(raw), kQVImageFormatRaw);
  EXPECT_FALSE(QVImageFormatDescGetWrite(raw));
  EXPECT_FALSE(QVImageFormatDescGetExport(raw));
  EXPECT_FALSE(QVImageFormatDescGetTransparency(raw));
  CFArrayRef extensions = QVImageFormatDescGetExtensions(raw);
  // The count is fixed on purpose: adding or removing a raw extension means changing it here and
  // in the loop bound below.
  ASSERT_EQ(CFArrayGetCount(extensions), 36);
  // Each neighbour must be strictly less, so the loop also rejects duplicates, including two that
  // differ only in case.
  for (CFIndex i = 1; i < 36; ++i)
    EXPECT_EQ(
        CFStringCompare(static_cast<CFStringRef>(CFArrayGetValueAtIndex(extensions, i - 1)),
                        static_cast<CFStringRef>(CFArrayGetValueAtIndex(extensions, i)), kCFCompareCaseInsensitive),
        kCFCompareLessThan)
        << i;
  // The handles are compared, not the contents: both ways of asking must give the same array.
  EXPECT_EQ(QVImageFormatDescGetExtensionsByType(kQVImageFormatRaw), extensions);
  CFArrayRef jpeg2000 = QVImageFormatDescGetExtensionsByType(kQVImageFormatJPEG2000);
  ASSERT_NE(jpeg2000, nullptr);
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(jpeg2000, 0))), "j2k");
  EXPECT_EQ(QVImageFormatDescGetExtensionsByType(0), nullptr);
  EXPECT_EQ(QVImageFormatDescGetType(nullptr), 0) << "a missing descriptor answers 0";
  EXPECT_EQ(QVImageFormatDescGetDisplayName(nullptr), nullptr);
}

TEST(ImageFormatTable, ValidFileNames) {
  // A known extension is replaced and an unknown one is kept: "holiday.final.tif" loses ".tif",
  // while "holiday.final" keeps ".final" and gains one. The fallback to JPEG does not follow the
  // write list: HEIC and QVPhoto fall back although they are in it, and JPEG2000 keeps "jpf"
  // although it is not.
  struct Case {
    const char* name;
    QVImageFormatType type;
    const char* result;
    QVImageFormatType typeAfter;
  } cases[] = {
      {"holiday.final.tif", 2, "holiday.final.jpg", 2},
      {"holiday.final", 3, "holiday.final.tif", 3},
      {"holiday.final", 6, "holiday.final.jpf", 6},
      {"scan.CR2", 5, "scan.jpg", 2},
      {"a.psd", 7, "a.psb", 7},
      {"a", 12, "a.jls", 12},
      {"a.png", 10, "a.jpg", 2},
      {"a.heic", 11, "a.jpg", 2},
      {"a.tif", 0, "a.jpg", 2},
      {"a.dng", 9, "a.jpg", 2},
  };
  for (const Case& c : cases) {
    CFStringRef name = String(c.name);
    // The type is passed in and out, so each row needs its own copy. "scan.CR2" goes in as 5 and
    // comes back as 2, telling the caller which format the new name stands for.
    QVImageFormatType type = c.type;
    CFStringRef result = QVImageFormatCreateValidFileName(name, &type);
    EXPECT_EQ(Text(result), c.result) << c.name;
    EXPECT_EQ(type, c.typeAfter) << c.name;
    if (result) CFRelease(result);
    CFRelease(name);
  }
  QVImageFormatType type = 2;
  EXPECT_EQ(QVImageFormatCreateValidFileName(nullptr, &type), nullptr);
  CFURLRef url =
      CFURLCreateWithFileSystemPath(nullptr, CFSTR("/photos/2024/holiday.final.tif"), kCFURLPOSIXPathStyle, false);
  // Type 8 keeps its own extension, and only the last path component changes; the folder stays as
  // it was.
  type = 8;
  CFURLRef path = QVImageFormatCreateValidPath(url, &type);
  ASSERT_NE(path, nullptr);
  CFStringRef text = CFURLCopyFileSystemPath(path, kCFURLPOSIXPathStyle);
  EXPECT_EQ(Text(text), "/photos/2024/holiday.final.png");
  CFRelease(text);
  CFRelease(path);
  CFRelease(url);
}

TEST(ImageFormatTable, EveryThreadGetsTheOneTable) {
  // The vector has its full size before any thread starts, so each thread writes its own element
  // without a lock and nothing is reallocated. The results are read only after all the joins.
  std::vector<CFArrayRef> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = QVImageFormatGetAll(); });
  for (auto& t : threads) t.join();
  for (CFArrayRef table : seen) EXPECT_EQ(table, seen[0]);
  EXPECT_EQ(CFArrayGetCount(seen[0]), 11);
}

}  // namespace
