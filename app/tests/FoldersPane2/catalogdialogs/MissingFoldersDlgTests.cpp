// The missing folders dialog over a real catalogue: "Done" enabled at once for an empty list,
// waiting for every row after a restore; "Locate..." moves the folder's rows to the chosen place
// (a different last name asked first, a file, a link or a cancelled chooser leaving the row open);
// "❌" takes the folder out of the catalogue; Escape does nothing. And the maintenance commands:
// missing folders counted in the log, sync-service folders and albums kept out of a copy.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QRawFont>
#include <QTableWidget>
#include <QTest>

#include "BRCatalogMaintenance.h"
#include "BrowseFixtures.h"
#include "HMMissingFoldersDlg.h"
#include "HMRestore.h"
#include "HMSourcesModel.h"
#include "QVExploreFolder.h"
#include "QVExploreService.h"
#include "ZarvoButton.h"
#include "ZarvoMessageBox.h"

namespace {

// The button's text is one sign its own font has a glyph for.
bool Drawn(const QAbstractButton* button) {
  // Counted in code points, not in QChar units, so a sign outside the basic plane, which takes two
  // units, still counts as one. A null button gives an empty list and so false.
  const QList<uint> signs = button ? button->text().toUcs4() : QList<uint>();
  return signs.size() == 1 && QRawFont::fromFont(button->font()).supportsCharacter(signs.first());
}

// Each test starts with three catalogued folders whose directories have been moved away, so the
// catalogue still names places under "cat" while the photos lie under "moved".
class MissingFolders : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    fHome = qEnvironmentVariable("ZELK_HOME");
    for (const char* name : {"One", "Two", "Three"}) {
      ASSERT_TRUE(QDir().mkpath(fHome + "/cat/" + name));
      ASSERT_TRUE(browsetest::RunProgram("/usr/bin/convert",
                                         {"-size", "16x16", "xc:red", fHome + "/cat/" + name + "/x.jpg"}));
      // The folder is catalogued while it still exists with its photo; only afterwards is it
      // moved, which is what makes it missing.
      ASSERT_TRUE(HMSourcesModel::instance()->addCatalog(QVQtPath(fHome + "/cat/" + name, true),
                                                         EQVExploreCatalogPreviewPolicy(3)));
    }
    ASSERT_TRUE(QDir().mkpath(fHome + "/moved"));
    for (const char* name : {"One", "Two", "Three"})
      ASSERT_TRUE(QDir().rename(fHome + "/cat/" + name, fHome + "/moved/" + name));
    // Message boxes are answered at once with fAnswer and their titles kept in fBoxes, so a test
    // can both steer a question and prove that it was asked.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      fBoxes << record.title;
      return fAnswer;
    });
  }
  void TearDown() override {
    // The hook and the responder are static and hold references into the finished test, so both
    // are cleared before anything else runs.
    HMMissingFoldersDlg::sChooseHook = {};
    ZarvoMessageBox::setResponder({});
    // findMissing() hands out folders the caller must release; the list is released here, after
    // the test's dialog is gone.
    for (QVExploreFolder* folder : fMissing) folder->Release();
    ServicesTest::TearDown();
  }
  void findMissing() {
    ASSERT_EQ(HMRestore::findMissing(QVExploreService::sharedInstance(), nullptr, fMissing), 0);
    // Sorted by path so that row numbers are fixed: "One", "Three", "Two", since "Th" comes before
    // "Tw".
    std::sort(fMissing.begin(), fMissing.end(),
              [](QVExploreFolder* a, QVExploreFolder* b) { return a->path().path() < b->path().path(); });
  }
  QAbstractButton* button(HMMissingFoldersDlg& dialog, int row, int column) {
    return qobject_cast<QAbstractButton*>(dialog.table()->cellWidget(row, column));
  }
  QString fHome;
  QList<QVExploreFolder*> fMissing;
  QStringList fBoxes;
  QString fAnswer = "OK";
};

