// The masking brush's option bar.
#include "PCMaskingBrushOptionsBar.h"

#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStandardItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "HMEmitterTypes.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "KTZAssetCollection.h"
#include "KTZAssetMgr.h"
#include "QVAssetTreeView.h"
#include "QVAssetTreeViewModel.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVQtCF.h"
#include "QVTheme.h"
#include "ZarvoCheckBox.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoMenu.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "ZarvoToolButton.h"

// Connects the masking bar's signals to the tool controller and brings the controller's values
// back into the bar. A changed control goes through a lambda to fTools for whatever tool() names
// at that moment; updateControls reads the values back through setters that block signals, so
// nothing echoes. The tip picker and a loaded style meet in onCustomBrushChanged, which sets the
// button and the controller's tip together. Styles travel as JSON bytes: createCurrentStyleData,
// isEqualWithCurrent and loadStyleData must agree on the same key texts and value types. With a
// null fTools the bar still works as a widget but reads and writes no tool settings.
static_assert(ZarvoMaskingBrushOptionsBar::kModePaintIn == kQVBrushModePaintIn, "the bar's paint-in code");
// The mode signal's number is cast straight to QVBrushMode with no table between, so the build has
// to stop if either pair of codes drifts apart.
static_assert(ZarvoMaskingBrushOptionsBar::kModePaintOut == kQVBrushModePaintOut, "the bar's paint-out code");

const QString PCMaskingBrushOptionsBar::kDefaultFactoryStyle = QStringLiteral("fb82ada5-573c-4655-aac7-5a5eed7489ef");
const QString PCMaskingBrushOptionsBar::kStyleCategoryKey = QStringLiteral("brushstyle");
const QString PCMaskingBrushOptionsBar::kStylePluginID = QStringLiteral("com.tesquali.ktz.brushstyle");

