// The debug page: general, photo, parent, container, file, preview-service, children, sync and
// metadata sections in that order, each line a fixed template filled with escaped values.
#include "BRDebugPage.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QLocale>
#include <algorithm>

#include "BRModelAdaptor.h"
#include "HMConstants.h"
#include "QVDevivIzuvara.h"
#include "QVDoc.h"
#include "QVExploreAlbum.h"
#include "QVExploreBaseItem.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreVersion.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

// Assembles an HTML report on one catalogue item. build reads a counted copy of the item and
// passes a single page string through the section functions, which append their lines in calling
// order and return early when the item's type or the data does not suit them. Word turns codes
// into labels, while text and guidLink prepare values that come from the catalogue. build decides
// which sections run under the item's lock, and releases its copy after the last of them. The
// catalogue, preview, sync and preset services are asked on the spot, so the report is a snapshot
// gathered over several calls.
QString YesNo(bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); }

QString Date(const QDateTime& when) { return when.toLocalTime().toString(Qt::TextDate); }

// Looks value up in words from front to back, the first match winning. A value without an entry
// gives otherwise, or its own decimal number when otherwise is null, so a caller chooses between
// hiding and showing unknown codes: Orientation(5) gives "5", while EntryState(9) gives
// "kPreviewEntryEmpty".
QString Word(int value, std::initializer_list<std::pair<int, const char*>> words, const char* otherwise) {
  for (const auto& [v, w] : words)
    if (v == value) return QString::fromLatin1(w);
  return otherwise ? QString::fromLatin1(otherwise) : QString::number(value);
}

// States outside 1 to 8 read the same as state 1, so this word alone does not prove that the entry
// reported 1.
QString EntryState(int state) {
  return Word(state,
              {{1, "kPreviewEntryEmpty"},
               {2, "kPreviewEntryGood"},
               {3, "kPreviewEntryLoading"},
               {4, "kPreviewEntryNoMoreProcessing"},
               {5, "kPreviewEntryFileNotValid"},
               {6, "kPreviewEntryOneShot"},
               {7, "kPreviewEntryCompositeTooSmall"},
               {8, "kPreviewEntryDeleted"}},
              "kPreviewEntryEmpty");
}

// The values 4, 5 and 7 have no entry and appear as bare numbers; 6 appears as "90 CW (6)".
QString Orientation(int value) {
  return Word(value,
              {{0, "Unknown (0)"},
               {1, "Normal (1)"},
               {2, "Flip Horizontal (2)"},
               {3, "180 (3)"},
               {6, "90 CW (6)"},
               {8, "90 CCW (8)"}},
              nullptr);
}

using BRDebugPage::guidLink;
using BRDebugPage::text;

// The general lines of every item.
void GeneralLines(QString& page, QVExploreBaseItem* item, const QVExploreKey& key, BRModelAdaptor* model) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // Starts as false so that the page has a defined answer if the query fails without setting it;
  // the failure itself goes only to the log.
  bool exists = false;
  QV_LOG_EVENT(catalogue->exists(key, &exists));
  page += QStringLiteral("Name: %1<br/>").arg(text(item->name()));
  page += QStringLiteral("Type: %1<br/>").arg(typeToStr(item));
  page += QStringLiteral("Path: %1<br/>").arg(text(item->path().path()));
  page += QStringLiteral("GUID: %1<br/>").arg(text(item->guid()));
  page += QStringLiteral("GUID Locked: %1<br/>").arg(QStringLiteral("No"));
  page += QStringLiteral("Explore Key: %1<br/>").arg(text(key.show()));
  page += QStringLiteral("Virtual: %1<br/>").arg(YesNo(item->isVirtual()));
  page += QStringLiteral("Exists: %1<br/>").arg(YesNo(exists));
  // The serial belongs to the browse model passed to build; without a model the line shows 0.
  page += QStringLiteral("Model SN: %1   (this is transient)<br/>").arg(model ? model->serial(key) : 0);
}

