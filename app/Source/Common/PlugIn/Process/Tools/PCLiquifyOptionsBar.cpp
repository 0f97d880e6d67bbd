// The liquify tools' option bar.
#include "PCLiquifyOptionsBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "QVKeySequence.h"
#include "QVShortcutManager.h"
#include "ZarvoFlowLayout.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoToolButton.h"

// Builds the bar's controls in a wrapping row and passes their changes on as the bar's own
// signals. Values pushed in through the setters are shown with signals blocked, so only changes
// made in the bar or by its key are reported. The key that switches the marks exists from
// orderIn() to orderOut(), and setShortcutWindow() has to come before orderIn() for it to be made.
PCLiquifyOptionsBar::PCLiquifyOptionsBar(QWidget* parent) : ZarvoToolOptionsBar(parent) {
  setObjectName(QStringLiteral("PTlq"));
  // The row goes on in further rows when the window's middle is narrow: no control is cut.
  auto* row = new ZarvoFlowLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(8);
  fSize = makeSlider(QStringLiteral("liquifySize"), tr("Size"), 1, kMaxSize);
  fStrength = makeSlider(QStringLiteral("liquifyStrength"), tr("Strength"), 1, 100);
  row->addWidget(fSize, 1);
  fMesh = new QCheckBox(tr("Show Mesh"), this);
  fMesh->setObjectName(QStringLiteral("liquifyMesh"));
  // Without a focus policy a click on the box leaves the keyboard focus where it was; the other
  // boxes and the list do the same.
  fMesh->setFocusPolicy(Qt::NoFocus);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(fMesh, QStringLiteral("edit: liquify bar liquifyMesh"));
  row->addWidget(fStrength, 1);
  // A pen's pressure, where these say so, sets the stroke's size and strength.
  fPenSize = makeBox(QStringLiteral("liquifyPenSize"), tr("Pressure Adjusts Size"));
  fPenStrength = makeBox(QStringLiteral("liquifyPenStrength"), tr("Pressure Adjusts Strength"));
  row->addWidget(fPenSize);
  row->addWidget(fPenStrength);
  row->addWidget(fMesh);
  fOverlay = new QComboBox(this);
  fOverlay->setObjectName(QStringLiteral("liquifyOverlay"));
  fOverlay->addItem(tr("All Strokes"));
  fOverlay->addItem(tr("Selected Stroke"));
  fOverlay->setToolTip(tr("Show the marks of all strokes, or of the stroke picked or under the pointer only"));
  fOverlay->setFocusPolicy(Qt::NoFocus);
  fOverlay->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(fOverlay, QStringLiteral("edit: liquify bar liquifyOverlay"));
  row->addWidget(fOverlay);
  fDelete = new ZarvoToolButton(this);
  fDelete->setObjectName(QStringLiteral("liquifyDelete"));
  fDelete->setText(tr("Delete"));
  fDelete->setToolTip(tr("Delete the stroke picked by its mark"));
  // Delete starts disabled and stays so until setDeleteEnabled(true).
  fDelete->setEnabled(false);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(fDelete, QStringLiteral("edit: liquify bar liquifyDelete"));
  row->addWidget(fDelete);
  row->addStretch(1);
  connect(fDelete, &ZarvoToolButton::clicked, this, &PCLiquifyOptionsBar::deleteClicked);
  connect(fMesh, &QCheckBox::toggled, this, &PCLiquifyOptionsBar::meshChanged);
  connect(fPenSize, &QCheckBox::toggled, this, &PCLiquifyOptionsBar::penSizeChanged);
  connect(fPenStrength, &QCheckBox::toggled, this, &PCLiquifyOptionsBar::penStrengthChanged);
  // Index 0 reports false and index 1 reports true; the -1 of a list with nothing chosen also
  // reports false.
  connect(fOverlay, &QComboBox::currentIndexChanged, this, [this](int index) { emit selectedOnlyChanged(index > 0); });
  connect(fSize, &ZarvoHSliderEditWidget::valueChanged, this, &PCLiquifyOptionsBar::sizeChanged);
  connect(fStrength, &ZarvoHSliderEditWidget::valueChanged, this, &PCLiquifyOptionsBar::strengthChanged);
  // The object name set at the top goes into this trace text: "tools: bar PTlq shown".
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
}

