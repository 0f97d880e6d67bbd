// The asset picker: headings are never reported as the current asset, an asset is with its
// heading's text and user flag; only the first four headings add to the measured height, an empty
// picker is 256 wide plus its scroll bar and 0 high; a cell's size hint is its icon's size or its
// text's; only a hovered or chosen asset is outlined.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItem>

#include "QVAssetTreeView.h"
#include "QVAssetTreeViewItemDelegate.h"
#include "QVAssetTreeViewModel.h"

namespace {

QIcon Icon(int side) {
  QPixmap picture(side, side);
  picture.fill(Qt::red);
  return QIcon(picture);
}

QStandardItem* Heading(const QString& text, bool user) {
  auto* heading = new QStandardItem(text);
  heading->setData(user, QVAssetTreeViewModel::kUserCategoryRole);
  return heading;
}

TEST(AssetTreeView, OnlyAssetsAreReportedWithTheirHeading) {
  QVAssetTreeViewModel model;
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Icon3"));
  auto* circle = new QStandardItem(Icon(32), QStringLiteral("circle"));
  model.appendRow(circle);
  QStandardItem* shapes = Heading(QStringLiteral("Shapes"), true);
  auto* star = new QStandardItem(Icon(32), QStringLiteral("star"));
  star->setData(QStringLiteral("star.png"), QVAssetTreeViewModel::kAssetDataRole);
  shapes->appendRow({star, new QStandardItem(Icon(32), QStringLiteral("moon"))});
  model.appendRow(shapes);
  QVAssetTreeView view;
  view.setModel(&model);
  QSignalSpy reported(&view, &QVAssetTreeView::currentAssetChanged);

  view.setCurrentIndex(model.indexFromItem(shapes));
  EXPECT_EQ(reported.count(), 0) << "a heading is no asset";
  view.setCurrentIndex(model.indexFromItem(star));
  ASSERT_EQ(reported.count(), 1);
  EXPECT_EQ(reported[0][0].toString(), QStringLiteral("Shapes"));
  EXPECT_TRUE(reported[0][1].toBool());
  EXPECT_EQ(reported[0][2].toString(), QStringLiteral("star"));
  EXPECT_EQ(reported[0][4].toString(), QStringLiteral("star.png"));
  view.selectFirstItem();
  ASSERT_EQ(reported.count(), 2);
  EXPECT_TRUE(reported[1][0].toString().isEmpty()) << "a top-level asset has no heading";
  EXPECT_FALSE(reported[1][1].toBool());
  EXPECT_TRUE(view.isExpanded(model.indexFromItem(shapes)));
  EXPECT_TRUE(view.isFirstColumnSpanned(1, QModelIndex())) << "a heading spans the row";
}

TEST(AssetTreeView, TheMeasuredHeightCountsTheFirstFourHeadingsAndTheIconsBelowThem) {
  QVAssetTreeViewModel model;
  for (int i = 0; i < 6; ++i) model.appendRow(Heading(QStringLiteral("Group %1").arg(i), false));
  QVAssetTreeView view;
  view.setModel(&model);
  const int text = QFontMetrics(QFont()).boundingRect(QStringLiteral("Group 0")).height();
  EXPECT_EQ(view.measuredHeight(), 4 * text);

  // A cell's size hint: its icon's size, else 64 wide and as high as its text.
  auto* cell = new QStandardItem(Icon(40), QStringLiteral("tip"));
  model.item(0)->appendRow(cell);
  EXPECT_EQ(model.indexFromItem(cell).data(Qt::SizeHintRole).toSize(), QSize(40, 40));
  EXPECT_EQ(model.index(1, 0).data(Qt::SizeHintRole).toSize(), QSize(64, text));

  QVAssetTreeViewModel empty;
  QVAssetTreeView none;
  none.setModel(&empty);
  EXPECT_EQ(none.sizeHint(), QSize(256 + none.verticalScrollBar()->sizeHint().width(), 0));
}

TEST(AssetTreeView, OnlyAHoveredOrChosenAssetIsOutlined) {
  QVAssetTreeViewModel model;
  auto* tip = new QStandardItem(Icon(16), QStringLiteral("tip"));
  model.appendRow(tip);
  model.appendRow(Heading(QStringLiteral("Heading"), false));
  const struct {
    QStyle::State state;
    int row;
    bool outlined;
  } cases[] = {{QStyle::State_MouseOver, 0, true},
               {QStyle::State_Selected, 0, true},
               {QStyle::State_None, 0, false},
               {QStyle::State_MouseOver, 1, false}};
  for (const auto& c : cases) {
    QStyleOptionViewItem option;
    option.state = c.state;
    EXPECT_EQ(QVAssetTreeViewItemDelegate::outlines(option, model.index(c.row, 0)), c.outlined) << c.row << " " << int(c.state);
  }
  EXPECT_FALSE(QVAssetTreeViewItemDelegate::outlines(QStyleOptionViewItem(), QModelIndex()));
}

}  // namespace
