// The HDR merge manager over a real catalogue: the looks written into an edit stack, the default
// look's chooser, and the run that merges three brackets of one scene and saves the result beside
// the key frame (never over an earlier one), and a bracket that cannot be read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QSignalSpy>
#include <QTimer>

#include <cmath>

#include "BRHDRChooseDlg.h"
#include "BRHDRDlg.h"
#include "BRHDRItem.h"
#include "BRHDRMgr.h"
#include "ModulesTestSupport.h"
#include "PCStackCtrlr.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVDoc.h"
#include "QVExploreBaseItem.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "StackModelTestSupport.h"
#include "BRHDRItems.h"
#include "ZarvoToolButton.h"

namespace moduletest {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The scene in 16-bit linear levels at 0 EV: a wall under white, and a window of stripes at 1.5
// and 3 times white (both clipped in the 0 EV bracket).
float SceneLevel(int x, int y) {
  if (x >= 100 && x < 150 && y >= 20 && y < 70) return 65535.f * ((x / 5) % 2 ? 3.f : 1.5f);
  return 6000.f * (1.f + 0.5f * std::sin(x / 6.f) * std::cos(y / 5.f));
}

uint16_t EncodeSRGB(float level) {
  const double v = std::clamp(level / 65535.0, 0.0, 1.0);
  return uint16_t(std::lround((v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055) * 65535.0));
}

class HDRManager : public ModulesTest {
 protected:
  void SetUp() override {
    ModulesTest::SetUp();
    HMSettings::sharedInstance()->setHDRDefaultLook(-1);
  }
  void TearDown() override {
    HMSettings::sharedInstance()->setHDRDefaultLook(-1);
    ModulesTest::TearDown();
  }
  // The catalogue path of a key.
  static QString PathOf(const QVExploreKey& key) {
    QVQtPath path;
    return QVExploreService::sharedInstance()->pathFromKey(key, &path) == 0 ? path.path() : QString();
  }
  static QString Home(const QString& name) {
    return QString::fromStdString(widgettest::HomePath()) + QLatin1Char('/') + name;
  }
  // A 16-bit PNG bracket stops from 0 EV (at 1/250 s), catalogued with its exposure facts.
  static QVExploreKey Bracket(const QString& name, int stops) {
    QImage image(kWidth, kHeight, QImage::Format_RGBX64);
    for (int y = 0; y < kHeight; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(image.scanLine(y));
      for (int x = 0; x < kWidth; ++x) {
        row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = EncodeSRGB(SceneLevel(x, y) * std::exp2(float(stops)));
        row[x * 4 + 3] = 65535;
      }
    }
    const QString path = Home(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    const QJsonObject record{{"make", "Maker"}, {"model", "M"},     {"focalLength", 35.0},
                             {"width", kWidth}, {"height", kHeight}, {"orientation", 1},
                             {"aperture", 8.0}, {"iso", 100},        {"shutter", std::exp2(stops) / 250.0}};
    QVExploreBaseItem* item = nullptr;
    bool added = false;
    EXPECT_EQ(QVExploreService::sharedInstance()->discoverPhoto(QVQtPath(path), record, &item, &added), 0);
    QVRef<QVExploreBaseItem> held(item);
    return item ? item->key() : QVExploreKey();
  }
  // The first layer's 16-bit samples of a saved document (empty when it does not read).
  static std::vector<uint16_t> LayerSamples(const QString& path, int& width) {
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVDocRef doc = nullptr;
    const int read = QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &doc);
    QVImageFormatOptionsRelease(options);
    std::vector<uint16_t> samples;
    QVLayerRef layer = read == 0 && doc && QVDocGetLayerCount(doc) > 0 ? QVDocGetLayerAtIndex(doc, 0) : nullptr;
    QVImageRef image = layer ? QVLayerGetImage(layer) : nullptr;
    if (image && QVImageGetDepth(image) == 16) {
      const _QVRect b = QVImageGetBounds(image);
      const int planes = QVImageGetNumPlanes(image);
      std::vector<uint16_t> all(size_t(b.width) * b.height * planes);
      QVImageRead2(image, b, 0, -1, all.data(), 0, 0);
      width = b.width;
      for (size_t i = 0; i < all.size(); i += planes) samples.push_back(all[i + 1]);  // green
    }
    if (doc) QVDocRelease(doc);
    return samples;
  }
  // Presses the chooser's button of that text as soon as the chooser is up.
  static void PressLookWhenShown(const QString& text) {
    QTimer::singleShot(0, [text] {
      auto* chooser = qobject_cast<BRHDRChooseDlg*>(QApplication::activeModalWidget());
      if (!chooser) return PressLookWhenShown(text);
      if (text.isEmpty()) return chooser->reject();
      for (ZarvoToolButton* button : chooser->lookButtons())
        if (button->text() == text) button->click();
    });
  }
};

// Each look's values in the stack: haze and vibrance of tone and colour, compression and detail of
// the merge's own HDR look bundle (one, however often a look is written; the model keeps each
// value within its range), automatic tone for the Auto looks, defringing at 0.5.
TEST_F(HDRManager, EachLookIsWrittenIntoTheStack) {
  const struct {
    BRHDRLook look;
    float haze, vibrance, compression, detail;
    int autoTone;
  } rows[] = {
      {kBRHDRLookNatural, 0.f, 0.1f, 1.0f, 0.2f, 0},     {kBRHDRLookNaturalAuto, 0.f, 0.1f, 1.0f, 0.2f, 1},
      {kBRHDRLookSurreal, -0.15f, 0.3f, 1.0f, 0.3f, 0},  {kBRHDRLookSurrealAuto, -0.15f, 0.3f, 1.0f, 0.3f, 1},
      // No look: the bundles' defaults.
      {kBRHDRLookNone, 0.f, 0.f, 0.5f, 0.3f, 0},
  };
  QVRef<PCStackDocCtrlr> doc = stackmodeltest::MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  // A look written before is replaced by each row's.
  ASSERT_EQ(BRHDRMgr::updateStackWithLook(stack, kBRHDRLookSurrealAuto), 0);
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.look));
    ASSERT_EQ(BRHDRMgr::updateStackWithLook(stack, row.look), 0);
    QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
    QVCoreStackGroup* effects = nullptr;
    ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
    ASSERT_EQ(effects->numBundles(), 1);
    QVCoreStackBundle* hdr = effects->bundleAtIndex(0);
    EXPECT_TRUE(hdr->isHDRMergeBundle());
    QVCoreStackItem* filter = hdr->stackItemWithClassID(QStringLiteral("QVCoreFilterHDRLook"));
    ASSERT_NE(filter, nullptr);
    EXPECT_FLOAT_EQ(tone->rawFilter()->paramFloat(CFSTR("RAWDecodeDehaze")), row.haze);
    EXPECT_FLOAT_EQ(tone->vibrance(), row.vibrance);
    EXPECT_FLOAT_EQ(filter->paramFloat(CFSTR("HDRLookCompression")), row.compression);
    EXPECT_FLOAT_EQ(filter->paramFloat(CFSTR("HDRLookDetail")), row.detail);
    EXPECT_EQ(tone->autoTone(), row.autoTone);
    EXPECT_FLOAT_EQ(tone->rawFilter()->paramFloat(CFSTR("RAWDecodeDefringeExStrengthKey")), 0.5f);
  }
  EXPECT_EQ(BRHDRMgr::updateStackWithLook(nullptr, kBRHDRLookNatural), 1026);
}

