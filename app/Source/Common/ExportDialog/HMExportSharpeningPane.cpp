// The sharpening pane: the preset's sharpening settings on the sliders, the stored styles in the
// box with the chosen one marked "*" while the values differ from it, and the preset's style id.
#include "HMExportSharpeningPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "HMExportParams2.h"
#include "HMExportSharpeningParams.h"
#include "HMExportSharpeningParamsStyleFactory.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"
#include "ZarvoDisclosureButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"

namespace {
using SharpenPaneStyles = HMExportSharpeningParamsStyleFactory;

// A failure of the preset service other than a cancel is logged; the pane goes on.
void SharpeningPaneLog(int err) {
  // 0 is success and 1007 a cancel; neither is logged, and no caller stops on an error.
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
}
}  // namespace

HMExportSharpeningPane::HMExportSharpeningPane(QWidget* parent, HMExportDlg2* dialog)
    : HMExportSwitchedPane(parent, dialog),
      fStyles(new ZarvoComboBox(body())),
      fManual(new ZarvoDisclosureButton(body())),
      fSliders(new QWidget(body())),
      fAmount(new ZarvoHSliderEditWidget(fSliders)),
      fRadius(new ZarvoSteppedHSliderDoubleEditWidget(fSliders)),
      fThreshold(new ZarvoHSliderEditWidget(fSliders)) {
  setWindowTitle(tr("Sharpening"));
  setHeaderName(tr("Sharpening"));
  setOnOffVisible(true);
  setFocusPolicy(Qt::TabFocus);
  SharpenPaneStyles::initializeStrings();
  // The factory styles are installed before the box is populated below, and onReset at the end
  // needs that filled box to find the default style by name.
  SharpeningPaneLog(SharpenPaneStyles::installFactoryStyles());
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(tr("Sharpen for"), body()));
  fStyles->setObjectName(QStringLiteral("sharpeningStyles"));
  fStyles->setMinimumWidth(160);
  fStyles->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  row->addWidget(fStyles, 1);
  bodyLayout()->addLayout(row);
  auto* manual = new QHBoxLayout();
  fManual->setCheckable(true);
  manual->addWidget(fManual);
  manual->addWidget(new QLabel(tr("Manual"), body()));
  manual->addStretch(1);
  bodyLayout()->addLayout(manual);
  auto* sliders = new QVBoxLayout(fSliders);
  sliders->setContentsMargins(0, 0, 0, 0);
  fAmount->setLabelText(tr("Amount"));
  fAmount->setRange(0, 500);
  fRadius->setSliderLabelText(tr("Radius"));
  fRadius->initPoint1to60SteppedValues();
  fThreshold->setLabelText(tr("Threshold"));
  fThreshold->setRange(0, 64);
  sliders->addWidget(fAmount);
  sliders->addWidget(fRadius);
  sliders->addWidget(fThreshold);
  bodyLayout()->addWidget(fSliders);
  // The sliders start hidden but stay in use: getParams reads their values whether or not the
  // manual part is open.
  fSliders->hide();

  // An expansion set by fillSwitch also raises expandedChanged; filling() is true then, so that
  // showing a preset is not reported as an edit.
  connect(this, &ZarvoPaneControlsWidget::expandedChanged, this, [this] {
    if (!filling()) emit paramsChanged();
  });
  connect(fAmount, &ZarvoHSliderEditWidgetBase::valueChanged, this, &HMExportSharpeningPane::onSliderChanged);
  connect(fThreshold, &ZarvoHSliderEditWidgetBase::valueChanged, this, &HMExportSharpeningPane::onSliderChanged);
  connect(fRadius, &ZarvoSteppedHSliderDoubleEditWidgetBase::valueChanged, this, &HMExportSharpeningPane::onSliderChanged);
  // Runs for a click on the button. fillParams blocks this signal and sets the visibility of the
  // sliders itself.
  connect(fManual, &QToolButton::toggled, this, [this](bool open) {
    fSliders->setVisible(open);
    emit paramsChanged();
  });
  // Preset authoring stays out of the program: the box lists the styles alone.
  SharpeningPaneLog(SharpenPaneStyles::populateComboBox(fStyles, false));
  // activated comes from the user's choice and not from setCurrentIndex, so selecting a row in
  // code does not load a style. It also comes when the selected row is picked again, which brings
  // back the stored values of a style marked "*".
  connect(fStyles, &QComboBox::activated, this, &HMExportSharpeningPane::onStylesChanged);
  // Needs the box, the sliders and the connections above to be in place, since it fills the
  // controls and looks for the default style among the rows.
  onReset();
}

HMExportSharpeningPane::~HMExportSharpeningPane() = default;

QWidget* HMExportSharpeningPane::createHeader() {
  QWidget* header = HMExportPane::createHeader();
  connect(resetButton(), &QToolButton::clicked, this, &HMExportSharpeningPane::onReset);
  return header;
}

