// The edit-stack harness: preset leak checks counted by the live render images, the sweeps over
// the preset service, catalogue look-ups and the render reproductions.
#include "PCStackTester.h"

#include <QFile>
#include <QFileInfo>
#include <QSize>

#include <algorithm>
#include <functional>
#include <vector>

#include "GDFilterGalleryWrap.h"
#include "HMConstants.h"
#include "HMImageDataProvider.h"
#include "HMPresetProcessor.h"
#include "HMSelfTestRender.h"
#include "QVConfig.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVExploreBaseItem.h"
#include "QVExploreKey.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVProcess.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "ZarvoImageUnavailable.h"

namespace {
// Renders photos, presets and a stack built in code to find render images that are not freed, and
// dumps pictures to reproduce render problems. A leak check compares
// QVCoreImage::allocatedImageCount() before and after a render, once the objects that made it are
// gone. The photo checks report a difference as 1006, while the preset checks add to fTested and
// fPassed, which testLeaks() prints. Those preset checks need a document in fTestDoc first, from
// loadTestImage(), loadTestImage2() or setTestImage(). The count is shared, so images made
// elsewhere during a check would disturb it.
const QString kConfigCoreStack = QStringLiteral("core_stack");
const QString kConfigPresetLeakTest = QStringLiteral("preset_leak_test");

int StackTesterLogged(int err) {
  // 1007 means cancelled, which is an outcome and not a failure, so it is passed on without a log
  // entry.
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

// The five switches set to on, their groups' listeners told.
void SetRenderBugSwitches(bool on) {
  QVConfig* config = QVConfig::sharedInstance();
  if (!config) return;
  for (const auto& item : PCStackTester::renderBugSwitches()) config->setValue(item.first, item.second, on);
}

// The photo at path developed as the export develops it (one reference), or null (logged).
QVImageRef StackTesterDevelop(const QString& path) {
  QVExploreKey key;
  if (PCStackTester::versionKeyWithName(path, QString(), &key) != 0 || !key.isValid()) return nullptr;
  QVImageRef image = nullptr;
  // render() sets the image only when it returns 0, so there is nothing to release on this path.
  if (StackTesterLogged(HMSelfTestRender::render(key, nullptr, &image)) != 0) return nullptr;
  return image;
}
// The file read with options made by setUp (released in every case).
int StackTesterRead(const QString& path, QVDocRef* outDoc, bool previewsOnly,
                    const std::function<void(QVImageFormatOptionsRef)>& setUp) {
  if (!outDoc) return StackTesterLogged(1005);
  *outDoc = nullptr;
  CFURLRef url = QVFileMgrCreateFileSystemRepresentation(QFile::encodeName(path).constData(), false);
  if (!url) return StackTesterLogged(1005);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  setUp(options);
  const int err = previewsOnly ? QVImageFormatGetPreviews2(url, options, nullptr, outDoc)
                               : QVImageFormatCreateDocFromFile(url, nullptr, options, outDoc);
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
  // A document handed out along with an error is released here, so callers own one only when 0 is
  // returned.
  if (err != 0 && *outDoc) {
    QVDocRelease(*outDoc);
    *outDoc = nullptr;
  }
  return StackTesterLogged(err);
}
}  // namespace

int QVPhotoLeakTestCreate100DocPixels(const QString& path, QVDocRef* outDoc) {
  return StackTesterRead(path, outDoc, false,
                         [](QVImageFormatOptionsRef options) { QVImageFormatOptionsSetThreadCount(options, 8); });
}

int QVPhotoLeakTestCreate100DocGPU(const QString& path, QVDocRef* outDoc) {
  return StackTesterRead(path, outDoc, false, [](QVImageFormatOptionsRef options) {
    QVImageFormatOptionsSetThreadCount(options, 8);
    QVImageFormatOptionsSetLoadGPUData(options, true);
  });
}

// Uses the preview reader and not the full read the two functions above ask for; the caller
// releases the document.
int QVPhotoLeakTestCreateFastPreviewDoc(const QString& path, QVDocRef* outDoc) {
  return StackTesterRead(path, outDoc, true, [](QVImageFormatOptionsRef options) {
    QVImageFormatOptionsSetPreviewTypes(options, 0x204);
    QVImageFormatOptionsSetRequestedPreviewSize(options, _QVSize{800, 800});
  });
}

// Reads the photo with its GPU data and runs it through HMPresetProcessor, with first as the
// photo's settings and second as the preset. Either may be null and is then left out of the
// parameters. The caller releases the image in outImage.
int QVPhotoApplySettings(const QString& path, const QVNDPresetWrapper* first, const QVNDPresetWrapper* second,
                         QVImageRef* outImage) {
  if (outImage) *outImage = nullptr;
  QVDocRef doc = nullptr;
  if (int err = QVPhotoLeakTestCreate100DocGPU(path, &doc)) return err;
  QVNDApplyParams params;
  // Borrowed from doc, which therefore has to stay alive until apply() has returned.
  params.sourceImage = QVDocGetCompositeOrFirstLayerImage(doc);
  if (first) params.photoSettings = first->data();
  if (second) {
    params.preset = second->data();
    params.presetUsage = second->usage();
  }
  // The longer side is kept up to kMaxEdge: with a 6000 x 4000 source, maxEdge is the smaller of
  // 6000 and kMaxEdge. Without a source image it keeps its default, and apply() decides the
  // outcome.
  if (params.sourceImage)
    params.maxEdge = std::min<int>(HMPresetProcessor::kMaxEdge, std::max(QVImageGetWidth(params.sourceImage),
                                                                         QVImageGetHeight(params.sourceImage)));
  params.depth = 16;
  params.threads = 8;
  QVRef<HMPresetProcessor> processor(new HMPresetProcessor());
  QVImageRef image = nullptr;
  const int err = StackTesterLogged(processor->apply(&params, image));
  QVDocRelease(doc);
  // The image leaves only with a result of 0 and a place to put it. Otherwise it is released here,
  // so a caller that passes no outImage, as QVPhotoLeakTest() does, leaves nothing behind to be
  // counted.
  if (image) {
    if (outImage && err == 0)
      *outImage = image;
    else
      QVImageRelease(image);
  }
  return err;
}

namespace {
// Accepts a null item and answers 1016, so the result of a look-up can be passed straight in.
int StackTesterSetFloat(QVCoreStackItem* item, CFStringRef key, float value) {
  if (!item) return StackTesterLogged(1016);
  QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberFloatType, &value));
  return StackTesterLogged(item->setParamValue(key, number.get(), nullptr));
}
}  // namespace

