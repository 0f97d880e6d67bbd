// The widget set's sort menu of the browse footer.
#include "ZarvoSortComboBox.h"

#include <QStandardItemModel>

#include <utility>

#include "CBaseCore.h"

namespace {
struct SortComboEntry {
  int type;
  const char* text;
};
// The orders offered, in the menu's order.
const SortComboEntry kSortComboEntries[] = {
    {QVExploreSortParams::kSortName, QT_TRANSLATE_NOOP("ZarvoSortComboBox", "File Name")},
    {QVExploreSortParams::kSortCapture, QT_TRANSLATE_NOOP("ZarvoSortComboBox", "Capture Date")},
    {QVExploreSortParams::kSortModified, QT_TRANSLATE_NOOP("ZarvoSortComboBox", "Modification Date")},
    {QVExploreSortParams::kSortRating, QT_TRANSLATE_NOOP("ZarvoSortComboBox", "Rating")},
    {QVExploreSortParams::kSortLabel, QT_TRANSLATE_NOOP("ZarvoSortComboBox", "Colour Label")},
    {QVExploreSortParams::kSortLikeFlag, QT_TRANSLATE_NOOP("ZarvoSortComboBox", "Like / Dislike")},
    {QVExploreSortParams::kSortFileSize, QT_TRANSLATE_NOOP("ZarvoSortComboBox", "File Size")},
    {QVExploreSortParams::kSortFileType, QT_TRANSLATE_NOOP("ZarvoSortComboBox", "File Type")},
    {QVExploreSortParams::kSortCustom, QT_TRANSLATE_NOOP("ZarvoSortComboBox", "Custom")},
};
}  // namespace

ZarvoSortComboBox::ZarvoSortComboBox(QWidget* parent) : QComboBox(parent) {
  for (const SortComboEntry& entry : kSortComboEntries) addItem(tr(entry.text), entry.type);
  // The two directions after the orders: picking one keeps the order and changes only its direction.
  insertSeparator(count());
  addItem(tr("Ascending"), int(kSortAscending));
  addItem(tr("Descending"), int(kSortDescending));
  setCurrentIndex(findData(int(QVExploreSortParams::kSortName)));
  fShownIndex = currentIndex();
  showDirection();
  connect(this, &QComboBox::activated, this, &ZarvoSortComboBox::onActivated);
}

ZarvoSortComboBox::~ZarvoSortComboBox() = default;

void ZarvoSortComboBox::setSortParams(const QVExploreSortParams& params) {
  fAscending = params.ascending();
  const int index = findData(int(params.sortType()));
  if (index >= 0) {
    setCurrentIndex(index);
    fShownIndex = index;
  }
  showDirection();
}

void ZarvoSortComboBox::showDirection() {
  // The direction in force carries the check mark.
  for (const auto& [type, on] : {std::pair{int(kSortAscending), fAscending}, std::pair{int(kSortDescending), !fAscending}}) {
    const int index = findData(type);
    if (index >= 0) setItemData(index, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  }
}

int ZarvoSortComboBox::sortType() const { return currentData().toInt(); }

void ZarvoSortComboBox::enableCustomSort(bool enabled) {
  fCustomSort = enabled;
  if (auto* items = qobject_cast<QStandardItemModel*>(model()))
    if (QStandardItem* item = items->item(findData(int(QVExploreSortParams::kSortCustom)))) item->setEnabled(enabled);
}

void ZarvoSortComboBox::onActivated(int index) {
  const int picked = itemData(index).toInt();
  int type = picked;
  if (picked == kSortAscending || picked == kSortDescending) {
    // The box goes on showing the order; only the direction changes.
    fAscending = picked == kSortAscending;
    type = itemData(fShownIndex).toInt();
    setCurrentIndex(fShownIndex);
    showDirection();
  } else {
    fShownIndex = index;
  }
  QVRef<QVExploreSortParams> params(new QVExploreSortParams());
  params->setSortType(type);
  params->setAscending(fAscending);
  params->setSet(true);
  emit clicked(*params.get());
}
