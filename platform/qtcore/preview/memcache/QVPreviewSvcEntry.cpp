// A memory-cache entry: its state, picture and serial under its own lock.
#include "QVPreviewSvcEntry.h"

#include <QTransform>

#include "QVPreviewRenderLarge.h"

#include <QMutexLocker>

#include <limits>
#include <utility>

#include "QVImageColorTransform.h"
#include "QVPreviewPicturePages.h"

namespace {

// Serials rise over the whole run, so a later preview of any entry has a higher one; the
// text is zero-padded so that texts compare as the numbers do.
QString NextPreviewSerial() {
  static std::atomic<uint64_t> next{1};
  // The text is 16 decimal digits wide, so 9 and 10 become 0000000000000009 and 0000000000000010
  // and sort in that order; unpadded, "10" would sort before "9". fetch_add gives each caller its
  // own number, even when entries change on different threads.
  return QStringLiteral("%1").arg(next.fetch_add(1), 16, 10, QLatin1Char('0'));
}

}  // namespace

// fKey is const and so read without a lock, while fPath is read under fLock. The entry starts in
// kStateNone with an empty serial text, which sorts before every serial made later.
QVPreviewSvcEntry::QVPreviewSvcEntry(const QVExploreKey& key, const QVQtPath& path) : fKey(key), fPath(path) {}

// This is a count and not the mutex: callers may nest it, it blocks nobody, and setters can still
// replace the picture meanwhile. It needs one unlock for each lock.
void QVPreviewSvcEntry::lock() { fLocks.fetch_add(1); }

void QVPreviewSvcEntry::unlock() {
  if (fLocks.fetch_sub(1) <= 0) fLocks.fetch_add(1);  // an unlock without a lock changes nothing
}

QVQtPath QVPreviewSvcEntry::path() const {
  QMutexLocker hold(&fLock);
  return fPath;
}

int32_t QVPreviewSvcEntry::state() const {
  QMutexLocker hold(&fLock);
  return fState;
}

int32_t QVPreviewSvcEntry::error() const {
  QMutexLocker hold(&fLock);
  return fError;
}

bool QVPreviewSvcEntry::empty() const {
  QMutexLocker hold(&fLock);
  return fPicture.isNull();
}

int64_t QVPreviewSvcEntry::memoryUse() const {
  QMutexLocker hold(&fLock);
  // Only pixel bytes are counted. The thumbnails need no null test because addThumbnailHQ refuses
  // null images.
  int64_t bytes = fPicture.isNull() ? 0 : int64_t(fPicture.sizeInBytes());
  for (const Thumbnail& thumbnail : fThumbnailsHQ) bytes += int64_t(thumbnail.image.sizeInBytes());
  return bytes;
}

QImage QVPreviewSvcEntry::previewCopy() const {
  QMutexLocker hold(&fLock);
  // The returned image shares its pixels by reference count, so it stays valid when the entry
  // later replaces or drops its own picture.
  return fPicture;
}

QString QVPreviewSvcEntry::serial() const {
  QMutexLocker hold(&fLock);
  return fSerial;
}

QString QVPreviewSvcEntry::settingsUuid() const {
  QMutexLocker hold(&fLock);
  return fSettingsUuid;
}

QString QVPreviewSvcEntry::displayProfile() const {
  QMutexLocker hold(&fLock);
  return fDisplayProfile;
}

int32_t QVPreviewSvcEntry::fsmState() const {
  QMutexLocker hold(&fLock);
  return fFsmState;
}

int32_t QVPreviewSvcEntry::requestSerial() const {
  QMutexLocker hold(&fLock);
  return fRequestSerial;
}

