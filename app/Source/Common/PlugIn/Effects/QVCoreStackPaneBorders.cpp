// The borders pane: its form, control table and the keys of the borders filter.
#include "QVCoreStackPaneBorders.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreFilterBorders.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "ZarvoButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"
#include "ZarvoTransformButtons.h"
#include "ui_QVCoreStackPaneBorders.h"

const char* const QVCoreStackPaneBorders::kCtrlsR = R"([
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterBorders","item_type":"groupButtons"},
{"widget":"modeComboBox","label":"modeLabel","stack_item":"QVCoreFilterBorders","key":"BordersMode","item_type":"combo"},
{"widget":"opacitySlider","label":"opacityLabel","stack_item":"QVCoreFilterBorders","key":"BordersOpacity","item_type":"sliderFloat","range":"Automatic"},
{"widget":"thicknessSlider","label":"thicknessLabel","stack_item":"QVCoreFilterBorders","key":"BordersThickness","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
const char* const kBordersContext = "QVCoreStackPaneBorders";

using QVCoreStackPaneTable::Caption;
const Caption kBordersCaptions[] = {
    {"opacitySlider", "opacityLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "Opacity")},
    {"thicknessSlider", "thicknessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "Scale")},
};

const char* const kBordersTracedSliders[] = {"opacitySlider", "thicknessSlider"};

QVCoreStackPaneAssetOverlay::Keys BorderKeys() {
  QVCoreStackPaneAssetOverlay::Keys keys;
  keys.kind = KTZAssetMgr::kBorders;
  keys.page = 6;
  keys.filterID = QVCoreFilterBorders::kFilterID;
  keys.category = CFSTR("BordersCategory");
  keys.name = CFSTR("BordersName");
  keys.user = CFSTR("BordersUser");
  keys.rotation = CFSTR("BordersRotation");
  keys.flipHorizontal = CFSTR("BordersFlipHorizontal");
  keys.flipVertical = CFSTR("BordersFlipVertical");
  return keys;
}
}  // namespace

QVCoreStackPaneBorders::QVCoreStackPaneBorders(QWidget* parent)
    : QVCoreStackPaneAssetOverlay(BorderKeys(), parent), mUi(new Ui::QVCoreStackPaneBorders) {
  mUi->setupUi(this);
  nameCaptions(kBordersCaptions, std::size(kBordersCaptions), kBordersContext);
  QVCoreStackPaneStyleRow::add(this, nullptr, 0, kBordersContext);
  traceEditFields(kBordersTracedSliders, std::size(kBordersTracedSliders));
  bindAssetWidgets(mUi->btnImport, mUi->categoryComboBox, mUi->borderComboBox, mUi->transformButtons);
}

QVCoreStackPaneBorders::~QVCoreStackPaneBorders() { delete mUi; }

int QVCoreStackPaneBorders::initialize(_QVCoreStackPaneParams& params) { return initializeOverlay(params, kCtrlsR); }
