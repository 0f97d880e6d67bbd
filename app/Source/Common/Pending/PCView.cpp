// Placeholder for the edit view.
#include "PCView.h"

#include "KTZHost.h"
#include "PCController.h"
#include "PendingPersonas.h"
#include "QVCoreViewController.h"

PCView::PCView(const QString& personalityID) : fPersonalityID(personalityID) {}

PCView::~PCView() {
  for (PCSubView* subView : fSubViews) subView->Release();
}

int PCView::setupUI(KTZHost* host) {
  fHost = host;
  calls << QStringLiteral("setupUI");
  return 0;
}

void PCView::addSubView(PCSubView* subView) {
  if (!subView) return;
  subView->AddRef();
  fSubViews.append(subView);
}

int PCView::initialize(PCController* controller, QObject*) {
  fController = controller;
  calls << QStringLiteral("initialize");
  return 0;
}

int PCView::activate(const QString& personalityID) {
  calls << QStringLiteral("activate ") + personalityID;
  return 0;
}

int PCView::deactivate() {
  calls << QStringLiteral("deactivate");
  return 0;
}

int PCView::switchPersonality(const QString& personalityID) {
  calls << QStringLiteral("switchPersonality ") + personalityID;
  if (switchResultForTesting != 0) return switchResultForTesting;
  fPersonalityID = personalityID;
  return 0;
}

void PCView::createPanels() { calls << QStringLiteral("createPanels"); }
void PCView::showPanels(KTZHost*) { calls << QStringLiteral("showPanels"); }
void PCView::hidePanels(KTZHost*) { calls << QStringLiteral("hidePanels"); }
void PCView::destroyPanels() { calls << QStringLiteral("destroyPanels"); }
void PCView::cleanup(bool) { calls << QStringLiteral("cleanup"); }

int PCView::reload(bool) {
  calls << QStringLiteral("reload");
  return 0;
}

void PCView::setModal(KTZModalState state) { calls << QStringLiteral("setModal %1").arg(int(state)); }
void PCView::setSoloMode(bool solo) { calls << QStringLiteral("setSoloMode %1").arg(solo); }

QWidget* PCView::mainWindow() const { return fHost ? fHost->hostWindow() : nullptr; }

void PCView::zoomFitSlot() {
  if (fHost && fHost->coreViewController()) fHost->coreViewController()->zoomToFit(false);
}

void PCView::zoomInSlot() {
  if (fHost && fHost->coreViewController()) fHost->coreViewController()->zoomIn(false);
}

void PCView::zoomOutSlot() {
  if (fHost && fHost->coreViewController()) fHost->coreViewController()->zoomOut(false);
}

void PCView::zoomActualSizeSlot() {
  if (fHost && fHost->coreViewController()) fHost->coreViewController()->zoomToMag(1.0f, false);
}