// The caller must already hold fLock. The mutex is not recursive, so calling one of the public
// getters from here would deadlock.
bool QVPreviewSvcEntry::bestLocked(const QString& settingsUuid, const QString& displayProfile, int32_t minSerial,
                                   QImage& image, int32_t& serial, QString& profileName) const {
  bool found = false;
  serial = -1;
  auto consider = [&](const QImage& picture, const QString& uuid, const QString& profile, int32_t made) {
    // Settings and profile must match exactly, empty strings included, and a picture made for
    // minSerial itself is accepted. With a matching preview of serial 5 and thumbnails of 7 and 6,
    // the 7 is chosen; with minSerial 8 nothing is.
    if (picture.isNull() || uuid != settingsUuid || profile != displayProfile || made < minSerial) return;
    // On equal serials a high-quality thumbnail (considered later) wins: it carries the settings.
    if (found && made < serial) return;
    image = picture;
    serial = made;
    profileName = profile;
    found = true;
  };
  consider(fPicture, fSettingsUuid, fDisplayProfile, fRequestSerial);
  for (const Thumbnail& t : fThumbnailsHQ) consider(t.image, t.settingsUuid, t.displayProfile, t.serial);
  // The caller's image may still hold an earlier picture, so a miss empties it; serial is then
  // still the -1 set at the start.
  if (!found) image = QImage();
  return found;
}

bool QVPreviewSvcEntry::getPreviewCopy(QImage& image, const QString& settingsUuid, const QString& displayProfile,
                                       int32_t& serial) const {
  QMutexLocker hold(&fLock);
  QString profileName;
  // The lowest possible minimum switches the serial test off, so a picture made for a negative
  // serial is found too.
  return bestLocked(settingsUuid, displayProfile, std::numeric_limits<int32_t>::min(), image, serial, profileName);
}

bool QVPreviewSvcEntry::getPreviewCopyBySN(QImage& image, const QString& settingsUuid, const QString& displayProfile,
                                           int32_t serial, QVColorProfileRef& profile) const {
  // Set before anything can fail, so a false return leaves the caller no profile to release.
  profile = nullptr;
  QString profileName;
  int32_t made = -1;
  {
    // The lock covers only the choice of the picture and its profile name. The colour profile is
    // made after it is let go, so other readers don't wait for that.
    QMutexLocker hold(&fLock);
    if (!bestLocked(settingsUuid, displayProfile, serial, image, made, profileName)) return false;
  }
  // Pictures without a display profile keep the sRGB pixels the readers give.
  profile = profileName.isEmpty() ? nullptr : QVImageColorTransform::createProfileNamed(profileName);
  // Reached for an empty profile name and also when createProfileNamed gives null.
  if (!profile) profile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  return true;
}

void QVPreviewSvcEntry::addThumbnailHQ(const QImage& image, const QString& settingsUuid, int32_t serial,
                                       const QString& displayProfile) {
  if (image.isNull()) return;
  // Copied, and the replaced picture let go, outside the lock: the cells and views read the entry
  // while a worker adds a picture of many megabytes.
  const QImage owned = QVPreviewPicturePages::own(image);
  // Declared before the lock holder on purpose: locals are destroyed in reverse order, so the
  // mutex is released first and the old pixels are freed after it.
  QImage replaced;
  QMutexLocker hold(&fLock);
  for (Thumbnail& t : fThumbnailsHQ) {
    if (t.settingsUuid == settingsUuid && t.displayProfile == displayProfile) {
      // With serial 5 stored, an incoming 4 is discarded while 5 or 6 replaces it. The function
      // returns in both cases, which keeps one thumbnail per settings and profile pair.
      if (serial >= t.serial) {
        replaced = std::move(t.image);
        t = Thumbnail{owned, settingsUuid, serial, displayProfile};
      }
      return;
    }
  }
  fThumbnailsHQ.push_back(Thumbnail{owned, settingsUuid, serial, displayProfile});
}

void QVPreviewSvcEntry::addClient(int32_t clientID) {
  if (clientID < 0) return;
  QMutexLocker hold(&fLock);
  for (int32_t known : fClients)
    if (known == clientID) return;
  fClients.push_back(clientID);
}

std::vector<int32_t> QVPreviewSvcEntry::clients() const {
  QMutexLocker hold(&fLock);
  // A copy of the list, so the caller can walk it without the lock while addClient appends.
  return fClients;
}

bool QVPreviewSvcEntry::hasThumbnailHQ() const { return countThumbnailHQ() > 0; }

int QVPreviewSvcEntry::countThumbnailHQ() const {
  QMutexLocker hold(&fLock);
  return static_cast<int>(fThumbnailsHQ.size());
}

void QVPreviewSvcEntry::incrementCachePriority() { fCachePriority.fetch_add(1); }

