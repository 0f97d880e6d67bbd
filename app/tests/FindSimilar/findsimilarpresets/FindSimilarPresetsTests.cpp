// The find-similar window's memory and questions: the last search kept as one hidden preset of
// the preset service (made once, replaced after, made again when gone), a gone or unreadable one
// giving the defaults; "Apply Auto Mark?" (Cancel keeps the marks, its don't-show choice kept
// whatever was pressed); the user's untick clearing the marks; the introduction once.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "BRFindSimilarDlg.h"
#include "HMSettings.h"
#include "PresetServiceSupport.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"

namespace {

QVExploreKey Key(int64_t id) { return QVExploreKey(QVExploreKey::kOriginCatalogue, id); }

// Runs each test against a started preset service, with a responder answering the message boxes,
// so no test waits for a user.
class FindSimilarPresets : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ASSERT_EQ(presettest::StartPresetService(), 0);
    settings = HMSettings::sharedInstance();
    ASSERT_NE(settings, nullptr);
    // The settings object is shared, so values left by an earlier test could carry over. Each test
    // therefore begins with no remembered preset and with both helper boxes still to be shown.
    settings->setFindSimilarParams(QString());
    settings->setShowVizedUzodezivAutoMarkHelper(true);
    settings->setShowVizedUzodezivFirstRunHelper(true);
    // Records each box as "title: text", ticks its check box if the test asked for that, and
    // returns the label of the button to press. It reads answer and tick when the box appears, so
    // a test can change them between clicks.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes << record.title + ": " + record.text;
      if (record.checkBox && tick) record.checkBox->setChecked(true);
      return answer;
    });
  }
  void TearDown() override {
    // The responder holds a pointer to this fixture, so it has to go before the fixture does.
    ZarvoMessageBox::setResponder({});
    presettest::StopPresetService();
  }
  // Two groups of two photos, the second photo of each marked.
  static QVRef<BRFindSimilarResults> Groups() {
    QVRef<BRFindSimilarResults> results(new BRFindSimilarResults());
    for (int g = 0; g < 2; ++g) {
      QVRef<BRFindSimilarResultsGroup> group(new BRFindSimilarResultsGroup());
      // The keys are 1 and 2 in the first group, 11 and 12 in the second; 2 and 12 are marked, so
      // Marked() starts at 2.
      group->addPhoto(Key(10 * g + 1));
      group->addPhoto(Key(10 * g + 2));
      group->setChecked(Key(10 * g + 2), true);
      results->addGroup(group.get());
    }
    results->sortGroups();
    return results;
  }
  static int Marked(BRFindSimilarResults* results) {
    int marked = 0;
    for (const auto& group : results->groups())
      for (const QVExploreKey& key : group->photos()) marked += group->isChecked(key) ? 1 : 0;
    return marked;
  }

  HMSettings* settings = nullptr;
  // One entry for each box shown, so its size tells whether a question was asked again.
  QStringList boxes;
  QString answer = QStringLiteral("Apply");
  bool tick = false;
};