// Follows fCurrent and not the box. When fillParams shows the default style by its name, fCurrent
// is null and the id is empty, so a preset without a style is still without one after getParams.
std::string HMExportSharpeningPane::styleGuid() const { return fCurrent ? fCurrent->styleGuid() : std::string(); }

// The preset keeps the style id beside the settings. It is copied into them first, so the overload
// for the settings finds the style there, and an id the settings held before is replaced.
void HMExportSharpeningPane::fillParams(HMExportParams2* params) {
  if (!params) return;
  HMExportSharpeningParams* settings = params->sharpeningParams();
  settings->setStyleGuid(params->sharpeningParamsStyleGuid);
  fillParams(settings);
}

void HMExportSharpeningPane::getParams(HMExportParams2* params) {
  if (!params) return;
  const std::string guid = styleGuid();
  // Compared before it is written, so that reading back a pane nobody touched does not make the
  // preset dirty.
  if (params->sharpeningParamsStyleGuid != guid) {
    params->sharpeningParamsStyleGuid = guid;
    params->setDirty(true);
  }
  HMExportSharpeningParams* settings = params->sharpeningParams();
  getParams(settings);
  // The dirty flag is passed upward but not cleared here: settings that were dirty before the call
  // mark the preset too.
  if (settings->dirty()) params->setDirty(true);
}

// Shows the values without emitting paramsChanged; onStylesChanged and onReset emit it once
// afterwards. The style comes last and settles fCurrent, on which styleGuid and the "*" of later
// slider moves depend.
void HMExportSharpeningPane::fillParams(HMExportSharpeningParams* settings) {
  if (!settings) return;
  fillSwitch(settings->enabled(), settings->expanded());
  {
    const QSignalBlocker quiet(fManual);
    fManual->setChecked(settings->manualPaneOpen());
  }
  // The toggled handler did not run because of the blocker, so the visibility is set here.
  fSliders->setVisible(settings->manualPaneOpen());
  fAmount->setValueAndBlockSignals(settings->amount());
  fRadius->setValueAndBlockSignals(settings->radius());
  fThreshold->setValueAndBlockSignals(settings->threshold());
  // When the id leads to no stored style, fCurrent becomes null. styleGuid is then empty, and the
  // next getParams takes the id out of the preset and marks it dirty.
  if (!settings->styleGuid().empty()) {
    HMExportSharpeningParams* stored = nullptr;
    const int err = SharpenPaneStyles::getStyle(settings->styleGuid(), stored);
    SharpeningPaneLog(err);
    if (!stored) {
      // A style that is gone: the values stay, the box keeps what it showed.
      fCurrent = {};
      return;
    }
    // fCurrent takes over the reference that getStyle handed out, so there is no Release here,
    // unlike in matchesNamedStyle and onStylesChanged.
    fCurrent = QVRef<HMExportSharpeningParams>(stored);
    setStyleControl(settings->styleGuid(), *stored != *settings);
    return;
  }
  fCurrent = {};
  // No style: the default one is shown, marked when these values are not its own.
  setStyleControlName(SharpenPaneStyles::defaultStyleName(), !matchesNamedStyle(SharpenPaneStyles::defaultStyleName(), settings));
}

// Finds the row by its name without the mark, so "*Screen Low" is found as "Screen Low", and loads
// the stored style through the id kept in the row. The first row of that name decides; a style
// that can't be loaded counts as different, as does a name that is not listed.
bool HMExportSharpeningPane::matchesNamedStyle(const QString& name, const HMExportSharpeningParams* settings) const {
  for (int row = 0; row < fStyles->count(); ++row) {
    QString text = fStyles->itemText(row);
    if (text.startsWith(QLatin1Char('*'))) text = text.mid(1);
    if (text != name) continue;
    HMExportSharpeningParams* stored = nullptr;
    SharpeningPaneLog(SharpenPaneStyles::getStyle(fStyles->itemData(row, Qt::UserRole).toString().toStdString(), stored));
    const bool same = stored && *stored == *settings;
    // getStyle hands out a reference that belongs to the caller; it is given back once the
    // comparison is done.
    if (stored) stored->Release();
    return same;
  }
  return false;
}

