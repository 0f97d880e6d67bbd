// The metadata block check boxes, one per block in the blocks' order.
#include "ZarvoMetaDataBlockSelectionPane.h"

#include <QCheckBox>
#include <QVBoxLayout>

// Builds one check box per metadata block and carries their states to and from a
// QVExploreMetadataBlocks by position. The constructor appends the boxes to fBoxes in the order of
// its names, and both transfer loops use one index for box and flag, so a name moved in the list
// would make its box drive another block's flag. The boxes hold the only state: the count reads
// them afresh at each call.
ZarvoMetaDataBlockSelectionPane::ZarvoMetaDataBlockSelectionPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ZarvoMetaDataBlockSelectionPane"));
  const QString names[QVExploreMetadataBlocks::kCount] = {
      tr("Keywords"),      tr("Descriptions"),  tr("Ratings and Labels"), tr("User Comment"),
      tr("GPS"),           tr("IPTC Contact"),  tr("IPTC Content"),       tr("IPTC Image"),
      tr("IPTC Status"),   tr("IPTC Copyright"), tr("Camera Info"),
  };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(2);
  for (const QString& name : names) {
    auto* box = new QCheckBox(name, this);
    fBoxes.append(box);
    layout->addWidget(box);
  }
  layout->addStretch(1);
}

ZarvoMetaDataBlockSelectionPane::~ZarvoMetaDataBlockSelectionPane() = default;

void ZarvoMetaDataBlockSelectionPane::selectAll(bool selected) {
  for (QCheckBox* box : std::as_const(fBoxes)) box->setChecked(selected);
}

void ZarvoMetaDataBlockSelectionPane::getCheckboxValues(QVExploreMetadataBlocks& out) const {
  // The constructor made exactly kCount boxes, so at(i) stays in range here and in the setter.
  for (int i = 0; i < QVExploreMetadataBlocks::kCount; ++i) out.flag(i) = fBoxes.at(i)->isChecked();
}

void ZarvoMetaDataBlockSelectionPane::setCheckboxValues(const QVExploreMetadataBlocks& blocks) {
  for (int i = 0; i < QVExploreMetadataBlocks::kCount; ++i) fBoxes.at(i)->setChecked(blocks.flag(i));
}

int ZarvoMetaDataBlockSelectionPane::getSelectedSettingsCount() const {
  QVExploreMetadataBlocks blocks;
  getCheckboxValues(blocks);
  return blocks.count();
}
