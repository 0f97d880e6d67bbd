// A logo watermark's entry in the watermark pane: the logo chosen among the watermark extras (the
// program's and the user's), whether it repeats, and the shared size, inset, opacity and place.
#pragma once

#include "HMWatermarkPaneBase.h"

class ZarvoCheckBox;
class ZarvoComboBox;

class HMLogoWatermarkPane : public HMWatermarkPaneBase {
  Q_OBJECT

 public:
  // The logo a new entry shows, among the program's extras.
  static const char* const kDefaultLogo;

  explicit HMLogoWatermarkPane(QWidget* parent = nullptr);
  ~HMLogoWatermarkPane() override;

  int type() const override;
  void fillParams(HMExportWatermarkEntry* entry) override;
  void getParams(HMExportWatermarkEntry* entry) override;
  // The watermark extras listed again (a logo added or removed in the Extras Manager).
  void refillLogos();

  ZarvoComboBox* logoBox() const { return fLogo; }
  ZarvoCheckBox* repeatBox() const { return fRepeat; }

 private:
  // The row of the entry's file, made when the extras do not list it (its file kept).
  void showLogo(const QString& name, bool user);

  ZarvoComboBox* fLogo;
  ZarvoCheckBox* fRepeat;
};
