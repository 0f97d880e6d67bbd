// The regression testers of the Help menu: the comparison of two renders; the raw tester's walk
// (breadth first, raws only, a line a photo with its measurements, the comparison with the file's
// own preview); the effects tester's pairs by base name (identical, one stop brighter, of another
// size, without a partner); their dialogs' Run button and a cancelled dialog.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QDialogButtonBox>

#include <gtest/gtest.h>

#include "BRTestEffectsController.h"
#include "BRTestEffectsDialog.h"
#include "BRTestRawController.h"
#include "BRTestRawDialog.h"
#include "CatalogueSuite.h"
#include "HMSelfTestRender.h"
#include "QVImageCompare.h"
#include "RawEngineTestSupport.h"

namespace {

// Flat pictures make the results easy to work out. Levels of 120 against 100 differ by 20 in each
// sample, so exposure is +20 (first minus second) and colour is 20 * log10(255 / 20) = 22.11.
// Identical pictures would give an infinite ratio, and 99 is reported in its place.
TEST(ImageCompare, TableOfPairs) {
  constexpr int kW = 8, kH = 4;
  std::vector<uint8_t> grey(kW * kH * 3, 100), brighter(kW * kH * 3, 120), rgba(kW * kH * 4, 100);
  const struct {
    const char* name;
    const std::vector<uint8_t>* first;
    // Bytes in a row of the first picture: 8 pixels take 24 bytes as RGB and 32 with alpha. The
    // second picture is the RGB grey in each case.
    int firstRow, firstLayout;
    float exposure, colour;
  } cases[] = {{"identical", &grey, kW * 3, QVImageCompare::kLayoutRGB, 0.0f, 99.0f},
               {"twenty levels brighter", &brighter, kW * 3, QVImageCompare::kLayoutRGB, 20.0f, 22.11f},
               {"the same with alpha", &rgba, kW * 4, QVImageCompare::kLayoutRGBA, 0.0f, 99.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QVImageCompare compare;
    ASSERT_TRUE(compare.setRGBSources(kW, kH, c.first->data(), c.firstRow, c.firstLayout, grey.data(), kW * 3,
                                      QVImageCompare::kLayoutRGB));
    ASSERT_TRUE(compare.compare());
    EXPECT_NEAR(compare.exposure(), c.exposure, 0.01);
    EXPECT_NEAR(compare.color(), c.colour, 0.01);
  }
  QVImageCompare refused;
  // No sources have been set yet, so there is nothing to compare.
  EXPECT_FALSE(refused.compare());
  // From here on each call spoils one argument: a width of 0, an unknown layout, a row of 16 bytes
  // where eight RGB pixels need 24, and a null picture.
  EXPECT_FALSE(refused.setRGBSources(0, kH, grey.data(), kW * 3, 2, grey.data(), kW * 3, 2));
  EXPECT_FALSE(refused.setRGBSources(kW, kH, grey.data(), kW * 3, 7, grey.data(), kW * 3, 2));
  EXPECT_FALSE(refused.setRGBSources(kW, kH, grey.data(), kW * 2, 2, grey.data(), kW * 3, 2));
  EXPECT_FALSE(refused.setRGBSources(kW, kH, nullptr, kW * 3, 2, grey.data(), kW * 3, 2));
}

// The catalogue is started for the suite, while each test gets a fresh temporary folder of its
// own.
class RegressionTesters : public apptest::CatalogueSuite {
 protected:
  static void SetUpTestSuite() {
    // This function hides the one of the base class, so the base has to be called by name or the
    // catalogue would not be started.
    apptest::CatalogueSuite::SetUpTestSuite();
    rawenginetest::UseRawEngineFiles();
  }
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(fDir.isValid());
  }
  QString Path(const QString& name) const { return fDir.path() + "/" + name; }
  void Dng(const QString& path) const {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_EQ(QProcess::execute("/usr/bin/python3", {DNG_FIXTURE_SCRIPT, "cfa", path, "--size", "160x120", "--fill",
                                                     "chart", "--preview-size", "160x120", "--preview", "developed:0"}),
              0);
  }
  // A gradient photo, times `gain` and of the given size.
  static void Jpeg(const QString& path, double gain = 1.0, const QString& size = "96x64") {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // The gradient value v becomes v * gain * 0.5 + 40, capped at 255. At gain 1 the range is 40
    // to 167; at gain 2 a value of 100 goes from 90 to 140 and the brightest would reach 295, so
    // it is cut to 255.
    ASSERT_EQ(QProcess::execute("/usr/bin/python3",
                                {"-c",
                                 "import sys; from PIL import Image; w, h = map(int, sys.argv[3].split('x')); "
                                 "g = float(sys.argv[2]); "
                                 "Image.linear_gradient('L').resize((w, h)).point(lambda v: min(255, int(v * g * 0.5 + 40)))"
                                 ".convert('RGB').save(sys.argv[1], quality=95)",
                                 path, QString::number(gain), size}),
              0);
  }
  static QStringList Lines(const QString& path) {
    QFile file(path);
    // An unreadable file gives no lines, and the final line break adds no empty one, so the tests
    // can count lines exactly.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }

  QTemporaryDir fDir;
};

TEST_F(RegressionTesters, TheRawTesterWalksBreadthFirstAndMeasuresEachRaw) {
  Dng(Path("raws/b-second.dng"));
  Dng(Path("raws/deeper/c-third.dng"));
  // The comma is there on purpose: the results are comma separated, and the name is expected back
  // as "a first.dng" so that it can't shift the columns after it.
  Dng(Path("raws/a,first.dng"));
  Jpeg(Path("raws/plain.jpg"));
  QFile text(Path("raws/notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("notes");
  // Closed before the run so that its bytes are on disk when the walk meets it.
  text.close();
  // Kept beside "raws" and not inside it, otherwise the first run's results would add to the files
  // seen by the second.
  ASSERT_TRUE(QDir().mkpath(Path("results")));
  // The order matters: the second run finds the first run's results under the same name and has to
  // move on to " 2".
  for (const bool discover : {false, true}) {
    SCOPED_TRACE(discover ? "discovering first" : "at once");
    BRTestRawController tester;
    const BRTestRawController::Parameters parameters{Path("raws"), Path("results"), "rawtest_010127_120000.csv",
                                                     discover, true};
    ASSERT_EQ(tester.run(parameters, nullptr), 0);
    EXPECT_EQ(tester.photosTested(), 3);
    // Three raws, plain.jpg and notes.txt are seen, but only the raws are tested; the two folders
    // are "raws" and "raws/deeper".
    EXPECT_EQ(tester.filesSeen(), 5);
    EXPECT_EQ(tester.foldersTested(), 2);
    // -1 means that no count was made beforehand, which differs from having counted 0.
    EXPECT_EQ(tester.discoveredRawPhotos(), discover ? 3 : -1);
    // The second run's file beside the first's.
    EXPECT_EQ(QFileInfo(tester.resultsFilePath()).fileName(),
              discover ? "rawtest_010127_120000 2.csv" : "rawtest_010127_120000.csv");
    const QStringList lines = Lines(tester.resultsFilePath());
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], BRTestRawController::kHeader);
    // Both raws of the upper folder come by name before the one in "deeper".
    const QStringList names{"a first.dng", "b-second.dng", "c-third.dng"};
    for (int i = 1; i < 4; ++i) {
      const QStringList values = lines[i].split(',');
      ASSERT_EQ(values.size(), 13) << lines[i].toStdString();  // twelve values and the trailing comma
      EXPECT_EQ(values[12], "");
      EXPECT_EQ(values[1], names[i - 1]);
      EXPECT_EQ(values[2], "0") << lines[i].toStdString();
      EXPECT_EQ(values[3], "0");       // no serial number in the file, status 0
      EXPECT_EQ(values[8], "160x120");  // the developed size
      // -1 marks a comparison that was not made, so any other value shows that the file's preview
      // was found and used.
      EXPECT_NE(values[10], "-1");
      EXPECT_GT(values[11].toDouble(), 10.0) << "the render and the camera's preview agree: " << lines[i].toStdString();
    }
  }
}

TEST_F(RegressionTesters, WithoutImageComparisonTheComparisonColumnsReadMinusOne) {
  Dng(Path("raws/one.dng"));
  BRTestRawController tester;
  // Source and results are the same folder here, and the report still has one photo line below its
  // header.
  ASSERT_EQ(tester.run({Path("raws"), Path("raws"), "rawtest_x.csv", false, false}, nullptr), 0);
  const QStringList lines = Lines(tester.resultsFilePath());
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].endsWith(",-1,-1,")) << lines[1].toStdString();
  // A source folder that isn't there ends the run with its own code.
  EXPECT_EQ(tester.run({Path("nowhere"), Path("raws"), "rawtest_y.csv", false, false}, nullptr), 1005);
}

