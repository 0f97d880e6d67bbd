// Taking in an opened document: the user's edit options applied (a copy with its own name,
// density, profile and depth; the original; or layers added), over the plain open step.
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "HMAssetMgr.h"
#include "HMDoc.h"
#include "HMDocEditOptions.h"
#include "HMDocMgr.h"
#include "HMErrorDialog.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVExploreService.h"
#include "KTZAssetNames.h"
#include "QVImageFormatDesc.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

// The document inserted last: the plain step appends every document it builds.
HMDoc* TakeInLastDoc(HMDocMgr* manager) {
  const int n = manager->count();
  return n > 0 ? manager->docAtIndex(n - 1) : nullptr;
}

// Gives an empty path for a null document or one without a URL; callers test isEmpty and fall back
// on the photo location. The URL comes from a Get call, so it is borrowed and not released here.
QVQtPath TakeInDocPath(QVDocRef doc) {
  CFURLRef url = doc ? QVDocGetPath(doc) : nullptr;
  return url ? QVQtPath(QVQtPathUtils::pathFromURL(url)) : QVQtPath();
}

// Prepares the core document as the copy: its path, density, profile and depth. 0 or a code.
int TakeInPrepareCopy(QVDocRef doc, QVPhotoLocation* location, HMDocEditOptions& options, QVQtPath& copyPath,
                      bool& profileConverted) {
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  QVQtPath source = TakeInDocPath(doc);
  if (source.isEmpty() && location) source = location->path();
  QVQtCF::Ref<CFURLRef> sourceURL(QVQtPathUtils::createURL(source));
  QVQtCF::Ref<CFURLRef> wanted;
  if (sourceURL) {
    // The type goes to the call by address, so a local copy keeps options.fileFormat out of its
    // reach.
    QVImageFormatType type = QVImageFormatType(options.fileFormat);
    wanted.reset(QVImageFormatCreateValidPath(sourceURL.get(), &type));
  }
  if (!wanted) return 1005;
  // Both 1005 exits come before the first change to the document, so a copy that cannot be named
  // leaves it as it was.
  QVQtCF::Ref<CFURLRef> unique(manager->createUniqueFileName(wanted.get(), options.hasValidSmart(), options.copyFolder));
  if (!unique) return 1005;
  copyPath = QVQtPath(QVQtPathUtils::pathFromURL(unique.get()));
  QVDocSetDensityX(doc, options.resolution);
  QVDocSetDensityY(doc, options.resolution);
  QVDocSetDensityUnit(doc, options.resolutionUnit);
  QVDocSetPath(doc, unique.get());

  if (!options.colorProfile.isEmpty()) {
    QVColorProfileRef current = QVDocGetColorProfile(doc);
    const QVQtCF::Ref<CFStringRef> wantedName(QVQtCF::createString(options.colorProfile));
    // Without a valid current profile there is nothing to convert from, so the wanted one is only
    // assigned and profileConverted keeps its value.
    if (!current || !QVColorProfileIsValid(current)) {
      QVColorProfileRef made = nullptr;
      if (QVColorProfileCreateWithName(wantedName.get(), &made) == 0 && made) {
        QVDocSetColorProfile(doc, made);
        CFRelease(made);
      }
    } else {
      const QVQtCF::Ref<CFStringRef> name(QVColorProfileGetDisplayNameCopy(current));
      const QString have = name ? QVQtCF::toQString(name.get()) : QString();
      // The display names are compared without regard to case: "sRGB" against "SRGB" counts as
      // equal and skips the conversion.
      if (have.compare(options.colorProfile, Qt::CaseInsensitive) != 0) {
        const int err = QVDocConvertColorProfileName(doc, wantedName.get(), nullptr);
        if (err != 0) {
          // Code 1007 is returned but not logged, and handleDocOpened shows no error dialog for it
          // either. On this exit the document already carries its new path and density.
          if (err != 1007) QVLogWithParams(1, HMHostConfig::sharedInstance()->productKey(), err, CFSTR("HMMainWindow::handleDocOpened() "));
          return err;
        }
        profileConverted = true;
      }
    }
  }
  // Only 16 and 8 are acted on; another requested depth leaves the document's depth and options
  // alone.
  if (QVDocGetOriginalDepth(doc) != options.bitDepth) {
    if (options.bitDepth == 16) {
      QVDocSetOptions(doc, 0);
      QVDocSetOriginalDepth(doc, 16);
    } else if (options.bitDepth == 8) {
      QVDocSetOptions(doc, 2);
      QVDocSetOriginalDepth(doc, 8);
    }
  }
  return 0;
}

}  // namespace