void PhotoLines(QString& page, QVExplorePhoto* photo) {
  const bool raw = photo->path().isRawPhoto();
  // An empty path wins over the raw test and gives 0, "Unknown". Otherwise a raw path gives 2 and
  // any other path 1.
  const int photoType = photo->path().isEmpty() ? 0 : raw ? 2 : 1;
  page += QStringLiteral("Photo Type: %1<br/>")
              .arg(Word(photoType, {{0, "Unknown"}, {1, "Non-RAW"}, {2, "RAW"}, {3, "Smart Photo PSD"}}, nullptr));
  page += QStringLiteral("Layer Count: %1<br/>").arg(photo->layerCount());
  // The tier line is left out for photos whose path is not raw. A tier other than 0, 1 or 2 would
  // show as its number.
  if (raw)
    page += QStringLiteral("RAW Tier: %1<br/>")
                .arg(Word(photo->rawTier(), {{0, "Unknown"}, {1, "Tier 1"}, {2, "Tier 2"}}, nullptr));
}

// Runs while build holds the item's lock. Appends the parent, if the item has a valid parent key,
// and for a version also the item it was made from.
void ParentLines(QString& page, QVExploreBaseItem* item) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  const QVExploreKey parentKey = item->parentKey();
  if (parentKey.isValid()) {
    QVExploreBaseItem* parent = nullptr;
    // readCopy hands over a reference that must be given back with Release. The pointer, not the
    // code, decides whether there is a parent to show, so a failed read still leaves a "Missing!"
    // line with the key.
    const int rc = catalogue->readCopy(parentKey, 0, &parent);
    QV_LOG_EVENT(rc);
    if (parent) {
      // Both values go into a single arg call, which fills the two places at once. With chained
      // calls, a "%2" inside the first value would be taken for the second place.
      page += QStringLiteral("Parent: %1 %2<br/>").arg(text(parentKey.show()), guidLink(parent->guid()));
      parent->Release();
    } else {
      page += QStringLiteral("Parent: %1 Missing!<br/>").arg(text(parentKey.show()));
    }
  }
  if (item->type() == kExploreItemVersion) {
    const QString original = static_cast<QVExploreVersion*>(item)->original();
    QVExploreKey originalKey;
    // With no original GUID the lookup is skipped and originalKey keeps its default value; the
    // line below is written in either case.
    if (!original.isEmpty()) QV_LOG_EVENT(catalogue->keyForGuid(original, &originalKey));
    page += QStringLiteral("Original GUID: %1 %2<br/>").arg(text(originalKey.show()), guidLink(original));
  }
}

// A folder reports its own flags. A photo, version or video reports whether the folder it lies in
// is cataloged, which takes a read of the parent. Other item types add nothing.
void ContainerLines(QString& page, QVExploreBaseItem* item) {
  if (item->type() == kExploreItemFolder) {
    auto* folder = static_cast<QVExploreFolder*>(item);
    // Sort type 0 is not mentioned, so a missing line means 0.
    if (folder->sortType() != 0) page += QStringLiteral("Sort Order: %1<br/>").arg(folder->sortType());
    page += QStringLiteral("Cataloged: %1<br/>").arg(YesNo(folder->isCataloged()));
    page += QStringLiteral("Cataloged Root: %1<br/>").arg(YesNo(folder->isCatalogRoot()));
    page += QStringLiteral("Favorite: %1<br/>").arg(YesNo(folder->isFavorite()));
    return;
  }
  const int32_t type = item->type();
  if (type != kExploreItemPhoto && type != kExploreItemVersion && type != kExploreItemVideo) return;
  QVExploreBaseItem* parent = nullptr;
  // Leaves before the read when there is no parent to ask for, so no failure is logged for such
  // items.
  if (!item->parentKey().isValid()) return;
  QV_LOG_EVENT(QVExploreService::sharedInstance()->readCopy(item->parentKey(), 0, &parent));
  if (!parent) return;
  // The type test must come before the cast, because static_cast checks nothing at run time. A
  // parent that is not a folder adds no line but is still released below.
  if (parent->type() == kExploreItemFolder)
    page += QStringLiteral("Cataloged: %1<br/>").arg(YesNo(static_cast<QVExploreFolder*>(parent)->isCataloged()));
  parent->Release();
}

