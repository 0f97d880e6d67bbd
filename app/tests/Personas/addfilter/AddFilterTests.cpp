// The add-filter picker over a real stack: the offered filters in three columns, the search's
// words narrowing them once typing settles, "No Results", a name with "&", the description of the
// hovered filter, and adding one (a button, Enter) as one undo step, or nothing (Escape, the
// background, the close button).
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "EffectsColumnSupport.h"
#include "KTZUndoStack.h"
#include "PCModalFilters.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneRegistrations.h"
#include "QVCoreStatics.h"
#include "QVQtCF.h"
#include "ZarvoButton.h"
#include "ZarvoFilterInfoPane.h"
#include "ZarvoLabel.h"
#include "ZarvoPanes.h"
#include "ZarvoSearchEdit.h"

namespace {

class AddFilterTest : public panetest::EffectsColumnTest {
 protected:
  void SetUp() override {
    panetest::EffectsColumnTest::SetUp();
    Wire(ctrlr.get(), PCModel::groupClassID(PCModel::kGroupEffects));
    QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kEffects);
    picker = std::make_unique<PCModalFilters>(nullptr);
    picker->prepare(ctrlr.get());
  }
  void TearDown() override {
    picker.reset();
    panetest::EffectsColumnTest::TearDown();
  }
  QStringList search(const QString& text) {
    picker->searchBox()->setText(text);
    picker->runSearch();
    return picker->listedNames();
  }
  QStringList effectKinds() const {
    QStringList kinds;
    for (int i = 0; i < effects->numBundles(); ++i) kinds << effects->bundleAtIndex(i)->classID();
    return kinds;
  }

  std::unique_ptr<PCModalFilters> picker;
};

}  // namespace

TEST(AddFilterColumns, NamesSplitOverThreeColumns) {
  struct Row {
    int names;
    QList<int> counts;
  } rows[] = {{11, {4, 4, 3}}, {10, {4, 3, 3}}, {7, {3, 2, 2}}, {4, {2, 1, 1}},
              {2, {1, 1, 0}},  {1, {1, 0, 0}},  {0, {0, 0, 0}}, {32, {11, 11, 10}}};
  for (const Row& row : rows) EXPECT_EQ(PCModalFilters::columnCounts(row.names), row.counts) << row.names;
}

TEST(AddFilterColumns, SearchTextsSplitIntoWordsOfTwoLettersOrMore) {
  struct Row {
    QString text;
    QStringList words;
  } rows[] = {{"b & w warm", {"warm"}},
              {"a . z !", {}},
              {"", {}},
              {"grain,  sepia", {"grain", "sepia"}},
              {"Lens-Flare", {"Lens", "Flare"}}};
  for (const Row& row : rows) EXPECT_EQ(PCModalFilters::searchWords(row.text), row.words) << row.text.toStdString();
}

TEST_F(AddFilterTest, EveryOfferedFilterIsListedSortedInThreeColumns) {
  const QStringList all = picker->listedNames();
  EXPECT_EQ(all.size(), PCModel::kEffectsFilterList.size());
  QStringList sorted = all;
  std::sort(sorted.begin(), sorted.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  EXPECT_EQ(all, sorted);
  const auto columns = picker->columnButtons();
  EXPECT_EQ(columns[0].size(), 11);
  EXPECT_EQ(columns[1].size(), 11);
  EXPECT_EQ(columns[2].size(), 10);
  EXPECT_FALSE(picker->noResultsLabel()->isVisibleTo(picker.get()));
  // The default (Antique) is highlighted and described.
  EXPECT_EQ(picker->infoPane()->classID(), PCModel::kBundleAntique);
  // Only one-letter words and punctuation: no words, so everything again.
  EXPECT_EQ(search("a & b . c"), all);
}

TEST_F(AddFilterTest, SearchesNarrowByNameAndKeyword) {
  struct Row {
    QString text;
    QStringList names;
  } rows[] = {
      {"b & w warm", {"Antique", "Color Balance", "Photo Filter", "Split Tone", "Sunshine", "Vintage"}},
      {"WARM", {"Antique", "Color Balance", "Photo Filter", "Split Tone", "Sunshine", "Vintage"}},
      {"grain sepia", {"Antique", "Film Grain", "Noise Reduction", "Textures"}},
      {"bleach", {"Bleach Bypass"}},
  };
  for (const Row& row : rows) EXPECT_EQ(search(row.text), row.names) << row.text.toStdString();
  // One match: one button, in column A.
  search("bleach");
  const auto columns = picker->columnButtons();
  EXPECT_EQ(columns[0].size(), 1);
  EXPECT_TRUE(columns[1].isEmpty());
  EXPECT_TRUE(columns[2].isEmpty());
}

TEST_F(AddFilterTest, NoMatchShowsNoResultsAndKeepsTheDescription) {
  EXPECT_TRUE(search("zzzz qqqq").isEmpty());
  EXPECT_TRUE(picker->noResultsLabel()->isVisibleTo(picker.get()));
  EXPECT_EQ(picker->infoPane()->classID(), PCModel::kBundleAntique);
  EXPECT_FALSE(picker->infoPane()->infoText().isEmpty());
  EXPECT_FALSE(search("grain").isEmpty());
  EXPECT_FALSE(picker->noResultsLabel()->isVisibleTo(picker.get()));
}

TEST_F(AddFilterTest, ANameWithAnAmpersandShowsItOnceAndIsDescribedOnHover) {
  ASSERT_EQ(search("monochrome"), QStringList{"Black & White"});
  ZarvoButton* button = picker->columnButtons()[0].value(0);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->text(), "Black && White");
  EXPECT_EQ(button->objectName(), "effects_black_and_white");
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(button, &enter);
  EXPECT_EQ(picker->hoveredName(), "Black & White");
  EXPECT_EQ(picker->infoPane()->classID(), "effects_black_and_white");
  EXPECT_EQ(button->buttonStyle(), 11);
}