// The chooser reports the pressed look once and closes accepted; the manager stores it. Closed
// without a choice, nothing is stored and the run goes on without a look.
TEST_F(HDRManager, TheChooserStoresThePressedLook) {
  {
    BRHDRChooseDlg chooser;
    QSignalSpy pressed(&chooser, &BRHDRChooseDlg::buttonClicked);
    QStringList texts;
    for (ZarvoToolButton* button : chooser.lookButtons()) texts << button->text();
    EXPECT_EQ(texts, QStringList({"Natural", "Natural Auto", "Surreal", "Surreal Auto"}));
    chooser.show();
    chooser.lookButtons().at(3)->click();
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toString(), QStringLiteral("Surreal Auto"));
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_FALSE(chooser.isVisible());
  }
  BRHDRMgr manager{BRHDRDlgConfig()};
  PressLookWhenShown(QString());
  EXPECT_EQ(manager.chooseDefaultLook(nullptr), kBRHDRLookNone);
  EXPECT_EQ(HMSettings::sharedInstance()->hdrDefaultLook(), -1);
  PressLookWhenShown(QStringLiteral("Surreal"));
  EXPECT_EQ(manager.chooseDefaultLook(nullptr), kBRHDRLookSurreal);
  EXPECT_EQ(HMSettings::sharedInstance()->hdrDefaultLook(), 2);
  EXPECT_EQ(BRHDRMgr::lookFromText(QStringLiteral("Natural Auto")), kBRHDRLookNaturalAuto);
  EXPECT_EQ(BRHDRMgr::lookFromText(QStringLiteral("Other")), kBRHDRLookNone);
}

