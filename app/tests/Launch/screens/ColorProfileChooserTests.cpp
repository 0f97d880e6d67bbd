// Colour profiles of screens and dialogs: the screen profile's name without a window-system
// profile, filling and searching a chooser, and importing a profile through its import entry
// (cancel, an invalid file, a good one, a sync hand-over that fails).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>

#include <fstream>
#include <string>
#include <vector>

#include "HMChooser.h"
#include "HMHostConfig.h"
#include "HMScreenProfile.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVColorProfile.h"
#include "QVDevivIzuvara.h"
#include "QVFileMgr.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVStandInResults.h"
#include "ScreenProfileSupport.h"
#include "WidgetTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

namespace {

QString gChosenProfileFile;
int gChooserCalls = 0;
QString gChooserCaption;
QString gChooserFilter;

// Returns at once, so no dialog opens and no test waits for a user. Each call also checks that the
// import asks for no particular start folder.
QString AnswerChooser(QWidget*, const QString& caption, const QString& folder, const QString& filter) {
  ++gChooserCalls;
  gChooserCaption = caption;
  gChooserFilter = filter;
  EXPECT_TRUE(folder.isEmpty());
  return gChosenProfileFile;
}

std::string WriteBytes(const std::string& name, const QByteArray& bytes) {
  const std::string path = widgettest::HomePath() + "/" + name;
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the file
  // is complete before its path is handed on. A file of the same name is overwritten.
  std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
  return path;
}

// Installs a profile as the user's own, as an import from a chooser would.
void InstallProfile(const char* description, cmsProfileClassSignature cls) {
  const std::string path = WriteBytes(std::string(description) + ".icc", screentest::MakeProfile(description, cls));
  QVQtCF::Ref<CFURLRef> url(QVFileMgrCreateFileSystemRepresentation(path.c_str(), false));
  // ASSERT_EQ returns from the function it stands in, which is why this helper returns void. On
  // failure it leaves the helper, not the calling test.
  ASSERT_EQ(QVColorProfileImportUserColorProfile(url.get(), nullptr), 0) << description;
}

QString SRGBName() { return QVQtCF::toQString(kQVColorProfileDisplayNameSRGB); }

class ColorProfileChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come first, because the next step looks up the product by this instance's product key.
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    // The profile folders of the edition's product, in the test's home.
    ASSERT_EQ(QVColorProfileInitialize(QVProductGetProduct(HMHostConfig::sharedInstance()->productKey(), nullptr)), 0);
    HMUtils::initializeStrings();
    HMChooser::setFunctions({&AnswerChooser, nullptr, nullptr});
    gChosenProfileFile.clear();
    gChooserCalls = 0;
    // The responder answers each message box with "OK" and keeps its record, so tests can check
    // what was shown. It captures the fixture, so TearDown has to replace it before the fixture is
    // destroyed.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      fBoxes.push_back(record);
      return QStringLiteral("OK");
    });
  }
  // Undoes state that outlives the fixture object. It also runs after a fatal assertion has left a
  // test early, so a forced result or an enabled sync does not reach the next test.
  void TearDown() override {
    HMChooser::resetFunctions();
    ZarvoMessageBox::setResponder({});
    QVStandInResults::clear();
    QVDevivIzuvara::sharedInstance()->setEnabledForTesting(false);
  }

  // A dialog's chooser: sRGB, "Wide", "Previous", the import entry.
  void FillChooser(QComboBox& chooser) {
    // Gives the fixed positions the tests count on: sRGB 0, "Wide" 1, "Previous" 2 and the import
    // entry 3. Profile entries carry their name as item data too; the import entry has none.
    for (const QString& name : {SRGBName(), QString("Wide"), QString("Previous")}) chooser.addItem(name, name);
    chooser.addItem(HMUtils::kImportColorProfileMenuItemText);
  }
  QStringList Texts(const QComboBox& chooser) {
    QStringList texts;
    for (int i = 0; i < chooser.count(); ++i) texts << chooser.itemText(i);
    return texts;
  }

  std::vector<ZarvoMessageBoxRecord> fBoxes;
};

