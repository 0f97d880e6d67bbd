// The HDR default look chooser: a frameless window of four look buttons with their descriptions
// over a dimmed parent window; a press reports the button's text and closes it accepted.
#include "BRHDRChooseDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "HMUtils.h"
#include "ZarvoLabel.h"
#include "ZarvoModalBackground.h"
#include "ZarvoToolButton.h"

namespace {

// Lets the user pick one of four HDR looks and hands the choice on as the text of the pressed
// button. The constructor builds a column per look from a small table, with a painted icon, a
// button and a description, and connects all the buttons to one slot. That slot emits
// buttonClicked and then accepts the dialog. Showing the dialog puts a dimming background over the
// parent's window, and hiding or destroying the dialog removes it.
QString ChooseText(const char* text) { return QCoreApplication::translate("BRHDRChooseDlg", text); }

// A picture of the look: a sky over a dark foreground with a bright window, its contrast and
// colour as strong as the look makes them.
QIcon ChooseLookIcon(bool surreal, bool automatic) {
  // A new pixmap has undefined content; the sky (rows 0 to 79) and the foreground (rows 80 to 127)
  // together cover all of it.
  QPixmap picture(128, 128);
  QPainter painter(&picture);
  QLinearGradient sky(0, 0, 0, 80);
  sky.setColorAt(0, surreal ? QColor(30, 70, 170) : QColor(110, 150, 200));
  sky.setColorAt(1, surreal ? QColor(250, 170, 60) : QColor(225, 215, 195));
  painter.fillRect(0, 0, 128, 80, sky);
  // The automatic looks differ from the plain ones only in this lighter foreground; the other
  // colours depend on surreal alone.
  painter.fillRect(0, 80, 128, 48, automatic ? QColor(95, 85, 70) : QColor(60, 52, 44));
  // Drawn after sky and foreground because it overlaps both, from row 62 to row 105. The lit
  // window must follow it, or the dark block would cover it.
  painter.fillRect(18, 62, 34, 44, surreal ? QColor(40, 30, 25) : QColor(80, 70, 60));
  painter.fillRect(26, 72, 18, 16, surreal ? QColor(255, 220, 120) : QColor(240, 230, 200));
  painter.setBrush(surreal ? QColor(255, 240, 170) : QColor(255, 250, 235));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPoint(92, 30), 12, 12);
  return QIcon(picture);
}

}  // namespace

