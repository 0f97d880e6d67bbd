// The Algorithm pane: the method list, the sliders of each method and one undo step an edit over
// the document-size bundle, which holds the algorithm settings.
#include "GDPaneAlgorithm.h"

#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "GDStackBundleChildAlgorithm.h"
#include "GDStackBundleDocumentSize.h"
#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVLog.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "YBPrefsEx.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"

namespace {
// The object name is a fixed Latin-1 string, while label and tip arrive already translated. Range
// and starting value are left to the caller, since they differ from slider to slider.
ZarvoHSliderEditWidget* GDPaneAlgorithmSlider(QWidget* parent, const char* name, const QString& label,
                                              const QString& tip) {
  auto* slider = new ZarvoHSliderEditWidget(parent);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setLabelText(label);
  slider->setToolTip(tip);
  slider->setMinimumWidth(160);
  return slider;
}
}  // namespace

// Builds three stacked parts: the method row, the fractal group and the AI group. The combo is
// filled before any signal is connected, so building the pane runs no edit handler. Both groups
// are created here, and updateUI later only shows or hides them.
GDPaneAlgorithm::GDPaneAlgorithm(QWidget* parent) : GDStackPane(parent) {
  setWindowTitle(tr("Algorithm"));
  setHeaderName(tr("Algorithm"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 4, 6, 4);
  auto* methodRow = new QWidget(this);
  auto* methodForm = new QFormLayout(methodRow);
  methodForm->setContentsMargins(0, 0, 0, 0);
  fCombo = new ZarvoComboBox(methodRow);
  fCombo->setObjectName(QStringLiteral("algorithmComboBox"));
  fCombo->setToolTip(
      tr("Select which method or algorithm to use. The two Resize AI methods are this program's own "
         "edge-preserving enlargement; no learned model is used."));
  methodForm->addRow(tr("Method"), fCombo);
  column->addWidget(methodRow);

  fFractal = new QWidget(this);
  fFractal->setObjectName(QStringLiteral("ybWidget"));
  auto* fractal = new QVBoxLayout(fFractal);
  fractal->setContentsMargins(0, 0, 0, 0);
  fTexture = GDPaneAlgorithmSlider(fFractal, "ybBiasYSlider", tr("Texture"), tr("Adjust the size of the texture enhancement"));
  fTexture->setRange(1, 6);
  // The starting values 3 for texture and 25 for threshold are the same numbers a double-click on
  // the caption restores, so change them in both places together.
  fTexture->setValueAndBlockSignals(3);
  fThreshold = GDPaneAlgorithmSlider(fFractal, "ybThresholdSlider", tr("Threshold"), tr("Adjust the amount of texture enhancement"));
  fThreshold->setRange(10, 100);
  fThreshold->setValueAndBlockSignals(25);
  fSmoothness = GDPaneAlgorithmSlider(fFractal, "ybSmoothnessSlider", tr("Smoothness"), tr("Adjust the hardness of fine edges"));
  fSmoothness->setRange(0, 100);
  for (ZarvoHSliderEditWidget* slider : {fTexture, fThreshold, fSmoothness}) fractal->addWidget(slider);
  column->addWidget(fFractal);

  fAI = new QWidget(this);
  fAI->setObjectName(QStringLiteral("aiWidget"));
  auto* ai = new QVBoxLayout(fAI);
  ai->setContentsMargins(0, 0, 0, 0);
  fAISmoothness = GDPaneAlgorithmSlider(fAI, "aiSmoothnessSlider", tr("Smoothness"),
                                        tr("Increases the smoothness of details. Useful if the photo looks too sharp"));
  fAISmoothness->setRange(0, 100);
  ai->addWidget(fAISmoothness);
  column->addWidget(fAI);

  fillMethods();
  connect(fCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &GDPaneAlgorithm::onAlgorithmChosen);
  connect(fTexture, &ZarvoHSliderEditWidgetBase::valueChanged, this, &GDPaneAlgorithm::onTextureChanged);
  connect(fThreshold, &ZarvoHSliderEditWidgetBase::valueChanged, this, &GDPaneAlgorithm::onThresholdChanged);
  connect(fSmoothness, &ZarvoHSliderEditWidgetBase::valueChanged, this, &GDPaneAlgorithm::onSmoothnessChanged);
  // The one slider that is followed while it moves. The other three act on valueChanged alone, so
  // they need no pending command.
  connect(fAISmoothness, &ZarvoHSliderEditWidgetBase::valueChanging, this, &GDPaneAlgorithm::onAISmoothnessChanging);
  connect(fAISmoothness, &ZarvoHSliderEditWidgetBase::valueChanged, this, &GDPaneAlgorithm::onAISmoothnessChanged);
  // A caption double-clicked puts its value back.
  connect(fTexture, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this, [this] { onTextureChanged(3); });
  // The double-click calls the edit handler instead of moving the slider. The value is then stored
  // as an undo step, and updateUI brings the slider to it.
  connect(fThreshold, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this, [this] { onThresholdChanged(25); });
  connect(fSmoothness, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this, [this] { onSmoothnessChanged(0); });
  connect(fAISmoothness, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this, [this] { onAISmoothnessChanged(0); });
}

// Matters when the pane goes away in the middle of a drag: the command has been begun but not
// pushed, so the pane still owns it.
GDPaneAlgorithm::~GDPaneAlgorithm() { delete fPending; }

// kGDAlgorithmAIFirst is given both as the starting value and as the fallback, so the result is
// the first AI method when the key holds nothing.
ResizeAlgorithm GDPaneAlgorithm::defaultAlgorithm() {
  int value = kGDAlgorithmAIFirst;
  YBPrefsEx().getInt(QString::fromLatin1(kDefaultAlgorithmKey), value, kGDAlgorithmAIFirst);
  return ResizeAlgorithm(value);
}

// Writes two places: the default kept by the bundle class, used while the program runs, and the
// stored preference, which defaultAlgorithm reads back.
void GDPaneAlgorithm::setDefaultAlgorithm(ResizeAlgorithm algorithm) {
  GDBundleDocumentSize::setDefaultAlgorithm(algorithm);
  YBPrefsEx().putInt(QString::fromLatin1(kDefaultAlgorithmKey), int(algorithm));
}

QString GDPaneAlgorithm::createUiResizeMethodName(QVResizeAIBlitter::EResizeMethod method) {
  QString suffix;
  if (method == QVResizeAIBlitter::kStandard)
    suffix = tr("Standard");
  else if (method == QVResizeAIBlitter::kFaithful)
    suffix = tr("Faithful");
  return QStringLiteral("%1 %2 (%3)").arg(tr("Resize AI"), QVQtCF::toQString(kQVProductVersionNumber), suffix);
}

// Fills combo and map together, so that each row has its algorithm. The signal blocker keeps clear
// and addItem from reaching onAlgorithmChosen if the list is filled again after the connections
// are made.
void GDPaneAlgorithm::fillMethods() {
  const QSignalBlocker blocker(fCombo);
  fCombo->clear();
  fMap.clear();
  for (const QVResizeAIBlitter::Method& method : QVResizeAIBlitter::methods()) {
    // count() before addItem is the index the new row will get, so the map entry has to be
    // inserted first. The first row gets 255 + 0 = 255 and the second 255 + 1 = 256. The AI
    // methods therefore have to stay at the top of the list, or their numbers would shift.
    fMap.insert(fCombo->count(), ResizeAlgorithm(kGDAlgorithmAIFirst + fCombo->count()));
    fCombo->addItem(createUiResizeMethodName(method.method));
  }
  fMap.insert(fCombo->count(), kGDAlgorithmFractal);
  fCombo->addItem(QStringLiteral("Orbanel"));
  fMap.insert(fCombo->count(), kGDAlgorithmBicubic);
  fCombo->addItem(tr("Bicubic"));
}

ResizeAlgorithm GDPaneAlgorithm::indexToAlgorithm(int index) const { return fMap.value(index, kGDAlgorithmAIFirst); }

// Searches the map by value, which is enough for so short a list. An algorithm that is not listed
// shows as row 0, the first AI method.
int GDPaneAlgorithm::algorithmToIndex(ResizeAlgorithm algorithm) const {
  for (auto it = fMap.constBegin(); it != fMap.constEnd(); ++it)
    if (it.value() == algorithm) return it.key();
  return 0;
}

// The pane is bound to the algorithm child, but its edits go to the parent, the document-size
// bundle. Any other kind of bundle, or null, leaves fParent null, and the edit handlers and
// updateUI then do nothing. On a first binding a drag left over from before is dropped without
// being pushed.
void GDPaneAlgorithm::bind(QVCoreStackBundle* bound, bool first) {
  if (first) {
    delete fPending;
    fPending = nullptr;
  }
  auto* child = dynamic_cast<GDStackBundleChildAlgorithm*>(bound);
  fParent = child ? child->parentBundle() : nullptr;
}

// An error from the base class ends the reload before the controls are touched; 1007 is handed
// back without being logged. On success the bound photo's method also becomes the default, so
// reloading writes a preference as well as refreshing the pane.
int GDPaneAlgorithm::reload() {
  if (const int err = QVCoreStackPane::reload()) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // The method shown is the one new photos take.
  if (fParent) setDefaultAlgorithm(fParent->documentSize().algorithm());
  updateUI();
  return 0;
}

void GDPaneAlgorithm::shutdown() {
  fParent = nullptr;
  QVCoreStackPane::shutdown();
}

// Both the child and its parent count, because the edits are made on the parent. The null test
// comes first: after shutdown fParent is null, and a null argument would otherwise match it.
bool GDPaneAlgorithm::containsBundle(QVCoreStackBundle* bundle) {
  return bundle && (bundle == this->bundle() || bundle == fParent);
}

// Copies the settings into the controls with their signals blocked, so that showing a value never
// counts as an edit and pushes no undo step.
void GDPaneAlgorithm::updateUI() {
  if (!fParent) return;
  const GDBundleDocumentSize& size = fParent->documentSize();
  const ResizeAlgorithm algorithm = size.algorithm();
  // Has to run before the combo is moved below: it compares the row still showing with the new
  // one, so a line is traced only when the method shown changes.
  if (HMUtils::startupTraceEnabled() && fCombo->currentIndex() != algorithmToIndex(algorithm))
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("resize: algorithm %1").arg(algorithm));
  fFractal->setVisible(algorithm == kGDAlgorithmFractal);
  fAI->setVisible(algorithm >= kGDAlgorithmAIFirst);
  {
    const QSignalBlocker blocker(fCombo);
    fCombo->setCurrentIndex(algorithmToIndex(algorithm));
  }
  fTexture->setValueAndBlockSignals(size.biasY());
  fThreshold->setValueAndBlockSignals(size.threshold());
  // Both smoothness sliders show the same stored value, so a smoothness set for the fractal method
  // carries over to the AI methods and back.
  fSmoothness->setValueAndBlockSignals(size.smoothness());
  fAISmoothness->setValueAndBlockSignals(size.smoothness());
}

