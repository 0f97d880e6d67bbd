// A preset or filters browser as modules see it: the screen's colour profile its thumbnails are
// drawn for, the category it stands in, the photo its presets are previewed on, its notice and the
// preset selected in it.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "QVExploreKey.h"

class IQVPresetBrowserListener;

class KTZPresetBrowser {
 public:
  virtual ~KTZPresetBrowser() = default;

  // The name of the colour profile of the screen the browser is on.
  virtual void setColorProfileName(const QString& name) = 0;
  virtual QString colorProfileName() const = 0;
  // Enters a category of the given kind; false when the browser has none such (it stays put).
  virtual bool enterPresetCategory(int kind, const QVExploreKey& key) = 0;
  virtual QVExploreKey currentCategory() const = 0;

  // The module that hears of applied and hovered presets while it is shown (borrowed; none).
  virtual void setListener(IQVPresetBrowserListener* listener) { (void)listener; }
  // A line over the presets telling why they are not previewed; an empty text removes it.
  virtual void setNoticeText(const QString& text) { (void)text; }
  // The photo the presets are previewed on: its catalogue id and its settings (an archive, empty
  // without settings); an empty id clears the preview.
  virtual void setPreviewPhoto(const QString& guid, const QByteArray& settings) {
    (void)guid;
    (void)settings;
  }
  virtual void setPreviewOrientation(int orientation) { (void)orientation; }
  // The grid's columns: that many across the browser's width (1 to 3), and how many it shows (0
  // without a grid).
  virtual void setColumnCount(int columns) { (void)columns; }
  virtual int columnCount() const { return 0; }
  // Thumbnails (0) or a list (1); the mode it shows (-1 without a grid).
  virtual void setViewMode(int mode) { (void)mode; }
  virtual int viewMode() const { return -1; }
  // 1 while the browser offers its quick view (its presets large over the window); opens it
  // (false when it offers none), finished told the quick view's result when it closes.
  virtual int quickViewMode() const { return 0; }
  virtual bool showQuickView(const std::function<void(int)>& finished) {
    (void)finished;
    return false;
  }
  // Forgets the preset under the pointer as if the pointer had left the browser; the listener
  // hears of it only when tell is true.
  virtual void endHoverPreview(bool tell) { (void)tell; }
  // Lists the store's presets again (a preset saved or taken away): how many it lists.
  virtual int reloadPresets() { return 0; }
  // The id of the preset the user selected in the browser (empty: none).
  virtual QString selectedPreset() const { return QString(); }
  // Deletes the selected preset from the preset service (nothing without a selection).
  virtual void deleteSelectedPreset() {}
  // Asks for a new name of the selected preset and gives it (nothing without a selection).
  virtual void renameSelectedPreset() {}
};
