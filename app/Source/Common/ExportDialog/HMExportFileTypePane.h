// The export dialog's "File Type" pane: the output format of the current preset and the options
// of each format (quality, colour profile, bit depth, TIFF compression, transparency, Photoshop's
// flattening; metadata and sidecar when the originals are copied), with the estimated size of one file.
#pragma once

#include "HMExportPane.h"

class QLabel;
class ZarvoCheckBox;
class ZarvoComboBox;
class ZarvoHSliderEditWidget;

class HMExportFileTypePane : public HMExportPane {
  Q_OBJECT

 public:
  HMExportFileTypePane(QWidget* parent, HMExportDlg2* dialog);
  ~HMExportFileTypePane() override;

  QWidget* createHeader() override;
  void fillParams(HMExportParams2* params) override;
  void getParams(HMExportParams2* params) override;
  bool canExport() override { return true; }

  // The dialog's estimate, shown as it comes.
  void setFileSizeEstimate(const QString& text);
  // The format of the selected entry (0 for "Original").
  int fileType() const;
  QString colorProfileName() const;
  // 0 none, 1 LZW, 2 ZIP; -1 for a text of none.
  int compressionType() const;

  ZarvoComboBox* formatBox() const { return fFormat; }
  ZarvoComboBox* profileBox() const { return fProfile; }
  ZarvoHSliderEditWidget* qualitySlider() const { return fQuality; }
  ZarvoComboBox* bitDepthBox() const { return fBitDepth; }
  ZarvoComboBox* compressionBox() const { return fCompression; }
  ZarvoCheckBox* transparencyBox() const { return fTransparency; }
  ZarvoCheckBox* embedMetadataBox() const { return fEmbedMetadata; }
  ZarvoCheckBox* sidecarBox() const { return fSidecar; }
  ZarvoCheckBox* flattenBox() const { return fFlatten; }
  QLabel* estimateLabel() const { return fEstimate; }

 public slots:
  void onReset();

 private slots:
  void onFileTypeChanged(int index, bool notify);
  void onColorProfileChanged(const QString& text);

 private:
  void fillFileType(int format, bool allowOriginal);
  void refreshColorProfiles(const QString& name);
  static int getSRGBColorIndex(ZarvoComboBox* list);

  bool fOfferOriginal = true;
  // The preset's stored profile name and the entry shown for it: left as it is, the entry
  // writes back that name (an empty one means sRGB and stays empty).
  QString fStoredProfile;
  int fStoredProfileIndex = -1;
  ZarvoComboBox* fFormat;
  QLabel* fProfileLabel;
  ZarvoComboBox* fProfile;
  QLabel* fQualityLabel;
  ZarvoHSliderEditWidget* fQuality;
  QLabel* fCompressionLabel;
  ZarvoComboBox* fCompression;
  QLabel* fBitDepthLabel;
  ZarvoComboBox* fBitDepth;
  ZarvoCheckBox* fTransparency;
  ZarvoCheckBox* fEmbedMetadata;
  ZarvoCheckBox* fSidecar;
  ZarvoCheckBox* fFlatten;
  QLabel* fEstimate;
};
