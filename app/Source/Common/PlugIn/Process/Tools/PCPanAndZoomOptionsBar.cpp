// The zoom bar's controls and their link with the tool controller's zoom.
#include "PCPanAndZoomOptionsBar.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleToolCtrlr.h"
#include "ZarvoComboBoxBase.h"
#include "ZarvoFlowLayout.h"

namespace {
// One entry of the stop menu. The name is only marked for translation here; tr() looks it up when
// the menu is filled.
struct Stop {
  const char* code;
  const char* name;
};
const Stop kStops[] = {{"zFit", QT_TRANSLATE_NOOP("PCPanAndZoomOptionsBar", "Fit")},
                       {"z100", QT_TRANSLATE_NOOP("PCPanAndZoomOptionsBar", "100%")},
                       {"z50p", QT_TRANSLATE_NOOP("PCPanAndZoomOptionsBar", "50%")},
                       {"z25p", QT_TRANSLATE_NOOP("PCPanAndZoomOptionsBar", "25%")},
                       {"zOth", QT_TRANSLATE_NOOP("PCPanAndZoomOptionsBar", "Other")}};

// Packs the four characters into one number, the first in the highest byte: "z100" becomes
// 0x7A313030. The uint8_t casts keep a negative char from spilling into the higher bytes. The
// result has to agree with HMFourCC, which onZoomStopChanged compares against.
uint CodeOf(const char* code) {
  return (uint(uint8_t(code[0])) << 24) | (uint(uint8_t(code[1])) << 16) | (uint(uint8_t(code[2])) << 8) |
         uint(uint8_t(code[3]));
}
}  // namespace

PCPanAndZoomOptionsBar::PCPanAndZoomOptionsBar(IQVModuleToolCtrlr* tools, QWidget* parent)
    : ZarvoToolOptionsBar(parent), fTools(tools) {
  setObjectName(QStringLiteral("panAndZoomOptions"));
  // The row goes on in further rows when the window's middle is narrow: no control is cut.
  auto* row = new ZarvoFlowLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->addWidget(new QLabel(tr("Zoom:"), this));
  fOut = new QToolButton(this);
  fOut->setObjectName(QStringLiteral("zoomOutStop"));
  fOut->setText(QStringLiteral("\u2212"));
  fOut->setToolTip(tr("Zoom Out"));
  row->addWidget(fOut);
  fField = new QDoubleSpinBox(this);
  fField->setObjectName(QStringLiteral("zoomValue"));
  // A value of 0 asks for the fitted zoom (see onZoomValueChanged). The box clamps what it is
  // given, so a zoom of 6.0 shows as 400 %.
  fField->setRange(0, 400);
  fField->setDecimals(0);
  fField->setSuffix(QStringLiteral(" %"));
  // Without this, typing 150 would zoom to 1 %, 15 % and 150 % in turn; now the value is sent when
  // the entry is finished.
  fField->setKeyboardTracking(false);
  row->addWidget(fField);
  fIn = new QToolButton(this);
  fIn->setObjectName(QStringLiteral("zoomInStop"));
  fIn->setText(QStringLiteral("+"));
  fIn->setToolTip(tr("Zoom In"));
  row->addWidget(fIn);
  // Wide enough for its widest stop beside the arrow ("100%" was cut to "100°" under the style sheet).
  auto* stops = new ZarvoComboBoxBase(this);
  fStops = stops;
  fStops->setObjectName(QStringLiteral("zoomStop"));
  // The codes are stored as uint, the type setZoomStopAndBlockSignals searches for and the
  // activated handler reads back.
  for (const Stop& stop : kStops)
    fStops->addItem(tr(stop.name), QVariant::fromValue(CodeOf(stop.code)));
  fStops->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  fStops->setMinimumWidth(stops->sizeHint().width());
  row->addWidget(fStops);
  row->addStretch(1);

  // The box's change goes out as the bar's own signal, and the bar's handler hangs on that signal,
  // so outside listeners and the bar react to the same event.
  connect(fField, &QDoubleSpinBox::valueChanged, this, &PCPanAndZoomOptionsBar::zoomValueChanged);
  // activated comes only from a choice by the user, also when the entry already shown is chosen
  // again, so "Fit" can be asked for twice in a row.
  connect(fStops, &QComboBox::activated, this,
          [this](int index) { emit zoomStopChanged(QVPreviewZoomStop(fStops->itemData(index).toUInt())); });
  connect(this, &PCPanAndZoomOptionsBar::zoomValueChanging, this, &PCPanAndZoomOptionsBar::onZoomValueChanged);
  connect(this, &PCPanAndZoomOptionsBar::zoomValueChanged, this, &PCPanAndZoomOptionsBar::onZoomValueChanged);
  connect(this, &PCPanAndZoomOptionsBar::zoomStopChanged, this, &PCPanAndZoomOptionsBar::onZoomStopChanged);
  connect(fOut, &QToolButton::clicked, this, [this] {
    if (fTools) fTools->zoomOut();
    // The tool controller decides how far a step goes, so the zoom is read back from it.
    updateZoomValue();
  });
  connect(fIn, &QToolButton::clicked, this, [this] {
    if (fTools) fTools->zoomIn();
    updateZoomValue();
  });
  updateControls();
  // For the program's scripts: where the bar and its steps lie whenever they are drawn anew.
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(this, QStringLiteral("tools: bar PTpz shown"));
    HMPlaceTrace::watch(fOut, QStringLiteral("tools: bar PTpz zoomOutStop"));
    HMPlaceTrace::watch(fIn, QStringLiteral("tools: bar PTpz zoomInStop"));
    // The stop shown, and the width its text takes in the box's font.
    HMPlaceTrace::watch(fStops, QStringLiteral("tools: bar PTpz zoomStop"), [stops = fStops] {
      return QStringLiteral("text %1 wide %2")
          .arg(stops->currentText())
          .arg(stops->fontMetrics().horizontalAdvance(stops->currentText()));
    });
  }
}

