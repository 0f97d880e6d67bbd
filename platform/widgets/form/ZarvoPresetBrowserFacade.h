// What modules reach of a preset or filters browser: the browser's category and colour profile,
// over the browser widget and the window's shared preferences.
#pragma once

#include <QPointer>

#include "KTZPresetBrowser.h"
#include "ZarvoPresetBrowser.h"

class IQVPreferences;

class ZarvoPresetBrowserFacade : public KTZPresetBrowser {
 public:
  // Both borrowed; the browser may go first (the facade then answers as an empty browser).
  ZarvoPresetBrowserFacade(ZarvoPresetBrowser* browser, IQVPreferences* preferences);
  ~ZarvoPresetBrowserFacade() override;
  ZarvoPresetBrowserFacade(const ZarvoPresetBrowserFacade&) = delete;
  ZarvoPresetBrowserFacade& operator=(const ZarvoPresetBrowserFacade&) = delete;

  // Also the display profile of the browser's controller, when it has one.
  void setColorProfileName(const QString& name) override;
  QString colorProfileName() const override { return fColorProfileName; }
  bool enterPresetCategory(int kind, const QVExploreKey& key) override;
  QVExploreKey currentCategory() const override;
  void setListener(IQVPresetBrowserListener* listener) override;
  void setNoticeText(const QString& text) override;
  void setPreviewPhoto(const QString& guid, const QByteArray& settings) override;
  void setPreviewOrientation(int orientation) override;
  void setColumnCount(int columns) override;
  int columnCount() const override;
  void setViewMode(int mode) override;
  int viewMode() const override;
  int quickViewMode() const override;
  bool showQuickView(const std::function<void(int)>& finished) override;
  void endHoverPreview(bool tell) override;
  int reloadPresets() override;
  QString selectedPreset() const override;
  void deleteSelectedPreset() override;
  void renameSelectedPreset() override;

  ZarvoPresetBrowser* browser() const { return fBrowser.data(); }
  IQVPreferences* preferences() const { return fPreferences; }

 private:
  QPointer<ZarvoPresetBrowser> fBrowser;
  IQVPreferences* fPreferences;
  QString fColorProfileName;
};
