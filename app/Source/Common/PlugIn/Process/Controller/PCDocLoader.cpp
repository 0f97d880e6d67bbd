// The image file loader.
#include "PCDocLoader.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

#include "HMHostConfig.h"
#include "HMStackDocBuilder.h"
#include "PCEditDocsLog.h"
#include "PCModalRun.h"
#include "PCStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVImageRecordTypes.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {
// Turns queued entries into stack document controllers on a worker thread while the calling thread
// waits behind a progress window. addFile and addDoc fill fEntries, then load runs a pass: runPass
// starts the thread, run picks loadDocs or buildDocs, and each outcome is written into its entry.
// After the thread is joined, load reads those outcomes, shows the boxes and moves what remains to
// the caller. The two threads share fEntries, fBuilders and fCancelled without a lock, which works
// because the caller touches them only before the start and after the join.
QString Text(const char* text) { return QCoreApplication::translate("PCDocLoader", text); }

// Empty for an entry without a location, such as one made by addDoc.
QString PathOf(const PCDocLoadInfo& entry) { return entry.location ? entry.location->path().path() : QString(); }

// idealThreadCount may return -1 when the number of cores cannot be found; the builders then get
// 1.
int Processors() { return std::max(1, QThread::idealThreadCount()); }

// 8- or 16-bit RGB.
bool ValidDepthAndColor(QVDocRef doc) {
  // A null document counts as unsupported. A 16-bit RGB document passes; a 32-bit RGB one, or a
  // 16-bit one in another colour space, does not.
  if (!doc) return false;
  const int32_t depth = QVDocGetDepth(doc);
  return QVDocGetColorSpaceType(doc) == kQVColorSpaceRGB && (depth == 8 || depth == 16);
}
}  // namespace

PCDocLoader::PCDocLoader() = default;

PCDocLoader::~PCDocLoader() {
  // Members are destroyed in reverse order of declaration, so fBuilders would go before fEntries.
  // Clearing here lets the entries go while the builders they point at still exist.
  fEntries.clear();
  if (fProgress) QVProgressRelease(fProgress);
}

int PCDocLoader::addFile(QVPhotoLocation* location) {
  fEntries.emplace_back(location);
  return 0;
}

int PCDocLoader::addFile(const QString& path) {
  QVExploreKey key;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // Without a catalogue service the call fails with 1063. On any failure no entry is added, so the
  // caller can go on with the next path.
  const int err = catalogue ? catalogue->catalogFileSync(QVQtPath(path), &key) : 1063;
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QVRef<QVPhotoLocation> location(new QVPhotoLocation(key, QVQtPath(path), false));
  return addFile(location.get());
}

int PCDocLoader::addDoc(QVDocRef doc, CFDataRef settings, KTZConduitHost host, bool layered, bool lensCorrection,
                        bool noiseReductionEdition) {
  (void)host;
  // fBuilders owns the builder and the entry is given its bare address. Moving the unique_ptr into
  // the vector leaves the builder itself in place, so that address stays good even when the vector
  // grows.
  auto builder = std::make_unique<QVCoreStackDocBuilder>();
  builder->threadCount = Processors();
  builder->loadAllLayers = layered;
  builder->applyLensCorrection = lensCorrection;
  builder->stelvoStandalone = noiseReductionEdition;
  builder->setDoc(doc);
  if (settings) builder->setPhotoSettings(settings);
  PCDocLoadInfo entry(doc);
  entry.setDocBuilder(builder.get());
  fBuilders.push_back(std::move(builder));
  fEntries.push_back(entry);
  // A count above zero makes run choose buildDocs on the first pass too. That pass works only on
  // entries that already have a builder, so one made by addFile in the same loader is passed over.
  ++fDocCount;
  return 0;
}

void PCDocLoader::runPass(QWidget* parent, bool titled) {
  ZarvoProgressMgr* manager = ZarvoProgressMgr::sharedInstance();
  if (titled) manager->setTitle(Text("Loading Images"));
  // Must come before start: the guard in run reads fProgressID on the worker thread to end this
  // very window.
  fProgressID = manager->beginProgress(parent, 0);
  // A second pass gets a new progress, so the reference left from the first is given back before
  // it is overwritten. The copy is taken before start because the worker reports through
  // fProgress.
  if (fProgress) QVProgressRelease(fProgress);
  fProgress = manager->copyCurrentProgress();
  start(QThread::InheritPriority);
  // Keeps the caller here until the worker's guard ends the progress; the join below then makes
  // sure the thread has finished before load reads the entries.
  manager->runProgress(fProgressID);
  manager->endProgress(fProgressID);
  PCModalRun::join(this, QStringLiteral("PCDocLoader"));
}

