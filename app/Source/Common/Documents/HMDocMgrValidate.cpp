// Before and after a load: the many-files warning, the edit-options question and the checks of
// each loaded document.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>

#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocEditOptions.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMLayersLog.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMSendTo.h"
#include "HMSendToAddAsLayerDlg.h"
#include "HMSendToExternalAppDlg.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVDoc.h"
#include "QVMetaData.h"
#include "QVPhotoLocation.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVServiceStandIns.h"
#include "QVSmartRSRC.h"
#include "ZarvoMessageBox.h"

namespace {

// Puts the questions that come before a load and judges each document after it. loadDocs calls
// multipleFilesWarning and acquireEditOptions first, and a false from either ends the load before
// anything is queued. Once the operation is done, validateDoc looks at each result and passes
// those that got through its own checks to validateDocSmart; a false there drops just that photo.
// With quiet set, no box appears during validation, and a document that would need an answer about
// its smart data is refused.
QString HMDocMgrTr(const char* text) { return QCoreApplication::translate("HMDocMgr", text); }

QString HMDocMgrProduct() { return HMHostConfig::sharedInstance()->productName(); }

// The warning of a photo in a depth or colour space the application does not edit.
void HMDocMgrWarnColorMode(QWidget* parent) {
  ZarvoMessageBox::warning(parent, HMDocMgrTr("Unsupported Color Mode"),
                           HMDocMgrTr("Your photo is in an unsupported color mode.  %1 supports 8 and 16-bit RGB "
                                      "photos.")
                               .arg(HMDocMgrProduct()));
}

// Why a photo could not be opened, in words: a file that is gone, unreadable or empty, or one
// whose contents the readers refused.
QString HMDocMgrFailureCause(const QString& path, int status) {
  // The tests run from the outside in, and the first match wins: a missing file would also fail
  // the later tests, so existence comes first. Only a regular file can count as empty. A status
  // other than -1 on a readable, filled file gives an empty string, and the box then shows the
  // code alone.
  const QFileInfo file(path);
  if (path.isEmpty() || !file.exists()) return HMDocMgrTr("The file no longer exists.");
  if (!file.isReadable()) return HMDocMgrTr("The file cannot be read: permission is denied.");
  if (file.isFile() && file.size() == 0) return HMDocMgrTr("The file is empty.");
  if (status == -1) return HMDocMgrTr("The file is damaged or not in a form this program reads.");
  return QString();
}

}  // namespace

bool HMDocMgr::multipleFilesWarning(int count) {
  ZarvoMessageBox box(HMDocMgrTr("Multiple photo selection warning"),
                      HMDocMgrTr("There are %1 photos selected. Are you sure you want to work with all of them?")
                          .arg(count),
                      HMUtils::mainHostWindow(), false);
  box.setIcon(QMessageBox::Warning);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::Yes);
  // Only Yes goes on. loadDocs asks from 5 photos up, so 4 photos never reach this box.
  return box.exec() == QMessageBox::Yes;
}

