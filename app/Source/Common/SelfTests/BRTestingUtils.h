// What user-interface automation drives and reads of the browse module, by name through the
// meta-object system: the grid's paging and first photo, previews, catalogue facts, the disk cache.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "QVQtPath.h"

class BRPlugin;

class BRTestingUtils : public QObject {
  Q_OBJECT

 public:
  // The browse module driven (borrowed).
  explicit BRTestingUtils(BRPlugin* browse, QObject* parent = nullptr);

  Q_INVOKABLE void startTimer();
  // Milliseconds since startTimer (0 before).
  Q_INVOKABLE long timeElapsed() const;
  // The browse disk cache of the process's browse module switched on or off / emptied under a
  // progress window ("Clearing the Browse Cache...").
  Q_INVOKABLE void useDiskCache(bool on);
  Q_INVOKABLE void emptyDiskCache();
  // The grid's first photo selected (an empty grid: nothing).
  Q_INVOKABLE void selectFirstPhoto();
  // A Page Down / Page Up key press handed to the grid as a real one is.
  Q_INVOKABLE void pageDown();
  Q_INVOKABLE void pageUp();
  Q_INVOKABLE bool gridViewAtTop() const;
  Q_INVOKABLE bool gridViewAtEnd() const;
  // Whether the single-photo view has no photo before / after the current one.
  Q_INVOKABLE bool detailViewAtTop() const;
  Q_INVOKABLE bool detailViewAtEnd() const;
  // Whether every visible photo the preview service holds has its picture (none visible: true).
  Q_INVOKABLE bool filesInGridViewHaveLQPreviews() const;
  Q_INVOKABLE bool filesInGridViewHaveHQPreviews() const;
  Q_INVOKABLE bool isFileInDetailViewHQ() const { return false; }
  Q_INVOKABLE bool isFileInDetailViewFit() const { return false; }
  Q_INVOKABLE bool isFileInDetailViewComposite() const { return false; }
  // Whether the folder is in the catalogue as a folder.
  Q_INVOKABLE bool isFolderFavorited(const QVQtPath& path) const;
  // The catalogue's facts of the item at the path / of the current photo ("" when there is none).
  Q_INVOKABLE QString exploreInfoForPath(const QVQtPath& path) const;
  Q_INVOKABLE QString exploreInfoForCurrentItem() const;
  // The folder made a catalogued folder (previews of policy 3) / no longer one.
  Q_INVOKABLE void addFavorite(const QVQtPath& path);
  Q_INVOKABLE void removeFavorite(const QVQtPath& path);
  // Whether the catalogue was found damaged at the start (and recovered).
  Q_INVOKABLE bool startedWithCorruptDb() const;

 private:
  bool filesInGridViewHavePreviews(bool, bool) const;
  void sendGridKey(int key);

  BRPlugin* fBrowse = nullptr;
  QElapsedTimer fTimer;
};