namespace {
Qt::CheckState Checked(bool on) { return on ? Qt::Checked : Qt::Unchecked; }

// The round brush's icon: a soft white disc.
QIcon CircleIcon() {
  // The disc has radius 28 around (32, 32), which leaves a 4 pixel clear margin. The gradient
  // stays solid white to 0.6 of the radius, 16.8 pixels, then fades to nothing at the edge.
  QPixmap picture(64, 64);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient soft(QPointF(32, 32), 28);
  soft.setColorAt(0.0, Qt::white);
  soft.setColorAt(0.6, Qt::white);
  soft.setColorAt(1.0, QColor(255, 255, 255, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(soft);
  painter.drawEllipse(QPointF(32, 32), 28, 28);
  // Painting has to end before the pixmap is handed to the icon.
  painter.end();
  QIcon icon;
  icon.addPixmap(picture, QIcon::Normal, QIcon::Off);
  return icon;
}

// A style record's values as JSON gives them: a whole number within 32 bits, else 0; true only
// for the literal true; a string, else empty.
int StyleInt(const QJsonValue& value) {
  // Wrong types, fractions and numbers out of range all become 0 instead of being rounded or
  // clamped: 12.5 gives 0, 3000000000 gives 0, "200" as a string gives 0, while 200.0 gives 200.
  if (!value.isDouble()) return 0;
  const double number = value.toDouble();
  if (number != double(qint64(number)) || number < -2147483648.0 || number > 2147483647.0) return 0;
  return int(number);
}
// The number 1 and the string "true" both read as false.
bool StyleBool(const QJsonValue& value) { return value.isBool() && value.toBool(); }
QString StyleText(const QJsonValue& value) { return value.isString() ? value.toString() : QString(); }

// The record's bytes parsed: false (the parser's error logged) when they do not parse.
bool ParseStyle(CFDataRef data, QJsonObject& out, int line) {
  // The line argument is the caller's __LINE__, so the log entry tells whether a comparison or a
  // load met the bad record.
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(QVQtCF::toByteArray(data), &error);
  if (error.error != QJsonParseError::NoError) {
    QVLogUTF8("Event (%d) on line %d of %s", int(error.error), line, "PCMaskingBrushOptionsBar.cpp");
    return false;
  }
  // Valid JSON that is not an object, such as an array, still returns true but leaves an empty
  // record, in which the callers find no keys.
  out = document.isObject() ? document.object() : QJsonObject();
  return true;
}
}  // namespace

PCMaskingBrushOptionsBar::PCMaskingBrushOptionsBar(IQVModuleCtrlr* module, IQVModuleToolCtrlr* tools, QWidget* parent)
    : ZarvoMaskingBrushOptionsBar(parent, true), fModule(module), fTools(tools) {
  setObjectName(QStringLiteral("PTm2"));
  setResetButtonToolTip(tr("Reset the mask"));
  setInvertButtonToolTip(tr("Invert the mask"));
  using Bar = ZarvoMaskingBrushOptionsBar;
  using Set = void (IQVModuleToolCtrlr::*)(IQVModuleToolCtrlr::toolEnumerations, int);
  // Builds one connection from an int signal to a controller setter of the same shape. tool() is
  // called when the signal arrives, not when the connection is made, so one connection serves each
  // masking tool in turn.
  auto number = [this](void (Bar::*signal)(int), Set set) {
    connect(this, signal, this, [this, set](int value) {
      if (fTools) (fTools->*set)(tool(), value);
    });
  };
  // Size, feather and angle are sent both while the value is changing and once it has changed;
  // opacity, flow and spacing are sent only by their changed signal.
  number(&Bar::brushSizeChanging, &IQVModuleToolCtrlr::setToolBrushSize);
  number(&Bar::brushSizeChanged, &IQVModuleToolCtrlr::setToolBrushSize);
  number(&Bar::brushFeatherChanging, &IQVModuleToolCtrlr::setToolBrushFeatherSize);
  number(&Bar::brushFeatherChanged, &IQVModuleToolCtrlr::setToolBrushFeatherSize);
  number(&Bar::brushOpacityChanged, &IQVModuleToolCtrlr::setToolBrushOpacity);
  number(&Bar::brushFlowChanged, &IQVModuleToolCtrlr::setToolBrushFlow);
  number(&Bar::brushAngleChanging, &IQVModuleToolCtrlr::setToolBrushAngle);
  number(&Bar::brushAngleChanged, &IQVModuleToolCtrlr::setToolBrushAngle);
  number(&Bar::brushSpacingChanged, &IQVModuleToolCtrlr::setToolBrushSpacing);
  connect(this, &Bar::brushSpacingEnabledChanged, this, [this](int state) {
    if (fTools) fTools->setToolBrushSpacingEnabled(tool(), state == Qt::Checked);
    // Set outside the check on fTools, so the bar's own spacing state follows the check box even
    // without a controller.
    setBrushSpacingEnabled(state == Qt::Checked);
  });
  connect(this, &Bar::brushSizeWacomStateChanged, this, [this](int state) {
    if (fTools) fTools->setToolWacomPressureBrushSize(tool(), state == Qt::Checked);
  });
  connect(this, &Bar::brushOpacityWacomStateChanged, this, [this](int state) {
    if (fTools) fTools->setToolWacomPressureBrushOpacity(tool(), state == Qt::Checked);
  });
  connect(this, &Bar::brushModeChanged, this, [this](quint32 mode) {
    if (fTools) fTools->setToolBrushMode(tool(), QVBrushMode(mode));
  });
  connect(this, &Bar::dovraBrushStateChanged, this, [this](int state) {
    if (fTools) fTools->setSmartBrushEnabled(state == Qt::Checked);
  });
  connect(this, &Bar::dovraBrushTransitionChanged, this, [this](int value) {
    if (fTools) fTools->setSmartBrushTransition(value);
  });
  connect(this, &Bar::dovraBrushThresholdChanged, this, [this](int value) {
    if (fTools) fTools->setSmartBrushThreshold(value);
  });
  connect(this, &Bar::eraseModeStateChanged, this, [this](int state) {
    if (fTools) fTools->setEraseModeEnabled(state == Qt::Checked);
  });
  connect(this, &Bar::invertClicked, this, [this] {
    if (fModule) fModule->invertMask();
  });
  connect(this, &Bar::resetClicked, this, [this] {
    if (fModule) fModule->resetAllMasks();
  });
  // These three sliders get their default values here; those for size, feather, opacity, flow and
  // angle are set in setupBrushSizes.
  const struct {
    ZarvoPopupSliderEditWidget* slider;
    int value;
  } doubleClicks[] = {{dovraBrushTransitionWidget(), kTransitionOnDoubleClick},
                      {dovraBrushThresholdWidget(), kThresholdOnDoubleClick},
                      {brushSpacingWidget(), kSpacingOnDoubleClick}};
  for (const auto& d : doubleClicks) d.slider->setDefaultValue(d.value);

  // A value typed and entered gives the keys back to the module (undo, the brush keys).
  QList<QLineEdit*> edits{brushSizeWidget()->lineEdit()};
  for (ZarvoPopupSliderEditWidget* slider : {brushFeatherWidget(), brushOpacityWidget(), brushFlowWidget(),
                                             brushAngleWidget(), brushSpacingWidget(), dovraBrushTransitionWidget(),
                                             dovraBrushThresholdWidget()})
    edits.append(slider->lineEdit());
  for (QLineEdit* edit : edits) connect(edit, &QLineEdit::editingFinished, edit, &QWidget::clearFocus);
  if (HMUtils::startupTraceEnabled()) {
    QList<QWidget*> watched{paintInButton(), paintOutButton(), brushSpacingCheckBox(), brushSizeWacomCheckBox(),
                            brushOpacityWacomCheckBox(), dovraBrushCheckBox(), moreButton(), invertButton(),
                            resetButton(), customBrushToolButton(), styleMenuPopup()};
    for (QLineEdit* edit : edits) watched.append(edit);
    for (QWidget* widget : watched) HMPlaceTrace::watch(widget, QStringLiteral("edit: brush bar %1").arg(widget->objectName()));
    HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
  }
  // The tip picker, built now and again whenever the extras change.
  if (KTZAssetMgr* assets = fModule ? fModule->assetMgr() : nullptr)
    assets->registerAssetsChangedMsg(this, SLOT(onCustomBrushAssetsChanged()));
  // Called directly once so that the tip button has its menu without waiting for an assets
  // message.
  onCustomBrushAssetsChanged();
  // The styles menu, filled each time it opens.
  fStylesMenu = new ZarvoMenu(this);
  fStylesMenu->setObjectName(QStringLiteral("maskBrushStylesMenu"));
  connect(fStylesMenu, &QMenu::aboutToShow, this, [this] { fStyles.initStylesMenu(fStylesMenu); });
  connect(fStylesMenu, &QMenu::triggered, this, &PCMaskingBrushOptionsBar::onStyleMenuTriggered);
  styleMenuPopup()->setMenu(fStylesMenu);
  // The id is in place before initialize receives this object as its delegate, so currentStyleID()
  // already answers with the factory style if it is asked during the set-up.
  fCurrentStyleID = kDefaultFactoryStyle;
  connect(this, &PCMaskingBrushOptionsBar::brushStyleChanged, &fStyles, &QVStylesMgr::updateStyleModifiedState);
  QVStyleMgrSetupInfo setup;
  setup.categoryKey = kStyleCategoryKey;
  setup.categoryName = QStringLiteral("BrushStyle");
  setup.pluginID = kStylePluginID;
  fStyles.initialize(this, setup);
  // Virtual calls made in a constructor stop at this class: an override of setupBrushSizes or
  // updateControls in a subclass would not run here.
  setupBrushSizes();
  updateControls();
}

// Mirrors the constructor's registration with the same receiver and slot. SLOT() turns the name
// into text, so a renamed slot has to be changed in both places; the compiler does not notice a
// mismatch.
PCMaskingBrushOptionsBar::~PCMaskingBrushOptionsBar() {
  if (KTZAssetMgr* assets = fModule ? fModule->assetMgr() : nullptr)
    assets->unregisterAssetsChangedMsg(this, SLOT(onCustomBrushAssetsChanged()));
}

// --- Custom tips ---

void PCMaskingBrushOptionsBar::onCustomBrushAssetsChanged() {
  // Builds a new model, picker and menu on each call instead of patching the old ones, then puts
  // the button's icon and tooltip back to the circle.
  fCircleIcon = CircleIcon();
  auto* model = new QVAssetTreeViewModel(this);
  // The circle is appended before the collection's rows because selectFirstItem below relies on it
  // being row 0. Its asset data is an empty string, as it stands for no stored tip.
  auto* circle = new QStandardItem(fCircleIcon, QStringLiteral("circle"));
  circle->setData(QString(), QVAssetTreeViewModel::kAssetDataRole);
  circle->setToolTip(tr("Circle"));
  model->appendRow(circle);
  KTZAssetMgr* assets = fModule ? fModule->assetMgr() : nullptr;
  if (KTZAssetCollection* brushes = assets ? assets->acquireCustomBrushCollection() : nullptr) {
    brushes->loadStandardItemModel(model, QVAssetTreeViewModel::kMaxNumberOfColumns);
    // Released only when the acquire gave a collection, which keeps the two calls paired.
    assets->releaseCustomBrushCollection();
  }
  QToolButton* button = customBrushToolButton();
  // The old menu is detached first and deleted later, so a handler of that menu still on the call
  // stack can finish before the menu goes.
  if (QMenu* old = button->menu()) {
    button->setMenu(nullptr);
    old->deleteLater();
  }
  auto* holder = new QWidget(button);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  fPicker = new QVAssetTreeView(holder);
  fPicker->setModel(model);
  column->addWidget(fPicker);
  connect(fPicker, &QVAssetTreeView::currentAssetChanged, this, &PCMaskingBrushOptionsBar::onCustomBrushChanged);
  auto* menu = new ZarvoMenu(button);
  menu->setObjectName(QStringLiteral("maskBrushTipMenu"));
  menu->setStyleSheet(QStringLiteral("QWidget { background-color: %1; }")
                          .arg(QVTheme::toString(QVTheme::HEADER_BACKGROUND_COLOR)));
  auto* action = new QWidgetAction(menu);
  // QWidgetAction takes ownership of its default widget, so from here the holder and the picker
  // inside it are destroyed along with the menu. This is how a rebuild disposes of the previous
  // picker.
  action->setDefaultWidget(holder);
  menu->addAction(action);
  button->setMenu(menu);
  button->setIcon(fCircleIcon);
  button->setToolTip(tr("Circle"));
  {
    // Without the blocker, selecting the circle could reach onCustomBrushChanged, which would
    // overwrite the controller's tip and set the feather to 25 merely because the list was
    // rebuilt.
    const QSignalBlocker quiet(fPicker);
    fPicker->selectFirstItem();
  }
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(fPicker, QStringLiteral("edit: brush bar tip picker"));
}

// Applies a tip, whether picked by hand or found by loadStyleData. An empty category ignores the
// icon and name given and shows the circle's. The name sent to the controller comes from data, not
// from assetName, which serves only as the tooltip.
void PCMaskingBrushOptionsBar::onCustomBrushChanged(const QString& category, bool user, const QString& assetName,
                                                    const QIcon& icon, const QVariant& data) {
  QToolButton* button = customBrushToolButton();
  // A click inside a widget action does not close its menu by itself, so the menu is hidden here.
  // When a style is being loaded and the menu is not open, this does nothing.
  if (button->menu() && button->menu()->isVisible()) button->menu()->hide();
  button->setIcon(category.isEmpty() ? fCircleIcon : icon);
  button->setToolTip(category.isEmpty() ? tr("Circle") : assetName);
  if (fTools) {
    // Read once so that category, side and name all land on the same tool.
    const IQVModuleToolCtrlr::toolEnumerations brush = tool();
    fTools->setToolBrushCategory(brush, category);
    fTools->setToolBrushIsUser(brush, user);
    fTools->setToolBrushName(brush, data.toString());
  }
  emit brushStyleChanged();
  // Picking a tip replaces the feather: 25 for the circle, 0 for a custom tip. loadStyleData
  // therefore has to write a stored feather after calling this method.
  if (fTools) fTools->setToolBrushFeatherSize(tool(), category.isEmpty() ? kFeatherForCircle : kFeatherForCustomTip);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: brush tip \"%1\" \"%2\"").arg(category, data.toString()));
}

