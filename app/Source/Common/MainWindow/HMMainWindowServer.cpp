// The main window's local server: its start at the end of the launch, the routing of its
// requests (the decisions live in HMServerRouting) and what the plug-in proxy server asks of
// the window and its documents.
#include <QCoreApplication>
#include <QApplication>
#include <QMessageBox>

#include <memory>

#include "BRPlugin.h"
#include "HMApplication.h"
#include "HMConduitMgr.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMPluginWizard.h"
#include "HMProxyMgr.h"
#include "HMServerRouting.h"
#include "HMUndoCmdCreateVersion.h"
#include "HMUtils.h"
#include "KTZTypes.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"
#include "ui_HMMainWindow.h"

// Gives the window's local server its callbacks and passes its messages on. initializeServer
// installs the proxy hooks and the conduit hooks before it starts the server, so a message that
// reaches a slot finds both sets in place. Requests go through serverRequestSlot to
// HMServerRouting, and connection notices go to HMProxyMgr. The hooks keep no answers of their
// own: they ask the document, module and conduit managers again at each call. Many capture the
// window's pointer, so they must not be called once the window is gone.
void HMMainWindow::installProxyHooks() {
  HMProxyMgr::Hooks hooks;
  hooks.readyToRun = [this] { return launched() && !isClosing(); };
  hooks.documentOpen = [] { return HMDocMgr::sharedInstance()->count() > 0; };
  hooks.openDoc = [](QVDocRef doc) { return HMDocMgr::sharedInstance()->loadProxyDoc(doc); };
  hooks.currentDoc = []() -> QVDocRef {
    HMDoc* doc = HMDocMgr::sharedInstance()->current();
    return doc ? doc->nativeDoc() : nullptr;
  };
  hooks.startedForRun = [] {
    auto* app = qobject_cast<HMApplication*>(QCoreApplication::instance());
    return app && app->startedForHostRun();
  };
  hooks.otherUnsavedDocs = [] {
    HMDocMgr* docs = HMDocMgr::sharedInstance();
    for (int i = 0; i < docs->count(); ++i)
      if (HMDoc* doc = docs->docAtIndex(i); doc && doc != docs->current() && doc->dirty()) return true;
    return false;
  };
  hooks.pluginMinimized = [this] { return pluginMinimizedWindow(); };
  hooks.raise = [this] {
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
  };
  hooks.doneButton = [this]() -> QRect {
    QWidget* done = ui->mButtonSave;
    if (!done->isVisible() || !done->isEnabled()) return {};
    return QRect(done->mapToGlobal(QPoint(0, 0)), done->size());
  };
  hooks.loadFailed = [this](const QString& text) {
    QMessageBox box(QMessageBox::Warning, HMHostConfig::sharedInstance()->productName(), text, QMessageBox::Ok, this);
    const bool quit = HMProxyMgr::quitsAfterRun();
    if (quit) box.setInformativeText(tr("The application will now quit"));
    box.exec();
    if (quit) QCoreApplication::quit();
  };
  hooks.askSave = [this](const QString& name) {
    QMessageBox box(QMessageBox::Question, HMHostConfig::sharedInstance()->productName(),
                    tr("Do you want to save changes you made in the document \"%1\"?").arg(name),
                    QMessageBox::Save | QMessageBox::Cancel, this);
    box.setInformativeText(tr("Your changes will be lost if you don't save them."));
    return box.exec() == QMessageBox::Save;
  };
  HMProxyMgr::setHooks(std::move(hooks));
}

