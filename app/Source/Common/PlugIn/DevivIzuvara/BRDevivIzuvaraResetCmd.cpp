// The account reset under the progress window.
#include "BRDevivIzuvaraResetCmd.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QCoreApplication>

#include "HMDevivIzuvaraConfig.h"
#include "HMThreadedProgressCmd.h"
#include "QVDevivIzuvara.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"

namespace {

QString ResetCmdText(const char* text) { return QCoreApplication::translate("BRDevivIzuvaraResetCmd", text); }

}  // namespace

// The question, the worker and the failure box follow one another on the calling thread, and only
// the function handed to the progress command touches the engine.
int BRDevivIzuvaraResetCmd::execute(bool ask, QWidget* parent) {
  const QString service = QString::fromUtf8(QVDevivIzuvara::kMarketingName);
  const QString title = ResetCmdText("Reset %1").arg(service);
  if (ask) {
    // The single arg call fills both %1 places in the text with the service's name.
    ZarvoMessageBox box(title,
                        ResetCmdText("This will reset your %1 account. All published albums and cataloged folders will "
                                     "be unpublished. Any originals stored in %1 will be removed as well. All "
                                     "metadata, edits, and original photos will be maintained on the devices that own "
                                     "them. This operation can take some time and cannot be undone.")
                            .arg(service),
                        parent);
    box.setIcon(QMessageBox::Question);
    QAbstractButton* reset = box.addButton(ResetCmdText("Reset"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.exec();
    // Closing the box in any way other than the Reset button ends here. The 0 returned is the same
    // as after a successful reset, so the caller cannot tell the two apart.
    if (box.clickedButton() != reset) return 0;
  }
  HMThreadedProgressCmd command;
  command.setCancelEnabled(false);
  const int result = command.execute(
      title, true,
      [](__QVProgress* progress) {
        QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
        // With no engine the result is 1006, and the first-run mark below is still set.
        const int code = engine ? engine->resetSync(progress) : 1006;
        // Whatever the outcome, sync begins again as on its first run.
        if (HMDevivIzuvaraConfig* config = HMDevivIzuvaraConfig::sharedInstance()) config->setFirstRun(true);
        return code;
      },
      parent);
  if (result != 0) {
    // 1007 is kept out of the log, but the box below still reports it like other failures.
    if (result != 1007) QV_LOG_EVENT(result);
    ZarvoMessageBox::critical(parent, title,
                              ResetCmdText("Reset of %1 failed. Error: %2. See log for more information.")
                                  .arg(service)
                                  .arg(result));
  }
  return result;
}
