// The widget set's crop option bar: its row of controls and their signals.
#include "ZarvoCropOptionsBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>

#include "QVLog.h"
#include "ZarvoButton.h"
#include "ZarvoWidthHeightWidget.h"

ZarvoCropOptionsBar::ZarvoCropOptionsBar(QWidget* parent) : ZarvoToolOptionsBar(parent) {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  fControls = new QWidget(this);
  outer->addWidget(fControls);
  auto* row = new QHBoxLayout(fControls);
  row->setContentsMargins(8, 2, 8, 2);
  fPresets = new QComboBox(fControls);
  fPresets->setObjectName(QStringLiteral("cropPresetCombo"));
  fPresets->setToolTip(tr("Crop preset"));
  fPresets->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  row->addWidget(fPresets);
  connect(fPresets, &QComboBox::currentIndexChanged, this, [this](int position) {
    if (position >= 0) emit presetChangedSignal(position);
  });
  auto* angleLabel = new QLabel(tr("Angle"), fControls);
  row->addWidget(angleLabel);
  fAngle = new QDoubleSpinBox(fControls);
  fAngle->setObjectName(QStringLiteral("cropAngleSpin"));
  fAngle->setToolTip(tr("Straighten: the crop's angle in degrees"));
  fAngle->setRange(-kLargestAngle, kLargestAngle);
  fAngle->setDecimals(1);
  fAngle->setSingleStep(0.1);
  fAngle->setSuffix(QStringLiteral("\u00b0"));
  fAngle->setKeyboardTracking(false);
  angleLabel->setBuddy(fAngle);
  row->addWidget(fAngle);
  connect(fAngle, &QDoubleSpinBox::valueChanged, this, &ZarvoCropOptionsBar::angleChangedSignal);
  fSize = new ZarvoWidthHeightWidget(fControls);
  fSize->setObjectName(QStringLiteral("cropSizeFields"));
  row->addWidget(fSize);
  connect(fSize, &ZarvoWidthHeightWidget::widthChangedSignal, this, &ZarvoCropOptionsBar::widthChangedSignal);
  connect(fSize, &ZarvoWidthHeightWidget::heightChangedSignal, this, &ZarvoCropOptionsBar::heightChangedSignal);
  connect(fSize, &ZarvoWidthHeightWidget::flipWidthHeightClickedSignal, this,
          &ZarvoCropOptionsBar::flipWidthHeightClickedSignal);
  connect(fSize, &ZarvoWidthHeightWidget::dimensionUnitsChangedSignal, this,
          &ZarvoCropOptionsBar::dimensionUnitsChangedSignal);
  connect(fSize, &ZarvoWidthHeightWidget::resolutionChangedSignal, this,
          &ZarvoCropOptionsBar::resolutionChangedSignal);
  connect(fSize, &ZarvoWidthHeightWidget::resolutionUnitsChangedSignal, this,
          &ZarvoCropOptionsBar::resolutionUnitsChangedSignal);
  fContentAware = new QCheckBox(tr("Content-Aware Fill"), fControls);
  fContentAware->setObjectName(QStringLiteral("cropContentAwareCheck"));
  fContentAware->setToolTip(tr("Let the crop reach past the photo and fill what it uncovers"));
  row->addWidget(fContentAware);
  connect(fContentAware, &QCheckBox::toggled, this,
          [this](bool on) { emit contentAwareStateChanged(on ? Qt::Checked : Qt::Unchecked); });
  fLevel = new QToolButton(fControls);
  fLevel->setObjectName(QStringLiteral("cropStraightenButton"));
  fLevel->setText(tr("Straighten"));
  fLevel->setToolTip(tr("Draw a line along what should be level or upright"));
  fLevel->setCheckable(true);
  row->addWidget(fLevel);
  connect(fLevel, &QToolButton::toggled, this, [this] { emit levelClickedSignal(); });
  // Quarter turns of the photo.
  fRotateCCW = new QToolButton(fControls);
  fRotateCCW->setObjectName(QStringLiteral("cropRotateLeftButton"));
  fRotateCCW->setText(tr("Rotate Left"));
  fRotateCCW->setToolTip(tr("Turn the photo a quarter counter-clockwise"));
  row->addWidget(fRotateCCW);
  connect(fRotateCCW, &QToolButton::clicked, this, &ZarvoCropOptionsBar::rotateDocumentCCWClickedSignal);
  fRotateCW = new QToolButton(fControls);
  fRotateCW->setObjectName(QStringLiteral("cropRotateRightButton"));
  fRotateCW->setText(tr("Rotate Right"));
  fRotateCW->setToolTip(tr("Turn the photo a quarter clockwise"));
  row->addWidget(fRotateCW);
  connect(fRotateCW, &QToolButton::clicked, this, &ZarvoCropOptionsBar::rotateDocumentCWClickedSignal);
  // The guides over the crop, in the order of their codes.
  auto* overlayLabel = new QLabel(tr("Overlay"), fControls);
  row->addWidget(overlayLabel);
  fOverlay = new QComboBox(fControls);
  fOverlay->setObjectName(QStringLiteral("cropOverlayCombo"));
  fOverlay->setToolTip(tr("The guides drawn over the crop (O cycles them)"));
  fOverlay->addItems({tr("Thirds"), tr("Grid"), tr("Diagonal"), tr("Triangle"), tr("Golden Ratio"),
                      tr("Golden Spiral"), tr("None")});
  overlayLabel->setBuddy(fOverlay);
  row->addWidget(fOverlay);
  connect(fOverlay, &QComboBox::currentIndexChanged, this, [this](int position) {
    if (position >= 0) emit overlayTypeChangedSignal(KTZCropOverlayType(position));
  });
  row->addStretch(1);
  fCancel = new ZarvoButton(fControls);
  fCancel->setObjectName(QStringLiteral("cropCancelButton"));
  fCancel->setText(tr("Cancel"));
  row->addWidget(fCancel);
  fApply = new ZarvoButton(fControls);
  fApply->setObjectName(QStringLiteral("cropApplyButton"));
  fApply->setText(tr("Apply"));
  row->addWidget(fApply);
  connect(fCancel, &QPushButton::clicked, this, &ZarvoCropOptionsBar::cancelClickedSignal);
  connect(fApply, &QPushButton::clicked, this, &ZarvoCropOptionsBar::applyClickedSignal);
  // The keys work while the controls show.
  const struct {
    QKeySequence key;
    QWidget* on;
    void (ZarvoCropOptionsBar::*signal)();
  } keys[] = {{QKeySequence(Qt::Key_Return), fApply, &ZarvoCropOptionsBar::applyClickedSignal},
              {QKeySequence(Qt::Key_Enter), fApply, &ZarvoCropOptionsBar::applyClickedSignal},
              {QKeySequence(Qt::Key_Escape), fCancel, &ZarvoCropOptionsBar::cancelClickedSignal}};
  for (const auto& key : keys) {
    auto* shortcut = new QShortcut(key.key, key.on);
    connect(shortcut, &QShortcut::activated, this, key.signal);
    connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, key] {
      QVLogUTF8("ZarvoCropOptionsBar: the shortcut %s was activated ambiguously",
                key.key.toString(QKeySequence::PortableText).toUtf8().constData());
      emit(this->*key.signal)();
    });
  }
  fControls->hide();
}

