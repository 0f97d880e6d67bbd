// The wrapping row of the option bars: controls at their preferred widths left to right, further
// rows when short of width, a label kept with the control it names, what follows a stretch at the
// right end and together, the least height following the width, and the area above the preview
// growing to the rows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QRect>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

#include "ZarvoFlowLayout.h"
#include "ZarvoScrollArea.h"

namespace {

// A control wanting a fixed size.
class FlowBox : public QWidget {
 public:
  explicit FlowBox(QSize hint) : fHint(hint) {}
  QSize sizeHint() const override { return fHint; }
  QSize minimumSizeHint() const override { return fHint; }

 private:
  QSize fHint;
};

// A bar: [a 100] [label 30][b 60] [c 80] stretch [done 50][cancel 50], margins 0, spacing 10.
struct FlowBar {
  QWidget bar;
  ZarvoFlowLayout* row = new ZarvoFlowLayout(&bar);
  FlowBox* a = new FlowBox({100, 20});
  QLabel* label = new QLabel(QStringLiteral("Size"));
  FlowBox* b = new FlowBox({60, 20});
  FlowBox* c = new FlowBox({80, 24});
  FlowBox* done = new FlowBox({50, 20});
  FlowBox* cancel = new FlowBox({50, 20});
  FlowBar() {
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    label->setFixedSize(30, 20);
    for (QWidget* w : std::vector<QWidget*>{a, label, b, c}) row->addWidget(w);
    row->addStretch(1);
    row->addWidget(done);
    row->addWidget(cancel);
  }
};

TEST(FlowLayout, RowsAtEachWidth) {
  const struct {
    int width;
    int height;  // of the rows
    // Each control's place: a, label, b, c, done, cancel.
    std::vector<QPoint> places;
  } cases[] = {
      // All in one row (470 wide), the last two at its right end; rows centred on the tallest.
      {600, 24, {{0, 2}, {110, 2}, {150, 2}, {220, 0}, {490, 2}, {550, 2}}},
      // Exactly wide enough for one row.
      {500, 24, {{0, 2}, {110, 2}, {150, 2}, {220, 0}, {390, 2}, {450, 2}}},
      // c just fits; the end buttons do not: they keep together in a row of their own, at its right.
      {300, 54, {{0, 2}, {110, 2}, {150, 2}, {220, 0}, {190, 34}, {250, 34}}},
      // c goes on in the next row, the end buttons beside it at its right end.
      {290, 54, {{0, 0}, {110, 0}, {150, 0}, {0, 30}, {180, 32}, {240, 32}}},
      // The label is not left at a row's end: it goes with b.
      {200, 84, {{0, 0}, {0, 32}, {40, 32}, {110, 30}, {90, 64}, {150, 64}}},
      // Narrower than the end buttons together: each whole at its own width, still at the right.
      {100, 144, {{0, 0}, {0, 30}, {40, 30}, {0, 60}, {50, 94}, {50, 124}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    FlowBar f;
    f.row->setGeometry(QRect(0, 0, c.width, f.row->heightForRows(c.width)));
    EXPECT_EQ(f.row->heightForRows(c.width), c.height);
    const QWidget* controls[] = {f.a, f.label, f.b, f.c, f.done, f.cancel};
    for (size_t i = 0; i < std::size(controls); ++i) {
      EXPECT_EQ(controls[i]->geometry().topLeft(), c.places[i]) << i;
      EXPECT_EQ(controls[i]->width(), i == 1 ? 30 : controls[i]->sizeHint().width()) << i;
    }
  }
}

// The least width is the widest control's; the least height is that of the rows at the width last
// laid out, so the box around gives a narrow bar the height of its rows; a hidden control takes no
// room; the preferred size is one row.
TEST(FlowLayout, LeastSizeFollowsTheWidthLaidOutIn) {
  FlowBar f;
  EXPECT_EQ(f.row->sizeHint(), QSize(420, 24));
  EXPECT_EQ(f.row->minimumSize(), QSize(100, 24));
  f.row->setGeometry(QRect(0, 0, 200, 24));
  EXPECT_EQ(f.row->minimumSize(), QSize(100, 84));
  f.row->setGeometry(QRect(0, 0, 700, 84));
  EXPECT_EQ(f.row->minimumSize().height(), 24);
  f.a->hide();
  f.b->hide();
  f.label->hide();
  EXPECT_EQ(f.row->minimumSize().width(), 80);
  EXPECT_EQ(f.row->heightForRows(140), 54);
}

// A control that can do with less (a slider) counts at its least width for the rows, as a box row
// gives it: two of 100 that can do with 60 share one row of 150, each 70 wide.
TEST(FlowLayout, ControlsThatCanDoWithLessShareARowAsInABox) {
  class Slider : public QWidget {
   public:
    QSize sizeHint() const override { return {100, 20}; }
    QSize minimumSizeHint() const override { return {60, 20}; }
  };
  QWidget bar;
  auto* row = new ZarvoFlowLayout(&bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  auto* first = new Slider;
  auto* second = new Slider;
  row->addWidget(first);
  row->addWidget(second);
  EXPECT_EQ(row->minimumSize().width(), 60);
  row->setGeometry(QRect(0, 0, 150, 20));
  EXPECT_EQ(row->heightForRows(150), 20);
  EXPECT_EQ(first->geometry(), QRect(0, 0, 70, 20));
  EXPECT_EQ(second->geometry(), QRect(80, 0, 70, 20));
  EXPECT_EQ(row->heightForRows(120), 50) << "60 + 10 + 60 is more than 120";
}

// The area above the preview: a header at least 36 high holding a scroll area without scroll bars,
// its size policy ignored, holding a bar that wraps. Made narrow, the area grows to the rows' height and every control
// lies whole inside it; made wide again, it is one row high.
TEST(FlowLayout, AreaShowingItsWholeHeightGrowsToTheRows) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QWidget;
  header->setMinimumHeight(36);
  auto* headerColumn = new QVBoxLayout(header);
  headerColumn->setContentsMargins(0, 0, 0, 0);
  auto* area = new ZarvoScrollArea;
  area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidgetResizable(true);
  auto* f = new FlowBar;
  QWidget* bar = &f->bar;
  area->setWidget(bar);
  area->setShowsWholeHeight(true);
  auto* preview = new QWidget;
  headerColumn->addWidget(area);
  column->addWidget(header, 0);
  column->addWidget(preview, 100);
  const auto settle = [&](int width) {
    window.resize(width, 400);
    for (int i = 0; i < 6; ++i) {
      QCoreApplication::processEvents();
      column->activate();
    }
  };
  window.show();
  settle(200);
  EXPECT_GE(area->height(), 84);
  EXPECT_EQ(preview->y(), header->height());
  const QRect inside(QPoint(0, 0), area->viewport()->size());
  for (const QWidget* w : std::vector<const QWidget*>{f->a, f->label, f->b, f->c, f->done, f->cancel})
    EXPECT_TRUE(inside.contains(w->geometry())) << w->geometry().x() << "," << w->geometry().y();
  settle(700);
  EXPECT_EQ(header->height(), 36);
  area->takeWidget();
  delete f;
}

}  // namespace
