// The IPTC block: datasets read into fields with their character set, blocks written from
// fields keeping the datasets that are not mapped, IIM length limits, and exiv2's reading of
// the blocks written.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "IptcDoc.h"
#include "MetaDataNameSpaces.h"
#include "QVDate.h"
#include "QVUtilsString.h"

using namespace metans;

namespace {

using Bytes = std::vector<uint8_t>;

// Owns a CFString for as long as a test needs it and converts to CFStringRef, so it can be passed
// directly to the model. The text must be valid UTF-8: for other bytes the string is created as
// null, which CFRelease does not accept.
struct Str {
  explicit Str(const std::string& text)
      : ref(CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()),
                                    kCFStringEncodingUTF8, false)) {}
  ~Str() { CFRelease(ref); }
  operator CFStringRef() const { return ref; }
  CFStringRef ref;
};

// One IIM dataset: tag marker, record, number, big-endian length, data.
void Put(Bytes& block, int record, int number, const std::string& data) {
  // The length takes two bytes, high byte first: 1500 is written as 05 DC. Lengths from 32768 up
  // would set the high bit, which marks an extended length in IIM, so data must stay shorter than
  // that.
  block.insert(block.end(), {0x1C, uint8_t(record), uint8_t(number), uint8_t(data.size() >> 8), uint8_t(data.size())});
  block.insert(block.end(), data.begin(), data.end());
}
// The escape sequence ESC % G as the value of dataset 1:90 declares the texts of the block to be
// UTF-8.
const std::string kUTF8Marker = "\x1b%G";

// The datasets of a block as (record, number, data), in order.
struct DataSet {
  int record, number;
  std::string data;
  bool operator==(const DataSet& o) const { return record == o.record && number == o.number && data == o.data; }
};
// Reads a block independently of IptcDoc, so that the writer is not checked with its own reader.
// It ends at the first byte that is no tag marker, which is how the zero fill at the end of a
// block is passed over. Extended lengths are not handled; the blocks parsed here have none.
std::vector<DataSet> Parse(const Bytes& block) {
  std::vector<DataSet> sets;
  size_t i = 0;
  while (i + 5 <= block.size() && block[i] == 0x1C) {
    size_t size = size_t(block[i + 3]) << 8 | block[i + 4];
    // A dataset that claims more bytes than are left is dropped, so a truncated block shows up as
    // a missing dataset in the comparison.
    if (i + 5 + size > block.size()) break;
    sets.push_back(
        {block[i + 1], block[i + 2], std::string(block.begin() + long(i) + 5, block.begin() + long(i + 5 + size))});
    i += 5 + size;
  }
  return sets;
}

QVRef<MetaDataModel> NewModel() { return QVRef<MetaDataModel>(new MetaDataModel()); }

// Uses a new IptcDoc for each call, so nothing of an earlier block is carried over; only the model
// keeps what was read.
int Read(const Bytes& block, MetaDataModel* model) {
  QVRef<IptcDoc> doc(new IptcDoc());
  doc->SetModel(model);
  return doc->Read(block.data(), block.size());
}

