// Stand-in of the recent pane until the sources panes are built: the life-cycle calls,
// journalled; its list is never shown, so no recent entry is ever clicked.
#pragma once

#include "BRPaneStandIn.h"

#include <QListWidgetItem>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class QWidget;

class BRRecentPane : public BRPaneStandIn {
  Q_OBJECT

 public:
  explicit BRRecentPane(QWidget* = nullptr) : BRPaneStandIn(QStringLiteral("BRRecentPane")) {}
  // The recent entries reloaded from the settings (counted: there is no list to fill).
  void loadRecentItems() { ++fLoads; }
  int loads() const { return fLoads; }
  // The file or folder of an entry (kept under Qt::UserRole); empty for the placeholder row
  // ("No Recent Files or Folders") and anything else that names nothing.
  static QVQtPath pathForRecentItem(const QListWidgetItem* item) {
    const QString path = item ? item->data(Qt::UserRole).toString() : QString();
    return path.isEmpty() ? QVQtPath() : QVQtPath(path);
  }

 private:
  int fLoads = 0;
  int fFoldersBrowsed = 0;

 public:
  int foldersBrowsed() const { return fFoldersBrowsed; }
 signals:
  void recentItemClickedSignal(const QVQtPath& path);
  void clearRecents();
 public slots:
  void onFolderBrowsed(const QVExploreKey&) { ++fFoldersBrowsed; }
  void onClearRecentClicked() { loadRecentItems(); }
};
