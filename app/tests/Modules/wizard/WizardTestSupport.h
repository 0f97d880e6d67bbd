// The fixture of the wizard tests: the module tests' fixture (fresh manager, placeholders,
// recording host, real documents) with browse active, the edit placeholder answering each file it
// is handed in turn, JPEGs and a TIFF written in the test's home, and the wizard's state reset.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "../modules/ModulesTestSupport.h"
#include "BLCtrlr.h"
#include "QVStandInResults.h"
#include "HMPluginMgr.h"
#include "HMPluginWizard.h"
#include "HMPluginWizardFileDesc.h"
#include "HMPluginWizardFileDescs.h"
#include "HMSimpleBatchMgr.h"
#include "HMStackDocBuilder.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace wizardtest {

using moduletest::kBrowse;
using moduletest::kEdit;
using moduletest::kResize;

class WizardTest : public moduletest::ModulesTest {
 protected:
  void SetUp() override {
    ModulesTest::SetUp();
    Start();
    Activate(kBrowse);
    journal().clear();
    wizard = HMPluginWizard::sharedInstance();
    wizard->fileOptions = HMConduitFileOptions();
    wizard->host = 0;
    HMSimpleBatchMgr::sCalls.clear();
    HMSimpleBatchMgr::sInitializeResult = 0;
    HMSimpleBatchMgr::sApplyResult = 0;
    HMStackDocBuilder::clearCalls();
    HMStackDocBuilder::setFaceFinder({});
    // The edit placeholder leaves as each answer says, one answer per activation.
    modules.edit().onActivate = [this](KTZRunInfo&) {
      HMDoc* doc = HMDocMgr::sharedInstance()->current();
      opened.append(doc ? doc->docPath().path() : QString());
      if (answers.isEmpty()) return;
      const KTZExitMode mode = answers.takeFirst();
      QTimer::singleShot(0, [mode] { HMPluginMgr::sharedInstance()->exitPlugin2(mode, kSwitchPluginModeUser, false); });
    };
  }
  void TearDown() override {
    if (wizard->isRunning()) wizard->stop(false);
    QVStandInResults::clear();
    HMStackDocBuilder::setFaceFinder({});
    ModulesTest::TearDown();
  }

  // A JPEG (or, by its extension, a TIFF written by the format framework) of the size in the
  // test's home.
  static QString Photo(const QString& name, int width = 32, int height = 20) {
    const QString path = QString::fromStdString(widgettest::HomePath()) + QLatin1Char('/') + name;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    if (!name.endsWith(QLatin1String(".tif"))) {
      EXPECT_TRUE(image.save(path, "JPEG")) << path.toStdString();
      return path;
    }
    const QString jpeg = path + QStringLiteral(".jpg");
    EXPECT_TRUE(image.save(jpeg, "JPEG"));
    QVQtCF::Ref<CFURLRef> from(QVQtPathUtils::createURL(QVQtPath(jpeg)));
    QVQtCF::Ref<CFURLRef> to(QVQtPathUtils::createURL(QVQtPath(path)));
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVDocRef doc = nullptr;
    EXPECT_EQ(QVImageFormatCreateDocFromFile(from.get(), nullptr, options, &doc), 0);
    if (doc) {
      EXPECT_EQ(QVImageFormatSaveDoc(to.get(), 3, options, doc, nullptr), 0);
      QVDocRelease(doc);
    }
    QVImageFormatOptionsRelease(options);
    QFile::remove(jpeg);
    return path;
  }
  // Whether the file starts as a TIFF does.
  static bool IsTiff(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(4);
    return head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4);
  }
  static QString HomePath(const QString& name) {
    return QString::fromStdString(widgettest::HomePath()) + QLatin1Char('/') + name;
  }

  // Runs until the wizard reports the end of its run (or the time runs out); the signals seen.
  int WaitForCompletion(QSignalSpy& spy, int milliseconds = 120000) {
    (void)QTest::qWaitFor([&] { return spy.count() > 0 && !wizard->isRunning(); }, milliseconds);
    // Anything still posted would show as a second signal.
    QTest::qWait(50);
    return int(spy.count());
  }

  // The format registry's type and the size of a written file (0 and 0 x 0 when it does not open).
  static int FileType(const QString& path) {
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
    return int(QVImageFormatGetTypeFromPath(url.get()));
  }
  static QSize OpenedSize(const QString& path) {
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVDocRef doc = nullptr;
    QSize size;
    if (QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &doc) == 0 && doc) {
      const _QVRect bounds = QVDocGetBounds(doc);
      size = QSize(bounds.width, bounds.height);
    }
    if (doc) QVDocRelease(doc);
    QVImageFormatOptionsRelease(options);
    return size;
  }

  static QStringList Paths(const QList<QVQtPath>& paths) {
    QStringList out;
    for (const QVQtPath& path : paths) out.append(path.path());
    return out;
  }

  HMPluginWizard* wizard = nullptr;
  QList<KTZExitMode> answers;
  QStringList opened;
};

}  // namespace wizardtest
