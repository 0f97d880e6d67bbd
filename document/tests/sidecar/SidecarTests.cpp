// XMP sidecars: which image a sidecar belongs to, when it may be deleted (pairs share one),
// reading and writing one, and every written row of the mapping table through a sidecar that
// exiftool and exempi read with the same values.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DocHandles.h"
#include "MetaData.h"
#include "QVFileMgr.h"
#include "QVMetaDataSidecar.h"
#include "QVUtilsString.h"
#include "XMPDoc.h"

namespace {
// Creates image files and sidecars in a temporary folder, calls the sidecar functions on them and
// checks result codes, file contents and metadata. The fixture makes the folder and wraps the file
// operations; OwnedPacket produces a sidecar that names the extension it belongs to, which decides
// many of the outcomes. The last test fills a metadata object from the mapping table, writes it
// once, and compares the file as seen by two command-line tools and by the library's own reader.
// This helper only turns CF strings into comparable text.
std::string U(CFStringRef s) { return QVUtilsCFStringToStdString(s); }

// Each test gets a folder of its own, so sidecars left by one test cannot be taken for neighbours
// by another.
class Sidecar : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, which is why it is given the string's
    // writable buffer. The folder name is valid only after that call.
    std::string pattern = ::testing::TempDir() + "sidecar_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fDir = pattern;
    setenv("ZELK_HOME", fDir.c_str(), 1);
  }
  void TearDown() override { std::system(("rm -rf '" + fDir + "'").c_str()); }

  std::string Path(const std::string& name) const { return fDir + "/" + name; }
  // The caller owns the URL and releases it.
  CFURLRef URL(const std::string& name) const {
    return QVFileMgrCreateFileSystemRepresentation(Path(name).c_str(), false);
  }
  // Replaces a file that already exists, which the tests use to swap a sidecar's contents between
  // two checks.
  void Put(const std::string& name, const std::string& contents = "x") const {
    std::ofstream(Path(name), std::ios::binary) << contents;
  }
  bool Exists(const std::string& name) const { return access(Path(name).c_str(), F_OK) == 0; }
  // A missing file reads as an empty string, so tests that need the difference ask Exists.
  std::string Contents(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Without a metadata object the answer can rest only on the sidecar file and the files next to
  // it.
  bool CanRemove(const std::string& image, MetaData* meta = nullptr) const {
    CFURLRef url = URL(image);
    bool allowed = QVMetaDataCanRemoveSidecarForImage(meta ? Ref(meta) : nullptr, url, CFSTR("xmp"));
    CFRelease(url);
    return allowed;
  }

  std::string fDir;
};

// The City property has no part in ownership. It is there so that a later test can tell whether
// existing properties survive a write.
std::string OwnedPacket(const char* owner) {
  return std::string(
             "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
             "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
             "xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/' photoshop:City='Bern' "
             "photoshop:SidecarForExtension='") +
         owner + "'/></rdf:RDF></x:xmpmeta>";
}

// The commands passed in redirect their error output, so a failed run shows its message in the
// assertion. The status is the one pclose returns, where 0 means the command exited with 0.
std::string Output(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  *status = pclose(pipe);
  return out;
}
}  // namespace

