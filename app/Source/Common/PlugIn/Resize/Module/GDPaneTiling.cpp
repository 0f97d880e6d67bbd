// The Tiling pane: its rows, the readout, and one undo step an edit of the tiling bundle.
#include "GDPaneTiling.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <cmath>

#include "GDGalleryWrapWarning.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"
#include "ZarvoDoubleLineEditBase.h"

namespace {
// A value as the edits show it: whole pixels cut, other units at single precision.
double GDPaneTilingShown(double value, TileUnits units) {
  // For example, 1200.9 pixels shows as 1200, whereas a typed pixel value is rounded by the change
  // handlers.
  return units == kTilePixels ? std::trunc(value) : double(float(value));
}

QString GDPaneTilingUnitText(TileUnits units) {
  switch (units) {
    case kTilePercent: return QStringLiteral("%");
    case kTileInches: return QObject::tr("in");
    case kTileCentimetres: return QObject::tr("cm");
    default: return QObject::tr("px");
  }
}
}  // namespace

GDPaneTiling::GDPaneTiling(QWidget* parent) : GDStackPane(parent) {
  setWindowTitle(tr("Tiling"));
  setHeaderName(tr("Tiling"));
  auto* form = new QFormLayout(this);
  form->setContentsMargins(6, 4, 6, 4);
  // The order matters: indexToTileUnits() casts positions 1 to 3 straight to TileUnits, so moving
  // an entry would change the unit it selects.
  const QStringList units{tr("pixels"), tr("percent"), tr("inches"), tr("cm")};
  // The edit and combo come back through references to the member pointers, so the three row()
  // calls must come before the tooltips and connections that use those members.
  auto row = [this, form](const QString& label, const char* edit, const char* combo, ZarvoDoubleLineEditBase*& outEdit,
                          ZarvoComboBox*& outCombo, const QStringList& items, double minimum) {
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    outEdit = new ZarvoDoubleLineEditBase(line);
    outEdit->setObjectName(QString::fromLatin1(edit));
    outEdit->setRange(minimum, 30000);
    outCombo = new ZarvoComboBox(line);
    outCombo->setObjectName(QString::fromLatin1(combo));
    outCombo->addItems(items);
    layout->addWidget(outEdit, 1);
    layout->addWidget(outCombo);
    line->setMinimumWidth(160);
    form->addRow(label, line);
  };
  form->addRow(new QLabel(tr("Tile Size:"), this));
  // The count entry is appended last and has to stay at kCountIndex, which the size handlers test
  // for. Width and height start at 1, while the overlap may be 0 and has no count entry.
  row(tr("Width"), "widthEdit", "widthComboBox", fWidth, fWidthUnits, units + QStringList{tr("columns")}, 1);
  row(tr("Height"), "heightEdit", "heightComboBox", fHeight, fHeightUnits, units + QStringList{tr("rows")}, 1);
  row(tr("Overlap"), "overlapEdit", "overlapComboBox", fOverlap, fOverlapUnits, units, 0);
  fReadout = new QLabel(this);
  fReadout->setObjectName(QStringLiteral("tileCountLabel"));
  fReadout->setToolTip(tr("This is the number of tiles or files that will be created"));
  form->addRow(fReadout);
  fWidth->setToolTip(tr("Set width or number of columns"));
  fWidthUnits->setToolTip(tr("Select units or columns"));
  fHeight->setToolTip(tr("Set height or number of rows"));
  fHeightUnits->setToolTip(tr("Select units or rows"));
  fOverlap->setToolTip(tr("Set the amount the tiles overlap or repeat"));
  fOverlapUnits->setToolTip(tr("Select inches, cm or pixels"));
  connect(fWidth, &ZarvoDoubleLineEditBase::valueChanged, this, &GDPaneTiling::onWidthChanged);
  connect(fHeight, &ZarvoDoubleLineEditBase::valueChanged, this, &GDPaneTiling::onHeightChanged);
  connect(fOverlap, &ZarvoDoubleLineEditBase::valueChanged, this, &GDPaneTiling::onOverlapChanged);
  connect(fWidthUnits, qOverload<int>(&QComboBox::activated), this, &GDPaneTiling::onWidthUnitsChanged);
  connect(fHeightUnits, qOverload<int>(&QComboBox::activated), this, &GDPaneTiling::onHeightUnitsChanged);
  connect(fOverlapUnits, qOverload<int>(&QComboBox::activated), this, &GDPaneTiling::onOverlapUnitsChanged);
}

