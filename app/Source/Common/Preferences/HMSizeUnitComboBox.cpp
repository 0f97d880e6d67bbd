// The size unit combo box: its rows and the change signal.
#include "HMSizeUnitComboBox.h"

#include <QIcon>
#include <QVariant>

#include <cstddef>
#include <iterator>

namespace {

// One code per row, in row order, with the row's text.
const signed char kSizeUnitArray[] = {1, 2, 3};
// The texts are only marked here, under the class's translation context; tr() in the constructor
// looks them up.
const char* const kSizeUnitTextArray[] = {QT_TRANSLATE_NOOP("HMSizeUnitComboBox", "inches"),
                                          QT_TRANSLATE_NOOP("HMSizeUnitComboBox", "cm"),
                                          QT_TRANSLATE_NOOP("HMSizeUnitComboBox", "pixels")};
// The constructor's loop reads both arrays with one index, so a code without a text must not
// compile.
static_assert(std::size(kSizeUnitArray) == std::size(kSizeUnitTextArray));

}  // namespace

HMSizeUnitComboBox::HMSizeUnitComboBox(QWidget* parent) : ZarvoComboBoxBase(parent) {
  for (std::size_t row = 0; row < std::size(kSizeUnitArray); ++row)
    addItem(QIcon(), tr(kSizeUnitTextArray[row]), QVariant(int(kSizeUnitArray[row])));
  // Connected after the rows are added, so Qt's automatic selection of the first row sends no
  // sizeUnitChanged.
  connect(this, &QComboBox::currentIndexChanged, this, &HMSizeUnitComboBox::onSizeUnitIndexChanged);
}

HMSizeUnitComboBox::~HMSizeUnitComboBox() = default;

// Without a current row the data is invalid and converts to 0.
char HMSizeUnitComboBox::sizeUnit() const { return char(currentData().toInt()); }

char HMSizeUnitComboBox::sizeUnit(int row) {
  if (row < 0 || row >= int(std::size(kSizeUnitArray)))
    return 0;
  return char(kSizeUnitArray[row]);
}

void HMSizeUnitComboBox::setSizeUnit(char unit) {
  const int row = findData(QVariant(int(unit)));
  if (row >= 0)
    setCurrentIndex(row);
}

void HMSizeUnitComboBox::onSizeUnitIndexChanged(int row) {
  // Clearing the selection reports row -1, which is not passed on; row 2 emits 3.
  if (row >= 0)
    emit sizeUnitChanged(sizeUnit(row));
}
