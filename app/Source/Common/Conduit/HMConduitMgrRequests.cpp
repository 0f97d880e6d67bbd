// The conduit commands: starting a host job, its status, its files and options, cancel and quit.
#include <QFileInfo>
#include <QTimer>

#include "HMConduitMgr.h"
#include "HMConstants.h"
#include "HMPluginWizardFileDesc.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

// The extensions a result may be written with.
bool RequestWritableExtension(const QString& path) {
  // The suffix is the part after the last dot, compared in lower case, so "shot.v2.TIF" gives
  // "tif" and is accepted. A name without a dot has an empty suffix and is refused.
  static const QStringList kKnown = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tif"),
                                     QStringLiteral("tiff"), QStringLiteral("psd"), QStringLiteral("png"),
                                     QStringLiteral("dng")};
  return kKnown.contains(QFileInfo(path).suffix().toLower());
}

QString RequestString(const QVQtServerMsg& msg, CFStringRef name) {
  return QVQtCF::toQString(QVHttpMessageGetParamString(msg.request(), name));
}

// Tells an absent parameter from a given one. readPluginIDs and readFileOptions rely on it to
// leave the plugin or the loaded options alone when the request says nothing about them.
bool RequestHas(const QVQtServerMsg& msg, CFStringRef name) {
  return QVHttpMessageGetParamRaw(msg.request(), name) != nullptr;
}

// Every value of a repeated parameter, as strings.
QStringList RequestStrings(const QVQtServerMsg& msg, CFStringRef name) {
  QStringList values;
  QVQtCF::Ref<CFArrayRef> array(QVHttpMessageGetParamAsArrayCopy(msg.request(), name));
  const CFIndex count = array ? CFArrayGetCount(array.get()) : 0;
  for (CFIndex i = 0; i < count; ++i) {
    CFTypeRef value = CFArrayGetValueAtIndex(array.get(), i);
    // An element that is no string becomes an empty string instead of being dropped. readFiles
    // pairs "path" and "writePath" by index, and a dropped element would shift every later pair by
    // one.
    values.append(value && CFGetTypeID(value) == CFStringGetTypeID() ? QVQtCF::toQString(value) : QString());
  }
  return values;
}

// Matches the host name without regard to case. A name that fits neither text gives kHostNone, and
// readFileOptions then takes the file settings instead of the Lightroom ones.
int RequestHostCode(const QString& host) {
  if (host.compare(QVQtCF::toQString(HMConstants::kHostTextLightroom), Qt::CaseInsensitive) == 0)
    return HMConduitMgr::kHostLightroom;
  if (host.compare(QVQtCF::toQString(HMConstants::kHostTextCaptureOne), Qt::CaseInsensitive) == 0)
    return HMConduitMgr::kHostCaptureOne;
  return HMConduitMgr::kHostNone;
}

// The host edit preferences added to an answer.
void RequestAddHostPrefs(CFMutableDictionaryRef content) {
  if (const HMSettings* settings = HMSettings::sharedInstance()) settings->getLightroomPrefs(content);
}

// The caller owns the returned dictionary and wraps it in a Ref. The type callbacks make it retain
// its keys and values, which lets RequestSetInt release its number right after setting it.
CFMutableDictionaryRef RequestNewContent() {
  return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

void RequestSetInt(CFMutableDictionaryRef content, CFStringRef key, int value) {
  QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &value));
  CFDictionarySetValue(content, key, number.get());
}

// A folder the host may have catalogued: an existing directory that is no root of a volume.
bool RequestFolderUsable(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || path.size() > HMConduitMgr::kMaxPathChars || !info.isAbsolute() || !info.isDir()) return false;
  // The canonical path has its links resolved, so a link that leads to "/" is refused like "/"
  // itself. It is empty when the path can't be resolved, which is refused too.
  const QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty() || canonical == QLatin1String("/")) return false;
  // The volume's path is compared with and without a closing slash, because it may be spelled
  // either way: "/Volumes/Card" has to be recognised as a root against "/Volumes/Card/" as well.
  return !QVQtPathUtils::isVolume(QVQtPath(canonical, true)) &&
         QVQtPathUtils::fullVolume(QVQtPath(canonical, true)).path() != canonical + QLatin1Char('/') &&
         QVQtPathUtils::fullVolume(QVQtPath(canonical, true)).path() != canonical;
}