// Index 2 gives TileUnits(2), the inches entry. Anything outside 1 to 3 falls back to pixels,
// including the columns or rows entry, so callers check for kCountIndex separately.
TileUnits GDPaneTiling::indexToTileUnits(int index) {
  return index >= 1 && index <= 3 ? TileUnits(index) : kTilePixels;
}

int GDPaneTiling::tileUnitsToIndex(TileUnits units) { return units >= 1 && units <= 4 ? int(units) : 0; }

// The cast leaves fTiling null for a bundle of another type, which turns updateUI() and the edit
// handlers into no-ops.
void GDPaneTiling::bind(QVCoreStackBundle*, bool) {
  fTiling = dynamic_cast<GDStackBundleTiling*>(bundle());
}

// The controls are refreshed only after the base reload succeeds. Error 1007 goes back to the
// caller without a log entry.
int GDPaneTiling::reload() {
  const int err = QVCoreStackPane::reload();
  if (err == 0)
    updateUI();
  else if (err != 1007)
    QV_LOG_EVENT(err);
  return err;
}

// Dropping the pointer first means that a late signal finds no bundle to edit.
void GDPaneTiling::shutdown() {
  fTiling = nullptr;
  QVCoreStackPane::shutdown();
}

QString GDPaneTiling::readout(const GDStackBundleTiling& bundle) {
  const TileUnits units = bundle.tileUnits();
  const int decimals = units == kTilePixels ? 0 : 2;
  const int count = bundle.tileCols() * bundle.tileRows();
  // Each arg() fills the lowest marker left, so the calls must follow the order count, width,
  // height, unit. With 3 columns and 2 rows of 8 by 10 inches the text reads "6 tiles, 8.00 ×
  // 10.00 in"; pixels get no decimals.
  return (count == 1 ? tr("%1 tile, %2 × %3 %4") : tr("%1 tiles, %2 × %3 %4"))
      .arg(count)
      .arg(bundle.tileWidth(units), 0, 'f', decimals)
      .arg(bundle.tileHeight(units), 0, 'f', decimals)
      .arg(GDPaneTilingUnitText(units));
}

QString GDPaneTiling::readoutText() const { return fReadout->text(); }

void GDPaneTiling::updateUI() {
  if (!fTiling) return;
  const QSignalBlocker a(fWidthUnits), b(fHeightUnits), c(fOverlapUnits);
  // Width and height share one mode: either both combos show the count entry, or both show the
  // bundle's single tile unit. The overlap keeps a unit of its own.
  if (fTiling->useTileCount()) {
    fWidthUnits->setCurrentIndex(kCountIndex);
    fHeightUnits->setCurrentIndex(kCountIndex);
    fWidth->setValue(fTiling->tileCols());
    fHeight->setValue(fTiling->tileRows());
  } else {
    const TileUnits units = fTiling->tileUnits();
    fWidthUnits->setCurrentIndex(tileUnitsToIndex(units));
    fHeightUnits->setCurrentIndex(tileUnitsToIndex(units));
    fWidth->setValue(GDPaneTilingShown(fTiling->tileWidth(units), units));
    fHeight->setValue(GDPaneTilingShown(fTiling->tileHeight(units), units));
  }
  const TileUnits overlap = fTiling->tileOverlapUnits();
  fOverlapUnits->setCurrentIndex(tileUnitsToIndex(overlap));
  fOverlap->setValue(GDPaneTilingShown(fTiling->tileOverlap(overlap), overlap));
  const QString text = readout(*fTiling);
  // The comparison needs the old label text, so it comes before setText(); refreshes that leave
  // the readout alike add no trace line.
  if (text != fReadout->text() && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("resize: tiles %1").arg(text));
  fReadout->setText(text);
}

// All edits of the bundle in this pane go through here, so each gets its own named command. The
// edit must sit between beginChange() and finishChange() to be covered by it.
void GDPaneTiling::change(const QString& text, const std::function<void(GDStackBundleTiling&)>& edit) {
  if (!fTiling) return;
  QVCoreStackCmdBundleChange* command = beginChange(fTiling);
  edit(*fTiling);
  finishChange(command, fTiling, text);
}

