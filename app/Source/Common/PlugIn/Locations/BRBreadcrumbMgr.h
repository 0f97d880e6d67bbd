// Fills the breadcrumb row of a browse options bar: one item per level of the shown folder,
// album or smart album (each leading to its key), a single item for searches.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class BRBrowseOptionsBar;
class BRController;

class BRBreadcrumbMgr : public QObject {
  Q_OBJECT

 public:
  // One item of the row: its text and the key it leads to (invalid: nowhere).
  struct Item {
    QVExploreKey key;
    QString text;
  };

  // controller may be null (a chooser without browse controller); the bar is not owned and may
  // be null (the row is then only kept here).
  explicit BRBreadcrumbMgr(BRController* controller = nullptr, BRBrowseOptionsBar* bar = nullptr);
  ~BRBreadcrumbMgr() override;

  // The row as built last.
  QList<Item> items() const { return fItems; }
  // Adds an item without clearing the row.
  void addJumpItem(const QVExploreKey& key, const QString& text) { addJumpItemSlot(false, key, text); }

  BRBrowseOptionsBar* bar() const { return fBar; }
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

 public slots:
  // Adds an item (after clearing the row when asked); an empty text adds nothing.
  void addJumpItemSlot(bool resetFirst, const QVExploreKey& key, const QString& text);
  void appendDetailViewBreadcrumbText(const QString& text);
  void appendCompareViewBreadcrumbText(const QString& text);

 private:
  // The chain of an album or smart album from the outermost parent down.
  void buildChain(const QVExploreKey& key);
  QString componentText(const QString& component, const QVQtPath& shown) const;

  BRController* fController;
  BRBrowseOptionsBar* fBar;
  QList<Item> fItems;
};
