// The widget set's filters browser of the left panel. An empty skeleton for now, with the
// style-preview switch (a description and preview of the selected filter) that it announces.
#pragma once

#include <QWidget>

class ZarvoFilterBrowser : public QWidget {
  Q_OBJECT

 public:
  ZarvoFilterBrowser(QWidget* parent, int flags, bool compact);
  ~ZarvoFilterBrowser() override;

  int flags() const { return fFlags; }
  bool isStylePreviewEnabled() const { return fStylePreview; }
  // Sets the switch without announcing it.
  void setStylePreviewEnabled(bool on) { fStylePreview = on; }

 public slots:
  // Flips the switch and announces the new state.
  void toggleFilterStylePreview();

 signals:
  void filterStylePreviewSettingChanged(bool enabled);

 private:
  int fFlags = 0;
  bool fStylePreview = false;
};
