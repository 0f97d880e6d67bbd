// The widget set's filters browser of the left panel: the preset browser over the effects styles,
// with the style-preview switch (a description and preview of the selected filter) it announces,
// and, while it stands in one filter's category, a button back to every filter.
#pragma once

#include <QPointer>
#include <QToolButton>

#include "ZarvoFilterStylePreview.h"
#include "ZarvoPresetBrowser.h"

class ZarvoFilterBrowser : public ZarvoPresetBrowser {
  Q_OBJECT

 public:
  ZarvoFilterBrowser(QWidget* parent, int flags, bool compact);
  ~ZarvoFilterBrowser() override;

  bool isCompact() const { return fCompact; }
  bool isStylePreviewEnabled() const { return fStylePreview; }
  // Sets the switch without announcing it.
  void setStylePreviewEnabled(bool on) { fStylePreview = on; }
  // The button back to every filter, shown while a category is entered.
  QToolButton* allFiltersButton() const { return fAllFilters.data(); }

 public slots:
  // Flips the switch and announces the new state.
  void toggleFilterStylePreview();

 signals:
  void filterStylePreviewSettingChanged(bool enabled);
  // The browser wants the preview of the filter it lists under options.name (its receiver
  // fills in the rest before the signal returns), or wants it closed.
  void showStylePreview(ZarvoFilterStylePreview::Options& options);
  void closeStylePreview();

 private:
  bool fCompact = false;
  bool fStylePreview = false;
  QPointer<QToolButton> fAllFilters;
};