TEST_F(FindSimilarPresets, TheFirstCloseMakesOneHiddenPresetAndTheNextWindowOpensAsItClosed) {
  BRFindSimilarParams fresh;
  BRFindSimilarDlg::restoreLastParams(fresh);
  EXPECT_EQ(fresh.algorithm, BRFindSimilarParams::kNotChosen) << "first use: the defaults";
  BRFindSimilarParams chosen;
  chosen.algorithm = BRFindSimilarParams::kSameTime;
  chosen.source_type = BRFindSimilarParams::kSourceCatalog;
  chosen.time_gap = 120;
  chosen.dimensions = -1;
  chosen.reject_mode = BRFindSimilarParams::kDelete;
  chosen.automark = true;
  chosen.grid_columns = 3;
  // Set only to show further down that the photos do not come back with the other values.
  chosen.photos = {Key(1), Key(2)};
  {
    // The window lives in its own scope and is gone before the settings are read, so what follows
    // can come only from the stored preset.
    BRFindSimilarDlg window(nullptr, chosen);
    window.saveCurrentParams();
  }
  const QString uuid = settings->findSimilarParams();
  ASSERT_FALSE(uuid.isEmpty());
  // The copies fetched from the service are released by the test itself, the preset as soon as its
  // category's uuid has been read.
  QVNDPresetWrapper* preset = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getPresetCopy(uuid, preset), 0);
  ASSERT_NE(preset, nullptr);
  EXPECT_EQ(preset->name(), "current");
  ASSERT_EQ(preset->categories().size(), 1);
  const QString categoryUuid = preset->categories().first();
  preset->Release();
  QVNDPresetCategory* category = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getCategoryCopy(3, categoryUuid, "find_similar.styles", category), 0);
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(category->name(), "Vized Uzodeziv Presets");
  // The store keeps no visibility of a preset: its category is the hidden one.
  EXPECT_TRUE(category->hidden());
  EXPECT_FALSE(category->visibleToUser());
  category->Release();

  BRFindSimilarParams restored;
  BRFindSimilarDlg::restoreLastParams(restored);
  EXPECT_EQ(restored.algorithm, BRFindSimilarParams::kSameTime);
  EXPECT_EQ(restored.source_type, BRFindSimilarParams::kSourceCatalog);
  EXPECT_EQ(restored.time_gap, 120);
  EXPECT_EQ(restored.reject_mode, BRFindSimilarParams::kDelete);
  EXPECT_TRUE(restored.automark);
  EXPECT_EQ(restored.grid_columns, 3);
  EXPECT_TRUE(restored.photos.isEmpty()) << "one search's photos are not remembered";
  // The window shows them: its reject mode and Auto Mark.
  {
    BRFindSimilarDlg window(nullptr, restored);
    EXPECT_EQ(window.findChild<QComboBox*>("mRejectMode")->currentData().toInt(), int(BRFindSimilarParams::kDelete));
    EXPECT_TRUE(window.findChild<QCheckBox*>("mAutoMark")->isChecked());
    // One value changes before the second save, so the last check can tell replaced data from the
    // data of the first save.
    window.setRejectMode(BRFindSimilarParams::kReject);
    window.saveCurrentParams();
  }
  // The same preset replaced, no second one.
  EXPECT_EQ(settings->findSimilarParams(), uuid);
  QList<QVNDPresetWrapper*> members;
  ASSERT_EQ(QVNDService::sharedInstance()->categoryMembersCopy(categoryUuid, members), 0);
  EXPECT_EQ(members.size(), 1);
  for (QVNDPresetWrapper* member : members) member->Release();
  BRFindSimilarDlg::restoreLastParams(restored);
  EXPECT_EQ(restored.reject_mode, BRFindSimilarParams::kReject);
}

// Each case leaves the settings pointing at a preset that cannot be used; restoring must then give
// defaults, and the next save must make the memory work again.
TEST_F(FindSimilarPresets, AGoneOrUnreadablePresetGivesTheDefaults) {
  const struct {
    const char* what;
    QByteArray data;  // empty: no preset under the uuid
  } cases[] = {{"gone", QByteArray()}, {"not JSON", "not json at all"}, {"over 1 MB", QByteArray(1024 * 1024 + 1, ' ')}};
  for (const auto& c : cases) {
    // Nothing is stored under this uuid, which is all the "gone" case needs. The other cases go on
    // to save a preset and use its uuid.
    QString uuid = "0b4a62a8-52f3-4c5d-9e0b-2d63f5e1c0aa";
    if (!c.data.isEmpty()) {
      BRFindSimilarParams any;
      ASSERT_EQ(BRFindSimilarDlg::savePreset("current", any, false, &uuid), 0) << c.what;
      QVNDPresetWrapper* preset = nullptr;
      ASSERT_EQ(QVNDService::sharedInstance()->getPresetCopy(uuid, preset), 0);
      ASSERT_NE(preset, nullptr);
      // savePreset of the window takes parameters and so writes a readable record; the bad bytes
      // have to be put in afterwards through the wrapper.
      preset->setData(c.data);
      ASSERT_EQ(QVNDService::sharedInstance()->savePreset(preset, false, QString()), 0) << c.what;
      preset->Release();
    }
    settings->setFindSimilarParams(uuid);
    BRFindSimilarParams read;
    read.reject_mode = BRFindSimilarParams::kReject;
    BRFindSimilarDlg::restoreLastParams(read);
    EXPECT_EQ(read.algorithm, BRFindSimilarParams::kNotChosen) << c.what;
    EXPECT_EQ(read.grid_columns, 5) << c.what;
    // The next close stores a readable one again (a new one where it was gone).
    {
      BRFindSimilarParams shown;
      // Differs from the default kNotChosen, so reading it back proves that a new record was
      // stored and found.
      shown.algorithm = BRFindSimilarParams::kDuplicates;
      BRFindSimilarDlg window(nullptr, shown);
      window.saveCurrentParams();
    }
    EXPECT_FALSE(settings->findSimilarParams().isEmpty()) << c.what;
    BRFindSimilarDlg::restoreLastParams(read);
    EXPECT_EQ(read.algorithm, BRFindSimilarParams::kDuplicates) << c.what;
  }
  // A preset without a name is refused with code 1005.
  EXPECT_EQ(BRFindSimilarDlg::savePreset(QString(), BRFindSimilarParams(), false, nullptr), 1005);
}

