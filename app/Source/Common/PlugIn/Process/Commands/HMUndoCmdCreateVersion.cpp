// The create versions command: the version items, their names, settings and metadata made on the
// command's thread; undo removes them.
#include "HMUndoCmdCreateVersion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include "HMConstants.h"
#include "PCEditDocsLog.h"
#include "PCScratchDoc.h"
#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreVersion.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "ZarvoMessageBox.h"

namespace {
// Makes a version for each source photo and keeps the new keys, so undo removes exactly those.
// preflight() narrows the sources; doRedoPersistedPhotos() then sends each through
// createVersion(), which adds the catalogue row, copies settings and metadata and puts the version
// into the album. The row comes first because the later steps need its key or guid.
// createWithMetadata() shares the row and metadata steps but leaves out settings and album.
// Methods returning int give 0 for success or an error code.
const QString kVersionSource = QStringLiteral("HMUndoCmdCreateVersion");
}  // namespace

HMUndoCmdCreateVersion::HMUndoCmdCreateVersion(const QList<QVExploreKey>& sources, const QList<CFDataRef>& archives,
                                               const QVExploreKey& album, IQVNDProgressProvider* provider,
                                               std::function<void()> callback)
    : PCUndoCmdMultiPhoto({}, provider, std::move(callback)), fSources(sources), fAlbum(album), fArchives(archives) {
  // The command keeps its own reference to each archive until it is destroyed. A null entry is
  // allowed and means that photo's stored settings are used.
  for (CFDataRef archive : fArchives)
    if (archive) CFRetain(archive);
}

HMUndoCmdCreateVersion::~HMUndoCmdCreateVersion() {
  // Waiting comes before the releases because the command's thread still reads the archives while
  // it makes versions.
  wait();
  for (CFDataRef archive : fArchives)
    if (archive) CFRelease(archive);
}

QString HMUndoCmdCreateVersion::progressTitle() const {
  return QCoreApplication::translate("HMUndoCmdCreateVersion", "Create versions");
}

// Takes multi-layer photos out of the sources and refuses only when nothing else is left. A mixed
// selection goes on without them and without a message, and an empty one passes. A photo that
// cannot be read is logged and stays in the list.
bool HMUndoCmdCreateVersion::preflight(QWidget* parent) {
  if (fSources.isEmpty()) return true;
  int multiLayer = 0;
  // The loop walks a copy because removeAll() shrinks fSources meanwhile. A key listed twice may
  // be counted twice, which does no harm since the count is only compared with zero.
  for (const QVExploreKey& key : QList<QVExploreKey>(fSources)) {
    QVExploreBaseItem* read = nullptr;
    const int err = QVExploreService::sharedInstance()->readCopy(key, 0, &read);
    QVRef<QVExploreBaseItem> held(read);
    PC_LOG_FAILURE(err);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    if (photo && photo->isMultiLayerZelk()) {
      fSources.removeAll(key);
      ++multiLayer;
    }
  }
  if (fSources.isEmpty() && multiLayer > 0) {
    ZarvoMessageBox::warning(parent, QCoreApplication::translate("HMUndoCmdCreateVersion", "Create Version"),
                             QCoreApplication::translate("HMUndoCmdCreateVersion",
                                                         "Versions cannot be created from multi-layer ZelkPhoto files."));
    return false;
  }
  return true;
}

void HMUndoCmdCreateVersion::redo() {
  PCUndoCmdMultiPhoto::redo();
  setText(QCoreApplication::translate("HMUndoCmdCreateVersion", "Create Version"));
}

// Tries every source, whatever happens to the others. If the second of three fails with 1005, two
// keys are kept and the result is 0; if all three fail, the result is the first code.
int HMUndoCmdCreateVersion::doRedoPersistedPhotos() {
  fCreated.clear();
  // Archives pair with sources by index, so they are used only when both lists have the same
  // length. Otherwise each version takes its source's stored settings.
  const bool withArchives = !fArchives.isEmpty() && fArchives.size() == fSources.size();
  int first = 0;
  for (int i = 0; i < fSources.size(); ++i) {
    QVExploreKey made;
    const int err = createVersion(fSources[i], withArchives ? fArchives[i] : nullptr, made);
    if (err != 0) {
      PC_LOG_FAILURE(err);
      if (!first) first = err;
      continue;
    }
    if (made.isValid()) fCreated.append(made);
  }
  // One photo's failure does not undo the others: the step stands once one version was made.
  return fCreated.isEmpty() ? first : 0;
}

