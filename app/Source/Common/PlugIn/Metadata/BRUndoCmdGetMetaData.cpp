// The selection's merged metadata: the reads, the merge and its marks.
#include "BRUndoCmdGetMetaData.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "ZarvoProgressMgr.h"

namespace {

// Builds one metadata record that stands for a whole selection. redo runs the merge on the calling
// thread for a small selection, or starts the worker and keeps the progress window going until it
// has ended. run reads the photos block by block, takes the first record over and compares each
// later one with it through updateForMixedMetaData, which overwrites what differs. fMerged, fMarks
// and fCancelled are filled by run and read by redo only after wait, so the hand-over takes place
// on redo's thread.
QString GetMetaDataMixed() { return QCoreApplication::translate("BRUndoCmdGetMetaData", "<Mixed>"); }

// Drops the references the list still holds. Null slots are items the merge loop has already taken
// out and releases itself.
void ReleaseItems(std::vector<QVExploreBaseItem*>* items) {
  for (QVExploreBaseItem* item : *items)
    if (item) item->Release();
  items->clear();
}

}  // namespace

BRUndoCmdGetMetaData::BRUndoCmdGetMetaData(QObject* parent, const QList<QVExploreKey>& keys,
                                           std::function<void(QVExploreMetadataProperties*)> handOver)
    : QThread(parent), fKeys(keys), fHandOver(std::move(handOver)) {
  setText(QCoreApplication::translate("BRUndoCmdGetMetaData", "Loading Metadata"));
}

BRUndoCmdGetMetaData::~BRUndoCmdGetMetaData() {
  // The worker uses the members of this object, so it must have ended before the progress and the
  // record are released.
  wait();
  if (fProgress) QVProgressRelease(fProgress);
  if (fMerged) fMerged->Release();
}

QString BRUndoCmdGetMetaData::mixedMark() { return GetMetaDataMixed(); }

// Sorts copies, so the callers' lists keep their order. {a, b} equals {b, a}, while {a, a, b} and
// {a, b, b} have the same size but still differ.
bool BRUndoCmdGetMetaData::stringListAreTheSame(const QStringList& a, const QStringList& b) {
  if (a.size() != b.size()) return false;
  QStringList x = a, y = b;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}

