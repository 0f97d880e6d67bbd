// The preset browser's pictures in the browse module: the most-selected photo's document built
// and developed small off the main thread, then each listed preset applied to a copy of it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <mutex>
#include <thread>

#include "CBaseCore.h"
#include "QVQtPath.h"

class PCPresetThumbnails;
class PCStackDocCtrlr;

class BRPresetPictures : public QObject {
  Q_OBJECT

 public:
  explicit BRPresetPictures(QObject* parent = nullptr);
  ~BRPresetPictures() override;

  // The pictures of the listed presets over the photo with its settings; the same photo and
  // settings again make nothing anew. A later call or clear() drops what an earlier one has not
  // delivered.
  void show(const QString& guid, const QVQtPath& path, const QByteArray& settings);
  // No photo: the pictures go.
  void clear();
  // The pictures' maker (none before the first photo, or without the main window's browser).
  PCPresetThumbnails* thumbnails() const { return fThumbnails; }

 signals:
  // The photo's small document could not be made (its error); nothing is shown.
  void photoFailed(int error);

 private:
  void startBuild();
  void photoBuilt();

  PCPresetThumbnails* fThumbnails = nullptr;  // a child
  std::thread fWorker;                        // the build, one at a time
  std::mutex fLock;                           // guards fBuilt
  QVRef<PCStackDocCtrlr> fBuilt;              // what the last build made (null: nothing)
  QString fShown;                             // the guid and settings asked for last (empty: none)
  QVQtPath fPath;                             // the photo asked for last, and its settings
  QByteArray fSettings;
  int fGeneration = 0;       // counts the requests and clears
  int fBuildGeneration = 0;  // the request the running build is for
  bool fBuilding = false;
};