// Removes every version of the last redo, going on past a failure and returning the first code.
// The keys are then dropped, as a new redo makes new versions with keys of their own.
int HMUndoCmdCreateVersion::doUndoPersistedPhotos() {
  int first = 0;
  for (const QVExploreKey& key : fCreated) {
    const int err = QVExploreService::sharedInstance()->remove(key, kVersionSource, false);
    PC_LOG_FAILURE(err);
    if (err && !first) first = err;
  }
  fCreated.clear();
  return first;
}

int HMUndoCmdCreateVersion::createVersion(const QVExploreKey& source, CFDataRef archive, QVExploreKey& outVersion) {
  outVersion = QVExploreKey();
  if (!source.isValid()) return 1005;
  QVExploreVersion* made = nullptr;
  if (int err = addVersionToDb(source, made)) return err;
  QVRef<QVExploreVersion> version(made);
  int err = copySettingsToVersion(source, archive, version.get());
  if (err == 0) err = copyMetadataToVersion(source, version.get());
  if (err == 0) err = associateVersion(version.get());
  // A version that lacks a step must not stay in the catalogue, so its row is removed again. The
  // caller gets the code of the failed step; a failure of the removal is only logged.
  if (err != 0) {
    PC_LOG_FAILURE(err);
    PC_LOG_FAILURE(QVExploreService::sharedInstance()->remove(version->key(), kVersionSource, false));
    return err;
  }
  outVersion = version->key();
  return 0;
}

int HMUndoCmdCreateVersion::createWithMetadata(const QVExploreKey& source, QVExploreKey* outVersion) {
  // Reset before any check, so a caller never finds an old key after a failure.
  if (outVersion) *outVersion = QVExploreKey();
  if (!source.isValid() || !outVersion) return 1005;
  QVExploreVersion* made = nullptr;
  if (int err = addVersionToDb(source, made)) return err;
  QVRef<QVExploreVersion> version(made);
  if (int err = copyMetadataToVersion(source, version.get())) {
    PC_LOG_FAILURE(err);
    PC_LOG_FAILURE(QVExploreService::sharedInstance()->remove(version->key(), kVersionSource, false));
    return err;
  }
  *outVersion = version->key();
  return 0;
}

// Creates the version's row with the photo's basic fields and hands it out with a reference the
// caller must release. The result is null on any failure.
int HMUndoCmdCreateVersion::addVersionToDb(const QVExploreKey& source, QVExploreVersion*& outVersion) {
  outVersion = nullptr;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1016;
  QVExploreBaseItem* read = nullptr;
  int err = catalogue->readCopy(source, 0, &read);
  // Held before the error check, so an item that came back along with an error is released too.
  QVRef<QVExploreBaseItem> held(read);
  if (err != 0) return err;
  if (!read || !QVExploreService::isPhotoAnalog(read->type())) return 1016;
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  if (!photo) return 1002;
  QString original;
  // A version of a version refers to the same original, not to the version it was made from, so
  // all versions of a photo are siblings. Only a photo that is not a version gives its own guid.
  if (auto* sourceVersion = dynamic_cast<QVExploreVersion*>(photo)) {
    QVExploreItemLocker lock(sourceVersion);
    original = sourceVersion->original();
  } else if ((err = catalogue->guidForKey(source, &original))) {
    return err;
  }
  if (original.isEmpty()) return 1002;
  // Asked before the lock below, because getNameForNextVersion() locks the photo itself and makes
  // several catalogue calls.
  const QString name = getNameForNextVersion(photo);
  QVRef<QVExploreVersion> version(new QVExploreVersion());
  {
    QVExploreItemLocker lock(photo);
    version->setOriginal(original);
    // When no free name was found, the version takes the photo's own name.
    version->setName(name.isEmpty() ? photo->name() : name);
    version->setCaptureDate(photo->captureDate());
    version->setSize(photo->width(), photo->height());
    version->setOrientation(photo->orientation());
    version->setRating(photo->rating());
    version->setLabel(photo->label());
  }
  if ((err = catalogue->update(version.get(), 0, kVersionSource))) {
    PC_LOG_FAILURE(err);
    return err;
  }
  outVersion = version.get();
  // The local holder drops its reference on return; this one belongs to the caller.
  outVersion->AddRef();
  return 0;
}