// --- Styles ---

int PCMaskingBrushOptionsBar::createCurrentStyleData(CFDataRef& outData) {
  // Without a controller the record stays empty and the bytes are those of an empty JSON object;
  // the result is 0 either way. The data made by createData is not released here: it passes to the
  // caller through outData.
  QJsonObject record;
  if (fTools) {
    const IQVModuleToolCtrlr::toolEnumerations brush = tool();
    // Stored as a signed 32-bit number because StyleInt turns anything above 2147483647 into 0. A
    // code of 0x80000001 would be written as -2147483647, and loadStyleData gets the code back
    // through quint32.
    record.insert(QStringLiteral("mode"), qint32(fTools->brushMode(brush)));
    record.insert(QStringLiteral("size"), fTools->toolBrushSize(brush));
    record.insert(QStringLiteral("feather"), fTools->toolBrushFeatherSize(brush));
    record.insert(QStringLiteral("opacity"), fTools->toolBrushOpacity(brush));
    record.insert(QStringLiteral("flow"), fTools->toolBrushFlow(brush));
    record.insert(QStringLiteral("angle"), fTools->toolBrushAngle(brush));
    record.insert(QStringLiteral("brush_user"), fTools->toolBrushIsUser(brush));
    record.insert(QStringLiteral("brush_category"), fTools->toolBrushCategory(brush));
    record.insert(QStringLiteral("brush_name"), fTools->toolBrushName(brush));
    record.insert(QStringLiteral("spacing_enabled"), fTools->toolBrushSpacingEnabled(brush));
    record.insert(QStringLiteral("spacing"), fTools->toolBrushSpacing(brush));
    record.insert(QStringLiteral("pressure_size"), fTools->toolWacomPressureBrushSize(brush));
    record.insert(QStringLiteral("pressure_opacity"), fTools->toolWacomPressureBrushOpacity(brush));
    // The key's spelling is part of the stored record. It has to stay the same here, in
    // isEqualWithCurrent and in loadStyleData, or this setting is skipped in records already
    // saved.
    record.insert(QStringLiteral("smart_enablerd"), fTools->smartBrushEnabled());
    record.insert(QStringLiteral("smart_transition"), fTools->smartBrushTransition());
    record.insert(QStringLiteral("smart_threshold"), fTools->smartBrushThreshold());
  }
  outData = QVQtCF::createData(QJsonDocument(record).toJson(QJsonDocument::Indented));
  return 0;
}

