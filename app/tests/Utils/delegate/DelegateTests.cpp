// The item delegate with badges: its layout (badge, colour dot, elided text), what it paints
// (sampled pixels), the accent variant of selected items, its tooltips, and a press on the
// badge that is reported instead of selecting.
#include "HMStyledItemDelegate.h"
#include "QVTheme.h"
#include "WidgetTestSupport.h"

#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Delegate = HMStyledItemDelegate;

// Drives the badge delegate at two levels. DelegateTest builds model rows, then either asks the
// delegate for its computed rectangles and cut text or paints a row into a small white image and
// samples pixels. DelegateViewTest adds a shown view, so that tooltip requests, presses and the
// cursor position reach the delegate as they would in use. Both work on one model, view and
// delegate made afresh for each test, and expected positions follow from a 200 x 20 row with a 16
// px badge.
const QString kLongName = "A very long album name that never fits beside its badge in the list";

// Gives a one-colour square, so a single sampled pixel tells which badge was painted.
QPixmap Solid(int size, const QColor& color) {
  QPixmap pixmap(size, size);
  pixmap.fill(color);
  return pixmap;
}

// A list view over a model of plain rows, 200 px wide rows of 20 px, with the delegate.
class DelegateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fView = std::make_unique<QListView>();
    fView->setModel(&fModel);
    // The view owns the delegate as its QObject parent; setItemDelegate() alone would not take
    // ownership.
    fDelegate = new Delegate(fView.get());
    fView->setItemDelegate(fDelegate);
    fView->setUniformItemSizes(true);
    fView->resize(240, 200);
  }
  // Theme colours are shared by the whole process, so a test that sets one would otherwise change
  // the colours seen by later tests.
  void TearDown() override { QVTheme::resetColors(); }

  QModelIndex AddRow(const QString& text, int badge = 0, const QString& label = QString()) {
    auto* item = new QStandardItem(text);
    item->setSizeHint(QSize(200, 20));
    // Badge 0 and an empty label leave their roles unset, so a plain row has no data for them
    // instead of a zero or an empty string.
    if (badge) item->setData(badge, Delegate::kBadgeNumberRole);
    if (!label.isEmpty()) item->setData(label, Delegate::kColorLabelRole);
    fModel.appendRow(item);
    return item->index();
  }

  // What the view would hand the delegate, over a fixed 200 x 20 rectangle.
  QStyleOptionViewItem Option(bool selected = false) const {
    QStyleOptionViewItem option;
    // initFrom() also fills the rectangle and state from the view, so the fixed rectangle must be
    // set after it.
    option.initFrom(fView.get());
    option.widget = fView.get();
    option.rect = QRect(0, 0, 200, 20);
    option.state |= QStyle::State_Enabled;
    if (selected) option.state |= QStyle::State_Selected;
    return option;
  }

  // Runs the delegate's two layout steps without painting. loadItemInfo() comes first because it
  // reads the number, label and text from the index, which calcDrawInfo() then needs to place the
  // badge and dot and to cut the text. Callers with a real row pass its rectangle to get positions
  // in the view's coordinates.
  HMStyledItemDelegateInfo Layout(const QModelIndex& index, bool selected = false,
                                  const QRect& rect = QRect(0, 0, 200, 20)) const {
    HMStyledItemDelegateInfo info;
    info.option = Option(selected);
    info.option.rect = rect;
    info.index = index;
    fDelegate->loadItemInfo(info);
    fDelegate->calcDrawInfo(info);
    return info;
  }

  // The style's text rectangle for the item with its whole text, which the text is cut to.
  QRect FullTextRect(const HMStyledItemDelegateInfo& info) const {
    // The laid-out option already holds the cut text, so the full text goes back into a copy
    // before the style is asked for the rectangle.
    QStyleOptionViewItem full = info.option;
    full.text = info.text;
    return info.style->subElementRect(QStyle::SE_ItemViewItemText, &full, fView.get());
  }

  // Takes the base delegate type so that a plain QStyledItemDelegate can be painted under the same
  // conditions for comparison. The white background makes unpainted pixels predictable.
  QImage Paint(QAbstractItemDelegate* delegate, const QModelIndex& index, bool selected = false) const {
    QImage image(200, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate->paint(&painter, Option(selected), index);
    painter.end();
    return image;
  }

  // Declared before the view and so destroyed after it: the view never outlives the model it
  // shows.
  QStandardItemModel fModel;
  std::unique_ptr<QListView> fView;
  Delegate* fDelegate = nullptr;
};

