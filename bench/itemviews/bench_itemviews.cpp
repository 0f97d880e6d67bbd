// Painting 1,000 list rows into an image: the badge delegate (badge, hover badge switch and
// colour dot on every row) against Qt's plain QStyledItemDelegate over the same rows, offscreen.
#include "HMStyledItemDelegate.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kRows = 1000;
constexpr int kRowHeight = 20;
constexpr int kWidth = 300;
// With 1,000 rows, each of the 40 slots is painted 25 times per iteration.
constexpr int kVisibleRows = 40;  // rows repaint into an image of one screenful

// Holds the rows and both delegates, so the two benchmarks paint identical data. The delegates are
// not installed on the view, which only supplies the model's display settings; model is declared
// before view and so outlives it.
struct Rows {
  Rows() {
    for (int i = 0; i < kRows; ++i) {
      auto* item = new QStandardItem(QStringLiteral("Album of the summer, part %1").arg(i));
      // Even rows get badge 1 and odd rows badge 2; with the hover badge 3 these are the numbers
      // registered with the delegate below.
      item->setData(1 + i % 2, HMStyledItemDelegate::kBadgeNumberRole);
      item->setData(true, HMStyledItemDelegate::kHoverBadgeRole);
      item->setData(3, HMStyledItemDelegate::kHoverBadgeNumberRole);
      item->setData(i % 3 == 0 ? "Red" : i % 3 == 1 ? "Green" : "Blue", HMStyledItemDelegate::kColorLabelRole);
      model.appendRow(item);
    }
    view.setModel(&model);
    view.resize(kWidth, kVisibleRows * kRowHeight);
    QPixmap badge(16, 16);
    badge.fill(Qt::darkGray);
    QPixmap other(16, 16);
    other.fill(Qt::gray);
    delegate.setRightSideBadge(1, badge);
    delegate.setRightSideBadge(2, other);
    delegate.setRightSideBadge(3, badge);
  }
  QStandardItemModel model;
  QListView view;
  HMStyledItemDelegate delegate;
  QStyledItemDelegate plain;
};

// Filled in main, because widgets and pixmaps need a running QApplication and so cannot be built
// during static initialisation.
Rows* gRows = nullptr;

void PaintRows(benchmark::State& state, QAbstractItemDelegate* delegate, bool selected) {
  QImage image(kWidth, kVisibleRows * kRowHeight, QImage::Format_ARGB32_Premultiplied);
  QStyleOptionViewItem option;
  // Takes palette, font and similar settings from the view, once and outside the timing; only the
  // rectangle changes from row to row.
  option.initFrom(&gRows->view);
  option.widget = &gRows->view;
  option.state |= QStyle::State_Enabled;
  if (selected) option.state |= QStyle::State_Selected;
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int row = 0; row < kRows; ++row) {
      // Rows wrap within the image: row 57 lands in slot 17, at y = 340, over what row 17 painted.
      option.rect = QRect(0, (row % kVisibleRows) * kRowHeight, kWidth, kRowHeight);
      delegate->paint(&painter, option, gRows->model.index(row, 0));
    }
    // The painter must finish before the image's pixels are read.
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  // One iteration paints 1,000 rows: its time in milliseconds is the time per row in microseconds.
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The benchmark argument, 0 or 1, becomes the selected flag.
void BM_PlainDelegate(benchmark::State& state) { PaintRows(state, &gRows->plain, state.range(0)); }
void BM_BadgeDelegate(benchmark::State& state) { PaintRows(state, &gRows->delegate, state.range(0)); }

BENCHMARK(BM_PlainDelegate)->ArgName("selected")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BadgeDelegate)->ArgName("selected")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 0);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Declared after app, so the view and pixmaps are destroyed before the QApplication they depend
  // on.
  auto rows = std::make_unique<Rows>();
  gRows = rows.get();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