// The order matters: beginChange has to see the settings before the edit touches them, and
// finishChange after, for undo and redo to have both sides. The controls are refreshed last, from
// what the bundle then holds.
void GDPaneAlgorithm::change(const QString& text, const std::function<void(GDBundleDocumentSize&)>& edit) {
  if (!fParent) return;
  QVCoreStackCmdBundleChange* command = beginChange(fParent);
  edit(fParent->documentSize());
  finishChange(command, fParent, text);
  updateUI();
}

void GDPaneAlgorithm::onAlgorithmChosen(int index) {
  if (!fParent) return;
  const ResizeAlgorithm algorithm = indexToAlgorithm(index);
  // Choosing the method already in use adds no undo step.
  if (algorithm == fParent->documentSize().algorithm()) return;
  change(tr("Method"), [algorithm](GDBundleDocumentSize& size) {
    setDefaultAlgorithm(algorithm);
    size.setAlgorithm(algorithm);
  });
  // Traced here because updateUI stays silent in this case: the combo already stands on the chosen
  // row when change refreshes the pane.
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("resize: algorithm %1").arg(algorithm));
}

void GDPaneAlgorithm::onTextureChanged(int value) {
  change(tr("Texture"), [value](GDBundleDocumentSize& size) { size.setBiasY(value); });
}

