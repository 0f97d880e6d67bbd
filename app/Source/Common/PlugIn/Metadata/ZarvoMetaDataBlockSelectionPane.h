// The pane of one check box per metadata block (keywords, descriptions, ratings and labels, ...)
// with which the user chooses the groups of fields a metadata preset keeps.
#pragma once

#include <QList>
#include <QWidget>

#include "QVExploreMetadataBlocks.h"

class QCheckBox;

class ZarvoMetaDataBlockSelectionPane : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoMetaDataBlockSelectionPane(QWidget* parent = nullptr);
  ~ZarvoMetaDataBlockSelectionPane() override;

  void selectAll(bool selected);
  void getCheckboxValues(QVExploreMetadataBlocks& out) const;
  void setCheckboxValues(const QVExploreMetadataBlocks& blocks);
  int getSelectedSettingsCount() const;
  // The check box of block index (the order of QVExploreMetadataBlocks), or null.
  QCheckBox* checkBox(int index) const { return fBoxes.value(index); }

 private:
  QList<QCheckBox*> fBoxes;
};