// A write path the peer named for the photo source, as it may be written: beside the photo or under
// the save path, with an extension a writer knows, no link, no folder; an existing file other than
// the photo itself is never replaced (a free name beside it). Empty when refused.
QString RequestWritePath(const QString& writePath, const QFileInfo& source, const QString& save) {
  if (writePath.isEmpty()) return {};
  const QFileInfo target(writePath);
  // The folder is resolved rather than the file, since the file to be written need not exist yet.
  // The folder must exist: otherwise the canonical path is empty and the placement test below
  // fails.
  const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
  // The save path may name a folder or a file. For a file, or a name that does not exist yet, the
  // folder that holds it counts: "/out/set.psd" allows "/out" and what lies below it.
  const QString saveFolder =
      save.isEmpty() ? QString()
                     : QFileInfo(QFileInfo(save).isDir() ? save : QFileInfo(save).absolutePath()).canonicalFilePath();
  // Both sides are canonical, so ".." or a linked folder can't make another place look allowed.
  // The slash added before the prefix test keeps "/out/ab" from passing as a folder below
  // "/out/a".
  const bool placed = !folder.isEmpty() && (folder == QFileInfo(source.absolutePath()).canonicalFilePath() ||
                                            (!saveFolder.isEmpty() && (folder == saveFolder ||
                                                                       folder.startsWith(saveFolder + QLatin1Char('/')))));
  if (writePath.size() > HMConduitMgr::kMaxPathChars || !target.isAbsolute() || target.isSymLink() || !placed ||
      !RequestWritableExtension(writePath) || target.isDir()) {
    QVLogUTF8("HMConduitMgr: write path refused: %s\n", writePath.left(HMConduitMgr::kMaxPathChars).toUtf8().constData());
    return {};
  }
  // Canonical paths are compared, so the photo is recognised under another spelling of its path
  // and keeps its name. With photo /a/x.jpg and an existing /a/x.tif as target, a free name in /a
  // is returned instead.
  if (target.exists() && target.canonicalFilePath() != source.canonicalFilePath())
    return QVQtPathUtils::createPathWithUniqueName(QVQtPath(target.absolutePath(), true), target.fileName(), true).path();
  return target.absoluteFilePath();
}

}  // namespace

// Asks whether a layers job may start; the job itself comes later through handleJob. The verdict
// travels in the answer as layer_operation, 1 for yes and 0 for no, while the return code is 0 in
// both cases. A refusal must therefore be read from the content.
int HMConduitMgr::handleOpenLayersStart(const QVQtServerMsg& msg) {
  const Hooks& hooks = HMConduitMgr::hooks();
  const QString plugin = RequestString(msg, CFSTR("ktz_plugin_ID"));
  host = RequestHostCode(RequestString(msg, CFSTR("host")));
  fCancelRequested = false;
  fAutoQuit = true;
  QVQtCF::Ref<CFMutableDictionaryRef> content(RequestNewContent());
  RequestSetInt(content.get(), CFSTR("layer_operation"), 0);
  // The two reasons for a refusal are kept apart: a running conduit job is refused without a
  // message, while a busy application is raised and warns the user.
  const bool running = fProcessing;
  if (running || (hooks.busy && hooks.busy())) {
    // A job is under way, or the user is in the middle of something: refused, said once.
    if (!running) {
      if (hooks.raise) hooks.raise();
      if (hooks.warn)
        hooks.warn(tr("Plugin in use"), tr("A plugin is in use you will need to finish running it before proceeding."));
    }
  } else if (!plugin.isEmpty() && hooks.pluginExists && hooks.pluginExists(plugin)) {
    // Only this branch turns the answer to 1 and adds the host preferences. A missing pluginExists
    // hook counts as an unknown plugin and ends in the warning below.
    RequestSetInt(content.get(), CFSTR("layer_operation"), 1);
    RequestAddHostPrefs(content.get());
  } else {
    if (hooks.raise) hooks.raise();
    if (hooks.warn) hooks.warn(tr("Can not run plugin"), tr("This plugin can not be run because it does not exist."));
  }
  if (msg.response()) QVHttpMessageSetContent(msg.response(), content.get());
  return 0;
}