void FileLines(QString& page, QVExploreBaseItem* item) {
  const int32_t type = item->type();
  const bool media = type == kExploreItemPhoto || type == kExploreItemVersion || type == kExploreItemVideo;
  // Null for anything but a photo, version or video. The size and file date lines test this
  // pointer first, which lets folders and albums pass through the same function.
  auto* mediaItem = media ? static_cast<QVExploreMediaItem*>(item) : nullptr;
  // A size of 0 is left out. The division drops the remainder, so 1536 bytes show as 1 kb and 1000
  // bytes as 0 kb.
  if (mediaItem && mediaItem->fileSize() != 0)
    page += QStringLiteral("Size: %1 kb<br/>").arg(mediaItem->fileSize() / 1024);
  page += QStringLiteral("<br/>");
  if (item->addedAt().isValid()) page += QStringLiteral("Creation Date: %1<br/>").arg(Date(item->addedAt()));
  if (item->changedAt().isValid()) page += QStringLiteral("Mod Date: %1<br/>").arg(Date(item->changedAt()));
  // modifiedTime counts seconds since the epoch; 0 or less is treated as no date, which keeps 1970
  // off the page.
  if (mediaItem && mediaItem->modifiedTime() > 0)
    page +=
        QStringLiteral("File Mod Date: %1<br/>").arg(Date(QDateTime::fromSecsSinceEpoch(mediaItem->modifiedTime())));
  page += QStringLiteral("<br/>");
  // Videos are media items but not photos, so they stop here: the cast to QVExplorePhoto holds
  // only for the two types tested.
  if (type == kExploreItemPhoto || type == kExploreItemVersion) {
    auto* photo = static_cast<QVExplorePhoto*>(item);
    page += QStringLiteral("Supported: %1<br/>").arg(YesNo(!photo->isBadFile()));
    page +=
        QStringLiteral("Corrupt: %1<br/>")
            .arg(Word(photo->corruptState(),
                      {{0, "No"}, {1, "Yes"}, {2, "Zelk Sidecar Conflict"}, {3, "Errors During Processing"}}, nullptr));
    // Written even when the count is 0, unlike the processing date below, which needs a time above
    // 0.
    page += QStringLiteral("Render Attempts: %1<br/>").arg(photo->processingErrors());
    if (photo->lastProcessedTime() > 0)
      page += QStringLiteral("Last Date Processed: %1<br/>")
                  .arg(Date(QDateTime::fromSecsSinceEpoch(photo->lastProcessedTime())));
    page += QStringLiteral("<br/>");
  }
}

// Asks for the entry the preview service has cached for key. With no service or no cached entry
// the section is left out altogether.
void PreviewLines(QString& page, const QVExploreKey& key) {
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  QVPreviewSvcEntry* entry = previews ? previews->checkCacheCopy(key) : nullptr;
  if (!entry) return;
  // Taken by hand, not by a scoped locker, so a return added before the unlock call would leave
  // the entry locked. The unlock also has to come before Release, after which entry must not be
  // touched.
  entry->lock();
  page += QStringLiteral("PS Cache Priority: %1<br/>").arg(entry->cachePriority());
  page += QStringLiteral("PS Memory: %1 KB<br/>").arg(entry->memoryUse() / 1024);
  page += QStringLiteral("PS Errors: %1<br/>").arg(entry->error());
  page += QStringLiteral("PS State: %1<br/>").arg(EntryState(entry->state()));
  const QImage preview = entry->previewCopy();
  // The width and height are filled by chained calls, which is harmless because numbers hold no
  // place markers. The four texts then go in together, taking the places %3 to %6.
  if (!preview.isNull())
    page += QStringLiteral("PS Preview: %1x%2  sn: %3  Origin: %4 Display: %5 NDE: %6 <br/>")
                .arg(preview.width())
                .arg(preview.height())
                .arg(text(entry->serial()), QStringLiteral("kQVImageCacheOriginAny"), text(entry->displayProfile()),
                     text(entry->settingsUuid()));
  page += QStringLiteral("<br/>");
  entry->unlock();
  entry->Release();
}