TEST_F(FindSimilarPresets, CancelInTheAutoMarkQuestionKeepsTheMarksAndOnlyTheUsersUntickClearsThem) {
  QVRef<BRFindSimilarResults> results = Groups();
  BRFindSimilarDlg window(nullptr, BRFindSimilarParams());
  QCheckBox* autoMark = window.findChild<QCheckBox*>("mAutoMark");
  // Before any search ticking only sets the box.
  autoMark->click();
  EXPECT_TRUE(autoMark->isChecked());
  EXPECT_TRUE(boxes.isEmpty());
  // Unticks the box again while there are no results, so that the next click is a tick and no
  // marks are lost.
  autoMark->click();
  window.setResults(results.get());
  ASSERT_EQ(Marked(results.get()), 2);

  answer = "Cancel";
  tick = true;
  // The click ticks the box, the question is cancelled, and the window takes the tick back itself.
  // That untick must not be handled like the user's own, or both marks would be cleared.
  autoMark->click();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], "Auto Mark: Apply Auto Mark?");
  EXPECT_FALSE(autoMark->isChecked());
  EXPECT_FALSE(window.params().automark);
  EXPECT_EQ(Marked(results.get()), 2) << "Cancel changes nothing";
  EXPECT_FALSE(settings->showVizedUzodezivAutoMarkHelper()) << "the choice is kept even with Cancel";

  // Asked no more: ticking applies at once; the user's own untick clears every mark.
  autoMark->click();
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_TRUE(autoMark->isChecked());
  // This time the untick is the user's own, with no question before it, and both marks go.
  autoMark->click();
  EXPECT_EQ(Marked(results.get()), 0);
}

TEST_F(FindSimilarPresets, TheIntroductionIsShownUntilItsBoxSaysNot) {
  BRFindSimilarDlg window(nullptr, BRFindSimilarParams());
  answer = "Close";
  window.showFirstRunDialog();
  ASSERT_EQ(boxes.size(), 1);
  // The box has no title, so the recorded text begins with the separator.
  EXPECT_EQ(boxes[0], ": Welcome to Vized Uzodeziv");
  // Once a window.
  window.showFirstRunDialog();
  // The setting is still on here, so it is the window that remembers having shown its
  // introduction.
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_TRUE(settings->showVizedUzodezivFirstRunHelper());
  tick = true;
  // A new window shows it again because the setting is still on. With the box now ticked the
  // setting goes off, and the third window, which has shown nothing yet, stays silent.
  BRFindSimilarDlg second(nullptr, BRFindSimilarParams());
  second.showFirstRunDialog();
  EXPECT_EQ(boxes.size(), 2);
  EXPECT_FALSE(settings->showVizedUzodezivFirstRunHelper());
  BRFindSimilarDlg third(nullptr, BRFindSimilarParams());
  third.showFirstRunDialog();
  EXPECT_EQ(boxes.size(), 2);
}

}  // namespace
