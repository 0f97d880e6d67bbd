// The brush file reader over files of the four layouts written by the fixtures' generator: each
// brush's size, depth, name and every sample; then damaged and hostile bytes: a cut file, counts
// and lengths past the end, sides over the limit, a packed row that overruns its row.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

#include "KTZBrushFile.h"

namespace {

// Checks the brush reader against generated files, against copies of them with a few bytes changed
// or cut off, and against small files built in memory. The generator runs once for the suite and
// writes into a temporary folder that the tests share. The tests using those files first assert
// sWritten, so a failed generator shows as such and not as a row of wrong brushes. The last test
// builds its own bytes and does not need the generator.
class BrushFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sDir = new QTemporaryDir();
    // ZELK_SOURCE_DIR has to be a string literal from the build, as it is joined to its neighbours
    // at compile time.
    const std::string command =
        "/usr/bin/python3 " ZELK_SOURCE_DIR "/tests/fixtures/brushgen.py " + sDir->path().toStdString() + " >/dev/null";
    sWritten = std::system(command.c_str()) == 0;
  }
  // Deleting the QTemporaryDir also removes the generated files.
  static void TearDownTestSuite() {
    delete sDir;
    sDir = nullptr;
  }
  static QByteArray Bytes(const char* name) {
    QFile file(sDir->filePath(QLatin1String(name)));
    // A file that cannot be opened gives empty bytes, which the reader answers with 1005, so the
    // test still fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static int Read(const QByteArray& bytes, std::vector<KTZBrush>& brushes, std::string* why = nullptr) {
    return KTZBrushFile::read(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), brushes, why);
  }
  static inline QTemporaryDir* sDir = nullptr;
  static inline bool sWritten = false;
};

// The generator's sample at (x, y) of the brush made with seed.
int Expected(int x, int y, int seed) { return (x * 37 + y * 11 + seed) & 255; }

