// The layer tree's model and views: the model's structure over tree nodes (and over a real
// layered document), the view sizing itself to its visible rows and signalling each change,
// keeping a row selected, owning its models; the check marks and the plain view's row bands.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>

#include <memory>
#include <vector>

#include "../layereddoc/DocTestSupport.h"
#include "HMItemViewDelegate.h"
#include "HMTreeItem.h"
#include "HMTreeItemDelegate.h"
#include "HMTreeItemModel.h"
#include "HMTreeItemView.h"
#include "HMTreeView.h"

namespace {

// A node that owns its children.
class Node : public HMTreeItem {
 public:
  explicit Node(QString name, int type = kTypeLayer) : HMTreeItem(type), fName(std::move(name)) {}
  ~Node() override {
    // Each child was made with new in add, and this node holds that reference, so it gives it back
    // here.
    for (Node* child : fChildren) child->Release();
  }
  Node* add(const QString& name) {
    auto* child = new Node(name, kTypeSmartItem);
    // The back link is what leads from a child row up to its layer.
    child->setParent(this);
    fChildren.push_back(child);
    return child;
  }
  // The row is not checked against the range. The release comes first because erasing the entry
  // loses the pointer. When a model is in use, this belongs between beginRemoveRows and
  // endRemoveRows, as in removeTop.
  void removeAt(int row) {
    fChildren[size_t(row)]->Release();
    fChildren.erase(fChildren.begin() + row);
  }
  int childCount() const override { return int(fChildren.size()); }
  HMTreeItem* childAtIndex(int index) const override {
    // A negative or too large index gives null rather than reading outside the vector.
    return index >= 0 && index < childCount() ? fChildren[size_t(index)] : nullptr;
  }
  // found is written on both paths, so it must not be null; a missing child gives false and -1.
  int indexOfChild(const HMTreeItem* child, bool* found) const override {
    for (size_t i = 0; i < fChildren.size(); ++i)
      if (fChildren[i] == child) {
        *found = true;
        return int(i);
      }
    *found = false;
    return -1;
  }
  QString displayName() const override { return fName; }
  // Changed by setData when a user toggles the row, and directly by PaintRow, which sends no
  // signal.
  Qt::CheckState check = Qt::Unchecked;

 private:
  QString fName;
  std::vector<Node*> fChildren;
};

// Rows of 25 pixels named after their nodes, over a root the test fills.
class NodeModel : public HMTreeItemModel {
 public:
  NodeModel() : fRoot(new Node("root", HMTreeItem::kTypeDocument)) {}
  // The root was made with new in the constructor, and releasing it also releases the rows below
  // it.
  ~NodeModel() override { fRoot->Release(); }
  HMTreeItem* rootItem() const override { return fRoot; }
  Node* root() const { return fRoot; }
  // createIndex is protected in Qt. Exposing it lets a test build an index that index() would
  // refuse, such as one in column 1.
  QModelIndex at(int row, int column, HMTreeItem* node) const { return createIndex(row, column, node); }
  QVariant data(const QModelIndex& index, int role) const override {
    // The cast relies on every item under this root being a Node.
    auto* node = static_cast<Node*>(nodeFromIndex(index));
    if (!node) return QVariant();
    if (role == Qt::DisplayRole) return node->displayName();
    // The height tests count in this row height, so three rows make 75 pixels.
    if (role == Qt::SizeHintRole) return QSize(120, 25);
    if (role == Qt::CheckStateRole) return int(node->check);
    return QVariant();
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    auto* node = static_cast<Node*>(nodeFromIndex(index));
    // Only the check state can be changed; any other role is refused with false and leaves the
    // node as it was.
    if (!node || role != Qt::CheckStateRole) return false;
    node->check = Qt::CheckState(value.toInt());
    // Attached views learn of the new state through this signal.
    emit dataChanged(index, index, {role});
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // Qt's item delegates toggle a check mark only when this flag is set, so the space key test
    // depends on it.
    return HMTreeItemModel::flags(index) | Qt::ItemIsUserCheckable;
  }
  // Removes a top-level row. The views hear of it before the node goes and again afterwards, which
  // lets them move or drop their selection and current index in step.
  void removeTop(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    fRoot->removeAt(row);
    endRemoveRows();
  }