TEST_F(AddFilterTest, TypingSettlesBeforeOneSearch) {
  picker->show();
  QTest::keyClicks(picker->searchBox(), "vign");
  EXPECT_EQ(picker->searchCount(), 0);
  EXPECT_TRUE(picker->searchTimer()->isActive());
  ASSERT_TRUE(QTest::qWaitFor([&] { return picker->searchCount() == 1; }, 5000));
  EXPECT_FALSE(picker->searchTimer()->isActive());
  EXPECT_EQ(picker->listedNames(), QStringList{"Vignette"});
  QTest::qWait(300);
  EXPECT_EQ(picker->searchCount(), 1);  // nothing more once it settled
}

TEST_F(AddFilterTest, PressingAFilterOrEnterAddsItAsOneUndoStep) {
  struct Row {
    const char* how;
    QString classID;
  } rows[] = {{"button", "glow"}, {"enter", "vignette"}};
  for (const Row& row : rows) {
    picker = std::make_unique<PCModalFilters>(nullptr);
    picker->prepare(ctrlr.get());
    const int before = undo.count();
    if (QString(row.how) == "button") {
      ZarvoButton* glow = nullptr;
      for (const auto& column : picker->columnButtons())
        for (ZarvoButton* b : column)
          if (b->objectName() == row.classID) glow = b;
      ASSERT_TRUE(glow);
      QTest::mousePress(glow, Qt::LeftButton);
    } else {
      picker->searchBox()->setText("vignette");  // Enter before the search settled
      QTest::keyClick(picker->searchBox(), Qt::Key_Return);
    }
    EXPECT_TRUE(picker->isClosed()) << row.how;
    EXPECT_EQ(picker->addedClassID(), row.classID) << row.how;
    EXPECT_EQ(undo.count(), before + 1) << row.how;
    EXPECT_TRUE(effectKinds().contains(row.classID)) << row.how;
  }
  undo.undo();
  EXPECT_FALSE(effectKinds().contains("vignette"));
  EXPECT_TRUE(effectKinds().contains("glow"));
}

TEST_F(AddFilterTest, EscapeTheBackgroundOrTheCloseButtonAddNothing) {
  for (const char* how : {"escape", "background", "close"}) {
    picker = std::make_unique<PCModalFilters>(nullptr);
    picker->prepare(ctrlr.get());
    picker->resize(900, 420);
    picker->show();
    if (QString(how) == "escape") {
      QTest::keyClick(picker.get(), Qt::Key_Escape);
    } else if (QString(how) == "background") {
      QTest::mouseClick(picker.get(), Qt::LeftButton, {}, QPoint(3, 3));
    } else {
      ASSERT_TRUE(picker->closeButton());
      QTest::mouseClick(picker->closeButton(), Qt::LeftButton);
    }
    EXPECT_TRUE(picker->isClosed()) << how;
    EXPECT_TRUE(picker->addedClassID().isEmpty()) << how;
    EXPECT_EQ(undo.count(), 0) << how;
    EXPECT_EQ(effects->numBundles(), 0) << how;
  }
}

// The effects with a renderer of their own get their pane from the picker: its sliders are bound
// to the new bundle's filter, and a slider's change is one more step.
TEST_F(AddFilterTest, VignetteSharpeningAndNoiseReductionComeWithBoundSliders) {
  const struct {
    QString search, classID, filter;
    const char* slider;
    const char* key;
    float end;  // what the slider's right end (100) writes
  } rows[] = {
      {"vignette", "vignette", "QVCoreFilterVignette", "brightnessSlider", "VignetteBrightness", 1.0f},
      {"sharpening", "sharpening", "QVCoreFilterSharpenHighPass", "hpAmountSlider", "SharpenHighPassAmount", 1.0f},
      {"denoise", "noise_reduction", "QVCoreFilterNoiseReduction", "colorSlider", "NoiseReductionColorAmount",
       1.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.classID.toStdString());
    picker = std::make_unique<PCModalFilters>(nullptr);
    picker->prepare(ctrlr.get());
    picker->searchBox()->setText(row.search);
    QTest::keyClick(picker->searchBox(), Qt::Key_Return);
    ASSERT_EQ(picker->addedClassID(), row.classID);
    QVCoreStackBundle* bundle = nullptr;  // the new one goes where the picker puts it
    for (int i = 0; i < effects->numBundles(); ++i)
      if (effects->bundleAtIndex(i)->classID() == row.classID) bundle = effects->bundleAtIndex(i);
    ASSERT_NE(bundle, nullptr);
    QVCoreStackItem* item = bundle->stackItemWithClassID(row.filter);
    ASSERT_NE(item, nullptr);
    ctrlr->syncWithStack();  // the edit view's part: the column follows the stack
    QVCoreStackPane* pane = ctrlr->paneForBundle(bundle);
    ASSERT_NE(pane, nullptr);
    // A plain or a stepped slider: either announces its settled value, 100 at its right end.
    QWidget* slider = pane->findChild<QWidget*>(QString::fromLatin1(row.slider));
    ASSERT_NE(slider, nullptr);
    const int steps = undo.count();
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, 100)));
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanged", Q_ARG(int, 100)));
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(row.key)));
    EXPECT_FLOAT_EQ(item->paramFloat(key.get()), row.end);
    EXPECT_EQ(undo.count(), steps + 1);
  }
}