void GDPaneAlgorithm::onThresholdChanged(int value) {
  change(tr("Threshold"), [value](GDBundleDocumentSize& size) { size.setThreshold(value); });
}

void GDPaneAlgorithm::onSmoothnessChanged(int value) {
  change(tr("Smoothness"), [value](GDBundleDocumentSize& size) { size.setSmoothness(value); });
}

// Called repeatedly during a drag. The first call begins the command, so it holds the value from
// before the drag; later calls only replace the value and announce the change. A drag from 0 over
// 10 and 20 to 30 thus keeps 0 as its starting point.
void GDPaneAlgorithm::onAISmoothnessChanging(int value) {
  if (!fParent) return;
  if (!fPending) fPending = beginChange(fParent);
  fParent->documentSize().setSmoothness(value);
  docModelChanged(true);
}

void GDPaneAlgorithm::onAISmoothnessChanged(int value) {
  if (!fParent) return;
  // A value that arrives without a drag, such as a caption double-click, has no pending command
  // and begins its own here. After a drag the pending one is used, so the whole movement is one
  // undo step.
  QVCoreStackCmdBundleChange* command = fPending ? fPending : beginChange(fParent);
  // Cleared before finishChange takes the command over; otherwise the destructor or the next bind
  // would delete a command the pane no longer owns.
  fPending = nullptr;
  fParent->documentSize().setSmoothness(value);
  finishChange(command, fParent, tr("Smoothness"));
  updateUI();
}

// Resets only the part named kPartAlgorithm and goes through change, so one undo brings the method
// and its values back together.
void GDPaneAlgorithm::onResetClicked() {
  change(tr("Reset Algorithm"), [](GDBundleDocumentSize& size) {
    size.resetName(QString::fromLatin1(GDBundleDocumentSize::kPartAlgorithm));
  });
}
