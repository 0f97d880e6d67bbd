// The bar above the browse grid: the breadcrumbs of the shown location (each a text and the key
// it leads to), the previous and next buttons and the item count; the browse controller fills it.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "IBRBreadcrumbBar.h"
#include "QVExploreKey.h"
#include "ZarvoToolOptionsBar.h"

class QHBoxLayout;
class QLabel;
class QToolButton;

class BRBrowseOptionsBar : public ZarvoToolOptionsBar, public IBRBreadcrumbBar {
  Q_OBJECT

 public:
  explicit BRBrowseOptionsBar(QWidget* parent = nullptr);
  ~BRBrowseOptionsBar() override;

  // ---- breadcrumbs ----
  // Clears the row.
  void reset() override;
  // Appends an item; one with an invalid key leads nowhere.
  void addBreadcrumb(const QString& text, const QVExploreKey& key) override;
  // Appends a text after the items (the photo shown in the detail view).
  void appendText(const QString& text) override;
  // Steps back one level: reports the item before the last one as clicked (nothing when the
  // row has fewer than two items or that item leads nowhere).
  void back() override;
  QList<QPair<QString, QVExploreKey>> breadcrumbs() const { return fCrumbs; }
  QString appendedText() const { return fAppended; }

  // ---- previous and next ----
  void setLeftButtonEnabled(bool enabled);
  void setRightButtonEnabled(bool enabled);
  bool leftButtonEnabled() const;
  bool rightButtonEnabled() const;

  // ---- the item count ("12 Items", "2 Selected - 12 Total") ----
  void setNumberOfItemsText(const QString& text);
  QString numberOfItemsText() const;

 signals:
  void breadcrumbClicked(const QVExploreKey& key);
  void leftButtonClicked();
  void rightButtonClicked();

 private:
  // The row's widgets follow its items once per burst of changes (a navigation clears the row
  // and adds each level): built into a box of their own before it is shown, which is then shown
  // whole in the old box's place. Each widget shown on its own into a visible window makes the
  // toolkit ask the X server where the pointer is, a round trip on the main thread.
  void rebuild();
  Q_INVOKABLE void rebuildRow();
  bool fRebuildQueued = false;
  bool fRowBuilt = false;
  QList<QPair<QString, QVExploreKey>> fBuiltCrumbs;
  QString fBuiltAppended;
  QWidget* fCrumbBox = nullptr;

  QToolButton* fLeft = nullptr;
  QToolButton* fRight = nullptr;
  QLabel* fCount = nullptr;
  QList<QPair<QString, QVExploreKey>> fCrumbs;
  QString fAppended;
};
