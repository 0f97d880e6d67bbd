// The quick view of a preset browser: the browser's presets as large cells in a dialog of their
// own over the window, the pointer previewing them and a click applying one, as in the browser;
// the click closes it with 1, Escape with 0.
#pragma once

#include <QDialog>
#include <QPointer>

class ZarvoPresetBrowser;
class ZarvoPresetBrowserController;

class ZarvoQuickViewBrowser : public QDialog {
  Q_OBJECT

 public:
  // The cells' side for a browser's thumbnail size setting (lastQVBGridSetting), 96 to 320.
  static int cellSide(int gridSetting);

  // Lists what the source browser lists (its first model, its category), tells the source's
  // listener, with cells as the source's thumbnail size setting asks. The source is borrowed.
  ZarvoQuickViewBrowser(ZarvoPresetBrowser* source, QWidget* parent);
  ~ZarvoQuickViewBrowser() override;

  // The dialog's own browser and its grid.
  ZarvoPresetBrowser* browser() const { return fBrowser; }
  ZarvoPresetBrowserController* grid() const { return fGrid; }
  // Closed with 0 (Escape): a preset previewed under the pointer is taken back.
  void reject() override;

 private:
  QPointer<ZarvoPresetBrowser> fSource;
  ZarvoPresetBrowser* fBrowser;         // a child
  ZarvoPresetBrowserController* fGrid;  // the browser's child
};
