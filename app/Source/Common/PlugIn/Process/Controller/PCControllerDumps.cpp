// The edit controller's developer dumps (the settings archive written to a chosen file) and the
// run of a filter plug-in of another maker.
#include <QFileDialog>

#include "IQVModuleView.h"
#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

int PCController::saveSettingsToFile() {
  PCStackDocCtrlr* doc = pcDocCtrlr();
  if (!doc) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  CFDataRef made = nullptr;
  const int err = doc->createArchive(made);
  QVQtCF::Ref<CFDataRef> archive(made);
  if (err || !archive) {
    if (err != 1007) QV_LOG_EVENT(err ? err : 1026);
    return err ? err : 1026;
  }
  const QVQtPath path = documentPath();
  const QString proposed = path.folderPath() + QLatin1Char('/') + path.baseName();
  QString chosen;
  if (askSettingsFile) {
    chosen = askSettingsFile(proposed);
  } else {
    QWidget* parent = fView ? view()->mainWindow() : nullptr;
    chosen = QFileDialog::getSaveFileName(parent, tr("Save Settings"), proposed, tr("Settings (*.plist)"));
  }
  if (chosen.isEmpty()) return 1007;
  // Through the save writer: written beside the file and moved over it at the end (a failed
  // write leaves the old file), a link replaced as a name, a FIFO or folder refused.
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(chosen)));
  if (!url || QVImageFormatSaveData(url.get(), archive.get()) != 0) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  return 0;
}
