// The error dialog: its title and the graphics-card explanation.
#include "HMErrorDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>

#include "HMGraphics.h"
#include "HMHostConfig.h"
#include "HMPluginMgr.h"
#include "QVQtCF.h"
#include "ZarvoMainWindow.h"

// The constructor builds the whole dialog on top of the base class's message and code, with the
// active main window as parent. The title names the current plugin, or shows the product key when
// no plugin id is set. For codes other than kUnsupportedVideoCard the work ends there; 1018 goes
// on to add the explanation and the error number as informative text. If a help page is set, its
// link is opened by a handler on the label that shows it.
HMErrorDialog::HMErrorDialog(const QString& message, int code)
    : ZarvoErrorDialog(message, code, ZarvoMainWindow::activeWindow()) {
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  const QString module = manager->curPluginID();
  const QString name = module.isEmpty() ? QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey())
                                        : manager->pluginNameForID(module);
  setWindowTitle(QCoreApplication::translate("HMErrorDialog", "%1 Error").arg(name));
  if (code != kUnsupportedVideoCard) return;

  QString text = QCoreApplication::translate(
      "HMErrorDialog",
      "Your video card configuration is not supported. Generally updating your video card driver will fix this. "
      "Please contact your computer manufacture for the latest driver.");
  // The requirements page is a build setting; without one there is nothing to point to.
  const QUrl page = HMGraphics::helpArticleUrl();
  if (!page.isEmpty()) {
    // The address is placed in the markup twice, as link target and as visible text, so characters
    // such as an ampersand are escaped first.
    const QString address = page.toString().toHtmlEscaped();
    text += QCoreApplication::translate("HMErrorDialog",
                                        "<br><br>For more information regarding video card requirements please visit ");
    // U+200B is a zero-width space: invisible, but a place where the line may break before a long
    // address.
    text += QChar(0x200B) + QStringLiteral("<a href=\"%1\">%1</a>").arg(address);
  }
  text += QStringLiteral("<br><br>Error Number: %1").arg(code);
  setTextFormat(Qt::RichText);
  setInformativeText(text);
  setTextInteractionFlags(Qt::TextBrowserInteraction);
  // The link opens in the desktop's browser and the dialog stays.
  if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
    // The label is found by the object name QMessageBox gives it and exists only once
    // setInformativeText() has run, so this block has to come after that call. QLabel emits
    // linkActivated only while it does not open external links itself.
    label->setOpenExternalLinks(false);
    connect(label, &QLabel::linkActivated, this, [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
  }
}

HMErrorDialog::~HMErrorDialog() = default;