// The four control photos lead: a has an identical partner, b a brighter one, c one of another
// size and d none. Each gets a row, so there are five lines with the header.
TEST_F(RegressionTesters, TheEffectsTesterComparesPairsByBaseName) {
  Jpeg(Path("control/a.jpg"));
  Jpeg(Path("control/b.jpg"));
  Jpeg(Path("control/c.jpg"));
  Jpeg(Path("control/d.jpg"));
  ASSERT_TRUE(QDir().mkpath(Path("test")));
  // A copy of the file, not a second encoding, makes the pixels identical. QFile::copy creates no
  // folders, hence the mkpath before it.
  ASSERT_TRUE(QFile::copy(Path("control/a.jpg"), Path("test/a.jpg")));
  Jpeg(Path("test/b.jpg"), 2.0);  // a stop brighter
  Jpeg(Path("test/c.jpg"), 1.0, "64x64");
  ASSERT_TRUE(QDir().mkpath(Path("out")));
  BRTestEffectsController tester;
  ASSERT_EQ(tester.run({Path("control"), Path("test"), Path("out"), "QVEffectsTest.040127.12.00.00.csv"}, nullptr), 0);
  EXPECT_EQ(tester.photosFound(), 4);
  // c counts as tested although its sizes differ, while d, without a partner, is only found.
  EXPECT_EQ(tester.photosTested(), 3);
  const QStringList lines = Lines(tester.resultsFilePath());
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], "Folder,Name,Status,expComp,colorComp");
  // Rows are looked up by name, so the test doesn't depend on the order in which the pairs are
  // written.
  QHash<QString, QStringList> rows;
  for (int i = 1; i < lines.size(); ++i) {
    const QStringList values = lines[i].split(',');
    // One more than the header's five names: a row splits into six parts.
    ASSERT_EQ(values.size(), 6) << lines[i].toStdString();
    rows.insert(values[1], values);
  }
  EXPECT_EQ(rows["a.jpg"][2], "0");
  EXPECT_EQ(rows["a.jpg"][3], "0");
  // The same ceiling that ImageCompare expects for identical pictures.
  EXPECT_EQ(rows["a.jpg"][4], "99");
  EXPECT_EQ(rows["b.jpg"][2], "0");
  // The doubled gain adds about v / 2 to each pixel before the cap, far more than 15 levels on
  // average, and a difference that large brings the colour value well below 40.
  EXPECT_GT(rows["b.jpg"][3].toDouble(), 15.0) << lines.join('\n').toStdString();
  EXPECT_LT(rows["b.jpg"][4].toDouble(), 40.0);
  EXPECT_EQ(rows["c.jpg"][2], "1005");  // another size
  EXPECT_EQ(rows["d.jpg"][2], "1005");  // no test photo of that name
  // A missing control folder has another code here than a missing source folder has in the raw
  // tester.
  EXPECT_EQ(tester.run({Path("none"), Path("test"), Path("out"), "x.csv"}, nullptr), 1034);
}

