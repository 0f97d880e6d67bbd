// Test tooling: the new document, new canvas, canvas size and custom size presets dialogs run
// offscreen from the command line with the fields given, their message boxes answered OK and
// printed as "box: TITLE | TEXT", and each dialog optionally written as a picture (--shot).
//   docdialogs_tool canvas --folder DIR --name NAME --size WxH{in|cm|px} --res R[/in|/cm]
//   docdialogs_tool newdoc [--size ...] [--res ...] [--depth 8|16] [--lang de]
//   docdialogs_tool canvassize [--size WxHpx] [--res R[/in|/cm]] [--lang de]
//   docdialogs_tool sizes --add NAME:W:H:UNIT ... [--cancel] | sizes --list
// Runs in a temporary home unless ZELK_HOME is set (the presets of "sizes" live there).
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "HMBrowseCurrentFolder.h"
#include "HMCanvasSizeDialog.h"
#include "HMCustomSizesDialog.h"
#include "HMDensityUnitComboBox.h"
#include "HMDoc.h"
#include "HMHostConfig.h"
#include "HMNewCanvasDialog.h"
#include "HMNewFileDialog.h"
#include "HMSizeUnitComboBox.h"
#include "KTZCropPresets.h"
#include "QVDoc.h"
#include "QVPhotoLocation.h"
#include "ZarvoDoubleLineEditBase.h"
#include "ZarvoMessageBox.h"

