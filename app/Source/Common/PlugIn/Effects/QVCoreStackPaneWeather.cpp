// The weather pane: its form, control table, the precipitation list, the transform buttons and
// the fog's position list with its preview.
#include "QVCoreStackPaneWeather.h"

#include <QCoreApplication>
#include <QSignalBlocker>

#include <iterator>

#include "HMPlaceTrace.h"
#include "KTZAssetCollection.h"
#include "QVCoreFilterWeather.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneFitToCanvas.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"
#include "ZarvoTransformButtons.h"
#include "ui_QVCoreStackPaneWeather.h"

// Edits the bundle's weather filter, which holds the values; the pane itself keeps just the form
// and a pending position change. The table's sliders, checkbox and style row are bound by
// initCtrls, and the two lists by the constructor. A texture choice becomes a step through
// recordBundleStep. Highlighting a fog position previews it through mPositionCommand, which a
// choice then settles and a closed list takes back. After a change reload reads the filter again
// and brings both lists into line with it.
const char* const QVCoreStackPaneWeather::kCtrlsR = R"([
{"widget":"opacitySlider","label":"opacityLabel","stack_item":"QVCoreFilterWeather","key":"WeatherOpacity","item_type":"sliderFloat","range":"Automatic"},
{"widget":"thicknessSlider","label":"thicknessLabel","stack_item":"QVCoreFilterWeather","key":"WeatherScale","item_type":"sliderFloat","range":"Automatic"},
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterWeather","key":"WeatherFogAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"distanceSlider","label":"distanceLabel","stack_item":"QVCoreFilterWeather","key":"WeatherFogDistance","item_type":"sliderFloat","range":"Automatic"},
{"widget":"rotationSlider","label":"rotationLabel","stack_item":"QVCoreFilterWeather","key":"WeatherFogRotation","item_type":"sliderInt","range":"Automatic"},
{"widget":"transitionSlider","label":"transitionLabel","stack_item":"QVCoreFilterWeather","key":"WeatherFogTransition","item_type":"sliderFloat","range":"Automatic"},
{"widget":"cbFitToCanvas","stack_item":"QVCoreFilterWeather","key":"WeatherFitToCanvas","item_type":"checkbox"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterWeather","item_type":"groupButtons"}
])";

// Added, searched for and compared as this same untranslated text, so a translated entry would no
// longer be found.
const char* const QVCoreStackPaneWeather::kCustomStr = "Custom";

namespace {
const char* const kWeatherContext = "QVCoreStackPaneWeather";

using QVCoreStackPaneTable::Caption;
const Caption kWeatherCaptions[] = {
    {"opacitySlider", "opacityLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneWeather", "Opacity")},
    {"thicknessSlider", "thicknessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneWeather", "Scale")},
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneWeather", "Amount")},
    {"distanceSlider", "distanceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneWeather", "Distance")},
    {"rotationSlider", "rotationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneWeather", "Rotation")},
    {"transitionSlider", "transitionLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneWeather", "Transition")},
};

// The style row: the program's weather styles.
const QVCoreStackPaneStyleRow::Button kWeatherStyleButtons[] = {
    {"fogButton", "Foghorn", QT_TRANSLATE_NOOP("QVCoreStackPaneWeather", "Foghorn")},
    {"rainButton", "Eugene", QT_TRANSLATE_NOOP("QVCoreStackPaneWeather", "Eugene")},
    {"snowButton", "Blizzard", QT_TRANSLATE_NOOP("QVCoreStackPaneWeather", "Blizzard")},
};

const char* const kWeatherTracedSliders[] = {"opacitySlider",  "thicknessSlider", "amountSlider",
                                             "distanceSlider", "rotationSlider",  "transitionSlider"};

// WeatherRotation turns the texture and is a separate key from WeatherFogRotation, which the
// rotation slider and the position list write.
QVCoreStackPaneAssetOverlay::Keys WeatherKeys() {
  QVCoreStackPaneAssetOverlay::Keys keys;
  keys.kind = KTZAssetMgr::kTextures;
  keys.filterID = QVCoreFilterWeather::kFilterID;
  keys.name = CFSTR("WeatherTextureName");
  keys.rotation = CFSTR("WeatherRotation");
  keys.flipHorizontal = CFSTR("WeatherFlipHorizontal");
  keys.flipVertical = CFSTR("WeatherFlipVertical");
  return keys;
}
}  // namespace