int HMConduitMgr::handleOpenBrowseStart(const QVQtServerMsg& msg) {
  const Hooks& hooks = HMConduitMgr::hooks();
  const QString plugin = RequestString(msg, CFSTR("ktz_plugin_ID"));
  // A value above 0 marks a migration. That branch comes first and does not look at the plugin ID,
  // so a migration request needs no valid plugin.
  const int migration = QVHttpMessageGetParamInt(msg.request(), CFSTR("lrMigration"));
  fCancelRequested = false;
  QVQtCF::Ref<CFMutableDictionaryRef> content(RequestNewContent());
  RequestSetInt(content.get(), CFSTR("layer_operation"), 0);
  if (hooks.busy && hooks.busy()) {
    if (hooks.raise) hooks.raise();
    if (hooks.warn)
      hooks.warn(tr("Plugin in use"), tr("A plugin is in use you will need to finish running it before proceeding."));
  }
  if (migration > 0) {
    // A migration starts: the versions of an earlier one's collections are no longer waited for.
    browse = true;
    fVersionMap.clear();
  } else if (!plugin.isEmpty() && hooks.pluginExists && hooks.pluginExists(plugin)) {
    if (hooks.raise) hooks.raise();
    RequestAddHostPrefs(content.get());
  } else {
    if (hooks.raise) hooks.raise();
    if (hooks.warn) hooks.warn(tr("Can not run plugin"), tr("This plugin can not be run because it does not exist."));
  }
  // Read after the branches above, and compared so that the switch is asked for only when another
  // plugin, or none, is active. Without the activePluginID hook the ID is empty and the switch is
  // requested.
  const QString active = hooks.activePluginID ? hooks.activePluginID() : QString();
  if (active != HMConstants::kQVKTZPluginIDBrowse && hooks.switchToBrowse) hooks.switchToBrowse();
  if (msg.response()) QVHttpMessageSetContent(msg.response(), content.get());
  return 0;
}

int HMConduitMgr::handleOpenBrowse(const QVQtServerMsg& msg) {
  const Hooks& hooks = HMConduitMgr::hooks();
  const QString hostName = RequestString(msg, CFSTR("host"));
  QStringList folders;
  for (const QString& folder : RequestStrings(msg, CFSTR("folder"))) {
    // The limit counts accepted folders, not the ones sent: refused entries are logged and use up
    // none of it. Once kMaxFiles folders are accepted, the rest of the list is ignored without a
    // message.
    if (folders.size() >= kMaxFiles) break;
    if (RequestFolderUsable(folder))
      folders.append(QFileInfo(folder).canonicalFilePath());
    else
      QVLogUTF8("HMConduitMgr: open_browse: not a folder to catalogue: %s\n", folder.left(kMaxPathChars).toUtf8().constData());
  }
  // Only the Lightroom name changes the host here. Any other name leaves the earlier value in
  // place, unlike RequestHostCode, which would reset it to kHostNone.
  if (hostName.compare(QVQtCF::toQString(HMConstants::kHostTextLightroom), Qt::CaseInsensitive) == 0)
    host = kHostLightroom;
  if (hooks.raise) hooks.raise();
  // The application has been raised by now, so it comes forward even when the request fails: 1005
  // when no folder was usable, 1025 when nothing is installed to catalogue them.
  if (folders.isEmpty()) return 1005;
  if (!hooks.catalogFolders) return 1025;
  hooks.catalogFolders(hostName, folders);
  return 0;
}