// A sidecar is matched by the name without its extension, so any other image with the same stem
// blocks its removal.
TEST_F(Sidecar, PairsShareTheirSidecar) {
  struct Case {
    std::vector<std::string> files;  // besides the sidecar
    std::string image;
    bool removable;
  } cases[] = {
      {{"IMG_0042.CR2", "IMG_0042.JPG"}, "IMG_0042.CR2", false},
      {{"IMG_0042.CR2", "IMG_0042.JPG"}, "IMG_0042.JPG", false},
      {{"IMG_0042.CR2"}, "IMG_0042.CR2", true},
      {{"IMG_0042.CR2", "IMG_0042.zelk", "IMG_0042.ZELKX"}, "IMG_0042.CR2", true},  // settings files do not count
      {{"IMG_0042.CR2", "img_0042.jpg"}, "IMG_0042.CR2", false},                    // names compared without case
      {{"IMG_0042.CR2", "IMG_0043.JPG"}, "IMG_0042.CR2", true},
      {{"photo", "photo.CR2"}, "photo", false},  // an image without an extension counts itself
      {{"photo"}, "photo", true},
  };
  for (const auto& c : cases) {
    // Empties the folder between cases. The asterisk stands outside the quotes so that the shell
    // expands it.
    std::system(("rm -rf '" + fDir + "'/*").c_str());
    for (const auto& f : c.files) Put(f);
    mkdir(Path("IMG_0042.JPG.d").c_str(), 0700);  // folders do not count
    // Cuts at the first dot. For "photo" there is no dot, find returns npos, and substr keeps the
    // whole name.
    std::string stem = c.image.substr(0, c.image.find('.'));
    // An empty sidecar names no owner, so only the neighbouring files decide.
    Put(stem + ".xmp", "");
    EXPECT_EQ(CanRemove(c.image), c.removable) << c.image << " among " << c.files.size();
  }
  // The pair case: the JPEG goes, then the raw file's sidecar may go.
  std::system(("rm -rf '" + fDir + "'/*").c_str());
  Put("IMG_0042.CR2");
  Put("IMG_0042.JPG");
  Put("IMG_0042.xmp", "");
  QVRef<MetaData> meta(new MetaData());
  CFURLRef raw = URL("IMG_0042.CR2");
  // Keeping the sidecar because the JPEG still needs it counts as success. A caller that wants to
  // know whether it was deleted has to look at the file.
  EXPECT_EQ(QVMetaDataRemoveXMPSidecarForImage(Ref(meta.get()), raw, 0), 0);
  EXPECT_TRUE(Exists("IMG_0042.xmp"));
  unlink(Path("IMG_0042.JPG").c_str());
  EXPECT_EQ(QVMetaDataRemoveXMPSidecarForImage(Ref(meta.get()), raw, 0), 0);
  EXPECT_FALSE(Exists("IMG_0042.xmp"));
  EXPECT_FALSE(CanRemove("IMG_0042.CR2"));  // no sidecar: nothing to remove
  // Flag value 1 is refused with 1005, even though there is no sidecar to remove.
  EXPECT_EQ(QVMetaDataRemoveXMPSidecarForImage(Ref(meta.get()), raw, 1), 1005);
  CFRelease(raw);
}

TEST_F(Sidecar, ASidecarOfAnotherExtensionStays) {
  Put("IMG_0042.JPG");
  Put("IMG_0042.xmp", OwnedPacket("cr2"));
  // The JPEG is the only image here, so it is the packet's "cr2" that refuses the removal.
  EXPECT_FALSE(CanRemove("IMG_0042.JPG"));  // by the file itself
  QVRef<MetaData> meta(new MetaData());
  // The file is emptied next, which leaves the "nef" in the metadata as the only reason to refuse.
  meta->GetModel()->SetValueString(kQVMetaDataNameSpacePhotoshop, CFSTR("SidecarForExtension"), CFSTR("nef"));
  Put("IMG_0042.xmp", "");
  EXPECT_FALSE(CanRemove("IMG_0042.JPG", meta.get()));  // by the metadata's field
  Put("IMG_0042.xmp", OwnedPacket("JPG"));
  EXPECT_TRUE(CanRemove("IMG_0042.JPG"));
}