// Builds a develop group and a colour adjustment bundle in a new stack, archives them, and applies
// the archive to the photo as if it were its saved settings. The first step that fails ends it
// with that step's code.
int QVPhotoTestDynamicSettingsCreation(const QString& path, QVImageRef* outImage) {
  if (outImage) *outImage = nullptr;
  QVRef<PCStackCtrlr> stack(new PCStackCtrlr());
  if (int err = StackTesterLogged(stack->configureModel())) return err;
  QVCoreStackGroup* develop = nullptr;
  if (int err = StackTesterLogged(stack->makeDevelopGroup(develop))) return err;
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  if (!tone) return StackTesterLogged(1016);
  // The bundle is put into Kelvin mode with a custom white balance, to match the temperature and
  // tint written below under their Kelvin keys.
  tone->setSupportsKelvin(true);
  tone->setUseKelvin(true);
  tone->setWhiteBalance(QVCoreStackBundleColorTone::kWhiteBalanceCustom);
  QVCoreStackItem* raw = tone->stackItemAtIndex(0);
  if (int err = StackTesterSetFloat(raw, CFSTR("RAWDecodeTempKelvinKey"), 32500.0f)) return err;
  if (int err = StackTesterSetFloat(raw, CFSTR("RAWDecodeTintKelvinKey"), 112.0f)) return err;
  QVCoreStackBundle* adjustment = nullptr;
  if (int err = StackTesterLogged(stack->makeColorAdjustmentBundle(adjustment))) return err;
  CFDataRef archive = nullptr;
  if (int err = StackTesterLogged(stack->createArchive(archive))) return err;
  // The record is given the archive's bytes, after which the reference from createArchive() is
  // released.
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QVQtCF::toByteArray(archive), QString()));
  CFRelease(archive);
  // Marks the record as a photo's settings, the role in which it is passed on as the first
  // argument below.
  record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  return QVPhotoApplySettings(path, record.get(), nullptr, outImage);
}

