// The cross process pane: its form, control table and the cross process presets' list.
#include "QVCoreStackPaneCrossProcess.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreStackPaneTable.h"
#include "ZarvoComboBox.h"
#include "ui_QVCoreStackPaneCrossProcess.h"

// Ties the cross process form to the shared curves-look base: the table below binds the amount
// slider to its filter key, while the overrides hand the base the list widget, the resource prefix
// and the display names. The form has to be built before the constructor's other calls and must
// outlive the release of the list's data.
const char* const QVCoreStackPaneCrossProcess::kCtrlsR = R"([
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterCrossProcess","key":"CrossProcessAmount","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
using QVCoreStackPaneTable::Caption;
const Caption kCrossProcessCaptions[] = {
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneCrossProcess", "Amount")},
};
const char* const kCrossProcessTracedSliders[] = {"amountSlider"};
}  // namespace

QVCoreStackPaneCrossProcess::QVCoreStackPaneCrossProcess(QWidget* parent)
    : QVCoreStackPaneCurvesLook(parent), mUi(new Ui::QVCoreStackPaneCrossProcess) {
  mUi->setupUi(this);
  nameCaptions(kCrossProcessCaptions, std::size(kCrossProcessCaptions), "QVCoreStackPaneCrossProcess");
  traceEditFields(kCrossProcessTracedSliders, std::size(kCrossProcessTracedSliders));
  bindCurvesList(true);
}

QVCoreStackPaneCrossProcess::~QVCoreStackPaneCrossProcess() {
  // Comes before the form is deleted, because curvesComboBox() reaches the list through mUi. It
  // also belongs in this destructor: from the base's, the virtual call would no longer arrive
  // here.
  releaseComboBoxCurvesData();
  delete mUi;
}

ZarvoComboBox* QVCoreStackPaneCrossProcess::curvesComboBox() const { return mUi ? mUi->colorComboBox : nullptr; }

QString QVCoreStackPaneCrossProcess::resourceUrlPrefix() const {
  return QString::fromLatin1(kCrossProcessResourceUrlPrefix);
}

const QVCoreStackPaneCurvesData::KeyToDisplayName& QVCoreStackPaneCrossProcess::curvesKeyToDisplayNameMap() const {
  return kCrossProcessKeyToDisplayNameMap();
}
