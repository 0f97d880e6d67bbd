// The print area pane: the style buttons and the controls of a single size or a contact sheet.
#include "QVPrintPanePrintArea.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

#include "CBaseCore.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVPrintAreaPreset.h"
#include "QVPrintController.h"
#include "QVQtCF.h"
#include "QVStylesMgr.h"
#include "ZarvoMenu.h"

namespace {

constexpr int kPrintAreaMaxColumns = 20;

// The object names the buttons are known by, in the order of the style names.
const char* const kPrintAreaStyleObjects[] = {"fitButton",  "fillButton", "size8x10Button", "contactButton",
                                              "size5x7Button", "size4x5Button", "customButton"};

// The spin boxes round to two decimals, so a stored 8.267 reads back as 8.27; the tolerance of
// 0.01 keeps that rounding from counting as a new size.
bool PrintAreaSameSize(const QSizeF& a, const QSizeF& b) {
  return std::abs(a.width() - b.width()) < 0.01 && std::abs(a.height() - b.height()) < 0.01;
}

// A size from one unit into another (inches and centimetres).
QSizeF PrintAreaInUnit(const QSizeF& size, QVPrintAreaUnit from, QVPrintAreaUnit to) {
  // Inches to centimetres turns 8 x 10 into 20.32 x 25.4. A unit other than centimetres is taken
  // as inches.
  if (from == to) return size;
  if (from == kQVPrintAreaUnitCentimeters) return size / 2.54;
  if (to == kQVPrintAreaUnitCentimeters) return size * 2.54;
  return size;
}

}  // namespace

// The position in this list ties the pane together: it is the button's id and grid place, and the
// index into the object names, the untranslated names and the factory presets. Position 6, Custom,
// is the fallback for an unknown name. An entry moved or added here has to change in all those
// lists.
QStringList QVPrintPanePrintArea::styleNames() {
  return {tr("Fit"), tr("Fill"), tr("8 x 10"), tr("Contact"), tr("5 x 7"), tr("4 x 5"), tr("Custom")};
}

