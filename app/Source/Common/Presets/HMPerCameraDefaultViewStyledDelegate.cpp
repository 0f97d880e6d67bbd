// The per-camera defaults table's editors.
#include "HMPerCameraDefaultViewStyledDelegate.h"

#include <QComboBox>

#include <algorithm>

#include "HMPerCameraDefaultModel.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

QWidget* HMPerCameraDefaultViewStyledDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                            const QModelIndex& index) const {
  if (!index.isValid() || !index.model()) return nullptr;
  if (index.column() != HMPerCameraDefaultModel::kPreset && index.column() != HMPerCameraDefaultModel::kFileTypes) return nullptr;
  auto* combo = new QComboBox(parent);
  combo->setObjectName(index.column() == HMPerCameraDefaultModel::kPreset ? QStringLiteral("presetEditor")
                                                                          : QStringLiteral("fileTypeEditor"));
  combo->setFocusPolicy(Qt::StrongFocus);
  if (index.column() == HMPerCameraDefaultModel::kFileTypes) {
    for (int type = kPerCameraRaw; type <= kPerCameraBoth; ++type) combo->addItem(HMPerCameraDefaultModel::fileTypeToString(type), type);
  } else {
    // No preset first, then every preset by name.
    combo->addItem(tr("Default"), QString());
    QList<QVNDPresetWrapper*> presets;
    if (QVNDService* service = QVNDService::sharedInstance()) service->getPresetsCopy(presets);
    std::stable_sort(presets.begin(), presets.end(),
                     [](const QVNDPresetWrapper* a, const QVNDPresetWrapper* b) { return a->name().localeAwareCompare(b->name()) < 0; });
    for (QVNDPresetWrapper* preset : presets) {
      if (!preset->name().isEmpty()) combo->addItem(preset->name(), preset->uuid());
      preset->Release();
    }
  }
  // A choice is kept at once.
  connect(combo, &QComboBox::activated, this, [this, combo] { emit const_cast<HMPerCameraDefaultViewStyledDelegate*>(this)->commitData(combo); });
  return combo;
}

void HMPerCameraDefaultViewStyledDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo) return;
  const int at = combo->findData(index.data(Qt::EditRole));
  combo->setCurrentIndex(std::max(at, 0));
}

void HMPerCameraDefaultViewStyledDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (combo && model && combo->currentIndex() >= 0) model->setData(index, combo->currentData(), Qt::EditRole);
}

void HMPerCameraDefaultViewStyledDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                                const QModelIndex&) const {
  editor->setGeometry(option.rect);
}