 private:
  Node* fRoot;
};

// A model of n top-level rows "L0".."Ln-1"; the rows listed in withTwo get two children each.
NodeModel* MakeModel(int rows, const std::vector<int>& withTwo = {}) {
  auto* model = new NodeModel;
  for (int i = 0; i < rows; ++i) model->root()->add(QString("L%1").arg(i));
  for (int row : withTwo) {
    auto* layer = static_cast<Node*>(model->root()->childAtIndex(row));
    layer->add("a");
    layer->add("b");
  }
  return model;
}

TEST(TreeItemModel, StructureFollowsTheNodes) {
  std::unique_ptr<NodeModel> model(MakeModel(3, {1}));
  EXPECT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->columnCount(), 1);
  EXPECT_EQ(model->nodeFromIndex(QModelIndex()), model->root());
  const QModelIndex layer = model->index(1, 0);
  ASSERT_TRUE(layer.isValid());
  EXPECT_EQ(model->nodeFromIndex(layer)->displayName(), "L1");
  EXPECT_FALSE(model->parent(layer).isValid());  // the root is not a row
  EXPECT_EQ(model->rowCount(layer), 2);
  EXPECT_EQ(model->rowCount(model->index(1, 0).siblingAtColumn(0)), 2);
  const QModelIndex child = model->index(1, 0, layer);
  ASSERT_TRUE(child.isValid());
  EXPECT_EQ(model->nodeFromIndex(child)->displayName(), "b");
  EXPECT_EQ(model->parent(child), layer);
  EXPECT_FALSE(model->index(2, 0, layer).isValid());
  EXPECT_FALSE(model->index(0, 1).isValid());
  // The root has three children, yet an index in column 1 reports none, which keeps the rows from
  // being repeated under other columns.
  EXPECT_EQ(model->rowCount(model->at(0, 1, model->root())), 0);  // only column 0 has rows
  const QList<QModelIndex> layers = model->layerIndexes();
  ASSERT_EQ(layers.size(), 3);
  EXPECT_EQ(layers[2].row(), 2);
  // Without a root node there are no rows.
  struct Empty : HMTreeItemModel {
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }
  } empty;
  // This model does not override rootItem, so the base class's own answer is tested here.
  EXPECT_EQ(empty.rowCount(), 0);
  EXPECT_TRUE(empty.layerIndexes().isEmpty());
}

// The layered document as the root: its layers are the rows.
class DocModel : public HMTreeItemModel {
 public:
  // The document is borrowed, so it must outlive the model; the test declares the document first
  // for that reason.
  explicit DocModel(HMDoc* doc) : fDoc(doc) {}
  HMTreeItem* rootItem() const override { return fDoc; }
  QVariant data(const QModelIndex& index, int role) const override {
    return role == Qt::DisplayRole ? QVariant(nodeFromIndex(index)->displayName()) : QVariant();
  }

 private:
  HMDoc* fDoc;
};

TEST(TreeItemModel, ALayeredDocumentsLayersAreTheRows) {
  QVRef<HMDoc> doc = layereddoc::MakeDoc({"Background", "Sky", "Text"});
  DocModel model(doc.get());
  ASSERT_EQ(model.rowCount(), 3);
  QStringList names;
  for (const QModelIndex& index : model.layerIndexes()) names << model.data(index, Qt::DisplayRole).toString();
  EXPECT_EQ(names, QStringList({"Background", "Sky", "Text"}));
  EXPECT_EQ(model.nodeFromIndex(model.index(1, 0))->type(), HMTreeItem::kTypeLayer);
  EXPECT_FALSE(model.parent(model.index(1, 0)).isValid());
}

TEST(TreeItemView, AnEmptyModelSizesTheViewToFiftyPixels) {
  HMTreeItemView view;
  view.resize(200, 300);
  QSignalSpy spy(&view, &HMTreeItemView::autoResizeHeightIncrement);
  view.setModel(MakeModel(0));
  EXPECT_EQ(view.height(), 50);
  ASSERT_EQ(spy.count(), 1);
  // The signal carries the change and not the new height: 50 - 300 = -250.
  EXPECT_EQ(spy[0][0].toInt(), -250);
  EXPECT_EQ(view.rowCount(), 0);
  // With no row to measure, the row height is the same 50 pixels.
  EXPECT_EQ(view.singleItemRowHeight(), 50);
}