int PCDocLoader::load(QWidget* parent, bool applyLensCorrection, std::list<PCDocLoadInfo>& result) {
  fApplyLensCorrection = applyLensCorrection;
  runPass(parent, true);
  // Cancelling drops the photos already loaded as well: if the third of five is cancelled, the
  // caller gets none, and no error box appears.
  if (fCancelled) fEntries.clear();
  bool composite = false;
  for (auto it = fEntries.begin(); it != fEntries.end();) {
    PCDocLoadInfo& entry = *it;
    bool keep = true;
    // A controller settles the matter, so the flags below are looked at only for entries without
    // one. The order of the tests also means one box at most for each entry.
    if (entry.docCtrlr) {
      keep = true;
    } else if (entry.loadError != 0) {
      showError(parent, entry.loadError, PathOf(entry));
      keep = false;
    } else if (entry.buildError != 0) {
      showError(parent, entry.buildError, PathOf(entry));
      keep = false;
    } else if (entry.invalidDepthAndColor) {
      showErrorInvalidDepthAndColor(parent);
      keep = false;
    } else if (entry.partiallyLoaded) {
      keep = showPartiallyLoaded(parent, PathOf(entry));
      if (keep && entry.docBuilder) {
        // Only marks the builder; the controller is made by the second pass below.
        entry.docBuilder->useMergedComposite = true;
        composite = true;
      }
    }
    // erase returns the entry after the removed one, so the loop neither skips an entry nor uses a
    // dead iterator.
    it = keep ? std::next(it) : fEntries.erase(it);
  }
  if (composite) {
    // Sends run to buildDocs, so the files are not read again: the builders kept from the first
    // pass are asked for the controllers still missing.
    fFirstPass = false;
    if (!fEntries.empty()) runPass(parent, false);
  }
  // splice moves the list nodes without copying and leaves fEntries empty. Entries already in the
  // caller's list stay in front.
  result.splice(result.end(), fEntries);
  fFirstPass = true;
  return 0;
}

void PCDocLoader::run() {
  // The window ends however the pass ends, so the main thread's modal loop returns.
  PCModalRun::EndProgressGuard guard(fProgressID);
  if (fDocCount != 0 || !fFirstPass)
    buildDocs();
  else
    loadDocs();
}

void PCDocLoader::beginStage(const QString& name, int count) {
  if (!fProgress) return;
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
  // Only two or more items give a counted stage: 3 is passed on as 3, while 1 is passed as 0.
  QVProgressDoProgressBeginStage(fProgress, 0, text.get(), count >= 2 ? count : 0);
}

void PCDocLoader::updateProgressStage(const QString& name, int value) {
  if (!fProgress) return;
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
  QVProgressSetStageName(fProgress, text.get());
  QVProgressDoProgressUpdateStage(fProgress, value);
}

void PCDocLoader::CancelLoadCB(QVProgressRef progress, void* context, bool cancelled) {
  (void)progress;
  // The context is the cancel progress of the file being loaded. Passing the flag on lets the
  // window's Cancel button reach the builder, which knows only that progress.
  if (auto* target = static_cast<QVProgressRef>(context)) QVProgressSetCancel(target, cancelled);
}

