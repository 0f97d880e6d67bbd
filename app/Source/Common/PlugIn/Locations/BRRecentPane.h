// The "Recent" pane of the browse module's left panel: the folders and photos opened last, most
// recent first (the settings' "RecentList2"), a placeholder row when there are none, and a header
// button that clears the list; the pane is as tall as its rows.
#pragma once

#include <QIcon>
#include <QList>
#include <QPair>
#include <QTimer>

#include "QVExploreKey.h"
#include "QVQtPath.h"
#include "ZarvoPaneControlsWidget.h"

class BRController;
class QListWidget;
class QListWidgetItem;
class QToolButton;

class BRRecentPane : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  // The most rows listed.
  static constexpr int kMaxRows = 10;

  explicit BRRecentPane(QWidget* parent = nullptr);
  ~BRRecentPane() override;

  int initialize(BRController* controller);
  // Nothing to start or stop beyond the widget's own life.
  void activatePane() {}
  void deactivatePane() {}
  void shutdown() {}

  QListWidget* recentList() const { return mList; }
  QToolButton* clearRecentButton() const { return mClearButton; }
  // The header (title and clear button) above the list; made once.
  QWidget* createHeader();
  // Rebuilds the list from the settings' recent keys: items that cannot be read, and photos or
  // folders whose path is gone, are left out; a version is kept without a file check.
  void loadRecentItems();
  // The key of a row; an empty key for a row the pane does not know (the placeholder).
  QVExploreKey getKeyForRecentItem(QListWidgetItem* item) const;
  // Whether the list shows real entries (false while it shows the placeholder).
  bool hasItems() const { return mHasItems; }
  int rowCount() const { return mRowCount; }
  // The file or folder of a row (kept under Qt::UserRole); empty for the placeholder.
  static QVQtPath pathForRecentItem(const QListWidgetItem* item);
  // Resizes the pane to (rows + 1) rows of the list.
  void doRowCountNow();

 signals:
  void clearRecents();
  void recentItemClickedSignal(const QVQtPath& path);

 public slots:
  void onFolderBrowsed(const QVExploreKey& key);
  void onClearRecentClicked();
  void onFavoriteAdded(const QVExploreKey& key);
  void onRowCountTimer() { doRowCountNow(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  BRController* mController = nullptr;
  QWidget* mHeader = nullptr;
  QListWidget* mList = nullptr;
  QToolButton* mClearButton = nullptr;
  QList<QPair<QVExploreKey, QListWidgetItem*>> mItemKeys;
  int mRowCount = -1;
  bool mHasItems = false;
  QIcon mFolderIcon;
  QIcon mItemIcon;
  QTimer mRowCountTimer{this};
};