// Looks for the first stored value that differs from the controller's. A key missing from the
// record counts as a match, so a record with fewer settings can still equal the current state.
// With no controller there is nothing to compare and the answer is true.
bool PCMaskingBrushOptionsBar::isEqualWithCurrent(CFDataRef data) {
  QJsonObject record;
  if (!ParseStyle(data, record, __LINE__) || !fTools) return true;
  const IQVModuleToolCtrlr::toolEnumerations brush = tool();
  const struct {
    const char* key;
    int now;
  } numbers[] = {{"mode", qint32(fTools->brushMode(brush))},
                 {"size", fTools->toolBrushSize(brush)},
                 {"feather", fTools->toolBrushFeatherSize(brush)},
                 {"opacity", fTools->toolBrushOpacity(brush)},
                 {"flow", fTools->toolBrushFlow(brush)},
                 {"angle", fTools->toolBrushAngle(brush)},
                 {"spacing", fTools->toolBrushSpacing(brush)},
                 {"smart_transition", fTools->smartBrushTransition()},
                 {"smart_threshold", fTools->smartBrushThreshold()}};
  for (const auto& n : numbers) {
    const QJsonValue value = record.value(QLatin1String(n.key));
    // Only an absent key is undefined. A key holding null is present and reads as 0, so a null
    // size differs from a current size of 200.
    if (!value.isUndefined() && StyleInt(value) != n.now) return false;
  }
  const struct {
    const char* key;
    bool now;
  } switches[] = {{"brush_user", fTools->toolBrushIsUser(brush)},
                  {"spacing_enabled", fTools->toolBrushSpacingEnabled(brush)},
                  {"pressure_size", fTools->toolWacomPressureBrushSize(brush)},
                  {"pressure_opacity", fTools->toolWacomPressureBrushOpacity(brush)},
                  {"smart_enablerd", fTools->smartBrushEnabled()}};
  for (const auto& b : switches) {
    const QJsonValue value = record.value(QLatin1String(b.key));
    if (!value.isUndefined() && StyleBool(value) != b.now) return false;
  }
  const struct {
    const char* key;
    QString now;
  } texts[] = {{"brush_category", fTools->toolBrushCategory(brush)}, {"brush_name", fTools->toolBrushName(brush)}};
  // Texts are compared exactly, with case and with the name's extension.
  for (const auto& t : texts) {
    const QJsonValue value = record.value(QLatin1String(t.key));
    if (!value.isUndefined() && StyleText(value) != t.now) return false;
  }
  return true;
}