// Lists the direct children of a folder or album without going deeper. Each child is read on its
// own, so the cost grows with the number of children.
void ChildLines(QString& page, QVExploreBaseItem* item, const QVExploreKey& key) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (item->type() != kExploreItemFolder && item->type() != kExploreItemAlbum) return;
  QList<QVExploreKey> children;
  QV_LOG_EVENT(catalogue->getChildren(key, &children));
  // An empty container, or a failed query that returned no keys, gets no heading and no table.
  if (children.isEmpty()) return;
  page += QStringLiteral("<h3>Children:</h3><br/>");
  page += QStringLiteral("%1 children<br/>").arg(children.size());
  page += QStringLiteral("<br/><table border=\"1\">");
  page += QStringLiteral("<tr><th>Name</th><th>Type</th><th>Display Order</th><th>Key</th><th>Guid</th></tr>");
  int order = 0;
  for (const QVExploreKey& childKey : std::as_const(children)) {
    QVExploreBaseItem* child = nullptr;
    QV_LOG_EVENT(catalogue->readCopy(childKey, 64, &child));
    // A key whose item cannot be read still gets a row, so the number of rows agrees with the
    // count printed above the table.
    if (!child) {
      page +=
          QStringLiteral("<tr><td>Missing</td><td></td><td></td><td></td><td>%1</td></tr>").arg(text(childKey.show()));
      continue;
    }
    // order advances only for children that were read. For a readable child, a missing one and
    // another readable one, the numbers are 0, none and 1. The type needs no escaping because
    // typeToStr returns fixed words.
    page += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td> %5</td></tr>")
                .arg(text(child->name()), typeToStr(child), QString::number(order++), text(childKey.show()),
                     guidLink(child->guid()));
    child->Release();
  }
  page += QStringLiteral("</table>");
}

void SyncLines(QString& page, QVExploreBaseItem* item) {
  page += QStringLiteral("<h3>DevivIzuvara:</h3>");
  const int32_t state = item->syncState();
  // Only 4 and 0 have words; a state such as 2 is printed as "2" so that it is not mistaken for
  // either.
  page += QStringLiteral("DevivIzuvara: %1<br/>")
              .arg(state == 4   ? QStringLiteral("Yes")
                   : state == 0 ? QStringLiteral("No")
                                : QString::number(state));
  // A sync object (virtual) stands for content of another installation.
  page += QStringLiteral("Local Photo: %1<br/>").arg(YesNo(!item->isVirtual()));
  // Only containers carry this line. A policy outside 0 to 3 reads "unknown value", so its number
  // is not shown.
  if (item->type() == kExploreItemFolder || item->type() == kExploreItemAlbum)
    page += QStringLiteral("DevivIzuvara Policy: %1<br/>")
                .arg(Word(item->syncPolicy(),
                          {{0, "kSyncPolicy_None"},
                           {1, "kSyncPolicy_EditableProxy"},
                           {2, "kSyncPolicy_Originals"},
                           {3, "kSyncPolicy_Mobile"}},
                          "unknown value"));
  page += QStringLiteral("<br/>");
  // The service's four remote copies of the item; a failed query's code comes first, the copy's
  // line in every case. Skipped while the service is not on (it holds nothing then).
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  if (!engine || !engine->isEnabled()) return;
  // kind is what the service is asked for, name appears only in the line for a failed query, and
  // line is the template for the result. A new template must keep %1 for the ID and %2 for the
  // size, since the loop fills them in that order.
  static const struct {
    int kind;
    const char* name;
    const char* line;
  } copies[] = {
      {1, "kDevivIzuvara_Preview", "Preview (NDE) ID: %1   size: %2 KB<br/>"},
      {2, "kDevivIzuvara_OriginalPreview", "Preview (no NDE) ID: %1   size: %2 KB<br/>"},
      {8, "kDevivIzuvara_EditableProxy", "Editable Preview ID: %1   size: %2 KB<br/>"},
      {16, "kDevivIzuvara_Original", "Original ID: %1   size: %2 KB<br/><br/>"},
  };
  qint64 total = 0;
  for (const auto& copy : copies) {
    // Declared inside the loop so that a failed query cannot show the ID or size of the copy
    // before it.
    QString drive;
    qint64 size = 0;
    const int rc = engine->getPreviewDataForGuid(item->guid(), copy.kind, &drive, &size);
    if (rc != 0) {
      // Code 1007 is kept out of the log, yet it still appears on the page like any other code
      // that is not 0.
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      page += QStringLiteral("QVDevivIzuvara::getRemoteDriveIDForGuid(%1) returned %2<br/>")
                  .arg(QLatin1String(copy.name))
                  .arg(rc);
    }
    page += QString::fromLatin1(copy.line).arg(text(drive)).arg(size / 1000);
    // The total is summed in bytes and divided once at the end. Two copies of 1500 bytes show 1 KB
    // each, but a total of 3 KB. These figures use 1000 bytes to the KB, while the file and
    // preview sizes above use 1024.
    total += size;
  }
  page += QStringLiteral("Total storage used: %1 KB<br/><br/>").arg(total / 1000);
}