// Writes the fields over the base block (none when empty).
Bytes Write(MetaDataModel* model, const Bytes& base = {}, bool changedOnly = false, int* outResult = nullptr) {
  QVRef<IptcDoc> doc(new IptcDoc());
  // The base block is read by the same IptcDoc that writes later, since that object is what
  // carries the base datasets over to Write. Its fields go into this scratch model, so they don't
  // mix with those the test has set.
  auto scratch = NewModel();
  if (!base.empty()) {
    doc->SetModel(scratch.get());
    EXPECT_EQ(doc->Read(base.data(), base.size()), 0);
  }
  // The model under test must replace the scratch model before Write, or the old fields would be
  // written back.
  doc->SetModel(model);
  CFDataRef data = nullptr;
  int result = doc->Write(&data, changedOnly);
  // A caller that passes outResult checks the result itself; for the others anything but 0 fails
  // the test here.
  if (outResult)
    *outResult = result;
  else
    EXPECT_EQ(result, 0);
  Bytes block;
  if (data) {
    // The bytes belong to the CFData, so they are copied before it is released.
    block.assign(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
    CFRelease(data);
  }
  return block;
}

std::string Text(MetaDataModel* model, QVMetaDataNameSpace ns, const char* field) {
  Str f(field);
  return QVUtilsCFStringToStdString(model->GetValueString(ns, f));
}

std::vector<std::string> List(MetaDataModel* model, QVMetaDataNameSpace ns, const char* field) {
  Str f(field);
  std::vector<std::string> items;
  // A field that is not in the model gives an empty list, because the loop condition tests the
  // entry first.
  MetaDataEntry* e = model->FindEntry(ns, f);
  for (CFIndex i = 0; e && i < e->GetListCount(); ++i)
    items.push_back(QVUtilsCFStringToStdString(e->GetListItem(i)->GetString()));
  return items;
}

void SetText(MetaDataModel* model, QVMetaDataNameSpace ns, const char* field, const std::string& value) {
  Str f(field), v(value);
  model->SetValueString(ns, f, v);
}

// A small JPEG with the block in a Photoshop APP13 resource, for exiv2 to read.
std::string JpegWithBlock(const Bytes& block) {
  static const char* kJpegHex =
      "ffd8ffe000104a46494600010100000100010000ffdb004300100b0c0e0c0a100e0d0e1211101318281a181616183123251d283a333d"
      "3c3933383740485c4e404457453738506d51575f626768673e4d71797064785c656763ffc0000b080008000801011100ffc4001f0000"
      "010501010101010100000000000000000102030405060708090a0bffc400b5100002010303020403050504040000017d010203000411"
      "05122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738393a434445"
      "464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5a6a7a8a9"
      "aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9faffda00080101"
      "00003f002bffd9";
  std::string jpeg;
  // Each pair of hex digits becomes one byte; the loop ends at the terminating zero.
  for (const char* p = kJpegHex; p[0] && p[1]; p += 2) jpeg += char(std::stoi(std::string(p, 2), nullptr, 16));
  // The resource header: signature, resource number 0x0404 for IPTC data and an empty name padded
  // to two bytes. The explicit length of 8 is needed because the string constructor would
  // otherwise stop at the first zero.
  std::string resource = std::string("8BIM\x04\x04\0\0", 8);
  uint32_t size = uint32_t(block.size());
  // The size is big-endian and counts the block alone, without the fill byte that may follow.
  resource += char(size >> 24), resource += char(size >> 16), resource += char(size >> 8), resource += char(size);
  resource.append(block.begin(), block.end());
  // Photoshop resources have an even length. The header and size take 12 bytes, so the fill byte
  // is added exactly when the block has an odd length.
  if (resource.size() % 2) resource += '\0';
  // 13 characters and the terminating zero, which is part of the identifier that readers look for.
  std::string payload = std::string("Photoshop 3.0\0", 14) + resource;
  std::string segment = "\xff\xed";
  // A JPEG segment's length counts its own two bytes but not the marker, hence the + 2. The
  // payload can therefore have at most 65533 bytes.
  segment += char((payload.size() + 2) >> 8), segment += char((payload.size() + 2) & 0xff);
  // The process number keeps test processes that run side by side apart. Within one process each
  // call writes the same path again, so a test must be done with the file before the next call.
  std::string path = ::testing::TempDir() + "iptc_" + std::to_string(getpid()) + ".jpg";
  // The segment goes directly behind the two bytes of the start marker. The stream is a temporary
  // that closes at the end of this statement, so the file is complete when its path is returned.
  std::ofstream(path, std::ios::binary) << jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
  return path;
}

// Collects standard output only; commands add 2>&1 so that error messages appear in a failed
// test's text as well. A command that can't be started gives an empty string.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 512> buffer;
  while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  pclose(pipe);
  return out;
}

// The shell returns a nonzero status when the program is not found, so this covers both a missing
// and a failing exiv2.
bool HaveExiv2() { return std::system("exiv2 --version >/dev/null 2>&1") == 0; }
}  // namespace