// The key is a child of the window, not of the bar, so it would outlive the bar if it were not
// taken away here.
PCLiquifyOptionsBar::~PCLiquifyOptionsBar() { orderOut(); }

void PCLiquifyOptionsBar::orderIn() {
  // A second call while the key exists does nothing, so one bar never registers two keys. Without
  // a window, or once the window is destroyed and its QPointer is null, no key is made.
  if (fOverlayKey || !fShortcutWindow) return;
  fOverlayKey = new QShortcut(QVKeySequence::kHealOverlayToggle(), fShortcutWindow);
  // The key works while its window is active, whichever of the window's widgets has the focus.
  fOverlayKey->setContext(Qt::WindowShortcut);
  fOverlayKey->setObjectName(QStringLiteral("liquifyOverlayKey"));
  connect(fOverlayKey, &QShortcut::activated, this, &PCLiquifyOptionsBar::toggleOverlay);
  QVShortcutManager::instance()->registerShortcuts({fOverlayKey.data()});
}

void PCLiquifyOptionsBar::orderOut() {
  if (!fOverlayKey) return;
  // Unregistered before it is deleted, while the pointer handed to the manager is still valid. The
  // delete clears the QPointer, so a repeated orderOut() returns early and the next orderIn()
  // makes a new key.
  QVShortcutManager::instance()->unregisterShortcuts({fOverlayKey.data()});
  delete fOverlayKey.data();
}

void PCLiquifyOptionsBar::toggleOverlay() {
  // Through the list, so the choice is told as a click on it would be.
  fOverlay->setCurrentIndex(fOverlay->currentIndex() == 0 ? 1 : 0);
}

void PCLiquifyOptionsBar::setDeleteEnabled(bool enabled) { fDelete->setEnabled(enabled); }

void PCLiquifyOptionsBar::setSelectedOnly(bool selectedOnly) {
  // Blocks the list's signals until the function returns, so the lambda connected in the
  // constructor does not run and selectedOnlyChanged is not emitted.
  const QSignalBlocker quiet(fOverlay);
  fOverlay->setCurrentIndex(selectedOnly ? 1 : 0);
}

void PCLiquifyOptionsBar::setPenPressure(bool size, bool strength) {
  // Both boxes are blocked before either is set, so no listener hears of one switch while the
  // other still holds its old state.
  const QSignalBlocker quietSize(fPenSize);
  const QSignalBlocker quietStrength(fPenStrength);
  fPenSize->setChecked(size);
  fPenStrength->setChecked(strength);
}

// Makes a box owned by the bar; placing it in the row and connecting its signal are left to the
// constructor.
QCheckBox* PCLiquifyOptionsBar::makeBox(const QString& name, const QString& text) {
  auto* box = new QCheckBox(text, this);
  box->setObjectName(name);
  box->setFocusPolicy(Qt::NoFocus);
  box->setToolTip(tr("With a pen: the stroke follows how hard it is pressed"));
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(box, QStringLiteral("edit: liquify bar %1").arg(name));
  return box;
}

void PCLiquifyOptionsBar::setValues(int size, int strength) {
  fSize->setValueAndBlockSignals(size);
  fStrength->setValueAndBlockSignals(strength);
}

// Makes a slider owned by the bar with an inclusive range, such as 1 to 1000 for the size; the
// constructor places and connects it. With the trace on, its edit field is watched separately
// under the name with "Edit" added, as in "liquifySizeEdit".
ZarvoHSliderEditWidget* PCLiquifyOptionsBar::makeSlider(const QString& name, const QString& label, int low, int high) {
  auto* slider = new ZarvoHSliderEditWidget(this);
  slider->setObjectName(name);
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(slider, QStringLiteral("edit: liquify bar %1").arg(name));
    HMPlaceTrace::watch(static_cast<QWidget*>(slider->lineEdit()), QStringLiteral("edit: liquify bar %1Edit").arg(name));
  }
  // A value typed and entered gives the keys back to the module.
  connect(slider->lineEdit(), &QLineEdit::editingFinished, slider->lineEdit(), &QWidget::clearFocus);
  slider->setLabelText(label);
  slider->setRange(low, high);
  slider->setMinimumWidth(140);
  return slider;
}