// The counterpart of the proxy hooks for HMConduitMgr. Hooks that ask for a manager or a document
// test it for null where one may be absent, and then answer with false, an empty string or no
// action.
void HMMainWindow::installConduitHooks() {
  HMConduitMgr::Hooks hooks;
  hooks.readyToRun = [this] { return launched() && !isClosing(); };
  // A modal window anywhere in the application counts, so the boxes that the warn and
  // catalogFolders hooks open make this true while they are up.
  hooks.busy = [] { return QApplication::activeModalWidget() != nullptr; };
  // The layers ID is answered before the module manager is asked, so it need not be registered
  // there. With another ID, a missing manager counts as a missing module.
  hooks.pluginExists = [](const QString& id) {
    // The layers road is the edition's (documents open as layers in the edit module).
    if (id == HMConstants::kQVKTZPluginIDDovraLayers) return HMHostConfig::sharedInstance()->supportsLayers();
    HMPluginMgr* modules = HMPluginMgr::sharedInstance();
    return modules && modules->pluginForID(id) != nullptr;
  };
  hooks.activePluginID = []() -> QString {
    HMPluginMgr* modules = HMPluginMgr::sharedInstance();
    HMPlugin* current = modules ? modules->curPlugin() : nullptr;
    return current ? current->info().pluginID : QString();
  };
  hooks.switchToBrowse = [this] {
    HMPluginSwitchInfo info(HMConstants::kQVKTZPluginIDBrowse);
    if (HMPluginMgr* modules = HMPluginMgr::sharedInstance()) modules->switchToPluginID(info);
    activateWindow();
  };
  hooks.raise = [this] {
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
  };
  hooks.warn = [this](const QString& title, const QString& text) {
    QMessageBox::warning(this, title, text, QMessageBox::Ok);
  };
  // The caller may rely on this contract: 0 means that done has been called or will be called
  // through the wizard's signal, and another code means that done was not called and will not be.
  // So the caller reports an error only for a non-zero return.
  hooks.startWizard = [](HMConduitMgr::Operation operation, HMPluginWizardFileDescs& files, const QString& plugin,
                         const QString& sub, const QVQtPath& save,
                         std::function<void(const QList<QVQtPath>&)> done) -> int {
    HMPluginWizard* wizard = HMPluginWizard::sharedInstance();
    HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
    wizard->host = conduit->hostCode();
    wizard->fileOptions = conduit->fileOptions();
    // This batch hands its paths back directly, so done is called here before the return and the
    // completion signal is not connected at all.
    if (operation == HMConduitMgr::kBatchAIAuto) {
      QList<QVQtPath> paths;
      const int rc = wizard->startBatchUseAIAutoForAllFoundFaces(files, paths);
      if (rc == 0) done(paths);
      return rc;
    }
    // The wizard reports the end of its run once; a start that fails after the run began reports
    // it too, and then the end is told through it alone.
    auto fired = std::make_shared<bool>(false);
    // The slot must disconnect itself, but its handle exists only after connect returns. Both
    // therefore share a heap object, which, like fired, also outlives this call when the run ends
    // later.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(wizard, &HMPluginWizard::pluginWizardComplete, wizard, [connection, fired, done] {
      // The wizard is a shared instance that serves later runs too. Without this disconnect, the
      // next run's completion would call this run's done again.
      QObject::disconnect(*connection);
      *fired = true;
      done(HMPluginWizard::sharedInstance()->completedFiles());
    });
    // This code stays in place for an operation the switch does not list, so such a request fails
    // without starting the wizard.
    int rc = 1025;
    switch (operation) {
      case HMConduitMgr::kOpenAsLayers: rc = wizard->startOpenAsLayers(files); break;
      case HMConduitMgr::kEditHDR: rc = wizard->startEditHDR(files, plugin, sub, save); break;
      case HMConduitMgr::kEditSingleImage: rc = wizard->startEditSingleImage(files, plugin, sub); break;
      case HMConduitMgr::kBatchPauseOnFirst: rc = wizard->startBatchPauseOnFirstFile(files, plugin, sub); break;
      case HMConduitMgr::kBatchPauseOnEvery: rc = wizard->startBatchPauseOnEveryFile(files, plugin, sub); break;
      default: break;
    }
    // Suppose a start returns 1025. If the signal has not fired, the connection is cut and 1025
    // goes back. If it has fired, done already ran, and 0 keeps the caller from reporting the same
    // end twice.
    if (rc != 0) {
      QObject::disconnect(*connection);
      if (*fired) return 0;
    }
    return rc;
  };
  hooks.cancelModule = [] {
    if (HMPluginMgr* modules = HMPluginMgr::sharedInstance())
      modules->exitPlugin2(kKTZExitModeCancel, kSwitchPluginModeHost, false);
  };
  hooks.documentCount = [] { return HMDocMgr::sharedInstance()->count(); };
  // Here the current document counts as well, unlike in the proxy's otherUnsavedDocs: one open
  // document with changes gives true here and false there.
  hooks.unsavedDocuments = [] {
    HMDocMgr* docs = HMDocMgr::sharedInstance();
    for (int i = 0; i < docs->count(); ++i)
      if (HMDoc* doc = docs->docAtIndex(i); doc && doc->dirty()) return true;
    return false;
  };
  hooks.quitOrHide = [] { HMUtils::conduitQuitOrHideApp(); };
  // This goes by how the process was launched, not by the host the conduit is serving at the
  // moment.
  hooks.startedByHost = [] {
    const int host = HMApplication::launchedFromHost();
    return host == HMConduitMgr::kHostLightroom || host == HMConduitMgr::kHostCaptureOne;
  };
  // The rectangle is in global screen coordinates. It is empty when the button is disabled or
  // hidden, and a hidden parent also makes it count as hidden.
  hooks.saveButton = [this]() -> QRect {
    QWidget* save = ui->mButtonSave;
    if (!save->isVisible() || !save->isEnabled()) return {};
    return QRect(save->mapToGlobal(QPoint(0, 0)), save->size());
  };
  hooks.currentDocument = []() -> QString {
    HMDoc* doc = HMDocMgr::sharedInstance()->current();
    return doc ? doc->docPath().path() : QString();
  };
  // Returns true only after the folders were handed to the browse module. An answer other than
  // Yes, or a missing browse module, gives false.
  hooks.catalogFolders = [this](const QString& host, const QStringList& folders) {
    // Asked once for the whole request; nothing is catalogued without a yes.
    const QString sender = host.isEmpty() ? tr("the host application") : host;
    QString text = tr("Catalog the folders sent by %1?").arg(sender);
    // The list is cut at ten to keep the box small: 12 folders show ten lines and then "and 2
    // more", while exactly ten show no extra line. The yes still covers the whole list.
    for (const QString& folder : folders.mid(0, 10)) text += QLatin1Char('\n') + folder;
    if (folders.size() > 10) text += QLatin1Char('\n') + tr("and %n more", nullptr, int(folders.size() - 10));
    if (ZarvoMessageBox::question(this, HMHostConfig::sharedInstance()->productName(), text) != QMessageBox::Yes)
      return false;
    BRPlugin* browse = BRPlugin::sharedInstance();
    if (!browse) return false;
    browse->addCatalogFolders(folders, false, 2, 0);
    return true;
  };
  hooks.createVersion = [](const QVExploreKey& photo, QVExploreKey* outVersion) {
    return HMUndoCmdCreateVersion::createWithMetadata(photo, outVersion);
  };
  HMConduitMgr::setHooks(std::move(hooks));
}

