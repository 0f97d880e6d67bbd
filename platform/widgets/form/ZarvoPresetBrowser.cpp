// The widget set's preset browser.
#include "ZarvoPresetBrowser.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "IQVPresetBrowserListener.h"
#include "IQVPresetBrowserMenuContext.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoPresetBrowserController.h"
#include "ZarvoQuickViewBrowser.h"

// Shows presets in a grid view through a borrowed controller and turns mouse events on the view's
// viewport into listener calls and signals. Listing goes through reloadPresets, which asks the
// first live model for a scene of the current category and hands it to the controller. Showing the
// widget, changing the category, setting a listener and turning listing on lead there;
// setController and addModel do not, so a browser that is already visible needs a reload after
// them. Hovered, pressed and selected presets are kept as ids and compared across events.
ZarvoPresetBrowser::ZarvoPresetBrowser(QWidget* parent, int flags) : QWidget(parent), fFlags(flags) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  fNotice = new QLabel(this);
  fNotice->setObjectName(QStringLiteral("ZarvoPresetBrowserNotice"));
  fNotice->setWordWrap(true);
  fNotice->setMargin(8);
  fNotice->hide();
  layout->addWidget(fNotice);
  fView = new ZarvoGraphicsView(this);
  fView->setObjectName(QStringLiteral("ZarvoPresetBrowserView"));
  layout->addWidget(fView);
}

ZarvoPresetBrowser::~ZarvoPresetBrowser() = default;

void ZarvoPresetBrowser::setController(ZarvoPresetBrowserController* controller) {
  // Cuts all connections from the old controller to this browser, so its right clicks no longer
  // open a menu here.
  if (fController) disconnect(fController, nullptr, this, nullptr);
  fController = controller;
  if (!controller) return;
  // The grid has selected the cell under a right click by now.
  connect(controller, &ZarvoBrowserController::rightClicked, this, &ZarvoPresetBrowser::showContextMenu);
  // A view mode chosen while there was no controller takes effect now.
  applyViewMode();
}

void ZarvoPresetBrowser::setViewMode(int mode) {
  // Any value other than kListView counts as thumbnails.
  fViewMode = mode == kListView ? kListView : kThumbnailView;
  applyViewMode();
}

void ZarvoPresetBrowser::applyViewMode() {
  if (!fController) return;
  const bool list = fViewMode == kListView;
  // Works on a copy that is set back whole, so the theme's other settings survive the switch of
  // layout.
  ZarvoBrowserTheme theme = fController->theme();
  theme.cellLayoutKind = list ? ZarvoBrowserTheme::kListRowLayout : 0;
  fController->setTheme(theme);
  fController->setFillRowHeight(list ? kListRowHeight : 0);
}

// Takes viewport coordinates. A gap between cells, a missing controller and a key of another
// origin all give an empty id, which the callers read as no preset.
QString ZarvoPresetBrowser::presetAt(const QPoint& viewportPoint) const {
  if (!fController) return QString();
  const QVExploreKey key = fController->getItemAtPosition(viewportPoint);
  return key.isValid() && key.origin() == QVExploreKey::kOriginSync ? key.remoteIdentifier() : QString();
}

QString ZarvoPresetBrowser::applyPresetText() { return tr("Apply Preset"); }
QString ZarvoPresetBrowser::insertPresetText() { return tr("Insert Preset as New Filter"); }
QString ZarvoPresetBrowser::updatePresetText() { return tr("Update Preset with Current Settings..."); }
QString ZarvoPresetBrowser::renamePresetText() { return tr("Rename Preset..."); }
QString ZarvoPresetBrowser::movePresetText() { return tr("Move Preset..."); }
QString ZarvoPresetBrowser::exportPresetText() { return tr("Export Preset..."); }
QString ZarvoPresetBrowser::deletePresetText() { return tr("Delete Preset"); }
QString ZarvoPresetBrowser::importPresetsText() { return tr("Import Presets..."); }
QString ZarvoPresetBrowser::exportCategoryText() { return tr("Export Category..."); }
QString ZarvoPresetBrowser::categoryPreviewText() { return tr("Use as Category Preview"); }

