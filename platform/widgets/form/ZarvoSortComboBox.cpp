// The widget set's sort menu of the browse footer.
#include "ZarvoSortComboBox.h"

#include <QStandardItemModel>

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
  setCurrentIndex(findData(int(QVExploreSortParams::kSortName)));
  connect(this, &QComboBox::activated, this, &ZarvoSortComboBox::onActivated);
}

ZarvoSortComboBox::~ZarvoSortComboBox() = default;

void ZarvoSortComboBox::setSortParams(const QVExploreSortParams& params) {
  fAscending = params.ascending();
  const int index = findData(int(params.sortType()));
  if (index >= 0) setCurrentIndex(index);
}

int ZarvoSortComboBox::sortType() const { return currentData().toInt(); }

void ZarvoSortComboBox::enableCustomSort(bool enabled) {
  fCustomSort = enabled;
  if (auto* items = qobject_cast<QStandardItemModel*>(model()))
    if (QStandardItem* item = items->item(findData(int(QVExploreSortParams::kSortCustom)))) item->setEnabled(enabled);
}

void ZarvoSortComboBox::onActivated(int index) {
  QVRef<QVExploreSortParams> params(new QVExploreSortParams());
  params->setSortType(itemData(index).toInt());
  params->setAscending(fAscending);
  params->setSet(true);
  emit clicked(*params.get());
}