TEST_F(DelegateTest, LaysOutBadgeDotAndElidedText) {
  fDelegate->setRightSideBadge(1, Solid(16, Qt::red));
  struct Case {
    const char* what;
    QString label;
    QRect badge;
    QRect dot;
    // Width taken off the style's text rectangle before eliding. The badge alone costs 24; a dot
    // adds 18, giving 42. The same 18 moves the badge: floor(199 - 20.8) = 178 becomes floor(199 -
    // 38.8) = 160.
    int textReserve;
  };
  // Rectangle (0, 0, 200, 20): right 199, badge left = floor(199 - (1.3 * 16 + reserve)).
  const Case cases[] = {
      {"badge only", QString(), QRect(178, 2, 16, 16), QRect(), 24},
      {"badge and colour label", "Green", QRect(160, 2, 16, 16), QRect(184, 6, 7, 7), 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QModelIndex index = AddRow(kLongName, 1, c.label);
    const HMStyledItemDelegateInfo info = Layout(index);
    EXPECT_EQ(info.badgeRect, c.badge);
    EXPECT_EQ(info.colorLabelRect, c.dot);
    const QRect textRect = FullTextRect(info);
    const QString expected =
        info.option.fontMetrics.elidedText(kLongName, Qt::ElideRight, textRect.width() - c.textReserve);
    EXPECT_EQ(info.option.text, expected);
    // Proves that the name really was cut; with a name that fits, the comparison above would pass
    // without testing the reserve.
    EXPECT_LT(info.option.text.size(), kLongName.size());
    EXPECT_LE(info.option.fontMetrics.horizontalAdvance(info.option.text), textRect.width() - c.textReserve);
  }
}

TEST_F(DelegateTest, BadgeWithoutPixmapTakesNoRoom) {
  fDelegate->setRightSideBadge(1, Solid(16, Qt::red));
  // Number 3 was never given a pixmap, so the text keeps the full width, without the 24 px reserve
  // of a drawn badge.
  const QModelIndex index = AddRow(kLongName, 3);
  const HMStyledItemDelegateInfo info = Layout(index);
  EXPECT_EQ(info.badgeRect.width(), 0);
  EXPECT_TRUE(info.badgePixmap.isNull());
  const QRect textRect = FullTextRect(info);
  EXPECT_EQ(info.option.text, info.option.fontMetrics.elidedText(kLongName, Qt::ElideRight, textRect.width()));
}

TEST_F(DelegateTest, PaintsBadgeAndColourDot) {
  fDelegate->setRightSideBadge(1, Solid(16, Qt::red));
  struct Case {
    const char* label;
    QColor dot;
  };
  // The lower-case "purple" checks that the case of a label does not matter, and "Chartreuse" that
  // an unknown name still gets a dot, in black.
  const Case cases[] = {{"Green", QColor(90, 190, 95)}, {"purple", QColor(135, 100, 220)}, {"Chartreuse", Qt::black}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const QModelIndex index = AddRow("Album", 1, c.label);
    const QImage image = Paint(fDelegate, index);
    EXPECT_EQ(QColor(image.pixel(160 + 8, 2 + 8)), QColor(Qt::red));  // badge centre
    EXPECT_EQ(QColor(image.pixel(184 + 3, 6 + 3)), c.dot);            // dot centre
    EXPECT_EQ(QColor(image.pixel(198, 10)), QColor(Qt::white));       // right of the dot
  }
}

TEST_F(DelegateTest, PlainItemPaintsAsTheBaseDelegate) {
  fDelegate->setRightSideBadge(1, Solid(16, Qt::red));
  const QModelIndex index = AddRow(kLongName);
  QStyledItemDelegate plain;
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    // Compares whole images, not samples, so a stray pixel from the badge code anywhere in the row
    // fails the test.
    EXPECT_EQ(Paint(fDelegate, index, selected), Paint(&plain, index, selected));
  }
}

