// The main window's local server: its start at the end of the launch and the routing of its
// requests (the decisions live in HMServerRouting).
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMProxyMgr.h"
#include "HMServerRouting.h"
#include "QVProduct.h"
#include "QVQtCF.h"

int HMMainWindow::initializeServer() {
  HMHostConfig* edition = HMHostConfig::sharedInstance();
  QVProductRef product = QVProductGetProduct(edition->productKey(), nullptr);
  const QString displayName =
      product ? QVQtCF::toQString(QVProductGetDisplayName(product)) : QVQtCF::toQString(edition->productKey());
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
