// The find-similar start dialog's choices and the parameters they write, the search command's
// refusals, and the results window's summary, marks and compare view over given groups.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "BRFindSimilarCmd.h"
#include "BRFindSimilarDlg.h"
#include "BRFindSimilarOptionsPane.h"
#include "BRFindSimilarPictureLoader.h"
#include "BRFindSimilarWizardDlg.h"
#include "BRFindSimiliarMetadataPane.h"
#include "WidgetTestSupport.h"
#include "ZarvoInfoNavigator.h"
#include "QVDevivIzuvara.h"

namespace {

// A bare catalogue key with no photo behind it, enough for groups, marks and captions.
QVExploreKey Key(int64_t id) { return QVExploreKey(QVExploreKey::kOriginCatalogue, id); }

// Finds a child at any depth by type and object name. It uses EXPECT because ASSERT works only in
// functions returning void; the message names the child that was not found.
template <class T>
T* Child(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(QLatin1String(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

TEST(FindSimilarWizard, FindWaitsForAModeAndEachModeWritesItsSettings) {
  // The expected values are what the dialog writes for each button: duplicates, for example, get
  // match level 3 and a time gap of 1.
  const struct {
    const char* button;
    int algorithm;
    int matchLevel;
    int timeGap;
  } cases[] = {{"mDuplicate", 1, 3, 1}, {"mSimilar", 2, 2, 60}, {"mSameTime", 3, 0, 60}, {"mSamePlace", 4, 0, 1}};
  for (const auto& c : cases) {
    // A new dialog for each case, since a mode chosen earlier would already have enabled the
    // button.
    BRFindSimilarWizardDlg dialog;
    QPushButton* find = Child<QPushButton>(dialog, "mOK");
    EXPECT_FALSE(find->isEnabled()) << c.button;
    QTest::mouseClick(Child<QPushButton>(dialog, c.button), Qt::LeftButton);
    EXPECT_TRUE(find->isEnabled()) << c.button;
    BRFindSimilarParams params;
    dialog.getParams(params);
    EXPECT_EQ(params.algorithm, c.algorithm) << c.button;
    EXPECT_EQ(params.match_level, c.matchLevel) << c.button;
    EXPECT_EQ(params.time_gap, c.timeGap) << c.button;
    EXPECT_EQ(params.source_type, BRFindSimilarParams::kSourcePhotos) << c.button;
  }
}

// Duplicates need a name mode: a record of another method (or none) gets "Similar Names", an earlier
// duplicates search keeps its own.
TEST(FindSimilarWizard, DuplicatesAlwaysSearchWithANameMode) {
  // The incoming record and the level expected after it. Level 2 is kept when it comes from a
  // duplicates search (1), but becomes 3 when it comes from method 2, where the number is not a
  // name mode. Level 9 is no name mode either and also becomes 3.
  const struct {
    int algorithm;
    int level;
    int expected;
  } cases[] = {{-1, 0, 3}, {2, 2, 3}, {4, 0, 3}, {1, 2, 2}, {1, 1, 1}, {1, 9, 3}};
  for (const auto& c : cases) {
    BRFindSimilarWizardDlg dialog;
    QTest::mouseClick(Child<QPushButton>(dialog, "mDuplicate"), Qt::LeftButton);
    BRFindSimilarParams params;
    // Filled in before getParams, which reads the old method and level from the record as well as
    // writing the new ones.
    params.algorithm = BRFindSimilarParams::FindAlgorithm(c.algorithm);
    params.match_level = c.level;
    dialog.getParams(params);
    EXPECT_EQ(params.algorithm, BRFindSimilarParams::kDuplicates);
    EXPECT_EQ(params.match_level, c.expected) << c.algorithm << " " << c.level;
  }
}

TEST(FindSimilarWizard, TheFolderSourceNeedsAFolder) {
  BRFindSimilarWizardDlg dialog;
  QComboBox* source = Child<QComboBox>(dialog, "mSource");
  // Stops the test if the entries used below are not there; further ones are allowed.
  ASSERT_GE(source->count(), 3);
  EXPECT_EQ(source->itemText(0), "Current Photos");
  EXPECT_EQ(source->itemText(1), "All Cataloged Folders");
  EXPECT_EQ(source->itemText(2), "Folder...");
  source->setCurrentIndex(2);
  QTest::mouseClick(Child<QPushButton>(dialog, "mSimilar"), Qt::LeftButton);
  // A mode has been chosen by now, so the missing folder is the one thing that keeps the button
  // off.
  EXPECT_FALSE(Child<QPushButton>(dialog, "mOK")->isEnabled());
  // Nor does the command search a folder it was not given.
  BRFindSimilarParams params;
  dialog.getParams(params);
  EXPECT_EQ(params.source_type, BRFindSimilarParams::kSourceFolder);
  EXPECT_EQ(BRFindSimilarCmd(params, {}).run(nullptr), 1016);
}

TEST(FindSimilarCmd, AMethodWithoutASearchIsRefused) {
  BRFindSimilarParams params;
  // Zero matches none of the methods, so the command ends with 1025 and leaves no results behind.
  params.algorithm = BRFindSimilarParams::FindAlgorithm(0);
  params.source_type = BRFindSimilarParams::kSourcePhotos;
  BRFindSimilarCmd command(params, {});
  EXPECT_EQ(command.run(nullptr), 1025);
  EXPECT_EQ(command.results(), nullptr);
}

TEST(FindSimilarOptions, EachMethodSetsItsThresholdsAndTheFormWritesThem) {
  // The pane has thresholds of its own: duplicates get a gap of 70 here, against 1 in the start
  // dialog, and the same-place method gets 16 metres with no time gap.
  const struct {
    int method;
    int matchLevel;
    int timeGap;
    int metres;
  } cases[] = {{1, 3, 70, 0}, {2, 2, 60, 0}, {3, 0, 60, 0}, {4, 0, 0, 16}};
  for (const auto& c : cases) {
    BRFindSimilarOptionsPane pane;
    QComboBox* method = Child<QComboBox>(pane, "mFindMethod");
    // Looked up by the method number stored with the entry, so the order of the list may change
    // freely.
    const int index = method->findData(c.method);
    ASSERT_GE(index, 0);
    method->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends for a user's choice only. It is
    // emitted by hand so that the pane reacts as it would to a pick.
    emit method->activated(index);
    BRFindSimilarParams params;
    params.automark = true;
    pane.getParams(params);
    EXPECT_EQ(params.algorithm, c.method);
    EXPECT_EQ(params.match_level, c.matchLevel) << c.method;
    EXPECT_EQ(params.time_gap, c.timeGap) << c.method;
    EXPECT_EQ(params.gps_distance, c.metres) << c.method;
    EXPECT_EQ(params.source_type, BRFindSimilarParams::kSourcePhotos) << c.method;
    // What the pane does not show stays as the caller set it.
    EXPECT_TRUE(params.automark);
  }
}

TEST(FindSimilarOptions, ShowsTheParametersItIsGiven) {
  BRFindSimilarOptionsPane pane;
  BRFindSimilarParams shown;
  shown.algorithm = BRFindSimilarParams::kSameTime;
  shown.match_level = 0;
  shown.time_gap = 120;
  shown.gps_distance = 0;
  shown.dimensions = -1;
  shown.source_type = BRFindSimilarParams::kSourceCatalog;
  pane.setParams(shown, true);
  // Read into a fresh record, so the values compared below come from the pane and not from the one
  // it was given.
  BRFindSimilarParams read;
  pane.getParams(read);
  EXPECT_EQ(read.algorithm, BRFindSimilarParams::kSameTime);
  EXPECT_EQ(read.time_gap, 120);
  EXPECT_EQ(read.dimensions, -1);
  EXPECT_EQ(read.source_type, BRFindSimilarParams::kSourceCatalog);
}

// Five groups, the third of four photos of which two are marked.
QVRef<BRFindSimilarResults> FiveGroups() {
  QVRef<BRFindSimilarResults> results(new BRFindSimilarResults());
  // The ids run on through the groups: 1 and 2, 3 and 4, 5 to 8, 9 and 10, 11 and 12. That makes
  // twelve photos, none of them in two groups.
  int64_t next = 1;
  for (int g = 0; g < 5; ++g) {
    QVRef<BRFindSimilarResultsGroup> group(new BRFindSimilarResultsGroup());
    const int photos = g == 2 ? 4 : 2;
    for (int p = 0; p < photos; ++p) group->addPhoto(Key(next++));
    if (g == 2) {
      // Marks ids 6 and 8, the second and fourth photos of the third group.
      group->setChecked(group->photos()[1], true);
      group->setChecked(group->photos()[3], true);
    }
    results->addGroup(group.get());
  }
  // The tests below find the group of four at index 2, so sorting has to leave it there.
  results->sortGroups();
  return results;
}

TEST(FindSimilarWindow, SyncIsHeldWhileTheWindowIsOpenAndOnlyItsOwnPauseIsLetGo) {
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  // The sync object is shared by the whole process, so the test first makes sure that nobody has
  // paused it; otherwise the checks would prove nothing about the window.
  ASSERT_FALSE(sync->isPaused());
  {
    BRFindSimilarDlg window(nullptr, BRFindSimilarParams());
    // The pause lasts as long as the window object; the end of this block destroys the window and
    // must resume sync.
    EXPECT_TRUE(sync->isPaused());
  }
  EXPECT_FALSE(sync->isPaused());
  // Paused by someone else before: still paused after the window.
  sync->setPaused(true);
  { BRFindSimilarDlg window(nullptr, BRFindSimilarParams()); }
  EXPECT_TRUE(sync->isPaused());
  // Undoes the test's own pause, so that later tests find the shared object running.
  sync->setPaused(false);
}

TEST(FindSimilarWindow, WithoutGroupsTheSummarySaysSoAndCompareIsOff) {
  BRFindSimilarDlg window(nullptr, BRFindSimilarParams());
  window.setResults(nullptr);
  EXPECT_EQ(Child<QLabel>(window, "mSummary")->text(), "0 similar photos in 0 groups");
  EXPECT_FALSE(Child<QPushButton>(window, "mCompareButton")->isEnabled());
  // Mode 3 is the compare view. With no group to compare, the request is ignored and the window
  // stays in mode 0.
  window.setViewMode(3);
  EXPECT_EQ(window.viewMode(), 0);
}

TEST(FindSimilarWindow, TheCompareViewWalksTheGroupsAndCountsTheMarks) {
  BRFindSimilarDlg window(nullptr, BRFindSimilarParams());
  QVRef<BRFindSimilarResults> results = FiveGroups();
  window.setResults(results.get());
  EXPECT_EQ(window.summary(), "12 similar photos in 5 groups");
  ASSERT_TRUE(Child<QPushButton>(window, "mCompareButton")->isEnabled());
  window.setViewMode(3);
  ASSERT_EQ(window.viewMode(), 3);
  // Groups are counted from 0 here and from 1 in the caption, so index 2 reads "3 of 5". The "2 of
  // 4" comes from the marks set in FiveGroups.
  window.showGroup(2);
  EXPECT_EQ(Child<QLabel>(window, "mCompareCaption")->text(), "3 of 5 groups, 2 of 4 photos marked");
  Child<QPushButton>(window, "mNext")->click();
  EXPECT_EQ(window.compareGroup(), 3);
  // An index past the end is brought back to the last group, 4, where Next has nowhere to go.
  window.showGroup(9);
  EXPECT_EQ(window.compareGroup(), 4);
  EXPECT_FALSE(Child<QPushButton>(window, "mNext")->isEnabled());
}

TEST(FindSimilarWindow, ACheckBoxMarksItsPhotoInTheGroup) {
  BRFindSimilarDlg window(nullptr, BRFindSimilarParams());
  QVRef<BRFindSimilarResults> results = FiveGroups();
  window.setResults(results.get());
  const auto checks = window.findChildren<QCheckBox*>();
  // The Auto Mark box and one per photo.
  ASSERT_EQ(checks.size(), 13);
  QCheckBox* first = nullptr;
  // Skips the Auto Mark box, which belongs to no photo; the next box found is expected to be that
  // of the first photo in the first group.
  for (QCheckBox* check : checks)
    if (check->objectName() != "mAutoMark") {
      first = check;
      break;
    }
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->isChecked());
  first->click();
  // Read from the test's own results object, which proves that the window marks the groups it was
  // given and not copies of them.
  EXPECT_TRUE(results->groups()[0]->isChecked(results->groups()[0]->photos()[0]));
}

TEST(FindSimilarWindow, TheFileInfoPaneShowsTheSelectedPhoto) {
  BRFindSimiliarMetadataPane::setLoader([](const QVExploreKey& key, ZarvoInfoNavigator* navigator) {
    navigator->setFileName(QStringLiteral("photo %1").arg(key.identifier()));
  });
  BRFindSimilarDlg window(nullptr, BRFindSimilarParams());
  QVRef<BRFindSimilarResults> results = FiveGroups();
  window.setResults(results.get());
  auto* pane = Child<BRFindSimiliarMetadataPane>(window, "BRFindSimilarMetadata");
  // The first photo is selected with the grid; Right selects the next.
  const QVExploreKey first = results->groups()[0]->photos()[0], second = results->groups()[0]->photos()[1];
  EXPECT_EQ(pane->navigator()->line("FileName"), QStringLiteral("photo %1").arg(first.identifier()));
  window.show();
  window.activateWindow();
  // The key press has to reach an active window, so the test stops here if it does not become one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_Right);
  EXPECT_EQ(pane->navigator()->line("FileName"), QStringLiteral("photo %1").arg(second.identifier()));
  pane->clear();
  EXPECT_TRUE(pane->navigator()->line("FileName").isEmpty());
  // The loader is static and would outlast this test, so it is taken out again.
  BRFindSimiliarMetadataPane::setLoader({});

  // Two expansions grow it once; a collapse shrinks it by as much; a second collapse does nothing.
  const int grown = pane->navigator()->bestHeight();
  pane->onDisplaySettingsExpandedChanged(true);
  pane->onDisplaySettingsExpandedChanged(true);
  EXPECT_EQ(pane->autoResizedHeight(), grown);
  pane->onDisplaySettingsExpandedChanged(false);
  pane->onDisplaySettingsExpandedChanged(false);
  EXPECT_EQ(pane->autoResizedHeight(), 0);
}

TEST(FindSimilarPictureLoader, PicturesComeBackScaledOnceEachAndAMissingFileAsNone) {
  const QString path = QString::fromStdString(widgettest::HomePath()) + "/wide.jpg";
  // Twice as wide as high: asked for at 100, the longer side becomes 100 and the other 50.
  QImage wide(400, 200, QImage::Format_RGB32);
  wide.fill(Qt::darkGreen);
  ASSERT_TRUE(wide.save(path, "JPEG"));
  BRFindSimilarPictureLoader loader;
  // Connected before the first request, so no answer can be missed.
  QSignalSpy decoded(&loader, &BRFindSimilarPictureLoader::decoded);
  loader.request(path, 100);
  loader.request(path, 100);
  loader.request(QString::fromStdString(widgettest::HomePath()) + "/gone.jpg", 100);
  // Three requests leave two waiting, as the second has the same path and size as the first. The
  // missing file counts as waiting too, until its empty answer arrives.
  EXPECT_EQ(loader.pending(), 2) << "the same picture is asked for once";
  ASSERT_TRUE(QTest::qWaitFor([&] { return decoded.size() == 2; }, 30000));
  EXPECT_EQ(loader.pending(), 0);
  // The answers are expected in the order of the requests: the picture first, then the null image
  // for the missing file.
  EXPECT_EQ(decoded[0][0].toString(), path);
  EXPECT_EQ(decoded[0][2].value<QImage>().size(), QSize(100, 50));
  EXPECT_TRUE(decoded[1][2].value<QImage>().isNull());
  // Gone with requests still waiting: nothing comes back, nothing is left running.
  {
    BRFindSimilarPictureLoader busy;
    // Fifty different sizes of one picture make fifty separate requests; the loader is then
    // destroyed at once with work still queued.
    for (int side = 10; side < 60; ++side) busy.request(path, side);
  }
}

// Resolving hides cells and headers in place: no cell is made again, and a group left with one
// photo leaves the grid; undone, the same cells come back.
TEST(FindSimilarWindow, ResolvedPhotosLeaveTheGridInPlace) {
  BRFindSimilarDlg window(nullptr, BRFindSimilarParams());
  QVRef<BRFindSimilarResults> results = FiveGroups();
  window.setResults(results.get());
  QList<QFrame*> cells;
  // Photo cells are told from other frames by their "cell" property, a number that runs on through
  // the groups: 0 and 1 for the first, 2 and 3 for the second, 4 to 7 for the third.
  for (QFrame* frame : window.findChildren<QFrame*>())
    if (frame->property("cell").isValid()) cells << frame;
  ASSERT_EQ(cells.size(), 12);
  // Searches the list taken before anything was resolved, so the checks below are about the
  // original cells. The cast gives both returns the same type, which the lambda needs to deduce
  // its own.
  const auto cellOf = [&](int index) {
    for (QFrame* frame : cells)
      if (frame->property("cell").toInt() == index) return frame;
    return static_cast<QFrame*>(nullptr);
  };
  BRFindSimilarResultsGroup* first = results->groups()[0].get();
  BRFindSimilarResultsGroup* third = results->groups()[2].get();
  // Takes one photo from a group of two and one from a group of four. The first group is left with
  // a single photo and disappears; the third still shows three.
  window.setPhotosResolved({first->photos()[0], third->photos()[0]}, true);
  EXPECT_TRUE(cellOf(0)->isHidden());
  EXPECT_TRUE(cellOf(1)->isHidden()) << "a group left with one photo is resolved";
  EXPECT_TRUE(window.shownPhotos(first, false).isEmpty());
  EXPECT_EQ(window.shownPhotos(third, false).size(), 3);
  QList<QFrame*> after;
  for (QFrame* frame : window.findChildren<QFrame*>())
    if (frame->property("cell").isValid()) after << frame;
  // Compares the pointers in order, so a cell that was deleted and rebuilt would differ even if it
  // looked the same.
  EXPECT_EQ(after, cells) << "the same cells, none made again";
  // A mark set in a group (the rules) shows on its cell.
  third->setChecked(third->photos()[2], true);
  // The mark was set directly in the group, so an empty list is passed to resolve nothing and just
  // bring the cells up to date. Cell 6 is the third photo of the third group, 4 + 2.
  window.setPhotosResolved({}, true);
  const auto checks = cellOf(6)->findChildren<QCheckBox*>();
  ASSERT_EQ(checks.size(), 1);
  EXPECT_TRUE(checks[0]->isChecked());
  window.setPhotosResolved({first->photos()[0], third->photos()[0]}, false);
  EXPECT_FALSE(cellOf(0)->isHidden());
  // This photo was not in the list given back. It was hidden only because its partner had gone, so
  // it returns along with it.
  EXPECT_FALSE(cellOf(1)->isHidden());
}

}  // namespace