TEST_F(DelegateTest, SelectedItemShowsAccentVariantOnlyWithATable) {
  // A white badge image on disk, loaded as a table: text colour under 2, accent under 102.
  const QString path = QString::fromStdString(widgettest::HomePath()) + "/badge.png";
  QImage white(16, 16, QImage::Format_ARGB32);
  white.fill(Qt::white);
  ASSERT_TRUE(white.save(path));
  // The table keeps only a raw pointer to the path, so these bytes need a name and must live as
  // long as the table is used.
  const QByteArray pathBytes = path.toUtf8();
  // The entry with a null path ends the table.
  const _HMStyledItemDelegateBadgeInfo table[] = {{pathBytes.constData(), 2}, {nullptr, 0}};
  QVTheme::setColor(QVTheme::ACCENT_COLOR, QColor(0, 128, 0));

  Delegate single;
  single.setRightSideBadge(2, Solid(16, Qt::red));
  fDelegate->load(table);
  // Loading one entry registers two pixmaps: its own number, 2, and the accent variant at 2 + 100
  // = 102.
  ASSERT_EQ(fDelegate->badges().keys(), (QList<int>{2, 102}));

  const QModelIndex index = AddRow("Album", 2);
  struct Case {
    const char* what;
    Delegate* delegate;
    bool selected;
    QColor badge;
  };
  // The white file comes out in the theme's text or accent colour. The single pixmap has no entry
  // 102, so selection leaves it red.
  const Case cases[] = {
      {"table, not selected", fDelegate, false, QVTheme::color(QVTheme::TEXT_COLOR)},
      {"table, selected", fDelegate, true, QColor(0, 128, 0)},
      {"single pixmap, selected", &single, true, QColor(Qt::red)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage image = Paint(c.delegate, index, c.selected);
    EXPECT_EQ(QColor(image.pixel(178 + 8, 2 + 8)), c.badge);
  }
}

TEST_F(DelegateTest, ListWidgetItemsAreReadFromTheItem) {
  QListWidget list;
  auto* delegate = new Delegate(&list);
  delegate->setRightSideBadge(1, Solid(16, Qt::red));
  list.setItemDelegate(delegate);
  auto* item = new QListWidgetItem("Album", &list);
  item->setData(Delegate::kBadgeNumberRole, 1);
  item->setData(Delegate::kColorLabelRole, "Blue");
  HMStyledItemDelegateInfo info;
  info.option.initFrom(&list);
  info.option.widget = &list;
  info.option.rect = QRect(0, 0, 200, 20);
  // The item was created with the list as parent, which appended it as row 0.
  info.index = list.model()->index(0, 0);
  delegate->loadItemInfo(info);
  EXPECT_EQ(info.listWidget, &list);
  EXPECT_EQ(info.view, &list);
  EXPECT_EQ(info.badgeNumber, 1);
  EXPECT_EQ(info.text, "Album");
  EXPECT_EQ(info.colorLabel, "Blue");
}

// The view shown offscreen, for events that go through it.
class DelegateViewTest : public DelegateTest {
 protected:
  void SetUp() override {
    // The base set-up must run first, since it creates the view and delegate used below.
    DelegateTest::SetUp();
    fDelegate->setRightSideBadge(1, Solid(16, Qt::red));
    fBadged = AddRow("Badged", 1);
    fOther = AddRow("Other", 3);  // badge number without a pixmap
    fView->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fView.get()));
  }
  void TearDown() override {
    // The tooltip belongs to the process, not to the view, and could stay visible into the next
    // test.
    QToolTip::hideText();
    DelegateTest::TearDown();
  }

  // Lays the row out in its real place in the view, so the result can be used directly as a mouse
  // or tooltip position in the viewport.
  QPoint BadgeCentre(const QModelIndex& index) const {
    return Layout(index, false, fView->visualRect(index)).badgeRect.center();
  }

  // Sends a tooltip request at pos (viewport coordinates) and gives the shown text.
  QString ToolTipAt(const QPoint& pos) {
    QHelpEvent event(QEvent::ToolTip, pos, fView->viewport()->mapToGlobal(pos));
    // sendEvent() delivers at once, so the tooltip can be read on the next line.
    QCoreApplication::sendEvent(fView->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }

  // Plain indexes are not updated when rows move; these stay valid because the tests only change
  // data after the set-up.
  QModelIndex fBadged;
  QModelIndex fOther;
};

