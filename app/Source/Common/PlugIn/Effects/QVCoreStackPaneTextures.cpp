// The textures pane: its form, control table and the keys of the texture filter.
#include "QVCoreStackPaneTextures.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreFilterTexturizer.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "ZarvoButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"
#include "ZarvoTransformButtons.h"
#include "ui_QVCoreStackPaneTextures.h"

const char* const QVCoreStackPaneTextures::kCtrlsR = R"([
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterTexturizer","item_type":"groupButtons"},
{"widget":"modeComboBox","label":"modelLabel","stack_item":"QVCoreFilterTexturizer","key":"TexturizerMode","item_type":"combo"},
{"widget":"opacitySlider","label":"opacityLabel","stack_item":"QVCoreFilterTexturizer","key":"TexturizerOpacity","item_type":"sliderFloat","range":"Automatic"},
{"widget":"thicknessSlider","label":"thicknessLabel","stack_item":"QVCoreFilterTexturizer","key":"TexturizerScale","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
const char* const kTexturesContext = "QVCoreStackPaneTextures";

using QVCoreStackPaneTable::Caption;
const Caption kTexturesCaptions[] = {
    {"opacitySlider", "opacityLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Opacity")},
    {"thicknessSlider", "thicknessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Scale")},
};

const char* const kTexturesTracedSliders[] = {"opacitySlider", "thicknessSlider"};
}  // namespace

QVCoreStackPaneTextures::QVCoreStackPaneTextures(QWidget* parent)
    : QVCoreStackPaneAssetOverlay(texturizerKeys(KTZAssetMgr::kTextures, 7, QVCoreFilterTexturizer::kFilterID), parent),
      mUi(new Ui::QVCoreStackPaneTextures) {
  mUi->setupUi(this);
  nameCaptions(kTexturesCaptions, std::size(kTexturesCaptions), kTexturesContext);
  QVCoreStackPaneStyleRow::add(this, nullptr, 0, kTexturesContext);
  traceEditFields(kTexturesTracedSliders, std::size(kTexturesTracedSliders));
  bindAssetWidgets(mUi->btnImport, mUi->categoryComboBox, mUi->textureComboBox, mUi->transformButtons);
}

QVCoreStackPaneTextures::~QVCoreStackPaneTextures() { delete mUi; }

int QVCoreStackPaneTextures::initialize(_QVCoreStackPaneParams& params) { return initializeOverlay(params, kCtrlsR); }
