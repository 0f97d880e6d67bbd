// The data source of the stand-alone edit filmstrip (counted): the item list's result view as its
// data set, each cell's picture through the browse model adaptor, the photo's pixel size as
// label 23, a selected photo opened for editing (one open at a time), and a photo whose settings
// change elsewhere redrawn at once and rendered again at the next tick of its reprocess timer.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>

#include "IBrowseMetadataInfo.h"
#include "IFilmstripLeader.h"

class BRModelAdaptor;
class QVStandaloneItemEditHandler;

class QVStandaloneEditFilmstripLeader : public QObject, public IFilmstripLeader, public IBrowseMetadataInfo {
  Q_OBJECT

 public:
  QVStandaloneEditFilmstripLeader();

  // The adaptor pictures come through (borrowed; null: none).
  void setModelAdaptor(BRModelAdaptor* adaptor) { fAdaptor = adaptor; }
  BRModelAdaptor* modelAdaptor() const { return fAdaptor; }
  IFilmstripFollower* follower() const { return fFollower; }
  // Takes a reference on view, releases the old one and tells the follower the data set changed.
  void setDatasetView(QVExploreResultView* view);
  // The photo's settings badge and picture are shown again.
  void updateEditFilmstripItem(const QVExploreKey& key);
  // For a valid key: the photo's cached strip pictures become stale and the strip makes them again.
  void invalidateFilmstripPreview(const QVExploreKey& key);
  // What the leader was asked, oldest first (tests).
  const QStringList& calls() const { return fCalls; }

  // A photo's settings changed (by its GUID): read again into the settings table, its badges
  // redrawn, its strip picture stale, and the photo rendered again at the next reprocess tick
  // (every 1000 ms). Removed settings (208) only clear its entry and redraw its badges. Called on
  // this thread; the preset service's messages come here queued.
  Q_INVOKABLE void photoSettingsChanged(const QString& guid, int kind);
  void addToReprocessList(const QString& guid);
  QStringList reprocessList() const { return fReprocess; }
  // Renders the listed photos again (the timer's slot).
  void reprocessPhotoPreviews();
  const QTimer& reprocessTimer() const { return fReprocessTimer; }
  int reprocessed = 0;

  // The leader's operations.
  QVExploreResultView* datasetView() override { return fView; }
  QImage image(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext* context, bool quick,
               bool& available, int& serial) override;
  QString label(const QVExploreKey& key, ZarvoBrowserLabelType type) override;
  QVExploreKey parent(const QVExploreKey&) override { return {}; }
  bool isContainer(const QVExploreKey&) override { return false; }
  bool isVideo(const QVExploreKey&) override { return false; }
  QVQtPath getObjectPathByID(const QVExploreKey& key) override;
  QVExploreKey getObjectIDByPath(const QVQtPath& path) override;
  int serial(const QVExploreKey& key) override;
  void setFollower(IFilmstripFollower* follower) override { fFollower = follower; }
  // A valid key: its photo opened for editing.
  void selectionChanged(const QVExploreKey& key) override;
  void doubleClick(const QVExploreKey& key) override;
  // Opens the photo (the module manager's open; an invalid key switches to the browse module);
  // nothing while an open is running. The open's code (0 when dropped).
  int openDocFromFilmStrip(const QVExploreKey& key);
  void setDoubleClickCallback(std::function<void(const QVExploreKey&)> callback) { fDoubleClick = std::move(callback); }
  // Tests: called instead of the module manager's open (null: the manager).
  std::function<int(const QVExploreKey&)> openForTesting;
  // The cells' quick edits (the leader keeps it).
  ZarvoBrowserItemEditHandler* editHandler() override;
  QVStandaloneItemEditHandler* standaloneEditHandler() const { return fEditHandler; }
  // A new delegate that reads the cells' badges with this leader's answers (interval 100 ms).
  ZarvoBrowserMetadataDelegate* metadataDelegate() override;
  // From the photo-settings table, for photos of the stand-alone browse model only: any settings;
  // the noise-reduction ones. Never a RAW+JPEG pair.
  bool photoHasSettings(const QVExploreKey& key) override;
  bool photoHasGroupedRawPlusJpg(const QVExploreKey&) override { return false; }
  bool photoHasStelvoSettings(const QVExploreKey& key) override;
  void setCacheHints(const QList<QVExploreKey>&) override {}
  bool showVideos() override { return false; }
  // The strip's cells asked their pictures of the list's model adaptor under its render context.
  void forgetRenderContext(ZarvoBrowserRenderContext* context) override;

 protected:
  ~QVStandaloneEditFilmstripLeader() override;

 private:
  class SettingsListener;
  uint32_t settingsBits(const QVExploreKey& key) const;

  BRModelAdaptor* fAdaptor = nullptr;
  QVStandaloneItemEditHandler* fEditHandler = nullptr;
  IFilmstripFollower* fFollower = nullptr;
  QVExploreResultView* fView = nullptr;
  QStringList fCalls;
  std::atomic<bool> fOpening{false};
  std::function<void(const QVExploreKey&)> fDoubleClick;
  SettingsListener* fSettingsListener = nullptr;
  QStringList fReprocess;  // GUIDs, main thread only
  QTimer fReprocessTimer;
};
