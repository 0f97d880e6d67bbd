// The widget set's sort menu of the browse footer.
#include "ZarvoSortComboBox.h"

#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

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
  // As wide as its longest entry, so neither the box nor its list cuts an order's name; the list
  // never shortens one in its middle.
  // A crowded footer takes room from its stretchy neighbours, never from this box.
  setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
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

QSize ZarvoSortComboBox::sizeHint() const {
  // Wide enough that the style's text field holds the longest entry whole ("Modification Date"
  // was cut): the field's width in the base hint plus what it lacks.
  QSize hint = QComboBox::sizeHint();
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.rect = QRect(QPoint(0, 0), hint);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  int widest = 0;
  for (int entry = 0; entry < count(); ++entry) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(entry)));
  constexpr int kLabelMargin = 6;  // the label is drawn a little inside its field
  hint.setWidth(std::max(hint.width(), hint.width() - field.width() + widest + kLabelMargin));
  return hint;
}

QSize ZarvoSortComboBox::minimumSizeHint() const { return sizeHint(); }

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