TEST_F(Sidecar, ReadingBelongsToTheImage) {
  Put("IMG_0042.JPG");
  Put("IMG_0042.xmp", OwnedPacket("cr2"));
  QVRef<MetaData> meta(new MetaData());
  CFURLRef jpeg = URL("IMG_0042.JPG");
  // Starts as true so that the false expected below must have been set by the call.
  bool found = true;
  // A sidecar that belongs to another extension is reported as not found, with result 0 and the
  // metadata left untouched.
  EXPECT_EQ(QVMetaDataReadXMPSidecarForImage(Ref(meta.get()), jpeg, 0, &found), 0);
  EXPECT_FALSE(found);
  EXPECT_EQ(meta->GetModel()->GetCount(), 0u);
  EXPECT_EQ(meta->GetRawXMP(), nullptr);  // not this image's packet
  EXPECT_EQ(QVMetaDataReadXMPSidecarForImage(Ref(meta.get()), jpeg, 1, &found), 1005);
  CFRelease(jpeg);

  Put("IMG_0042.CR2");
  CFURLRef raw = URL("IMG_0042.CR2");
  // The image ends in "CR2" and the packet says "cr2", so the owner is matched without regard to
  // case.
  EXPECT_EQ(QVMetaDataReadXMPSidecarForImage(Ref(meta.get()), raw, 0, &found), 0);
  EXPECT_TRUE(found);
  EXPECT_NE(meta->GetRawXMP(), nullptr);
  // The returned string is owned by the test and may be null, hence the guarded release.
  CFStringRef owner = QVMetaDataGetSidecarForExtension(Ref(meta.get()));
  EXPECT_EQ(U(owner), "cr2");
  if (owner) CFRelease(owner);
  CFRelease(raw);

  struct Case {
    std::string name;
    int result;
  } files[] = {{"empty.xmp", 0}, {"missing.xmp", ENOENT}, {"big.xmp", 1025}, {"fifo.xmp", 1025}};
  Put("empty.xmp", "");
  // One byte above the limit, the smallest size that must be refused.
  Put("big.xmp", std::string(kQVMetaDataXMPMaxBytes + 1, ' '));
  // Opening a FIFO for reading normally blocks until a writer appears. The reader has to turn it
  // down without waiting, or this test would hang.
  ASSERT_EQ(mkfifo(Path("fifo.xmp").c_str(), 0600), 0);
  for (const auto& f : files) {
    QVRef<MetaData> m(new MetaData());
    CFURLRef url = URL(f.name);
    found = true;
    EXPECT_EQ(QVMetaDataReadXMPSidecar(Ref(m.get()), url, CFSTR("jpg"), 0, &found), f.result) << f.name;
    EXPECT_FALSE(found) << f.name;
    CFRelease(url);
  }
}

TEST_F(Sidecar, WritingOnlyWhatChanged) {
  QVRef<MetaData> meta(new MetaData());
  CFURLRef url = URL("IMG_0042.xmp");
  // The start value is not a possible file size, so the size check after the first successful
  // write cannot pass by accident.
  CFIndex bytes = -1;
  // Metadata without any properties gives 1030 and creates no file.
  EXPECT_EQ(QVMetaDataWriteXMPSidecar2(Ref(meta.get()), url, CFSTR("cr2"), 0, &bytes), 1030);
  EXPECT_FALSE(Exists("IMG_0042.xmp"));
  meta->SetTitle(CFSTR("Tïtle"));
  // The title is still set but no longer marked as changed. That gives 1030 again, so holding a
  // value is not enough to cause a write.
  meta->GetModel()->FindEntry(kQVMetaDataNameSpaceGlobal, CFSTR("Title"))->SetChanged(false);
  EXPECT_EQ(QVMetaDataWriteXMPSidecar2(Ref(meta.get()), url, CFSTR("cr2"), 0, &bytes), 1030);
  EXPECT_FALSE(Exists("IMG_0042.xmp"));

  meta->SetTitle(CFSTR("Tïtle"));
  ASSERT_EQ(QVMetaDataWriteXMPSidecar2(Ref(meta.get()), url, CFSTR("cr2"), 0, &bytes), 0);
  // The reported count is the size of the finished file in bytes.
  EXPECT_EQ(size_t(bytes), Contents("IMG_0042.xmp").size());
  // A rewrite keeps the file's mode.
  chmod(Path("IMG_0042.xmp").c_str(), 0640);
  meta->SetTitle(CFSTR("Second"));
  ASSERT_EQ(QVMetaDataWriteXMPSidecar2(Ref(meta.get()), url, CFSTR("cr2"), 0, &bytes), 0);
  struct stat info {};
  ASSERT_EQ(stat(Path("IMG_0042.xmp").c_str(), &info), 0);
  // The mask drops the file type bits and leaves only the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // The JPEG of the pair does not take the raw file's sidecar over.
  std::string before = Contents("IMG_0042.xmp");
  // The sidecar already names "cr2" as its owner, so writing for "jpg" is refused before the file
  // changes.
  EXPECT_EQ(QVMetaDataWriteXMPSidecar2(Ref(meta.get()), url, CFSTR("jpg"), 0, &bytes), 1025);
  EXPECT_EQ(Contents("IMG_0042.xmp"), before);
  // Without an image extension there is no owner to check.
  EXPECT_EQ(QVMetaDataWriteXMPSidecar(Ref(meta.get()), url, 0), 0);
  // This call refuses flag 2, so merging goes through QVMetaDataWriteXMPSidecar2, which also takes
  // the image extension.
  EXPECT_EQ(QVMetaDataWriteXMPSidecar(Ref(meta.get()), url, 2), 1005);

  // With flag 2 the sidecar on disk is the base: its other properties stay.
  Put("other.xmp", OwnedPacket("cr2"));
  CFURLRef other = URL("other.xmp");
  QVRef<MetaData> fresh(new MetaData());
  fresh->SetTitle(CFSTR("T"));
  // The fresh metadata holds only a title. Finding "Bern" in the result means that it came from
  // the file on disk.
  ASSERT_EQ(QVMetaDataWriteXMPSidecar2(Ref(fresh.get()), other, CFSTR("cr2"), kQVMetaDataSidecarMergeExisting, &bytes),
            0);
  EXPECT_NE(Contents("other.xmp").find("Bern"), std::string::npos);
  CFRelease(other);
  CFRelease(url);
}