// The first run asks for the look, merges the three brackets and saves "<key frame>_HDR.qvphoto"
// beside them: the wall keeps the 0 EV bracket's brightness and the window it clipped shows its
// stripes again. It hands on Develop with the catalogued result. A second run asks nothing and
// never replaces the first result.
TEST_F(HDRManager, TheRunSavesTheMergedPhotoBesideTheKeyFrame) {
  Start();
  const QList<QVExploreKey> keys = {Bracket("w0.png", 0), Bracket("wm2.png", -2), Bracket("wp2.png", 2)};
  QString moduleID;
  QVExploreKey handed;
  const auto completion = [&](const QString& id, const QVExploreKey& key) {
    moduleID = id;
    handed = key;
  };
  BRHDRDlgConfig config;
  config.askDefaultLook = true;
  BRHDRMgr manager{config};
  manager.setKeys(keys);
  PressLookWhenShown(QStringLiteral("Natural"));
  ASSERT_EQ(manager.run(nullptr, completion), 0);
  EXPECT_TRUE(boxes.isEmpty());
  const QString result = Home("w0_HDR.qvphoto");
  ASSERT_TRUE(QFileInfo(result).isFile());
  EXPECT_EQ(moduleID, HMConstants::kQVKTZPluginIDDevelop);
  EXPECT_EQ(PathOf(handed), result);
  EXPECT_EQ(HMSettings::sharedInstance()->hdrDefaultLook(), 0);

  int width = 0;
  const std::vector<uint16_t> green = LayerSamples(result, width);
  ASSERT_EQ(green.size(), size_t(kWidth) * kHeight);
  const auto at = [&](int x, int y) { return int(green[size_t(y) * width + x]); };
  // The window's two stripes differ (the 0 EV bracket has both white), both bright.
  const int dim = at(102, 40), bright = at(107, 40);
  EXPECT_GT(bright - dim, 2000) << dim << " " << bright;
  EXPECT_GT(dim, 40000);
  // The wall is about as bright as in the 0 EV bracket (the look's tone changes it a little).
  for (const auto& [x, y] : {std::pair{20, 90}, std::pair{70, 10}, std::pair{40, 60}})
    EXPECT_NEAR(at(x, y) / double(EncodeSRGB(SceneLevel(x, y))), 1.0, 0.2) << x << "," << y;

  const QByteArray before = [&] {
    QFile file(result);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  BRHDRMgr again{config};
  again.setKeys(keys);
  ASSERT_EQ(again.run(nullptr, completion), 0);
  EXPECT_EQ(PathOf(handed), Home("w0_HDR 1.qvphoto"));
  QFile first(result);
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  EXPECT_EQ(first.readAll(), before);
}

// The browse's run shows the "Create HDR" dialog: the film strip in exposure order labelled
// relative to the base (marked), "3 of 3 Photos - 4.0 EV Range"; leaving the bright bracket out
// merges again ("2 of 3 ... 2.0"), the last two cannot both go; deghosting re-merges and is kept
// for the next run; Save writes the result and "Return to Browse" hands on no module. Cancel
// writes nothing.
TEST_F(HDRManager, TheDialogMergesAgainOnEachChangeAndSaves) {
  Start();
  HMSettings::sharedInstance()->setHDRDefaultLook(0);
  HMSettings::sharedInstance()->setHDRDeghosting(-1);
  const QList<QVExploreKey> keys = {Bracket("d0.png", 0), Bracket("dm2.png", -2), Bracket("dp2.png", 2)};
  BRHDRDlgConfig config;
  config.showPanes = true;
  QString moduleID = QStringLiteral("none");
  const auto completion = [&](const QString& id, const QVExploreKey&) { moduleID = id; };
  QStringList seen;
  BRHDRDlg::setDriverForTesting([&seen](BRHDRDlg* dialog) {
    const auto strip = [dialog] {
      QStringList cells;
      for (QToolButton* button : dialog->stripButtons())
        cells << button->toolTip() + " " + button->parentWidget()->findChild<QLabel*>()->text();
      return cells.join(", ");
    };
    seen << strip() << dialog->evLabel()->text();
    dialog->stripUseBoxes().at(2)->click();
    seen << dialog->evLabel()->text();
    dialog->stripUseBoxes().at(0)->click();  // two must stay
    seen << dialog->evLabel()->text() + (dialog->stripUseBoxes().at(0)->isChecked() ? " kept" : " dropped");
    dialog->stripUseBoxes().at(2)->click();
    dialog->deghostingBox()->setCurrentIndex(BRHDRItems::kDeghostHigh);
    seen << QString::number(dialog->lastMergeResult()) << dialog->evLabel()->text();
    dialog->openInBox()->setCurrentIndex(BRHDRDlg::kOpenInBrowse);
    dialog->saveButton()->click();
  });
  BRHDRMgr manager{config};
  manager.setKeys(keys);
  EXPECT_EQ(manager.run(nullptr, completion), 0);
  BRHDRDlg::setDriverForTesting({});
  EXPECT_EQ(seen, QStringList({"dm2.png -2.0, d0.png 0.0 (Base), dp2.png 2.0", "3 of 3 Photos - 4.0 EV Range",
                               "2 of 3 Photos - 2.0 EV Range", "2 of 3 Photos - 2.0 EV Range kept", "0",
                               "3 of 3 Photos - 4.0 EV Range"}));
  EXPECT_TRUE(QFileInfo(Home("d0_HDR.qvphoto")).isFile());
  EXPECT_EQ(moduleID, QString());
  EXPECT_EQ(HMSettings::sharedInstance()->hdrDeghosting(), int(BRHDRItems::kDeghostHigh));
  EXPECT_EQ(HMSettings::sharedInstance()->hdrOpenIn(), int(BRHDRDlg::kOpenInBrowse));

  BRHDRDlg::setDriverForTesting([](BRHDRDlg* dialog) {
    EXPECT_EQ(dialog->deghostingBox()->currentIndex(), int(BRHDRItems::kDeghostHigh));
    dialog->reject();
  });
  BRHDRMgr again{config};
  again.setKeys(keys);
  EXPECT_EQ(again.run(nullptr, completion), 1007);
  BRHDRDlg::setDriverForTesting({});
  EXPECT_FALSE(QFileInfo::exists(Home("d0_HDR 1.qvphoto")));
  HMSettings::sharedInstance()->setHDRDeghosting(-1);
  HMSettings::sharedInstance()->setHDROpenIn(-1);
}

// A click on a thumbnail makes its bracket the key frame and the base: the strip is labelled from
// it, and the result is named after it.
TEST_F(HDRManager, AClickOnAThumbnailMakesItTheKeyFrame) {
  Start();
  HMSettings::sharedInstance()->setHDRDefaultLook(0);
  const QList<QVExploreKey> keys = {Bracket("k0.png", 0), Bracket("km2.png", -2), Bracket("kp2.png", 2)};
  BRHDRDlgConfig config;
  config.showPanes = true;
  QStringList labels;
  BRHDRDlg::setDriverForTesting([&labels](BRHDRDlg* dialog) {
    dialog->stripButtons().at(0)->click();
    for (QToolButton* button : dialog->stripButtons())
      labels << button->parentWidget()->findChild<QLabel*>()->text() + (button->isChecked() ? " key" : "");
    dialog->saveButton()->click();
  });
  BRHDRMgr manager{config};
  manager.setKeys(keys);
  EXPECT_EQ(manager.run(nullptr, {}), 0);
  BRHDRDlg::setDriverForTesting({});
  EXPECT_EQ(labels, QStringList({"0.0 (Base) key", "2.0", "4.0"}));
  EXPECT_TRUE(QFileInfo(Home("km2_HDR.qvphoto")).isFile());
  EXPECT_FALSE(QFileInfo::exists(Home("k0_HDR.qvphoto")));
}

// A bracket that is no picture ends the run with the error box; nothing is written.
TEST_F(HDRManager, ABracketThatCannotBeReadIsSaidAndNothingIsWritten) {
  Start();
  HMSettings::sharedInstance()->setHDRDefaultLook(0);
  QList<QVExploreKey> keys = {Bracket("c0.png", 0), Bracket("cm2.png", -2)};
  QFile broken(Home("cm2.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
  broken.write("\x89PNG\r\n\x1a\n not a picture");
  broken.close();
  BRHDRMgr manager{BRHDRDlgConfig()};
  manager.setKeys(keys);
  EXPECT_EQ(manager.run(nullptr, {}), 1005);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes.at(0).title, QStringLiteral("HDR Error"));
  EXPECT_EQ(boxes.at(0).informativeText, QStringLiteral("Could not recover from 1005 error."));
  EXPECT_TRUE(QDir(QString::fromStdString(widgettest::HomePath())).entryList({"c0_HDR*"}).isEmpty());
}

}  // namespace
}  // namespace moduletest
