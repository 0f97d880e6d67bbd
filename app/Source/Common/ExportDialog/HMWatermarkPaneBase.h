// The base of the watermark pane's entries: the controls a logo and a text share (size, inset,
// opacity, the nine places, Remove), shown from one watermark entry and written back into it.
#pragma once

#include <QFrame>
#include <QList>

class HMExportWatermarkEntry;
class QLabel;
class QToolButton;
class ZarvoButton;
class ZarvoHSliderEditWidget;

class HMWatermarkPaneBase : public QFrame {
  Q_OBJECT

 public:
  explicit HMWatermarkPaneBase(const QString& title, QWidget* parent = nullptr);
  ~HMWatermarkPaneBase() override;

  // The entry's kind (HMExportWatermarkEntry::kText or kImage).
  virtual int type() const = 0;
  // Shows the entry without a signal; writes the controls into it (its setters mark changes).
  virtual void fillParams(HMExportWatermarkEntry* entry);
  virtual void getParams(HMExportWatermarkEntry* entry);

  ZarvoHSliderEditWidget* sizeSlider() const { return fSize; }
  ZarvoHSliderEditWidget* insetSlider() const { return fInset; }
  ZarvoHSliderEditWidget* opacitySlider() const { return fOpacity; }
  // The nine places, row by row from the top left (the entry's location is the index).
  const QList<QToolButton*>& placeButtons() const { return fPlaces; }
  int location() const { return fLocation; }
  ZarvoButton* removeButton() const { return fRemove; }

 signals:
  // A settled change of the entry.
  void paramsChanged(HMWatermarkPaneBase* pane);
  // A slider being dragged: the preview may follow at its quicker pace.
  void updateFast(HMWatermarkPaneBase* pane);
  void deleteEntry(HMWatermarkPaneBase* pane);

 protected:
  // The layout the kinds add their own controls to, above the shared ones.
  class QVBoxLayout* ownControls() const { return fOwn; }
  // Every edit of a control of the kind: reported as a settled change.
  void changed() { emit paramsChanged(this); }
  // While the controls are being set from an entry.
  bool filling() const { return fFilling; }
  void setFilling(bool on) { fFilling = on; }

 private:
  void setLocation(int location);

  QVBoxLayout* fOwn;
  ZarvoHSliderEditWidget* fSize;
  ZarvoHSliderEditWidget* fInset;
  ZarvoHSliderEditWidget* fOpacity;
  QList<QToolButton*> fPlaces;
  int fLocation = 6;
  ZarvoButton* fRemove;
  bool fFilling = false;
};
