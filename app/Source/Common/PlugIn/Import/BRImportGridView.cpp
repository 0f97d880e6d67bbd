// The import browsers' common part: the grid view, activation and the filled grid's first steps.
#include "BRImportGridView.h"

#include <QFrame>
#include <QVBoxLayout>

#include "IBRImportDialogController.h"
#include "IBRImportSourceManager.h"
#include "IQVImportController.h"
#include "ZarvoBrowserController.h"
#include "ZarvoGraphicsView.h"

// Sets up the scrolling view that fills the widget and passes activation on to a grid controller,
// which a subclass supplies through fGridController. Until that pointer is set, activate() and
// deactivate() do nothing and importController() returns null.
BRImportGridView::BRImportGridView(IBRImportDialogController* dialog, IBRImportSourceManager* manager, QWidget* parent)
    : QWidget(parent), fDialog(dialog), fManager(manager), fView(new ZarvoGraphicsView(this)) {
  if (fManager) fManager->AddRef();
  fView->setObjectName(QStringLiteral("mGridView"));
  fView->setFrameShape(QFrame::NoFrame);
  fView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  fView->setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fView);
}

BRImportGridView::~BRImportGridView() {
  // Gives back the reference taken in the constructor.
  if (fManager) fManager->Release();
}

void BRImportGridView::activate() {
  if (fGridController) fGridController->activate();
}

void BRImportGridView::deactivate() {
  if (fGridController) fGridController->deactivate();
}

// The cast is checked at run time, so a grid controller that does not implement the import
// interface gives null; callers must test the result.
IQVImportController* BRImportGridView::importController() const {
  return fGridController ? dynamic_cast<IQVImportController*>(fGridController) : nullptr;
}

void BRImportGridView::onGridViewItemsInitialized() {
  if (fDialog) fDialog->countOrDownloadSelectionChanged();
  // An existing selection is kept, and an empty grid has no first key to select.
  if (fGridController && fGridController->count() > 0 && fGridController->selectionKeys().isEmpty())
    fGridController->selectKeys({fGridController->keyAt(0)}, fGridController->keyAt(0));
}