QVCoreStackPaneWeather::QVCoreStackPaneWeather(QWidget* parent)
    : QVCoreStackPaneAssetOverlay(WeatherKeys(), parent), mUi(new Ui::QVCoreStackPaneWeather) {
  // Comes before the rest because the lines below use the widgets it creates, and positionComboBox
  // hands out a pointer it fills in.
  mUi->setupUi(this);
  nameCaptions(kWeatherCaptions, std::size(kWeatherCaptions), kWeatherContext);
  QVCoreStackPaneStyleRow::add(this, kWeatherStyleButtons, std::size(kWeatherStyleButtons), kWeatherContext);
  traceEditFields(kWeatherTracedSliders, std::size(kWeatherTracedSliders));
  // No thumbnails in the texture list.
  mUi->textureComboBox->setIconSize(QSize(0, 0));
  bindTransformButtons(mUi->transformButtons);
  populateComboBoxPositionData();
  HMPlaceTrace::watch(mUi->cbFitToCanvas, QStringLiteral("pane: widget cbFitToCanvas"));
  for (QComboBox* combo : {static_cast<QComboBox*>(mUi->textureComboBox), static_cast<QComboBox*>(mUi->positionComboBox)})
    HMPlaceTrace::watch(combo, QStringLiteral("pane: combo ") + combo->objectName());
  // Qt emits activated for a user's choice and not for an index set by code, so reload can move
  // the list without recording a step. It also fires when the current entry is chosen again, which
  // the handler has to expect.
  connect(mUi->textureComboBox, qOverload<int>(&QComboBox::activated), this,
          &QVCoreStackPaneWeather::onTextureActivated);
  connect(mUi->positionComboBox, qOverload<int>(&QComboBox::highlighted), this,
          &QVCoreStackPaneWeather::onPositionComboBoxChanging);
  connect(mUi->positionComboBox, qOverload<int>(&QComboBox::activated), this,
          &QVCoreStackPaneWeather::onPositionComboBoxChanged);
  // Queued, so the handler runs from the event loop after a choice made in the same event has been
  // settled. Called directly, it could take the preview back before onPositionComboBoxChanged
  // makes it a step.
  connect(mUi->positionComboBox, &ZarvoComboBoxBase::hidingPopup, this, &QVCoreStackPaneWeather::onPositionListHidden,
          Qt::QueuedConnection);
}

QVCoreStackPaneWeather::~QVCoreStackPaneWeather() {
  releaseComboBoxPositionData();
  // The pane owns a change that is still pending; deleting null does nothing.
  delete mPositionCommand;
  delete mUi;
}

ZarvoComboBox* QVCoreStackPaneWeather::positionComboBox() const { return mUi ? mUi->positionComboBox : nullptr; }