void QVPreviewSvcEntry::decrementCachePriority() {
  // fetch_sub returns the value before the step: from 1 the priority becomes 0, and from 0 the
  // step is taken back, so a surplus decrement has no lasting effect.
  if (fCachePriority.fetch_sub(1) <= 0) fCachePriority.fetch_add(1);
}

void QVPreviewSvcEntry::setState(int32_t state) {
  QMutexLocker hold(&fLock);
  fState = state;
  fSerial = NextPreviewSerial();
}

void QVPreviewSvcEntry::setPreview(const QImage& picture, const QString& settingsUuid, const QString& displayProfile,
                                   int32_t fsmState, int32_t requestSerial, const QSize& box) {
  // The generation is read at the call, so the picture counts as made for the photo as it is now.
  // If nextGeneration runs during the copy, the picture is still dropped, and this call does not
  // report it.
  setPreviewIfCurrent(fGeneration.load(), picture, settingsUuid, displayProfile, fsmState, requestSerial, box);
}

QSize QVPreviewSvcEntry::pictureBox() const {
  QMutexLocker hold(&fLock);
  return fPictureBox;
}

// For a wanted box of 1024x1024, a 1024x683 picture serves because its width reaches the box. A
// 640x480 picture serves if it was made for 2048x2048, since the photo has no more pixels to give,
// but not if it was made for 640x640. A default QSize has negative sides, so an unknown box fails
// the last test.
bool QVPreviewSvcEntry::pictureServes(const QSize& picture, const QSize& madeFor, const QSize& wanted) {
  if (wanted.isEmpty()) return true;
  if (picture.isEmpty()) return false;
  if (picture.width() >= wanted.width() || picture.height() >= wanted.height()) return true;
  return madeFor.width() >= wanted.width() && madeFor.height() >= wanted.height();
}

bool QVPreviewSvcEntry::servesBox(const QSize& wanted) const {
  QMutexLocker hold(&fLock);
  // A null picture has size 0x0, so without a picture only an empty wanted box is served.
  return pictureServes(fPicture.size(), fPictureBox, wanted);
}

void QVPreviewSvcEntry::dropOutdatedPicture() {
  QImage dropped;  // freed after the lock
  QMutexLocker hold(&fLock);
  // A picture made in generation 3 goes once the count is 4; one made in the current generation
  // stays.
  if (fPicture.isNull() || fPictureGeneration == fGeneration.load()) return;
  dropped.swap(fPicture);
  fPictureBox = QSize();
  fSettingsUuid.clear();
  fDisplayProfile.clear();
  fRequestSerial = 0;
  fFsmState = 0;
  // Only the done state depends on the picture; queued, running and error states are left as they
  // are.
  if (fState == kStateDone) fState = kStateNone;
  fSerial = NextPreviewSerial();
  hold.unlock();
}

bool QVPreviewSvcEntry::setPreviewIfCurrent(uint64_t generation, const QImage& picture, const QString& settingsUuid,
                                            const QString& displayProfile, int32_t fsmState, int32_t requestSerial,
                                            const QSize& box) {
  // A first look without the lock, which spares copying a large picture that is already outdated.
  // The check that decides is the one repeated under the lock.
  if (fGeneration.load() != generation) return false;
  const QImage owned = QVPreviewPicturePages::own(picture);  // copied outside the lock
  QImage replaced;                                            // and the old one let go outside it
  QMutexLocker hold(&fLock);
  // The invalidation bumps the count before it takes the lock to clear: one that came while the
  // picture was copied is seen here.
  if (fGeneration.load() != generation) return false;
  // A run asked for under an older serial that ends after a newer one's leaves the newer picture:
  // the views ask for a picture at least as new as their serial, and would wait for one forever.
  if (!fPicture.isNull() && fPictureGeneration == generation && requestSerial < fRequestSerial) {
    // Example: the run for serial 5 ends after the one for 7. The picture of 7 and its serial text
    // stay, and true tells the caller that its run was not outdated by a change of the photo.
    fError = 0;
    fState = kStateDone;
    return true;
  }
  replaced = std::move(fPicture);
  fPicture = owned;
  // dropOutdatedPicture compares this with the current count to tell whether the picture predates
  // a change.
  fPictureGeneration = generation;
  fRequestSerial = requestSerial;
  fPictureBox = box;
  fSettingsUuid = settingsUuid;
  fDisplayProfile = displayProfile;
  fFsmState = fsmState;
  fError = 0;
  fState = kStateDone;
  fSerial = NextPreviewSerial();
  return true;
}

