// The command-line raw self-test: each kind of file's entry (a raw read three ways, a JPEG, a
// truncated raw, a text file named as a raw, an empty file), a folder tree's report in name order
// without hidden files or links, a report that never replaces a file, and the exit codes.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include "HMRawImageTester.h"
#include "HMSelfTestReportFile.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "RawEngineTestSupport.h"
#include "UnprivilegedSupport.h"
#include "ZelkTestSupport.h"

namespace {

// Each test gets its own temporary home, so reports and raws of one test can't turn up in
// another's folder walk. The helpers return void because the fatal assertions they use need a
// function without a result.
class RawImageTester : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rawenginetest::UseRawEngineFiles(); }
  void SetUp() override { ASSERT_TRUE(QDir().mkpath(fFolder)); }

  QString Path(const QString& name) const { return fFolder + "/" + name; }
  // A raw of the fixture script: a CFA chart of the given camera.
  void Dng(const QString& path, const QString& kind = "cfa") const {
    // The parent is made first so that a test may name a file in a subfolder, such as
    // "b/Second.dng", without preparing that folder.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // The embedded preview is developed from the same chart at the same 160x120, which is what
    // gives the histogram comparison two pictures that should agree. A script that can't be
    // started gives -2 and a crashed one -1, so both fail the comparison with 0.
    ASSERT_EQ(QProcess::execute("/usr/bin/python3", {DNG_FIXTURE_SCRIPT, kind, path, "--size", "160x120", "--fill",
                                                     "chart", "--make", "Zelkon", "--model", "Z Test",
                                                     "--preview-size", "160x120", "--preview", "developed:0"}),
              0);
  }
  static void Write(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A file that can't be opened reads like an empty one; a test that has to tell the two apart
  // needs a further check.
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static void Jpeg(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_EQ(QProcess::execute("/usr/bin/python3",
                                {"-c",
                                 "import sys; from PIL import Image; "
                                 "Image.linear_gradient('L').resize((96, 64)).convert('RGB').save(sys.argv[1], quality=90)",
                                 path}),
              0);
  }

  // Must stay above fFolder: members are initialized in the order of their declaration, and
  // fFolder asks fHome for its path.
  zelktest::TempHome fHome{"zelk-rawtest"};
  QString fFolder = QString::fromStdString(fHome.File("raws"));
};