// Writes the shown values into the settings and sets the dirty flag just where a value differs, so
// that an unchanged pane leaves it as it was.
void HMExportSharpeningPane::getParams(HMExportSharpeningParams* settings) {
  if (!settings) return;
  // Takes the getter and setter as member pointers, so the three switches share one rule: an equal
  // value is left alone, a different one is set and marks the settings dirty.
  const auto assign = [settings](bool now, bool (HMExportSharpeningParams::*get)() const,
                                 void (HMExportSharpeningParams::*set)(bool)) {
    if ((settings->*get)() == now) return;
    (settings->*set)(now);
    settings->setDirty(true);
  };
  assign(onOffChecked(), &HMExportSharpeningParams::enabled, &HMExportSharpeningParams::setEnabled);
  assign(isExpanded(), &HMExportSharpeningParams::expanded, &HMExportSharpeningParams::setExpanded);
  assign(fManual->isChecked(), &HMExportSharpeningParams::manualPaneOpen, &HMExportSharpeningParams::setManualPaneOpen);
  if (settings->amount() != fAmount->value()) {
    settings->setAmount(fAmount->value());
    settings->setDirty(true);
  }
  // A radius that is no number is never equal.
  if (!(settings->radius() == fRadius->value())) {
    settings->setRadius(fRadius->value());
    settings->setDirty(true);
  }
  if (settings->threshold() != fThreshold->value()) {
    settings->setThreshold(fThreshold->value());
    settings->setDirty(true);
  }
  // Written without setDirty: a changed style id is noticed by the overload for the preset, which
  // compares it with sharpeningParamsStyleGuid before it calls this one.
  settings->setStyleGuid(styleGuid());
}

void HMExportSharpeningPane::onStylesChanged(int index) {
  if (index < 0) return;
  const std::string guid = fStyles->itemData(index, Qt::UserRole).toString().toStdString();
  // A row that carries no id is not a style, and choosing it changes nothing.
  if (guid.empty()) return;
  HMExportSharpeningParams* stored = nullptr;
  SharpeningPaneLog(SharpenPaneStyles::getStyle(guid, stored));
  if (!stored) return;
  // The style's switch, expansion and manual pane come with its values.
  fillParams(stored);
  // fillParams looked the style up again by its id and keeps a reference of its own in fCurrent,
  // so the one obtained here is given back.
  stored->Release();
  emit paramsChanged();
}

// Compares the three slider values alone; the switch, the expansion and the manual part do not
// count here. With a stored amount of 100, moving the slider to 120 gives true, and moving it back
// to 100 gives false if radius and threshold match too.
bool HMExportSharpeningPane::differsFromStyle() const {
  if (!fCurrent) return false;
  return fCurrent->amount() != fAmount->value() || !(fCurrent->radius() == fRadius->value()) ||
         fCurrent->threshold() != fThreshold->value();
}

// Reached by the user's moves: fillParams sets the sliders with their signals blocked. The mark is
// worked out anew on each call, so it goes away when the stored values are reached again.
void HMExportSharpeningPane::onSliderChanged() {
  if (fCurrent) setStyleControl(fCurrent->styleGuid(), differsFromStyle());
  emit paramsChanged();
}

// The mark is part of the row's text, so it is added or removed just when needed: "Screen Low"
// becomes "*Screen Low", a second modified call leaves that as it is, and an unmodified one
// restores "Screen Low". Whoever looks up a row by its text has to skip the mark.
void HMExportSharpeningPane::markStyle(int row, bool modified) {
  const QSignalBlocker quiet(fStyles);
  fStyles->setCurrentIndex(row);
  const QString text = fStyles->itemText(row);
  if (modified && !text.startsWith(QLatin1Char('*'))) fStyles->setItemText(row, QLatin1Char('*') + text);
  if (!modified && text.startsWith(QLatin1Char('*'))) fStyles->setItemText(row, text.mid(1));
}

// Searches by the id in the row's data, which the "*" in the text does not affect. An empty id
// clears the selection; an id without a row leaves the box as it is.
void HMExportSharpeningPane::setStyleControl(const std::string& guid, bool modified) {
  if (guid.empty()) {
    const QSignalBlocker quiet(fStyles);
    fStyles->setCurrentIndex(-1);
    return;
  }
  const QString id = QString::fromStdString(guid);
  for (int row = 0; row < fStyles->count(); ++row)
    if (fStyles->itemData(row, Qt::UserRole).toString() == id) return markStyle(row, modified);
}

// For the default style, which fillParams knows by name and not by id. The text is compared
// without its mark, and a name that is not listed leaves the box unchanged.
void HMExportSharpeningPane::setStyleControlName(const QString& name, bool modified) {
  for (int row = 0; row < fStyles->count(); ++row) {
    QString text = fStyles->itemText(row);
    if (text.startsWith(QLatin1Char('*'))) text = text.mid(1);
    if (text == name) return markStyle(row, modified);
  }
}

// Takes the values of a newly constructed settings object but keeps the switch, the expansion and
// the manual part as the user has them, so a reset does not turn the section off or fold it.
// fillParams is silent, so the change is reported here.
void HMExportSharpeningPane::onReset() {
  QVRef<HMExportSharpeningParams> defaults(new HMExportSharpeningParams());
  defaults->setEnabled(onOffChecked());
  defaults->setExpanded(isExpanded());
  defaults->setManualPaneOpen(fManual->isChecked());
  fillParams(defaults.get());
  emit paramsChanged();
}