TEST_F(ColorProfileChooser, AScreenWithoutAProfileIsSRGB) {
  QWidget window;
  // A start value that is no profile name, so a call that returns 0 without writing the name still
  // fails the comparison.
  QString name = "untouched";
  EXPECT_EQ(HMUtils::GetWidgetColorProfileName(&window, name), 0);
  EXPECT_EQ(name, SRGBName());
  QVColorProfileRef profile = nullptr;
  ASSERT_EQ(HMUtils::GetWidgetColorProfile(&window, profile), 0);
  ASSERT_NE(profile, nullptr);
  QVQtCF::Ref<CFStringRef> profileName(QVColorProfileGetDisplayNameCopy(profile));
  EXPECT_EQ(QVQtCF::toQString(profileName.get()), SRGBName());
  QVColorProfileRelease(profile);

  // Taken before the hand-over so the two states can be compared. The comparison goes by bytes, as
  // the two reads may return different objects, and the test releases both.
  CFDataRef before = nullptr;
  ASSERT_EQ(QVColorProfileGetMonitorICC(&before), 0);
  EXPECT_EQ(HMScreenProfile::handScreenProfileToCore(&window), 0);
  CFDataRef after = nullptr;
  ASSERT_EQ(QVColorProfileGetMonitorICC(&after), 0);
  EXPECT_EQ(QVQtCF::toByteArray(after), QVQtCF::toByteArray(before)) << "the core keeps its display profile";
  CFRelease(before);
  CFRelease(after);
}

TEST_F(ColorProfileChooser, FillingListsProfilesByNameAndSelectsTheCurrentOne) {
  InstallProfile("Vintrel Test Display", cmsSigDisplayClass);
  InstallProfile("Vintrel Test Printer", cmsSigOutputClass);
  InstallProfile("Vintrel Test Scanner", cmsSigInputClass);
  // The standard profiles, ProPhoto (2.2) among them, were written to the shared folder.
  const QString proPhotoName = QVQtCF::toQString(kQVColorProfileDisplayNameProPhoto22);

  struct Case {
    bool displayOnly;
    QString current;
    QString selectedData;  // empty: the first entry
  };
  // The first row shows that the current name is matched without regard to case. In the second the
  // printer profile is filtered out by displayOnly, so nothing matches and the selection stays at
  // 0. The third passes the profile's own name although the entry shows another text.
  const Case cases[] = {
      {false, "vintrel test PRINTER", "Vintrel Test Printer"},
      {true, "Vintrel Test Printer", ""},
      {true, proPhotoName, proPhotoName},
      {false, "No Such Profile", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current.toStdString());
    QComboBox chooser;
    // The first item added to an empty combo box becomes current, so index 0 is already selected
    // before filling. A name that is not found is expected to leave it there.
    chooser.addItem("Already there", "Already there");
    ASSERT_EQ(HMUtils::fillColorProfilePopup(&chooser, c.current, c.displayOnly), 0);
    QStringList data;
    for (int i = 0; i < chooser.count(); ++i) {
      data << chooser.itemData(i).toString();
      EXPECT_TRUE(chooser.itemIcon(i).isNull());
      // This one profile is shown under a different text while its item data keeps the profile
      // name. For other entries text and data are equal.
      const QString want = data.last() == proPhotoName ? "Camera Calibration Space" : data.last();
      EXPECT_EQ(chooser.itemText(i), want);
    }
    EXPECT_EQ(data.first(), "Already there") << "entries are appended";
    EXPECT_TRUE(data.contains("Vintrel Test Display"));
    EXPECT_EQ(data.contains("Vintrel Test Printer"), !c.displayOnly);
    EXPECT_EQ(data.contains("Vintrel Test Scanner"), !c.displayOnly);
    EXPECT_TRUE(data.contains(proPhotoName));
    // The list holds one item per entry in order, so its index is the chooser's index. If a name
    // is listed more than once, the last entry is the one expected.
    EXPECT_EQ(chooser.currentIndex(), c.selectedData.isEmpty() ? 0 : data.lastIndexOf(c.selectedData));
  }
}