QMenu* ZarvoPresetBrowser::makeContextMenu(const QString& presetID, QWidget* parent) {
  IQVPresetBrowserMenuContext* context = fMenuContext;
  if (!context) return nullptr;
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("ZarvoPresetBrowserMenu"));
  // An item for each command the context offers; the context's answer by name enables it.
  const auto add = [menu, context](const QString& text, const char* name, std::function<void()> run) {
    QAction* action = menu->addAction(text);
    // Without a name the context is not asked and the item stays enabled.
    if (name) action->setEnabled(context->menuItemEnabledState(QString::fromLatin1(name)));
    // The menu is the connection's context object, so the stored command goes away with the menu.
    QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { run(); });
  };
  using Context = IQVPresetBrowserMenuContext;
  // With an empty id the preset commands are left out, and the menu can still offer the import and
  // the category's commands.
  if (!presetID.isEmpty()) {
    const struct {
      Context::PresetCallback callback;
      QString text;
      const char* name;
    } presetItems[] = {
        {context->usePresetCallback(), applyPresetText(), Context::kUsePreset},
        {context->insertPresetCallback(), insertPresetText(), nullptr},
        {context->updatePresetCallback(), updatePresetText(), Context::kUpdatePreset},
        {context->renamePresetCallback(), renamePresetText(), nullptr},
        {context->movePresetCallback(), movePresetText(), nullptr},
        {context->exportPresetCallback(), exportPresetText(), nullptr},
        {context->deletePresetCallback(), deletePresetText(), nullptr},
    };
    // Callback and id are copied into the action, so the command acts on this preset even if the
    // selection changes while the menu is open.
    for (const auto& item : presetItems)
      if (item.callback) add(item.text, item.name, [callback = item.callback, presetID] { callback(presetID); });
  }
  if (Context::Callback import = context->importPresetCallback()) {
    // The separator is added only below preset commands, so a menu never starts with one.
    if (!menu->isEmpty()) menu->addSeparator();
    add(importPresetsText(), Context::kImportPresets, std::move(import));
  }
  // The category's commands while the browser stands in one.
  const QString category = fCategory.isValid() ? fCategory.remoteIdentifier() : QString();
  if (!category.isEmpty()) {
    if (Context::ExportCategoryCallback exportCategory = context->exportPresetCategoryCallback()) {
      // The context's parent may be destroyed before the command is chosen; the pointer is then
      // null and the folder dialog opens without a parent.
      QPointer<QWidget> owner(context->parent());
      add(exportCategoryText(), nullptr, [exportCategory, category, owner] {
        const QString folder = QFileDialog::getExistingDirectory(owner.data(), exportCategoryText());
        // A cancelled dialog returns an empty folder, and nothing is exported.
        if (!folder.isEmpty()) exportCategory(category, folder);
      });
    }
    if (Context::CategoryCallback preview = context->setPresetCategoryPreviewCallback())
      add(categoryPreviewText(), nullptr, [preview, category] { preview(category); });
  }
  if (menu->isEmpty()) {
    delete menu;
    return nullptr;
  }
  return menu;
}

void ZarvoPresetBrowser::showContextMenu(const QPoint& globalPos) {
  // The click arrives in global coordinates, while presetAt expects the viewport's.
  const QString preset = presetAt(fView->viewport()->mapFromGlobal(globalPos));
  // The preset under the click is the browser's selected one, as after a click.
  if (!preset.isEmpty()) fSelectedPreset = preset;
  QMenu* menu = makeContextMenu(preset, this);
  if (!menu) return;
  // Gone once it closes (after the chosen command has run).
  connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  // Returns at once, unlike exec, so contextMenuShown goes out while the menu is open.
  menu->popup(globalPos);
  emit contextMenuShown(menu);
}

void ZarvoPresetBrowser::addModel(ZarvoBrowserModel* model, int type, bool readOnly, bool flat, const QString& path,
                                  const QVExploreKey& key) {
  if (!model) return;
  // The order of adding matters, since reloadPresets lists from the first entry whose model is
  // still alive. An entry stays in the list with a null model after its model is destroyed.
  fModels.append(ModelEntry{model, type, readOnly, flat, path, key});
}