// Writes the settings straight to the controller, each only when its key is present. The tip is
// the exception: it is set on every record that parses, found or not. The order matters at the
// end, where the feather has to follow the tip.
int PCMaskingBrushOptionsBar::loadStyleData(CFDataRef data) {
  QJsonObject record;
  if (!ParseStyle(data, record, __LINE__) || !fTools) return 0;
  auto has = [&record](const char* key) { return record.contains(QLatin1String(key)); };
  auto number = [&record](const char* key) { return StyleInt(record.value(QLatin1String(key))); };
  auto on = [&record](const char* key) { return StyleBool(record.value(QLatin1String(key))); };
  if (has("mode")) fTools->setToolBrushMode(tool(), QVBrushMode(quint32(number("mode"))));
  if (has("size")) fTools->setToolBrushSize(tool(), number("size"));
  if (has("opacity")) fTools->setToolBrushOpacity(tool(), number("opacity"));
  if (has("flow")) fTools->setToolBrushFlow(tool(), number("flow"));
  if (has("angle")) fTools->setToolBrushAngle(tool(), number("angle"));
  if (has("spacing_enabled")) {
    // The controller and the bar are told separately, since writing to the controller does not
    // pass through the check box's lambda.
    fTools->setToolBrushSpacingEnabled(tool(), on("spacing_enabled"));
    setBrushSpacingEnabled(on("spacing_enabled"));
  }
  if (has("spacing")) fTools->setToolBrushSpacing(tool(), number("spacing"));
  if (has("pressure_size")) fTools->setToolWacomPressureBrushSize(tool(), on("pressure_size"));
  if (has("pressure_opacity")) fTools->setToolWacomPressureBrushOpacity(tool(), on("pressure_opacity"));
  if (has("smart_enablerd")) fTools->setSmartBrushEnabled(on("smart_enablerd"));
  if (has("smart_transition")) fTools->setSmartBrushTransition(number("smart_transition"));
  if (has("smart_threshold")) fTools->setSmartBrushThreshold(number("smart_threshold"));
  // The tip, found again in the extras by its category, name (before its last ".") and side.
  const bool user = on("brush_user");
  const QString category = StyleText(record.value(QStringLiteral("brush_category")));
  const QString name = StyleText(record.value(QStringLiteral("brush_name")));
  // Only the last dot counts: "soft.round.png" is looked up as "soft.round", and a name without a
  // dot is looked up whole. The full name is still what goes to the controller, so a later
  // isEqualWithCurrent matches the record.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  QVRef<KTZAssetItem> item;
  KTZAssetMgr* assets = fModule ? fModule->assetMgr() : nullptr;
  bool found = false;
  if (KTZAssetCollection* brushes = assets ? assets->acquireCustomBrushCollection() : nullptr) {
    // The item found is held by its own reference in the QVRef, which is why it can be used below
    // after the collection has been released.
    found = brushes->itemWithCategoryCopy(category, dot < 0 ? name : name.left(dot), user, &item);
    assets->releaseCustomBrushCollection();
  }
  if (found) {
    QImageReader reader(item->filePath());
    // Decodes at icon size instead of loading the full picture first: 200 by 100 becomes 48 by 24.
    // When the reader cannot tell the size beforehand, the image is read unscaled.
    if (reader.size().isValid()) reader.setScaledSize(reader.size().scaled(48, 48, Qt::KeepAspectRatio));
    onCustomBrushChanged(item->category(), item->user(), name, QIcon(QPixmap::fromImage(reader.read())), name);
  } else {
    // No such tip in the collection, or no collection: the circle is applied, with its feather of
    // 25 until the stored one is set below.
    onCustomBrushChanged(QString(), false, QString(), QIcon(), QString());
  }
  // After a style is loaded no row is current in the picker, whichever tip the style brought.
  if (fPicker) fPicker->setCurrentIndex(QModelIndex());
  // The stored feather wins over the tip's own.
  if (has("feather")) fTools->setToolBrushFeatherSize(tool(), int(float(number("feather"))));
  return 0;
}