// Every written row of the mapping table and both GPS texts, through a sidecar.
TEST_F(Sidecar, EveryWrittenRowRoundTripsAndOtherReadersAgree) {
  // Gives each written row a value derived from its row number, so a value that lands in the wrong
  // property shows up. Rows that share one XMP property need exceptions, both when the expected
  // texts are collected and when the entries are compared.
  QVRef<MetaData> meta(new MetaData());
  MetaDataModel* model = meta->GetModel();
  std::vector<std::string> texts;  // values other readers must show
  int written = 0;
  for (size_t i = 0; i < XmpDoc::sXmpMappingTableCount; ++i) {
    const auto& row = XmpDoc::sXmpMappingTable[i];
    if (row.direction == XmpDoc::kReadOnly) continue;
    ++written;
    // Row numbers here count from 1, while the table index starts at 0.
    int n = int(i) + 1;
    // The accented letter makes each text also check the encoding on its way through the file.
    CFStringRef text = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("v%d é"), n);
    if (row.isArray && row.kind == XmpDoc::kString) {
      // photoshop:Keywords is the XMP toolkit's alias of dc:subject: row 42 writes that
      // property again, as row 48 does row 43's.
      MetaDataEntry* list = model->CreateList(row.metaNameSpace, row.fieldName);
      list->AddListItem(text);
      CFStringRef second = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("w%d"), n);
      list->AddListItem(second);
      // Row 23's texts are left out because row 42 overwrites the same property later in the loop.
      if (n != 23) texts.push_back(U(second)), texts.push_back(U(text));
      CFRelease(second);
    } else if (row.kind == XmpDoc::kInt32) {
      // Row 10 therefore holds 110, the ISO value looked for in the exiftool output.
      model->SetValueInt32(row.metaNameSpace, row.fieldName, 100 + n);
    } else if (row.kind == XmpDoc::kRational) {
      // Row 9 becomes 9/7, which exempi shows as the fraction and exiftool as 1.28571.
      model->SetValueRational(row.metaNameSpace, row.fieldName, {n, 7});
    } else if (row.kind == XmpDoc::kDate) {
      // The modulo keeps the seconds valid for rows from 60 on. The offset of 330 minutes is
      // +05:30, so row 12 gives 05:06:12+05:30.
      QVDateComponents c{2021, 3, 4, 5, 6, n % 60, 0, 330, 1};
      QVDateRef date = nullptr;
      ASSERT_EQ(QVDateCreate(&c, &date), 0);
      model->SetValueDate(row.metaNameSpace, row.fieldName, date);
      QVDateRelease(date);
    } else {
      model->SetValueString(row.metaNameSpace, row.fieldName, text);
      if (n != 43) texts.push_back(U(text));  // the copyright URL (row 48) replaces it
    }
    CFRelease(text);
  }
  // Pins the number of written rows. Adding or removing one in the table means changing this
  // count, and inserting a row also shifts the fixed row numbers 23, 42, 43 and 48 used here.
  EXPECT_EQ(written, 68);
  // 45 degrees, 30 minutes and 30 seconds are stored in XMP as 45,30.5 with the letter N, and read
  // as 45.508333 in decimal degrees.
  meta->SetGPSLatitude({{45, 1}, {30, 1}, {30, 1}});
  meta->SetGPSLatitudeRef(CFSTR("N"));
  // 122 degrees and 15 minutes west is -122.25 as a decimal; the sign comes from the reference
  // letter.
  meta->SetGPSLongitude({{122, 1}, {15, 1}, {0, 1}});
  meta->SetGPSLongitudeRef(CFSTR("W"));

  CFURLRef url = URL("all.xmp");
  // The byte count is optional, and null is passed when it is not wanted.
  ASSERT_EQ(QVMetaDataWriteXMPSidecar2(Ref(meta.get()), url, CFSTR("cr2"), 0, nullptr), 0);

  int status = 0;
  // Option -X asks for XML and -n for plain numbers, so coordinates and rationals appear as
  // decimals.
  std::string exiftool = Output("exiftool -X -n '" + Path("all.xmp") + "' 2>&1", &status);
  ASSERT_EQ(status, 0) << "exiftool is in scripts/packages.txt: " << exiftool;
  std::string exempi = Output("exempi -X -x '" + Path("all.xmp") + "' 2>&1", &status);
  ASSERT_EQ(status, 0) << "exempi is in scripts/packages.txt: " << exempi;
  for (const auto& t : texts) {
    EXPECT_NE(exiftool.find(t), std::string::npos) << t;
    EXPECT_NE(exempi.find(t), std::string::npos) << t;
  }
  // exempi shows the stored XMP forms: minutes with a decimal fraction, unreduced rationals and
  // ISO dates. exiftool converts the same values, which is why the next list is spelled
  // differently.
  for (const char* value : {"45,30.500000N", "122,15.000000W", "9/7", "2021-03-04T05:06:12+05:30"})
    EXPECT_NE(exempi.find(value), std::string::npos) << value;
  for (const char* value : {"<XMP-exif:GPSLatitude>45.508333", "<XMP-exif:GPSLongitude>-122.25<",
                            "<XMP-exif:FNumber>1.28571", "<XMP-exif:ISO>110<", "2021:03:04 05:06:12+05:30"})
    EXPECT_NE(exiftool.find(value), std::string::npos) << value;

  // Reading it back gives the metadata again, rationals and ISO included.
  QVRef<MetaData> back(new MetaData());
  bool found = false;
  // Reads with "CR2" what was written for "cr2", which must count as the same owner.
  ASSERT_EQ(QVMetaDataReadXMPSidecar(Ref(back.get()), url, CFSTR("CR2"), 0, &found), 0);
  ASSERT_TRUE(found);
  MetaDataModel* got = back->GetModel();
  for (size_t i = 0; i < XmpDoc::sXmpMappingTableCount; ++i) {
    const auto& row = XmpDoc::sXmpMappingTable[i];
    // Only rows that work in both directions can be compared; rows that are written but not read
    // back are skipped.
    if (row.direction != XmpDoc::kReadWrite) continue;
    int n = int(i) + 1;
    MetaDataEntry* a = model->FindEntry(row.metaNameSpace, row.fieldName);
    MetaDataEntry* b = got->FindEntry(row.metaNameSpace, row.fieldName);
    ASSERT_NE(b, nullptr) << "row " << n;
    if (n == 43) {  // the web statement reads the copyright URL written last
      EXPECT_EQ(U(b->GetString()), "v48 é");
      continue;
    }
    // After reading back, dc:subject holds the keywords written by row 42, so the expected entry
    // is taken from the photoshop namespace.
    if (n == 23) a = model->FindEntry(kQVMetaDataNameSpacePhotoshop, row.fieldName);  // the keywords of row 42
    // Comparing the displayed text lets one check serve strings, lists, integers, rationals and
    // dates alike. Both copies are owned here and may be null.
    CFStringRef shownA = a->ShowCopy(2), shownB = b->ShowCopy(2);
    EXPECT_EQ(U(shownA), U(shownB)) << "row " << n;
    if (shownA) CFRelease(shownA);
    if (shownB) CFRelease(shownB);
  }
  _QVGPSCoordinate lon{};
  ASSERT_TRUE(back->GetGPSLongitude(&lon));
  // The degrees are positive because the direction is kept apart in the reference, checked next as
  // "W".
  EXPECT_EQ(lon.degrees.numerator, 122);
  CFStringRef ref = back->GetGPSLongitudeRefCopy();
  EXPECT_EQ(U(ref), "W");
  if (ref) CFRelease(ref);
  CFRelease(url);
}
