// The filters table (the column's registered kinds in two sorted columns, a press naming the
// kind's class id; the model's roles, quiet stores and checked kinds) and the layer options row (forwarding its slider to the selected layer pane).
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QSignalSpy>
#include <QSlider>

#include "PaneTestSupport.h"
#include "QVCoreStackPaneLayer.h"
#include "QVCoreStackPaneLayerCtrlr.h"
#include "QVCoreStackFiltersTableModel.h"
#include "QVCoreStackFiltersTableView.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneEmpty.h"
#include "QVCoreStackPaneLayerOptionsWidget.h"
#include "ZarvoFont.h"

namespace {

// Drives the filters table and the layer options row directly, without showing a window or sending
// real mouse events. The table tests go from registered pane kinds through the view's initialize
// to the model, then read cells back by row, column and role; one test fills the model by hand to
// pin down single roles and stored values. The row tests put a stub layer controller behind the
// row, call updateControls, and move the slider through its Qt API. The stub hands out a pane that
// records each value it receives, so the tests can tell values sent during a drag from the value
// committed at its end.
TEST(FiltersTable, RegisteredKindsFillTwoSortedColumns) {
  QVRef<QVCoreStackPaneCtrlr> ctrlr(new QVCoreStackPaneCtrlr());
  const char* names[][2] = {{"k_vignette", "Vignette"}, {"k_glow", "Glow"},         {"k_blur", "Blur"},
                            {"k_grain", "Film Grain"},  {"k_tone", "Tone Enhancer"}, {"k_hidden", "Hidden One"}};
  for (auto& kind : names) {
    QVCoreStackPaneInfo* info = ctrlr->registerPane(kind[0], createPaneInstance<QVCoreStackPaneEmpty>, true, true);
    info->displayName = kind[1];
    // The hidden kind's title would sort between Glow and Tone Enhancer. If it were not left out
    // it would take row 0 of the second column, yet the row count would still be 3, so the cell
    // checks catch it rather than the count.
    info->hidden = QString(kind[0]) == "k_hidden";
  }
  QVCoreStackFiltersTableView view;
  view.initialize(ctrlr.get());
  QAbstractItemModel* model = view.model();
  // Five visible kinds over two columns need three rows. The first column fills top to bottom
  // before the second starts, which leaves row 2 of column 1 without an item.
  ASSERT_EQ(model->rowCount(), 3);
  ASSERT_EQ(model->columnCount(), 2);
  const QStringList left = {model->index(0, 0).data().toString(), model->index(1, 0).data().toString(),
                            model->index(2, 0).data().toString()};
  EXPECT_EQ(left, (QStringList{"Blur", "Film Grain", "Glow"}));
  EXPECT_EQ(model->index(0, 1).data().toString(), "Tone Enhancer");
  EXPECT_EQ(model->index(1, 1).data().toString(), "Vignette");
  EXPECT_FALSE(model->index(2, 1).data().isValid());
  EXPECT_EQ(model->index(1, 1).data(QVCoreStackFiltersTableModel::kClassIDRole).toString(), "k_vignette");
  QSignalSpy pressed(&view, &QVCoreStackFiltersTableView::pressedBundleClassID);
  // The arguments are row, then column: row 1 of column 0 is Film Grain, hence k_grain.
  view.simulateItemPressed(1, 0);
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed.at(0).at(0).toString(), "k_grain");
  // Column widths split the view.
  view.resize(301, 60);
  // An odd width rounds down: 301 / 2 gives 150 for the first column.
  view.updateColumnWidth();
  EXPECT_EQ(view.columnWidth(0), 150);
}