bool ZarvoPresetBrowser::enterPresetCategory(int kind, const QVExploreKey& key) {
  if (!key.isValid()) return false;
  const bool served =
      std::any_of(fModels.cbegin(), fModels.cend(), [](const ModelEntry& entry) { return !entry.model.isNull(); });
  if (!served) return false;
  // The same key with another kind is a change too. Entering the current category again still
  // answers true, but announces and reloads nothing.
  const bool changed = fCategory != key || fCategoryKind != kind;
  fCategory = key;
  fCategoryKind = kind;
  if (changed) {
    // Key and kind are stored before the signal, so a slot that reads currentCategory sees the new
    // one; the reload comes after the slots.
    emit categoryChanged(key);
    reloadPresets();
  }
  return true;
}

void ZarvoPresetBrowser::leaveCategory() {
  if (!fCategory.isValid()) return;
  fCategory = QVExploreKey();
  fCategoryKind = 0;
  emit categoryChanged(fCategory);
  reloadPresets();
}

void ZarvoPresetBrowser::dragPreset() {
  const QString preset = fPressedPreset;
  // Cleared even when no drag data comes back, so further moves of the same press do not ask for
  // it again.
  fPressedPreset.clear();
  QMimeData* data = fDragData ? fDragData(preset) : nullptr;
  if (!data) return;
  // Ends the preview before the drag starts, because exec below does not return until the drop.
  endHoverPreview(true);
  auto* drag = new QDrag(fView->viewport());
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void ZarvoPresetBrowser::setNoticeText(const QString& text) {
  fNotice->setText(text);
  fNotice->setVisible(!text.isEmpty());
}

QString ZarvoPresetBrowser::noticeText() const { return fNotice->text(); }

void ZarvoPresetBrowser::deleteSelectedPreset() {
  if (fSelectedPreset.isEmpty()) return;
  // The id is copied first because the selection is already empty when the slots run.
  const QString presetID = fSelectedPreset;
  fSelectedPreset.clear();
  emit deletePresetRequested(presetID);
}

void ZarvoPresetBrowser::renameSelectedPreset() {
  if (!fSelectedPreset.isEmpty()) emit renamePresetRequested(fSelectedPreset);
}

void ZarvoPresetBrowser::setPreviewPhoto(const QString& guid, const QByteArray& settings) {
  fPreviewGuid = guid;
  // Settings make sense only with a photo, so an empty id drops them as well.
  fPreviewSettings = guid.isEmpty() ? QByteArray() : settings;
}

void ZarvoPresetBrowser::setColumnCount(int columns) {
  if (!fController) return;
  fController->setColumnsFillWidth(true);
  // A request for 0 columns gives 1, and 5 gives 3.
  fController->setNumColumns(std::clamp(columns, 1, 3));
}

int ZarvoPresetBrowser::columnCount() const { return fController ? fController->numColumns() : 0; }

void ZarvoPresetBrowser::setListener(IQVPresetBrowserListener* listener) {
  fListener = listener;
  // Without this the new listener would hear nothing of a preset already under the pointer. The
  // old listener gets no PresetLeave from here.
  fHoveredPreset.clear();
  fPressedPreset.clear();
  if (fListsPresets && listener) reloadPresets();
}

void ZarvoPresetBrowser::setListsPresets(bool on) {
  if (fListsPresets == on) return;
  fListsPresets = on;
  QWidget* viewport = fView->viewport();
  if (on) {
    // Qt sends moves without a pressed button only when tracking is on, and the hover preview
    // depends on them.
    viewport->setMouseTracking(true);
    viewport->installEventFilter(this);
    reloadPresets();
  } else {
    viewport->removeEventFilter(this);
  }
}

int ZarvoPresetBrowser::reloadPresets() {
  if (!fListsPresets || !fController) return 0;
  ZarvoBrowserModel* model = nullptr;
  // Entries whose model has been destroyed are passed over.
  for (const ModelEntry& entry : fModels)
    if ((model = entry.model.data())) break;
  if (!model) return 0;
  ZarvoBrowserControllerScene* scene = nullptr;
  model->createScene(fCategory, scene);
  fController->setScene(scene);
  // createScene leaves a reference with the caller, given up here once the controller has been
  // handed the scene. A null scene is passed to the controller too, and the signal still goes out.
  if (scene) scene->Release();
  emit presetsReloaded();
  return fController->count();
}

int ZarvoPresetBrowser::quickViewMode() const {
  return fListsPresets && fController && fController->count() > 0 ? 1 : 0;
}

bool ZarvoPresetBrowser::showQuickView(const std::function<void(int)>& finished) {
  if (quickViewMode() != 1) return false;
  auto* quickView = new ZarvoQuickViewBrowser(this, window());
  // The dialog deletes itself on closing, so no pointer to it is kept.
  quickView->setAttribute(Qt::WA_DeleteOnClose);
  connect(quickView, &QDialog::finished, this, &ZarvoPresetBrowser::quickViewFinished);
  // Tied to this browser, so the callback is not run once the browser is gone.
  if (finished) connect(quickView, &QDialog::finished, this, finished);
  // Told before it shows: a watcher of its paints sees the first one.
  emit quickViewShown(quickView);
  // Does not wait for the dialog; the result arrives later through finished.
  quickView->open();
  return true;
}

void ZarvoPresetBrowser::endHoverPreview(bool tell) {
  // The press is dropped even when nothing is hovered, so the release that follows it is not taken
  // as a click.
  fPressedPreset.clear();
  if (fHoveredPreset.isEmpty()) return;
  fHoveredPreset.clear();
  if (tell && fListener) fListener->PresetLeave();
}

void ZarvoPresetBrowser::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Presets stored while the browser was hidden are listed when it shows.
  reloadPresets();
}

