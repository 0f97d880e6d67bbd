// The dialog that names a metadata preset and chooses which blocks of fields it keeps, for a new
// preset and for an update; it validates what was typed and stores nothing.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include "QVExploreMetadataBlocks.h"

class QDialogButtonBox;
class QLineEdit;
class ZarvoMetaDataBlockSelectionPane;

class BRSaveMetaDataPresetDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BRSaveMetaDataPresetDialog(QWidget* parent = nullptr);
  ~BRSaveMetaDataPresetDialog() override;

  // Runs the dialog modally: true when it ended accepted.
  bool run();
  // The name trimmed and the chosen blocks.
  void getPresetConfig(QString& name, QVExploreMetadataBlocks& blocks) const;
  void setPresetConfig(const QString& name, const QVExploreMetadataBlocks& blocks);
  int getSelectedSettingsCount() const;
  // Ends accepted only when the input is valid (else a message says why and it stays open).
  void accept() override;
  void reject() override;
  // An empty name, one the name check refuses, or no block: refused with its message.
  bool isValidResult();

  // Given the trimmed name: whether it may be used (none installed: every name).
  std::function<bool(const QString&)> nameCheck;

  QLineEdit* nameField() const { return fName; }
  ZarvoMetaDataBlockSelectionPane* blockPane() const { return fBlocks; }

 private:
  void refuse(const QString& text);
  QLineEdit* fName = nullptr;
  ZarvoMetaDataBlockSelectionPane* fBlocks = nullptr;
  QDialogButtonBox* fButtons = nullptr;
};
