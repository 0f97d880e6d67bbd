// Stand-in for the AI quick-mask category picker.
#include "PCAIQuickMaskCategoryViewCtrlr.h"

#include <QCoreApplication>
#include <QRadioButton>
#include <QVBoxLayout>

#include "QVCoreStackCtrlr.h"

// Shows one preselected choice in a container and creates filter bundles in the stack it was
// given. initializeFilterDlg has to run before createBundle, which answers 1005 while no stack is
// set.
PCAIQuickMaskCategoryViewCtrlr::PCAIQuickMaskCategoryViewCtrlr() = default;

// The container, as parent, may already have deleted the choices; the pointer is then null and the
// delete does nothing.
PCAIQuickMaskCategoryViewCtrlr::~PCAIQuickMaskCategoryViewCtrlr() { delete fChoices.data(); }

void PCAIQuickMaskCategoryViewCtrlr::initializeFilterDlg(IQVModuleCtrlr* controller, QWidget* container,
                                                         QVCoreStackCtrlr* stack) {
  fController = controller;
  // Stored before the container check, so createBundle also works when there is no container to
  // fill.
  fStack = stack;
  if (!container) return;
  fChoices = new QWidget(container);
  fChoices->setObjectName(QStringLiteral("quickMaskCategories"));
  auto* layout = new QVBoxLayout(fChoices);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* whole = new QRadioButton(QCoreApplication::translate("PCModalFilters", "Whole Photo"), fChoices);
  whole->setChecked(true);
  layout->addWidget(whole);
  if (container->layout()) container->layout()->addWidget(fChoices);
}

void PCAIQuickMaskCategoryViewCtrlr::load() {}

int PCAIQuickMaskCategoryViewCtrlr::createBundle(const QString& groupID, const QString& classID,
                                                 QVCoreStackBundle*& outBundle) {
  (void)groupID;
  // Cleared first, so the caller holds null when the call stops with 1005.
  outBundle = nullptr;
  if (!fStack || classID.isEmpty()) return 1005;
  return fStack->createBundleInstance(classID, outBundle);
}

void PCAIQuickMaskCategoryViewCtrlr::endQuickMaskCtrls() {}