BRHDRChooseDlg::BRHDRChooseDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("BRHDRChooseDlg"));
  setWindowTitle(ChooseText("Choose HDR Default"));
  // The class selector keeps the colour on the dialog itself, so labels and buttons do not inherit
  // it. A factor of 115 divides the brightness by 1.15, turning a grey of 230 into 200. The colour
  // is taken once, so a later palette change does not alter it.
  setStyleSheet(QStringLiteral("BRHDRChooseDlg { background-color: %1; }")
                    .arg(palette().color(QPalette::Window).darker(115).name()));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("mTopWidget"));
  auto* topLayout = new QVBoxLayout(top);
  auto* choose = new ZarvoLabel(top);
  choose->setText(ChooseText("Choose your prefered default look. These settings can be adjusted at any time."));
  choose->setObjectName(QStringLiteral("mChooseLabel"));
  topLayout->addWidget(choose);
  layout->addWidget(top);
  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("mBottomWidget"));
  auto* row = new QHBoxLayout(bottom);
  // Each name is the stem of three object names: "mNatural" gives mNaturalWidget,
  // mNaturalToolButton and mNaturalLabel. The texts are only marked for translation here, under
  // the same context that ChooseText looks them up in; a different context would leave them
  // untranslated.
  const struct {
    const char* name;
    const char* text;
    const char* description;
    bool surreal;
    bool automatic;
  } looks[] = {
      {"mNatural", QT_TRANSLATE_NOOP("BRHDRChooseDlg", "Natural"),
       QT_TRANSLATE_NOOP("BRHDRChooseDlg", "Modest tonal mapping with no automatic adjustments."), false, false},
      {"mNaturalAuto", QT_TRANSLATE_NOOP("BRHDRChooseDlg", "Natural Auto"),
       QT_TRANSLATE_NOOP("BRHDRChooseDlg", "Modest tonal mapping with automatic tone adjustments."), false, true},
      {"mSurreal", QT_TRANSLATE_NOOP("BRHDRChooseDlg", "Surreal"),
       QT_TRANSLATE_NOOP("BRHDRChooseDlg",
                         "Strong tonal mapping with enhanced details and color. No automatic adjustments"),
       true, false},
      {"mSurrealAuto", QT_TRANSLATE_NOOP("BRHDRChooseDlg", "Surreal Auto"),
       QT_TRANSLATE_NOOP("BRHDRChooseDlg",
                         "Strong tonal mapping with enhanced details, color and automatic tonal adjustments."),
       true, true},
  };
  for (const auto& look : looks) {
    auto* column = new QWidget(bottom);
    column->setObjectName(QString::fromLatin1(look.name) + QStringLiteral("Widget"));
    column->setMinimumSize(100, 100);
    auto* columnLayout = new QVBoxLayout(column);
    auto* button = new ZarvoToolButton(column);
    button->setObjectName(QString::fromLatin1(look.name) + QStringLiteral("ToolButton"));
    // This translated text is also what buttonClicked reports, so a receiver has to compare it
    // with translated names.
    button->setText(ChooseText(look.text));
    button->setIcon(ChooseLookIcon(look.surreal, look.automatic));
    button->setIconSize(QSize(128, 128));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(false);
    button->setMinimumSize(140, 160);
    connect(button, &QAbstractButton::clicked, this, &BRHDRChooseDlg::onButtonClicked);
    auto* label = new ZarvoLabel(column);
    label->setText(ChooseText(look.description));
    label->setObjectName(QString::fromLatin1(look.name) + QStringLiteral("Label"));
    label->setMaximumWidth(140);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    columnLayout->addWidget(button);
    columnLayout->addWidget(label, 1);
    row->addWidget(column);
    // Kept in left-to-right order, for the sender check in onButtonClicked and for the startup
    // trace.
    mButtons.append(button);
  }
  layout->addWidget(bottom);
}

// The base destructor hides a dialog that is still visible, but by then the call no longer reaches
// this class's hideEvent, so the background has to go here.
BRHDRChooseDlg::~BRHDRChooseDlg() { delete mBackground.data(); }

void BRHDRChooseDlg::onButtonClicked() {
  // sender() is null when the slot is called directly; the dialog then closes accepted without
  // reporting a look.
  if (auto* button = qobject_cast<ZarvoToolButton*>(sender()); button && mButtons.contains(button))
    emit buttonClicked(button->text());
  // Comes after the signal, so directly connected receivers know the look before the dialog
  // closes.
  accept();
}

void BRHDRChooseDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A repeated show event keeps the existing background. Without a parent there is no window to
  // dim.
  if (!mBackground && parentWidget()) {
    // The parent may be a nested widget, so its top-level window is used and the whole window is
    // dimmed.
    mBackground = new ZarvoModalBackground(parentWidget()->window());
    mBackground->showOverWindow();
  }
  if (!HMUtils::startupTraceEnabled()) return;
  // Traced once the window manager has placed the window.
  QTimer::singleShot(0, this, [this] {
    // The dialog may have been closed before the event loop got here; having it as the timer's
    // context already rules out a call after its destruction.
    if (!isVisible()) return;
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown BRHDRChooseDlg"));
    for (ZarvoToolButton* button : mButtons) {
      // Screen coordinates, so the traced rectangle gives the button's place on the desktop
      // whatever widgets it is nested in.
      const QRect r(button->mapToGlobal(QPoint(0, 0)), button->size());
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("hdr: look %1 %2 %3 %4 %5")
                                               .arg(button->text())
                                               .arg(r.x())
                                               .arg(r.y())
                                               .arg(r.width())
                                               .arg(r.height()));
    }
  });
}

void BRHDRChooseDlg::hideEvent(QHideEvent* event) {
  // Removes the dimming on any hide, whether a look was chosen or the dialog was dismissed; the
  // next show builds a new background.
  delete mBackground.data();
  QDialog::hideEvent(event);
}