// Fills options step by step, later steps overriding earlier ones, and returns false when the user
// declined. It also writes back to request: applySettings follows the chosen action, and
// answeredInDialog tells loadDocs that the question was put here.
bool HMDocMgr::acquireEditOptions(HMOpenInfo& request, HMDocEditOptions& options) {
  const QString& layers = HMConstants::kQVKTZPluginIDDovraLayers;
  const QString& resize = HMConstants::kQVKTZPluginIDResize;
  const QString& effects = HMConstants::kQVKTZPluginIDDovraEffects;
  HMPluginMgr* modules = HMPluginMgr::sharedInstance();
  HMSettings* settings = HMSettings::sharedInstance();
  HMPlugin* currentModule = modules ? modules->curPlugin() : nullptr;
  const QString currentID = currentModule ? currentModule->info().pluginID : QString();
  HMPlugin* target = modules ? modules->pluginForID(request.pluginID) : nullptr;

  // The lambda captures this, so it can be called only while this manager lives; each call sets it
  // anew.
  HMSendTo::openDocumentCount = [this] { return count(); };
  // 1-3. The modifiers now, the show flag, the starting options.
  const Qt::KeyboardModifiers modifiers = keyboardModifiers();
  // Without settings the question counts as switched on.
  bool showQuestion = settings ? settings->showDocEditOptions() : true;
  bool ask = request.askEditOptions;
  options.sourceKind = request.sourceKind;
  if (request.useSavedEditOptions && settings)
    options = settings->docEditOptions();
  else
    options = request.editOptions;
  // A home module named in the request wins over the saved options as well as over the request's
  // own.
  if (!request.homePluginID.isEmpty()) options.homePluginID = request.homePluginID;

  // 4. A non-destructive module edits the original.
  if (target && request.sourceKind != 2 && target->info().nonDestructive) {
    const int sourceKind = options.sourceKind;
    const QString home = options.homePluginID;
    // Everything but the source kind and the home module goes back to defaults, so saved choices
    // such as a copy format do not leak into an edit of the original. With showQuestion off, the
    // next steps ask only in their exceptions.
    options = HMDocEditOptions();
    options.sourceKind = sourceKind;
    options.homePluginID = home;
    options.action = 1;
    options.smart = false;
    options.fileFormat = 0;
    showQuestion = false;
  }
  // 5. Layered photo documents limit editing the original.
  for (const _KTZRunInfoPhoto& photo : request.photos)
    if (photo.location && photo.location->path().isQVPhoto()) options.limitEditOriginal = true;
  // 6. Switched off: only with Alt held, or in the layers module with a document open.
  if (ask && !showQuestion) {
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    // Alt can bring back a question that the settings switched off, but not one the request never
    // wanted, since ask has to be true to get here.
    ask = alt || (currentID == layers && count() > 0);
  }
  // 7. The layers and resize modules ask through the send-to code.
  if (request.sourceKind != 2 && (request.pluginID == layers || request.pluginID == resize)) {
    const bool currentNonDestructive = currentModule && currentModule->info().nonDestructive;
    // Under a non-destructive current module the first open document is not counted. With one
    // document open this is false there, but true under another module or none; with two open it
    // is true in both cases.
    const bool othersOpen = (count() >= 2 && currentModule && currentNonDestructive) ||
                            (count() >= 1 && !(currentModule && currentNonDestructive));
    bool accepted = false;
    if (request.pluginID == layers) {
      if (othersOpen || request.photos.size() >= 2)
        accepted = HMSendToAddAsLayerDlg::run(request.photos, request.pluginID, othersOpen, options);
      else
        accepted = HMSendTo::run(request.photos, request.pluginID, options);
    } else {
      accepted = HMSendTo::run(request.photos, request.pluginID, options);
    }
    if (!accepted) return false;
    // Action 1 edits the original, so the settings are applied for the other actions only. This
    // way out neither sets answeredInDialog nor stores the options.
    request.applySettings = options.action != 1;
    return true;
  }
  // 8. No question.
  if (!ask) return true;
  // 9. The edit-options question.
  if (request.pluginID != layers && currentID != layers) options.offerDontAsk = false;
  QString name = request.pluginID;
  // Standalone effects limits editing the original and shows the product's name in the dialog in
  // place of the module's ID.
  if (request.pluginID == effects && HMHostConfig::sharedInstance()->effectsStandalone()) {
    options.limitEditOriginal = true;
    name = QVQtCF::toQString(kQVProductDovraEffects);
  }
  const bool accepted = HMSendToExternalAppDlg::run(request.photos, name, options);
  if (accepted) {
    request.applySettings = options.action != 1;
    request.answeredInDialog = true;
  }
  // Switched back on before storing, so that the false set for this one question does not end up
  // in the settings. The options are stored after a declined dialog too.
  options.offerDontAsk = true;
  if (settings) settings->setDocEditOptions(options);
  return accepted;
}