TEST_F(RawImageTester, EachKindOfFileGetsItsEntry) {
  Dng(Path("chart.dng"));
  Dng(Path("linear.dng"), "linear");
  Jpeg(Path("plain.jpg"));
  const QByteArray raw = Read(Path("chart.dng"));
  // Only the copy is cut: a 30000 byte raw would leave its first 10000 bytes here, while chart.dng
  // stays whole for its own row of the table.
  Write(Path("truncated.dng"), raw.left(raw.size() / 3));
  Write(Path("notes.CR2"), "this is not a raw photo\n");
  Write(Path("empty.dng"), "");

  // "compared" goes with "decodes" but not the other way round: plain.jpg opens both ways and
  // still has no preview to compare.
  const struct {
    const char* name;
    bool decodes;   // both codes 0 and a document both ways
    bool compared;  // a picture both ways, so the histograms
    bool camera;    // "Make" and "Model" as the fixture wrote them
  } cases[] = {{"chart.dng", true, true, true},
               {"linear.dng", true, true, true},
               {"plain.jpg", true, true, false},
               {"truncated.dng", false, false, false},
               {"notes.CR2", false, false, false},
               {"empty.dng", false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject entry = HMRawImageTester::testFile(Path(c.name));
    EXPECT_EQ(entry.value("Filename").toString(), c.name);
    // Checked for failed files too, since the reads below fall back on a default and could not
    // tell a missing key from a plain value.
    for (const char* key : {"Error_Code_Full_run", "Error_Code_Fifty_pct", "Metadata_available", "Image_reference_valid"})
      EXPECT_TRUE(entry.contains(key)) << key;
    if (c.decodes) {
      // The default is picked to fail: a missing code reads as -1 here and as 0 in the check for
      // an error below, so neither branch passes on an absent value.
      EXPECT_EQ(entry.value("Error_Code_Full_run").toInt(-1), 0);
      EXPECT_EQ(entry.value("Error_Code_Fifty_pct").toInt(-1), 0);
      EXPECT_TRUE(entry.value("Metadata_available").toBool());
      EXPECT_TRUE(entry.value("Image_reference_valid").toBool());
      // For plain.jpg this accepts both a false value and no key at all, as toBool() gives false
      // for either.
      EXPECT_EQ(entry.value("Preview_valid").toBool(), c.compared);
    } else {
      EXPECT_NE(entry.value("Error_Code_Full_run").toInt(0), 0);
      EXPECT_FALSE(entry.value("Image_reference_valid").toBool());
      // A file that failed to decode must not carry the key even as false; false is kept for a
      // comparison that could not be made.
      EXPECT_FALSE(entry.contains("Preview_valid"));
    }
    // The three channels come and go together. Presence is tested first because a missing value
    // would read as 0.0 and fall inside the range.
    for (const char* key : {"Histogram_value_Red", "Histogram_value_Green", "Histogram_value_Blue"}) {
      EXPECT_EQ(entry.contains(key), c.compared) << key;
      if (c.compared) {
        // A correlation lies between -1 and 1; the small allowance above 1 takes up rounding, so
        // 1.0000000005 passes.
        EXPECT_GE(entry.value(key).toDouble(), -1.0) << key;
        EXPECT_LE(entry.value(key).toDouble(), 1.0 + 1e-9) << key;
      }
    }
    // A file that has metadata but is not marked "camera", such as plain.jpg, takes neither
    // branch: its "Make" and "Model" are left open.
    if (c.camera) {
      EXPECT_EQ(entry.value("Make").toString(), "Zelkon");
      EXPECT_EQ(entry.value("Model").toString(), "Z Test");
    } else if (!entry.value("Metadata_available").toBool()) {
      EXPECT_FALSE(entry.contains("Make"));
      EXPECT_FALSE(entry.contains("Model"));
    }
  }
}

// A picture compared with itself correlates fully; a raw's preview developed as a camera would
// and its full decode agree closely.
TEST_F(RawImageTester, TheSameDistributionCorrelatesFully) {
  Jpeg(Path("plain.jpg"));
  CFURLRef url = QVFileMgrCreateFileSystemRepresentation(QFile::encodeName(Path("plain.jpg")).constData(), false);
  QVDocRef doc = nullptr;
  ASSERT_EQ(QVImageFormatCreateDocFromFile(url, nullptr, nullptr, &doc), 0);
  QJsonObject self;
  // One document on both sides gives each channel two identical histograms, so the result has to
  // be 1 up to floating-point rounding.
  HMRawImageTester::compareHistograms(doc, doc, self);
  EXPECT_TRUE(self.value("Preview_valid").toBool());
  for (const char* key : {"Histogram_value_Red", "Histogram_value_Green", "Histogram_value_Blue"})
    EXPECT_DOUBLE_EQ(self.value(key).toDouble(), 1.0) << key;
  QJsonObject none;
  HMRawImageTester::compareHistograms(doc, nullptr, none);
  // The whole object is compared, so a histogram value added without a second document would fail
  // as well.
  EXPECT_EQ(none, QJsonObject({{"Preview_valid", false}}));
  QVDocRelease(doc);
  CFRelease(url);

  Dng(Path("chart.dng"));
  const QJsonObject raw = HMRawImageTester::testFile(Path("chart.dng"));
  // Two different developments of one chart are compared here, so only a clear agreement is asked
  // for. A missing value reads as 0 and fails; the entry is printed to show why.
  EXPECT_GT(raw.value("Histogram_value_Green").toDouble(), 0.5) << QJsonDocument(raw).toJson().toStdString();
}

TEST_F(RawImageTester, AFolderTreeGivesOneReportInNameOrder) {
  // The names tell sort orders apart. Sorting bare file names would put C-notes.txt ahead of
  // first.jpg, and so would a case-sensitive sort of the paths, where "C" comes before "a".
  // Expected is a/first.jpg, b/Second.dng, C-notes.txt.
  Dng(Path("b/Second.dng"));
  Jpeg(Path("a/first.jpg"));
  Write(Path("C-notes.txt"), "text");
  Write(Path(".hidden.dng"), "hidden");
  // The link points at a photo of the same tree, so a walk that followed it would list that photo
  // twice.
  ASSERT_EQ(::symlink(QFile::encodeName(Path("a/first.jpg")).constData(), QFile::encodeName(Path("link.jpg")).constData()),
            0);
  HMRawImageTester tester(fFolder, true);
  ASSERT_EQ(tester.parseRawFilesAndReport(), HMRawImageTester::kExitDone);
  const QStringList reports = QDir(fFolder).entryList({"RAW_TEST_*.json"});
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(tester.reportPath(), Path(reports.first()));
  EXPECT_TRUE(reports.first().contains(QRegularExpression("^RAW_TEST_\\d\\d-\\d\\d-\\d{4}_\\d{6}\\.json$")))
      << reports.first().toStdString();
  const QByteArray text = Read(tester.reportPath());
  const QJsonArray entries = QJsonDocument::fromJson(text).array();
  QStringList names;
  for (const QJsonValue& entry : entries) names << entry.toObject().value("Filename").toString();
  // Three names and no fourth: the report lies in the folder it describes but has no entry for
  // itself.
  EXPECT_EQ(names.join(",").toStdString(), "first.jpg,Second.dng,C-notes.txt");
  // Indented with four blanks, the members of an entry in key order.
  EXPECT_TRUE(text.contains("\n        \"Error_Code_Fifty_pct\": ")) << text.left(300).toStdString();
  // Relies on the check before it, as indexOf() gives -1 for a missing key and would then count as
  // earlier.
  EXPECT_LT(text.indexOf("\"Error_Code_Fifty_pct\""), text.indexOf("\"Filename\""));
}

// The report's name taken by a file or a link: both stay as they were, the report goes to " 2".
TEST_F(RawImageTester, AReportNeverReplacesAFile) {
  Jpeg(Path("plain.jpg"));
  // Built before the names are occupied, because the stem comes from this object and has to be the
  // one the run will use.
  HMRawImageTester tester(fFolder, true);
  const QString taken = Path(tester.reportStem() + ".json");
  Write(taken, "kept");
  const QString pointed = QString::fromStdString(fHome.File("pointed.txt"));
  Write(pointed, "pointed");
  // The link leads out of the folder, so writing through it would change pointed.txt unnoticed by
  // a look at the folder alone.
  ASSERT_EQ(::symlink(QFile::encodeName(pointed).constData(),
                      QFile::encodeName(Path(tester.reportStem() + " 2.json")).constData()),
            0);
  ASSERT_EQ(tester.parseRawFilesAndReport(), HMRawImageTester::kExitDone);
  // The plain name is a file and " 2" is a link, so the first free number is 3.
  EXPECT_EQ(tester.reportPath(), Path(tester.reportStem() + " 3.json"));
  EXPECT_EQ(Read(taken), "kept");
  EXPECT_EQ(Read(pointed), "pointed");
  // The photo and the file at the report's name, which is a file below the folder like any other.
  EXPECT_EQ(QJsonDocument::fromJson(Read(tester.reportPath())).array().size(), 2);
  // Nothing left beside the reports.
  EXPECT_TRUE(QDir(fFolder).entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression("^\\.")).isEmpty());
}

