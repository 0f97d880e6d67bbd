// The new document and new canvas dialogs: the fresh dialog in English and German, presets,
// units, the resolution, the bit depth of the document made; the canvas written under a free
// name into the browse folder without touching the photos there, refused names, sizes past the
// limits and folders that cannot be written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "HMBrowseCurrentFolder.h"
#include "HMDensityUnitComboBox.h"
#include "HMNewCanvasDialog.h"
#include "HMNewFileDialog.h"
#include "HMSizeUnitComboBox.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"
#include "SettingsTestSupport.h"
#include "ZarvoDoubleLineEditBase.h"
#include "ZarvoMessageBox.h"
#include "ZarvoSwapDimensionsButton.h"

namespace {

// The cases work on the real dialogs, whose widgets Form looks up by object name and changes as a
// user would. The document cases call accept or createDoc without an event loop and then read the
// finished document through getDoc. The canvas cases go through CanvasRun, which points the
// process-wide browse folder at a test folder, collects message boxes, runs the modal dialog and
// fills it from a timer inside its loop. Both process-wide settings are put back before CanvasRun
// returns, so a case must take what it needs from the run's fields.
class NewDocumentDialog : public apptest::SettingsTest {};

struct Form {
  // The pointers are borrowed from the dialog, so a Form must not outlive it. findChild gives null
  // for a name or type that does not match, so renaming a widget in a dialog means changing it
  // here as well.
  explicit Form(QDialog& dialog)
      : name(dialog.findChild<QLineEdit*>("mNameEdit")),
        hint(dialog.findChild<QLabel*>("mNameHint")),
        preset(dialog.findChild<QComboBox*>("mPresetComboBox")),
        width(dialog.findChild<ZarvoDoubleLineEditBase*>("mWidthEdit")),
        height(dialog.findChild<ZarvoDoubleLineEditBase*>("mHeightEdit")),
        resolution(dialog.findChild<ZarvoDoubleLineEditBase*>("mResolutionEdit")),
        widthUnit(dialog.findChild<HMSizeUnitComboBox*>("mWidthSizeUnitComboBox")),
        heightUnit(dialog.findChild<HMSizeUnitComboBox*>("mHeightSizeUnitComboBox")),
        density(dialog.findChild<HMDensityUnitComboBox*>("mResolutionComboBox")),
        depth(dialog.findChild<QComboBox*>("mBitDepthComboBox")),
        swap(dialog.findChild<ZarvoSwapDimensionsButton*>("mSwapWidthAndHeightButton")),
        ok(dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)) {}
  // setText alone emits neither textEdited nor editingFinished, so both are sent by hand, in the
  // order typing and then leaving the field would produce.
  static void type(ZarvoDoubleLineEditBase* edit, const QString& text) {
    edit->setText(text);
    emit edit->textEdited(text);
    emit edit->editingFinished();
  }
  QLineEdit* name;
  QLabel* hint;
  QComboBox* preset;
  ZarvoDoubleLineEditBase* width;
  ZarvoDoubleLineEditBase* height;
  ZarvoDoubleLineEditBase* resolution;
  HMSizeUnitComboBox* widthUnit;
  HMSizeUnitComboBox* heightUnit;
  HMDensityUnitComboBox* density;
  QComboBox* depth;
  ZarvoSwapDimensionsButton* swap;
  QPushButton* ok;
};

// Drops the origin of the bounds; the cases compare sizes only.
_QVSize DocSize(QVDocRef doc) {
  const _QVRect bounds = QVDocGetBounds(doc);
  return _QVSize{bounds.width, bounds.height};
}

