// Placeholder for a personality column's pane controller.
#include "PendingPaneRegistry.h"

#include "PCEditDocsLog.h"
#include "PendingPlaceholderPane.h"
#include "QVCoreStackBundle.h"
#include "ZarvoPanes.h"

PendingPaneRegistry::~PendingPaneRegistry() { destroyPanels(); }

void PendingPaneRegistry::registerPane(const QString& bundleClassID, const QString& title) {
  if (OrderOf(bundleClassID) >= 0) return;
  fKinds.append(Kind{bundleClassID, title});
}

QStringList PendingPaneRegistry::registeredClassIDs() const {
  QStringList ids;
  for (const Kind& kind : fKinds) ids << kind.classID;
  return ids;
}

int PendingPaneRegistry::OrderOf(const QString& classID) const {
  for (int i = 0; i < fKinds.size(); ++i)
    if (fKinds[i].classID == classID) return i;
  return -1;
}

int PendingPaneRegistry::createPane(QVCoreStackBundle* bundle, int index, bool open) {
  if (!bundle) {
    PC_LOG_FAILURE(1005);
    return 1005;
  }
  const int order = OrderOf(bundle->classID());
  // A class with no registered kind gets no pane.
  if (order < 0) return 0;
  auto* pane = new PendingPlaceholderPane(bundle->classID(), fKinds[order].title);
  pane->setBundle(bundle);
  return Place(pane, index, open);
}

int PendingPaneRegistry::createUnboundPane(const QString& bundleClassID, bool open) {
  const int order = OrderOf(bundleClassID);
  if (order < 0 || paneWithBundleClassID(bundleClassID)) return 0;
  return Place(new PendingPlaceholderPane(bundleClassID, fKinds[order].title), -1, open);
}

int PendingPaneRegistry::Place(PendingPlaceholderPane* pane, int index, bool open) {
  int position = index < 0 || index > fPaneList.size() ? int(fPaneList.size()) : index;
  if (fSorted) {
    const int order = OrderOf(pane->bundleClassID());
    position = 0;
    while (position < fPaneList.size() && OrderOf(fPaneList[position]->bundleClassID()) <= order) ++position;
  }
  fPaneList.insert(position, pane);
  if (open && fPanes) fPanes->insertPane(pane, position, true);
  return 0;
}

PendingPlaceholderPane* PendingPaneRegistry::paneWithBundleClassID(const QString& bundleClassID) const {
  for (PendingPlaceholderPane* pane : fPaneList)
    if (pane->bundleClassID() == bundleClassID) return pane;
  return nullptr;
}

PendingPlaceholderPane* PendingPaneRegistry::paneForBundle(const QVCoreStackBundle* bundle) const {
  if (!bundle) return nullptr;
  for (PendingPlaceholderPane* pane : fPaneList)
    if (pane->bundle() == bundle) return pane;
  return nullptr;
}

int PendingPaneRegistry::reinitializePane(PendingPlaceholderPane* pane, QVCoreStackBundle* bundle) {
  if (!pane || !bundle) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  pane->setBundle(bundle);
  return 0;
}

int PendingPaneRegistry::destroyPane(QVCoreStackBundle* bundle) {
  PendingPlaceholderPane* pane = paneForBundle(bundle);
  if (!pane) return 0;
  fPaneList.removeAll(pane);
  if (fPanes) fPanes->removePane(pane);
  delete pane;
  return 0;
}

void PendingPaneRegistry::showPanels() {
  if (!fPanes) return;
  for (int i = 0; i < fPaneList.size(); ++i) fPanes->insertPane(fPaneList[i], i, true);
}

void PendingPaneRegistry::hidePanels() {
  if (!fPanes) return;
  for (PendingPlaceholderPane* pane : fPaneList) fPanes->removePane(pane);
}

void PendingPaneRegistry::destroyPanels() {
  hidePanels();
  qDeleteAll(fPaneList);
  fPaneList.clear();
}

QStringList PendingPaneRegistry::paneTitles() const {
  QStringList titles;
  for (PendingPlaceholderPane* pane : fPaneList) titles << pane->title();
  return titles;
}

void PendingPaneRegistry::didChangeTargetBundle(QVCoreStackBundle* bundle) {
  for (PendingPlaceholderPane* pane : fPaneList) pane->setTargeted(bundle && pane->bundle() == bundle);
}
