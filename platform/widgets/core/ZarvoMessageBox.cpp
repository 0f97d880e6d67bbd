// The application's message box, its responder seam and the core's message-box handler.
#include "ZarvoMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <cstdio>
#include <mutex>

#include "QVQtCF.h"
#include "QVSystem.h"

namespace {

// Runs message boxes for real or, while a responder is set, by asking that function which button
// to press. The one-call helpers build a box in runStandard and go through exec(), which hands
// record() to the responder and clicks the button it names. Boxes from the core enter at
// MessageBoxFromCore on the caller's thread and are passed to one presenter object owned by the
// application, so registerWithCore has to run once that object exists.
ZarvoMessageBox::Responder& MessageBoxResponder() {
  static ZarvoMessageBox::Responder responder;
  return responder;
}

// "&Yes" becomes "Yes". record() and the matching in exec() both use this, so a responder can
// answer with a text taken straight from the record.
QString MessageBoxPlainText(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace

// Shows the core's boxes on the user-interface thread; workers reach it by a blocking queued call.
class ZarvoMessageBoxPresenter : public QObject {
  Q_OBJECT

 public:
  Q_INVOKABLE void showOK(const QString& title, const QString& text) {
    ZarvoMessageBox box(QGuiApplication::applicationDisplayName(), title, QApplication::activeWindow());
    box.setInformativeText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
  }
};

namespace {

std::mutex& MessageBoxPresenterMutex() {
  static std::mutex mutex;
  return mutex;
}

// A QPointer, because the application deletes the presenter as its child: the pointer then turns
// null and the handler falls back to standard error.
QPointer<ZarvoMessageBoxPresenter>& MessageBoxPresenter() {
  static QPointer<ZarvoMessageBoxPresenter> presenter;
  return presenter;
}

void MessageBoxFromCore(void*, CFStringRef title, CFStringRef text) {
  const QString titleText = QVQtCF::toQString(title);
  const QString bodyText = QVQtCF::toQString(text);
  ZarvoMessageBoxPresenter* presenter = nullptr;
  {
    // Held only while the pointer is read. showOK blocks until the user closes the box, and
    // holding the lock that long would stall other threads' boxes.
    std::lock_guard<std::mutex> lock(MessageBoxPresenterMutex());
    presenter = MessageBoxPresenter().data();
  }
  QCoreApplication* app = QCoreApplication::instance();
  if (!presenter || !app) {
    // The application is gone (or not yet made): the console is all there is.
    std::fprintf(stderr, "%s\n%s\n", titleText.toLocal8Bit().constData(), bodyText.toLocal8Bit().constData());
    return;
  }
  // A blocking queued call to the caller's own thread would deadlock, so that case calls the
  // presenter directly.
  if (QThread::currentThread() == app->thread()) {
    presenter->showOK(titleText, bodyText);
  } else {
    QMetaObject::invokeMethod(presenter, "showOK", Qt::BlockingQueuedConnection, Q_ARG(QString, titleText),
                              Q_ARG(QString, bodyText));
  }
}

}  // namespace

ZarvoMessageBox::ZarvoMessageBox(const QString& title, const QString& text, QWidget* parent, bool windowModal)
    : QMessageBox(parent) {
  setWindowTitle(title);
  setText(text);
  // Window modality needs a parent window to block; without one the box blocks the whole
  // application even if windowModal was asked for.
  setWindowModality(windowModal && parent ? Qt::WindowModal : Qt::ApplicationModal);
}

ZarvoMessageBox::~ZarvoMessageBox() = default;

ZarvoMessageBoxRecord ZarvoMessageBox::record() const {
  ZarvoMessageBoxRecord r;
  r.title = windowTitle();
  r.text = text();
  r.informativeText = informativeText();
  for (QAbstractButton* button : buttons()) r.buttons << MessageBoxPlainText(button->text());
  if (QAbstractButton* preferred = defaultButton()) r.defaultButton = MessageBoxPlainText(preferred->text());
  // The live check box, not a copy: a tick set by the responder is what
  // isDontShowMeThisAgainChecked() reads after exec().
  r.checkBox = checkBox();
  return r;
}

void ZarvoMessageBox::setDontShowMeThisAgainVisible(bool visible) {
  if (!visible) {
    setCheckBox(nullptr);
    return;
  }
  // An existing check box is kept with its tick, so a second call with true changes nothing.
  if (!checkBox()) setCheckBox(new QCheckBox(tr("Don't show this again")));
}

bool ZarvoMessageBox::isDontShowMeThisAgainChecked() const { return checkBox() && checkBox()->isChecked(); }

// Stands in for Escape when the responder names no button: the explicit escape button, then
// Cancel, a reject-role button, No, and last a sole button. Yes and No give No; a lone OK gives
// OK; two accept-role buttons give null.
QAbstractButton* ZarvoMessageBox::escapeCandidate() const {
  if (QAbstractButton* escape = escapeButton()) return escape;
  if (QAbstractButton* cancel = button(Cancel)) return cancel;
  const QList<QAbstractButton*> all = buttons();
  for (QAbstractButton* b : all) {
    if (buttonRole(b) == RejectRole) return b;
  }
  if (QAbstractButton* no = button(No)) return no;
  return all.size() == 1 ? all.front() : nullptr;
}

int ZarvoMessageBox::exec() {
  // A copy, so the responder may replace or clear itself through setResponder while it is still
  // running.
  Responder responder = MessageBoxResponder();
  if (!responder) return QMessageBox::exec();
  // A box shown without buttons gets OK, as the real one does when it opens.
  if (buttons().isEmpty()) setStandardButtons(Ok);
  const QString answer = responder(record());
  QAbstractButton* chosen = nullptr;
  if (!answer.isEmpty()) {
    for (QAbstractButton* b : buttons()) {
      // The loop runs on after a match, so of two buttons with the same text the last one is
      // pressed.
      if (MessageBoxPlainText(b->text()) == answer) chosen = b;
    }
  }
  if (!chosen) chosen = escapeCandidate();
  if (!chosen) {
    // Ends the box without a clicked button, which runStandard turns into NoButton.
    reject();
    return result();
  }
  chosen->click();  // sets the clicked button and ends the box with that button's code
  return result();
}

// Shared by the one-call boxes, which differ only in their icon. With defaultButton NoButton the
// choice of default is left to Qt.
QMessageBox::StandardButton ZarvoMessageBox::runStandard(Icon icon, QWidget* parent, const QString& title,
                                                         const QString& text, StandardButtons buttons,
                                                         StandardButton defaultButton) {
  ZarvoMessageBox box(title, text, parent);
  box.setIcon(icon);
  box.setStandardButtons(buttons);
  if (defaultButton != NoButton) box.setDefaultButton(defaultButton);
  box.exec();
  return box.standardButton(box.clickedButton());
}

QMessageBox::StandardButton ZarvoMessageBox::question(QWidget* parent, const QString& title, const QString& text,
                                                      StandardButtons buttons, StandardButton defaultButton) {
  return runStandard(Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton ZarvoMessageBox::information(QWidget* parent, const QString& title, const QString& text,
                                                         StandardButtons buttons, StandardButton defaultButton) {
  return runStandard(Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton ZarvoMessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                                                     StandardButtons buttons, StandardButton defaultButton) {
  return runStandard(Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton ZarvoMessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                                                      StandardButtons buttons, StandardButton defaultButton) {
  return runStandard(Critical, parent, title, text, buttons, defaultButton);
}

void ZarvoMessageBox::setResponder(Responder responder) { MessageBoxResponder() = std::move(responder); }

bool ZarvoMessageBox::hasResponder() { return bool(MessageBoxResponder()); }

void ZarvoMessageBox::registerWithCore() {
  {
    std::lock_guard<std::mutex> lock(MessageBoxPresenterMutex());
    // Registering again reuses the living presenter; a new one is made only the first time or
    // after the old one was destroyed.
    if (!MessageBoxPresenter()) {
      auto* presenter = new ZarvoMessageBoxPresenter;
      presenter->setParent(QCoreApplication::instance());  // lives on the user-interface thread, dies with the app
      MessageBoxPresenter() = presenter;
    }
  }
  QVUtilsSetMessageBoxHandler(MessageBoxFromCore, nullptr);
}

// The presenter stays alive under the application, ready for a later registerWithCore().
void ZarvoMessageBox::unregisterFromCore() { QVUtilsSetMessageBoxHandler(nullptr, nullptr); }

#include "ZarvoMessageBox.moc"