void MetadataLines(QString& page, QVExploreBaseItem* item) {
  const int32_t type = item->type();
  // Guards the cast below: folders, albums and other types are not media items and get no metadata
  // section.
  if (type != kExploreItemPhoto && type != kExploreItemVersion && type != kExploreItemVideo) return;
  auto* media = static_cast<QVExploreMediaItem*>(item);
  page += QStringLiteral("<h3>Metadata:</h3>");
  page += QStringLiteral("Lens: %1<br/>").arg(text(media->lens()));
  if (media->editDate().isValid()) page += QStringLiteral("Mod Date: %1<br/>").arg(Date(media->editDate()));
  if (media->captureDate().isValid()) {
    page += QStringLiteral("Capture Date: %1<br/>").arg(Date(media->captureDate()));
    // The offset is in seconds east of UTC, so a date at two hours ahead shows 7200. The date line
    // above it is converted to this machine's local time, which is why the original offset is
    // worth a line.
    page += QStringLiteral("Capture Date Tz Offset: %1<br/>").arg(media->captureDate().offsetFromUtc());
  } else {
    // The label stays without a value when no capture date is known, whereas a missing edit date
    // drops its line.
    page += QStringLiteral("Capture Date: <br/>");
  }
  page += QStringLiteral("Rating: %1<br/>").arg(media->rating());
  page += QStringLiteral("Label Text: %1<br/>").arg(media->label());
  // Keeps only the bits worth 2 and 4 of the flags. Flags of 5 give 5 & 6 = 4, "Like". If both
  // bits are set the result is 6, which has no word and shows as "6".
  const int like = media->userFlags() & 6;
  page += QStringLiteral("Like: %1<br/>").arg(Word(like, {{0, "Not Set"}, {2, "Dislike"}, {4, "Like"}}, nullptr));
  page += QStringLiteral("Orientation: %1<br/>").arg(Orientation(media->orientation()));
  if (type == kExploreItemPhoto || type == kExploreItemVersion) {
    auto* photo = static_cast<QVExplorePhoto*>(item);
    page += QStringLiteral("Post-Crop Dimensions: %1x%2<br/>").arg(photo->postCropWidth()).arg(photo->postCropHeight());
  }
  page += QStringLiteral("Dimensions: %1x%2<br/>").arg(media->width()).arg(media->height());
  if (media->hasMetadata()) {
    // toJson returns UTF-8, hence fromUtf8. The JSON can be long; text cuts it to the page's limit
    // and escapes its quotes and angle brackets.
    const QString searchable = QString::fromUtf8(QJsonDocument(media->metadata()).toJson(QJsonDocument::Compact));
    page += QStringLiteral("<p>Searchable Text: \"%1\"</p><br/>").arg(text(searchable));
  }
}

// The photo's current edit settings, as the preset service keeps them.
void SettingsLines(QString& page, QVExploreBaseItem* item) {
  if (item->type() != kExploreItemPhoto && item->type() != kExploreItemVersion) return;
  QVNDService* presets = QVNDService::sharedInstance();
  QVNDPresetWrapper* settings = nullptr;
  // settings is filled through a reference and is owned here once set. Without a preset service
  // the code counts as 0 and settings stays null, so the page says "No" and nothing is logged.
  const int rc =
      presets ? presets->getSettingForPhotoCopy(item->guid(), HMConstants::currentNDESettingsKey(), true, settings) : 0;
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  page += QStringLiteral("Non-Destructive Settings: %1<br/>").arg(YesNo(settings != nullptr));
  // The line above is written first on purpose: a photo without settings still reports "No" before
  // the function leaves.
  if (!settings) return;
  page += QStringLiteral("Created: %1<br/>").arg(settings->creationDate().toLocalTime().toString(Qt::ISODate));
  page += QStringLiteral("Non-Destructive GUID: %1<br/>").arg(text(settings->uuid()));
  // Only the first plug-in ID is shown; the test keeps first() from being called on an empty list,
  // which is not allowed.
  if (!settings->pluginIDs().isEmpty())
    page += QStringLiteral("Non-Destructive Type: %1<br/>").arg(text(settings->pluginIDs().first()));
  settings->Release();
}