TEST_F(NewDocumentDialog, AFreshEnglishDialogMakesThirteenByNineteenInchesAt300) {
  HMNewFileDialog dialog;
  Form f(dialog);
  EXPECT_EQ(dialog.windowTitle(), "New");
  EXPECT_EQ(f.preset->currentText(), "13 x 19 inches");
  EXPECT_EQ(f.preset->count(), 9);  // seven sizes, the separator, Custom
  EXPECT_EQ(f.width->text(), "13");
  EXPECT_EQ(f.height->text(), "19");
  EXPECT_EQ(f.resolution->text(), "300");
  EXPECT_EQ(f.name->text(), "Untitled");
  EXPECT_EQ(f.name->selectedText(), "Untitled");
  EXPECT_EQ(f.widthUnit->sizeUnit(), 1);
  EXPECT_EQ(f.density->densityUnit(), 1);
  EXPECT_EQ(f.depth->currentText(), "8-bit");
  // No exec is needed: accept called directly has made the document by the time it returns. The
  // size is 13 * 300 = 3900 by 19 * 300 = 5700 pixels.
  dialog.accept();
  QVDocRef doc = dialog.getDoc();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(DocSize(doc).width, 3900);
  EXPECT_EQ(DocSize(doc).height, 5700);
  // Made at depth 8 with option 2: the model keeps 8 as the original depth and works at 16.
  EXPECT_EQ(QVDocGetOriginalDepth(doc), 8);
  EXPECT_EQ(QVDocGetDepth(doc), 16);
  // Masks the one bit, so other options may be set without failing the case.
  EXPECT_EQ(QVDocGetOptions(doc) & 2, 2);
  EXPECT_EQ(QVDocGetDensityUnit(doc), 1);
  EXPECT_EQ(QVDocGetDensityX(doc), 300);
  EXPECT_EQ(QVQtCF::toQString(QVDocGetName(doc)), "Untitled");
  // One transparent layer over the whole document, normal blend, the target.
  ASSERT_EQ(QVDocGetLayerCount(doc), 1);
  QVLayerRef layer = QVDocGetLayerAtIndex(doc, 0);
  EXPECT_EQ(QVQtCF::toQString(QVLayerGetName(layer)), "Layer 0");
  EXPECT_EQ(QVLayerGetBlend(layer), 0x6E6F726Du);
  EXPECT_EQ(QVLayerGetTarget(layer), 1);
  QVImageRef image = QVLayerGetImage(layer);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(QVImageGetBounds(image).width, 3900);
}

TEST_F(NewDocumentDialog, TabWalksTheFieldsInReadingOrder) {
  HMNewFileDialog dialog;
  dialog.show();
  dialog.activateWindow();
  // Without an active window there is no focus widget to follow, so the walk stops here instead of
  // comparing empty names.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  Form f(dialog);
  f.name->setFocus();
  QStringList order;
  // Eleven rounds for the eleven names below. The name is noted before Tab is pressed, so the
  // first entry is the field that was given focus and the last Tab goes unrecorded.
  for (int i = 0; i < 11; ++i) {
    QWidget* focus = QApplication::focusWidget();
    // A lost focus is noted as an empty name, which fails the comparison and shows at which step
    // it happened.
    order << (focus ? focus->objectName() : QString());
    QTest::keyClick(focus ? focus : &dialog, Qt::Key_Tab);
  }
  EXPECT_EQ(order, QStringList({"mNameEdit", "mPresetComboBox", "mWidthEdit", "mSwapWidthAndHeightButton",
                                "mHeightEdit", "mWidthSizeUnitComboBox", "mHeightSizeUnitComboBox",
                                "mResolutionEdit", "mResolutionComboBox", "mRGBColorProfileComboBox",
                                "mBitDepthComboBox"}));
}

TEST_F(NewDocumentDialog, GermanShowsCentimetresAndPixelsPerCentimetre) {
  // A default-constructed QLocale holds the default of this moment, which is put back at the end.
  // The inner block destroys the dialog before that happens.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    HMNewFileDialog dialog;
    Form f(dialog);
    // 13 * 2.54 = 33.02 and 19 * 2.54 = 48.26 centimetres; 300 / 2.54 gives 118.11 pixels per
    // centimetre.
    EXPECT_EQ(f.width->text(), "33,02");
    EXPECT_EQ(f.height->text(), "48,26");
    EXPECT_EQ(f.resolution->text(), "118,11");
    EXPECT_EQ(f.widthUnit->sizeUnit(), 2);
    EXPECT_EQ(f.heightUnit->sizeUnit(), 2);
    EXPECT_EQ(f.density->densityUnit(), 2);
    dialog.createDoc();
    // The figures shown multiply to 33.02 * 118.11 = 3899.99, so cutting off the fraction would
    // lose a pixel; the result has to be the same 3900 as in inches.
    EXPECT_EQ(DocSize(dialog.getDoc()).width, 3900);
    EXPECT_EQ(DocSize(dialog.getDoc()).height, 5700);
    EXPECT_EQ(QVDocGetDensityUnit(dialog.getDoc()), 2);
  }
  QLocale::setDefault(before);
}