TEST_F(MissingFolders, AnEmptyListIsDoneAtOnce) {
  HMMissingFoldersDlg dialog(nullptr);
  EXPECT_EQ(dialog.objectName(), "HMMissingFoldersDlg");
  EXPECT_EQ(dialog.windowTitle(), "Missing Folders");
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  dialog.fill(QVExploreService::sharedInstance(), false, {});
  EXPECT_TRUE(dialog.doneButton()->isEnabled());
  // Called directly instead of through the button; it accepts because there is no row left to
  // handle.
  dialog.onDone();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(MissingFolders, AfterARestoreDoneWaitsForEveryRow) {
  findMissing();
  ASSERT_EQ(fMissing.size(), 3);
  HMMissingFoldersDlg dialog(nullptr);
  dialog.fill(QVExploreService::sharedInstance(), false, fMissing);
  EXPECT_EQ(dialog.table()->rowCount(), 3);
  EXPECT_EQ(dialog.table()->item(0, 1)->text(), fHome + "/cat/One");
  EXPECT_FALSE(dialog.doneButton()->isEnabled());
  EXPECT_TRUE(Drawn(button(dialog, 0, 0))) << "the remove mark is a box of a missing glyph";
  // Escape is swallowed: the dialog is not rejected.
  dialog.setResult(-1);
  // The result was set to -1, which is neither Accepted nor Rejected, so any closing by the key
  // would show.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&dialog, &escape);
  EXPECT_EQ(dialog.result(), -1);
  struct Step {
    const char* what;
    int row;
    QString chosen;
    QString answer;
    bool handled;
    QStringList boxes;
  };
  const QString file = fHome + "/moved/One/x.jpg";
  ASSERT_TRUE(QFile::link(fHome + "/moved/One", fHome + "/link"));
  // Rows in path order: One, Three, Two. Three's photos are found in "Elsewhere".
  ASSERT_TRUE(QDir().rename(fHome + "/moved/Three", fHome + "/Elsewhere"));
  // The order matters: the first four steps must leave row 0 open, as the fifth locates that same
  // row and takes its button away. "moved/Two" differs from "One" in its last name, so it is asked
  // about and refused with No; "moved/One" matches, so no box appears; "Elsewhere" differs from
  // "Three" and is taken with Yes.
  const Step steps[] = {
      {"cancelled chooser", 0, "", "Yes", false, {}},
      {"a file", 0, file, "Yes", false, {"Missing Folders"}},
      {"through a link", 0, fHome + "/link", "Yes", false, {"Missing Folders"}},
      {"another name, No", 0, fHome + "/moved/Two", "No", false, {"Names do not Match"}},
      {"the folder", 0, fHome + "/moved/One", "Yes", true, {}},
      {"another name, Yes", 1, fHome + "/Elsewhere", "Yes", true, {"Names do not Match"}},
  };
  for (const Step& step : steps) {
    fBoxes.clear();
    fAnswer = step.answer;
    // The hook stands in for the folder chooser and is replaced at every step, since it returns
    // that step's place.
    HMMissingFoldersDlg::sChooseHook = [&] { return step.chosen; };
    const int before = dialog.handledRows();
    // Column 0 holds the mark button, column 1 the path and column 2 the Locate button. The signal
    // is emitted directly, so no window has to be shown.
    emit button(dialog, step.row, 2)->pressed();
    EXPECT_EQ(dialog.handledRows(), before + (step.handled ? 1 : 0)) << step.what;
    EXPECT_EQ(fBoxes, step.boxes) << step.what;
  }
  // The mark depends on the font, so the expected text is worked out with the button's own one.
  EXPECT_EQ(button(dialog, 0, 0)->text(), HMMissingFoldersDlg::markText(HMMissingFoldersDlg::Mark::kLocated,
                                                                         button(dialog, 0, 0)->font()));
  EXPECT_TRUE(Drawn(button(dialog, 0, 0))) << "the located mark is a box of a missing glyph";
  EXPECT_FALSE(button(dialog, 0, 0)->isEnabled());
  EXPECT_EQ(dialog.table()->cellWidget(0, 2), nullptr) << "the handled row's Locate button stays";
  // The resize forces a new layout, which could bring a removed cell widget back into view.
  dialog.resize(dialog.width() + 40, dialog.height() + 40);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.table()->cellWidget(0, 2), nullptr) << "the Locate button came back with a layout";
  ASSERT_NE(button(dialog, 2, 2), nullptr);
  EXPECT_FALSE(button(dialog, 2, 2)->isHidden()) << "the row not yet handled keeps its button";
  EXPECT_FALSE(dialog.doneButton()->isEnabled());
  // With two of three rows handled, a direct call must be turned down too, not just the disabled
  // button.
  dialog.onDone();
  EXPECT_NE(dialog.result(), QDialog::Accepted) << "two of three handled";
  // The third row (Two) removed: its folder leaves the catalogue.
  emit button(dialog, 2, 0)->pressed();
  EXPECT_EQ(button(dialog, 2, 0)->text(), "");
  EXPECT_TRUE(dialog.doneButton()->isEnabled());
  QVExploreKey key;
  // The return value is not looked at; the key's validity decides.
  QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fHome + "/moved/One/x.jpg"), &key);
  EXPECT_TRUE(key.isValid()) << "the located folder's photo is catalogued at its new place";
  QList<QVExploreFolder*> still;
  // Two folders were given their new places and the third left the catalogue, so a fresh search
  // finds none missing.
  ASSERT_EQ(HMRestore::findMissing(QVExploreService::sharedInstance(), nullptr, still), 0);
  EXPECT_EQ(still.size(), 0);
  for (QVExploreFolder* folder : still) folder->Release();
}

// The folders go back to their catalogued places first, so the command has nothing missing to
// resolve.
TEST_F(MissingFolders, TheCommandCountsWhatItFound) {
  for (const char* name : {"One", "Two", "Three"})
    ASSERT_TRUE(QDir().rename(fHome + "/moved/" + name, fHome + "/cat/" + name));
  EXPECT_EQ(BRCatalogMaintenance::onResolveMissingFolders(QVExploreService::sharedInstance(), nullptr), 0);
  // A null service is no error for this command, whereas the duplicate search below answers it
  // with 1063.
  EXPECT_EQ(BRCatalogMaintenance::onResolveMissingFolders(nullptr, nullptr), 0);
  EXPECT_EQ(BRCatalogMaintenance::resolveDuplicateFoldersImpl(nullptr), 1063);
  EXPECT_EQ(BRCatalogMaintenance::resolveDuplicateFoldersImpl(QVExploreService::sharedInstance()), 0);
}

TEST_F(MissingFolders, ACopyIntoTheCatalogueKeepsLocalKeys) {
  QVExploreKey folder;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fHome + "/photos", true), &folder), 0);
  // The second key is invalid on purpose: the filter must hand back both keys in the same order.
  // Without a service it hands back none.
  const QList<QVExploreKey> keys{folder, QVExploreKey()};
  EXPECT_EQ(BRCatalogMaintenance::filterKeysForCopyToCatalog(QVExploreService::sharedInstance(), keys), keys);
  EXPECT_TRUE(BRCatalogMaintenance::filterKeysForCopyToCatalog(nullptr, keys).isEmpty());
}

}  // namespace