void PCDocLoader::loadDocs() {
  const int count = int(fEntries.size());
  beginStage(fEntries.empty() ? QString() : QFileInfo(PathOf(fEntries.front())).fileName(), count);
  int number = 0;
  for (PCDocLoadInfo& entry : fEntries) {
    ++number;
    auto builder = std::make_unique<HMStackDocBuilder>();
    builder->threadCount = Processors();
    builder->applyLensCorrection = fApplyLensCorrection;
    builder->loadAllLayers = true;
    // Each file has a cancel progress of its own, tied to the window's by the callback only while
    // that file is being loaded and built.
    QVProgressRef cancel = QVProgressCreate();
    builder->setCancelProgress(cancel);
    updateProgressStage(QFileInfo(PathOf(entry)).fileName(), number);
    if (fProgress) QVProgressAddCancelCB(fProgress, &PCDocLoader::CancelLoadCB, cancel);
    entry.loadError = builder->loadDocLrMigration(entry.location, nullptr, true);
    // Set even when the load failed, so the entry has its builder whatever the outcome.
    entry.setDocBuilder(builder.get());
    if (entry.loadError == 0) {
      entry.invalidDepthAndColor = !ValidDepthAndColor(builder->doc());
      entry.partiallyLoaded = false;
      if (!entry.invalidDepthAndColor) {
        PCStackDocCtrlr* controller = nullptr;
        // Reached only for a loaded document of supported depth and colour. The reference handed
        // out in controller is given up once the entry has been given the controller.
        entry.buildError = builder->createDocCtrlr(controller);
        entry.setDocCtrlr(controller);
        if (controller) controller->Release();
      }
    }
    // The order matters: first the window stops calling back with this progress, then the builder
    // lets go of it, and only then is it released. The builder lives on in fBuilders and would
    // otherwise keep a dead pointer.
    if (fProgress) QVProgressRemoveCancelCB(fProgress, &PCDocLoader::CancelLoadCB, cancel);
    builder->setCancelProgress(nullptr);
    QVProgressRelease(cancel);
    fBuilders.push_back(std::move(builder));
    // 1007 is the code of a cancel, from either step. The remaining entries are left untouched,
    // and load clears the list when it sees fCancelled.
    if (entry.loadError == 1007 || entry.buildError == 1007) {
      fCancelled = true;
      break;
    }
  }
}

int PCDocLoader::buildDocs() {
  const int count = int(fEntries.size());
  beginStage(QString(), count);
  int number = 0;
  int last = 0;
  for (PCDocLoadInfo& entry : fEntries) {
    ++number;
    // A host's document without a location leaves the stage name as it was, but number still
    // counts it, so later files keep their place.
    if (entry.location) updateProgressStage(QFileInfo(PathOf(entry)).fileName(), number);
    // Skipping finished entries is what lets this serve as the second pass: of three photos with
    // one awaiting its composite, only that one is built.
    if (entry.docCtrlr || !entry.docBuilder) continue;
    PCStackDocCtrlr* controller = nullptr;
    // The entry keeps its own code for load to report; last holds just the latest build's, so a
    // success after a failure returns 0.
    last = entry.buildError = entry.docBuilder->createDocCtrlr(controller);
    entry.setDocCtrlr(controller);
    if (controller) controller->Release();
    if (last == 1007) {
      fCancelled = true;
      break;
    }
  }
  return last;
}

bool PCDocLoader::showError(QWidget* parent, int code, const QString& path) {
  // The code is filled in before the path, so a file name that happens to contain "%1" is shown as
  // it is.
  ZarvoMessageBox::warning(parent, HMHostConfig::sharedInstance()->productName(),
                           Text("An error (%1) occurred opening the requested photo: %2").arg(code).arg(path),
                           QMessageBox::Ok);
  return false;
}

bool PCDocLoader::showErrorInvalidDepthAndColor(QWidget* parent) {
  ZarvoMessageBox::warning(parent, Text("Unsupported Color Mode"),
                           Text("Your photo is in an unsupported color mode.  %1 supports 8 and 16-bit RGB photos.")
                               .arg(HMHostConfig::sharedInstance()->productName()),
                           QMessageBox::Ok);
  return false;
}

bool PCDocLoader::showPartiallyLoaded(QWidget* parent, const QString& path) {
  ZarvoMessageBox box(HMHostConfig::sharedInstance()->productName(),
                      Text("The requested photo: %1 contains unsupported elements. These could include:").arg(path),
                      parent);
  box.setInformativeText(Text("SmartObjects\nText Layers\nAdjustment Layers and Styles\nAlpha Channels\n") +
                         Text("Unsupported Blending Modes\nUnsupported Masks\nLayer Groups\n\n") +
                         Text("Do you want to open a merged composite of the photo?"));
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Ok);
  // Closing the box any other way than with Ok counts as a refusal, and load then drops the entry.
  return box.exec() == QMessageBox::Ok;
}