TEST_F(NewDocumentDialog, PresetsUnitsAndResolution) {
  HMNewFileDialog dialog;
  Form f(dialog);
  // Pixels on one combo: both follow.
  f.widthUnit->setCurrentIndex(f.widthUnit->findData(3));
  EXPECT_EQ(f.heightUnit->sizeUnit(), 3);
  EXPECT_EQ(f.width->text(), "3900");
  // 300 -> 150 in pixels keeps the pixels.
  Form::type(f.resolution, "150");
  // createDoc is called again after each change, on the same dialog, and getDoc is read afresh
  // after it. The steps build on one another, so moving one changes the numbers expected further
  // down.
  dialog.createDoc();
  EXPECT_EQ(DocSize(dialog.getDoc()).width, 3900);
  // Back in inches at 150, 300 -> 150 again is nothing; 150 -> 75 halves the pixels.
  f.widthUnit->setCurrentIndex(f.widthUnit->findData(1));
  // The 3900 pixels kept above are 3900 / 150 = 26 inches.
  EXPECT_EQ(f.width->text(), "26");
  Form::type(f.resolution, "75");
  dialog.createDoc();
  // In inches the 26 stays and the pixels follow the resolution: 26 * 75 = 1950.
  EXPECT_EQ(DocSize(dialog.getDoc()).width, 1950);

  // "4 x 6 inches" at 72 pixels per inch, from pixels: both units go to inches.
  f.widthUnit->setCurrentIndex(f.widthUnit->findData(3));
  Form::type(f.resolution, "72");
  f.preset->setCurrentIndex(f.preset->findText("4 x 6 inches"));
  EXPECT_EQ(f.widthUnit->sizeUnit(), 1);
  EXPECT_EQ(f.heightUnit->sizeUnit(), 1);
  dialog.createDoc();
  // The preset leaves the resolution typed before it alone: 4 * 72 = 288 and 6 * 72 = 432.
  EXPECT_EQ(DocSize(dialog.getDoc()).width, 288);
  EXPECT_EQ(DocSize(dialog.getDoc()).height, 432);

  // Typing a width selects Custom and leaves the height.
  Form::type(f.width, "5");
  EXPECT_EQ(f.preset->currentText(), "Custom");
  EXPECT_EQ(f.height->text(), "6");
  dialog.createDoc();
  // 5 * 72 = 360 pixels.
  EXPECT_EQ(DocSize(dialog.getDoc()).width, 360);
  // Choosing Custom changes nothing; the swap exchanges the sides.
  f.swap->click();
  EXPECT_EQ(f.width->text(), "6");
  EXPECT_EQ(f.height->text(), "5");

  // 16-bit: depth 16 without the option.
  f.depth->setCurrentIndex(1);
  dialog.createDoc();
  EXPECT_EQ(QVDocGetDepth(dialog.getDoc()), 16);
  EXPECT_EQ(QVDocGetOptions(dialog.getDoc()) & 2, 0);
}

// Runs a canvas dialog whose fields act sets, pressing OK; boxes are answered OK and kept.
struct CanvasRun {
  // Stays -1 until exec returns, so it cannot be mistaken for the 0 of a cancelled dialog or the 1
  // of a saved canvas.
  int result = -1;
  // True when the dialog was still open after act and the try at OK, whether OK was disabled or
  // pressing it was refused.
  bool stayedOpen = false;
  std::vector<ZarvoMessageBoxRecord> boxes;
  // Path of the canvas written; empty when the dialog left no photo location.
  QString saved;
  // The whole run happens in the constructor, which blocks until the dialog is closed. What act
  // captures by reference therefore only has to live as long as this call.
  CanvasRun(const QString& folder, const std::function<void(Form&)>& act) {
    HMSetBrowseCurrentFolderForTesting(QVQtPath(folder, true));
    // The responder captures this, so it is removed below before the constructor ends; left in
    // place, it would write into a run that may be gone.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes.push_back(record);
      return QStringLiteral("OK");
    });
    HMNewCanvasDialog dialog;
    Form f(dialog);
    // The timer fires once exec runs its event loop, when the dialog is on screen. If exec returns
    // without opening the dialog, act is not called at all.
    QTimer::singleShot(0, &dialog, [&] {
      act(f);
      // act may already have closed the dialog with Enter or Escape, so OK is pressed only while
      // it is still visible.
      if (dialog.isVisible() && f.ok->isEnabled()) f.ok->click();
      if (dialog.isVisible()) {
        stayedOpen = true;
        // Without this a refused dialog would keep exec waiting and the test would hang.
        dialog.reject();
      }
    });
    result = dialog.exec();
    if (dialog.mPhotoLocation) {
      // The path is copied out before the location is released on the next line.
      saved = dialog.mPhotoLocation->path().path();
      dialog.mPhotoLocation->Release();
    }
    ZarvoMessageBox::setResponder({});
    HMSetBrowseCurrentFolderForTesting(QVQtPath());
  }
};