bool ZarvoPresetBrowser::eventFilter(QObject* watched, QEvent* event) {
  // Also covers events that arrive while no controller is set, since presetAt would find nothing
  // then.
  if (!fListsPresets || watched != fView->viewport() || !fController) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Enter:
      if (fListener) fListener->PresetEnter();
      break;
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A press on a preset moved far enough carries the preset away (when a drag is offered).
      if (fDragData && !fPressedPreset.isEmpty() && (mouse->buttons() & Qt::LeftButton) &&
          (mouse->position().toPoint() - fPressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        dragPreset();
        // Consumes the move that started the drag, so the view does not handle it as well.
        return true;
      }
      // A preset under the pointer is shown once; between cells the last one stays shown.
      const QString preset = presetAt(mouse->position().toPoint());
      // Moving from cell A over a gap to cell B previews A, then B; going from A to the gap and
      // back to A previews it just once.
      if (!preset.isEmpty() && preset != fHoveredPreset) {
        fHoveredPreset = preset;
        if (fListener) fListener->PresetPreview(preset, true, 0);
      }
      break;
    }
    case QEvent::Leave:
      fPressedPreset.clear();
      if (!fHoveredPreset.isEmpty()) {
        // Only a preview that was shown is ended, so a pointer that crossed no preset causes no
        // PresetLeave.
        fHoveredPreset.clear();
        if (fListener) fListener->PresetLeave();
      }
      break;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A press with another button clears the id, so it can start neither a click nor a drag.
      fPressedPreset = mouse->button() == Qt::LeftButton ? presetAt(mouse->position().toPoint()) : QString();
      fPressPoint = mouse->position().toPoint();
      break;
    }
    case QEvent::MouseButtonRelease: {
      // A click: pressed and released on the same preset.
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QString preset = mouse->button() == Qt::LeftButton ? presetAt(mouse->position().toPoint()) : QString();
      // Pressing on A and releasing on B is no click, nor is a release after a drag, which has
      // cleared the pressed id.
      const bool clicked = !preset.isEmpty() && preset == fPressedPreset;
      fPressedPreset.clear();
      // The clicked preset is the browser's selected one (the menus' update and delete act on it).
      if (clicked) fSelectedPreset = preset;
      // By now the selection is set and the press forgotten, so a listener that asks for
      // selectedPreset gets the clicked one. The signal follows the listener.
      if (clicked && fListener) fListener->PresetChanged(preset, 0);
      if (clicked) emit presetClicked(preset);
      break;
    }
    default:
      break;
  }
  // Apart from the drag, events are only observed here and go on to the view, which still handles
  // its own clicks and scrolling.
  return QWidget::eventFilter(watched, event);
}
