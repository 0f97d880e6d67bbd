// The vintage pane: its form, control table and the default curves presets' list.
#include "QVCoreStackPaneVintage.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreStackPaneTable.h"
#include "ZarvoComboBox.h"
#include "ui_QVCoreStackPaneVintage.h"

// Sets up a pane with one amount slider and leaves the curves list's behaviour to the base class,
// which gets the list through curvesComboBox and the table below through initializeWith. The
// constructor binds the list's data; the destructor releases it while the form still exists.
const char* const QVCoreStackPaneVintage::kCtrlsR = R"([
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterVintage","key":"VintageAmount","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
using QVCoreStackPaneTable::Caption;
const Caption kVintageCaptions[] = {
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneVintage", "Amount")},
};
const char* const kVintageTracedSliders[] = {"amountSlider"};
}  // namespace

QVCoreStackPaneVintage::QVCoreStackPaneVintage(QWidget* parent)
    : QVCoreStackPaneCurvesLook(parent), mUi(new Ui::QVCoreStackPaneVintage) {
  mUi->setupUi(this);
  nameCaptions(kVintageCaptions, std::size(kVintageCaptions), "QVCoreStackPaneVintage");
  traceEditFields(kVintageTracedSliders, std::size(kVintageTracedSliders));
  bindCurvesList(true);
}

QVCoreStackPaneVintage::~QVCoreStackPaneVintage() {
  // curvesComboBox reads through mUi, so the list's data is released before the form is deleted.
  releaseComboBoxCurvesData();
  delete mUi;
}

ZarvoComboBox* QVCoreStackPaneVintage::curvesComboBox() const { return mUi ? mUi->colorComboBox : nullptr; }
