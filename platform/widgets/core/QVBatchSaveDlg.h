// The batch-save dialog: which photos (a folder, with or without its direct subfolders), where
// the copies go, their format (PSD, JPEG, TIFF or PNG) and JPEG quality.
#pragma once

#include <QDialog>

#include "QVImageFormatDesc.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class QVBatchSaveDlg : public QDialog {
  Q_OBJECT

 public:
  explicit QVBatchSaveDlg(QWidget* parent = nullptr);

  void setWhichPhotosPath(const QString& path);
  QString whichPhotosPath() const;
  void setIncludeSubfolders(bool include);
  bool includeSubfolders() const;
  void setSaveLocationPath(const QString& path);
  QString saveLocationPath() const;
  // One of the four types; another selects PSD.
  void setFileType(QVImageFormatType type);
  QVImageFormatType fileType() const;
  // 1-100 (clamped).
  void setJpegQuality(int quality);
  int jpegQuality() const;

 private:
  void chooseFolder(QLineEdit* field, const QString& title);
  void updateQualityEnabled();

  QLineEdit* fSource = nullptr;
  QCheckBox* fSubfolders = nullptr;
  QLineEdit* fDestination = nullptr;
  QComboBox* fType = nullptr;
  QSpinBox* fQuality = nullptr;
};
