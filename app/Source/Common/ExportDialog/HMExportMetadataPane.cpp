// The metadata pane: the preset's metadata settings shown as the block boxes, the unmanaged XMP
// box kept consistent with them, and the metadata templates listed after "None".
#include "HMExportMetadataPane.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "BRMetaDataPresets.h"
#include "HMExportMetadata.h"
#include "HMExportParams2.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"

// Shows an HMExportMetadata in check boxes and a template list, and writes the user's choices back
// into it. fBlocks and fBlockIndex run in parallel: entry i of the second is the filter flag that
// box i stands for, so both must grow together. A user's click on a block goes through check(),
// which may force the XMP box, and then out as paramsChanged. Filling takes the other way round:
// signals are blocked while the controls are set, and check() runs once at the end. Reading back
// marks the settings dirty only where a value differs.
HMExportMetadataPane::HMExportMetadataPane(QWidget* parent, HMExportDlg2* dialog)
    : HMExportSwitchedPane(parent, dialog),
      fTemplates(new ZarvoComboBox(body())),
      fAll(new ZarvoCheckBox(body())),
      fRemoveXMP(new ZarvoCheckBox(body())) {
  fAll->setText(tr("All Metadata"));
  fRemoveXMP->setText(tr("Remove Unmanaged XMP"));
  setWindowTitle(tr("Metadata"));
  setHeaderName(tr("Metadata"));
  setOnOffVisible(true);
  setFocusPolicy(Qt::TabFocus);
  auto* presets = new QHBoxLayout();
  presets->addWidget(new QLabel(tr("Presets"), body()));
  fTemplates->setObjectName(QStringLiteral("metadataTemplates"));
  fTemplates->setMinimumWidth(160);
  presets->addWidget(fTemplates, 1);
  bodyLayout()->addLayout(presets);
  // Two columns: All Metadata over the first five blocks, Camera Info over the IPTC blocks.
  const struct {
    const char* text;
    // The flag's index in QVExploreMetadataBlocks, which is not the place in this table: GPS is
    // listed fourth but uses flag 4, and User Comment after it uses flag 3. Rows may be reordered
    // freely as long as each keeps its block number.
    int block;
    int row;
    int column;
  } kBoxes[] = {
      {QT_TR_NOOP("Keywords"), 0, 1, 0},        {QT_TR_NOOP("Description"), 1, 2, 0},
      {QT_TR_NOOP("Ratings & Labels"), 2, 3, 0}, {QT_TR_NOOP("GPS"), 4, 4, 0},
      {QT_TR_NOOP("User Comment"), 3, 5, 0},    {QT_TR_NOOP("Camera Info"), 10, 0, 1},
      {QT_TR_NOOP("IPTC - Contact"), 5, 1, 1},  {QT_TR_NOOP("IPTC - Content"), 6, 2, 1},
      {QT_TR_NOOP("IPTC - Image"), 7, 3, 1},    {QT_TR_NOOP("IPTC - Status"), 8, 4, 1},
      {QT_TR_NOOP("IPTC - Copyright"), 9, 5, 1},
  };
  auto* grid = new QGridLayout();
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(fAll, 0, 0);
  for (const auto& box : kBoxes) {
    auto* blockBox = new ZarvoCheckBox(body());
    // "&" is text here, no mnemonic.
    blockBox->setText(tr(box.text).replace(QLatin1Char('&'), QLatin1String("&&")));
    grid->addWidget(blockBox, box.row, box.column);
    fBlocks << blockBox;
    fBlockIndex << box.block;
    connect(blockBox, &QCheckBox::stateChanged, this, [this] {
      check();
      emit paramsChanged();
    });
  }
  bodyLayout()->addLayout(grid);
  auto* line = new QFrame(body());
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  bodyLayout()->addWidget(line);
  bodyLayout()->addWidget(fRemoveXMP);
  // All Metadata sets every block (each box reporting its own change); it is set back from the
  // blocks only when a preset is shown.
  connect(fAll, &QCheckBox::stateChanged, this, [this](int state) {
    // Boxes already in the wanted state send nothing, so the check() and the signal below also
    // serve the case where no block changes. Ticking this with all eleven blocks clear emits
    // paramsChanged twelve times, so a listener must cope with half-applied states.
    if (state != Qt::PartiallyChecked)
      for (ZarvoCheckBox* box : fBlocks) box->setChecked(state == Qt::Checked);
    check();
    emit paramsChanged();
  });
  connect(this, &ZarvoPaneControlsWidget::expandedChanged, this, [this] {
    if (!filling()) emit paramsChanged();
  });
  // The list is filled and set to its first entry before the connection below, so building the
  // pane does not report a template change.
  BRMetaDataPresets::populateMetadataPresetList(fTemplates, false, std::string());
  fTemplates->setCurrentIndex(0);
  connect(fTemplates, &QComboBox::currentIndexChanged, this, &HMExportPane::paramsChanged);
}