// Applies the photo's settings and an optional preset twice and answers 1006 when the number of
// live images has changed.
int QVPhotoLeakTest(const QString& path, const QString& presetID) {
  QVExploreKey key;
  if (int err = PCStackTester::versionKeyWithName(path, QString(), &key)) return err;
  QString guid;
  if (int err = StackTesterLogged(QVExploreService::sharedInstance()->guidForKey(key, &guid))) return err;
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return StackTesterLogged(1002);
  QVNDPresetWrapper* madeRecord = nullptr;
  // The code is not tested: when no record comes back the pointer stays null, and the photo is
  // rendered without settings.
  service->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), true, madeRecord);
  QVRef<QVNDPresetWrapper> record(madeRecord);
  QVNDPresetWrapper* madePreset = nullptr;
  // An empty ID, or a look-up that hands nothing back, leaves the preset out of the render.
  if (!presetID.isEmpty()) service->getPresetCopy(presetID, madePreset);
  QVRef<QVNDPresetWrapper> preset(madePreset);
  // Switched on only after the last early return above, so each path from here reaches the line
  // that switches it off.
  QVCoreImage::setTrackImages(true);
  const int64_t before = QVCoreImage::allocatedImageCount();
  int status = 0;
  // The starting count is taken before the first pass, so an image that either pass leaves behind
  // shows up. A failing pass ends the loop, and its code is returned without a leak check.
  for (int pass = 0; pass < 2 && status == 0; ++pass) status = QVPhotoApplySettings(path, record.get(), preset.get());
  if (status == 0 && QVCoreImage::allocatedImageCount() != before) {
    QVLogUTF8("%s\n", QVCoreImage::createReport().toUtf8().constData());
    status = StackTesterLogged(1006);
  }
  QVCoreImage::setTrackImages(false);
  return status;
}

// Fills a 16-bit grey image with white, copies it to a second one and reads that back; each sample
// must be 0xFFFF, the 16-bit form of 1.0. One wrong sample gives 1006.
int QVPhotoRenderTest() {
  constexpr int32_t kWidth = 7366, kHeight = 4918;
  const _QVRect bounds{0, 0, kWidth, kHeight};
  QVImageRef source = nullptr, copy = nullptr;
  int err = StackTesterLogged(
      QVImageCreateWithParams2(bounds, 16, 1, kQVColorSpaceGray, 0, kQVImageDataSourceMemory, &source));
  if (err == 0) {
    const float white = 1.0f;
    err = StackTesterLogged(QVImageFillColor(source, &white, 0, 0));
  }
  if (err == 0)
    err = StackTesterLogged(
        QVImageCreateWithParams2(bounds, 16, 1, kQVColorSpaceGray, 0, kQVImageDataSourceMemory, &copy));
  if (err == 0) err = StackTesterLogged(QVImageBlit(source, bounds, copy, bounds, QVBlitMode(0)));
  std::vector<uint16_t> pixels;
  if (err == 0) {
    pixels.resize(size_t(kWidth) * size_t(kHeight));  // 72,451,976 bytes
    // The row length is given in bytes: 7366 samples of 2 bytes make 14,732.
    err = StackTesterLogged(QVImageRead2(copy, bounds, 0, 0, pixels.data(), int64_t(kWidth) * 2, 0));
  }
  // Checked only after a successful read, so an earlier error is not replaced by 1006.
  if (err == 0 && std::any_of(pixels.begin(), pixels.end(), [](uint16_t v) { return v != 0xFFFF; }))
    err = StackTesterLogged(1006);
  // Both pointers start as null, so this clean-up fits whichever step failed.
  if (copy) QVImageRelease(copy);
  if (source) QVImageRelease(source);
  return err;
}

PCStackTester::PCStackTester() = default;

PCStackTester::~PCStackTester() {
  if (fTestDoc) QVDocRelease(fTestDoc);
}

void PCStackTester::test() {
  if (QVConfig* config = QVConfig::sharedInstance()) (void)config->valueBool(kConfigCoreStack, kConfigPresetLeakTest);
}

// Uses a drawn 256 x 256 picture, so the preset checks can run without a photo. If no image can be
// made, setTestImage() receives null and clears the document.
int PCStackTester::loadTestImage() {
  QVImageRef image = HMImageDataProvider::createImageFromPicture(ZarvoImageUnavailable::image(QSize(256, 256)));
  setTestImage(image);
  if (image) QVImageRelease(image);
  return 0;
}

