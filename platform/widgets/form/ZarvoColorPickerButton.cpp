// The colour swatch button.
#include "ZarvoColorPickerButton.h"

#include <QColorDialog>
#include <QPaintEvent>
#include <QPainter>

// Shows one colour and lets a dialog edit it live. A click opens the dialog, whose signals feed
// setColor as the choice moves, and a cancel puts back the colour saved in fBefore. The dialog
// deletes itself on close, which clears fDialog, so the next click makes a new one.
ZarvoColorPickerButton::ZarvoColorPickerButton(QWidget* parent) : QToolButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QToolButton::clicked, this, &ZarvoColorPickerButton::openDialog);
}

// The dialog is a child of the window, not of this button, and could outlive it; deleting null
// does nothing.
ZarvoColorPickerButton::~ZarvoColorPickerButton() { delete fDialog.data(); }

void ZarvoColorPickerButton::setColor(const QColor& color) {
  if (fColor == color) return;
  fColor = color;
  update();
}

void ZarvoColorPickerButton::openDialog() {
  if (fDialog) {
    fDialog->raise();
    return;
  }
  fBefore = fColor;
  // Without a valid colour the dialog starts on white, yet a cancel still restores the invalid
  // one.
  fDialog = new QColorDialog(fColor.isValid() ? fColor : QColor(Qt::white), window());
  fDialog->setObjectName(QStringLiteral("ZarvoColorPickerDialog"));
  fDialog->setOption(QColorDialog::DontUseNativeDialog, true);
  fDialog->setAttribute(Qt::WA_DeleteOnClose, true);
  connect(fDialog, &QColorDialog::currentColorChanged, this, [this](const QColor& c) {
    setColor(c);
    emit colorChanging(c);
  });
  connect(fDialog, &QColorDialog::colorSelected, this, [this](const QColor& c) {
    setColor(c);
    emit colorChanged(c);
  });
  connect(fDialog, &QDialog::rejected, this, [this] {
    setColor(fBefore);
    emit colorPickerCanceled();
  });
  fDialog->open();
}

QColor ZarvoColorPickerButton::displayColor() const {
  QColor shown = fColor;
  if (shown.isValid() && !isEnabled()) shown.setAlpha(90);
  return shown;
}

void ZarvoColorPickerButton::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter painter(this);
  const QRect box = rect().adjusted(1, 1, -2, -2);
  painter.setPen(isEnabled() ? palette().color(QPalette::Mid) : palette().color(QPalette::Dark));
  if (fColor.isValid()) {
    painter.setBrush(displayColor());
  } else {
    painter.setBrush(Qt::NoBrush);
  }
  painter.drawRect(box);
}
