// Photo settings: the stream block byte for byte, reading it back, short and hostile
// lengths, records without version or data, and copies that share their blob.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DocTestLog.h"
#include "QVDocRawData.h"

namespace {

// Builds photo settings through the public calls, writes them to a big-endian memory stream and
// checks the bytes, then feeds intact or damaged bytes to the reader. NewSettings supplies a
// record with a fixed date, Written turns a record into bytes, and ReadBack loads bytes into an
// existing record, so a test can combine them into a round trip or patch the bytes in between. The
// helpers open each stream before they set its byte order and use it. Settings returned by
// NewSettings belong to the test, which releases them.
QVDateRef NewDate() {
  QVDateComponents c{};
  c.year = 2024;
  c.month = 3;
  c.day = 5;
  c.hour = 9;
  QVDateRef date = nullptr;
  EXPECT_EQ(QVDateCreate(&c, &date), 0);
  return date;
}

// A null blob leaves the data unset, while a null version is still passed to the setter. The local
// data and date references are released right after being handed over, so the record has to keep
// its own. The blob is measured with strlen and therefore ends at its first zero byte.
QVDocPhotoSettingsRef NewSettings(CFStringRef version, const char* blob) {
  QVDocPhotoSettingsRef s = QVDocPhotoSettingsCreate();
  QVDocPhotoSettingsSetVersion(s, version);
  if (blob) {
    CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(blob), static_cast<CFIndex>(strlen(blob)));
    QVDocPhotoSettingsSetData(s, data);
    CFRelease(data);
  }
  QVDateRef date = NewDate();
  QVDocPhotoSettingSetModificationDate(s, date);
  QVDateRelease(date);
  return s;
}