// Takes the settings from the archive if there is one, else from the source's stored record,
// passes them through a scratch document and stores the result under the version's guid.
int HMUndoCmdCreateVersion::copySettingsToVersion(const QVExploreKey& source, CFDataRef archive,
                                                  QVExploreVersion* version) {
  QVNDService* settings = QVNDService::sharedInstance();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!settings || !catalogue) return 1026;
  QString guid;
  if (int err = catalogue->guidForKey(version->key(), &guid)) return err;
  if (guid.isEmpty()) return 1005;
  QVRef<QVNDPresetWrapper> record;
  QByteArray data;
  if (archive) {
    data = QVQtCF::toByteArray(archive);
  } else {
    QString sourceGuid;
    if (int err = catalogue->guidForKey(source, &sourceGuid)) return err;
    QVNDPresetWrapper* read = nullptr;
    if (int err = settings->getSettingForPhotoCopy(sourceGuid, HMConstants::currentNDESettingsKey(), true, read)) {
      PC_LOG_FAILURE(1016);
      return err;
    }
    record = QVRef<QVNDPresetWrapper>(read);
    // A photo without settings gets a version without settings.
    if (!read) return 0;
    data = read->data();
  }
  // The version's settings are its own: a copy with new identifiers.
  QVRef<PCStackDocCtrlr> scratch;
  if (int err = PCMakeScratchDoc(_QVRectF{0, 0, float(version->width()), float(version->height())}, data, scratch))
    return err;
  CFDataRef unique = nullptr;
  // The scratch document is what turns the data into an archive with new identifiers; storing the
  // data directly would leave both photos with the same ones.
  if (scratch->createUniqueArchive(unique) != 0 || !unique) {
    PC_LOG_FAILURE(1016);
    return 0;
  }
  QVQtCF::Ref<CFDataRef> heldUnique(unique);
  // A shallow copy carries over the rest of the source's record, while guid, uuid, usage and data
  // are replaced below. With an archive there is no record to start from, so a new one is made.
  QVRef<QVNDPresetWrapper> stored(record ? record->shallowCopy() : new QVNDPresetWrapper(QByteArray(), guid));
  stored->setGuid(guid);
  stored->setUuid(QString());
  stored->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  stored->setData(QVQtCF::toByteArray(unique));
  return storeSettings(guid, HMConstants::currentNDESettingsKey(), stored.get());
}

int HMUndoCmdCreateVersion::copyMetadataToVersion(const QVExploreKey& source, QVExploreVersion* version) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1016;
  QVExploreBaseItem* read = nullptr;
  // The source is read again, this time with its metadata, which addVersionToDb() did not ask for.
  int err = catalogue->readCopy(source, QVExploreService::kReadMetadata, &read);
  QVRef<QVExploreBaseItem> held(read);
  if (err != 0) return err;
  auto* photo = dynamic_cast<QVExploreMediaItem*>(read);
  if (!photo) return 1005;
  {
    QVExploreItemLocker lock(photo);
    // A photo without metadata is no error: the row stays as it was created and needs no second
    // update.
    if (!photo->hasMetadata()) return 0;
    version->setMetadata(photo->metadata());
    version->setCamera(photo->camera());
    version->setLens(photo->lens());
    version->setIso(photo->iso());
  }
  return catalogue->update(version, 0, kVersionSource);
}

// Adds the version to the command's album. Without a valid album there is nothing to do, while a
// failure here makes createVersion() remove the version again.
int HMUndoCmdCreateVersion::associateVersion(QVExploreVersion* version) {
  if (!fAlbum.isValid()) return 0;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreBaseItem* read = nullptr;
  int err = catalogue->readCopy(fAlbum, 0, &read);
  QVRef<QVExploreBaseItem> held(read);
  if (err != 0) return err;
  auto* album = dynamic_cast<QVExploreAlbum*>(read);
  if (!album) return 1005;
  {
    // The lock covers only the change to the album and is released before the catalogue update.
    QVExploreItemLocker lock(album);
    album->addItem(version->key());
  }
  return catalogue->update(album, 0, kVersionSource);
}

