// The window title per edition, module and document: the product alone, with the module word,
// with the current document; a document not current leaves it; browse with and without its
// suffix; a literal "[*]" in a document's name.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWindow>

#include "DocMgrTestSupport.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMOpenInfo.h"
#include "HMPluginMgr.h"
#include "HostWindowHarness.h"
#include "ModuleJournal.h"
#include "QVProductNames.h"
#include "QVQtCF.h"

namespace {

using moduletest::HostWindowHarness;

int EditionOf(CFStringRef product) {
  for (int edition = 1; edition < 64; ++edition) {
    CFStringRef text =
        QVQtCF::createString(QStringLiteral("<------,%1,03,00,------>").arg(edition, 2, 10, QLatin1Char('0')));
    const int configured = HMHostConfig::sharedInstance()->initializeWithDescriptor(text);
    CFRelease(text);
    if (configured == 0 && HMHostConfig::sharedInstance()->isProduct(product)) return edition;
  }
  return 0;
}

// Opens the photo as the original through the window; the new document.
HMDoc* OpenOriginal(const QString& path) {
  EXPECT_TRUE(docmgrtest::WriteJpeg(path));
  HMOpenInfo request{QVQtPath(path)};
  request.setActionNoUI(1);
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  EXPECT_EQ(manager->loadDocs(request), 1);
  return manager->current();
}

TEST(WindowTitles, FullEditionByModuleAndDocument) {
  HostWindowHarness harness(1);
  ASSERT_TRUE(harness.started());
  HMMainWindow& window = *harness.window();
  const QString product = HMHostConfig::sharedInstance()->productName();
  QTemporaryDir folder;

  window.updateWindowTitle();
  EXPECT_EQ(window.windowTitle(), product);

  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  window.updateWindowTitle();
  EXPECT_EQ(window.windowTitle(), product + " - Layers");

  HMDoc* first = OpenOriginal(folder.filePath("first.jpg"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("%1 - Layers (%2)").arg(product, first->displayNameWithInfo()));

  HMDoc* second = OpenOriginal(folder.filePath("second.jpg"));
  ASSERT_NE(second, nullptr);
  const QString shown = window.windowTitle();
  EXPECT_TRUE(shown.contains(second->displayNameWithInfo()));
  // A rebuild for the document that is not current changes nothing.
  window.updateTabAndWindowTitle(first);
  EXPECT_EQ(window.windowTitle(), shown);
  docmgrtest::DocMgrRecorder::CloseAll();

  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  window.updateWindowTitle();
  EXPECT_EQ(window.windowTitle(), product + " - Browse" + HMMainWindow::titleBuildMark());
  window.setBrowseTitleSuffix(QStringLiteral("Holidays"));
  window.updateBrowseWindowTitle();
  EXPECT_EQ(window.windowTitle(), product + " - Holidays" + HMMainWindow::titleBuildMark());
  window.setBrowseTitleSuffix(QString());
}

// A stand-alone edition has no module word: the product alone, or with the document.
TEST(WindowTitles, StandaloneEditionHasNoModuleWord) {
  const int effects = EditionOf(kQVProductDovraEffects);
  ASSERT_NE(effects, 0);
  HostWindowHarness harness(effects);
  ASSERT_TRUE(harness.started());
  HMMainWindow& window = *harness.window();
  window.updateWindowTitle();
  EXPECT_EQ(window.windowTitle(), HMHostConfig::sharedInstance()->productName());
  EXPECT_TRUE(HMMainWindow::titleModuleWord().isEmpty());
}

// "[*]" in a document's name shows whole in the window system's title.
TEST(WindowTitles, ModifiedMarkInANameShowsWhole) {
  HostWindowHarness harness(1);
  ASSERT_TRUE(harness.started());
  HMMainWindow& window = *harness.window();
  window.show();
  QTemporaryDir folder;
  HMDoc* doc = OpenOriginal(folder.filePath("a[*]b.jpg"));
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(window.windowHandle(), nullptr);
  EXPECT_TRUE(window.windowHandle()->title().contains(QStringLiteral("a[*]b"))) << window.windowHandle()->title().toStdString();
  docmgrtest::DocMgrRecorder::CloseAll();
}

}  // namespace