// Works pairwise and can be repeated for any number of photos, because a difference sticks. With
// texts A, B, A the second photo sets the mark, and the third differs from the mark and sets it
// again. A number that has become absent stays absent in the same way, since a later photo that
// has it differs in presence.
void BRUndoCmdGetMetaData::updateForMixedMetaData(QVExploreMetadataProperties* merged,
                                                  const QVExploreMetadataProperties* other) {
  if (!merged || !other) return;
  QVExploreMetadataLocker lock(merged);
  QVExploreMetadataLocker otherLock(other);
  const QString mixed = GetMetaDataMixed();
  if (!stringListAreTheSame(merged->keywords(), other->keywords())) merged->setKeywords({mixed});
  // A text differs when its value or its presence does; it then holds the mark.
#define BR_MIXED_TEXT(Name, name) \
  if (merged->name() != other->name() || merged->has##Name() != other->has##Name()) merged->set##Name(mixed);
  BR_MIXED_TEXT(Make, make)
  BR_MIXED_TEXT(Model, model)
  // Numbers have no text to hold the mark: a number that differs is not present.
#define BR_MIXED_NUMBER(Name, name) \
  if (!(merged->name() == other->name()) || merged->has##Name() != other->has##Name()) merged->set##Name({}, false);
  BR_MIXED_NUMBER(Iso, iso)
  BR_MIXED_NUMBER(Shutter, shutter)
  BR_MIXED_NUMBER(Aperture, aperture)
  BR_MIXED_NUMBER(ExposureBias, exposureBias)
  BR_MIXED_NUMBER(FocalLength, focalLength)
  BR_MIXED_TEXT(Lens, lens)
  BR_MIXED_TEXT(LensMake, lensMake)
  BR_MIXED_TEXT(ColorSpace, colorSpace)
  BR_MIXED_TEXT(CameraSerial, cameraSerial)
  BR_MIXED_NUMBER(ExposureProgram, exposureProgram)
  BR_MIXED_NUMBER(Flash, flash)
  BR_MIXED_NUMBER(MeteringMode, meteringMode)
  BR_MIXED_NUMBER(WhiteBalance, whiteBalance)
  BR_MIXED_NUMBER(FocusDistance, focusDistance)
  if (merged->width() != other->width() || merged->height() != other->height() ||
      merged->xResolution() != other->xResolution()) {
    // The size is judged as a whole: 6000 x 4000 beside 6000 x 3000 gives -1 for both sides, and
    // so does a differing resolution alone.
    merged->setWidth(-1);
    merged->setHeight(-1);
  }
  BR_MIXED_TEXT(UserComments, userComments)
  BR_MIXED_TEXT(GPS, gps)
  if (!stringListAreTheSame(merged->artists(), other->artists())) merged->setArtists({mixed});
  BR_MIXED_TEXT(JobTitle, jobTitle)
  BR_MIXED_TEXT(ContactAddress, contactAddress)
  BR_MIXED_TEXT(ContactCity, contactCity)
  BR_MIXED_TEXT(ContactState, contactState)
  BR_MIXED_TEXT(ContactCountry, contactCountry)
  BR_MIXED_TEXT(ContactPostalCode, contactPostalCode)
  BR_MIXED_TEXT(ContactPhone, contactPhone)
  BR_MIXED_TEXT(ContactEmail, contactEmail)
  BR_MIXED_TEXT(ContactWebsite, contactWebsite)
  BR_MIXED_TEXT(Headline, headline)
  BR_MIXED_TEXT(Description, description)
  BR_MIXED_TEXT(SubjectCode, subjectCode)
  BR_MIXED_TEXT(DescriptionWriter, descriptionWriter)
  // The mark is a UTC time like the capture dates: a local one would cost a time-zone look-up (a
  // stat of the zone file) at every comparison and at its making, twice a photo.
  if (merged->captureDate() != other->captureDate())
    merged->setCaptureDate(QDateTime::fromMSecsSinceEpoch(1, Qt::UTC));
  BR_MIXED_TEXT(IntellectualGenre, intellectualGenre)
  BR_MIXED_TEXT(SceneCode, sceneCode)
  BR_MIXED_TEXT(Sublocation, sublocation)
  BR_MIXED_TEXT(LocationCity, locationCity)
  BR_MIXED_TEXT(LocationState, locationState)
  BR_MIXED_TEXT(LocationCountry, locationCountry)
  BR_MIXED_TEXT(LocationISOCountryCode, locationISOCountryCode)
  // The status, rights and location texts the pane shows too: one photo's value is never shown
  // as the selection's.
  BR_MIXED_TEXT(Title, title)
  BR_MIXED_TEXT(JobIdentifier, jobIdentifier)
  BR_MIXED_TEXT(Instructions, instructions)
  BR_MIXED_TEXT(CreditLine, creditLine)
  BR_MIXED_TEXT(Source, source)
  BR_MIXED_TEXT(Copyright, copyright)
  BR_MIXED_TEXT(UsageTerms, usageTerms)
  BR_MIXED_TEXT(CopyrightURL, copyrightURL)
  BR_MIXED_TEXT(CopyrightStatus, copyrightStatus)
  BR_MIXED_TEXT(GPSDirection, gpsDirection)
  BR_MIXED_NUMBER(GPSAltitude, gpsAltitude)
  BR_MIXED_NUMBER(GPSLatitude, gpsLatitude)
  BR_MIXED_NUMBER(GPSLongitude, gpsLongitude)
  if (!stringListAreTheSame(merged->hierarchicalKeywords(), other->hierarchicalKeywords()))
    merged->setHierarchicalKeywords({mixed});
  // Photos of different presets (or of none beside one) show no preset.
  if (merged->metadataTemplateGUID() != other->metadataTemplateGUID() ||
      merged->hasMetadataTemplateGUID() != other->hasMetadataTemplateGUID())
    merged->setMetadataTemplateGUID({}, false);
#undef BR_MIXED_TEXT
#undef BR_MIXED_NUMBER
}

void BRUndoCmdGetMetaData::redo() {
  // Cleared first, so that a repeated redo doesn't inherit a cancel or marks from the run before.
  fCancelled = false;
  fMarks = MarksMixed();
  if (fKeys.size() <= kMergedHere) {
    fWithProgress = false;
    // A direct call, not start: the merge is complete when it returns, and without a progress of
    // its own it can't be cancelled.
    run();
  } else {
    fWithProgress = true;
    ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
    // The progress manager is shared, so its delay is kept here and put back once this run is
    // over.
    const int delay = progress->delay();
    progress->setDelay(50);
    progress->setTitle(text());
    const int handle = progress->beginProgress(QApplication::activeWindow(), 0);
    progress->setCancelEnabled(true);
    if (fProgress) QVProgressRelease(fProgress);
    // Taken before start, because run reads fProgress from the worker to report its stages and to
    // see a cancel.
    fProgress = progress->copyCurrentProgress();
    start(QThread::InheritPriority);
    progress->runProgress(handle);
    progress->endProgress(handle);
    // The window's end doesn't prove that the thread has finished. The record and the marks may be
    // read only after this.
    wait();
    progress->setDelay(delay);
    // Catches a cancel that came after the worker's last progress update, such as during the last
    // photo.
    if (fProgress && QVProgressGetCancel(fProgress)) fCancelled = true;
  }
  if (!fCancelled && fHandOver) fHandOver(fMerged);
}

void BRUndoCmdGetMetaData::run() {
  QVExploreService* service = QVExploreService::sharedInstance();
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstanceAddRef();
  bool paused = false;
  // The same record object serves every run, so a pointer got from merged() sees its contents
  // change with the next redo.
  if (!fMerged) fMerged = new QVExploreMetadataProperties();
  {
    // Done before the catalogue is looked at, so even a run that can read nothing hands over a
    // record and not null.
    QVExploreMetadataProperties empty;
    fMerged->mergeLocked(&empty, true, false);
  }
  const bool serving = service && QVExploreService::sRunning.load() && !QVExploreService::sAboutToShutdown.load();
  if (serving && previews && !QVPreviewSvc::sShutdown.load()) {
    // The thumbnails wait while the reads run.
    previews->pause();
    // Remembered so that resume is called only to match a pause made here.
    paused = true;
  }
  bool go = serving;
  if (go && fProgress)
    go = QVProgressDoProgressBeginStage(fProgress, 0, nullptr, int32_t(fKeys.size())) == 0;
  // The next block of photos' items and keyword links, each read in one go.
  std::vector<QVExploreBaseItem*> items;
  // Kept beyond the read, since a failure is acted on only when the loop reaches the first photo
  // that has no item.
  int readCode = 0;
  QHash<int64_t, QStringList> links;
  bool linksRead = false;
  for (int i = 0; go && i < fKeys.size(); ++i) {
    if (fProgress && QVProgressDoProgressUpdateStage(fProgress, i) != 0) {
      fCancelled = true;
      break;
    }
    // The photo's place within its block. With blocks of 1000, photo 2500 is at 500 of the third
    // block, and photos 0, 1000 and 2000 are at 0, where the next block is read.
    const size_t at = size_t(i % kReadBlock);
    if (at == 0) {
      ReleaseItems(&items);
      const QList<QVExploreKey> block = fKeys.mid(i, kReadBlock);
      std::vector<int64_t> ids;
      ids.reserve(size_t(block.size()));
      for (const QVExploreKey& key : block)
        ids.push_back(key.origin() == QVExploreService::kKeyOrigin ? key.identifier() : 0);
      // A key of another origin was given id 0 instead of being left out, because items are
      // matched to keys by position alone.
      readCode = service->readCopies(ids, QVExploreService::kReadMetadata, &items);
      // If the links can't be read, the photos of this block keep the keywords of their own
      // records.
      linksRead = service->keywordsOf(block, &links) == 0;
    }
    if (at >= items.size()) {
      // The block's read failed at this photo.
      if (readCode != 1007) QVLogEvent(readCode, "BRUndoCmdGetMetaData", __LINE__);
      // Ends the loop without setting fCancelled, so redo still hands over what was merged up to
      // here.
      break;
    }
    // Emptying the slot moves the reference to this pass, which releases it at its end.
    // ReleaseItems then can't release it a second time.
    QVExploreBaseItem* item = std::exchange(items[at], nullptr);
    // An item that is no media item gives null here, gets no record and takes no part in the
    // merge.
    auto* media = dynamic_cast<QVExploreMediaItem*>(item);
    QVExploreMetadataProperties* record = nullptr;
    if (media) {
      QVExploreItemLocker itemLock(media);
      record = media->markedMetadataCopy();
      // A valid date on the item wins over the one in its record.
      if (media->captureDate().isValid()) record->setCaptureDate(media->captureDate());
    }
    // The keywords the catalogue links the photo with (what the keyword edits change), not the
    // ones its record kept from the file when it was read.
    if (record && linksRead) {
      // The links are looked up by identifier alone, so a key of another origin gets an empty list
      // and not the keywords of a catalogue photo with the same number.
      const QStringList carried =
          fKeys.at(i).origin() == QVExploreService::kKeyOrigin ? links.value(fKeys.at(i).identifier()) : QStringList();
      QVExploreMetadataLocker lock(record);
      record->setHierarchicalKeywords(carried, !carried.isEmpty());
      // Cleared for each photo whose links were read, so the comparison of the plain keywords
      // finds no difference between them and the hierarchical ones decide.
      record->setKeywords({}, false);
    }
    if (record) {
      if (i == 0) {
        fMerged->mergeLocked(record, true, false);
      } else {
        {
          // Both locks end with this inner block, before updateForMixedMetaData takes its own on
          // the same two records.
          QVExploreMetadataLocker lock(fMerged);
          QVExploreMetadataLocker recordLock(record);
          // A mark once set stays set. The merge leaves the first photo's rating in fMerged, so
          // ratings 3, 3, 5 compare as 3 with 3, then 3 with 5, and the mark is set at the third
          // photo.
          fMarks.rating = fMarks.rating || fMerged->rating() != record->rating();
          fMarks.flag = fMarks.flag || fMerged->userFlag() != record->userFlag();
          fMarks.label = fMarks.label || fMerged->label() != record->label();
        }
        updateForMixedMetaData(fMerged, record);
      }
      record->Release();
    }
    if (item) item->Release();
  }
  // After a break the rest of the block is still held here.
  ReleaseItems(&items);
  if (paused && !QVPreviewSvc::sShutdown.load()) previews->resume();
  if (previews) previews->Release();
  if (fWithProgress) ZarvoProgressMgr::sharedInstance()->endProgress();
}