HMExportMetadataPane::~HMExportMetadataPane() = default;

QWidget* HMExportMetadataPane::createHeader() {
  QWidget* header = HMExportPane::createHeader();
  connect(resetButton(), &QToolButton::clicked, this, &HMExportMetadataPane::onResetClicked);
  return header;
}

// Works in one direction only: a missing block forces the tick, but when the last block comes back
// the box is merely enabled and stays ticked until the user clears it.
void HMExportMetadataPane::check() {
  bool allChecked = true;
  for (ZarvoCheckBox* box : fBlocks) allChecked = allChecked && box->isChecked();
  if (!allChecked) fRemoveXMP->setChecked(true);
  fRemoveXMP->setEnabled(allChecked);
}

void HMExportMetadataPane::fillParams(HMExportParams2* params) {
  if (params) fillParams(params->metadataParams());
}

void HMExportMetadataPane::getParams(HMExportParams2* params) {
  if (!params) return;
  HMExportMetadata* metadata = params->metadataParams();
  getParams(metadata);
  // The flag is only ever raised here, never cleared, so changes other panes have marked on the
  // same params survive.
  if (metadata->dirty()) params->setDirty(true);
}

void HMExportMetadataPane::fillParams(HMExportMetadata* metadata) {
  if (!metadata) return;
  fillSwitch(metadata->enabled(), metadata->expanded());
  {
    // Blocking fAll matters most: going from ticked to clear for a filter of ten blocks, its
    // handler would otherwise untick those ten as well.
    const QSignalBlocker a(fRemoveXMP), b(fTemplates), c(fAll);
    fRemoveXMP->setChecked(metadata->removeUnmanagedXMP());
    // A template that is gone shows "None"; the next read stores no template.
    BRMetaDataPresets::setPresetControl(fTemplates, metadata->presetGuid(), false);
    for (int i = 0; i < fBlocks.size(); ++i) {
      const QSignalBlocker quiet(fBlocks[i]);
      fBlocks[i]->setChecked(metadata->filter().flag(fBlockIndex[i]));
    }
    fAll->setChecked(metadata->filter().count() == QVExploreMetadataBlocks::kCount);
  }
  // The blocks win over the stored XMP setting. With ten of eleven blocks set and removal off, the
  // box still ends up ticked, and the next getParams stores that and marks the settings dirty.
  check();
}

void HMExportMetadataPane::getParams(HMExportMetadata* metadata) {
  if (!metadata) return;
  const auto assign = [metadata](bool now, bool (HMExportMetadata::*get)() const, void (HMExportMetadata::*set)(bool)) {
    if ((metadata->*get)() == now) return;
    (metadata->*set)(now);
    metadata->setDirty(true);
  };
  assign(onOffChecked(), &HMExportMetadata::enabled, &HMExportMetadata::setEnabled);
  // Opening or closing the pane counts as a change of the settings here, unlike in
  // HMExportNamePane.
  assign(isExpanded(), &HMExportMetadata::expanded, &HMExportMetadata::setExpanded);
  assign(fRemoveXMP->isChecked(), &HMExportMetadata::removeUnmanagedXMP, &HMExportMetadata::setRemoveUnmanagedXMP);
  const std::string guid = BRMetaDataPresets::currentPresetGUID(fTemplates);
  if (metadata->presetGuid() != guid) {
    metadata->setPresetGuid(guid);
    metadata->setDirty(true);
  }
  // Edits a copy, so the old filter is still there to compare with, and flags without a box keep
  // their value.
  QVExploreMetadataBlocks blocks = metadata->filter();
  for (int i = 0; i < fBlocks.size(); ++i) blocks.flag(fBlockIndex[i]) = fBlocks[i]->isChecked();
  if (!(blocks == metadata->filter())) {
    metadata->filter() = blocks;
    metadata->setDirty(true);
  }
}

// Shows a fresh default object through the normal fill, with the switch and the expansion carried
// over from the pane. The preset itself is untouched until getParams runs, so the signal at the
// end is what tells listeners to read the pane.
void HMExportMetadataPane::onResetClicked() {
  QVRef<HMExportMetadata> defaults(new HMExportMetadata());
  defaults->setEnabled(onOffChecked());
  defaults->setExpanded(isExpanded());
  fillParams(defaults.get());
  emit paramsChanged();
}
