// The density unit combo box: its rows and the change signal.
#include "HMDensityUnitComboBox.h"

#include <QIcon>
#include <QVariant>

#include <cstddef>
#include <iterator>

namespace {

// One unit per row, in row order, with the row's text.
const QVDensityUnits kDensityUnitArray[] = {1, 2};
const char* const kDensityUnitTextArray[] = {QT_TRANSLATE_NOOP("HMDensityUnitComboBox", "pixels/inch"),
                                             QT_TRANSLATE_NOOP("HMDensityUnitComboBox", "pixels/cm")};
// Rows are paired by position, so a unit added without its text stops the build.
static_assert(std::size(kDensityUnitArray) == std::size(kDensityUnitTextArray));

}  // namespace

HMDensityUnitComboBox::HMDensityUnitComboBox(QWidget* parent) : ZarvoComboBoxBase(parent) {
  for (std::size_t row = 0; row < std::size(kDensityUnitArray); ++row)
    addItem(QIcon(), tr(kDensityUnitTextArray[row]), QVariant(int(kDensityUnitArray[row])));
  // Connected after the rows are in: the first addItem moves the current index from -1 to 0, which
  // would otherwise run the slot.
  connect(this, &QComboBox::currentIndexChanged, this, &HMDensityUnitComboBox::onDensityUnitIndexChanged);
}

HMDensityUnitComboBox::~HMDensityUnitComboBox() = default;

QVDensityUnits HMDensityUnitComboBox::densityUnit() const { return QVDensityUnits(currentData().toInt()); }

QVDensityUnits HMDensityUnitComboBox::densityUnit(int row) {
  // Row 1 gives 2; rows -1 and 2 give 0 instead of reading past the array.
  if (row < 0 || row >= int(std::size(kDensityUnitArray)))
    return 0;
  return kDensityUnitArray[row];
}

void HMDensityUnitComboBox::setDensityUnit(QVDensityUnits unit) {
  // Rows store their unit as int, so the search value is converted to int as well.
  const int row = findData(QVariant(int(unit)));
  if (row >= 0)
    setCurrentIndex(row);
}

void HMDensityUnitComboBox::onDensityUnitIndexChanged(int row) {
  // Row -1 means no current row and raises no signal.
  if (row >= 0)
    emit densityUnitChanged(char(densityUnit(row)));
}