bool QVPreviewSvcEntry::rotate90(bool clockwise, int32_t requestSerial) {
  QTransform turn;
  turn.rotate(clockwise ? 90 : -90);
  QMutexLocker hold(&fLock);
  if (fPicture.isNull()) return true;
  // fPictureGeneration is left alone, so turning an outdated picture does not make it pass for a
  // current one.
  fPicture = fPicture.transformed(turn);
  // The box turns with the picture: 1024x768 becomes 768x1024, so servesBox keeps comparing
  // matching sides.
  fPictureBox.transpose();
  for (Thumbnail& thumbnail : fThumbnailsHQ) thumbnail.image = thumbnail.image.transformed(turn);
  if (requestSerial >= 0) fRequestSerial = requestSerial;
  fSerial = NextPreviewSerial();
  return false;
}

void QVPreviewSvcEntry::setError(int32_t error) {
  QMutexLocker hold(&fLock);
  // A held picture is kept beside the error. The mark stays until a new picture is set or the
  // entry is cleared.
  fError = error;
  fState = kStateError;
  fSerial = NextPreviewSerial();
}

void QVPreviewSvcEntry::setJobState(int32_t state) {
  QMutexLocker hold(&fLock);
  if (!fPicture.isNull() || fError != 0) return;
  fState = state;
  fSerial = NextPreviewSerial();
}

void QVPreviewSvcEntry::settle() {
  QMutexLocker hold(&fLock);
  // The picture is asked first, so an entry with both a picture and an error settles as done. A
  // cancelled first job, with neither, goes from running back to none.
  const int32_t state = !fPicture.isNull() ? kStateDone : fError != 0 ? kStateError : kStateNone;
  // An unchanged state gets no new serial, so the entry does not look changed when nothing was.
  if (state == fState) return;
  fState = state;
  fSerial = NextPreviewSerial();
}

// This does not move the generation on. An invalidation must call nextGeneration first, or a run
// already under way could put its outdated picture back after the clear.
void QVPreviewSvcEntry::clear() {
  QMutexLocker hold(&fLock);
  fPicture = QImage();
  fPictureBox = QSize();
  fThumbnailsHQ.clear();
  fRequestSerial = 0;
  fError = 0;
  fState = kStateNone;
  fFsmState = 0;
  fSerial = NextPreviewSerial();
  fDocumentSize = QSize();
  // The file may have changed: it is looked at again.
  fCannotBeShown.store(false);
  // The mementos are reset and not removed, because pointers handed out by mementoForFSM must stay
  // valid as long as the entry lives.
  for (const auto& memento : fMementos) memento->reset();
}

QVPreviewSvcFSMMemento* QVPreviewSvcEntry::mementoForFSM(const QString& machine) {
  if (machine.isEmpty()) return nullptr;
  QMutexLocker hold(&fLock);
  for (const auto& memento : fMementos)
    if (memento->machine() == machine) return memento.get();
  // Search and append happen under one lock, so two callers cannot make two mementos for one
  // machine. Each is allocated separately, so its address survives when the vector grows.
  fMementos.push_back(std::make_unique<QVPreviewSvcFSMMemento>(machine));
  return fMementos.back().get();
}

std::vector<QVPreviewSvcFSMMemento*> QVPreviewSvcEntry::getFSMMementos() const {
  QMutexLocker hold(&fLock);
  std::vector<QVPreviewSvcFSMMemento*> out;
  // The pointers remain owned by the entry; the caller must hold its reference while using them
  // and must not delete them.
  for (const auto& memento : fMementos) out.push_back(memento.get());
  return out;
}

QSize QVPreviewSvcEntry::getDocumentSize() const {
  QMutexLocker hold(&fLock);
  return fDocumentSize;
}

void QVPreviewSvcEntry::setDocumentSize(QSize size) {
  QMutexLocker hold(&fLock);
  fDocumentSize = size;
}

bool QVPreviewSvcEntry::isFileSupported(QVDocRef doc) { return QVPreviewRenderLarge::isDrawable(doc); }
