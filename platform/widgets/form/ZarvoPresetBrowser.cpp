// The widget set's preset browser.
#include "ZarvoPresetBrowser.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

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