ZarvoCropOptionsBar::~ZarvoCropOptionsBar() = default;

void ZarvoCropOptionsBar::setControlsVisible(bool visible) {
  if (fControls) fControls->setVisible(visible);
}

void ZarvoCropOptionsBar::setPresetItemsAndBlockSignals(const QStringList& names, const QVariantList& data) {
  const QSignalBlocker block(fPresets);
  fPresets->clear();
  for (int i = 0; i < names.size(); ++i) fPresets->addItem(names.at(i), i < data.size() ? data.at(i) : QVariant());
}

void ZarvoCropOptionsBar::setCurrentPresetAndBlockSignals(int position) {
  const QSignalBlocker block(fPresets);
  fPresets->setCurrentIndex(position);
}

QVariant ZarvoCropOptionsBar::presetData(int position) const { return fPresets->itemData(position); }

QString ZarvoCropOptionsBar::presetText(int position) const { return fPresets->itemText(position); }

QString ZarvoCropOptionsBar::currentPresetText() const { return fPresets->currentText(); }

int ZarvoCropOptionsBar::findPreset(const QString& name) const { return fPresets->findText(name); }

void ZarvoCropOptionsBar::setAngleAndBlockSignals(double degrees) {
  const QSignalBlocker block(fAngle);
  fAngle->setValue(degrees);
}

void ZarvoCropOptionsBar::setLevelAndBlockSignals(bool on) {
  const QSignalBlocker block(fLevel);
  fLevel->setChecked(on);
}

void ZarvoCropOptionsBar::setContentAwareAndBlockSignals(bool on) {
  const QSignalBlocker block(fContentAware);
  fContentAware->setChecked(on);
}

void ZarvoCropOptionsBar::setOverlayTypeAndBlockSignals(KTZCropOverlayType type) {
  const QSignalBlocker block(fOverlay);
  fOverlay->setCurrentIndex(int(type));
}

bool ZarvoCropOptionsBar::isLevelChecked() const { return fLevel->isChecked(); }