// The layers of a layered photo document of this machine, read from its file.
void LayeredLines(QString& page, const QVQtPath& path, bool local) {
  // Virtual items are turned away before any file is touched. The ending is compared without
  // regard to case, so "A.QVPHOTO" is read too.
  if (!local || !path.path().endsWith(QLatin1String(".qvphoto"), Qt::CaseInsensitive)) return;
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  // Either of the two can be missing. Options that were made must be released by hand on every way
  // out, also when only the URL failed.
  if (!url.get() || !options) {
    if (options) QVImageFormatOptionsRelease(options);
    return;
  }
  QVImageFormatOptionsSetLoadGPUData(options, true);
  QVImageFormatOptionsSetConvertProxyToFullSize(options, 0);
  QVDocRef doc = nullptr;
  const int rc = QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &doc);
  // Released as soon as the document has been created, so the branches below need not care about
  // the options.
  QVImageFormatOptionsRelease(options);
  // A document handed back together with an error code is still released here before leaving.
  if (rc != 0 || !doc) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    if (doc) QVDocRelease(doc);
    return;
  }
  // The array and its layers are not released in this function; they are used through the
  // document, which therefore stays alive until the table is finished.
  CFArrayRef layers = QVDocGetLayers(doc);
  // A document without a layer array counts as 0 layers and gives a table with only its heading
  // row.
  const CFIndex count = layers ? CFArrayGetCount(layers) : 0;
  QVLayerRef target = QVDocGetTargetLayer(doc);
  page += QStringLiteral("<br/>Layer Count: %1<br/>").arg(count);
  page += QStringLiteral(
      "<table border=\"1\"><tr><th>Idx</th><th>ID</th><th>Name</th><th>Target</th><th>Scaled</th><th>Bounds</th>"
      "<th>OrigRect100</th><th>Scale Factor</th></tr>");
  for (CFIndex i = 0; i < count; ++i) {
    auto layer = static_cast<QVLayerRef>(const_cast<void*>(CFArrayGetValueAtIndex(layers, i)));
    const _QVRect bounds = QVLayerGetBounds(layer);
    const _QVRect full = QVLayerGetOrigRect100(layer);
    const int32_t bw = bounds.width, bh = bounds.height, fw = full.width, fh = full.height;
    // Compares the longer edges: bounds of 3000x2000 against a full size of 4000x6000 give 3000 /
    // 6000 = 0.5. A full size with an edge of 0 or less gives 0.0, which avoids a division by
    // zero.
    const double scale = fw > 0 && fh > 0 ? double(std::max(bw, bh)) / double(std::max(fw, fh)) : 0.0;
    // One pass over the row (a name holding "%1" is text, never a place for the next value).
    page += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td><td>%7</td>")
                .arg(QString::number(i), QString::number(QVLayerGetID(layer)),
                     text(QVQtCF::toQString(QVLayerGetName(layer))),
                     layer == target ? QStringLiteral("Yes") : QStringLiteral("no"),
                     QString::number(QVLayerGetScaledProxy(layer) ? 1 : 0), QStringLiteral("%1x%2").arg(bw).arg(bh),
                     QStringLiteral("%1x%2").arg(fw).arg(fh)) +
            QStringLiteral("<td>%1</td></tr>").arg(scale);
  }
  page += QStringLiteral("</table><br/>");
  QVDocRelease(doc);
}

// The albums that hold the photo, each a link.
void AlbumLines(QString& page, const QVExploreKey& key, QVExploreBaseItem* item) {
  // Finds the albums by reading every one in the catalogue and testing its child keys, so the time
  // taken grows with the whole catalogue and not with the number of matches.
  const int32_t type = item->type();
  if (type != kExploreItemPhoto && type != kExploreItemVersion && type != kExploreItemVideo) return;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QList<QVExploreKey> albums;
  QV_LOG_EVENT(catalogue->getAllAlbums(&albums));
  // Rows are gathered apart from the page so that a photo in no album leaves no empty table
  // behind.
  QString rows;
  for (const QVExploreKey& albumKey : std::as_const(albums)) {
    QVExploreBaseItem* read = nullptr;
    const int rc = catalogue->readAlbumCopy(albumKey, &read);
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    // An album listed a moment ago may no longer be readable; it is passed over without ending the
    // search.
    if (!read) continue;
    if (read->type() == kExploreItemAlbum) {
      auto* album = static_cast<QVExploreAlbum*>(read);
      // The lock covers the reading of the child keys, GUID and name. Its scope ends before
      // Release below, so the locker never outlives the reference it works on.
      QVExploreItemLocker lock(album);
      if (album->childKeys().contains(key))
        rows += QStringLiteral("<tr><td>%2</td><td>%1</td></tr>").arg(guidLink(album->guid()), text(album->name()));
    }
    read->Release();
  }
  if (!rows.isEmpty())
    page += QStringLiteral("<table border=\"1\"><tr><th>Album Name</th><th>Guid</th></tr>") + rows +
            QStringLiteral("</table>");
}