int QVCoreStackPaneWeather::initialize(_QVCoreStackPaneParams& params) {
  // Names QVCoreStackPane directly, so an initialize of the class in between would not run. Each
  // step runs only if the one before returned 0, because reload needs the controls bound; 1007 is
  // returned like other failures but not logged.
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

void QVCoreStackPaneWeather::populateTexturesNameComboBox() {
  QComboBox* box = mUi->textureComboBox;
  // Clearing and refilling move the current index, which would otherwise be signalled as changes.
  const QSignalBlocker quiet(box);
  box->clear();
  KTZAssetCollection* textures = getTexturesAsset();
  // The list has been cleared by now, so without the textures it stays empty.
  if (!textures) return;
  const QString category = QVCoreFilterWeather::categoryName();
  const QString prefix = QString::fromLatin1(QVCoreFilterWeather::kNamePrefix);
  for (const QVRef<KTZAssetItem>& item : textures->items()) {
    if (item->user() || item->category() != category) continue;
    // The shown text loses the prefix while the data keeps the full name: "Weather Rain" would
    // show as "Rain". The filter stores the full name, so lookups have to go through findData and
    // not the text.
    box->addItem(item->name().startsWith(prefix) ? item->name().mid(prefix.size()) : item->name(), item->name());
  }
}

int QVCoreStackPaneWeather::reload() {
  const int result = QVCoreStackPaneAssetOverlay::reload();
  const QVCoreStackItem* item = filter();
  // Without the filter both lists stay as they are and the base's result is passed on.
  if (!item || !mUi) return result;
  const QString name = QVQtCF::toQString(item->paramCFString(CFSTR("WeatherTextureName")));
  ZarvoComboBox* box = mUi->textureComboBox;
  // Fills the list on first use, and again when the stored name is not in it, as the collection
  // may have changed since.
  if (box->count() == 0 || box->findData(name) < 0) populateTexturesNameComboBox();
  // A name the category does not hold leaves the list's choice as it was.
  if (const int at = box->findData(name); at >= 0 && at != box->currentIndex()) box->setCurrentIndexAndBlockSignals(at);
  updatePositionComboBox();
  QVCoreStackPaneFitToCanvas::scheduleRefresh(*this, mUi->cbFitToCanvas, "QVCoreFilterWeather", "WeatherFitToCanvas");
  return result;
}

void QVCoreStackPaneWeather::checkBoxAboutToChange(QVCoreStackPaneItemDesc* desc, bool checked) {
  QVCoreStackPaneAssetOverlay::checkBoxAboutToChange(desc, checked);
  QVCoreStackPaneFitToCanvas::aboutToChange(*this, desc, mUi->cbFitToCanvas);
}

QVCoreStackPanePositionData::PositionData QVCoreStackPaneWeather::fogPosition() const {
  PositionData data;
  // Without the filter the caller gets PositionData's own defaults.
  if (const QVCoreStackItem* item = filter()) {
    data.angle = item->paramInt(CFSTR("WeatherFogRotation"));
    data.distance = float(item->paramFloat(CFSTR("WeatherFogDistance")));
    data.transition = float(item->paramFloat(CFSTR("WeatherFogTransition")));
  }
  return data;
}

// Writes the three values without recording a step; the list's handlers wrap it in moveCenterPoint
// for that.
void QVCoreStackPaneWeather::setFogPosition(const PositionData& data) {
  QVCoreStackItem* item = filter();
  if (!item) return;
  item->setParamInt(CFSTR("WeatherFogRotation"), data.angle);
  item->setParamFloat(CFSTR("WeatherFogDistance"), data.distance);
  item->setParamFloat(CFSTR("WeatherFogTransition"), data.transition);
}

void QVCoreStackPaneWeather::updatePositionComboBox() {
  ZarvoComboBox* box = mUi->positionComboBox;
  if (!filter() || !box) return;
  const QSignalBlocker quiet(box);
  // The match can be a preset, the "Custom" entry itself if its data equals the present fog, or
  // nothing. With four presets and "Custom" at 4, a fog equal to preset 2 selects 2 and then drops
  // "Custom"; a fog matching nothing gives -1, and "Custom" is added or updated.
  const int found = indexOfPositionData(fogPosition());
  // Selected before "Custom" may be removed; removing the current entry would make Qt pick another
  // one.
  if (found >= 0) box->setCurrentIndex(found);
  updatePositionComboBox(found < 0 || box->itemText(found) == QLatin1String(kCustomStr));
}

void QVCoreStackPaneWeather::updatePositionComboBox(bool custom) {
  ZarvoComboBox* box = mUi->positionComboBox;
  if (!box) return;
  // Blockers nest: this one restores the state it found, so signals stay blocked for a caller that
  // blocked them too.
  const QSignalBlocker quiet(box);
  const int at = box->findText(QLatin1String(kCustomStr), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (!custom) {
    if (at >= 0) box->removeItem(at);
    return;
  }
  // The entry carries the present fog, so choosing "Custom" after highlighting presets brings back
  // these values.
  const QVariant now = QVariant::fromValue(fogPosition());
  if (at < 0)
    box->addItem(QString::fromLatin1(kCustomStr), now);
  else
    box->setItemData(at, now);
  // addItem appends, so "Custom" is the last entry: index 4 after four presets.
  if (box->currentText() != QLatin1String(kCustomStr)) box->setCurrentIndex(box->count() - 1);
}

void QVCoreStackPaneWeather::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  // Opacity, scale and amount are not part of a position, so their changes leave the list alone.
  if (!desc) return;
  // A fog position moved by hand shows as "Custom", even on a preset's values.
  for (QWidget* w : {static_cast<QWidget*>(mUi->distanceSlider), static_cast<QWidget*>(mUi->rotationSlider),
                     static_cast<QWidget*>(mUi->transitionSlider)})
    if (desc->widget == w) updatePositionComboBox(true);
}

void QVCoreStackPaneWeather::onTextureActivated(int index) {
  QVCoreStackItem* item = filter();
  if (!item || index < 0) return;
  const QString name = mUi->textureComboBox->itemData(index).toString();
  const QString shown = mUi->textureComboBox->itemText(index);
  // The first function returns false when the filter already has this name, which reports that
  // nothing changed. The second labels the step with the short text from the list, while the
  // filter gets the full name.
  const bool taken = recordBundleStep(
      [&] {
        if (QVQtCF::toQString(item->paramCFString(CFSTR("WeatherTextureName"))) == name) return false;
        QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(name));
        item->setParamCFString(CFSTR("WeatherTextureName"), value.get());
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueTextCombo(tr("Texture"), shown); });
  if (taken) docModelChanged(false);
  // Runs even when no step was taken, so the list goes back to what the filter really holds.
  reload();
}

void QVCoreStackPaneWeather::onPositionComboBoxChanging(int index) {
  const QVariant value = mUi->positionComboBox->itemData(index);
  // An index of -1 gives an invalid value, and an entry without a position does not convert;
  // neither touches the fog.
  if (index < 0 || !value.canConvert<PositionData>()) return;
  // Successive highlights share mPositionCommand, so running through several entries stays one
  // pending change that starts from the fog before the first of them.
  moveCenterPoint([&] { setFogPosition(value.value<PositionData>()); }, mPositionCommand);
}

void QVCoreStackPaneWeather::onPositionComboBoxChanged(int index) {
  const QVariant value = mUi->positionComboBox->itemData(index);
  if (index < 0 || !value.canConvert<PositionData>()) return;
  // Value and name are copied out before the fog moves, so they hold even if the list's entries
  // change meanwhile.
  const QString name = mUi->positionComboBox->itemText(index);
  // The choice without a preview opens its change here, from the fog as it is.
  moveCenterPoint([&] { setFogPosition(value.value<PositionData>()); }, mPositionCommand);
  // Turns the pending change into one step, named for example "Position Custom".
  settleCenterPoint(mPositionCommand, tr("Position") + QLatin1Char(' ') + name, nullptr);
}

// Follows a choice too, but by then the chosen position has been settled.
void QVCoreStackPaneWeather::onPositionListHidden() { takeBackCenterPoint(mPositionCommand); }
