// The conversion of a host catalogue's develop settings: the cache entry read, the stack built
// apart from the photo, stored whole as the photo's settings, the entry deleted.
#include "HMLrMigration.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>

#include <memory>

#include "HMConstants.h"
#include "HMLrMigrationCacheMgr.h"
#include "HMMigrationStackFactory.h"
#include "HMUtils.h"
#include "LRDataPayload.h"
#include "PCStackArchive.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVConfig.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"

namespace {
// A side longer than this is no photo's: the host's size is not used.
constexpr int kLongestMigratedSide = 1000000;

// Hands the code back so that a caller can log and return in one statement. 0 passes through
// silently, which lets buildSettings end with it on success, and 1007, a cancelled run, is no
// error worth a log line.
int MigrationFailed(int code, const char* what) {
  if (code != 0 && code != 1007) {
    QVLogUTF8("HMLrMigration: %s (%d)\n", what, code);
    QV_LOG_EVENT(code);
  }
  return code;
}

// 0 stands for "unknown" and covers a missing entry, text that is no whole decimal number, and
// values outside 1 to the limit: "6000" gives 6000, "6000.5" and "-1" give 0. Callers test for 0
// before using a side.
int PayloadSide(const LRDataPayload& payload, const char* key) {
  bool ok = false;
  const int v = payload.text(QLatin1String(key)).toInt(&ok, 10);
  return ok && v > 0 && v <= kLongestMigratedSide ? v : 0;
}

bool IsLayeredEditorFile(const QVQtPath& path) {
  const QString suffix = QFileInfo(path.path()).suffix().toLower();
  return suffix == QLatin1String("psd") || suffix == QLatin1String("psb");
}

// Only raw photos are looked up, by the camera make and model from the payload. A failed lookup
// counts as not tier 1, so the conversion goes on.
bool RawTier1(const QVQtPath& path, const LRDataPayload& payload) {
  if (!path.isRawPhoto()) return false;
  QVQtCF::Ref<CFStringRef> make(QVQtCF::createString(payload.exif.value(QStringLiteral("cameramake")).toString()));
  QVQtCF::Ref<CFStringRef> model(QVQtCF::createString(payload.exif.value(QStringLiteral("cameramodel")).toString()));
  bool tier1 = false;
  return QVImageFormatIsTier1(make.get(), model.get(), &tier1) == 0 && tier1;
}

// The archive without the layers' orientation: the settings never turn the photo they are loaded
// on (the document they were built in knows no orientation of the photo's own).
int WithoutOrientation(CFDataRef archive, QByteArray& out) {
  // The mutable containers option is what allows the const_casts below: the dictionaries of this
  // parsed copy are edited in place, while the archive passed in stays unchanged.
  CFPropertyListRef root = CFPropertyListCreateWithData(nullptr, archive, kCFPropertyListMutableContainersAndLeaves,
                                                        nullptr, nullptr);
  if (!root || CFGetTypeID(root) != CFDictionaryGetTypeID()) {
    if (root) CFRelease(root);
    return 1005;
  }
  auto* dict = static_cast<CFMutableDictionaryRef>(const_cast<void*>(root));
  CFDictionaryRemoveValue(dict, CFSTR("orientation"));
  // An archive without a layer array is no error: only the top-level orientation is removed, and
  // it is written again.
  if (CFTypeRef layers = CFDictionaryGetValue(dict, PCStackArchive::kLayersKey);
      layers && CFGetTypeID(layers) == CFArrayGetTypeID()) {
    auto* list = static_cast<CFArrayRef>(layers);
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
      CFTypeRef layer = CFArrayGetValueAtIndex(list, i);
      if (CFGetTypeID(layer) != CFDictionaryGetTypeID()) continue;
      auto* form = static_cast<CFMutableDictionaryRef>(const_cast<void*>(layer));
      CFDictionaryRemoveValue(form, CFSTR("orientation"));
      // The orientation can sit on the layer itself and in its two nested dictionaries, so it is
      // removed in all three places. One left behind would turn the photo the settings are loaded
      // on.
      for (CFStringRef inner : {CFSTR("stack"), CFSTR("settings")}) {
        CFTypeRef nested = CFDictionaryGetValue(form, inner);
        if (nested && CFGetTypeID(nested) == CFDictionaryGetTypeID())
          CFDictionaryRemoveValue(static_cast<CFMutableDictionaryRef>(const_cast<void*>(nested)), CFSTR("orientation"));
      }
    }
  }
  CFDataRef written = nullptr;
  const int err = PCStackArchive::write(dict, written);
  // The parsed tree is released before the error test, so both ways out free it. The written data
  // exists only on success; it is copied into the byte array and then released.
  CFRelease(root);
  if (err) return err;
  out = QVQtCF::toByteArray(written);
  CFRelease(written);
  return 0;
}

