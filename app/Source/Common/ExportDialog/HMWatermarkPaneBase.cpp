// The watermark entries' shared controls: three sliders, the grid of nine places and Remove.
#include "HMWatermarkPaneBase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "HMExportWatermarkEntry.h"
#include "ZarvoButton.h"
#include "ZarvoHSliderEditWidget.h"

// Moves values both ways between a watermark entry and the controls built here. An edit leaves as
// a signal carrying the pane itself, so a receiver knows which pane to read back with getParams.
// fillParams goes the other way and raises fFilling meanwhile, which keeps the handlers connected
// here silent. The sliders hold their own values, while the chosen place lives in fLocation and
// the nine buttons only mirror it.
HMWatermarkPaneBase::HMWatermarkPaneBase(const QString& title, QWidget* parent)
    : QFrame(parent),
      fOwn(new QVBoxLayout()),
      fSize(new ZarvoHSliderEditWidget(this)),
      fInset(new ZarvoHSliderEditWidget(this)),
      fOpacity(new ZarvoHSliderEditWidget(this)),
      fRemove(new ZarvoButton(this)) {
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 6);
  layout->setSpacing(3);
  auto* header = new QHBoxLayout();
  auto* caption = new QLabel(title, this);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  header->addWidget(caption);
  header->addStretch(1);
  fRemove->setText(tr("Remove"));
  fRemove->setFocusPolicy(Qt::TabFocus);
  header->addWidget(fRemove);
  layout->addLayout(header);
  fOwn->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(fOwn);
  fSize->setLabelText(tr("Size"));
  fSize->setRange(1, 100);
  fInset->setLabelText(tr("Inset"));
  fInset->setRange(0, 50);
  fOpacity->setLabelText(tr("Opacity"));
  fOpacity->setRange(0, 100);
  for (ZarvoHSliderEditWidget* slider : {fSize, fInset, fOpacity}) {
    layout->addWidget(slider);
    connect(slider, &ZarvoHSliderEditWidgetBase::valueChanged, this, [this] {
      if (!fFilling) emit paramsChanged(this);
    });
    connect(slider, &ZarvoHSliderEditWidgetBase::valueChanging, this, [this] {
      if (!fFilling) emit updateFast(this);
    });
  }
  auto* placeRow = new QHBoxLayout();
  placeRow->addWidget(new QLabel(tr("Position"), this));
  auto* grid = new QGridLayout();
  grid->setSpacing(1);
  for (int i = 0; i < 9; ++i) {
    auto* place = new QToolButton(this);
    place->setCheckable(true);
    place->setFixedSize(18, 14);
    place->setAutoRaise(false);
    // The chosen place stands out.
    place->setStyleSheet(QStringLiteral("QToolButton:checked { background-color: palette(highlight); }"));
    // Index i runs row by row: 5 goes to row 5 / 3 = 1 and column 5 % 3 = 2, the right end of the
    // middle row.
    grid->addWidget(place, i / 3, i % 3);
    fPlaces << place;
    connect(place, &QToolButton::clicked, this, [this, i] {
      // A click toggles a checkable button, so clicking the chosen place again would leave none
      // checked; setLocation checks it again and clears the others.
      setLocation(i);
      if (!fFilling) emit paramsChanged(this);
    });
  }
  placeRow->addLayout(grid);
  placeRow->addStretch(1);
  layout->addLayout(placeRow);
  connect(fRemove, &QPushButton::clicked, this, [this] { emit deleteEntry(this); });
  setLocation(fLocation);
}

HMWatermarkPaneBase::~HMWatermarkPaneBase() = default;

void HMWatermarkPaneBase::setLocation(int location) {
  // An index outside 0 to 8 becomes 6, the bottom left place (row 2, column 0); -1 and 9 both end
  // there.
  fLocation = location >= 0 && location < 9 ? location : 6;
  for (int i = 0; i < fPlaces.size(); ++i) fPlaces[i]->setChecked(i == fLocation);
}

void HMWatermarkPaneBase::fillParams(HMExportWatermarkEntry* entry) {
  if (!entry) return;
  // Lowered again at the end whatever it was before, so a derived pane that raised it must raise
  // it again after calling this.
  fFilling = true;
  fSize->setValueAndBlockSignals(entry->size());
  fInset->setValueAndBlockSignals(entry->inset());
  fOpacity->setValueAndBlockSignals(entry->opacity());
  setLocation(entry->location());
  fFilling = false;
}

void HMWatermarkPaneBase::getParams(HMExportWatermarkEntry* entry) {
  if (!entry) return;
  entry->setType(type());
  entry->setSize(fSize->value());
  entry->setInset(fInset->value());
  entry->setOpacity(fOpacity->value());
  entry->setLocation(fLocation);
}
