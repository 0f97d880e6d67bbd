// Fills the breadcrumb row of a browse options bar: one item per level of the shown folder,
// album or smart album (each leading to its key), a single item for searches, and the photo of the
// detail or compare view after them.
#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "IBRBreadcrumbBar.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class BRBreadcrumbMgr : public QObject {
  Q_OBJECT

 public:
  // One item of the row: its text and the key it leads to (invalid: nowhere).
  struct Item {
    QVExploreKey key;
    QString text;
  };

  // controller (the browse controller, its owner) may be null (a chooser without browse
  // controller); the bar is not owned and may be null (the row is then only kept here).
  explicit BRBreadcrumbMgr(QObject* controller = nullptr, IBRBreadcrumbBar* bar = nullptr);
  ~BRBreadcrumbMgr() override;

  // The row as built last.
  QList<Item> items() const { return fItems; }
  // The texts appended after the row since it was last reset, in order.
  QStringList appendedTexts() const { return fAppended; }
  // "A > B > C" of the row (and its appended text), as traced.
  QString rowText() const;
  // Adds an item without clearing the row.
  void addJumpItem(const QVExploreKey& key, const QString& text) { addJumpItemSlot(false, key, text); }

  IBRBreadcrumbBar* bar() const { return fBar; }
  void reset();
  // Steps the row back one level (the bar reports the parent as clicked).
  void backOne();
  // By view type: 1 album, 2 folder, 3 search, 4 smart album; any other changes nothing.
  void buildBreadcrumbs(int type, const QVExploreKey& key);
  // The folder's row by its catalogue item (nothing when it cannot be read).
  void buildFolderBreadcrumbs(const QVExploreKey& key);
  void buildFolderBreadcrumbs(const QVQtPath& path);
  void buildAlbumBreadcrumbs(const QVExploreKey& key);
  void buildSmartAlbumBreadcrumbs(const QVExploreKey& key);
  void buildSearchBreadcrumbs(const QVExploreKey& key);
  // One item with the text that leads nowhere.
  void setBreadcrumbs(const QString& text);
  // One item with the text that leads nowhere (no caller in the application yet).
  void buildSmartAlbumBreadcrumbs(const QString& text) { setBreadcrumbs(text); }

  // What the detail (compare) view shows: fills the photo's key and a text, true when it shows one.
  using ViewFunc = std::function<bool(QVExploreKey&, QString&)>;
  void setDetailViewFunc(ViewFunc func) { fDetailFunc = std::move(func); }
  void setCompareViewFunc(ViewFunc func) { fCompareFunc = std::move(func); }
  // After the location's row: the shown photo's name (leading nowhere) and the view's text. The
  // detail view's empty text is not appended, the compare view's is.
  void buildDetailViewComponent() { buildViewComponent(fDetailFunc, false); }
  void buildCompareViewComponent() { buildViewComponent(fCompareFunc, true); }

 public slots:
  // Adds an item (after clearing the row when asked); an empty text adds nothing.
  void addJumpItemSlot(bool resetFirst, const QVExploreKey& key, const QString& text);
  void appendDetailViewBreadcrumbText(const QString& text);
  void appendCompareViewBreadcrumbText(const QString& text);

 private:
  // The chain of an album or smart album from the outermost parent down.
  void buildChain(const QVExploreKey& key);
  QString componentText(const QString& component, const QVQtPath& shown) const;
  void buildViewComponent(const ViewFunc& func, bool appendEmpty);
  // With a controller: the home folder or mounted volume path lies in (its root and name), else
  // false ("/" is then the root).
  bool volumeStart(const QString& path, QString& root, QString& name) const;

  ViewFunc fDetailFunc;
  ViewFunc fCompareFunc;

  QObject* fController;
  IBRBreadcrumbBar* fBar;
  QList<Item> fItems;
  QStringList fAppended;
};