// The trace line of each attempt (no match is made: score and generations 0).
void MigrationTrace(const QVQtPath& path, int code, qint64 ms) {
  if (!HMUtils::startupTraceEnabled()) return;
  HMUtils::extraLoggingForStartupCrash(
      QStringLiteral("migrate: %1 %2 score 0 generations 0 %3 ms").arg(path.path()).arg(code).arg(ms));
}
}  // namespace

// Reads the factory's configuration for each instance. buildSettings is static and does not read
// it itself.
HMLrMigration::HMLrMigration() { HMMigrationStackFactory::loadConfig(QVConfig::sharedInstance()); }

HMLrMigration::~HMLrMigration() {
  if (settings) settings->Release();
  setStackController(nullptr);
}

void HMLrMigration::setStackController(PCStackDocCtrlr* stack) {
  // The new stack is retained before the old one is released. In the other order, setting the same
  // stack again could destroy it between the two calls.
  if (stack) stack->AddRef();
  if (fStack) fStack->Release();
  fStack = stack;
}

bool HMLrMigration::loadReference(const QString& file, int photoWidth, QImage& out) {
  out = QImage();
  QImageReader reader(file);
  // The size is asked for before the pixels are decoded, so an oversized picture costs no memory.
  // The product is computed in 64 bits: 12000 x 8000 is 96 million and passes, 12000 x 9000 is 108
  // million and is refused. A file whose size can't be told is refused as well.
  const QSize size = reader.size();
  if (!size.isValid() || qint64(size.width()) * size.height() > kMaxReferencePixels) return false;
  QImage image;
  if (!reader.read(&image) || image.isNull()) return false;
  // The match needs no more than 15 % of the photo's width.
  if (photoWidth > 0 && float(image.width() + 15) > 0.15f * float(photoWidth)) {
    // For a photo 6000 wide the target is 900: a copy 2000 wide is scaled to 900 and keeps its
    // proportions, one 800 wide stays as it is.
    image = image.scaledToWidth(int(0.15 * photoWidth), Qt::SmoothTransformation);
  }
  out = image;
  // The scaled picture can be null: a photo width below 7 gives a target width of 0, and the
  // result is then false.
  return !out.isNull();
}

int HMLrMigration::buildSettings(const LRDataPayload& payload, bool rawTier1, const QImage& reference,
                                 QByteArray& out) {
  out.clear();
  // When either side is unknown the canvas is left as the new document has it, and the conversion
  // goes on.
  const int width = PayloadSide(payload, "pixelWidth"), height = PayloadSide(payload, "pixelHeight");
  const QSizeF shown = HMMigrationStackFactory::orientedSize(QSizeF(width, height),
                                                             HMMigrationStackFactory::xmpOrientation(payload));
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  if (width > 0 && height > 0) doc->setCanvasRect100(_QVRectF{0, 0, float(shown.width()), float(shown.height())});
  if (int err = doc->initializeWithEmptyLayer()) return MigrationFailed(err, "no layer to convert into");
  PCStackCtrlr* stack = doc->localImageStackCtrlr(0);
  if (!stack) return MigrationFailed(1003, "the photo has no layer 0");
  using F = HMMigrationStackFactory;
  // The host's tone sliders are not read: without a match the tone stays at 0.
  int (*const steps[])(PCStackCtrlr*, const LRDataPayload&) = {
      &F::applyToneEnhancer, &F::applyBWAndFilmGrain, &F::applySplitTone, &F::applyVignette,
      &F::applyLensCorrection};
  // The develop step stands outside the table because it alone also needs the tier and the
  // reference picture. The first step that fails ends the conversion with its code, and the
  // half-built document goes away with its reference, so nothing partial gets out.
  if (int err = F::applyDevelop(stack, payload, rawTier1, reference)) return err;
  for (auto step : steps) {
    if (int err = step(stack, payload)) return err;
  }
  // No code is taken from this step or from applyCrop, so neither of them can stop the conversion.
  F::applyCameraProfile(stack, payload);
  if (int err = F::applyPaintBasedCorrections(stack, payload)) return err;
  if (int err = F::applyRetouchCorrections(stack, payload)) return err;
  if (int err = F::applyRadialGradient(stack, payload)) return err;
  if (int err = F::applyHorizontalGradient(stack, payload)) return err;
  F::applyCrop(stack, payload);
  CFDataRef archive = nullptr;
  if (int err = doc->createArchive(archive)) return MigrationFailed(err, "no settings archive");
  const int err = WithoutOrientation(archive, out);
  CFRelease(archive);
  return MigrationFailed(err, "the settings archive does not read");
}