TEST_F(ColorProfileChooser, FindingGoesByShownTextThenTheWorkingSpace) {
  QComboBox chooser;
  FillChooser(chooser);
  struct Case {
    QString name;
    int index;
  };
  // Unlike filling, this search respects case: "wide" does not find "Wide" at 1 and falls back to
  // sRGB at 0, as do an empty and an unknown name.
  const Case cases[] = {{"Wide", 1}, {"wide", 0}, {"", 0}, {"Missing", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(HMUtils::findColorProfileInMenu(&chooser, c.name), c.index) << c.name.toStdString();
  // Without an sRGB entry the answer is -1, not 0, which shows that the fallback looks for the
  // working space and does not simply take the first entry.
  QComboBox withoutWorking;
  withoutWorking.addItem("Wide", "Wide");
  EXPECT_EQ(HMUtils::findColorProfileInMenu(&withoutWorking, "Missing"), -1);
}

TEST_F(ColorProfileChooser, ACancelledImportReselectsThePreviousOrWorkingProfile) {
  struct Case {
    QString previous;
    int selected;
  };
  const Case cases[] = {{"Previous", 2}, {"", 0}};
  for (const Case& c : cases) {
    QComboBox chooser;
    FillChooser(chooser);
    // Puts the chooser in the state after a user picked the import entry. It comes before the spy
    // is made, so this change is not counted.
    chooser.setCurrentIndex(3);
    QSignalSpy changes(&chooser, &QComboBox::currentIndexChanged);
    HMUtils::checkForColorProfileImport(nullptr, &chooser, HMUtils::kImportColorProfileMenuItemText, c.previous);
    EXPECT_EQ(chooser.count(), 4);
    EXPECT_EQ(chooser.currentIndex(), c.selected);
    EXPECT_EQ(changes.count(), 0) << "the dialog's own handlers do not run again";
  }
  // One dialog for each of the two cases, which also proves that the cancel came from the dialog's
  // empty answer.
  EXPECT_EQ(gChooserCalls, 2);
  EXPECT_EQ(gChooserCaption, HMUtils::kImportColorProfileMenuItemText);
  EXPECT_EQ(gChooserFilter, "Color Profiles (*.icc *.icm)");
  EXPECT_TRUE(fBoxes.empty());

  QComboBox chooser;
  FillChooser(chooser);
  // "Wide" is not the import entry's text, so the call must return without asking for a file and
  // the count stays at 2.
  HMUtils::checkForColorProfileImport(nullptr, &chooser, "Wide", "Previous");
  EXPECT_EQ(gChooserCalls, 2) << "another entry imports nothing";
}

TEST_F(ColorProfileChooser, ImportingAddsTheProfileBeforeTheImportEntrysNeighbour) {
  // The file name differs from the description inside the profile, so the checks below show that
  // the entry is named after the description.
  gChosenProfileFile = QString::fromStdString(WriteBytes("wide.icc", screentest::MakeProfile("Vintrel Imported")));
  QComboBox chooser;
  FillChooser(chooser);
  QSignalSpy changes(&chooser, &QComboBox::currentIndexChanged);
  HMUtils::checkForColorProfileImport(nullptr, &chooser, HMUtils::kImportColorProfileMenuItemText, "Previous");
  // With four entries before the import, the new one goes in at 2, pushing "Previous" to 3 and the
  // import entry to 4.
  EXPECT_EQ(Texts(chooser), (QStringList{SRGBName(), "Wide", "Vintrel Imported", "Previous",
                                         HMUtils::kImportColorProfileMenuItemText}));
  EXPECT_EQ(chooser.itemData(2).toString(), "Vintrel Imported");
  EXPECT_EQ(chooser.currentIndex(), 2);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_TRUE(fBoxes.empty()) << (fBoxes.empty() ? "" : fBoxes[0].text.toStdString());

  // Another file of the same name adds no second entry.
  gChosenProfileFile = QString::fromStdString(WriteBytes("wide2.icc", screentest::MakeProfile("Vintrel Imported")));
  // Moves the selection away first, so index 2 below can only come from the second import
  // selecting the existing entry.
  chooser.setCurrentIndex(0);
  HMUtils::checkForColorProfileImport(nullptr, &chooser, HMUtils::kImportColorProfileMenuItemText, "Previous");
  EXPECT_EQ(chooser.count(), 5);
  EXPECT_EQ(chooser.currentIndex(), 2);
}

TEST_F(ColorProfileChooser, FailedImportsAreShownAndGiveNoName) {
  const QString notValid = "The color profile is not valid (it is not in a RGB color space or corrupt.";
  struct Case {
    const char* what;
    QByteArray file;
    bool syncEnabled;
    // The result forced on the sync store call; 0 lets it succeed.
    int storeExtraResult;
    QString message;  // empty: none shown
    int syncRecords;
  };
  // The grey profile is well-formed ICC data but is refused with the same message as garbage. In
  // the third row the profile itself is good: the failed hand-over alone makes the import give no
  // name, and its code 1003 appears in the message.
  const Case cases[] = {
      {"not a profile", QByteArray("not an ICC profile at all"), false, 0, notValid, 0},
      {"a grey profile", screentest::MakeGreyProfile(), false, 0, notValid, 0},
      {"the sync hand-over fails", screentest::MakeProfile("Vintrel Synced"), true, 1003,
       "The error 1003 occured while importing the color profile.", 0},
      {"the sync hand-over succeeds", screentest::MakeProfile("Vintrel Synced"), true, 0, "", 1},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fBoxes.clear();
    // The counter gives each row its own file, candidate1.icc to candidate4.icc.
    gChosenProfileFile = QString::fromStdString(WriteBytes("candidate" + std::to_string(++file) + ".icc", c.file));
    QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
    sync->setEnabledForTesting(c.syncEnabled);
    QVStandInResults::force("QVDevivIzuvara::storeExtra", c.storeExtraResult);
    // The sync instance is shared and its records add up over the rows, so only the difference is
    // checked.
    const qsizetype recordsBefore = sync->storedExtrasForTesting().size();
    const QString imported = HMUtils::importColorProfile(nullptr);
    // Cleared straight after the import, so the forced result covers just that one call.
    QVStandInResults::clear();
    if (c.message.isEmpty()) {
      EXPECT_EQ(imported, "Vintrel Synced");
      EXPECT_TRUE(fBoxes.empty());
    } else {
      EXPECT_TRUE(imported.isEmpty());
      // Fatal, because the lines below read the first box.
      ASSERT_EQ(fBoxes.size(), 1u);
      EXPECT_EQ(fBoxes[0].title, HMUtils::kImportColorProfileMenuItemText);
      EXPECT_EQ(fBoxes[0].text, c.message);
      EXPECT_EQ(fBoxes[0].buttons, QStringList{"OK"});
    }
    const QList<_QVDevivIzuvaraExtraParams> records = sync->storedExtrasForTesting();
    // Fatal for the same reason: records.last() needs at least one record.
    ASSERT_EQ(records.size() - recordsBefore, c.syncRecords);
    if (c.syncRecords) {
      const _QVDevivIzuvaraExtraParams& record = records.last();
      EXPECT_TRUE(record.path.path().endsWith(".icc")) << record.path.path().toStdString();
      EXPECT_NE(record.path.path(), gChosenProfileFile) << "the imported copy, not the chosen file";
      EXPECT_EQ(record.location, 2);
      EXPECT_EQ(record.assetType, 11);
      EXPECT_EQ(record.supportType, 0);
      EXPECT_TRUE(record.smallPath.isEmpty());
    }
  }
}

}  // namespace
