// The widget set's preset browser.
#include "ZarvoPresetBrowser.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "IQVPresetBrowserListener.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoPresetBrowserController.h"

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

void ZarvoPresetBrowser::setController(ZarvoPresetBrowserController* controller) { fController = controller; }

void ZarvoPresetBrowser::addModel(ZarvoBrowserModel* model, int type, bool readOnly, bool flat, const QString& path,
                                  const QVExploreKey& key) {
  if (!model) return;
  fModels.append(ModelEntry{model, type, readOnly, flat, path, key});
}

bool ZarvoPresetBrowser::enterPresetCategory(int kind, const QVExploreKey& key) {
  if (!key.isValid()) return false;
  const bool served =
      std::any_of(fModels.cbegin(), fModels.cend(), [](const ModelEntry& entry) { return !entry.model.isNull(); });
  if (!served) return false;
  const bool changed = fCategory != key || fCategoryKind != kind;
  fCategory = key;
  fCategoryKind = kind;
  if (changed) emit categoryChanged(key);
  return true;
}

void ZarvoPresetBrowser::leaveCategory() {
  if (!fCategory.isValid()) return;
  fCategory = QVExploreKey();
  fCategoryKind = 0;
  emit categoryChanged(fCategory);
}

void ZarvoPresetBrowser::setNoticeText(const QString& text) {
  fNotice->setText(text);
  fNotice->setVisible(!text.isEmpty());
}

QString ZarvoPresetBrowser::noticeText() const { return fNotice->text(); }

void ZarvoPresetBrowser::deleteSelectedPreset() {
  if (fSelectedPreset.isEmpty()) return;
  const QString presetID = fSelectedPreset;
  fSelectedPreset.clear();
  emit deletePresetRequested(presetID);
}

void ZarvoPresetBrowser::setPreviewPhoto(const QString& guid, const QByteArray& settings) {
  fPreviewGuid = guid;
  fPreviewSettings = guid.isEmpty() ? QByteArray() : settings;
}

void ZarvoPresetBrowser::setColumnCount(int columns) {
  if (!fController) return;
  fController->setColumnsFillWidth(true);
  fController->setNumColumns(std::clamp(columns, 1, 3));
}

int ZarvoPresetBrowser::columnCount() const { return fController ? fController->numColumns() : 0; }

void ZarvoPresetBrowser::setListener(IQVPresetBrowserListener* listener) {
  fListener = listener;
  fHoveredPreset.clear();
  fPressedPreset.clear();
  if (fListsPresets && listener) reloadPresets();
}

void ZarvoPresetBrowser::setListsPresets(bool on) {
  if (fListsPresets == on) return;
  fListsPresets = on;
  QWidget* viewport = fView->viewport();
  if (on) {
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
  for (const ModelEntry& entry : fModels)
    if ((model = entry.model.data())) break;
  if (!model) return 0;
  ZarvoBrowserControllerScene* scene = nullptr;
  model->createScene(fCategory, scene);
  fController->setScene(scene);
  if (scene) scene->Release();
  return fController->count();
}

void ZarvoPresetBrowser::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Presets stored while the browser was hidden are listed when it shows.
  reloadPresets();
}

bool ZarvoPresetBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (!fListsPresets || watched != fView->viewport() || !fController) return QWidget::eventFilter(watched, event);
  const auto presetAt = [this](const QPoint& point) {
    const QVExploreKey key = fController->getItemAtPosition(point);
    return key.isValid() && key.origin() == QVExploreKey::kOriginSync ? key.remoteIdentifier() : QString();
  };
  switch (event->type()) {
    case QEvent::Enter:
      if (fListener) fListener->PresetEnter();
      break;
    case QEvent::MouseMove: {
      // A preset under the pointer is shown once; between cells the last one stays shown.
      const QString preset = presetAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      if (!preset.isEmpty() && preset != fHoveredPreset) {
        fHoveredPreset = preset;
        if (fListener) fListener->PresetPreview(preset, true, 0);
      }
      break;
    }
    case QEvent::Leave:
      fPressedPreset.clear();
      if (!fHoveredPreset.isEmpty()) {
        fHoveredPreset.clear();
        if (fListener) fListener->PresetLeave();
      }
      break;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      fPressedPreset = mouse->button() == Qt::LeftButton ? presetAt(mouse->position().toPoint()) : QString();
      break;
    }
    case QEvent::MouseButtonRelease: {
      // A click: pressed and released on the same preset.
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QString preset = mouse->button() == Qt::LeftButton ? presetAt(mouse->position().toPoint()) : QString();
      const bool clicked = !preset.isEmpty() && preset == fPressedPreset;
      fPressedPreset.clear();
      // The clicked preset is the browser's selected one (the menus' update and delete act on it).
      if (clicked) fSelectedPreset = preset;
      if (clicked && fListener) fListener->PresetChanged(preset, 0);
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}
