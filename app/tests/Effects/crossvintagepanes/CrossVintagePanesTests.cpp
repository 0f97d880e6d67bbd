// The cross process and vintage panes over a real stack, one table row per pane: the colour list
// holds the pane's presets, a new bundle takes the first one's curves (no step of its own), choosing
// another makes its four curves the bundle's as one step (undone by one undo), the list follows the
// bundle, and the effects column makes the pane.
#include <gtest/gtest.h>

#include <QComboBox>

#include <functional>

#include "KindPaneTestSupport.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackPaneCrossProcess.h"
#include "QVCoreStackPaneVintage.h"

namespace {

struct PaneRow {
  const char* kind;
  const char* title;
  const char* paneClass;
  std::function<QVCoreStackPane*()> make;
  QStringList entries;
  int chosen;  // an entry chosen in the test
};

const PaneRow kRows[] = {
    {"cross_process", "Cross Process", "QVCoreStackPaneCrossProcess", [] { return new QVCoreStackPaneCrossProcess(); },
     {"Blue", "Blue Strong", "Green", "Green Strong", "Yellow", "Yellow Strong"}, 2},
    {"vintage", "Vintage", "QVCoreStackPaneVintage", [] { return new QVCoreStackPaneVintage(); },
     {"Cool", "Earth", "Iris", "Lavender", "Oatmeal", "Ocean", "Slurpee", "Split Pea", "Teal", "Warm"}, 9},
};

class CurvesLookPaneTest : public panetest::KindPaneTest {
 protected:
  void Check(const PaneRow& row);
};

void CurvesLookPaneTest::Check(const PaneRow& row) {
  {
    SCOPED_TRACE(row.kind);
    QVCoreStackBundle* bundle = Open(row.kind, row.make());
    ASSERT_NE(bundle, nullptr);
    ASSERT_NE(bundle->curvesData(), nullptr);
    auto* list = pane->findChild<QComboBox*>(QStringLiteral("colorComboBox"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(pane->windowTitle(), row.title);
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    EXPECT_EQ(texts, row.entries);
    // Added, the effect shows its first look at once: the bundle holds the first entry's curves.
    EXPECT_FALSE(bundle->curvesData()->curvesAreIdentity()) << "a new bundle does nothing";
    EXPECT_EQ(list->currentIndex(), 0);
    const int steps = undo.count();
    pane->reload();
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(undo.count(), steps) << "the first look is no step of its own";
    list->setCurrentIndex(row.chosen);
    ASSERT_EQ(undo.count(), steps + 1);
    EXPECT_EQ(undo.text(steps), QStringLiteral("Color ") + row.entries[row.chosen]);
    EXPECT_EQ(list->currentIndex(), row.chosen);
    undo.undo();
    pane->reload();
    EXPECT_EQ(list->currentIndex(), 0) << "undone, the first look again";
    undo.redo();
    pane->reload();
    EXPECT_EQ(list->currentIndex(), row.chosen) << "the list shows the preset the bundle holds";
    EXPECT_EQ(columnPaneClass(bundle), row.paneClass);
  }
}

TEST_F(CurvesLookPaneTest, CrossProcessPresetsAreOneStepAndTheListFollows) { Check(kRows[0]); }
TEST_F(CurvesLookPaneTest, VintagePresetsAreOneStepAndTheListFollows) { Check(kRows[1]); }

}  // namespace
