// One photo's entry in the preview service's memory cache: its state, its latest preview (with
// the serial, settings uuid and display profile it was made for) or its error. Counted; callers
// hold a reference from checkCacheCopy or makeCacheCopy and lock it while they read.
#pragma once

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "CBaseCore.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVPreviewSvcFSMMemento.h"
#include "QVQtPath.h"

class QVPreviewSvcEntry : public CBaseCore {
 public:
  // The states (the grid reads 3 and 4 as "has a preview").
  enum State : int32_t { kStateNone = 0, kStateQueued = 1, kStateRunning = 2, kStateDone = 3, kStateError = 4 };

  QVPreviewSvcEntry(const QVExploreKey& key, const QVQtPath& path);

  // Held while a caller reads the picture; a locked entry is never evicted.
  void lock();
  void unlock();
  bool isLocked() const { return fLocks.load() > 0; }

  QVExploreKey key() const { return fKey; }
  QVQtPath path() const;
  int32_t state() const;
  // A job of the entry is running now (whatever the picture or error say).
  bool isRunning() const { return fRunningJobs.load() > 0; }
  // The photo must never be decoded: it is on the bad-file list, not a regular file, or of a
  // kind no reader takes. A file that merely failed to decode is not marked (a later request
  // may try again once the file changed).
  bool cannotBeShown() const { return fCannotBeShown.load(); }
  // The photo's size at full size, known once a full-size job made its document (empty before).
  QSize getDocumentSize() const;
  // Whether a document has an image the large views can draw.
  static bool isFileSupported(QVDocRef doc);
  // The error of the last job (0 when none).
  int32_t error() const;
  // No picture held.
  bool empty() const;
  // The bytes the picture holds.
  int64_t memoryUse() const;
  // The picture (shared, implicitly).
  QImage previewCopy() const;
  QString serial() const;
  QString settingsUuid() const;
  QString displayProfile() const;
  // 1 for the first state's picture, 2 for a better one.
  int32_t fsmState() const;
  // The caller's serial the picture was made for (the highest of the requests it served).
  int32_t requestSerial() const;
  // The box the picture was fitted into (empty when not told).
  QSize pictureBox() const;
  // Whether a picture of that size, fitted into madeFor (empty: not known), is sharp in a box of
  // wanted: it reaches the box on one side, or it was made for a box at least as large (the photo
  // itself is smaller). An empty wanted box takes any picture.
  static bool pictureServes(const QSize& picture, const QSize& madeFor, const QSize& wanted);
  // The same for the held picture.
  bool servesBox(const QSize& wanted) const;

  // The newest picture (the preview or a high-quality thumbnail) made for settingsUuid and
  // displayProfile, with its request serial; false (a null image, serial -1) when none.
  bool getPreviewCopy(QImage& image, const QString& settingsUuid, const QString& displayProfile, int32_t& serial) const;
  // The same, but only a picture made for serial or a newer one; profile receives the colour
  // profile its pixels are in (sRGB without a display profile; the caller releases it, null
  // when there is no picture).
  bool getPreviewCopyBySN(QImage& image, const QString& settingsUuid, const QString& displayProfile, int32_t serial,
                          QVColorProfileRef& profile) const;

  // Clients whose listeners also hear the results of every job of this entry (previewReady or
  // previewError), whichever client queued it; each once per announcement.
  void addClient(int32_t clientID);
  std::vector<int32_t> clients() const;

  // High-quality thumbnails (rendered with the photo's settings by the editors): one per
  // settings uuid and display profile, a newer one replacing it. A null image is ignored.
  void addThumbnailHQ(const QImage& image, const QString& settingsUuid, int32_t serial, const QString& displayProfile);
  bool hasThumbnailHQ() const;
  int countThumbnailHQ() const;

  // The photo's run through the state machine of that mode, made on first use; it lives as
  // long as the entry (the caller holds the entry). Null for an empty mode.
  QVPreviewSvcFSMMemento* mementoForFSM(const QString& machine);
  // Every memento made so far, in the order made.
  std::vector<QVPreviewSvcFSMMemento*> getFSMMementos() const;