// SHA-256 of the whole content, or an empty array when the file cannot be opened.
QByteArray Sum(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                        : QByteArray();
}

TEST_F(NewDocumentDialog, ACanvasNamedLikeThePhotosGoesToAFreeNameAndTouchesNone) {
  QTemporaryDir folder;
  const QStringList photos = {"IMG_0001.jpg", "IMG_0001.CR2", "IMG_0001.xmp"};
  std::vector<QByteArray> sums;
  for (const QString& name : photos) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(name.toUtf8());
    file.close();
    // Hashed after close, so that the buffered bytes are on disk.
    sums.push_back(Sum(folder.filePath(name)));
  }
  CanvasRun first(folder.path(), [](Form& f) { f.name->setText("IMG_0001"); });
  ASSERT_EQ(first.result, 1);
  EXPECT_TRUE(first.boxes.empty());
  // Photos with the same base name but other extensions do not make the name taken, so the canvas
  // gets exactly the name typed.
  EXPECT_EQ(first.saved, folder.filePath("IMG_0001.qvphoto"));
  for (size_t i = 0; i < sums.size(); ++i) EXPECT_EQ(Sum(folder.filePath(photos[int(i)])), sums[i]) << i;

  // The canvas reopens 16-bit at its size, without layers.
  QVQtCF::Ref<CFStringRef> path(QVQtCF::createString(first.saved));
  QVQtCF::Ref<CFURLRef> url(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
  QVDocRef doc = nullptr;
  ASSERT_EQ(QVImageFormatCreateDocFromFile(url.get(), nullptr, nullptr, &doc), 0);
  EXPECT_EQ(DocSize(doc).width, 3900);
  EXPECT_EQ(DocSize(doc).height, 5700);
  EXPECT_EQ(QVDocGetDepth(doc), 16);
  EXPECT_EQ(QVDocGetLayerCount(doc), 0);
  // The document created from the file belongs to this case, which has to release it.
  QVDocRelease(doc);

  // The same name again: a free name; the first canvas is left as it was.
  const QByteArray canvas = Sum(first.saved);
  CanvasRun second(folder.path(), [](Form& f) {
    f.name->setText("IMG_0001");
    f.preset->setCurrentIndex(f.preset->findText("4 x 6 inches"));
    Form::type(f.resolution, "72");
  });
  ASSERT_EQ(second.result, 1);
  EXPECT_NE(second.saved, first.saved);
  // Only the beginning and the extension are fixed; how the free name is formed in between is left
  // open.
  EXPECT_TRUE(second.saved.startsWith(folder.path() + "/IMG_0001")) << second.saved.toStdString();
  EXPECT_TRUE(second.saved.endsWith(".qvphoto"));
  EXPECT_EQ(Sum(first.saved), canvas);
}

TEST_F(NewDocumentDialog, RefusedNamesKeepOkDisabledWithAHint) {
  QTemporaryDir folder;
  // Path separators, a parent folder, a leading dot, reserved characters, a null character and 201
  // characters. Only the refusal of 201 is checked here, not the longest name accepted.
  for (const QString& name : {QString("../x"), QString("a/b"), QString("a\\b"), QString(".hidden"), QString("a?"),
                              QString("a:b"), QString("a*"), QString("a|b"), QString("a<b"), QString("a>b"),
                              QString("a\"b"), QString(QChar(0)) + "x", QString(201, 'n')}) {
    SCOPED_TRACE(name.left(20).toStdString());
    // Starts as true, so a dialog that never opened, leaving act uncalled, fails the case too.
    bool enabled = true;
    QString hint;
    CanvasRun run(folder.path(), [&](Form& f) {
      f.name->setText(name);
      enabled = f.ok->isEnabled();
      hint = f.hint->text();
    });
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(hint.isEmpty());
    EXPECT_EQ(run.result, 0);
  }
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
  // "../x" would land beside the folder, where the listing above does not look.
  EXPECT_FALSE(QFile::exists(folder.filePath("../x.qvphoto")));
  // An empty name takes "Untitled".
  CanvasRun empty(folder.path(), [](Form& f) {
    f.name->setText("");
    Form::type(f.resolution, "72");
    f.preset->setCurrentIndex(f.preset->findText("4 x 6 inches"));
  });
  EXPECT_EQ(empty.result, 1);
  EXPECT_EQ(empty.saved, folder.filePath("Untitled.qvphoto"));
}

