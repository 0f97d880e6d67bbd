// The widget set's horizontal splitter between the side panels and the middle panel.
#include "ZarvoHSplitter.h"

// Moves width between a child and its neighbour towards the middle when a child is hidden or shown
// again. Collapsing records the child's width in a map keyed by the widget, and expanding takes
// that entry out and reverses the transfer. Both do nothing for null, for a widget outside the
// splitter, or for one already in the wanted state.
ZarvoHSplitter::ZarvoHSplitter(QWidget* parent) : QSplitter(parent) { setChildrenCollapsible(false); }

ZarvoHSplitter::~ZarvoHSplitter() = default;

// With three children, 0 and 2 both give 1, and the middle one gives 2. With two, each gives the
// other.
int ZarvoHSplitter::NeighbourOf(int index) const {
  if (count() < 2) return -1;
  const int middle = count() / 2;
  if (index < middle) return index + 1;
  if (index > middle) return index - 1;
  return index + 1 < count() ? index + 1 : index - 1;
}

void ZarvoHSplitter::collapseWidget(QWidget* widget) {
  const int index = widget ? indexOf(widget) : -1;
  if (index < 0 || widget->isHidden()) return;
  // Read before hide(), since a hidden child reports width 0.
  QList<int> widths = sizes();
  const int given = widths.value(index);
  fGivenUp.insert(widget, given);
  const int neighbour = NeighbourOf(index);
  widget->hide();
  if (neighbour >= 0) {
    widths[neighbour] += given;
    widths[index] = 0;
    setSizes(widths);
  }
}

void ZarvoHSplitter::expandWidget(QWidget* widget) {
  const int index = widget ? indexOf(widget) : -1;
  if (index < 0 || !widget->isHidden()) return;
  const int given = fGivenUp.take(widget);
  widget->show();
  const int neighbour = NeighbourOf(index);
  if (neighbour >= 0 && given > 0) {
    QList<int> widths = sizes();
    widths[neighbour] = qMax(0, widths[neighbour] - given);
    widths[index] = given;
    setSizes(widths);
  }
}