PCPanAndZoomOptionsBar::~PCPanAndZoomOptionsBar() { disconnect(); }

void PCPanAndZoomOptionsBar::showEvent(QShowEvent* event) {
  ZarvoToolOptionsBar::showEvent(event);
  // The zoom may have changed while the bar was hidden.
  updateZoomValue();
}

void PCPanAndZoomOptionsBar::setZoomValueAndBlockSignals(double percent) {
  // Blocked, because valueChanged would send the displayed number back as a zoom: 33.3 % shows as
  // 33 and would then be applied as 0.33.
  const QSignalBlocker block(fField);
  fField->setValue(percent);
}

void PCPanAndZoomOptionsBar::setZoomStopAndBlockSignals(QVPreviewZoomStop stop) {
  const QSignalBlocker block(fStops);
  const int index = fStops->findData(QVariant::fromValue(uint(stop)));
  // A stop that has no menu entry, such as 'zAct' or 'zFil', is not found (-1) and leaves the
  // selection as it was.
  if (index >= 0) fStops->setCurrentIndex(index);
}

void PCPanAndZoomOptionsBar::updateZoomValue() {
  // fTools is a QPointer and turns null when the tool controller is destroyed, so the methods that
  // use it check it first.
  if (!hasTools()) return;
  const float m = fTools->currentZoom();
  setZoomValueAndBlockSignals(100.0 * m);
  setZoomStopAndBlockSignals(fTools->zoomStopFromMag(m));
}

void PCPanAndZoomOptionsBar::onZoomValueChanged(double percent) {
  if (!hasTools()) return;
  fTools->zoomTo(float(percent / 100.0));
  // A zoom of 0 means fit, so the field must not keep showing 0; it takes the magnification that
  // resulted.
  if (percent == 0) updateZoomValue();
}

void PCPanAndZoomOptionsBar::onZoomStopChanged(QVPreviewZoomStop stop) {
  if (!hasTools()) return;
  switch (uint32_t(stop)) {
    case HMFourCC("z100"):
    case HMFourCC("zAct"):
      fTools->zoomTo(1.0f);
      break;
    case HMFourCC("z50p"):
      fTools->zoomTo(0.5f);
      break;
    case HMFourCC("z25p"):
      fTools->zoomTo(0.25f);
      break;
    case HMFourCC("zFit"):
    case HMFourCC("zOth"):
      // Fit and Other both ask for the fitted zoom. Only the field is refreshed and the return
      // skips updateZoomStop, so the menu keeps the entry the user picked.
      fTools->zoomTo(0.0f);
      setZoomValueAndBlockSignals(100.0 * fTools->currentZoom());
      return;
    default:
      return;
  }
  updateZoomStop(stop);
}

void PCPanAndZoomOptionsBar::updateZoomStop(QVPreviewZoomStop stop) {
  if (!hasTools()) return;
  const float m = fTools->currentZoom();
  // These two codes name no fixed magnification, so the stop is derived from the current one.
  if (uint32_t(stop) == HMFourCC("zOth") || uint32_t(stop) == HMFourCC("zFil")) stop = fTools->zoomStopFromMag(m);
  setZoomStopAndBlockSignals(stop);
  setZoomValueAndBlockSignals(100.0 * m);
}

void PCPanAndZoomOptionsBar::updateToNewZoomStop(QVPreviewZoomStop stop) { setZoomStopAndBlockSignals(stop); }