TEST_F(BrushFile, EveryLayoutGivesItsBrushesSampleForSample) {
  ASSERT_TRUE(sWritten);
  // index is the brush's place in the list read from its file; seed has to be the one the
  // generator used for that brush.
  const struct {
    const char* file;
    int index;
    int width, height, depth, seed;
    std::u16string name;
  } rows[] = {
      {"v1.abr", 0, 5, 4, 8, 0, u""},
      {"v2.abr", 0, 6, 3, 8, 1, u"Soft Round"},
      {"v2.abr", 1, 8, 4, 8, 2, u"$$$/Brushes/Name=Soft Edge.01"},
      {"v2.abr", 2, 3, 2, 16, 3, u"Deep"},
      {"v6.abr", 0, 7, 5, 8, 4, u"Chalk"},
      {"v6.abr", 1, 4, 4, 8, 5, u"Spray"},
      {"v10.abr", 0, 9, 2, 8, 6, u"Leaf"},
  };
  const std::pair<const char*, size_t> counts[] = {{"v1.abr", 1}, {"v2.abr", 3}, {"v6.abr", 2}, {"v10.abr", 1}};
  for (const auto& [file, count] : counts) {
    std::vector<KTZBrush> brushes;
    EXPECT_EQ(Read(Bytes(file), brushes), 0) << file;
    EXPECT_EQ(brushes.size(), count) << file << ": a computed brush has no samples";
  }
  for (const auto& row : rows) {
    std::vector<KTZBrush> brushes;
    ASSERT_EQ(Read(Bytes(row.file), brushes), 0) << row.file;
    ASSERT_LT(size_t(row.index), brushes.size()) << row.file;
    const KTZBrush& brush = brushes[size_t(row.index)];
    EXPECT_EQ(brush.width, row.width) << row.file << " " << row.index;
    EXPECT_EQ(brush.height, row.height) << row.file << " " << row.index;
    EXPECT_EQ(brush.depth, row.depth) << row.file << " " << row.index;
    EXPECT_TRUE(brush.name == row.name) << row.file << " " << row.index;
    const int bytesPerSample = row.depth / 8;
    // An assertion, not an expectation: the loop below indexes samples by these sides and would
    // run past a shorter vector.
    ASSERT_EQ(brush.samples.size(), size_t(row.width * row.height * bytesPerSample));
    // Mismatches are counted and reported once per brush, not once per sample.
    int wrong = 0;
    for (int y = 0; y < row.height; ++y)
      for (int x = 0; x < row.width; ++x) {
        // In the 3 x 2 brush of depth 16, sample (2, 1) starts at byte (1 * 3 + 2) * 2 = 10, the
        // last pair of 12 bytes.
        const size_t at = size_t((y * row.width + x) * bytesPerSample);
        const int value = bytesPerSample == 1 ? brush.samples[at] : (brush.samples[at] << 8 | brush.samples[at + 1]);
        // Times 257 repeats the byte in both halves: sample (2, 1) with seed 3 is 74 + 11 + 3 = 88
        // (0x58), and 88 * 257 = 22616 (0x5858).
        const int expected = bytesPerSample == 1 ? Expected(x, y, row.seed) : Expected(x, y, row.seed) * 257;
        if (value != expected) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << row.file << " " << row.index;
  }
}

TEST_F(BrushFile, DamagedAndHostileBytesAreRefusedOrCutShort) {
  ASSERT_TRUE(sWritten);
  const QByteArray v2 = Bytes("v2.abr");
  const QByteArray v6 = Bytes("v6.abr");
  // Works on a copy and replaces as many bytes as it puts in, so the size and all other offsets
  // stay as they were.
  auto patched = [](QByteArray bytes, int at, const QByteArray& with) { return bytes.replace(at, with.size(), with); };
  // Damage to a version 2 header is refused with 1005, but a damaged record only ends the list:
  // the brushes before it are kept and the result is 0. Cutting 40 bytes off v2.abr thus leaves
  // two of its three brushes. The version 6 rows are all refused. Byte strings holding zeros are
  // given with their length, since a plain literal would end at the first zero.
  const struct {
    const char* what;
    QByteArray bytes;
    int result;
    int brushes;
  } rows[] = {
      {"empty", QByteArray(), 1005, 0},
      {"an unknown version", patched(v2, 0, QByteArray("\x00\x05", 2)), 1005, 0},
      {"a count over the limit", patched(v2, 2, QByteArray("\x7f\xff", 2)), 1005, 0},
      {"a negative count", patched(v2, 2, QByteArray("\xff\xff", 2)), 1005, 0},
      {"the first record's length past the end", patched(v2, 6, QByteArray("\x7f\xff\xff\xff", 4)), 0, 0},
      {"cut inside the last brush", v2.left(v2.size() - 40), 0, 2},
      {"an unknown sub-version", patched(v6, 2, QByteArray("\x00\x07", 2)), 1005, 0},
      {"no sample section", patched(v6, 8, QByteArray("xxxx", 4)), 1005, 0},
      {"the sample section's length past the end", patched(v6, 12, QByteArray("\x7f\xff\xff\xff", 4)), 1005, 0},
      {"cut inside the samples", v6.left(400), 1005, 0},
  };
  for (const auto& row : rows) {
    std::vector<KTZBrush> brushes;
    std::string why;
    EXPECT_EQ(Read(row.bytes, brushes, &why), row.result) << row.what;
    EXPECT_EQ(int(brushes.size()), row.brushes) << row.what;
    if (row.result != 0) EXPECT_FALSE(why.empty()) << row.what;
  }
}

// The file header is good in every row, so the reader returns 0 throughout and a bad brush shows
// only as an empty list.
TEST_F(BrushFile, SidesAndPackedRowsAreHeldToTheirBounds) {
  // A version 2 file of one brush: misc, spacing, a name of no characters, antialiasing, the
  // short bounds, then the bounds, depth and compression given, then the given samples.
  auto file = [](int32_t bottom, int32_t right, int16_t depth, uint8_t compression, const QByteArray& data) {
    QByteArray body;
    // Appends the low bytes of v, highest first: be(25, 2) gives 0x00 0x19.
    auto be = [&body](uint32_t v, int bytes) {
      for (int i = bytes - 1; i >= 0; --i) body.append(char((v >> (8 * i)) & 0xff));
    };
    be(0, 4), be(25, 2), be(0, 4), be(1, 1), be(0, 4), be(0, 4);
    // Top and left are zero, so bottom is the height and right the width. The fields before the
    // data take 38 bytes.
    be(0, 4), be(0, 4), be(uint32_t(bottom), 4), be(uint32_t(right), 4), be(uint16_t(depth), 2), be(compression, 1);
    body += data;
    // Version 2, one brush, record type 2; the record's length follows.
    QByteArray out("\x00\x02\x00\x01\x00\x02", 6);
    // Taken from the finished body, so the record's length is right in every row and cannot be why
    // a brush is dropped.
    for (int i = 3; i >= 0; --i) out.append(char((uint32_t(body.size()) >> (8 * i)) & 0xff));
    return out + body;
  };
  // Refused rows are otherwise complete, so that one cause is tested at a time: the 9000 wide
  // brush has all 9000 samples, and depth 32 has its 2 * 4 bytes. A packed row starts with a
  // two-byte length, then PackBits runs. For a width of 2, 0xfd repeats the next byte four times
  // and overruns, 0x00 copies a single byte and falls short, and the length 0x4000 claims 16384
  // bytes where two remain.
  const struct {
    const char* what;
    QByteArray bytes;
    size_t brushes;
  } rows[] = {
      {"a 2 x 1 raw brush", file(1, 2, 8, 0, QByteArray("\x10\x20", 2)), 1},
      {"a 2 x 1 packed brush", file(1, 2, 8, 1, QByteArray("\x00\x02\xff\x30", 4)), 1},
      {"a side over the limit", file(1, 9000, 8, 0, QByteArray(9000, 'x')), 0},
      {"no width", file(1, 0, 8, 0, QByteArray()), 0},
      {"negative bounds", file(-4, 2, 8, 0, QByteArray(8, 'x')), 0},
      {"a depth of 32", file(1, 2, 32, 0, QByteArray(8, 'x')), 0},
      {"an unknown compression", file(1, 2, 8, 2, QByteArray(2, 'x')), 0},
      {"a packed row longer than its row", file(1, 2, 8, 1, QByteArray("\x00\x02\xfd\x30", 4)), 0},
      {"a packed row shorter than its row", file(1, 2, 8, 1, QByteArray("\x00\x02\x00\x30", 4)), 0},
      {"row lengths past the end", file(1, 2, 8, 1, QByteArray("\x40\x00\xff\x30", 4)), 0},
      {"samples cut short", file(2, 2, 8, 0, QByteArray(3, 'x')), 0},
  };
  for (const auto& row : rows) {
    std::vector<KTZBrush> brushes;
    EXPECT_EQ(Read(row.bytes, brushes), 0) << row.what;
    EXPECT_EQ(brushes.size(), row.brushes) << row.what;
  }
  std::vector<KTZBrush> packed;
  // Refers to the packed brush by its place in the table, so that row has to stay second. Its 0xff
  // is a run of two, which makes 0x30 fill both samples.
  ASSERT_EQ(Read(rows[1].bytes, packed), 0);
  ASSERT_EQ(packed.size(), 1u);
  EXPECT_EQ(packed[0].samples, std::vector<uint8_t>({0x30, 0x30}));
}

}  // namespace