TEST(IptcDoc, ReadsTextsInTheBlocksCharacterSet) {
  struct Case {
    bool utf8Marker;
    std::string city;
    std::string expected;
  } cases[] = {
      {true, "Z\xc3\xbcrich", "Zürich"},
      {false, "Z\xfcrich", "Zürich"},       // no character set: Latin-1
      {false, "Z\xc3\xbcrich", "ZÃ¼rich"},  // the same UTF-8 bytes without the marker are Latin-1
  };
  for (const auto& c : cases) {
    Bytes block;
    // The first and third cases differ in this dataset alone: without it the bytes C3 BC are read
    // as the two characters Ã and ¼ instead of one ü.
    if (c.utf8Marker) Put(block, 1, 90, kUTF8Marker);
    Put(block, 2, 90, c.city);
    auto model = NewModel();
    EXPECT_EQ(Read(block, model.get()), 0);
    EXPECT_EQ(Text(model.get(), kIIM, "City"), c.expected);
  }
}

TEST(IptcDoc, ReadsListsDatesAndLongTexts) {
  Bytes block;
  Put(block, 1, 90, kUTF8Marker);
  for (const char* k : {"one", "two", "three"}) Put(block, 2, 25, k);
  // Date and time are two datasets but one field: 20210304 and 050607 are read together as 4 March
  // 2021, 05:06:07.
  Put(block, 2, 55, "20210304");
  Put(block, 2, 60, "050607+0200");
  Put(block, 2, 120, std::string(1500, 'c'));
  Put(block, 2, 5, "Title");
  auto model = NewModel();
  ASSERT_EQ(Read(block, model.get()), 0);
  EXPECT_EQ(List(model.get(), kIIM, "Keywords"), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(Text(model.get(), kIIM, "Description").size(), 1500u);  // read whole
  EXPECT_EQ(Text(model.get(), kQVMetaDataNameSpaceIPTC, "Title"), "Title");
  Str dateTime("DateTime");
  QVDateComponents c{};
  ASSERT_EQ(QVDateGetComponents(model->GetValueDate(kIIM, dateTime), &c), 0);
  EXPECT_EQ(c.year, 2021);
  EXPECT_EQ(c.day, 4);
  EXPECT_EQ(c.hour, 5);
  EXPECT_EQ(c.second, 7);
  EXPECT_FALSE(c.extraValueSet);  // the zone of 2:60 is not used

  // Without a 2:60 the date is still read, with the hour at 0.
  Bytes dateOnly;
  Put(dateOnly, 2, 55, "19991231");
  auto m2 = NewModel();
  ASSERT_EQ(Read(dateOnly, m2.get()), 0);
  ASSERT_EQ(QVDateGetComponents(m2->GetValueDate(kIIM, dateTime), &c), 0);
  EXPECT_EQ(c.year, 1999);
  EXPECT_EQ(c.hour, 0);
}

TEST(IptcDoc, RefusesWhatIsNoBlock) {
  QVRef<IptcDoc> doc(new IptcDoc());
  auto model = NewModel();
  doc->SetModel(model.get());
  // A null CFData is an error with its own result, while a block of zero bytes below is read
  // without error and simply holds no fields.
  EXPECT_EQ(doc->Read(nullptr), 1);
  Bytes empty;
  EXPECT_EQ(doc->Read(empty.data(), 0), 0);
  Bytes garbage = {0x1C, 2, 5, 0xFF, 0xFF, 'x'};  // a length beyond the block
  // No whole dataset comes before the bad length, so the block is refused and the model stays
  // empty. The cut block below has one good dataset first and is accepted.
  EXPECT_EQ(doc->Read(garbage.data(), garbage.size()), 1037);
  EXPECT_EQ(model->GetCount(), 0u);
  // A dataset whose (extended) length runs past the block is left out with what follows;
  // the whole datasets before it are read.
  Bytes cut = {0x1C, 2, 5, 0, 1, 'T', 0x1C, 2, 120, 0x80, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 'c'};
  // The second header's length is 80 04: the high bit marks an extended length and the 4 says how
  // many length bytes follow. They claim FFFFFFFF bytes where a single one is left.
  EXPECT_EQ(doc->Read(cut.data(), cut.size()), 0);
  EXPECT_EQ(Text(model.get(), kQVMetaDataNameSpaceIPTC, "Title"), "T");
  EXPECT_FALSE(model->EntryExist(kIIM, CFSTR("Description")));
}

TEST(IptcDoc, KeepsADigestOfTheBlockRead) {
  Bytes block;
  Put(block, 2, 5, "T");
  CFDataRef data = CFDataCreate(nullptr, block.data(), CFIndex(block.size()));
  QVRef<IptcDoc> doc(new IptcDoc());
  auto model = NewModel();
  doc->SetModel(model.get());
  // There is no digest until a block has been read.
  EXPECT_EQ(doc->GetMD5Copy(), nullptr);
  ASSERT_EQ(doc->Read(data), 0);
  // The digest is a copy that the caller releases; an MD5 has 16 bytes.
  CFDataRef digest = doc->GetMD5Copy();
  ASSERT_NE(digest, nullptr);
  EXPECT_EQ(CFDataGetLength(digest), 16);
  CFRelease(digest);
  CFRelease(data);
}

TEST(IptcDoc, WritesFieldsInTableOrderWithUTF8Declared) {
  auto model = NewModel();
  Str keywords("Keywords");
  MetaDataEntry* list = model->CreateList(kGlobal, keywords);
  // The empty item is there to be skipped: four items are added, but only three 2:25 datasets are
  // expected.
  for (const char* k : {"eins", "", "zwëi", "drei"}) {
    Str s(k);
    list->AddListItem(s);
  }
  SetText(model.get(), kGlobal, "City", "Zürich");
  Str dateTime("DateTime");
  QVDateComponents c{};
  c.year = 2021, c.month = 3, c.day = 4, c.hour = 5, c.minute = 6, c.second = 7;
  // This extra value must not show in the block: the time is expected as 050607+0000, with the
  // hour unchanged.
  c.extraValue = 60, c.extraValueSet = 1;
  QVDateRef date = nullptr;
  ASSERT_EQ(QVDateCreate(&c, &date), 0);
  model->SetValueDate(kGlobal, dateTime, date);
  QVDateRelease(date);

  auto sets = Parse(Write(model.get()));
  // The order is the writer's, neither that of the calls nor that of the dataset numbers: the
  // keywords were set first, yet 2:25 comes after 2:55 and 2:60.
  std::vector<DataSet> expected = {{1, 90, kUTF8Marker}, {2, 55, "20210304"}, {2, 60, "050607+0000"}, {2, 25, "eins"},
                                   {2, 25, "zwëi"},      {2, 25, "drei"},     {2, 90, "Zürich"}};
  EXPECT_EQ(sets, expected);
}

TEST(IptcDoc, BlockLengthIsPaddedToFourBytes) {
  auto model = NewModel();
  // 1:90 (8 bytes) + 2:5 with 24 bytes (29) = 37 bytes, handed out as 40.
  SetText(model.get(), kQVMetaDataNameSpaceIPTC, "Title", std::string(24, 't'));
  Bytes block = Write(model.get());
  ASSERT_EQ(block.size(), 40u);
  // The fill must be zeros, because a reader that looks for the next tag marker (0x1C) ends there.
  EXPECT_EQ(block[37], 0);
  EXPECT_EQ(block[38], 0);
  EXPECT_EQ(block[39], 0);
  // Changed-only with nothing changed: only the character set.
  Str title("Title");
  // With its changed flag cleared, the title is left out of a changed-only write, although it is
  // still in the model.
  model->FindEntry(kQVMetaDataNameSpaceIPTC, title)->SetChanged(false);
  auto sets = Parse(Write(model.get(), {}, true));
  EXPECT_EQ(sets, (std::vector<DataSet>{{1, 90, kUTF8Marker}}));
}

TEST(IptcDoc, LongTextsAreCutAtAWholeCharacter) {
  auto model = NewModel();
  // The limits are 2000 bytes for 2:120 and 32 for 2:90. A plain cut at 2000 would keep the first
  // byte of the two-byte é, so the whole character goes and 1999 bytes remain; in the same way the
  // city ends at 31 bytes.
  SetText(model.get(), kGlobal, "Description", std::string(1999, 'a') + "é");  // 2001 bytes
  SetText(model.get(), kGlobal, "City", std::string(31, 'c') + "ü");           // 33 bytes
  auto sets = Parse(Write(model.get()));
  ASSERT_EQ(sets.size(), 3u);
  // Index 0 is the character set dataset, so the texts begin at 1.
  EXPECT_EQ(sets[1].number, 120);
  EXPECT_EQ(sets[1].data, std::string(1999, 'a'));
  EXPECT_EQ(sets[2].number, 90);
  EXPECT_EQ(sets[2].data, std::string(31, 'c'));
}

TEST(IptcDoc, KeepsTheDatasetsItDoesNotMap) {
  // A Latin-1 block (no character set) with a category, supplemental categories and a title.
  Bytes base;
  // The explicit length is needed because the value starts with a zero byte.
  Put(base, 1, 0, std::string("\x00\x04", 2));
  Put(base, 2, 0, std::string("\x00\x04", 2));
  Put(base, 2, 5, "Old title");
  Put(base, 2, 15, "SPO");
  Put(base, 2, 20, "Z\xfcrich");
  Put(base, 2, 20, "Bern");
  Put(base, 2, 25, "gone");
  auto model = NewModel();
  SetText(model.get(), kQVMetaDataNameSpaceIPTC, "Title", "Nëw title");
  Str keywords("Keywords");
  // A list marked as changed but without items stands for keywords that were cleared. A
  // changed-only write must then drop the 2:25 of the base block instead of keeping it as
  // unchanged.
  model->CreateList(kGlobal, keywords)->SetChanged(true);  // cleared keywords
  model->FindEntry(kGlobal, keywords)->SetString(nullptr);
  Bytes block = Write(model.get(), base, true);
  auto sets = Parse(block);
  // The new block declares UTF-8 for all its texts, so the Latin-1 Zürich that is kept from the
  // base has to be converted too. 1:90 is put in front although the base had none, and the new
  // title takes the place of the old one.
  std::vector<DataSet> expected = {{1, 90, kUTF8Marker},
                                   {1, 0, std::string("\x00\x04", 2)},
                                   {2, 0, std::string("\x00\x04", 2)},
                                   {2, 5, "Nëw title"},
                                   {2, 15, "SPO"},
                                   {2, 20, "Zürich"},
                                   {2, 20, "Bern"}};
  EXPECT_EQ(sets, expected);

  ASSERT_TRUE(HaveExiv2()) << "exiv2 is in scripts/packages.txt";
  // Another program reads the same block, so an error shared by the writer and Parse would still
  // be noticed.
  std::string path = JpegWithBlock(block);
  std::string out = Output("exiv2 -pi '" + path + "' 2>&1");
  EXPECT_NE(out.find("Iptc.Application2.ObjectName"), std::string::npos) << out;
  EXPECT_NE(out.find("Nëw title"), std::string::npos) << out;
  EXPECT_NE(out.find("Iptc.Application2.Category"), std::string::npos) << out;
  EXPECT_NE(out.find("SPO"), std::string::npos) << out;
  EXPECT_NE(out.find("Zürich"), std::string::npos) << out;
  EXPECT_NE(out.find("Bern"), std::string::npos) << out;
  // The cleared keyword must not turn up anywhere in what exiv2 lists.
  EXPECT_EQ(out.find("gone"), std::string::npos) << out;
  unlink(path.c_str());
}

TEST(IptcDoc, ExivReadsAWrittenBlock) {
  // A missing exiv2 fails the test instead of skipping it.
  ASSERT_TRUE(HaveExiv2()) << "exiv2 is in scripts/packages.txt";
  auto model = NewModel();
  SetText(model.get(), kGlobal, "Description", "Caption with ünïcode");
  SetText(model.get(), kGlobal, "Copyright", "© 2021");
  Str artist("Artist"), a("A. Person");
  model->AddListValue(kGlobal, artist, a);
  std::string path = JpegWithBlock(Write(model.get()));
  std::string out = Output("exiv2 -pi '" + path + "' 2>&1");
  EXPECT_NE(out.find("Iptc.Envelope.CharacterSet"), std::string::npos) << out;
  EXPECT_NE(out.find("Caption with ünïcode"), std::string::npos) << out;
  EXPECT_NE(out.find("© 2021"), std::string::npos) << out;
  // The Artist field is written as dataset 2:80, which exiv2 lists as Byline.
  EXPECT_NE(out.find("Iptc.Application2.Byline"), std::string::npos) << out;
  unlink(path.c_str());
}
