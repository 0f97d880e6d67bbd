// The main window's local server: its start at the end of the launch, the routing of its
// requests (the decisions live in HMServerRouting) and what the plug-in proxy server asks of
// the window and its documents.
#include <QCoreApplication>
#include <QMessageBox>

#include "HMApplication.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMProxyMgr.h"
#include "HMServerRouting.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "ui_HMMainWindow.h"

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

int HMMainWindow::initializeServer() {
  HMHostConfig* edition = HMHostConfig::sharedInstance();
  QVProductRef product = QVProductGetProduct(edition->productKey(), nullptr);
  const QString displayName =
      product ? QVQtCF::toQString(QVProductGetDisplayName(product)) : QVQtCF::toQString(edition->productKey());
  installProxyHooks();
  return HMServerRouting::startServer(this, SLOT(serverRequestSlot(QVQtServerMsg)),
                                      SLOT(serverConnectionAddedSlot(QVQtServerMsg)),
                                      QVQtCF::toQString(edition->productKey()), displayName);
}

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
