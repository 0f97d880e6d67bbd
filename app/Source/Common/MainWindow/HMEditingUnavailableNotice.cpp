// The middle area's notice for an open photo that no module shows: a centred, wrapped text over
// the area's pages, resized with them.
#include "HMEditingUnavailableNotice.h"

#include <QEvent>

HMEditingUnavailableNotice::HMEditingUnavailableNotice(QWidget* view) : QLabel(view) {
  setObjectName(QStringLiteral("HMEditingUnavailableNotice"));
  setAlignment(Qt::AlignCenter);
  setWordWrap(true);
  setMargin(24);
  // The page's own background shows through; the text takes the theme's window text colour.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setForegroundRole(QPalette::WindowText);
  hide();
  if (view) {
    view->installEventFilter(this);
    setGeometry(view->rect());
  }
}

void HMEditingUnavailableNotice::showFor(const QString& photoName) {
  if (photoName.isEmpty()) {
    hide();
    return;
  }
  setText(tr("Editing is not available yet.\n\n%1 is open, but no module of this version can show or edit it.")
              .arg(photoName));
  if (QWidget* view = parentWidget()) setGeometry(view->rect());
  show();
  raise();
}

bool HMEditingUnavailableNotice::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QLabel::eventFilter(watched, event);
}