// The peer polls this to learn how its job ended. The status is put into the answer before it is
// reset, so the first query after a job reads kDone, kCancelled or kFailed and the next one reads
// kIdle. Resetting first would lose the result.
int HMConduitMgr::handleCheckConduitStatus(const QVQtServerMsg& msg) {
  const Hooks& hooks = HMConduitMgr::hooks();
  if (msg.response()) {
    QVHttpMessageSetContentInt(msg.response(), CFSTR("conduit_status"), fStatus);
    QVHttpMessageSetContentInt(msg.response(), CFSTR("app_ready_to_run"), hooks.readyToRun && hooks.readyToRun() ? 1 : 0);
  }
  const bool finished = fStatus == kDone || fStatus == kCancelled || fStatus == kFailed;
  // After a job of one of these two plugins no completion is scheduled, so the status query does
  // not lead to the application leaving.
  const bool stays = fPluginID == HMConstants::kQVKTZPluginIDBrowse || fPluginID == HMConstants::kQVKTZPluginIDDovraLayers;
  if (finished) {
    // Told once; the application may then leave.
    if (!stays) scheduleCompletion();
    fStatus = kIdle;
  }
  return 0;
}

// With a job running, the module is told to stop and the next status query reports kCancelled.
// Without one, only the request flag is set and the status stays. fProcessing is not cleared here,
// so handleJob goes on answering 1003 until it is cleared elsewhere.
int HMConduitMgr::handleCancel() {
  const Hooks& hooks = HMConduitMgr::hooks();
  if (fProcessing && hooks.cancelModule) hooks.cancelModule();
  fCancelRequested = true;
  if (fProcessing) fStatus = kCancelled;
  return 0;
}

int HMConduitMgr::handleFileSaveInfo(const QVQtServerMsg& msg) {
  const HMSettings* settings = HMSettings::sharedInstance();
  // Without a settings object the answer is the file format value 4, so the peer still gets a
  // number.
  const int type = settings ? settings->docEditOptions().fileFormat : 4;
  if (msg.response()) QVHttpMessageSetContentInt(msg.response(), CFSTR("file_type"), type);
  return 0;
}

// Builds the options in a local object and stores it in one step at the end. Lightroom starts from
// its saved settings and may override them by request; every other host takes the file settings.
// The result is stored even when the code returned is not 0, and handleJob only logs that code.
int HMConduitMgr::readFileOptions(const QVQtServerMsg& msg) {
  HMConduitFileOptions options;
  host = RequestHostCode(RequestString(msg, CFSTR("host")));
  int rc = 0;
  if (host == kHostLightroom) {
    options.loadFromLightroomSettings();
    // "format" decides for the whole group: a request with "color_space" or "bit_depth" but no
    // "format" keeps the saved values.
    if (RequestHas(msg, CFSTR("format"))) {
      options.setFormatConduit(RequestString(msg, CFSTR("format")));
      options.setColorProfileConduit(RequestString(msg, CFSTR("color_space")));
      const int depth = QVHttpMessageGetParamInt(msg.request(), CFSTR("bit_depth"));
      // Any other depth, such as 12, leaves the loaded one in place.
      if (depth == 8 || depth == 16) options.bitDepth = depth;
      options.setDensityUnitsConduit(RequestString(msg, CFSTR("resolution_units")));
      options.setDensityConduit(RequestString(msg, CFSTR("resolution")));
    }
    if (RequestHas(msg, CFSTR("ask_edit_options_every_time"))) {
      if (HMSettings* settings = HMSettings::sharedInstance()) {
        // Only the exact text "true" switches the question on; "1" or "True" switches it off. The
        // choice is saved at once, as it outlives this job.
        settings->setLightroomAskEditOptionsEveryTime(RequestString(msg, CFSTR("ask_edit_options_every_time")) ==
                                                      QLatin1String("true"));
        settings->saveToDisk();
      }
    }
  } else {
    rc = options.loadFromFileSettings();
    if (rc == 1025) rc = 0;  // no profile named: sRGB
  }
  fFileOptions = options;
  return rc;
}

