// The application's message box: a QMessageBox titled and modal as the shell asks, with a
// responder seam through which tests see what would be shown and answer it, and the core's one
// message-box handler (boxes asked for on any thread are shown on the user-interface thread).
#pragma once

#include <QCheckBox>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

// What a box would show: its title, texts, and the texts of its buttons (mnemonic "&" removed)
// in the order the box lists them, with the default button's text.
struct ZarvoMessageBoxRecord {
  QString title;
  QString text;
  QString informativeText;
  QStringList buttons;
  QString defaultButton;
  // The box's "don't show this again" check box, null without one; a responder may tick it
  // before it answers.
  QCheckBox* checkBox = nullptr;
};

class ZarvoMessageBox : public QMessageBox {
  Q_OBJECT

 public:
  // A box titled title with text over parent. windowModal true blocks only the parent's window
  // (a sheet over it); false blocks the whole application.
  ZarvoMessageBox(const QString& title, const QString& text, QWidget* parent = nullptr, bool windowModal = false);
  ~ZarvoMessageBox() override;

  // Runs the box modally, or, while a responder is set, hands its record to the responder and
  // presses the button whose text it answers ("" or an unknown text: the box is closed as with
  // Escape). Returns what QMessageBox::exec returns for that button.
  int exec() override;
  // The record of this box as it stands.
  ZarvoMessageBoxRecord record() const;
  // Gives the box its "don't show this again" check box (unticked), or takes it away.
  void setDontShowMeThisAgainVisible(bool visible);
  // Whether that box is there and ticked.
  bool isDontShowMeThisAgainChecked() const;

  // The usual one-call boxes, through exec() (and so through the responder).
  static StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                 StandardButtons buttons = StandardButtons(Yes | No),
                                 StandardButton defaultButton = NoButton);
  static StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                    StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
  static StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
  static StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                 StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);

  // Test seam: while set, no box is shown; every exec() asks the responder which button to
  // press. Set and cleared on the user-interface thread; an empty function clears it.
  using Responder = std::function<QString(const ZarvoMessageBoxRecord&)>;
  static void setResponder(Responder responder);
  // Whether a responder is set.
  static bool hasResponder();

  // Registers the core's message-box handler: QVUtilsMessageBoxOK then shows a box with the
  // title as its text, the formatted text as its informative text and one OK button. From a
  // thread other than the user-interface thread the call waits until the box is closed there.
  // Call on the user-interface thread once the application object exists.
  static void registerWithCore();
  // Removes it again (the core writes to standard error).
  static void unregisterFromCore();

 private:
  static StandardButton runStandard(Icon icon, QWidget* parent, const QString& title, const QString& text,
                                    StandardButtons buttons, StandardButton defaultButton);
  QAbstractButton* escapeCandidate() const;
};