TEST_F(RawImageTester, ExitCodes) {
  HMRawImageTester missing(Path("nowhere"), true);
  EXPECT_EQ(missing.parseRawFilesAndReport(), HMRawImageTester::kExitNoFolder);
  // A wrong folder is reported, not created.
  EXPECT_FALSE(QFileInfo::exists(Path("nowhere")));

  // A folder without files is a success: the report is written and holds an empty array.
  HMRawImageTester empty(fFolder, true);
  ASSERT_EQ(empty.parseRawFilesAndReport(), HMRawImageTester::kExitDone);
  EXPECT_EQ(QJsonDocument::fromJson(Read(empty.reportPath())).array().size(), 0);

  const QString locked = Path("locked");
  ASSERT_TRUE(QDir().mkpath(locked));
  // Mode 0555 lets the folder be listed but not written to, so the run gets past the folder check
  // and fails at the report.
  ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
  // Root is not bound by the mode bits, so the remaining checks would mean nothing there.
  if (!apptest::ReadOnlyFolderRefuses(locked)) GTEST_SKIP() << "this process writes into a 0555 folder (root)";
  HMRawImageTester readOnly(locked, true);
  EXPECT_EQ(readOnly.parseRawFilesAndReport(), HMRawImageTester::kExitReportNotWritten);
  // Hidden entries are included, so a partly written temporary file would show up too.
  EXPECT_TRUE(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// The first candidate bears no number, later ones put a blank and the number before the extension,
// and an empty extension adds no dot.
TEST(SelfTestReportFile, CandidateNames) {
  EXPECT_EQ(HMSelfTestReportFile::candidateName("rawtest_1", "csv", 1), "rawtest_1.csv");
  EXPECT_EQ(HMSelfTestReportFile::candidateName("rawtest_1", "csv", 2), "rawtest_1 2.csv");
  EXPECT_EQ(HMSelfTestReportFile::candidateName("plain", "", 3), "plain 3");
}

}  // namespace