void PCMaskingBrushOptionsBar::updateStyleText(const QString& id, const QString& name, bool modified) {
  (void)id;
  // No style current: the button keeps its caption.
  styleMenuPopup()->setText(name.isEmpty() ? tr("Styles")
                                           : tr("%1%2").arg(name, modified ? QStringLiteral("*") : QString()));
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: brush style text \"%1\"").arg(styleMenuPopup()->text()));
}

// The action's data is either a command id or a style id. Commands are tested first and return at
// once; only what remains is looked up as a style, and an unknown id leaves the settings and the
// current style as they were.
void PCMaskingBrushOptionsBar::onStyleMenuTriggered(QAction* action) {
  if (!action) return;
  const QString id = action->data().toString();
  // window() is asked at each trigger, so the styles manager gets the top-level window the bar is
  // in now.
  fStyles.setParentWidget(window());
  if (fStyles.isUpdateStyleCommand(id)) {
    fStyles.doUpdateStyle();
    return;
  }
  if (fStyles.isSaveStyleCommand(id)) {
    fStyles.doSaveStyle();
    return;
  }
  if (fStyles.isDeleteStyleCommand(id)) {
    fStyles.doDeleteStyle();
    return;
  }
  QVRef<QVNDPresetWrapper> style(fStyles.findStyleByIDCopy(id));
  if (!style) return;
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(style->data()));
  loadStyleData(data.get());
  // loadStyleData already emits brushStyleChanged through onCustomBrushChanged, but at that point
  // the old id is still current. The id is changed first and the signal sent again, so that
  // listeners see the new id together with the loaded values.
  setCurrentStyleID(id);
  emit brushStyleChanged();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: brush style loaded \"%1\"").arg(style->name()));
}