// Works only on a file under the extras folder, in a translatable category and with a translation;
// otherwise nothing changes. Action 0 rewrites both path and the document's own path and names the
// target layer, action 2 only names the layer, and action 1 is left alone.
void HMMainWindow::handleExtrasFilenameTranslation(QVDocRef doc, HMDocEditOptions& options, QVQtPath& path) {
  if (!doc || path.isEmpty() || options.action == 1) return;
  const QVQtPath extras = HMAssetMgr::sharedInstance()->extrasPath(false);
  const QFileInfo file(path.path());
  if (extras.isEmpty() || file.isDir() || !path.startsWith(extras)) return;
  const QString category = HMUtils::getExtrasCategoryForPath(path, false);
  KTZAssetNames* names = KTZAssetNames::instance();
  if (category.isEmpty() || !names || !names->isTranslatableCategory(category)) return;
  // completeBaseName drops only the last extension: "Red.Sky.jpg" is looked up as "Red.Sky", and a
  // translation T then gives "T.jpg" for a copy.
  const QString translated = names->translateAssetString(category, file.completeBaseName());
  if (translated.isEmpty()) return;
  const QVQtCF::Ref<CFStringRef> layerName(QVQtCF::createString(translated));
  if (options.action == 0) {
    const QString copy = QDir(options.copyFolder.isEmpty() ? file.absolutePath() : options.copyFolder.path())
                             .filePath(QStringLiteral("%1.%2").arg(translated, file.suffix()));
    path = QVQtPath(copy);
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
    if (url) QVDocSetPath(doc, url.get());
  }
  if (options.action == 0 || options.action == 2)
    if (QVLayerRef target = QVDocGetTargetLayer(doc)) QVLayerSetName(target, layerName.get());
}