// Checks each photo and collects the descriptions in a local list, so one bad path refuses the
// whole request and fFileDescs keeps its former content. The save path has been replaced by then,
// as the write paths are checked against it.
int HMConduitMgr::readFiles(const QVQtServerMsg& msg, bool needFiles) {
  const QStringList paths = RequestStrings(msg, CFSTR("path"));
  QStringList writePaths = RequestStrings(msg, CFSTR("writePath"));
  if (paths.size() > kMaxFiles || writePaths.size() > kMaxFiles) return 1026;
  if (needFiles && paths.isEmpty()) return 1006;
  // Write paths belong to photos by position. With 3 photos and 2 write paths nobody can tell
  // which photo lacks one, so all of them are dropped and the photos are still read.
  if (writePaths.size() != paths.size()) writePaths.clear();  // no write paths then
  save = RequestString(msg, CFSTR("savePath"));
  // An unusable save path does not fail the request: it is emptied, and the write paths must then
  // lie beside their photos.
  if (save.size() > kMaxPathChars || (!save.isEmpty() && !QFileInfo(save).isAbsolute())) {
    QVLogUTF8("HMConduitMgr: the save path is refused\n");
    save.clear();
  }
  QVLogUTF8("handleOpenLayers conduitSavePath: %s.\n", save.isEmpty() ? "EMPTY" : save.toUtf8().constData());
  HMPluginWizardFileDescs descs;
  for (int i = 0; i < paths.size(); ++i) {
    const QString& path = paths[i];
    const QFileInfo info(path);
    if (path.size() > kMaxPathChars || !info.isAbsolute() || !info.isFile()) {
      QVLogUTF8("HMConduitMgr: not a photo: %s\n", path.left(kMaxPathChars).toUtf8().constData());
      return 1016;
    }
    // value(i) gives an empty string when the list was cleared above, so the photo simply gets no
    // write path. A refused write path ends the same way and does not fail the job.
    const QString writePath = RequestWritePath(writePaths.value(i), info, save);
    QVQtCF::Ref<CFStringRef> read(QVQtCF::createString(path));
    QVQtCF::Ref<CFStringRef> write(writePath.isEmpty() ? nullptr : QVQtCF::createString(writePath));
    descs.append(read.get(), write.get());
  }
  fFileDescs = descs;
  return 0;
}

void HMConduitMgr::layersGoToSavePath() {
  // The document of the layers is written where the host asked (a PSD beside the first photo),
  // never over the first photo itself.
  if (save.isEmpty() || fFileDescs.isEmpty()) return;
  HMPluginWizardFileDesc* first = fFileDescs.at(0);
  // A write path the request named for the first photo goes before the save path.
  if (!first->writePathText().isEmpty()) return;
  // The empty third argument leaves one allowed place, the folder of the first photo. A save path
  // elsewhere gives an empty target, and the description and the options stay as they were.
  const QString target = RequestWritePath(save, QFileInfo(first->path.path()), QString());
  if (target.isEmpty()) return;
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(target));
  first->setWritePath(text.get());
  // Written in the format its name says (a layered PSD), whatever the host's file type.
  fFileOptions.loadFromPath(QVQtPath(target));
}

void HMConduitMgr::readPluginIDs(const QVQtServerMsg& msg) {
  // A request without an ID keeps the plugin set before, instead of clearing it.
  if (!RequestHas(msg, CFSTR("ktz_plugin_ID"))) return;
  fPluginID = RequestString(msg, CFSTR("ktz_plugin_ID"));
  if (fPluginID == HMConstants::kQVKTZPluginIDDovraEffects || fPluginID == HMConstants::kQVKTZPluginIDDevelop ||
      fPluginID == HMConstants::kQVKTZPluginIDDovraPortrait || fPluginID == HMConstants::kQVKTZPluginIDZandrel) {
    // These four run inside the Process plugin: the requested ID becomes the sub-plugin and
    // Process takes its place. A request for Develop thus ends as Process with sub-plugin Develop.
    // Resize, below, is recorded as sub-plugin too but stays the plugin itself.
    fSubPluginID = fPluginID;
    fPluginID = HMConstants::kQVKTZPluginIDProcess;
  } else if (fPluginID == HMConstants::kQVKTZPluginIDResize) {
    fSubPluginID = fPluginID;
  }
}

