// The per-camera defaults table of the preferences.
#include "HMPerCameraDefaultView.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>

#include "HMPerCameraDefaultModel.h"
#include "HMPerCameraDefaultViewStyledDelegate.h"
#include "HMUtils.h"
#include "QVCategoryAndPresetModelForCameras.h"

// Shows the cameras in a four-column table and joins the model, its selection and the editors. The
// constructor loads the preset tree because the delegate that init() creates builds its menu from
// it straight away. Until init() has run there is no model, and the other methods allow for that.
// Edits reach the model through the delegate, and saveCameraSettings() hands them on to the store.
HMPerCameraDefaultView::HMPerCameraDefaultView(QWidget* parent) : QTableView(parent) {
  setShowGrid(false);
  const QFontMetrics metrics(font());
  const int height = metrics.ascent() + metrics.descent() + metrics.leading() + 4;
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(height);
  verticalHeader()->setDefaultSectionSize(height);
  verticalHeader()->hide();
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  fPresetTree = new QVCategoryAndPresetModelForCameras(this);
  fPresetTree->load();
}

// The model is made without a parent, so the view deletes it, detaching first so that it keeps no
// pointer to a deleted model.
HMPerCameraDefaultView::~HMPerCameraDefaultView() {
  setModel(nullptr);
  delete fModel;
}

void HMPerCameraDefaultView::init() {
  ++initCount;
  if (fModel) return;
  fModel = new HMPerCameraDefaultModel();
  setModel(fModel);
  fDelegate = new HMPerCameraDefaultViewStyledDelegate(this);
  setItemDelegate(fDelegate);
  // Has to follow setModel(), which installs a selection model of its own and would replace this
  // one.
  setSelectionModel(fModel->selectionModel());
  calcColumnSizes();
  if (HMUtils::startupTraceEnabled())
    for (int row = 0; row < fModel->rowCount(); ++row)
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("prefs: camera default %1|%2|%3|%4")
                                               .arg(fModel->index(row, 0).data().toString(), fModel->index(row, 1).data().toString(),
                                                    fModel->index(row, 2).data().toString(), fModel->index(row, 3).data().toString()));
}

bool HMPerCameraDefaultView::isDirty() const { return dirtyForTesting || (fModel && fModel->isDirty()); }

void HMPerCameraDefaultView::saveCameraSettings() {
  ++saveCount;
  dirtyForTesting = false;
  if (fModel) fModel->saveModel();
}

// The width is rounded down so that the columns never exceed the viewport: 402 pixels give 100
// each and leave 2 over.
void HMPerCameraDefaultView::calcColumnSizes() {
  const int width = int(viewport()->width() * 0.25);
  for (int column = 0; column < 4; ++column) setColumnWidth(column, width);
}

void HMPerCameraDefaultView::showEvent(QShowEvent* event) {
  calcColumnSizes();
  QTableView::showEvent(event);
  // Delayed to the next turn of the event loop, when the cells have been laid out; with this as
  // context, the call lapses if the view is destroyed first.
  if (HMUtils::startupTraceEnabled()) QTimer::singleShot(0, this, [this] { traceCells(); });
}

void HMPerCameraDefaultView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  calcColumnSizes();
  // Tests: where each row's preset cell lies on the screen, once laid out anew.
  if (HMUtils::startupTraceEnabled()) QTimer::singleShot(0, this, [this] { traceCells(); });
}

// The view may have been hidden again by the time the timer fires, so visibility is checked here.
void HMPerCameraDefaultView::traceCells() const {
  if (!fModel || !isVisible()) return;
  for (int row = 0; row < fModel->rowCount(); ++row) {
    const QRect cell = visualRect(fModel->index(row, HMPerCameraDefaultModel::kPreset));
    const QPoint at = viewport()->mapToGlobal(cell.topLeft());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("prefs: camera default cell %1 %2 %3 %4 %5")
                                             .arg(fModel->index(row, 0).data().toString())
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(cell.width())
                                             .arg(cell.height()));
  }
}
