// Catalogue photos as layers: four come in as one "Add Layers" step without a question, five or
// more ask "Inserting layers" first (declined: nothing changes); the layers panel takes the
// catalogue's key payload dropped on it and refuses other drops.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "HMMainWindow.h"
#include "KTZUndoStack.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "PCViewLayers.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVQtPath.h"
#include "ZarvoKeyMimeType.h"
#include "ZarvoMessageBox.h"

namespace {

// Every test starts from a document of one layer and six freshly catalogued pictures, while the
// catalogue itself is started once for the suite. The reference members bind to objects inside
// edit, so edit has to stay declared before them.
class LayerDrops : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const QVQtPath location = HMMainWindow::exploreDatastoreLocation();
    QVExploreService::setDatastoreLocation(location);
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(location));
    bool upgrade = false;
    // Only the result is kept here; SetUp asserts it, so a catalogue that fails to start fails
    // each test before any key is asked for.
    started = QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade) == 0;
  }
  void SetUp() override {
    ASSERT_TRUE(started) << "the catalogue does not start";
    ASSERT_TRUE(dir.isValid());
    edit.start(QStringLiteral("Base"));
    // A fatal assertion inside start() returns from start() alone, so without this check the
    // set-up would go on over a broken edit.
    if (HasFatalFailure()) return;
    for (int i = 0; i < 6; ++i) {
      QImage picture(30, 20, QImage::Format_RGB32);
      picture.fill(QColor(40 * i, 100, 200 - 30 * i));
      const QString path = dir.filePath(QStringLiteral("p%1.png").arg(i));
      ASSERT_TRUE(picture.save(path, "PNG"));
      QVExploreKey key;
      ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
      keys << key;
    }
    // Answers message boxes in the user's place: each is logged as "title|text", then the button
    // matching answer is pressed, ignoring case and the mnemonic, so "&OK" matches "OK". With no
    // match the reply is an empty string.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      asked << box.title + QLatin1Char('|') + box.text;
      for (const QString& button : box.buttons)
        if (QString(button).remove(QLatin1Char('&')).compare(answer, Qt::CaseInsensitive) == 0) return button;
      return QString();
    });
  }
  void TearDown() override {
    // The responder captures this fixture, so it is cleared before the fixture goes away.
    ZarvoMessageBox::setResponder({});
    edit.stop();
  }
  static inline bool started = false;
  QTemporaryDir dir;
  layeropssupport::EditOverOneLayer edit;
  KTZUndoStack& stack = edit.stack;
  QVRef<PCController>& controller = edit.controller;
  QVRef<PCStackDocCtrlr>& doc = edit.doc;
  QList<QVExploreKey> keys;
  QStringList asked;
  QString answer = QStringLiteral("Cancel");
};

TEST_F(LayerDrops, FourComeInAtOnceFiveAskFirst) {
  // The cases share one document, so layersAfter adds up: 1 + 4 = 5, still 5 after the declined
  // five, then 5 + 5 = 10. Code 1007 is the declined insert, which must add no undo step.
  struct Case {
    int photos;
    const char* answer;
    int code, layersAfter;
    bool asks;
  } cases[] = {{4, "Cancel", 0, 5, false}, {5, "Cancel", 1007, 5, true}, {5, "OK", 0, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.photos);
    asked.clear();
    answer = QString::fromLatin1(c.answer);
    const int steps = stack.count();
    EXPECT_EQ(controller->insertLayersFromKeys(-1, keys.mid(0, c.photos)), c.code);
    EXPECT_EQ(doc->numLayers(), c.layersAfter);
    EXPECT_EQ(stack.count(), steps + (c.code == 0 ? 1 : 0));
    // Fatal, because asked[0] is read next.
    ASSERT_EQ(asked.size(), c.asks ? 1 : 0);
    if (c.asks)
      EXPECT_EQ(asked[0], QStringLiteral("Inserting layers|You are trying to insert %1 files as layers are you sure?")
                              .arg(c.photos));
  }
  EXPECT_EQ(stack.text(stack.count() - 1), "Add Layers");
  EXPECT_EQ(doc->layerAtIndex(1)->name(), "p0");
}

TEST_F(LayerDrops, ThePanelTakesDroppedCataloguePhotos) {
  PCViewLayers view;
  view.setController(controller.get());
  view.show();
  ASSERT_TRUE(view.acceptDrops());
  // Sends the drop even when the enter was refused, so the panel's drop handling is tested as
  // well. The wait runs the event loop before the layers are counted.
  const auto drop = [&view](QMimeData* data) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    const bool entered = enter.isAccepted();
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &dropped);
    QTest::qWait(50);
    return entered;
  };
  QMimeData text;
  text.setText(QStringLiteral("p0.png"));
  EXPECT_FALSE(drop(&text));
  EXPECT_EQ(doc->numLayers(), 1);
  QMimeData photos;
  ASSERT_TRUE(ZarvoKeyMimeType::constructMimePayload(&photos, keys.mid(0, 2)));
  EXPECT_TRUE(drop(&photos));
  EXPECT_EQ(doc->numLayers(), 3);
  // Two photos, one step; the refused text added none.
  EXPECT_EQ(stack.count(), 1);
}

}  // namespace