// A null image clears the test document, after which testPreset() answers 1005.
void PCStackTester::setTestImage(QVImageRef image) {
  QVDocRef doc = nullptr;
  if (image) {
    doc = QVDocCreate();
    if (doc) QVDocSetCompositeImage(doc, image);
  }
  // The old document goes only after the new one is built, so an image that belongs to the old one
  // can be passed in.
  if (fTestDoc) QVDocRelease(fTestDoc);
  fTestDoc = doc;
}

// The thread's body; with no photo set in fRenderBugPhoto it ends at once.
void PCStackTester::run() {
  if (!fRenderBugPhoto.isEmpty()) renderBug(fRenderBugPhoto);
}

// Runs the reproduction on its own thread but blocks the caller until it has finished.
void PCStackTester::runThreaded() {
  start(QThread::InheritPriority);
  wait();
}

int PCStackTester::loadTestImage2(const QString& path) {
  CFURLRef url = QVFileMgrCreateFileSystemRepresentation(QFile::encodeName(path).constData(), false);
  if (!url) return 1005;
  QVDocRef doc = nullptr;
  const int err = QVImageFormatCreateDocFromFile(url, nullptr, nullptr, &doc);
  CFRelease(url);
  if (err != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  // Replaced only after a successful read, so a failed load keeps the earlier document.
  if (fTestDoc) QVDocRelease(fTestDoc);
  fTestDoc = doc;
  return 0;
}

// Renders fTestDoc with the archive applied and records whether the number of live images returned
// to its start. A null archive renders the document without one. The returned code tells of the
// render, not of a leak, which shows only in the counters and the log.
int PCStackTester::testPreset(CFDataRef archive, int usage, const QString& name, const QString& identifier) {
  if (!fTestDoc) return 1005;
  // Taken before the block below, whose end destroys the controller; counting while it still lived
  // would include the images it holds.
  const int64_t before = QVCoreImage::allocatedImageCount();
  int status = 0;
  {
    QVCoreStackDocCtrlr* made = nullptr;
    status = QVCoreStackDocBuilder::makeDocCtrlr(fTestDoc, nullptr, QVExploreKey(), QVProcessGetNumProcessors(), false,
                                                 false, true, nullptr, made);
    QVRef<QVCoreStackDocCtrlr> doc(made);
    if (status == 0 && archive) status = doc->loadArchiveWithUsage(archive, usage);
    if (status == 0) {
      QVCoreStackCreateImageParams params(QStringLiteral("Test Leaks"));
      QVCoreImage* image = nullptr;
      status = doc->createImage(params, image);
      // Tested apart from status, so an image handed out together with an error is released too
      // and does not look like a leak.
      if (image) image->Release();
    }
    if (status != 0 && status != 1007) QV_LOG_EVENT(status);
  }
  ++fTested;
  // Only the count decides here: a render that fails but leaves no image behind is entered as
  // passed, and its error goes out through the return value.
  if (QVCoreImage::allocatedImageCount() == before) {
    ++fPassed;
  } else {
    QVLogUTF8("------Leaking Preset Name: %s, %s\n", name.toUtf8().constData(), identifier.toUtf8().constData());
    QVLogUTF8("%s\n", QVCoreImage::createReport().toUtf8().constData());
  }
  return status;
}

int PCStackTester::testLeaks() {
  QVLogUTF8("-------Begin Preset Leak Test-------\n");
  QVCoreImage::setTrackImages(true);
  // Failed is worked out from the other two: 12 tested and 10 passed print as 2 failed. The
  // counters grow over all testPreset() calls on this object.
  QVLogUTF8("Tested %d  Passed: %d  Failed: %d\n", fTested, fPassed, fTested - fPassed);
  QVCoreImage::setTrackImages(false);
  QVLogUTF8("-------End Preset Leak Test-------\n");
  return 0;
}

int PCStackTester::testPreset(const QString& presetID) {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return StackTesterLogged(1002);
  QVNDPresetWrapper* made = nullptr;
  if (int err = service->getPresetCopy(presetID, made)) return StackTesterLogged(err);
  QVRef<QVNDPresetWrapper> preset(made);
  // A look-up can succeed and still hand back nothing; that is answered with 1016.
  if (!preset) return StackTesterLogged(1016);
  return testPresets({preset.get()});
}

int PCStackTester::testPhotoSetting(const QString& photoGuid, const QString& settingsKey) {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return StackTesterLogged(1002);
  QVNDPresetWrapper* made = nullptr;
  if (int err = service->getSettingForPhotoCopy(photoGuid, settingsKey, false, made)) return StackTesterLogged(err);
  QVRef<QVNDPresetWrapper> record(made);
  if (!record) return StackTesterLogged(1016);
  return testPresets({record.get()});
}

// Tests the presets in order and stops at the first error, leaving the rest untested. A leak is
// not an error here, so the run goes on past it. The presets stay the caller's to release.
int PCStackTester::testPresets(const QList<QVNDPresetWrapper*>& presets) {
  for (QVNDPresetWrapper* preset : presets) {
    if (!preset) continue;
    // Done before testPreset() takes its starting count, never between the two counts it compares.
    QVCoreImage::resetImageTracking();
    const QByteArray& bytes = preset->data();
    // CFDataCreate() copies the bytes, so the archive is a separate object that must be released
    // after the test, whatever its result.
    CFDataRef archive = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), CFIndex(bytes.size()));
    const int err = testPreset(archive, preset->usage(), preset->name(), preset->uuid());
    if (archive) CFRelease(archive);
    if (err != 0) return StackTesterLogged(err);
  }
  return 0;
}

