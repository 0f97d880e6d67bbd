// The widget set's controls panel.
#include "ZarvoPaneControlsWidget.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include "ZarvoPane.h"

// Holds a panel's header state (name, on/off switch, expanded flag) and makes the two header
// widgets that a frame later moves into its own header. Changes made through the setters go out as
// signals, which the frame answers by redrawing its header or opening and closing. A name typed by
// the user goes to the onHeaderNameChanged hook instead.
ZarvoPaneControlsWidget::ZarvoPaneControlsWidget(QWidget* parent)
    : ZarvoWidget(parent), fNameEdit(new QLineEdit(this)), fOnOff(new QToolButton(this)) {
  fNameEdit->setObjectName(QStringLiteral("paneHeaderName"));
  fNameEdit->setReadOnly(true);
  fNameEdit->setFrame(false);
  // Read-only it reads as the header's title; editable it shows its field.
  fNameEdit->setStyleSheet(
      QStringLiteral("QLineEdit[readOnly=\"true\"] { background: transparent; font-weight: bold; }"));
  fNameEdit->hide();
  fOnOff->setObjectName(QStringLiteral("paneOnOff"));
  fOnOff->setCheckable(true);
  fOnOff->setChecked(true);
  fOnOff->setText(tr("On"));
  fOnOff->setToolTip(tr("Switch this adjustment on or off"));
  fOnOff->hide();
  connect(fOnOff, &QToolButton::toggled, this, [this](bool on) {
    fOnOff->setText(on ? tr("On") : tr("Off"));
    emit onOffChanged(on);
  });
  // Emitted on Return and on loss of focus, so it can come twice for one edit; the second time the
  // name equals fHeaderName and the hook isn't called again.
  connect(fNameEdit, &QLineEdit::editingFinished, this, [this] {
    if (!fNameEditable) return;
    const QString name = fNameEdit->text().trimmed();
    if (name.isEmpty() || name == fHeaderName) {
      fNameEdit->setText(fHeaderName);
      fNameEdit->setCursorPosition(0);
      return;
    }
    fHeaderName = name;
    fNameEdit->setCursorPosition(0);
    onHeaderNameChanged(name);
  });
}

ZarvoPaneControlsWidget::~ZarvoPaneControlsWidget() = default;

void ZarvoPaneControlsWidget::setExpanded(bool expanded) {
  // This check ends the exchange between panel and frame, which call each other on a change.
  if (expanded == fExpanded) return;
  fExpanded = expanded;
  emit expandedChanged(expanded);
}

void ZarvoPaneControlsWidget::autoResizeHeightIncrement(int pixels) {
  // The sum counts the request even when the height can't follow: at a minimum height of 20, -30
  // is added to the sum but the minimum stays 20.
  fAutoResized += pixels;
  if (minimumHeight() + pixels >= 0) setMinimumHeight(minimumHeight() + pixels);
}

void ZarvoPaneControlsWidget::setHeaderName(const QString& name) {
  fHeaderName = name;
  fNameEdit->setText(name);
  // A field shows the text around its cursor, which setText puts at the end: in a narrow header
  // the name's start, not its tail, is what reads.
  fNameEdit->setCursorPosition(0);
  emit headerChanged();
}

QString ZarvoPaneControlsWidget::headerName() const { return fHeaderName.isEmpty() ? windowTitle() : fHeaderName; }

void ZarvoPaneControlsWidget::setHeaderNameEditable(bool editable) {
  fNameEditable = editable;
  fNameEdit->setReadOnly(!editable);
  // The style sheet's read-only rule follows the property.
  fNameEdit->style()->unpolish(fNameEdit);
  fNameEdit->style()->polish(fNameEdit);
}

void ZarvoPaneControlsWidget::setOnOffVisible(bool visible) {
  fOnOffVisible = visible;
  // While the switch is still the panel's own child it stays hidden, since no layout here places
  // it; the frame shows it once it is in the header.
  fOnOff->setVisible(visible && fOnOff->parentWidget() != this);
  emit headerChanged();
}

void ZarvoPaneControlsWidget::setOnOffChecked(bool checked) { fOnOff->setChecked(checked); }

void ZarvoPaneControlsWidget::setOnOffCheckedAndBlockSignals(bool checked) {
  // Blocks the panel's signals, not the button's: the toggled handler still updates the text, but
  // its onOffChanged isn't delivered.
  const QSignalBlocker blocker(this);
  fOnOff->setChecked(checked);
  fOnOff->setText(checked ? tr("On") : tr("Off"));
}

bool ZarvoPaneControlsWidget::onOffChecked() const { return fOnOff->isChecked(); }

void ZarvoPaneControlsWidget::setShowHideButtonEnabled(bool enabled) {
  fShowHide = enabled;
  emit headerChanged();
}

// Null as well when the direct parent is some other widget than a ZarvoPane.
ZarvoPane* ZarvoPaneControlsWidget::pane() const { return qobject_cast<ZarvoPane*>(parentWidget()); }