TEST_F(RegressionTesters, TheDialogsRunOnlyWithEveryFolderAndACancelWritesNothing) {
  ASSERT_TRUE(QDir().mkpath(Path("pick")));
  // Stands in for the folder dialog, which would wait for a person. The chooser is shared by all
  // dialogs and its lambda refers to this test, so it has to be taken back before the test ends.
  HMSelfTestRender::setFolderChooserForTesting([&](QWidget*, const QString&) { return Path("pick"); });
  BRTestRawDialog raw;
  raw.setResultsFileName("rawtest_1.csv");
  QPushButton* run = raw.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
  EXPECT_EQ(run->text(), "Run Tests");
  EXPECT_FALSE(run->isEnabled());
  // One folder of two is not enough; the button follows each choice and opens with the last one
  // missing.
  raw.onChooseSourcePathClicked();
  EXPECT_FALSE(run->isEnabled());
  raw.onChooseResultsPathClicked();
  EXPECT_TRUE(run->isEnabled());
  // The chosen folder joined with the file name set above.
  EXPECT_EQ(raw.resultsPath(), Path("pick/rawtest_1.csv"));
  EXPECT_TRUE(raw.getDoImageCompare());
  EXPECT_FALSE(raw.getDiscoverWorkFirst());

  BRTestEffectsDialog effects;
  QPushButton* test = effects.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
  EXPECT_EQ(test->text(), "Test Effects");
  effects.onChooseControlPathClicked();
  effects.onChooseTestPathClicked();
  // Two of the three folders are chosen, so the button is still off.
  EXPECT_FALSE(test->isEnabled());
  effects.onChooseResultsPathClicked();
  EXPECT_TRUE(test->isEnabled());
  HMSelfTestRender::setFolderChooserForTesting(nullptr);

  // An answer of false stands for Cancel, so runTests() returns without showing a dialog; 1007 is
  // the code both controllers give for it.
  BRTestRawController::setDialogAnswerForTesting([](BRTestRawDialog&) { return false; });
  BRTestEffectsController::setDialogAnswerForTesting([](BRTestEffectsDialog&) { return false; });
  EXPECT_EQ(BRTestRawController().runTests(), 1007);
  EXPECT_EQ(BRTestEffectsController().runTests(), 1007);
  // The answers are static and would otherwise cancel the dialogs of later tests in this process.
  BRTestRawController::setDialogAnswerForTesting(nullptr);
  BRTestEffectsController::setDialogAnswerForTesting(nullptr);
  // Neither picking the folder nor showing a results path in it may create a file there.
  EXPECT_TRUE(QDir(Path("pick")).isEmpty());
}

}  // namespace