// Tests the presets of one usage that suit a module, going from the top categories to their trees.
// Errors go to the log and end the testing; the return value is 0 in every case, so it tells
// nothing of the outcome.
int PCStackTester::testPresetsUsage(int usage, const QString& pluginID) {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return 0;
  QList<QVNDPresetCategory*> top;
  if (StackTesterLogged(service->childCategoriesCopy(QString(), usage, top)) != 0) return 0;
  QList<QVNDPresetCategory*> categories;
  for (QVNDPresetCategory* category : top) {
    QList<QVNDPresetCategory*> tree;
    // A category whose tree cannot be read is passed over, and the others are still tested.
    if (service->categoryTreeCopy(category->uuid(), tree) == 0) categories += tree;
    category->Release();
  }
  bool stop = false;
  for (QVNDPresetCategory* category : categories) {
    // A category that names no plug-ins counts as suitable for each module; otherwise pluginID has
    // to be in its list.
    const bool forModule = category->pluginIDs().isEmpty() || category->pluginIDs().contains(pluginID);
    // After an error the loop runs on without testing, because every category in the list still
    // has to be released.
    if (!stop && forModule) {
      QList<QVNDPresetWrapper*> presets;
      int err = service->presetsByCategoryCopy(category, false, presets);
      if (err == 0) err = testPresets(presets);
      // Released before err is looked at, so a failed test does not keep the presets alive.
      for (QVNDPresetWrapper* preset : presets) preset->Release();
      if (err != 0) {
        StackTesterLogged(err);
        stop = true;
      }
    }
    category->Release();
  }
  return 0;
}

// Finds the key of a photo or, when a name is given, of its version with that name. An empty name
// gives the key of the file itself; a path that does not exist gives 1016.
int PCStackTester::versionKeyWithName(const QString& path, const QString& name, QVExploreKey* key) {
  if (!key) return StackTesterLogged(1005);
  if (!QFileInfo::exists(path)) return StackTesterLogged(1016);
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreKey own;
  if (int err = service->keyFromPath(QVQtPath(path), &own)) return StackTesterLogged(err);
  if (name.isEmpty()) {
    *key = own;
    return 0;
  }
  QList<QVExploreKey> versions;
  if (int err = service->getChildren(own, &versions)) return StackTesterLogged(err);
  for (const QVExploreKey& candidate : std::as_const(versions)) {
    QVExploreBaseItem* item = nullptr;
    if (int err = service->readVersionCopy(candidate, &item)) return StackTesterLogged(err);
    if (!item) continue;
    // Compared before the release, since the item may not exist after it.
    const bool same = item->name() == name;
    item->Release();
    if (same) {
      *key = candidate;
      return 0;
    }
  }
  // No version has that name: the result is still 0 and key is as the caller passed it. A caller
  // can tell by passing in a new key and testing isValid(), as StackTesterDevelop() does.
  return 0;
}

QVCoreImage* PCStackTester::createQVCoreImageFromFile(const QString& path) {
  QVImageRef pixels = StackTesterDevelop(path);
  if (!pixels) return nullptr;
  auto* image = new QVCoreImage(pixels);
  // The new QVCoreImage is what the caller gets and must release; the reference from the render is
  // given up here.
  QVImageRelease(pixels);
  return image;
}