IQVModuleToolCtrlr::toolEnumerations PCMaskingBrushOptionsBar::tool() const {
  const IQVModuleToolCtrlr::toolEnumerations current = fTools ? fTools->currentTool() : 3;
  // Codes 1, 3 and 34 pass through; any other falls back to 3, as does a missing controller. A
  // current tool of 7, for example, makes the bar show and change the settings of tool 3.
  return current == 1 || current == 3 || current == 34 ? current : 3;
}

// The base class runs first, so any default values it gives these five widgets are replaced by
// this bar's own.
void PCMaskingBrushOptionsBar::setupBrushSizes() {
  ZarvoMaskingBrushOptionsBar::setupBrushSizes();
  brushSizeWidget()->setDefaultValue(kDefaultSize);
  brushFeatherWidget()->setDefaultValue(kDefaultFeather);
  brushOpacityWidget()->setDefaultValue(kDefaultOpacity);
  brushFlowWidget()->setDefaultValue(kDefaultFlow);
  brushAngleWidget()->setDefaultValue(kDefaultAngle);
}

// The tool or its values may have changed while the bar was hidden, so each show reads them again.
void PCMaskingBrushOptionsBar::showEvent(QShowEvent* event) {
  ZarvoMaskingBrushOptionsBar::showEvent(event);
  updateControls();
}

void PCMaskingBrushOptionsBar::updateControls() {
  if (!fTools) return;
  const IQVModuleToolCtrlr::toolEnumerations brush = tool();
  // The setters that block signals are needed here: an ordinary change would run the constructor's
  // lambdas and write each value back to the controller while the rest are still being read.
  setBrushSizeAndBlockSignals(fTools->toolBrushSize(brush));
  setBrushFeatherAndBlockSignals(fTools->toolBrushFeatherSize(brush));
  setBrushOpacityAndBlockSignals(fTools->toolBrushOpacity(brush));
  setBrushFlowAndBlockSignals(fTools->toolBrushFlow(brush));
  setBrushAngleAndBlockSignals(fTools->toolBrushAngle(brush));
  const bool spacing = fTools->toolBrushSpacingEnabled(brush);
  setBrushSpacingCheckBoxAndBlockSignals(Checked(spacing));
  // The check box was set with its signals blocked, so the lambda that normally passes its state
  // on to the bar does not run; it is done here by hand.
  setBrushSpacingEnabled(spacing);
  setBrushSpacingAndBlockSignals(fTools->toolBrushSpacing(brush));
  // Erase keeps the last paint mode shown.
  const QVBrushMode mode = fTools->brushMode(brush);
  if (mode != kQVBrushModeErase) setBrushModeAndBlockSignals(quint32(mode));
  setDovraBrushStateAndBlockSignals(Checked(fTools->smartBrushEnabled()));
  setDovraBrushTransitionAndBlockSignals(fTools->smartBrushTransition());
  setDovraBrushThresholdAndBlockSignals(fTools->smartBrushThreshold());
  setBrushSizeWacomStateAndBlockSignals(Checked(fTools->toolWacomPressureBrushSize(brush)));
  setBrushOpacityWacomStateAndBlockSignals(Checked(fTools->toolWacomPressureBrushOpacity(brush)));
  setEraseModeCheckBoxEnabled(false);
}