// The bytes written for the settings through a big-endian memory stream.
std::vector<uint8_t> Written(QVDocPhotoSettingsRef s, int* outErr = nullptr) {
  QVStreamRef stream = QVStreamCreateForData(nullptr);
  QVStreamOpen(stream);
  QVStreamSetByteOrder(stream, kQVStreamByteOrderBigEndian);
  int err = QVDocPhotoSettingsWrite(s, stream);
  if (outErr) *outErr = err;
  CFDataRef data = QVStreamGetData(stream);
  // The bytes are copied out before the stream is released, because the data is only borrowed from
  // it.
  std::vector<uint8_t> bytes(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
  QVStreamRelease(stream);
  return bytes;
}

int ReadBack(QVDocPhotoSettingsRef into, const std::vector<uint8_t>& bytes) {
  CFDataRef data = CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
  QVStreamRef stream = QVStreamCreateForData(data);
  QVStreamOpen(stream);
  QVStreamSetByteOrder(stream, kQVStreamByteOrderBigEndian);
  int err = QVDocPhotoSettingsRead(into, stream);
  QVStreamRelease(stream);
  CFRelease(data);
  return err;
}

// There is no bounds check, so tests assert the block size first. Each high byte is widened before
// its shift; the bytes 00 00 07 E8 give 2024.
uint32_t BE32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

TEST(PhotoSettings, BlockLayout) {
  QVDocPhotoSettingsRef s = NewSettings(CFSTR("v2"), "abc");
  std::vector<uint8_t> b = Written(s);
  QVDocPhotoSettingsRelease(s);
  // For "v2" the date starts at 10, after a 2-byte format, a 4-byte count and two UTF-16 units.
  // The date takes 36 bytes, which puts the 8-byte data length at 46 and the whole block at 57
  // bytes.
  const size_t dateAt = 2 + 4 + 2 * 2, lengthAt = dateAt + 36;
  ASSERT_EQ(b.size(), lengthAt + 8 + 3);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(BE32(b, 2), 2u);
  EXPECT_EQ(b[7], 'v');
  EXPECT_EQ(b[9], '2');
  EXPECT_EQ(BE32(b, dateAt), 1u) << "the date record starts with its format";
  EXPECT_EQ(BE32(b, dateAt + 4), 2024u);
  // The data length is 64 bits wide: the high half is 0 and the low half holds the 3 bytes of
  // "abc".
  EXPECT_EQ(BE32(b, lengthAt), 0u);
  EXPECT_EQ(BE32(b, lengthAt + 4), 3u);
  EXPECT_EQ(std::string(b.end() - 3, b.end()), "abc");
}

TEST(PhotoSettings, ReadBackGivesTheSameFields) {
  QVDocPhotoSettingsRef s = NewSettings(CFSTR("1.4"), "{\"exposure\":0.5}");
  std::vector<uint8_t> bytes = Written(s);
  QVDocPhotoSettingsRef back = QVDocPhotoSettingsCreate();
  ASSERT_EQ(ReadBack(back, bytes), 0);
  EXPECT_TRUE(CFEqual(QVDocPhotoSettingsGetVersion(back), CFSTR("1.4")));
  EXPECT_TRUE(CFEqual(QVDocPhotoSettingsGetData(back), QVDocPhotoSettingsGetData(s)));
  QVDateComponents c{};
  ASSERT_EQ(QVDateGetComponents(QVDocPhotoSettingsGetModificationDate(back), &c), 0);
  EXPECT_EQ(c.year, 2024);
  EXPECT_EQ(c.day, 5);
  QVDocPhotoSettingsRelease(back);
  QVDocPhotoSettingsRelease(s);
}

TEST(PhotoSettings, MissingVersionOrDataWriteZeroCounts) {
  QVDocPhotoSettingsRef s = NewSettings(nullptr, nullptr);
  // Starting from -1 shows that the 0 checked below was really reported by the write.
  int err = -1;
  std::vector<uint8_t> b = Written(s, &err);
  EXPECT_EQ(err, 0);
  ASSERT_EQ(b.size(), 2u + 4 + 36 + 8);
  EXPECT_EQ(BE32(b, 2), 0u);
  // The block now ends with the 8-byte length, so its last four bytes are that length's low half.
  EXPECT_EQ(BE32(b, b.size() - 4), 0u);
  QVDocPhotoSettingsSetVersion(s, CFSTR(""));
  EXPECT_EQ(Written(s).size(), 2u + 4 + 36 + 8) << "an empty version writes count 0 and no units";
  QVDocPhotoSettingsRef back = QVDocPhotoSettingsCreate();
  EXPECT_EQ(ReadBack(back, b), 0);
  // Data that was unset when written comes back as an empty data object, not as null.
  EXPECT_EQ(CFDataGetLength(QVDocPhotoSettingsGetData(back)), 0);
  QVDocPhotoSettingsRelease(back);
  QVDocPhotoSettingsRelease(s);
}

TEST(PhotoSettings, MissingDateFailsTheWrite) {
  // Created directly, because NewSettings would set a date.
  QVDocPhotoSettingsRef s = QVDocPhotoSettingsCreate();
  DocLogCapture log;
  int err = 0;
  Written(s, &err);
  EXPECT_EQ(err, 1005);
  EXPECT_GE(log.Events(1005), 1);
  QVDocPhotoSettingsRelease(s);
}

TEST(PhotoSettings, BadLengthsFailBeforeAllocatingAndKeepVersionAndData) {
  QVDocPhotoSettingsRef source = NewSettings(CFSTR("new"), "payload");
  std::vector<uint8_t> good = Written(source);
  QVDocPhotoSettingsRelease(source);
  // The block ends with the 8-byte length and the 7 bytes of "payload". Its size is 63, so the
  // length field starts at 48.
  const size_t lengthAt = good.size() - 7 - 8;
  struct Case {
    const char* what;
    uint64_t length;
  } table[] = {{"one byte too many", 8}, {"huge", 0x00FFFFFFFFFFFFFFull}, {"negative", 0xFFFFFFFFFFFFFFFFull}};
  for (const Case& c : table) {
    std::vector<uint8_t> bytes = good;
    // Overwrites the length with the most significant byte first: i = 0 shifts by 56 and i = 7 by
    // 0.
    for (int i = 0; i < 8; ++i) bytes[lengthAt + i] = static_cast<uint8_t>(c.length >> (56 - 8 * i));
    QVDocPhotoSettingsRef into = NewSettings(CFSTR("old"), "kept");
    QVDateRef before = QVDocPhotoSettingsGetModificationDate(into);
    CFDataRef data = QVDocPhotoSettingsGetData(into);
    EXPECT_EQ(ReadBack(into, bytes), 1006) << c.what;
    EXPECT_TRUE(CFEqual(QVDocPhotoSettingsGetVersion(into), CFSTR("old"))) << c.what;
    // Compares the pointers, so the old data object itself must still be in place, not an equal
    // copy.
    EXPECT_EQ(QVDocPhotoSettingsGetData(into), data) << c.what;
    EXPECT_NE(QVDocPhotoSettingsGetModificationDate(into), before) << "the date is already replaced";
    QVDocPhotoSettingsRelease(into);
  }
  // A block cut inside the version string or the date fails too.
  for (size_t cut : {size_t{1}, size_t{7}, size_t{20}}) {
    QVDocPhotoSettingsRef into = QVDocPhotoSettingsCreate();
    // The source has the version "new", so its string fills bytes 6 to 11 and the date bytes 12 to
    // 47. Cuts at 7 and 20 fall inside those, and a cut at 1 splits the leading 16-bit format.
    EXPECT_NE(ReadBack(into, std::vector<uint8_t>(good.begin(), good.begin() + cut)), 0) << cut;
    EXPECT_EQ(QVDocPhotoSettingsGetVersion(into), nullptr);
    QVDocPhotoSettingsRelease(into);
  }
}

TEST(PhotoSettings, CopySharesTheBlob) {
  QVDocPhotoSettingsRef s = NewSettings(CFSTR("v"), "blob");
  for (bool shallow : {true, false}) {
    QVDocPhotoSettingsRef copy = nullptr;
    ASSERT_EQ(QVDocPhotoSettingsCreateCopy(s, shallow, &copy), 0);
    // Pointer equality for both values of shallow: even the copy that is not shallow refers to the
    // same data and date objects.
    EXPECT_EQ(QVDocPhotoSettingsGetData(copy), QVDocPhotoSettingsGetData(s));
    EXPECT_EQ(QVDocPhotoSettingsGetModificationDate(copy), QVDocPhotoSettingsGetModificationDate(s));
    QVDocPhotoSettingsRelease(copy);
  }
  QVDocPhotoSettingsRelease(s);
}

}  // namespace