int HMLrMigration::migrateLrPhoto(const QVQtPath& path, int threads, bool match, QVProgressRef progress,
                                  const QString& identifier) {
  (void)threads;
  (void)match;
  (void)progress;
  QElapsedTimer timer;
  timer.start();
  // Dropped before anything can fail, so after a failure or an empty run the member is null. As 0
  // is also returned when there was nothing to convert, a caller learns from this member whether
  // settings were made.
  if (settings) settings->Release();
  settings = nullptr;
  HMLrMigrationCacheMgr* cache = HMLrMigrationCacheMgr::sharedInstance();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVNDService* store = QVNDService::sharedInstance();
  if (!catalogue || !store) return MigrationFailed(1063, "no catalogue");
  // A version's entry is kept under its catalogue identifier, every other photo's under its path.
  QString key = path.path();
  if (!identifier.isEmpty()) {
    QVExploreBaseItem* item = nullptr;
    // The key changes only when the catalogue finds the item and it is a version. A failed lookup
    // keeps the path as the key. The item comes with a reference that has to be released here.
    if (catalogue->readCopy(identifier, 64, &item, nullptr) == 0 && item) {
      if (item->type() == kExploreItemVersion) key = identifier;
      item->Release();
    }
  }
  if (!cache || !cache->LrDataExists(key)) return 0;
  if (IsLayeredEditorFile(path)) return cache->deleteLrMetaDataForPhoto(key, true);
  std::unique_ptr<LRDataPayload> payload(cache->createLrDataPayload(key));
  if (!payload) return 0;
  // Nothing to convert: the entry has served.
  if (payload->crs.isEmpty()) return cache->deleteLrMetaDataForPhoto(key, true);

  // A reference that is not there and one that does not load are different cases. Without a file
  // the conversion runs with a null image; a file that exists but can't be read ends it with 1003,
  // and the cache entry stays.
  QImage reference;
  const QVQtPath rendered = cache->getRenderedLrFile(key);
  if (!rendered.isEmpty() && QFileInfo::exists(rendered.path()) &&
      !loadReference(rendered.path(), PayloadSide(*payload, "pixelWidth"), reference)) {
    QVLogUTF8("Lr reference image not found for %s.\n", path.path().toUtf8().constData());
    MigrationTrace(path, 1003, timer.elapsed());
    return MigrationFailed(1003, "the host's copy does not load");
  }
  QByteArray archive;
  if (int err = buildSettings(*payload, RawTier1(path, *payload), reference, archive)) {
    MigrationTrace(path, err, timer.elapsed());
    return err;
  }
  // The document being opened takes the settings at once (its first view shows them).
  if (fStack && fStack->layerAtIndex(0)) {
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(archive));
    if (int err = fStack->loadArchive(data.get())) {
      MigrationTrace(path, err, timer.elapsed());
      return MigrationFailed(err, "the document did not take the settings");
    }
  }
  QVRef<QVNDPresetWrapper> made(new QVNDPresetWrapper(archive, QString()));
  made->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  const QString settingsKey = HMConstants::currentNDESettingsKey();
  // Without an identifier or a settings key nothing is written to the store, yet the run still
  // counts as a success: the entry is deleted and the caller gets the result through the settings
  // member.
  if (!identifier.isEmpty() && !settingsKey.isEmpty()) {
    if (int err = store->setSettingForPhoto(identifier, settingsKey, made.get(), true, true, kLRContext)) {
      MigrationTrace(path, err, timer.elapsed());
      return MigrationFailed(err, "the settings were not stored");
    }
  }
  // Converted once: the host's data leaves the cache.
  cache->deleteLrMetaDataForPhoto(key, true);
  // "made" gives up its own reference when the function returns, so the member needs one of its
  // own. The destructor or the next run releases it.
  settings = made.get();
  settings->AddRef();
  MigrationTrace(path, 0, timer.elapsed());
  return 0;
}
