// dialog_shots: the preferences dialog and its neighbours for review and for scripts.
//   dialog_shots --edition N [--lang en|de] --out DIR
//       one PNG per shown page of the preferences, then getting-started.png, learning-hub.png
//       and debug-dialog.png
//   dialog_shots --edition N [--lang en|de] [--set OBJECT=VALUE ...] --accept|--cancel
//       a combo box takes the entry with that text, a check box true or false, a line edit the
//       text; each message box is printed as "box: TITLE | TEXT" and answered with its first
//       button. Exit 0 when the dialog closed, 1 when it stayed open, 2 on bad arguments.
//   dialog_shots --edition N --run
//       the dialog shown for a person or a keyboard script: each focus change is printed as
//       "focus: OBJECT", then "result: accepted|rejected"; exit 0
// Offscreen unless QT_QPA_PLATFORM says otherwise; the home is ZELK_HOME's.
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTranslator>

#include <cstdio>

#include "HMConfigDlg.h"
#include "HMFirstRunSpringboard.h"
#include "HMHostConfig.h"
#include "HMLearningHub.h"
#include "HMLearningHubDialog.h"
#include "HMPreferencesDialog.h"
#include "HMSettings.h"
#include "QVConfig.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"
#include "ui_HMPreferencesDialog.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: dialog_shots --edition N [--lang en|de] (--out DIR | [--set OBJECT=VALUE ...] --accept|--cancel)\n");
  return 2;
}

// The window at its own size (the preferences fix theirs to the shown page).
bool Save(QWidget* widget, const QString& file) {
  widget->show();
  QApplication::processEvents();
  const bool saved = widget->grab().toImage().save(file, "PNG");
  if (!saved) std::fprintf(stderr, "dialog_shots: cannot write %s\n", qPrintable(file));
  return saved;
}

// Sets one control by object name; false for an unknown object or a value it cannot take.
bool SetControl(QWidget* root, const QString& name, const QString& value) {
  QWidget* found = root->findChild<QWidget*>(name);
  if (auto* combo = qobject_cast<QComboBox*>(found)) {
    const int row = combo->findText(value, Qt::MatchExactly);
    if (row < 0) return false;
    combo->setCurrentIndex(row);
    emit combo->activated(row);
    return true;
  }
  if (auto* box = qobject_cast<QCheckBox*>(found)) {
    if (value != "true" && value != "false") return false;
    box->setChecked(value == "true");
    return true;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(found)) {
    edit->setText(value);
    return true;
  }
  return false;
}

int Shots(HMPreferencesDialog& dialog, const QString& out) {
  if (!QDir().mkpath(out)) return 2;
  QTabWidget* tabs = dialog.ui()->tabWidget;
  bool ok = true;
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    ok &= Save(&dialog, QStringLiteral("%1/%2-%3.png").arg(out).arg(i + 1).arg(tabs->widget(i)->objectName()));
  }
  dialog.hide();
  HMFirstRunSpringboard springboard;
  ok &= Save(&springboard, out + "/getting-started.png");
  springboard.hide();
  HMLearningHubDialog hub(HMLearningHub::sharedInstance(), nullptr);
  hub.setAttribute(Qt::WA_DeleteOnClose, false);
  hub.navigate(QStringLiteral("http://127.0.0.1/learning-hub"));
  ok &= Save(&hub, out + "/learning-hub.png");
  hub.hide();
  HMConfigDlg debug;
  debug.createPanes();
  ok &= Save(&debug, out + "/debug-dialog.png");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QString edition, lang = "en", out;
  QStringList sets;
  int action = 0;  // 1 accept, 2 cancel
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const bool hasValue = i + 1 < argc;
    if (arg == "--edition" && hasValue) edition = QString::fromLocal8Bit(argv[++i]);
    else if (arg == "--lang" && hasValue) lang = QString::fromLocal8Bit(argv[++i]);
    else if (arg == "--out" && hasValue) out = QString::fromLocal8Bit(argv[++i]);
    else if (arg == "--set" && hasValue) sets << QString::fromLocal8Bit(argv[++i]);
    else if (arg == "--accept") action = 1;
    else if (arg == "--cancel") action = 2;
    else if (arg == "--run") action = 3;
    else return Usage();
  }
  bool numeric = false;
  const int product = edition.toInt(&numeric);
  if (action != 3) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!numeric || product <= 0 || (lang != "en" && lang != "de") || (out.isEmpty() == (action == 0))) return Usage();
  const QByteArray descriptor = QStringLiteral("<------,%1,03,00,------>").arg(product, 2, 10, QLatin1Char('0')).toLatin1();
  setenv("ZELK_TEST_HOSTCONFIG", descriptor.constData(), 1);

  QApplication app(argc, argv);
  if (HMHostConfig::sharedInstance()->initialize() != 0) {
    std::fprintf(stderr, "dialog_shots: edition %d is not known\n", product);
    return 2;
  }
  QVConfig::sharedInstance()->initialize(QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey()));
  QTranslator german, germanQt;
  if (lang == "de") {
    if (!german.load(QStringLiteral(":/Localization/DovraLayers_de"))) return 2;
    QCoreApplication::installTranslator(&german);
    if (germanQt.load(QStringLiteral(":/Localization/qtbase_de"))) QCoreApplication::installTranslator(&germanQt);
  }
  ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord& record) {
    std::printf("box: %s | %s\n", qPrintable(record.title), qPrintable(record.text));
    std::fflush(stdout);
    return record.buttons.value(0);
  });
  HMSettings* settings = HMSettings::sharedInstance();
  int result = 0;
  {
    HMPreferencesDialog dialog;
    if (!out.isEmpty()) {
      result = Shots(dialog, out);
    } else if (action == 3) {
      QObject::connect(&app, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
        if (!now) return;
        std::printf("focus: %s\n", qPrintable(now->objectName()));
        std::fflush(stdout);
      });
      const int ended = dialog.exec();
      std::printf("result: %s\n", ended == QDialog::Accepted ? "accepted" : "rejected");
      std::fflush(stdout);
    } else {
      for (const QString& set : sets) {
        const int equals = set.indexOf('=');
        if (equals <= 0 || !SetControl(&dialog, set.left(equals), set.mid(equals + 1))) {
          std::fprintf(stderr, "dialog_shots: cannot set %s\n", qPrintable(set));
          return 2;
        }
      }
      if (action == 1) {
        dialog.accept();
        result = dialog.result() == QDialog::Accepted ? 0 : 1;
      } else {
        dialog.reject();
        result = 0;
      }
    }
  }
  // As a close of the program would.
  settings->saveToDisk();
  return result;
}
