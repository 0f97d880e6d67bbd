// The widget set's preset browser of the left panel: a grid view driven by its controller over the
// preset models it is given, in thumbnail or list view, standing in one category at a time. Listing
// its presets, it tells its listener of the preset under the pointer, of the pointer leaving and
// of a preset clicked; a right click shows the module's context menu, and it offers a quick view.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

#include "QVExploreKey.h"
#include "ZarvoBrowserModel.h"
#include "ZarvoPresetBrowserController.h"

class IQVPresetBrowserListener;
class IQVPresetBrowserMenuContext;
class QLabel;
class QMenu;
class QMimeData;

class ZarvoGraphicsView;
class ZarvoQuickViewBrowser;

class ZarvoPresetBrowser : public QWidget {
  Q_OBJECT

 public:
  enum ViewMode { kThumbnailView = 0, kListView = 1 };

  // One model with the arguments it was added with.
  struct ModelEntry {
    QPointer<ZarvoBrowserModel> model;
    int type = 0;
    bool readOnly = false;
    bool flat = false;
    QString path;
    QVExploreKey key;
  };

  ZarvoPresetBrowser(QWidget* parent, int flags);
  ~ZarvoPresetBrowser() override;

  int flags() const { return fFlags; }
  // The grid view the controller draws into.
  ZarvoGraphicsView* view() const { return fView; }

  // The controller (borrowed: made with the browser as its parent).
  void setController(ZarvoPresetBrowserController* controller);
  ZarvoPresetBrowserController* controller() const { return fController.data(); }

  // Adds a model of a type (0 presets, 128 styles); the model is borrowed.
  void addModel(ZarvoBrowserModel* model, int type, bool readOnly, bool flat, const QString& path,
                const QVExploreKey& key);
  const QList<ModelEntry>& models() const { return fModels; }

  // The thumbnail size setting of the grid.
  void setLastQVBGridSetting(int setting) { fGridSetting = setting; }
  int lastQVBGridSetting() const { return fGridSetting; }

  // The grid's columns across the browser's width, 1 to 3 (others are taken as the nearest);
  // how many it shows (0 without a controller).
  void setColumnCount(int columns);
  int columnCount() const;

  // Thumbnails: square cells, the name under the picture; a list: rows kListRowHeight tall, a
  // small picture at the left and the name beside it. Either keeps the column count.
  static constexpr int kListRowHeight = 40;
  void setThumbnailView() { setViewMode(kThumbnailView); }
  void setListView() { setViewMode(kListView); }
  int viewMode() const { return fViewMode; }

  // Enters a category of a kind (8 presets, 128 filters). An invalid key, or a browser without a
  // model, leaves the browser where it is and answers false. A change announces categoryChanged
  // and lists the category's presets (when the browser lists presets).
  bool enterPresetCategory(int kind, const QVExploreKey& key);
  // Back at the top level (announced and listed again when that is a change).
  void leaveCategory();
  QVExploreKey currentCategory() const { return fCategory; }
  int currentCategoryKind() const { return fCategoryKind; }
  // The module's context of the browser's own context menu: the menu made ready, then the
  // context installed (borrowed); taken away again by the context that was installed.
  void prepareMenuContext() { ++fMenuContextPreparations; }
  void setMenuContext(IQVPresetBrowserMenuContext* context) { fMenuContext = context; }
  void removeMenuContext(IQVPresetBrowserMenuContext* context) {
    if (fMenuContext == context) fMenuContext = nullptr;
  }
  IQVPresetBrowserMenuContext* menuContext() const { return fMenuContext; }
  int menuContextPreparations() const { return fMenuContextPreparations; }
  // The context menu of a preset (an empty id: of the browser itself) as the installed context
  // offers it: each command whose callback the context hands out, enabled as the context says,
  // run on the preset when chosen. Null without a context or without any command. The caller
  // owns the menu; it holds the callbacks it was made with.
  QMenu* makeContextMenu(const QString& presetID, QWidget* parent);
  // The texts of its commands.
  static QString applyPresetText();
  static QString insertPresetText();
  static QString updatePresetText();
  static QString renamePresetText();
  static QString movePresetText();
  static QString exportPresetText();
  static QString deletePresetText();
  static QString importPresetsText();
  static QString exportCategoryText();
  static QString categoryPreviewText();