  // Entries with a raised priority are evicted last.
  void incrementCachePriority();
  void decrementCachePriority();
  int32_t cachePriority() const { return fCachePriority.load(); }

  // The service's side.
  void jobStarted() { fRunningJobs.fetch_add(1); }
  void jobEnded() { fRunningJobs.fetch_sub(1); }
  void setCannotBeShown(bool on) { fCannotBeShown.store(on); }
  void setDocumentSize(QSize size);
  void setState(int32_t state);
  // A new picture: state 3 and a new, higher serial.
  void setPreview(const QImage& picture, const QString& settingsUuid, const QString& displayProfile, int32_t fsmState,
                  int32_t requestSerial = 0, const QSize& box = QSize());
  // The photo's changes (its settings, its file) as a count: every invalidation moves it on. A
  // run reads it before it reads the settings or pixels it renders from.
  uint64_t generation() const { return fGeneration.load(); }
  void nextGeneration() { fGeneration.fetch_add(1); }
  // setPreview, only while the generation is still the one given (checked under the entry's
  // lock, so an invalidation cannot slip in between): false, nothing kept, when the photo
  // changed since the run read it.
  // Drops the picture when it was made before the photo's latest change (the error mark, the
  // high-quality thumbnails and whether the file can be shown stay).
  void dropOutdatedPicture();
  // box: the box the picture was fitted into (empty: not known).
  bool setPreviewIfCurrent(uint64_t generation, const QImage& picture, const QString& settingsUuid,
                           const QString& displayProfile, int32_t fsmState, int32_t requestSerial = 0,
                           const QSize& box = QSize());
  void setError(int32_t error);
  // The held pictures turned a quarter (clockwise or not) after a rotate of the photo, with a new
  // serial and the caller's request serial when it gives one (not negative). True when there
  // was no picture to turn (the entry is to be made again).
  bool rotate90(bool clockwise, int32_t requestSerial);
  // Drops the pictures (the high-quality thumbnails too) and the error mark: state 0; the
  // state-machine mementos go back to before their first state.
  void clear();
  // A job for the entry is queued or running (kStateQueued, kStateRunning): shown only while
  // the entry has neither a picture nor an error, so 3 and 4 keep saying "has a preview".
  void setJobState(int32_t state);
  // The job ended without a result (cancelled): back to what the picture or error says.
  void settle();
  uint64_t lastUse() const { return fLastUse.load(); }
  void touch(uint64_t tick) { fLastUse.store(tick); }

 private:
  ~QVPreviewSvcEntry() override = default;

  const QVExploreKey fKey;
  mutable QMutex fLock;
  QVQtPath fPath;               // guarded by fLock
  int32_t fState = kStateNone;  // guarded by fLock
  int32_t fError = 0;           // guarded by fLock
  QImage fPicture;              // guarded by fLock
  QString fSerial;              // guarded by fLock
  QString fSettingsUuid;        // guarded by fLock
  QString fDisplayProfile;      // guarded by fLock
  int32_t fFsmState = 0;        // guarded by fLock
  int32_t fRequestSerial = 0;   // guarded by fLock
  QSize fPictureBox;            // guarded by fLock
  struct Thumbnail {
    QImage image;
    QString settingsUuid;
    int32_t serial = 0;
    QString displayProfile;
  };
  std::vector<Thumbnail> fThumbnailsHQ;                            // guarded by fLock
  std::vector<int32_t> fClients;                                   // guarded by fLock
  std::vector<std::unique_ptr<QVPreviewSvcFSMMemento>> fMementos;  // guarded by fLock
  // The newest matching picture with at least minSerial, under fLock.
  bool bestLocked(const QString& settingsUuid, const QString& displayProfile, int32_t minSerial, QImage& image,
                  int32_t& serial, QString& profileName) const;
  QSize fDocumentSize;  // guarded by fLock
  std::atomic<int32_t> fLocks{0};
  std::atomic<int32_t> fRunningJobs{0};
  std::atomic<uint64_t> fGeneration{0};
  uint64_t fPictureGeneration = 0;  // guarded by fLock: the generation fPicture was made in
  std::atomic<bool> fCannotBeShown{false};
  std::atomic<int32_t> fCachePriority{0};
  std::atomic<uint64_t> fLastUse{0};
};