// The controls are built and given their ranges first and connected afterwards; then the styles
// manager is initialized with the pane itself, and last the starting style is chosen and shown.
QVPrintPanePrintArea::QVPrintPanePrintArea(QVPrintController* controller, QWidget* parent)
    : QWidget(parent), fController(controller) {
  setObjectName(QStringLiteral("printAreaPane"));
  setWindowTitle(tr("Print Area"));
  // A chosen button shows as chosen.
  setStyleSheet(QStringLiteral("QPushButton:checked { background-color: #3d6fb4; color: white; }"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 6, 8, 8);

  auto* styles = new QGridLayout();
  fStyles = new QButtonGroup(this);
  const QStringList names = styleNames();
  for (int i = 0; i < int(names.size()); ++i) {
    auto* button = new QPushButton(names[i], this);
    button->setObjectName(QLatin1String(kPrintAreaStyleObjects[i]));
    button->setCheckable(true);
    fStyles->addButton(button, i);
    fStyleButtons.append(button);
    // Four to a row: the seven styles fill row 0 and the first three places of row 1, which leaves
    // row 1, column 3 for the More button.
    styles->addWidget(button, i / 4, i % 4);
    connect(button, &QPushButton::clicked, this, [this, name = names[i]] { applyStyle(name); });
  }
  // Every style of the kind, the user's saved ones first, and the commands that keep them.
  fMore = new QPushButton(tr("More"), this);
  fMore->setObjectName(QStringLiteral("moreButton"));
  fMore->setToolTip(tr("More Styles..."));
  fStylesMenu = new ZarvoMenu(this);
  fStylesMenu->setObjectName(QStringLiteral("printAreaStylesMenu"));
  fMore->setMenu(fStylesMenu);
  styles->addWidget(fMore, 1, 3);
  connect(fStylesMenu, &QMenu::aboutToShow, this, &QVPrintPanePrintArea::onAboutToShowStylesMenu);
  connect(fStylesMenu, &QMenu::triggered, this, &QVPrintPanePrintArea::onStyleMenuTriggered);
  column->addLayout(styles);

  auto* mode = new QHBoxLayout();
  fSingleButton = new QPushButton(tr("Single"), this);
  fSingleButton->setObjectName(QStringLiteral("singleButton"));
  fContactButton = new QPushButton(tr("Contact Sheet"), this);
  fContactButton->setObjectName(QStringLiteral("contactSheetButton"));
  auto* modes = new QButtonGroup(this);
  for (QPushButton* button : {fSingleButton, fContactButton}) {
    button->setCheckable(true);
    modes->addButton(button);
    mode->addWidget(button);
  }
  mode->addStretch(1);
  column->addLayout(mode);
  // Single shows the size; Contact applies the contact sheet, Single the fitted page.
  connect(fSingleButton, &QPushButton::clicked, this, [this] { applyStyle(tr("Fit")); });
  connect(fContactButton, &QPushButton::clicked, this, [this] { applyStyle(tr("Contact")); });

  fSingleBox = new QWidget(this);
  auto* single = new QFormLayout(fSingleBox);
  single->setContentsMargins(0, 0, 0, 0);
  auto* size = new QHBoxLayout();
  fWidth = new QDoubleSpinBox(fSingleBox);
  fWidth->setObjectName(QStringLiteral("widthSpinBox"));
  fHeight = new QDoubleSpinBox(fSingleBox);
  fHeight->setObjectName(QStringLiteral("heightSpinBox"));
  for (QDoubleSpinBox* box : {fWidth, fHeight}) {
    box->setRange(0.1, 1000);
    box->setDecimals(2);
  }
  fUnit = new QComboBox(fSingleBox);
  fUnit->setObjectName(QStringLiteral("unitsComboBox"));
  fUnit->addItem(tr("in"), int(kQVPrintAreaUnitInches));
  fUnit->addItem(tr("cm"), int(kQVPrintAreaUnitCentimeters));
  size->addWidget(fWidth);
  size->addWidget(new QLabel(QStringLiteral("×"), fSingleBox));
  size->addWidget(fHeight);
  size->addWidget(fUnit);
  single->addRow(tr("Size:"), size);
  fRotate = new QCheckBox(tr("Rotate to fit"), fSingleBox);
  fRotate->setObjectName(QStringLiteral("rotateToFitCheckbox"));
  single->addRow(fRotate);
  fPhotoPerPage = new QCheckBox(tr("One photo per page"), fSingleBox);
  fPhotoPerPage->setObjectName(QStringLiteral("photoPerPageCheckbox"));
  single->addRow(fPhotoPerPage);
  column->addWidget(fSingleBox);

  fContactBox = new QWidget(this);
  auto* contact = new QFormLayout(fContactBox);
  contact->setContentsMargins(0, 0, 0, 0);
  auto* columns = new QHBoxLayout();
  fColumns = new QSlider(Qt::Horizontal, fContactBox);
  fColumns->setObjectName(QStringLiteral("columnsSlider"));
  // Moving the lower end to 1 lifts the slider's initial 0 and sends valueChanged, so this has to
  // come before edited is connected.
  fColumns->setRange(1, kPrintAreaMaxColumns);
  fColumns->setPageStep(1);
  fColumnsValue = new QLabel(fContactBox);
  fColumnsValue->setObjectName(QStringLiteral("columnsValue"));
  fColumnsValue->setMinimumWidth(24);
  columns->addWidget(fColumns, 1);
  columns->addWidget(fColumnsValue);
  contact->addRow(tr("Columns:"), columns);
  fCaptions = new QCheckBox(tr("File name captions"), fContactBox);
  fCaptions->setObjectName(QStringLiteral("filenameCheckBox"));
  contact->addRow(fCaptions);
  column->addWidget(fContactBox);

  // Takes the controls into a copy of the controller's settings and applies it. Only the controls
  // of the current mode are read, so the hidden box cannot change the other mode's values.
  const auto edited = [this] {
    if (fFilling) return;
    QVPrintAreaSettings area = fController->printAreaSettings();
    const QVPrintAreaSettings was = area;
    if (area.mode == kQVPrintAreaModeSingle) {
      const QVPrintAreaUnit unit = was.sizeUnit;
      const QSizeF typed(fWidth->value(), fHeight->value());
      const QSizeF before = was.size;
      area.photoPerPage = fPhotoPerPage->isChecked();
      area.rotateToFit = fRotate->isChecked();
      // Toggling a check box gets here with the size untouched; a fitted area then keeps its exact
      // size, autoSize and style rather than becoming a typed one.
      if (!PrintAreaSameSize(typed, before)) {
        // A size typed: never larger than the page can print, and the style it is.
        area.size = clampToPrintable(typed, unit);
        area.autoSize = false;
        // The lookup uses the clamped size, in inches: 12.7 x 17.78 cm is looked up as 5 x 7.
        fStyle = styleForSize(PrintAreaInUnit(area.size, unit, kQVPrintAreaUnitInches));
        const QVPrintAreaPreset style = QVPrintAreaPreset::factoryPreset(factoryName(fStyle));
        if (style.isValid()) {
          // With the style's id stored, matchingStyle can find the style again when a pane is next
          // built from these settings.
          area.styleID = style.styleID();
          area.sizeType = style.printAreaSettings().sizeType;
        }
      } else {
        area.size = before;
      }
    } else {
      area.columns = fColumns->value();
      area.captionFlags = fCaptions->isChecked() ? 1u : 0u;
    }
    apply(area);
  };
  // editingFinished waits for Enter or the loss of focus, so typing 10 is not clamped or matched
  // at its first digit.
  connect(fWidth, &QDoubleSpinBox::editingFinished, this, edited);
  connect(fHeight, &QDoubleSpinBox::editingFinished, this, edited);
  connect(fPhotoPerPage, &QCheckBox::toggled, this, edited);
  connect(fRotate, &QCheckBox::toggled, this, edited);
  connect(fColumns, &QSlider::valueChanged, this, edited);
  connect(fCaptions, &QCheckBox::toggled, this, edited);
  // Another unit shows the same size in it; the style stays.
  connect(fUnit, &QComboBox::activated, this, [this] {
    if (fFilling) return;
    QVPrintAreaSettings area = fController->printAreaSettings();
    const QVPrintAreaUnit unit = QVPrintAreaUnit(fUnit->currentData().toInt());
    area.size = PrintAreaInUnit(area.size, area.sizeUnit, unit);
    area.sizeUnit = unit;
    apply(area);
  });
  fStylesMgr = new QVStylesMgr(this);
  QVStyleMgrSetupInfo setup;
  setup.categoryKey = QLatin1String(QVPrintAreaPreset::kCategoryKey);
  setup.categoryName = QLatin1String(QVPrintAreaPreset::kCategoryName);
  setup.pluginID = QLatin1String(QVPrintAreaPreset::kPluginID);
  if (const int err = fStylesMgr->initialize(this, setup); err != 0 && err != 1007) QV_LOG_EVENT(err);
  if (fStylesMgr->hasService()) QVPrintAreaPreset::installFactoryStyles();
  // A first print (no size yet) starts with the photos fitted to the page.
  const QVPrintAreaSettings start = fController->printAreaSettings();
  if (start.mode == kQVPrintAreaModeSingle && !(start.size.width() > 0 && start.size.height() > 0)) {
    fStyle = styleNames().constFirst();
    // Set straight on the controller rather than through apply, so opening the pane does not emit
    // changed.
    fController->setPrintAreaSettings(styleArea(fStyle));
  } else {
    // matchingStyle knows just the factory styles, so the user's are looked up after it and take
    // precedence.
    fStyle = matchingStyle(start);
    // A saved style of the user's is shown by its name until it is left.
    QVRef<QVNDPresetWrapper> saved(fStylesMgr->findUserStyleCopy(start.styleID));
    if (saved) fStyle = saved->name();
  }
  updateUI();
}

// Builds the area for a style name: the factory preset of the same position, with its size
// replaced where the style depends on the page or on the size in use. An unknown name gives the
// Custom preset with its own size, as index is then -1 and not 6.
QVPrintAreaSettings QVPrintPanePrintArea::styleArea(const QString& name) const {
  const QStringList names = styleNames();
  const int index = int(names.indexOf(name));
  // The program's own style of that place (its names are the untranslated ones).
  static const char* const kFactoryNames[] = {"Fit", "Fill", "8 x 10", "Contact", "5 x 7", "4 x 5", "Custom"};
  const QVPrintAreaPreset preset =
      QVPrintAreaPreset::factoryPreset(QLatin1String(kFactoryNames[index >= 0 && index < 7 ? index : 6]));
  QVPrintAreaSettings area = preset.isValid() ? preset.printAreaSettings() : QVPrintAreaSettings();
  const QVPrintAreaSettings now = fController->printAreaSettings();
  if (area.autoSize) {
    // Fit and Fill are as large as the printable area of the page.
    const QSizeF points = fController->pageSizePoints();
    // Points are 72 to the inch, so a printable area of 576 x 756 points gives 8 x 10.5 inches.
    // Without a page the preset's size stays.
    if (!points.isEmpty()) area.size = QSizeF(points.width() / 72.0, points.height() / 72.0);
    area.sizeUnit = kQVPrintAreaUnitInches;
  } else if (index == 6 && now.size.width() > 0 && now.size.height() > 0) {
    // Custom starts from the size in use.
    area.size = now.size;
    area.sizeUnit = now.sizeUnit;
  }
  return area;
}

void QVPrintPanePrintArea::applyStyle(const QString& name) {
  fStyle = styleNames().contains(name) ? name : styleNames().constLast();
  apply(styleArea(fStyle));
}

// Fit and Fill take their size from the page and are made again; other styles keep theirs. The
// values of the two check boxes are carried over because styleArea brings the preset's. changed is
// not emitted here.
void QVPrintPanePrintArea::pageChanged() {
  const QStringList names = styleNames();
  if (fStyle == names[0] || fStyle == names[1]) {
    const QVPrintAreaSettings now = fController->printAreaSettings();
    QVPrintAreaSettings area = styleArea(fStyle);
    area.photoPerPage = now.photoPerPage;
    area.rotateToFit = now.rotateToFit;
    fController->setPrintAreaSettings(area);
    updateUI();
  }
}

QSizeF QVPrintPanePrintArea::printableArea(QVPrintAreaUnit unit) const {
  const QSizeF points = fController->pageSizePoints();
  // The negative size means that no page is known; clampToPrintable then returns its size
  // unchanged.
  if (points.isEmpty()) return QSizeF(-1, -1);
  return PrintAreaInUnit(points / 72.0, kQVPrintAreaUnitInches, unit);
}

// Limits a size to the page, turning it where that helps. On a printable 8 x 10.5, 9 x 5 comes
// back as 5 x 9, 11 x 9 as 10.5 x 8, 9 x 12 as 8 x 10.5, and 12 x 5 as 8 x 5.
QSizeF QVPrintPanePrintArea::clampToPrintable(const QSizeF& size, QVPrintAreaUnit unit) const {
  const QSizeF area = printableArea(unit);
  if (area.width() <= 0 || area.height() <= 0) return size;
  const double w = size.width(), h = size.height(), W = area.width(), H = area.height();
  if (w <= W && h <= H) return {w, h};
  if (h <= W && w <= H) return {h, w};  // it fits turned
  // Too large for the turned page in both directions, so the page's own size is returned turned.
  // The test comes before the upright one, so 12 x 12, which meets both, gives 10.5 x 8.
  if (w >= H && h >= W) return {H, W};
  if (w >= W && h >= H) return {W, H};
  return {std::min(w, W), std::min(h, H)};
}

// factoryPreset is asked by the untranslated name, while the pane keeps the translated one; the
// position in styleNames links them.
QString QVPrintPanePrintArea::factoryName(const QString& style) {
  static const char* const kNames[] = {"Fit", "Fill", "8 x 10", "Contact", "5 x 7", "4 x 5", "Custom"};
  const int index = int(styleNames().indexOf(style));
  return QLatin1String(kNames[index >= 0 && index < 7 ? index : 6]);
}

// Takes inches, so a caller with centimetres converts first. Fit, Fill and Contact are never
// returned, since no fixed size is compared for them.
QString QVPrintPanePrintArea::styleForSize(const QSizeF& inches) {
  const QStringList names = styleNames();
  // The standard sizes either way round; any other size is Custom.
  for (int i : {2, 4, 5}) {
    const QSizeF standard = QVPrintAreaPreset::factoryPreset(factoryName(names[i])).printAreaSettings().size;
    if (PrintAreaSameSize(inches, standard) || PrintAreaSameSize(inches, standard.transposed())) return names[i];
  }
  return names[6];
}

// Tells which factory style an area belongs to when the pane opens or the current style's id is
// set. The style with the area's id is rebuilt for the present page and compared, so a Fit area
// from another page size comes out as Custom.
QString QVPrintPanePrintArea::matchingStyle(const QVPrintAreaSettings& area) const {
  const QStringList names = styleNames();
  if (area.mode == kQVPrintAreaModeContactSheet) return names[3];
  // The style the area was made from, while it still is that style.
  const QList<QVPrintAreaPreset>& presets = QVPrintAreaPreset::factoryPresets();
  for (int i = 0; i < int(presets.size()) && i < int(names.size()); ++i) {
    if (presets[i].styleID() != area.styleID) continue;
    QVPrintAreaPreset now;
    now.setPrintAreaSettings(area);
    QVPrintAreaPreset style = presets[i];
    QVPrintAreaSettings settings = styleArea(names[i]);
    // Both check boxes are options on top of a style: copying them in keeps a toggled one from
    // turning the style into Custom.
    settings.photoPerPage = area.photoPerPage;
    settings.rotateToFit = area.rotateToFit;
    style.setPrintAreaSettings(settings);
    return style.isEqualNoStyleID(now) ? names[i] : names[6];
  }
  return names[6];
}

// The settings go to the controller first, because updateUI reads them back from it, and changed
// comes last, when settings and controls agree.
void QVPrintPanePrintArea::apply(const QVPrintAreaSettings& area) {
  fController->setPrintAreaSettings(area);
  updateUI();
  emit changed();
}

// Applies the style with this id, factory or saved. It returns false with nothing changed if the
// id is unknown, belongs to another category or has settings that cannot be read.
bool QVPrintPanePrintArea::applyStyleID(const QString& id) {
  QVRef<QVNDPresetWrapper> record(fStylesMgr->findStyleByIDCopy(id));
  if (!record || !record->categories().contains(QLatin1String(QVPrintAreaPreset::kCategoryKey))) return false;
  if (record->factory()) {
    // The program's own styles follow the page as their buttons do.
    const QList<QVPrintAreaPreset>& factory = QVPrintAreaPreset::factoryPresets();
    for (int i = 0; i < int(factory.size()) && i < int(styleNames().size()); ++i) {
      if (factory[i].styleID() != id) continue;
      applyStyle(styleNames()[i]);
      return true;
    }
  }
  const QVPrintAreaPreset preset = QVPrintAreaPreset::fromStyle(record.get());
  if (!preset.isValid()) return false;
  QVPrintAreaSettings area = preset.printAreaSettings();
  // A filled size is kept the way round the page is.
  if (area.mode == kQVPrintAreaModeSingle && area.fittingType == kQVPrintAreaFittingTypeFill &&
      !fController->portraitOrientation())
    area.size.transpose();
  fStyle = preset.name();
  apply(area);
  return true;
}

void QVPrintPanePrintArea::onAboutToShowStylesMenu() {
  fStylesMgr->setParentWidget(window());
  fStylesMgr->initStylesMenu(fStylesMenu);
  // A stored style whose settings do not read is not offered; its failure is logged the first
  // time only (the record as stored: an update that mends it is offered again).
  static QSet<QByteArray> refused;
  // The loop runs over a list returned by value, so removing an action from the menu does not
  // disturb it.
  for (QAction* action : fStylesMenu->actions()) {
    const QString id = action->data().toString();
    if (id.isEmpty() || QVStylesMgr::isEditingStyleMenuCommand(id)) continue;
    QVRef<QVNDPresetWrapper> record(fStylesMgr->findStyleByIDCopy(id));
    if (!record || record->factory()) continue;
    // The id and the stored bytes form the key together, so a style saved again with other data is
    // read afresh, while an unchanged bad one is dropped without another read.
    const QByteArray stored = id.toUtf8() + '\n' + record->data();
    if (!refused.contains(stored)) {
      if (QVPrintAreaPreset::fromStyle(record.get()).isValid()) continue;
      refused.insert(stored);
    }
    fStylesMenu->removeAction(action);
    action->deleteLater();
  }
}

// An action carries either a command or a style id, so the commands are tested first and whatever
// remains is tried as an id.
void QVPrintPanePrintArea::onStyleMenuTriggered(QAction* action) {
  if (!action) return;
  const QString id = action->data().toString();
  fStylesMgr->setParentWidget(window());
  if (fStylesMgr->isUpdateStyleCommand(id)) {
    fStylesMgr->doUpdateStyle();
  } else if (fStylesMgr->isSaveStyleCommand(id)) {
    fStylesMgr->doSaveStyle();
  } else if (fStylesMgr->isDeleteStyleCommand(id)) {
    fStylesMgr->doDeleteStyle();
  } else if (!applyStyleID(id)) {
    // A style that cannot be read: the page is fitted instead.
    applyStyle(styleNames().constFirst());
    return;
  }
  checkStyleButton();
  fStylesMgr->updateStyleModifiedState();
  emit changed();
}

QString QVPrintPanePrintArea::currentStyleID() { return fController->printAreaSettings().styleID; }

// Stores the id alone; size and options stay as they are. A saved style is then shown by its name,
// a factory one by what matchingStyle finds, and an id without a record leaves the shown style
// alone.
void QVPrintPanePrintArea::setCurrentStyleID(const QString& id) {
  // The style saved or left as current becomes the area's, so the next window shows it again.
  QVPrintAreaSettings area = fController->printAreaSettings();
  area.styleID = id;
  fController->setPrintAreaSettings(area);
  QVRef<QVNDPresetWrapper> record(fStylesMgr->findStyleByIDCopy(id));
  if (record && !record->factory()) fStyle = record->name();
  else if (record) fStyle = matchingStyle(area);
  checkStyleButton();
}

int QVPrintPanePrintArea::createCurrentStyleData(CFDataRef& outData) {
  QVPrintAreaPreset current;
  current.setPrintAreaSettings(fController->printAreaSettings());
  QByteArray data;
  current.createInfo(false, data);
  outData = QVQtCF::createData(data);
  return 0;
}

// Missing or unreadable data counts as different. The style id takes no part, so the same settings
// under another id are equal.
bool QVPrintPanePrintArea::isEqualWithCurrent(CFDataRef data) {
  QVPrintAreaPreset stored;
  if (!data || stored.loadWithData(QVQtCF::toByteArray(data)) != 0) return false;
  QVPrintAreaPreset current;
  current.setPrintAreaSettings(fController->printAreaSettings());
  return current.isEqualNoStyleID(stored);
}

// Every button's text is set again, so a star left by an earlier call goes away. The star marks
// the factory style with this id while it is modified, as in 8 x 10*; an id that is not a factory
// style's marks no button.
void QVPrintPanePrintArea::updateStyleText(const QString& id, const QString& name, bool modified) {
  Q_UNUSED(name);
  const QStringList names = styleNames();
  const QList<QVPrintAreaPreset>& factory = QVPrintAreaPreset::factoryPresets();
  for (int i = 0; i < int(fStyleButtons.size()) && i < int(names.size()); ++i) {
    const bool marked = modified && i < int(factory.size()) && factory[i].styleID() == id;
    fStyleButtons[i]->setText(marked ? names[i] + QStringLiteral("*") : names[i]);
  }
}

QString QVPrintPanePrintArea::styleButtonText(const QString& name) const {
  const int index = int(styleNames().indexOf(name));
  return index >= 0 && index < int(fStyleButtons.size()) ? fStyleButtons[index]->text() : QString();
}

void QVPrintPanePrintArea::checkStyleButton() {
  const int style = int(styleNames().indexOf(currentStyle()));
  if (style >= 0 && style < int(fStyleButtons.size())) {
    fStyleButtons[style]->setChecked(true);
    return;
  }
  // A saved style of the user's has no button: none is shown chosen.
  fStyles->setExclusive(false);
  // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for this
  // loop and restored after it.
  for (QPushButton* button : fStyleButtons) button->setChecked(false);
  fStyles->setExclusive(true);
}

// Shows the controller's settings in the controls and writes nothing back: setChecked and setValue
// send signals that reach edited, and fFilling makes it return at once. Without that, the first
// changed control would store the old values of those not yet filled.
void QVPrintPanePrintArea::updateUI() {
  fFilling = true;
  const QVPrintAreaSettings area = fController->printAreaSettings();
  const bool contact = area.mode == kQVPrintAreaModeContactSheet;
  fSingleButton->setChecked(!contact);
  fContactButton->setChecked(contact);
  fSingleBox->setVisible(!contact);
  fContactBox->setVisible(contact);
  const int unit = fUnit->findData(int(area.sizeUnit));
  fUnit->setCurrentIndex(unit >= 0 ? unit : 0);
  fWidth->setValue(area.size.width());
  fHeight->setValue(area.size.height());
  fPhotoPerPage->setChecked(area.photoPerPage);
  fRotate->setChecked(area.rotateToFit);
  // Columns beyond the slider's reach are shown at its end.
  fColumns->setValue(std::clamp(area.columns, 1, kPrintAreaMaxColumns));
  // The label is filled here alone; a move of the slider reaches it through edited and apply.
  fColumnsValue->setText(QString::number(fColumns->value()));
  fCaptions->setChecked((area.captionFlags & 1u) != 0);
  checkStyleButton();
  fFilling = false;
  fStylesMgr->updateStyleModifiedState();
}