  // The module told of applied and hovered presets (borrowed; none). A browser that lists its
  // presets reads them again for the new listener.
  void setListener(IQVPresetBrowserListener* listener);
  IQVPresetBrowserListener* listener() const { return fListener; }
  // The notice over the presets (hidden while empty).
  void setNoticeText(const QString& text);
  QString noticeText() const;
  // The photo the presets are previewed on (an empty id: none) and its orientation.
  void setPreviewPhoto(const QString& guid, const QByteArray& settings);
  const QString& previewPhotoGuid() const { return fPreviewGuid; }
  const QByteArray& previewPhotoSettings() const { return fPreviewSettings; }
  void setPreviewOrientation(int orientation) { fPreviewOrientation = orientation; }
  int previewOrientation() const { return fPreviewOrientation; }
  // The preset the user selected (its id; empty: none).
  void setSelectedPreset(const QString& presetID) { fSelectedPreset = presetID; }
  const QString& selectedPreset() const { return fSelectedPreset; }
  // The selected preset is asked to be deleted (deletePresetRequested) and is selected no more;
  // nothing without a selection.
  void deleteSelectedPreset();
  // The selected preset is asked to be renamed (renamePresetRequested); it stays selected.
  void renameSelectedPreset();

  // The grid lists the cells its first model makes (read again when the browser is shown and for
  // each new listener), a cell's key naming its preset by its remote identifier; the listener
  // hears of the pointer resting on a cell (a preview), leaving the grid and a click on a cell.
  // Off by default (a browser whose grid another object fills).
  void setListsPresets(bool on);
  bool listsPresets() const { return fListsPresets; }
  // Reads the presets again (nothing unless the browser lists them): the number listed.
  int reloadPresets();
  // 1 while the browser has a quick view to offer (it lists presets and has some), else 0.
  int quickViewMode() const;
  // Opens the quick view over the window (window-modal, gone once closed): false, and nothing
  // opened, when quickViewMode is not 1; finished is told its result when it closes.
  bool showQuickView(const std::function<void(int)>& finished = {});
  // What a preset dragged from the grid carries (made for the preset's id; null: no drag). While
  // one is given, a press on a cell moved by the start-drag distance drags the preset, moved by
  // default or copied.
  using DragData = std::function<QMimeData*(const QString& presetID)>;
  void setDragData(DragData make) { fDragData = std::move(make); }
  // Forgets the preset under the pointer (the next one the pointer rests on is shown again); the
  // listener hears PresetLeave only when tell is true.
  void endHoverPreview(bool tell);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 signals:
  void categoryChanged(const QVExploreKey& key);
  // The window deletes the preset from the preset service.
  void deletePresetRequested(const QString& presetID);
  void renamePresetRequested(const QString& presetID);
  // A right click showed the context menu (the browser deletes it once it closes).
  void contextMenuShown(QMenu* menu);
  // The presets were read again (reloadPresets): the cells are those of the new listing.
  void presetsReloaded();
  // A click on a preset's cell (its listener has been told).
  void presetClicked(const QString& presetID);
  // The quick view about to open (made, not yet shown), and closed with its result (1 a preset
  // applied, 0 not).
  void quickViewShown(ZarvoQuickViewBrowser* quickView);
  void quickViewFinished(int result);

 private:
  void setViewMode(int mode);
  // Lays the grid out for the view mode (a controller's theme and cell height).
  void applyViewMode();
  void showContextMenu(const QPoint& globalPos);
  QString presetAt(const QPoint& viewportPoint) const;
  // Drags the pressed preset with what fDragData makes for it (returns once it is dropped).
  void dragPreset();

  int fFlags = 0;
  ZarvoGraphicsView* fView = nullptr;
  QPointer<ZarvoPresetBrowserController> fController;
  QList<ModelEntry> fModels;
  int fGridSetting = 0;
  int fViewMode = kThumbnailView;
  QVExploreKey fCategory;
  int fCategoryKind = 0;
  IQVPresetBrowserMenuContext* fMenuContext = nullptr;
  int fMenuContextPreparations = 0;
  IQVPresetBrowserListener* fListener = nullptr;
  QLabel* fNotice = nullptr;
  QString fPreviewGuid;
  QByteArray fPreviewSettings;
  int fPreviewOrientation = 1;
  QString fSelectedPreset;
  bool fListsPresets = false;
  QString fHoveredPreset;  // the preset last previewed under the pointer
  QString fPressedPreset;  // the preset a press began on
  QPoint fPressPoint;      // where that press was, in the viewport
  DragData fDragData;
};