// Returns 0 or an error code. Action 0 takes the document in as a copy, 1 as the original and 2 as
// added layers; another value builds nothing and returns 0.
int HMMainWindow::handleDocOpened(QVDocRef doc, QVPhotoLocation* location, bool show, HMDocEditOptions& options,
                                  KTZPreviewer previewer, bool profileConverted) {
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  // Path and name are read first because preparing a copy gives doc a new path, while the error
  // report and the original path need the old one.
  const QVQtPath docPath = TakeInDocPath(doc);
  const QString docName = doc && QVDocGetName(doc) ? QVQtCF::toQString(QVDocGetName(doc)) : HMUtils::untitled();

  int action = options.action;
  // The order of these two tests matters. Action 2 with no current document becomes 0, and that 0
  // can then become 1 when the layers of the file are to be preserved. The result lives in a
  // local, so the caller's options keep the action they came with.
  if (action == 2 && !manager->current()) action = 0;
  if (action == 0 && !docPath.isEmpty() && location && options.shouldPreservePSDLayers(docPath)) action = 1;

  int result = 0;
  HMDoc* built = nullptr;
  if (action == 0 || action == 1 || action == 2) {
    QVQtPath copyPath;
    QVQtPath sourcePath = docPath.isEmpty() && location ? location->path() : docPath;
    bool converted = profileConverted;
    if (doc && (action == 0 || action == 2) && !sourcePath.isEmpty()) {
      // An extras picture takes its translated name; for a copy only the layer's name remains
      // of it (the copy's own path is made from the source below).
      HMDocEditOptions asked(options);
      // The translation branches on the action, so it must see the adjusted one and not the one
      // the caller asked for.
      asked.action = action;
      QVQtPath translated = sourcePath;
      // Retained because the translation may set another path on doc, which could release the URL
      // it holds now. The Ref gives the reference back at the end of the block.
      QVQtCF::Ref<CFURLRef> kept(QVDocGetPath(doc) ? CFURLRef(CFRetain(QVDocGetPath(doc))) : nullptr);
      handleExtrasFilenameTranslation(doc, asked, translated);
      // Must happen before TakeInPrepareCopy, which reads the document's path to derive the copy's
      // name.
      if (action == 0 && kept) QVDocSetPath(doc, kept.get());
    }
    if (doc && action == 0) result = TakeInPrepareCopy(doc, location, options, copyPath, converted);
    // Taken before the plain step so that growth of the count shows whether a document was
    // appended. Without growth, as when layers join the current document, built is the current one
    // and its edit mode, keys and original path stay untouched.
    const int before = manager->count();
    if (result == 0) {
      HMDocEditOptions plain(options);
      plain.action = action;
      plain.homePluginID = options.homePluginID;
      plain.sourceKind = options.sourceKind;
      plain.keepComposite = options.keepComposite;
      result = mDocOpenedPlain.handleDocOpened(doc, location, show, plain, previewer, converted);
    }
    if (result == 0) {
      built = manager->count() > before ? TakeInLastDoc(manager) : manager->current();
      if (built && manager->count() > before) {
        built->editMode = action;
        built->setDocTab(show);
        if (action == 0) {
          QVExploreKey key;
          QVExploreService* catalogue = QVExploreService::sharedInstance();
          // A missing catalogue counts as error 1026. A failure here comes after the document was
          // inserted: it stays in the manager and gets its title, but the error is returned and it
          // is not added to the recent files.
          const int err = catalogue ? catalogue->keyFromPath(copyPath, &key) : 1026;
          if (err != 0) {
            if (err != 1007) QVLogWithParams(1, HMHostConfig::sharedInstance()->productKey(), err, CFSTR("HMMainWindow::handleDocOpened() "));
            result = err;
          } else {
            built->setExploreKey(key);
          }
          // The copy keeps two identities: its explore key comes from copyPath, while the original
          // key and original path point to the picture it was made from.
          if (location) built->setOriginalExploreKey(location->exploreKey());
          // A copy is new work until it is saved.
          built->SetDirty(1);
          built->setBookmark(nullptr);
          built->setOriginalPath(sourcePath);
        } else {
          built->setOriginalPath(docPath.isEmpty() ? sourcePath : docPath);
        }
      }
    }
  }

  if (built && show) updateTabAndWindowTitle(built);
  // The start-up trace marks a handed-over document taken in (the hand-over benchmark reads it).
  if (built && result == 0)
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("HMMainWindow handleDocOpened %1>")
                                             .arg(docPath.isEmpty() && location ? location->path().path() : docPath.path()));
  if (built && result == 0) {
    // Read again from the built document, since docPath was taken before a copy received its new
    // path.
    const QVQtPath path = TakeInDocPath(built->nativeDoc());
    if (!path.isEmpty() && built->sourceKind == 1) {
      if (HMSettings* settings = HMSettings::sharedInstance()) {
        settings->addRecentFile2(built->exploreKey());
        settings->setLastOpenedPath(path);
      }
    }
  }
  if (result != 0 && result != 1007) {
    showDocOpenedErrorDialog(docName, result);
    // The %@ placeholders need Core Foundation objects; the two Refs keep the strings alive
    // through the log call.
    const QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(docName));
    const QVQtCF::Ref<CFStringRef> path(QVQtCF::createString(docPath.path()));
    QVLogWithParams(1, HMHostConfig::sharedInstance()->productKey(), result,
                    CFSTR("HMMainWindow::handleDocOpened(docName: %@, docPath: %@)"), name.get(), path.get());
  }
  return result;
}

// Modal: exec returns only when the user has closed the dialog, so handleDocOpened logs the
// failure after that.
void HMMainWindow::showDocOpenedErrorDialog(const QString& name, int code) {
  HMErrorDialog dialog(tr("Could not open photo - %1").arg(name), code);
  dialog.exec();
}