// The checks run in a fixed order: load status, staged documents, colour mode, merged composite,
// smart data. The later ones need a document, so a failed status has to be dealt with first.
bool HMDocMgr::validateDoc(QWidget* parent, HMDocMsg& message, bool quiet, const QString& pluginID) {
  const int status = message.status();
  if (status != 0) {
    // A cancelled load needs no message, even when boxes are allowed.
    if (quiet || status == 1007) return false;
    QVPhotoLocation* location = message.info();
    // Only a synced photo gets the proxy message, worded by whether the network is reachable; a
    // 1059 for another photo falls through to the general box.
    if (status == 1059 && location && location->exploreKey().isValid() &&
        location->exploreKey().origin() == QVExploreKey::kOriginSync) {
      ZarvoMessageBox::warning(parent, HMDocMgrProduct(),
                               QVQtNetwork::isReachable() ? HMUtils::kEditableProxyNotAvailable
                                                          : HMUtils::kEditableProxyNotAvailableOffline);
      return false;
    }
    // A reader that does not take the file's depth or colour space (a 1-bit PSD) says so with
    // 1020: the same warning as for a document read in such a mode.
    if (status == kQVResultUnsupportedFormat) {
      HMDocMgrWarnColorMode(parent);
      return false;
    }
    ZarvoMessageBox box(HMDocMgrProduct(),
                        HMDocMgrTr("An error (%1) occurred opening the requested photo: %2")
                            .arg(status)
                            .arg(message.path().path()),
                        parent);
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Ok);
    // The cause in words, under the code: what the file is, as far as it can be told from outside.
    box.setInformativeText(HMDocMgrFailureCause(message.path().path(), status));
    box.exec();
    return false;
  }
  QVDocRef doc = message.doc();
  if (!doc) return false;
  bool staged = false;
  // A failed query leaves staged false, so the document goes through the full checks instead of
  // being refused.
  const int err = QVDocGetStagedForGPU(doc, &staged);
  if (err != 0 && err != 1007) HM_LAYERS_FAIL(err, "HMDocMgr::validateDoc() ");
  // A staged document skips the remaining checks, smart data included.
  if (staged) return true;
  const int32_t depth = QVDocGetDepth(doc);
  // Depths 1 and 32 both fail on the range, and an 8-bit document still fails when its colour
  // space type is not 2.
  if (depth < 8 || depth > 16 || QVDocGetColorSpaceType(doc) != 2) {
    if (!quiet) HMDocMgrWarnColorMode(parent);
    return false;
  }
  const int32_t format = QVDocGetImageFormat(doc);
  // In quiet mode the composite is accepted without the question.
  if (QVDocGetStatus(doc) == 1 && (format == 4 || format == 7) && !quiet) {
    ZarvoMessageBox box(HMDocMgrProduct(),
                        HMDocMgrTr("The requested photo: %1 contains unsupported elements. These could include:")
                            .arg(message.path().path()),
                        parent, false);
    box.setInformativeText(HMDocMgrTr("SmartObjects\nText Layers\nAdjustment Layers and Styles\nAlpha Channels\n") +
                           HMDocMgrTr("Unsupported Blending Modes\nUnsupported Masks\nLayer Groups\n\n") +
                           HMDocMgrTr("Do you want to open a merged composite of the photo?"));
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    if (box.exec() != QMessageBox::Ok) return false;
  }
  return validateDocSmart(parent, doc, quiet, pluginID);
}

// True means the document may open, possibly after its smart layers were simplified in place. A
// document without metadata or a smart resource has nothing to check.
bool HMDocMgr::validateDocSmart(QWidget* parent, QVDocRef doc, bool quiet, const QString& pluginID) {
  QVMetaDataRef meta = doc ? QVDocGetMetaData(doc) : nullptr;
  QVSmartRSRCRef smart = meta ? QVMetaDataGetSmartRSRC(meta) : nullptr;
  if (!meta || !smart) return true;
  bool known = true;
  QVQtCF::Ref<CFArrayRef> ids(QVDocGetAllSmartItemPluginIDsCopy(doc));
  HMPluginMgr* modules = HMPluginMgr::sharedInstance();
  for (CFIndex i = 0; ids && i < CFArrayGetCount(ids.get()); ++i) {
    const QString id = QVQtCF::toQString(CFArrayGetValueAtIndex(ids.get(), i));
    // One missing module is enough to make the whole document unknown: with three IDs and one not
    // found, known ends false. A null list leaves it true.
    if (!modules || !modules->pluginForID(id)) known = false;
  }
  if (QVSmartRSRCGetVersion(smart) != QVSmartRSRCGetCurrentVersion()) {
    // Outside the layers module a different version is settled without asking, even in quiet mode,
    // with the same argument that Discard passes below. In the layers module it leads to the
    // question instead.
    if (pluginID != HMConstants::kQVKTZPluginIDDovraLayers) {
      QVDocSimplifyAllLayers(doc, true);
      return true;
    }
    known = false;
  }
  if (known) return true;
  // Nobody can be asked, and neither discarding nor keeping is chosen for the user.
  if (quiet) return false;
  ZarvoMessageBox box(QString(), HMDocMgrTr("Legacy Smart Photo"), parent, false);
  box.setInformativeText(
      HMDocMgrTr("This Smart Photo contains unsupported legacy features. Its Smart Photo data can't be re-edited "
                 "with this version. You can discard the edits and work on the original photo or you can keep the "
                 "results of the edits."));
  QPushButton* discard = box.addButton(HMDocMgrTr("Discard"), QMessageBox::ResetRole);
  QPushButton* keep = box.addButton(HMDocMgrTr("Keep"), QMessageBox::AcceptRole);
  box.addButton(HMDocMgrTr("Cancel"), QMessageBox::RejectRole);
  box.setDefaultButton(keep);
  box.exec();
  if (box.clickedButton() == discard) {
    QVDocSimplifyAllLayers(doc, true);
    return true;
  }
  if (box.clickedButton() == keep) {
    // Keep differs from Discard only in this argument; both simplify the layers, so either way the
    // document opens without smart data that can be edited again.
    QVDocSimplifyAllLayers(doc, false);
    return true;
  }
  // Cancel, or closing the box in another way, refuses the document.
  return false;
}