QList<QPair<QString, QString>> PCStackTester::renderBugSwitches() {
  return {{QStringLiteral("core_context"), QStringLiteral("dump_image_pixels_cpu")},
          {QStringLiteral("core_context"), QStringLiteral("dump_other_image_pixels_gpu")},
          {QStringLiteral("core_image_compiler"), QStringLiteral("graph_tracing_other")},
          {QStringLiteral("core_image_compiler"), QStringLiteral("graph_tracing_history")},
          {QStringLiteral("core_image_compiler"), QStringLiteral("graph_tracing_subgraphs")}};
}

// Turns the switches on before the photo is developed, so that they are in force during the
// render, and off again even when no image was made.
void PCStackTester::renderBug2(const QString& path, const QString& folder) {
  SetRenderBugSwitches(true);
  if (QVImageRef image = StackTesterDevelop(path)) {
    // The encoded folder name is a temporary that lives until the end of this statement, so its
    // pointer must not be stored for later use.
    QVImageDumpPathUTF8(image, "bad_pixels", folder.isEmpty() ? nullptr : QFile::encodeName(folder).constData());
    QVImageRelease(image);
  }
  SetRenderBugSwitches(false);
}

// Develops with the switches as they stand, where renderBug2() turns them on first. They are off
// afterwards, also when the file does not exist.
void PCStackTester::renderBug(const QString& path, const QString& folder) {
  if (QFileInfo::exists(path)) {
    if (QVImageRef image = StackTesterDevelop(path)) {
      StackTesterLogged(QVImageFormatDumpImageUTF8(image, "bad_pixels",
                                                   folder.isEmpty() ? nullptr : QFile::encodeName(folder).constData()));
      QVImageRelease(image);
    }
  }
  SetRenderBugSwitches(false);
}

// Develops the photo once through render() and answers 1006 when the number of live images has
// changed, or the code of the step that failed.
int PCStackTester::testPCStackDockLeak(const QString& path) {
  const int64_t before = QVCoreImage::allocatedImageCount();
  int status = 0;
  {
    QVExploreKey key;
    status = versionKeyWithName(path, QString(), &key);
    QVImageRef image = nullptr;
    if (status == 0) status = StackTesterLogged(HMSelfTestRender::render(key, nullptr, &image));
    if (image) QVImageRelease(image);
  }
  // Compared only after the picture has been released and the block has ended, and only when the
  // render succeeded.
  if (status == 0 && QVCoreImage::allocatedImageCount() != before) {
    QVLogUTF8("%s\n", QVCoreImage::createReport().toUtf8().constData());
    status = StackTesterLogged(1006);
  }
  return status;
}

// Answers how many of ten runs leaked, from 0 to 10. Runs that fail with another code are not
// counted, so 0 alone does not show that the photo was rendered.
int PCStackTester::testPCStackDocLeaks(const QString& path) {
  int leaking = 0;
  for (int run = 0; run < 10; ++run)
    if (testPCStackDockLeak(path) == 1006) ++leaking;
  return leaking;
}

// Reads the photo at 16 bits with transparency added, passes it through the gallery wrap on the
// CPU and writes the result out as "resize_cpu".
int PCStackTester::resizeTest(const QString& path, const QString& folder) {
  QVDocRef doc = nullptr;
  int err = StackTesterRead(path, &doc, false, [](QVImageFormatOptionsRef options) {
    QVImageFormatOptionsSetThreadCount(options, 8);
    QVImageFormatOptionsSetAddTransparency(options, 1);
    QVImageFormatOptionsSetLoad16Bit(options, 1);
  });
  if (err != 0) return err;
  GDFilterGalleryWrap wrap;
  wrap.wrapSize = 144.0f;
  QVImageRef wrapped = nullptr;
  err = StackTesterLogged(wrap.applyToCPUImage(QVDocGetCompositeOrFirstLayerImage(doc), &wrapped));
  // Released only after the wrap, because the source image is borrowed from the document.
  QVDocRelease(doc);
  if (err != 0) return err;
  err = StackTesterLogged(
      QVImageFormatDumpImageUTF8(wrapped, "resize_cpu", folder.isEmpty() ? nullptr : QFile::encodeName(folder).constData()));
  QVImageRelease(wrapped);
  return err;
}