// Collects the names of all versions of the photo's original, so a version finds its siblings as
// well as itself. Children of other types are left out. After an error the list may be partial and
// should not be used.
int HMUndoCmdCreateVersion::getNamesOfVersions(QVExplorePhoto* photo, QStringList& outNames) {
  outNames.clear();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreKey original = photo->key();
  if (auto* version = dynamic_cast<QVExploreVersion*>(photo)) {
    QString guid;
    {
      QVExploreItemLocker lock(version);
      guid = version->original();
    }
    if (int err = catalogue->keyForGuid(guid, &original)) return err;
  }
  QList<QVExploreKey> children;
  if (int err = catalogue->getChildren(original, &children)) return err;
  for (const QVExploreKey& key : children) {
    QVExploreBaseItem* read = nullptr;
    if (int err = catalogue->readCopy(key, 0, &read)) return err;
    QVRef<QVExploreBaseItem> held(read);
    if (read && read->type() == kExploreItemVersion) {
      QVExploreItemLocker lock(read);
      outNames.append(read->name());
    }
  }
  return 0;
}

// Reads the number behind the source's name: "IMG_1.jpg" and "IMG_1v3.jpg" leave "v3", which gives
// 3. Code 1078 means no number was found; outNumber is then -1 if the version's name does not
// start with the source's, and 0 if it does.
int HMUndoCmdCreateVersion::getVersionForSource(const QString& sourceName, const QString& versionName, int& outNumber) {
  outNumber = -1;
  if (sourceName.isEmpty() || versionName.isEmpty()) return 1005;
  const QString sourceBase = QVQtPath(sourceName).baseName();
  const QString versionBase = QVQtPath(versionName).baseName();
  if (!versionBase.startsWith(sourceBase)) return 1078;
  outNumber = 0;
  const QString rest = versionBase.mid(sourceBase.size());
  if (rest.isEmpty()) return 1078;
  // The pattern is not anchored, so the first "v" followed by digits counts wherever it stands in
  // the rest: "-editv2" gives 2.
  static const QRegularExpression kNumber(QStringLiteral("(v\\d+)"));
  const QRegularExpressionMatch match = kNumber.match(rest);
  if (!match.hasMatch()) return 1078;
  bool ok = false;
  const int number = match.captured(1).mid(1).toInt(&ok);
  // Digits too large for an int give 0, still with a result of 0.
  outNumber = ok ? number : 0;
  return 0;
}

// Counts on from the highest number in use, without filling gaps: for "IMG_1.jpg" with versions v1
// and v3 the first candidate is "IMG_1v4.jpg", and if that is taken, "IMG_1v5.jpg". Gives an empty
// name on failure.
QString HMUndoCmdCreateVersion::getNameForNextVersion(QVExplorePhoto* photo) {
  if (!photo) {
    PC_LOG_FAILURE(1005);
    return QString();
  }
  QStringList existing;
  if (int err = getNamesOfVersions(photo, existing)) {
    PC_LOG_FAILURE(err);
    return QString();
  }
  QString name;
  {
    QVExploreItemLocker lock(photo);
    name = photo->name();
  }
  int highest = 0;
  for (const QString& other : existing) {
    int number = 0;
    // The code must be tested, since a name that does not match leaves -1 or 0 in the number.
    if (getVersionForSource(name, other, number) == 0) highest = std::max(highest, number);
  }
  const QVQtPath asPath(name);
  const QString base = asPath.baseName(), suffix = asPath.suffix();
  QString folder;
  QVQtPath path;
  // If the path cannot be found, the folder stays empty and candidates are checked against the
  // existing versions only.
  if (QVExploreService::sharedInstance()->makePhotoPath(photo->key(), 0, &path) == 0) folder = path.pathOnly().path();
  // The limit ends the search after 100 taken names, and the empty result tells the caller to use
  // the photo's own name.
  for (int tries = 0; tries < 100; ++tries) {
    ++highest;
    const QString candidate = QStringLiteral("%1v%2.%3").arg(base).arg(highest).arg(suffix);
    // The name never reaches the file system; a file of that name beside the photo still takes it.
    const bool onDisk = !folder.isEmpty() && QFileInfo::exists(folder + QLatin1Char('/') + candidate);
    if (!onDisk && !existing.contains(candidate)) return candidate;
  }
  return QString();
}