TEST(FiltersTable, TheModelAnswersEachRoleAndStoresQuietly) {
  QVCoreStackFiltersTableModel model;
  model.addItem(0, {QStringLiteral("Blur"), QStringLiteral("k_blur"), false});
  model.addItem(0, {QStringLiteral("Glow"), QStringLiteral("k_glow"), false});
  // Shares k_blur with the first item on purpose, so that one class id matches an item in each
  // column.
  model.addItem(1, {QStringLiteral("Vignette"), QStringLiteral("k_blur"), false});
  model.addItem(7, {QStringLiteral("Nowhere"), QStringLiteral("k_none"), false});  // no such column
  ASSERT_EQ(model.rowCount(), 2);
  // Column 0 holds two items and column 1 only one, so (1, 1) is a valid index with no item behind
  // it. It still answers font and size, but no text.
  const QModelIndex blur = model.index(0, 0), empty = model.index(1, 1);
  const QFont font = ZarvoFont::mainFont();
  struct Case {
    const char* what;
    QModelIndex at;
    int role;
    QVariant want;
  } cases[] = {
      {"text", blur, Qt::DisplayRole, QStringLiteral("Blur")},
      {"class id", blur, QVCoreStackFiltersTableModel::kClassIDRole, QStringLiteral("k_blur")},
      {"unchecked", blur, Qt::CheckStateRole, 0},
      {"font", blur, Qt::FontRole, font},
      {"font of an empty cell", empty, Qt::FontRole, font},
      {"size", blur, Qt::SizeHintRole,
       QSize(QFontMetrics(font).boundingRect(QStringLiteral("Blur")).width(),
             QFontMetrics(font).boundingRect(QStringLiteral("Blur")).height() + 4)},
      {"size of an empty cell", empty, Qt::SizeHintRole,
       QSize(QFontMetrics(font).boundingRect(QString()).width(), QFontMetrics(font).boundingRect(QString()).height() + 4)},
      {"text of an empty cell", empty, Qt::DisplayRole, QVariant()},
      {"another role", blur, Qt::ToolTipRole, QVariant()},
  };
  for (const Case& c : cases) EXPECT_EQ(model.data(c.at, c.role), c.want) << c.what;
  // Stores, answers false and announces nothing.
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // The false result does not mean the value was dropped: the reads through the same index below
  // return the new text and state.
  EXPECT_FALSE(model.setData(blur, QStringLiteral("Soft Blur"), Qt::DisplayRole));
  EXPECT_FALSE(model.setData(blur, int(Qt::Checked), Qt::CheckStateRole));
  EXPECT_FALSE(model.setData(empty, QStringLiteral("x"), Qt::DisplayRole));
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(blur.data().toString(), "Soft Blur");
  EXPECT_EQ(blur.data(Qt::CheckStateRole).toInt(), 2);
  // Every item of the kind, in either column, at once.
  model.updateBundleCheckedState(QStringLiteral("k_blur"), false);
  // The spy stood at 0 after the setData calls, so this signal comes from updateBundleCheckedState
  // alone.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(blur.data(Qt::CheckStateRole).toInt(), 0);
  model.updateBundleCheckedState(QStringLiteral("k_blur"), true);
  // The Vignette item in the other column is checked too (Qt::Checked is 2), while Glow, with its
  // own class id, stays at 0.
  EXPECT_EQ(model.index(0, 1).data(Qt::CheckStateRole).toInt(), 2);
  EXPECT_EQ(model.index(1, 0).data(Qt::CheckStateRole).toInt(), 0);
  model.updateBundleCheckedState(QStringLiteral("K_BLUR"), false);  // the class id's case counts
  EXPECT_EQ(blur.data(Qt::CheckStateRole).toInt(), 2);
}

TEST(FiltersTable, NoKindsGiveAnEmptyTable) {
  QVRef<QVCoreStackPaneCtrlr> ctrlr(new QVCoreStackPaneCtrlr());
  QVCoreStackFiltersTableView view;
  view.initialize(ctrlr.get());
  EXPECT_EQ(view.model()->rowCount(), 0);
  // With no rows the view takes no vertical space after initialize.
  EXPECT_EQ(view.height(), 0);
}

// A selected layer pane that records what the row hands it.
class RecordingLayerPane : public QVCoreStackPaneLayer {
 public:
  void setBlendingOpacityChanging(int value) override { changing << value; }
  void setBlendingOpacityChanged(int value) override { changed << value; }
  // Kept apart from the committed values, so a step sent as a commit, or the reverse, shows up in
  // the wrong list.
  QList<int> changing;
  QList<int> changed;
};

class RecordingLayerCtrlr : public QVCoreStackPaneLayerCtrlr {
 public:
  QVCoreStackPaneLayer* getSelectedPane() const override { return pane; }
  // Derived from the pane pointer, so the count and the selected pane cannot disagree.
  int panesCount() const override { return pane ? 1 : 0; }
  // Not owned; the test that sets it keeps the pane alive.
  QVCoreStackPaneLayer* pane = nullptr;
};

TEST(LayerOptionsRow, WithoutLayerPanesTheSliderIsDisabled) {
  QVCoreStackPaneLayerOptionsWidget row;
  QVCoreStackPaneLayerCtrlr none;
  row.setLayerCtrlr(&none);
  row.updateControls();
  EXPECT_FALSE(row.opacitySlider()->isEnabled());
  // With no pane to read from, the slider rests at 100.
  EXPECT_EQ(row.opacitySlider()->value(), 100);
}

TEST(LayerOptionsRow, ADragForwardsItsStepsAndOneCommit) {
  QVCoreStackPaneLayerOptionsWidget row;
  RecordingLayerPane pane;
  RecordingLayerCtrlr ctrlr;
  // Set before updateControls runs, since a controller without panes leaves the slider disabled.
  ctrlr.pane = &pane;
  row.setLayerCtrlr(&ctrlr);
  row.updateControls();
  ASSERT_TRUE(row.opacitySlider()->isEnabled());
  QSlider* slider = row.opacitySlider()->slider();
  // Marks the slider as held, as a mouse press would, so the value changes that follow count as
  // steps of one drag.
  slider->setSliderDown(true);
  for (int v : {90, 80, 70}) slider->setValue(v);
  // The release commits the last value once: 70 is both the final step and the only entry in
  // changed.
  slider->setSliderDown(false);
  EXPECT_EQ(pane.changing, (QList<int>{90, 80, 70}));
  EXPECT_EQ(pane.changed, QList<int>{70});
  // The caption's double-click commits the reset value.
  emit row.opacitySlider()->labelDoubleClicked();
  EXPECT_EQ(pane.changed, (QList<int>{70, 100}));
}

}  // namespace
