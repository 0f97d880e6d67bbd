// The widget set's horizontal splitter between the side panels and the middle panel; its
// children cannot be collapsed away by dragging, only by the panels' own expand and collapse.
#pragma once

#include <QHash>
#include <QPointer>
#include <QSplitter>

class ZarvoHSplitter : public QSplitter {
  Q_OBJECT

 public:
  explicit ZarvoHSplitter(QWidget* parent = nullptr);
  ~ZarvoHSplitter() override;

  // Hides a child and gives its width to its neighbour towards the middle, remembering the
  // width it gave up; a widget not in the splitter, or already collapsed, changes nothing.
  void collapseWidget(QWidget* widget);
  // Shows a collapsed child again with the width it gave up, taken from its neighbour.
  void expandWidget(QWidget* widget);
  // The width a collapsed child gave up; 0 when none is remembered.
  int rememberedWidth(QWidget* widget) const { return fGivenUp.value(widget, 0); }

 private:
  int NeighbourOf(int index) const;

  QHash<QWidget*, int> fGivenUp;
};