TEST_F(NewDocumentDialog, EnterIsOkUnlessTheNameIsRefusedAndEscapeCancels) {
  QTemporaryDir folder;
  CanvasRun refused(folder.path(), [](Form& f) {
    f.name->setText("a/b");
    QTest::keyClick(f.name, Qt::Key_Return);
    // Enter on a refused name must leave the dialog open; only the Escape after it closes it,
    // hence result 0 with stayedOpen false.
    EXPECT_TRUE(f.name->window()->isVisible());
    QTest::keyClick(f.name, Qt::Key_Escape);
    EXPECT_FALSE(f.name->window()->isVisible());
  });
  EXPECT_FALSE(refused.stayedOpen);
  EXPECT_EQ(refused.result, 0);
  CanvasRun entered(folder.path(), [](Form& f) {
    f.name->setText("Entered");
    Form::type(f.resolution, "72");
    f.preset->setCurrentIndex(f.preset->findText("4 x 6 inches"));
    QTest::keyClick(f.name, Qt::Key_Return);
    // Enter alone has accepted the dialog, so CanvasRun finds it closed and does not press OK a
    // second time.
    EXPECT_FALSE(f.name->window()->isVisible());
  });
  EXPECT_EQ(entered.result, 1);
  EXPECT_EQ(entered.saved, folder.filePath("Entered.qvphoto"));
}

TEST_F(NewDocumentDialog, AFailedSaveIsReportedAndLeavesNoLocation) {
  QTemporaryDir holder;
  const QString folder = holder.filePath("gone");
  // The folder has to exist at first, because without a writable folder the dialog does not open
  // at all.
  ASSERT_TRUE(QDir().mkdir(folder));
  // The folder goes away while the dialog is open: the save cannot write there.
  CanvasRun run(folder, [&](Form& f) {
    f.name->setText("lost");
    Form::type(f.resolution, "72");
    f.preset->setCurrentIndex(f.preset->findText("4 x 6 inches"));
    // An ASSERT inside the lambda leaves only the lambda; the rest of the run and the checks below
    // still take place.
    ASSERT_TRUE(QDir().rmdir(folder));
  });
  EXPECT_EQ(run.result, 0);
  EXPECT_TRUE(run.saved.isEmpty());
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].title, "New Canvas");
  EXPECT_EQ(run.boxes[0].text, "The canvas could not be saved.");
  EXPECT_TRUE(run.boxes[0].informativeText.contains(folder)) << run.boxes[0].informativeText.toStdString();
  // The failed save must not have created the folder again.
  EXPECT_FALSE(QFile::exists(folder));
}

TEST_F(NewDocumentDialog, ASizePastTheLimitIsRefusedAndNothingIsMade) {
  QTemporaryDir folder;
  CanvasRun run(folder.path(), [](Form& f) {
    f.name->setText("big");
    // At the default 300 pixels per inch this makes 30000 * 300 = 9000000 pixels a side, the
    // figure the message has to name.
    Form::type(f.width, "30000");
    Form::type(f.height, "30000");
  });
  EXPECT_TRUE(run.stayedOpen);
  EXPECT_EQ(run.result, 0);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "The document is too large.");
  EXPECT_TRUE(run.boxes[0].informativeText.contains("9000000 x 9000000")) << run.boxes[0].informativeText.toStdString();
  EXPECT_FALSE(QFile::exists(folder.filePath("big.qvphoto")));
}

TEST_F(NewDocumentDialog, NoWritableBrowseFolderShowsTheMessageAndNoDialog) {
  QTemporaryDir folder;
  QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // Permissions do not bind the superuser, so what really holds is asked instead of taken for
  // granted.
  const bool writable = QFileInfo(folder.path()).isWritable();
  // An empty path, a folder without write permission and one that does not exist.
  for (const QString& where : {QString(), folder.path(), folder.filePath("missing")}) {
    if (where == folder.path() && writable) continue;  // the superuser writes everywhere
    bool shown = false;
    CanvasRun run(where, [&](Form&) { shown = true; });
    EXPECT_FALSE(shown);
    // exec did run and returned 0; -1 would mean that it never came back with a result.
    EXPECT_EQ(run.result, 0);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].title, "New Canvas");
    EXPECT_EQ(run.boxes[0].text, "Cannot save to the current location.  Please choose another.");
  }
  QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