namespace {

// Runs one dialog per command: main prepares the process and hands the remaining words to the
// function of that command, which parses them, opens the dialog and works on it from a zero timer
// that fires inside the modal loop. Each timer callback has to leave the dialog closed, or exec
// would not return and the tool would hang. Results go to standard output. The exit status is 0
// when the command went through, 1 when the dialog did not accept and 2 for arguments or a
// start-up that failed.
struct Size {
  bool given = false;
  QString width, height;
  // 1 for inches, 2 for centimetres, 3 for pixels, the data values of the unit combo boxes.
  char unit = 1;
};
struct Resolution {
  bool given = false;
  QString value;
  // 1 for pixels per inch, 2 for pixels per centimetre.
  int unit = 1;
};

// Takes "13x19in" apart into "13", "19" and unit 1. The numbers stay text and are not checked
// here, since they are typed into the fields as they are. A missing unit or anything but two parts
// gives false and leaves given unset.
bool ParseSize(const QString& text, Size* size) {
  QString rest = text;
  size->unit = rest.endsWith("in") ? 1 : rest.endsWith("cm") ? 2 : rest.endsWith("px") ? 3 : 0;
  if (size->unit == 0) return false;
  // The unit goes before the split, because the x in "px" would otherwise count as a separator:
  // "10x20px" would fall into three parts.
  rest.chop(2);
  const QStringList parts = rest.split('x');
  if (parts.size() != 2) return false;
  size->width = parts[0];
  size->height = parts[1];
  size->given = true;
  return true;
}

// "118/cm" becomes "118" with unit 2; without a suffix the value counts per inch. An empty number,
// as in "/in", gives false.
bool ParseResolution(const QString& text, Resolution* res) {
  QString value = text;
  res->unit = 1;
  if (value.endsWith("/cm")) res->unit = 2;
  if (value.endsWith("/cm") || value.endsWith("/in")) value.chop(3);
  res->value = value;
  res->given = true;
  return !value.isEmpty();
}

// setText does not emit these two signals, so they are sent by hand for the dialog to react as to
// real typing.
void Type(ZarvoDoubleLineEditBase* edit, const QString& text) {
  edit->setText(text);
  emit edit->textEdited(text);
  emit edit->editingFinished();
}

void SelectData(QComboBox* combo, int data) {
  const int index = combo->findData(data);
  // findData gives -1 for a value the combo lacks; the selection then stays as it was.
  if (index >= 0) combo->setCurrentIndex(index);
}

// The size and resolution fields of the new document and canvas size dialogs.
void FillFields(QDialog& dialog, const Size& size, const Resolution& res) {
  auto* density = dialog.findChild<HMDensityUnitComboBox*>("mResolutionComboBox");
  auto* resolution = dialog.findChild<ZarvoDoubleLineEditBase*>("mResolutionEdit");
  if (res.given) {
    SelectData(density, res.unit);
    Type(resolution, res.value);
  }
  if (size.given) {
    // The unit comes before the numbers, because changing it converts what the fields show: 13
    // inches at 300 become 3900 pixels. Done afterwards, it would convert the values just typed.
    SelectData(dialog.findChild<HMSizeUnitComboBox*>("mWidthSizeUnitComboBox"), size.unit);
    Type(dialog.findChild<ZarvoDoubleLineEditBase*>("mWidthEdit"), size.width);
    Type(dialog.findChild<ZarvoDoubleLineEditBase*>("mHeightEdit"), size.height);
  }
}

// Does nothing without a file name. The events are processed between show and grab so that layout
// and painting have caught up. A picture that cannot be written is only reported; the exit status
// does not change.
void Shoot(QWidget& dialog, const QString& file) {
  if (file.isEmpty()) return;
  dialog.adjustSize();
  dialog.show();
  QApplication::processEvents();
  if (!dialog.grab().save(file)) std::fprintf(stderr, "docdialogs_tool: cannot write %s\n", qPrintable(file));
}

QPushButton* OkButton(QDialog& dialog) {
  return dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
}

int Canvas(const QStringList& args, const QString& shot) {
  QString folder, name;
  Size size;
  Resolution res;
  // Options are read as name and value pairs, so a last word without a partner is ignored, as are
  // unknown names. The parsers run inside the conditions: a good value makes the condition false
  // and the loop simply goes on.
  for (int i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--folder") folder = args[i + 1];
    else if (args[i] == "--name") name = args[i + 1];
    else if (args[i] == "--size" && !ParseSize(args[i + 1], &size)) return 2;
    else if (args[i] == "--res" && !ParseResolution(args[i + 1], &res)) return 2;
  }
  HMSetBrowseCurrentFolderForTesting(QVQtPath(folder, true));
  HMNewCanvasDialog dialog;
  QTimer::singleShot(0, &dialog, [&] {
    dialog.findChild<QLineEdit*>("mNameEdit")->setText(name);
    FillFields(dialog, size, res);
    Shoot(dialog, shot);
    if (OkButton(dialog)->isEnabled()) OkButton(dialog)->click();
    // Still open means that OK was disabled or that pressing it was refused.
    if (dialog.isVisible()) {
      std::printf("refused\n");
      dialog.reject();
    }
  });
  const int result = dialog.exec();
  if (result != 1 || !dialog.mPhotoLocation) return 1;
  std::printf("%s\n", qPrintable(dialog.mPhotoLocation->path().path()));
  // Released only after the path has been printed from it.
  dialog.mPhotoLocation->Release();
  return 0;
}

int NewDoc(const QStringList& args, const QString& shot) {
  Size size;
  Resolution res;
  // 0 means that no depth was given, and the dialog keeps its own choice.
  int depth = 0;
  for (int i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--size" && !ParseSize(args[i + 1], &size)) return 2;
    if (args[i] == "--res" && !ParseResolution(args[i + 1], &res)) return 2;
    if (args[i] == "--depth") depth = args[i + 1].toInt();
  }
  HMNewFileDialog dialog;
  QString fields;
  QTimer::singleShot(0, &dialog, [&] {
    FillFields(dialog, size, res);
    if (depth) dialog.findChild<QComboBox*>("mBitDepthComboBox")->setCurrentIndex(depth == 16 ? 1 : 0);
    // Read back from the widgets after filling, so the line printed shows what the dialog made of
    // the values, including its conversions and number format.
    const QString width = dialog.findChild<QLineEdit*>("mWidthEdit")->text();
    const QString height = dialog.findChild<QLineEdit*>("mHeightEdit")->text();
    const QString resolution = dialog.findChild<QLineEdit*>("mResolutionEdit")->text();
    const char unit = dialog.findChild<HMSizeUnitComboBox*>("mWidthSizeUnitComboBox")->sizeUnit();
    const int density = dialog.findChild<HMDensityUnitComboBox*>("mResolutionComboBox")->densityUnit();
    fields = QString("from %1 x %2 %3 at %4 %5")
                 .arg(width, height, unit == 1 ? "in" : unit == 2 ? "cm" : "px", resolution,
                      density == 2 ? "px/cm" : "px/in");
    Shoot(dialog, shot);
    OkButton(dialog)->click();
    // A refused size leaves the dialog open; closing it here leads to exit status 1.
    if (dialog.isVisible()) dialog.reject();
  });
  if (dialog.exec() != QDialog::Accepted || !dialog.getDoc()) return 1;
  QVDocRef doc = dialog.getDoc();
  // The document is read while the dialog that handed it out is still alive.
  const _QVRect bounds = QVDocGetBounds(doc);
  std::printf("%d x %d depth %d original %d options %d density %g/%s %s\n", bounds.width, bounds.height,
              QVDocGetDepth(doc), QVDocGetOriginalDepth(doc), int(QVDocGetOptions(doc)), QVDocGetDensityX(doc),
              QVDocGetDensityUnit(doc) == 2 ? "cm" : "in", qPrintable(fields));
  return 0;
}

int CanvasSize(const QStringList& args, const QString& shot) {
  Size size;
  // A document at 300 pixels per inch, or per centimetre in German as its dialogs default to.
  Resolution res{true, "300", 1};
  if (QLocale().language() == QLocale::German) res = Resolution{true, "118.11", 2};
  for (int i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--size" && !ParseSize(args[i + 1], &size)) return 2;
    if (args[i] == "--res" && !ParseResolution(args[i + 1], &res)) return 2;
  }
  // Only a size in pixels is used; one in inches or centimetres falls back to 3000 x 2000 without
  // a message.
  const int width = size.given && size.unit == 3 ? size.width.toInt() : 3000;
  const int height = size.given && size.unit == 3 ? size.height.toInt() : 2000;
  QVRef<HMDoc> doc(new HMDoc());
  QVDocRef core = QVDocCreateWithParams(_QVRect{0, 0, width, height}, kQVColorSpaceRGB, 8, 4, res.unit,
                                        res.value.toDouble(), res.value.toDouble());
  doc->setNativeDoc(core);
  // Gives up the reference from the creation above, once the HMDoc has been handed the document.
  QVDocRelease(core);
  HMCanvasSizeDialog dialog(nullptr, doc.get(), nullptr);
  // Here the arguments shape the document and not the fields: the dialog is pictured and
  // cancelled, so what is printed below is the state it opened with.
  QTimer::singleShot(0, &dialog, [&] {
    Shoot(dialog, shot);
    dialog.reject();
  });
  dialog.exec();
  const _QVSize now = dialog.canvasSize();
  std::printf("%d x %d at %g/in\n", now.width, now.height, dialog.mResolution);
  return 0;
}

int Sizes(const QStringList& args, const QString& shot) {
  KTZCropPresets* presets = KTZCropPresets::getInstance();
  // Listing opens no dialog and wins over any --add given with it.
  if (args.contains("--list")) {
    const QList<KTZCropToolData*> list = presets->GetCustomPresetListCopy(true);
    for (const KTZCropToolData* p : list)
      std::printf("%s:%g:%g:%s:%d\n", qPrintable(p->presetName()), double(p->horizontalValue()),
                  double(p->verticalValue()), qPrintable(KTZCropPresets::GetDimensionUnitName(p->dimensionUnits())),
                  p->cropMode());
    // The list is a copy the caller has to dispose of, after the last use of its entries.
    KTZCropPresets::dispose(list);
    return 0;
  }
  QStringList adds;
  // Moves on by one word and not by pairs, since --cancel stands alone and would shift the pairs
  // after it.
  for (int i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--add") adds << args[i + 1];
  const bool cancel = args.contains("--cancel");
  HMCustomSizesDialog dialog;
  bool accepted = false;
  QTimer::singleShot(0, &dialog, [&] {
    auto* table = dialog.findChild<QTableWidget*>("tableWidget");
    for (const QString& add : adds) {
      const QStringList parts = add.split(':');
      // An entry without exactly four parts is skipped silently, before a row is added for it.
      if (parts.size() != 4) continue;
      dialog.findChild<QPushButton*>("addButton")->click();
      // The new row is taken to be the last one. Its name is a line edit placed in the cell, while
      // the other three columns are plain table items.
      const int row = table->rowCount() - 1;
      if (auto* editor = qobject_cast<QLineEdit*>(table->cellWidget(row, 0))) editor->setText(parts[0]);
      table->item(row, 1)->setText(parts[1]);
      table->item(row, 2)->setText(parts[2]);
      table->item(row, 3)->setText(parts[3]);
    }
    Shoot(dialog, shot);
    if (cancel) {
      dialog.reject();
      return;
    }
    dialog.accept();
    // accept can leave the dialog open when it refuses the rows, so success is read from its
    // visibility.
    accepted = !dialog.isVisible();
    if (dialog.isVisible()) dialog.reject();
  });
  dialog.run(presets, KTZCropPresets::GetDimensionUnitName(kKTZCropUnitsInches), 4, 5, kKTZCropContextDocumentSize);
  return cancel || accepted ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The 0 keeps a platform already chosen in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Declared at this level so that the temporary home lasts until main returns; it is removed when
  // the object goes.
  std::unique_ptr<QTemporaryDir> home;
  if (!getenv("ZELK_HOME")) {
    home = std::make_unique<QTemporaryDir>();
    setenv("ZELK_HOME", qPrintable(home->path()), 1);
  }
  // Read before the application object exists: the X11 platform takes "--name" for itself.
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  QApplication app(argc, argv);
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: docdialogs_tool canvas|newdoc|canvassize|sizes ...\n");
    return 2;
  }
  const QString command = args.takeFirst();
  QString shot;
  // --shot and --lang are taken out with their values wherever they stand, which keeps the
  // remaining words in the pairs the commands step through.
  const int shotAt = args.indexOf("--shot");
  if (shotAt >= 0 && shotAt + 1 < args.size()) {
    shot = args[shotAt + 1];
    args.remove(shotAt, 2);
  }
  const int langAt = args.indexOf("--lang");
  if (langAt >= 0 && langAt + 1 < args.size()) {
    // Only "de" has an effect; any other language is removed from the arguments and ignored. The
    // default has to be set before a dialog is built, as the dialogs choose their units from it.
    if (args[langAt + 1] == "de") QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    args.remove(langAt, 2);
  }
  if (HMHostConfig::sharedInstance()->initialize() != 0) return 2;
  ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord& record) {
    std::printf("box: %s | %s\n", qPrintable(record.title), qPrintable(record.text));
    return QStringLiteral("OK");
  });
  if (command == "canvas") return Canvas(args, shot);
  if (command == "newdoc") return NewDoc(args, shot);
  if (command == "canvassize") return CanvasSize(args, shot);
  if (command == "sizes") return Sizes(args, shot);
  std::fprintf(stderr, "docdialogs_tool: unknown command %s\n", qPrintable(command));
  return 2;
}