TEST(TreeItemView, TenRowsAtMostAndExpandingAddsTheChildrensHeight) {
  HMTreeItemView view;
  view.resize(200, 100);
  QSignalSpy spy(&view, &HMTreeItemView::autoResizeHeightIncrement);
  NodeModel* model = MakeModel(14);
  view.setModel(model);
  EXPECT_EQ(view.singleItemRowHeight(), 25);
  // Fourteen rows would need 350 pixels, but only ten top-level rows count, which gives 250.
  // Coming from 100, the signal reports 150.
  EXPECT_EQ(view.height(), 250);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy[0][0].toInt(), 150);

  // Row 3 gains two children (added after the model was set, so it starts collapsed).
  auto* layer = static_cast<Node*>(model->root()->childAtIndex(3));
  layer->add("a");
  layer->add("b");
  // The children were added straight to the node without row signals, so the view has to be reset
  // before it can know of them.
  view.reset();
  view.collapseAll();
  // Clearing the spy before autoResize also checks that an unchanged height sends no signal, since
  // only the one from expanding is counted below.
  spy.clear();
  view.autoResize();
  EXPECT_EQ(view.height(), 250);
  view.expand(model->index(3, 0));
  // The limit of ten applies to top-level rows only, so the two children add 2 * 25 to the 250.
  EXPECT_EQ(view.height(), 300);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy[0][0].toInt(), 50);
  // The visible counts know no limit: 14 + 2 = 16 rows, at 25 pixels each, make 400.
  EXPECT_EQ(view.visibleRowCount(QModelIndex()), 16);
  EXPECT_EQ(view.visibleRowHeight(QModelIndex()), 400);
  view.collapse(model->index(3, 0));
  EXPECT_EQ(view.height(), 250);
  EXPECT_EQ(spy.last()[0].toInt(), -50);

  // Off, the view keeps its height.
  view.setAutoResizeEnabled(false);
  view.expand(model->index(3, 0));
  EXPECT_EQ(view.height(), 250);
}

TEST(TreeItemView, LayersWithChildrenAreExpandedWhenTheModelIsSet) {
  HMTreeItemView view;
  view.setModel(MakeModel(3, {0, 2}));
  EXPECT_TRUE(view.isExpanded(view.model()->index(0, 0)));
  EXPECT_TRUE(view.isExpanded(view.model()->index(2, 0)));
  // Three layers and two children under each of two of them make 7 rows.
  EXPECT_EQ(view.height(), 7 * 25);
}

TEST(TreeItemView, RemovingTheSelectedRowSelectsTheCurrentOrTheFirst) {
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    HMTreeItemView view;
    view.setEnsureAtLeastOneRowSelectedEnabled(enabled);
    NodeModel* model = MakeModel(5);
    view.setModel(model);
    // Row 1 selected, row 2 current: removing row 1 leaves nothing selected but the current row.
    view.selectionModel()->setCurrentIndex(model->index(2, 0), QItemSelectionModel::NoUpdate);
    // select() leaves the current index alone, so row 2 stays current while row 1 is selected.
    view.selectionModel()->select(model->index(1, 0), QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(view.selectedRowCount(), 1);
    model->removeTop(1);
    if (enabled) {
      ASSERT_EQ(view.selectedItems().size(), 1);
      // The current index follows its node: L2 moves from row 2 to row 1 when L1 goes, and it is
      // still the one selected.
      EXPECT_EQ(view.selectedItems()[0]->displayName(), "L2");
    } else {
      EXPECT_EQ(view.selectedRowCount(), 0);
    }
    // Nothing current: the first row is selected.
    view.selectionModel()->clear();
    view.selectionModel()->select(model->index(2, 0), QItemSelectionModel::Select);
    // The rows are now L0, L2, L3 and L4, so this removes L3, the row selected just above.
    model->removeTop(2);
    if (enabled) {
      ASSERT_EQ(view.selectedItems().size(), 1);
      EXPECT_EQ(view.selectedItems()[0]->displayName(), "L0");
    } else {
      EXPECT_EQ(view.selectedRowCount(), 0);
    }
  }
}

TEST(TreeItemView, ASecondModelDeletesTheFirst) {
  HMTreeItemView view;
  // A QPointer turns null when its object is deleted, which lets the test see the deletion without
  // touching a dead model.
  QPointer<NodeModel> first(MakeModel(2));
  view.setModel(first);
  // A selection in the first model shows that none of it carries over to the second.
  view.selectionModel()->select(first->index(0, 0), QItemSelectionModel::Select);
  NodeModel* second = MakeModel(3);
  view.setModel(second);
  // No event loop runs in between, so the first model must already be gone when setModel returns.
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(view.treeModel(), second);
  EXPECT_EQ(view.selectedRowCount(), 0);
  EXPECT_EQ(view.height(), 75);
}