// The face scan of a photo; the catalogue keeps no faces yet.
void FaceLines(QString& page, QVExploreBaseItem* item) {
  if (item->type() != kExploreItemPhoto) return;
  page += QStringLiteral(
      "<h3>Faces:</h3>This photo has not been scanned for faces.<br/><i>No face data available.</i><br/>");
}
}  // namespace

// Accepts null. Numbers without an entry, such as 5, also give "Unknown". Callers put the result
// into the page unescaped, so the words must stay free of markup.
QString typeToStr(const QVExploreBaseItem* item) {
  if (!item) return QStringLiteral("Unknown");
  return Word(
      item->type(),
      {{1, "Folder"}, {2, "Photo"}, {3, "Album"}, {4, "File"}, {6, "Version"}, {7, "Video"}, {8, "Smart Album 2"}},
      "Unknown");
}

namespace BRDebugPage {

// Cutting comes before escaping, so an entity such as "&amp;" is never split. The limit therefore
// applies to the raw text, and the result can be longer: 65536 ampersands pass uncut and become
// 327680 characters.
QString text(const QString& value) {
  if (value.size() <= kMaxValueChars) return value.toHtmlEscaped();
  return (value.left(kMaxValueChars) + QChar(0x2026)).toHtmlEscaped();
}

// One arg call replaces both places marked %1, so the target and the visible text are the same.
// Escaping covers double quotes too, which keeps a value from ending the href attribute.
QString guidLink(const QString& guid) {
  const QString shown = text(guid);
  return QStringLiteral("<a href=\"guid=%1\">%1</a>").arg(shown);
}

// Writes *outHtml and *outName only on the way to returning 0; after an error both are as the
// caller left them. Either pointer may be null.
int build(const QVExploreKey& key, BRModelAdaptor* model, QString* outHtml, QString* outName) {
  if (!QVExploreService::sRunning) return 1036;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreBaseItem* item = nullptr;
  const int rc = catalogue->readCopy(key, 0, &item);
  QV_LOG_EVENT(rc);
  // A read that reports 0 but yields no item becomes 1016, so a caller never gets 0 without a
  // page. Past this point the item is owned here, and a new early return would have to release it.
  if (!item) return rc != 0 ? rc : 1016;
  QString page = QStringLiteral("<h1>Debug Data:</h1><br/>");
  {
    // The lock is held in short scopes around groups of sections. It is free while settings,
    // previews, layers, children and albums are gathered; AlbumLines locks albums, and this keeps
    // two item lockers from being held at once.
    QVExploreItemLocker lock(item);
    GeneralLines(page, item, key, model);
    if (item->type() == kExploreItemPhoto || item->type() == kExploreItemVersion)
      PhotoLines(page, static_cast<QVExplorePhoto*>(item));
    ParentLines(page, item);
    ContainerLines(page, item);
  }
  SettingsLines(page, item);
  {
    QVExploreItemLocker lock(item);
    FileLines(page, item);
  }
  PreviewLines(page, key);
  QVQtPath path;
  bool local = true;
  {
    QVExploreItemLocker lock(item);
    // Path and virtual flag are copied under the lock so that the layered file can be opened and
    // read without holding it.
    path = item->path();
    local = !item->isVirtual();
  }
  LayeredLines(page, path, local);
  ChildLines(page, item, key);
  AlbumLines(page, key, item);
  {
    QVExploreItemLocker lock(item);
    SyncLines(page, item);
    MetadataLines(page, item);
    FaceLines(page, item);
  }
  // This is the name as stored, neither cut nor escaped, unlike the one on the page.
  if (outName) *outName = item->name();
  item->Release();
  if (outHtml) *outHtml = page;
  return 0;
}

}  // namespace BRDebugPage