// Returns the code of startServer. When no product is found for the edition's key, the key itself
// serves as the display name.
int HMMainWindow::initializeServer() {
  HMHostConfig* edition = HMHostConfig::sharedInstance();
  QVProductRef product = QVProductGetProduct(edition->productKey(), nullptr);
  const QString displayName =
      product ? QVQtCF::toQString(QVProductGetDisplayName(product)) : QVQtCF::toQString(edition->productKey());
  installProxyHooks();
  installConduitHooks();
  return HMServerRouting::startServer(this, SLOT(serverRequestSlot(QVQtServerMsg)),
                                      SLOT(serverConnectionAddedSlot(QVQtServerMsg)),
                                      QVQtCF::toQString(edition->productKey()), displayName);
}

// The window's callbacks are built afresh for each request and live only on this stack frame.
// addComponents must run before route, which gets the finished set.
void HMMainWindow::serverRequestSlot(const QVQtServerMsg& msg) {
  HMServerRouting::Window window;
  window.isClosing = [this] { return isClosing(); };
  window.verifyWithUser2 = [this](bool noAsk, bool forceAsk) { return verifyWithUser2(noAsk, forceAsk); };
  HMServerRouting::addComponents(window);
  HMServerRouting::route(msg, window);
}

void HMMainWindow::serverConnectionAddedSlot(const QVQtServerMsg& msg) { HMProxyMgr::connectionAdded(msg); }

int HMMainWindow::HandleInstance(QVHttpMessageRef request, QVHttpMessageRef response) {
  return HMServerRouting::handleInstance(request, response);
}

int HMMainWindow::HandlePing(QVHttpMessageRef request, QVHttpMessageRef response) {
  return HMServerRouting::handlePing(request, response);
}