// The delegate's drawing of one row in a check state, on a plain background.
QImage PaintRow(HMTreeItemView& view, NodeModel* model, Qt::CheckState state) {
  // The state is set on the node itself; the delegate picks it up from the model when it paints.
  static_cast<Node*>(model->root()->childAtIndex(0))->check = state;
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.rect = QRect(0, 0, 120, 25);
  option.widget = &view;
  QImage image(120, 25, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter painter(&image);
  view.treeDelegate()->paint(&painter, option, model->index(0, 0));
  // Painting is finished before the image is returned, because a QImage must not go away under an
  // active painter.
  painter.end();
  return image;
}

TEST(TreeItemDelegate, APartialCheckIsDrawnAsUnchecked) {
  HMTreeItemView view;
  NodeModel* model = MakeModel(1);
  view.setModel(model);
  // A null pixmap has no size. The covered rectangle would then be empty, and the comparison at
  // the end would pass without looking at a single pixel.
  ASSERT_FALSE(view.treeDelegate()->checkedPixmap().isNull());
  ASSERT_FALSE(view.treeDelegate()->uncheckedPixmap().isNull());
  const QImage unchecked = PaintRow(view, model, Qt::Unchecked);
  const QImage partial = PaintRow(view, model, Qt::PartiallyChecked);
  const QImage checked = PaintRow(view, model, Qt::Checked);
  // The state does change the drawing, so the match between partial and unchecked means something.
  EXPECT_NE(unchecked, checked);
  // The platform's own indicator below may differ for a partial check; what the mark covers
  // does not.
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.rect = QRect(0, 0, 120, 25);
  // Without this feature the style reserves no room for a check mark and gives no useful rectangle
  // for it.
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect indicator = view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
  const QRect covered(indicator.topLeft(), view.treeDelegate()->uncheckedPixmap().size());
  int differing = 0;
  // A pixel counts only where the two drawings differ and both the result and the mark are fully
  // opaque, since a translucent part of the mark lets the platform's indicator show through. The
  // loops include the end values because QRect's bottom is top + height - 1.
  for (int y = covered.top(); y <= covered.bottom(); ++y)
    for (int x = covered.left(); x <= covered.right(); ++x)
      if (unchecked.pixel(x, y) != partial.pixel(x, y) && QColor(partial.pixel(x, y)).alpha() == 255 &&
          view.treeDelegate()->uncheckedPixmap().toImage().pixelColor(x - covered.left(), y - covered.top()).alpha() ==
              255)
        ++differing;
  EXPECT_EQ(differing, 0);
}

TEST(TreeItemView, SpaceTogglesTheCurrentRowsCheckMark) {
  HMTreeItemView view;
  NodeModel* model = MakeModel(2);
  view.setModel(model);
  view.setCurrentIndex(model->index(1, 0));
  auto* node = static_cast<Node*>(model->root()->childAtIndex(1));
  // The key press reaches the node through the model's setData, first from unchecked to checked
  // and then back.
  QTest::keyClick(&view, Qt::Key_Space);
  EXPECT_EQ(node->check, Qt::Checked);
  QTest::keyClick(&view, Qt::Key_Space);
  EXPECT_EQ(node->check, Qt::Unchecked);
}

TEST(TreeView, RowBandsAndStyleSheet) {
  HMTreeView view;
  EXPECT_TRUE(view.isHeaderHidden());
  EXPECT_EQ(view.focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(HMTreeView::styleSheetText(true).startsWith(
      ".HMTreeView { background-color: rgb(155,155,155); border: 5px solid rgb(155,155,155); }QTreeView::item { "
      "height: 25px; }"));
  EXPECT_TRUE(HMTreeView::styleSheetText(false).contains("border: none }"));
  EXPECT_TRUE(HMTreeView::styleSheetText(false).contains("\twidth: 15px;"));
  // The test keeps this model itself, unlike those passed to HMTreeItemView. It is declared after
  // the view and so goes before it.
  std::unique_ptr<NodeModel> model(MakeModel(2, {0}));
  view.setModel(model.get());
  view.expandAll();
  view.resize(200, 200);
  // The view is shown so that its rows are laid out before their rectangles are asked for and the
  // viewport is grabbed.
  view.show();
  const QImage shot = view.viewport()->grab().toImage();
  const QRect top = view.visualRect(model->index(0, 0));
  const QRect child = view.visualRect(model->index(0, 0, model->index(0, 0)));
  // Far right of each row, past the text: the band's colour; the row's last line is left out.
  EXPECT_EQ(shot.pixelColor(shot.width() - 3, top.center().y()), QColor(190, 190, 190));
  // A row without children gets the lighter band, 237, against 190 for its parent.
  EXPECT_EQ(shot.pixelColor(shot.width() - 3, child.center().y()), QColor(237, 237, 237));
  EXPECT_NE(shot.pixelColor(shot.width() - 3, top.bottom()), QColor(190, 190, 190));

  HMItemViewDelegate delegate(&view);
  EXPECT_EQ(delegate.view(), &view);
  QImage image(60, 25, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter painter(&image);
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 60, 25);
  // The delegate paints straight into an image here, with the view only as its constructor
  // argument.
  delegate.paint(&painter, option, model->index(0, 0));  // has children: the darker band
  option.rect = QRect(0, 0, 60, 12);
  painter.end();
  EXPECT_EQ(image.pixelColor(55, 10), QColor(190, 190, 190));
  // The rectangle covers y 0 to 24, and the last of these lines keeps the black fill because the
  // band stops one line short.
  EXPECT_EQ(image.pixelColor(55, 24), QColor(Qt::black));
}

}  // namespace
