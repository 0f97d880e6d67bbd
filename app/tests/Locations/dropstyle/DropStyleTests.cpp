// The sources tree's proxy style: row backgrounds are never drawn, and the drop indicator
// over a node of type 4 starts at the view's left edge, over other nodes it keeps its extent.
#include "HMOverrideDropFrameStyle.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The wrapped style: draws as Fusion and notes every primitive it is asked for.
class RecordingStyle : public QProxyStyle {
 public:
  struct Call {
    PrimitiveElement element;
    QRect rect;
  };
  RecordingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    calls.push_back({element, option ? option->rect : QRect()});
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
  int Count(PrimitiveElement element) const {
    int n = 0;
    for (const Call& call : calls) n += call.element == element;
    return n;
  }
  mutable std::vector<Call> calls;
};

// A tree with a top folder and, indented below it, a node of type 4 and one of type 3 (the
// node-type word carries other bits above the low four).
class DropStyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* top = new QStandardItem("Catalogue");
    top->setData(0x21u, Qt::UserRole);
    auto* folder = new QStandardItem("Folder");
    folder->setData(0x34u, Qt::UserRole);  // type 4
    auto* album = new QStandardItem("Album");
    album->setData(0x43u, Qt::UserRole);  // type 3
    top->appendRow(folder);
    top->appendRow(album);
    fModel.appendRow(top);
    fView.setModel(&fModel);
    fView.resize(300, 200);
    fView.expandAll();
    fView.setSelectionMode(QAbstractItemView::SingleSelection);
    fView.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fView));
    fFolder = folder->index();
    fAlbum = album->index();
  }

  // Asks style to draw the drop indicator over index (as the view does: the item's rectangle
  // in viewport coordinates) and gives the rectangle that reached the wrapped style.
  QRect DrawDrop(const QStyle& style, const QModelIndex& index) {
    QStyleOption option;
    option.initFrom(&fView);
    option.rect = fView.visualRect(index);
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    fRecorder->calls.clear();
    style.drawPrimitive(QStyle::PE_IndicatorItemViewItemDrop, &option, &painter, &fView);
    return fRecorder->calls.size() == 1 ? fRecorder->calls[0].rect : QRect();
  }

  QStandardItemModel fModel;
  QTreeView fView;
  RecordingStyle* fRecorder = new RecordingStyle;  // owned by the style under test
  HMOverrideDropFrameStyle fStyle{&fView, fRecorder};
  QModelIndex fFolder;
  QModelIndex fAlbum;
};

TEST_F(DropStyleTest, DropIndicatorOverTypeFourStartsAtTheLeftEdge) {
  const QRect folder = fView.visualRect(fFolder);
  const QRect album = fView.visualRect(fAlbum);
  ASSERT_GT(folder.left(), 0);  // indented below the top folder
  EXPECT_EQ(DrawDrop(fStyle, fFolder), QRect(QPoint(0, folder.top()), folder.bottomRight()));
  EXPECT_EQ(DrawDrop(fStyle, fAlbum), album);

  // Without a view the wrapped style gets the indicator unchanged.
  auto* recorder = new RecordingStyle;
  HMOverrideDropFrameStyle noView(nullptr, recorder);
  std::swap(fRecorder, recorder);
  EXPECT_EQ(DrawDrop(noView, fFolder), folder);
  std::swap(fRecorder, recorder);
}

TEST_F(DropStyleTest, RowPanelIsNeverDrawnOtherPrimitivesPassThrough) {
  QStyleOptionViewItem option;
  option.initFrom(&fView);
  option.rect = fView.visualRect(fFolder);
  option.state |= QStyle::State_Selected;
  QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  fStyle.drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, &fView);
  EXPECT_TRUE(fRecorder->calls.empty());
  fStyle.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &fView);
  ASSERT_EQ(fRecorder->calls.size(), 1u);
  EXPECT_EQ(fRecorder->calls[0].rect, option.rect);
}

TEST_F(DropStyleTest, TreePaintsNoRowBackgroundWhateverTheSelection) {
  fView.setAlternatingRowColors(true);
  fView.selectionModel()->select(fFolder, QItemSelectionModel::Select);
  // The tree asks its style for row panels; through the proxy none reaches the wrapped style.
  auto* plain = new RecordingStyle;
  fView.setStyle(plain);
  fView.grab();
  ASSERT_GT(plain->Count(QStyle::PE_PanelItemViewRow), 0);

  fView.setStyle(&fStyle);
  fRecorder->calls.clear();
  fView.grab();
  EXPECT_GT(fRecorder->calls.size(), 0u);
  EXPECT_EQ(fRecorder->Count(QStyle::PE_PanelItemViewRow), 0);
  fView.setStyle(nullptr);
  delete plain;
}

}  // namespace