// The order matters. The busy test comes before any member is changed, so a refused request can't
// disturb the running job. Options and files come next, then the plugin, and the state is set
// last, just before the start.
int HMConduitMgr::handleJob(const QVQtServerMsg& msg, Operation operation, const QString& command) {
  const Hooks& hooks = HMConduitMgr::hooks();
  if (fProcessing) return 1003;  // one job at a time: the running one goes on
  int rc = readFileOptions(msg);
  if (rc != 0) QVLogUTF8("HMConduitMgr: the file options: %d\n", rc);
  // Emptied before the files are read, so a request that fails there does not leave the results of
  // the previous job to be fetched.
  fResultPaths.clear();
  rc = readFiles(msg, true);
  if (rc != 0) {
    // Nothing is started; the next status query says the job failed.
    fStatus = kFailed;
    host = kHostNone;
    trace(QStringLiteral("completed %1").arg(fStatus));
    return rc;
  }
  if (operation == kOpenAsLayers) {
    fPluginID = HMConstants::kQVKTZPluginIDProcess;
    fSubPluginID = HMConstants::kQVKTZPluginIDDevelop;
    layersGoToSavePath();
  } else {
    readPluginIDs(msg);
  }
  // Tested after readPluginIDs, because the choice depends on the plugin this request has just
  // set.
  if (operation == kEditSingleImage && fPluginID == HMConstants::kQVKTZPluginIDHDR) operation = kEditHDR;
  fPreviousPluginID = hooks.activePluginID ? hooks.activePluginID() : QString();
  // The state is complete before startJob is called, so whatever it runs finds the job marked as
  // processing, and a second handleJob gets 1003.
  fProcessing = true;
  fJobFailed = false;
  fStatus = kProcessing;
  startJob(operation, command);
  return 0;
}

// Answers with an array even when there is nothing to tell: before a job has results it is empty.
// Empty paths are left out, so it can be shorter than the list of photos, and positions need not
// match.
int HMConduitMgr::handleGetResultPaths(const QVQtServerMsg& msg) {
  QVQtCF::Ref<CFMutableArrayRef> array(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  for (const QVQtPath& path : fResultPaths) {
    if (path.isEmpty()) continue;
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(path.path()));
    CFArrayAppendValue(array.get(), text.get());
  }
  if (msg.response()) QVHttpMessageSetContentValue(msg.response(), CFSTR("result_paths"), array.get());
  return 0;
}

int HMConduitMgr::handleSetAutoQuit(const QVQtServerMsg& msg) {
  // Only 1 turns automatic quitting on; any other number turns it off. handleOpenLayersStart sets
  // it to true again.
  fAutoQuit = QVHttpMessageGetParamInt(msg.request(), CFSTR("auto_quit_state")) == 1;
  return 0;
}

int HMConduitMgr::handleQuit() {
  const Hooks& hooks = HMConduitMgr::hooks();
  // The return code is 0 whether the application leaves or stays, so the peer can't read a refusal
  // from it. An installed quitOrHide hook replaces the default way of leaving.
  if (!quitAllowed()) {
    // Unsaved work keeps the window open.
    QVLogUTF8("HMConduitMgr: quit: a document holds unsaved changes; the window stays\n");
    if (hooks.raise) hooks.raise();
    return 0;
  }
  if (hooks.quitOrHide)
    hooks.quitOrHide();
  else
    HMUtils::conduitQuitOrHideApp();
  return 0;
}