void GDPaneTiling::sizeChanged(bool width, double value) {
  if (!fTiling) return;
  // The combo beside the edited field decides what the number means: a count of columns or rows,
  // or a length in the selected unit.
  const int index = (width ? fWidthUnits : fHeightUnits)->currentIndex();
  const bool counting = index == kCountIndex;
  const TileUnits units = indexToTileUnits(index);
  const double now = counting ? (width ? fTiling->tileCols() : fTiling->tileRows())
                              : (width ? fTiling->tileWidth(units) : fTiling->tileHeight(units));
  // Counts and pixels are whole numbers, so 3.6 columns becomes 4. The value is then compared with
  // the bundle's own, and a difference under 0.01 makes no undo step.
  const double v = counting || units == kTilePixels ? std::round(value) : value;
  if (std::fabs(v - now) >= 0.01) {
    change(width ? tr("Tile Width") : tr("Tile Height"), [=](GDStackBundleTiling& tiling) {
      if (counting)
        width ? tiling.setTileCols(int(v)) : tiling.setTileRows(int(v));
      else
        width ? tiling.setTileWidth(v, units) : tiling.setTileHeight(v, units);
    });
  }
  // A rounded or limited value replaces what was typed.
  updateUI();
}

void GDPaneTiling::onWidthChanged(double value) { sizeChanged(true, value); }
void GDPaneTiling::onHeightChanged(double value) { sizeChanged(false, value); }

// Both size combos end up here because the mode and unit belong to the tile as a whole; choosing
// columns for the width also switches the height to rows.
void GDPaneTiling::unitsChanged(int index) {
  if (!fTiling) return;
  const bool counting = index == kCountIndex;
  const TileUnits units = indexToTileUnits(index);
  change(tr("Tile Units"), [=](GDStackBundleTiling& tiling) {
    tiling.setUseTileCount(counting);
    // The mode is set first and read back from the bundle. While tiles are counted no unit is
    // written here, and the readout goes on using the bundle's tile unit.
    if (!tiling.useTileCount()) tiling.setTileUnits(units);
  });
  updateUI();
}

void GDPaneTiling::onWidthUnitsChanged(int index) { unitsChanged(index); }
void GDPaneTiling::onHeightUnitsChanged(int index) { unitsChanged(index); }

void GDPaneTiling::onOverlapChanged(double value) {
  if (!fTiling) return;
  const TileUnits units = indexToTileUnits(fOverlapUnits->currentIndex());
  // The same rule as for the sizes: 10.4 pixels becomes 10, while 0.25 inches is kept. If the
  // bundle already holds that value, the field is just refreshed.
  const double v = units == kTilePixels ? std::round(value) : value;
  if (std::fabs(v - fTiling->tileOverlap(units)) >= 0.01)
    change(tr("Tile Overlap"), [=](GDStackBundleTiling& tiling) { tiling.setTileOverlap(v, units); });
  updateUI();
}

void GDPaneTiling::onOverlapUnitsChanged(int index) {
  if (!fTiling) return;
  const TileUnits units = indexToTileUnits(index);
  // Only the overlap's unit is set, leaving the tile size unit alone; updateUI() then shows the
  // overlap as the bundle gives it in the new unit.
  change(tr("Overlap Units"), [=](GDStackBundleTiling& tiling) { tiling.setTileOverlapUnits(units); });
  updateUI();
}

// Mirrors the gallery-wrap pane: switching tiling on first passes the wrap's enabled state to the
// warning, then lets the base class do the switching. Switching off, or having no stack
// controller, goes straight to the base.
void GDPaneTiling::onOffChangedSlot(bool on) {
  if (on && stackCtrlr()) {
    auto* stack = dynamic_cast<GDStackCtrlr*>(stackCtrlr());
    const bool wrapOn = stack && stack->galleryWrapBundle() && stack->galleryWrapBundle()->enabled();
    GDGalleryWrapWarning::WarnDisablingPreview(wrapOn, true);
  }
  QVCoreStackPane::onOffChangedSlot(on);
}
