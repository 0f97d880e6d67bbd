// The add-filter picker: a modal frame over the main window listing the edition's effect filters
// in three columns, narrowed by a search box, with the highlighted filter's description; pressing
// one adds it to the target layer's stack as one undo step.
#pragma once

#include <QEventLoop>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "TWStylePreviewCtrlr.h"
#include "ZarvoModalFrame.h"

class PCAIQuickMaskCategoryViewCtrlr;
class QVCoreStackPaneCtrlr;
class ZarvoButton;
class ZarvoFilterInfoPane;
class ZarvoLabel;
class ZarvoSearchEdit;

class PCModalFilters : public ZarvoModalFrame {
  Q_OBJECT

 public:
  // anchor: the widget below which the picker opens (its area is taken now).
  explicit PCModalFilters(QWidget* anchor);
  ~PCModalFilters() override;

  // Runs the picker over the pane controller's stack until a filter is added or it is closed.
  void runDialog(QVCoreStackPaneCtrlr* panes);
  // What runDialog does before it shows the frame: the table and the quick-mask choices.
  void prepare(QVCoreStackPaneCtrlr* panes);
  void initializeFiltersTable();
  // The names of ids that match the search words (all without words), appended once each.
  void addToCategory(QStringList& list, const QStringList& ids) const;
  void addCategoryToColumn(const QStringList& names, QWidget* column);
  void setHoveredFilter(const QString& name);
  void positionOnScreen() override;
  void clearVectors();

  // The filters the picker offers: the main window's style previews' list, else the edition's.
  static QStringList offeredFilterIDs();
  // The search text's words: split at non-word characters, one-letter words dropped.
  static QStringList searchWords(const QString& text);
  // How many names each of the three columns takes.
  static QList<int> columnCounts(int names);

  // What the picker shows (tests and the demo).
  QStringList listedNames() const;
  QList<QList<ZarvoButton*>> columnButtons() const;
  ZarvoSearchEdit* searchBox() const { return fSearchBox; }
  ZarvoLabel* noResultsLabel() const { return fNoResults; }
  ZarvoFilterInfoPane* infoPane() const { return fInfoPane; }
  QTimer* searchTimer() { return &fSearchTimer; }
  int searchCount() const { return fSearchCount; }
  bool isClosed() const { return fClosed; }
  QString hoveredName() const { return fHoveredName; }
  QString addedClassID() const { return fAddedClassID; }

 public slots:
  void onTextChanged(const QString& text);
  // Narrows the list for the search box's text now (what the settle timer calls).
  void runSearch();
  void onFilterPressed();
  void onAddFilter(const QString& classID);
  void onModalClosed();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void buildForm();
  void addSelected();
  void endDialog();

  ZarvoFilterInfoPane* fInfoPane = nullptr;
  QVCoreStackPaneCtrlr* fPanes = nullptr;
  ZarvoButton* fHighlighted = nullptr;
  QMap<QString, QString> fNamesByID;
  QMap<QString, TWStylePreviewCtrlr::FilterContent> fContentsByName;
  QList<ZarvoButton*> fButtons;
  QString fHoveredName;
  QString fDefaultName;
  QStringList fSearchWords;
  QEventLoop fEventLoop;
  QRect fAnchorRect;
  QSize fButtonSize{120, 22};
  bool fDefaultShown = false;
  bool fClosed = false;
  PCAIQuickMaskCategoryViewCtrlr* fQuickMask = nullptr;

  // The form's widgets that the picker uses.
  QWidget* fForm = nullptr;
  QWidget* fCategoryContainer = nullptr;
  QWidget* fColumnLeft = nullptr;
  ZarvoSearchEdit* fSearchBox = nullptr;
  ZarvoLabel* fNoResults = nullptr;
  QWidget* fColumns[3] = {};
  QWidget* fInfoPlaceholder = nullptr;

  // Typing settles for this long before the list is narrowed: one search per burst.
  QTimer fSearchTimer;
  int fSearchCount = 0;
  QString fAddedClassID;
};
