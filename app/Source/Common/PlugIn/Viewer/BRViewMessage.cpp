// The browse views' message over an empty viewer.
#include "BRViewMessage.h"

#include <QHBoxLayout>
#include <QLabel>

#include "QVTheme.h"

// Builds one hidden label with no parent, which show() later hands to a view through its layout.
// From then on the view owns it, and the QPointer turns null if the view deletes it, so the
// methods test it before use.
BRViewMessage::BRViewMessage() {
  fLabel = new QLabel();
  fLabel->setObjectName(QStringLiteral("viewMessage"));
  fLabel->setScaledContents(true);
  fLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
  fLabel->setStyleSheet(QStringLiteral("font: 18pt;"));
  QPalette palette = fLabel->palette();
  palette.setBrush(QPalette::WindowText, QVTheme::color(QVTheme::TEXT_COLOR));
  fLabel->setPalette(palette);
  fLabel->hide();
}

BRViewMessage::~BRViewMessage() {
  // A label the view took goes with the view; one never shown is ours.
  if (fLabel && !fLabel->parent()) delete fLabel.data();
}

QString BRViewMessage::emptyText(int viewPhotos, bool searchOrFilterActive) {
  if (viewPhotos != 0) return tr("No Photo Selected");
  if (searchOrFilterActive) return tr("No Results Found");
  return tr("No Photos Found");
}

void BRViewMessage::show(QWidget* view, const QString& text) {
  if (!fLabel || !view) return;
  // Only the first show, or a move to another view, touches the layout; later calls just change
  // the text.
  if (fLabel->parentWidget() != view) {
    QLayout* layout = view->layout();
    if (!layout) layout = new QHBoxLayout(view);
    layout->addWidget(fLabel);
    layout->setAlignment(fLabel, Qt::AlignCenter);
  }
  fLabel->setText(text);
  fLabel->show();
  fLabel->raise();
  // Paints at once instead of waiting for the event loop.
  fLabel->repaint();
}

void BRViewMessage::hide() {
  if (fLabel) fLabel->hide();
}

QString BRViewMessage::text() const {
  // Visibility is judged relative to the parent, so the text is still reported while the view
  // itself is hidden.
  return fLabel && fLabel->parentWidget() && fLabel->isVisibleTo(fLabel->parentWidget()) ? fLabel->text() : QString();
}