TEST_F(DelegateViewTest, ToolTipsFollowTheBadge) {
  const QPoint badge = BadgeCentre(fBadged);
  const QPoint beside(20, badge.y());
  struct Case {
    const char* what;
    QString badgeTip;
    QString itemTip;
    QPoint pos;
    QString shown;
  };
  const Case cases[] = {
      {"over the badge", "Synced", "Album", badge, "Synced"},
      {"beside the badge", "Synced", "Album", beside, "Album"},
      {"over a badge without text", "", "Album", badge, "Album"},
      {"neither text", "", "", badge, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fModel.setData(fBadged, c.badgeTip, Delegate::kBadgeToolTipRole);
    fModel.setData(fBadged, c.itemTip, Qt::ToolTipRole);
    // A tooltip with another text is up before each request, so a request that does nothing cannot
    // pass on the previous case's result.
    QToolTip::showText(fView->mapToGlobal(QPoint(5, 5)), "Left over", fView.get());
    ASSERT_TRUE(QToolTip::isVisible());
    if (c.shown.isEmpty()) {
      // The left-over tooltip fades out.
      ToolTipAt(c.pos);
      // Hiding is delayed, so the old text may still be visible right after the request; the loop
      // polls every 20 ms for at most about 2 seconds.
      for (int waited = 0; QToolTip::isVisible() && waited < 2000; waited += 20) QTest::qWait(20);
      EXPECT_FALSE(QToolTip::isVisible());
    } else {
      EXPECT_EQ(ToolTipAt(c.pos), c.shown);
    }
  }
}

TEST_F(DelegateViewTest, PressOnBadgeIsReportedInsteadOfSelecting) {
  QSignalSpy clicked(fDelegate, &Delegate::badgeItemClicked);
  const QPoint badge = BadgeCentre(fBadged);
  QTest::mousePress(fView->viewport(), Qt::LeftButton, {}, badge);
  QTest::mouseRelease(fView->viewport(), Qt::LeftButton, {}, badge);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).value<QModelIndex>(), fBadged);
  // The position is reported in viewport coordinates, the same ones the press was sent with.
  EXPECT_EQ(clicked.at(0).at(1).value<QPoint>(), badge);
  EXPECT_FALSE(fView->selectionModel()->isSelected(fBadged));

  // Beside the badge the press selects as usual.
  QTest::mouseClick(fView->viewport(), Qt::LeftButton, {}, QPoint(20, badge.y()));
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_TRUE(fView->selectionModel()->isSelected(fBadged));

  // Badge 3 has no pixmap: its empty rectangle is never hit, so the press selects.
  const QRect other = fView->visualRect(fOther);
  QTest::mouseClick(fView->viewport(), Qt::LeftButton, {}, QPoint(178, other.center().y()));
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_TRUE(fView->selectionModel()->isSelected(fOther));
}

TEST_F(DelegateViewTest, HoverBadgeShowsUnderTheMouse) {
  fDelegate->setRightSideBadge(5, Solid(16, Qt::blue));
  fModel.setData(fBadged, true, Delegate::kHoverBadgeRole);
  fModel.setData(fBadged, 5, Delegate::kHoverBadgeNumberRole);
  const QRect rect = fView->visualRect(fBadged);
  // Paints the row at the origin of an image of its own size and samples the badge centre, found
  // by a layout over that same rectangle.
  auto badgeColour = [&]() {
    QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option = Option();
    option.rect = QRect(QPoint(0, 0), rect.size());
    fDelegate->paint(&painter, option, fBadged);
    painter.end();
    return QColor(image.pixel(Layout(fBadged, false, option.rect).badgeRect.center()));
  };
  // The row's centre is not on the badge: hovering anywhere over the row is enough to swap badge 1
  // for badge 5.
  QCursor::setPos(fView->viewport()->mapToGlobal(rect.center()));
  // The offscreen platform the widget tests run on moves the cursor where it is told.
  ASSERT_EQ(fView->viewport()->mapFromGlobal(QCursor::pos()), rect.center());
  EXPECT_EQ(badgeColour(), QColor(Qt::blue));
  // A point well below the two 20 px rows, so the cursor is still in the view but over no item.
  QCursor::setPos(fView->viewport()->mapToGlobal(QPoint(5, 190)));
  EXPECT_EQ(badgeColour(), QColor(Qt::red));
}

}  // namespace
