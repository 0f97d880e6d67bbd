// Filter plug-ins: the scan of the descriptor files (categories, the scan's log lines, what is
// skipped), the emulator's requests as the application answers them (only the run's own
// emulator, tiles inside the document, the run information in its order), and whole runs through
// tools/fake_emulator over 127.0.0.1: an invert added as one layer above the target in one undo
// step, a failing filter, a cancelled run, and an emulator that ends before it completes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QFileInfo>
#include <QPushButton>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FilterPluginSupport.h"
#include "PCMergeLayers.h"
#include "PCPhotoshopPlugin.h"
#include "PCPhotoshopPluginDlg.h"
#include "QVColorProfile.h"
#include "QVCoreStackLayer.h"
#include "QVImage.h"
#include "QVProcess.h"
#include "StackLayersTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

// The runs fork the emulator from this many-threaded process; the child only executes it, which
// the sanitizer's default (die at any thread start after such a fork) would not let through.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() { return "die_after_fork=0"; }
#define ZELK_FORK_UNDER_THREAD_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZELK_FORK_UNDER_THREAD_CHECKER 1
#endif
#endif

// The thread checker of this toolchain (clang 14) now and then fails inside its own handling of a
// fork from a process with threads (a CHECK in its runtime's fork hook, not a finding), so the
// cases that start the emulator run in the other trees only; the scan and the server's answers
// without a run are still checked here.
#if defined(ZELK_FORK_UNDER_THREAD_CHECKER)
#define SKIP_WHERE_A_LAUNCH_CANNOT_BE_CHECKED() \
  GTEST_SKIP() << "the thread checker's runtime fails in its fork hook when this process starts a child"
#else
#define SKIP_WHERE_A_LAUNCH_CANNOT_BE_CHECKED() (void)0
#endif

namespace {

using filterplugins::Descriptor;
using filterplugins::EditWithPlugins;
using filterplugins::LocalServer;
using filterplugins::Request;
using filterplugins::Send;
using filterplugins::SpinUntil;
using filterplugins::WriteFile;

Request Req(const char* cmd, const QString& token) {
  Request request;
  request.cmd = QString::fromLatin1(cmd);
  request.runToken = token;
  return request;
}

PCPhotoshopPluginMgr* Plugins() { return PCPhotoshopPluginMgr::sharedInstance(); }

QStringList Names(const PCStackDocCtrlr* doc) {
  QStringList names;
  for (int i = 0; i < doc->numLayers(); ++i) names << doc->layerAtIndex(i)->name();
  return names;
}

// A document of two ramp layers, "base" under "top", the top one the target.
QVRef<PCStackDocCtrlr> TwoLayers() {
  QVDocRef file = stacklayerstest::MakeFileDoc({{0.9f, 0.5f, 0.2f, 'norm', 255, true},
                                                {0.2f, 0.7f, 1.0f, 'norm', 255, true}});
  QVRef<PCStackDocCtrlr> doc = stacklayerstest::ModelOf(file);
  QVDocRelease(file);
  doc->layerAtIndex(0)->setName(QStringLiteral("base"));
  doc->layerAtIndex(1)->setName(QStringLiteral("top"));
  doc->setTargetLayer(doc->layerAtIndex(1));
  return doc;
}

// A layer rendered alone, in sRGB, as samples from 0 to 1 (RGB).
std::vector<double> SrgbSamples(PCStackDocCtrlr* doc, QVCoreStackLayer* layer) {
  QVImageRef pixels = nullptr;
  _QVPointF corner{0, 0};
  EXPECT_EQ(PCMergeLayers::render(doc, {layer}, nullptr, QStringLiteral("test"), pixels, corner), 0);
  if (!pixels) return {};
  QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVImageRef converted = nullptr;
  EXPECT_EQ(QVImageCreateCopy(pixels, &converted), 0);
  const _QVRect r = QVImageGetBounds(pixels);
  EXPECT_EQ(QVColorProfileConvertProfile2(pp22, srgb, pixels, converted, r, 2, 0), 0);
  const int planes = QVImageGetNumPlanes(converted), depth = QVImageGetDepth(converted);
  std::vector<uint8_t> bytes(size_t(r.width) * r.height * planes * (depth / 8));
  EXPECT_EQ(QVImageRead(converted, r, 0, -1, bytes.data(), 0), 0);
  std::vector<double> samples;
  for (size_t p = 0; p < size_t(r.width) * r.height; ++p)
    for (int c = 0; c < 3; ++c) {
      const size_t at = p * planes + c;
      samples.push_back(depth == 8 ? bytes[at] / 255.0 : (bytes[2 * at] | bytes[2 * at + 1] << 8) / 65535.0);
    }
  QVImageRelease(converted);
  QVImageRelease(pixels);
  QVColorProfileRelease(pp22);
  QVColorProfileRelease(srgb);
  return samples;
}

class FilterPlugins : public ::testing::Test {
 protected:
  void SetUp() override {
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      boxes << box.title + QLatin1Char('|') + box.text;
      return box.buttons.value(0);
    });
    PCPhotoshopPlugin::signalJournal().clear();
  }
  void TearDown() override {
    if (edit.controller) edit.stop();
    server.reset();
    ZarvoMessageBox::setResponder({});
    qunsetenv("ZELK_FILTER_EMULATOR");
  }
  // Starts the controller over doc with these descriptors (file name, text) in the default folder.
  void StartWith(const std::vector<std::pair<QString, QByteArray>>& files, QVRef<PCStackDocCtrlr> doc = TwoLayers()) {
    edit.start(doc);
    for (const auto& [name, text] : files) WriteFile(edit.folder + QLatin1Char('/') + name, text);
  }
  // Runs the filter from the controller and waits for the run to end.
  int RunAndWait(const QString& name, bool* ended) {
    PCPhotoshopPlugin* plugin = nullptr;
    Plugins()->initialize();
    plugin = Plugins()->pluginWithDisplayName(name);
    *ended = false;
    QMetaObject::Connection connection;
    if (plugin) connection = QObject::connect(plugin, &PCPhotoshopPlugin::runEnded, [ended] { *ended = true; });
    const int rc = edit.controller->runPSPluginWithName(name);
    if (rc == 0) SpinUntil([ended] { return *ended; }, 60000);
    QObject::disconnect(connection);
    return rc;
  }
  // Starts the server and a run whose emulator never completes (its dialog open).
  PCPhotoshopPlugin* StartHangingRun() {
    StartWith({{"hang.qvfilter", Descriptor("Hang", "Tests", "hang")}});
    server = std::make_unique<LocalServer>();
    EXPECT_EQ(server->started, 0);
    Plugins()->initialize();
    PCPhotoshopPlugin* plugin = Plugins()->pluginWithDisplayName(QStringLiteral("Hang"));
    EXPECT_NE(plugin, nullptr);
    if (!plugin) return nullptr;
    EXPECT_EQ(edit.controller->runPSPluginWithName(QStringLiteral("Hang")), 0);
    EXPECT_TRUE(plugin->inProgress());
    EXPECT_NE(plugin->runDialog(), nullptr);
    return plugin;
  }
  EditWithPlugins edit;
  std::unique_ptr<LocalServer> server;
  QStringList boxes;
};

TEST_F(FilterPlugins, TheScanListsEachDescriptorUnderItsCategoryAndLogsWhatItSkips) {
  edit.start(TwoLayers());
  const QString f = edit.folder;
  WriteFile(f + "/invert.qvfilter", Descriptor("Invert All", "Tests", "invert"));
  WriteFile(f + "/nested/deeper/blur.qvfilter", Descriptor("Soft Blur", "Tests", "blur:2"));
  WriteFile(f + "/solo.qvfilter", Descriptor("Solo", "", "invert"));
  WriteFile(f + "/broken.qvfilter", "{not json");
  WriteFile(f + "/noname.qvfilter", "{\"category\": \"Tests\"}");
  WriteFile(f + "/myparticleshopfilter.qvfilter", Descriptor("Particles", "Tests", "invert"));
  WriteFile(f + "/own.qvfilter", Descriptor("Zelk Own", "Tests", "invert"));
  WriteFile(f + "/lower.qvfilter", Descriptor("zelk lower", "Other", "invert"));
  WriteFile(f + "/readme.txt", Descriptor("Text File", "Tests", "invert"));
  WriteFile(f + "/.hidden.qvfilter", Descriptor("Hidden", "Tests", "invert"));
  ASSERT_TRUE(QFile::link(f, f + "/nested/loop"));  // back to the folder itself
  zelktest::LogCapture log;
  EXPECT_EQ(Plugins()->initialize(), 0);
  const std::map<QString, QStringList> map = Plugins()->createCategoryNameMap();
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map.at("Solo"), QStringList());
  EXPECT_EQ(map.at("Other"), QStringList({"zelk lower"}));
  QStringList tests = map.at("Tests");
  tests.sort();
  EXPECT_EQ(tests, QStringList({"Invert All", "Soft Blur"}));
  EXPECT_EQ(log.Count("Failed loading filters from plugin: " + (f + "/broken.qvfilter").toStdString() + " Error 1005"), 1);
  EXPECT_EQ(log.Count("Failed loading filters from plugin: " + (f + "/noname.qvfilter").toStdString() + " Error 1005"), 1);
  EXPECT_EQ(log.Count("Loading filters from plugin: " + (f + "/invert.qvfilter").toStdString()), 1);
  EXPECT_EQ(log.Count("Found filter named: Invert All"), 1);
  EXPECT_EQ(log.Count("Found filter named: "), 4);
  EXPECT_EQ(log.Count("Particles"), 0) << "an excluded bundle is not even read";
  EXPECT_TRUE(Plugins()->hasPlugins());

  // Read once per process: a descriptor added later is not listed.
  WriteFile(f + "/later.qvfilter", Descriptor("Later", "Tests", "invert"));
  EXPECT_EQ(Plugins()->initialize(), 0);
  EXPECT_EQ(Plugins()->pluginWithDisplayName("Later"), nullptr);
  EXPECT_NE(Plugins()->pluginWithDisplayName("Soft Blur"), nullptr);
  EXPECT_EQ(Plugins()->pluginWithDisplayName("soft blur"), nullptr);
}

TEST_F(FilterPlugins, ADescriptorIsReadOnlyAsARegularFileUnderItsCapAndAnythingElseIsSkipped) {
  // Each kind of name a descriptor may have: a regular file or a link to one is listed; a link
  // to a device (which reads for ever) or to a FIFO (which never answers) and a file over 64 KiB
  // are skipped with one line each, nothing read from them; a FIFO and a dangling link, which the
  // folder's listing leaves out, are not listed either.
  edit.start(TwoLayers());
  const QString f = edit.folder;
  WriteFile(f + "/target/real.json", Descriptor("Linked", "Tests", "invert"));
  ASSERT_EQ(mkfifo(QFile::encodeName(f + "/target/pipe").constData(), 0600), 0);
  struct Case {
    const char* name;
    std::function<bool(const QString&)> make;
    const char* listed;  // the name listed, or null when skipped
  } cases[] = {
      {"plain", [](const QString& p) { return WriteFile(p, Descriptor("Plain", "Tests", "invert")), true; }, "Plain"},
      {"live", [&](const QString& p) { return QFile::link(f + "/target/real.json", p); }, "Linked"},
      {"zero", [](const QString& p) { return QFile::link("/dev/zero", p); }, nullptr},
      {"urandom", [](const QString& p) { return QFile::link("/dev/urandom", p); }, nullptr},
      {"fifo", [](const QString& p) { return mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }, nullptr},
      {"fifolink", [&](const QString& p) { return QFile::link(f + "/target/pipe", p); }, nullptr},
      {"dangling", [&](const QString& p) { return QFile::link(f + "/nowhere.json", p); }, nullptr},
      {"large",
       [](const QString& p) {
         QByteArray big = Descriptor("Large", "Tests", "invert");
         big.insert(1, QByteArray(64 * 1024, ' '));
         return WriteFile(p, big), true;
       },
       nullptr},
  };
  for (const Case& c : cases) ASSERT_TRUE(c.make(f + "/" + c.name + ".qvfilter")) << c.name;
  zelktest::LogCapture log;
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(Plugins()->initialize(), 0);
  EXPECT_LT(clock.elapsed(), 5000) << "nothing was read from a device or waited on";
  for (const Case& c : cases) {
    const std::string path = (f + "/" + c.name + ".qvfilter").toStdString();
    const int lines = log.Count("Failed loading filters from plugin: " + path + " Error");
    if (c.listed) {
      EXPECT_NE(Plugins()->pluginWithDisplayName(c.listed), nullptr) << c.name;
    } else if (std::string(c.name) == "fifo" || std::string(c.name) == "dangling") {
      EXPECT_LE(lines, 1) << c.name;
    } else {
      EXPECT_EQ(lines, 1) << c.name;
    }
  }
  EXPECT_EQ(Plugins()->pluginWithDisplayName("Large"), nullptr);
}

TEST_F(FilterPlugins, TwoDescriptorsOfOneNameListTheFirstFound) {
  edit.start(TwoLayers());
  WriteFile(edit.folder + "/a/one.qvfilter", Descriptor("Same", "First", "invert"));
  Plugins()->initialize();
  Plugins()->resetForTests();
  WriteFile(edit.folder + "/b/two.qvfilter", Descriptor("Same", "Second", "invert"));
  Plugins()->initialize();
  const std::map<QString, QStringList> map = Plugins()->createCategoryNameMap();
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map.begin()->second, QStringList({"Same"}));
}

TEST_F(FilterPlugins, TheSecondaryFolderIsScannedOnlyWhenSwitchedOnAndThere) {
  edit.start(TwoLayers());
  const QString secondary = QFileInfo(edit.folder).path() + "/Secondary";
  WriteFile(secondary + "/extra.qvfilter", Descriptor("Extra", "More", "invert"));
  const struct {
    bool on;
    QString folder;
    bool listed;
  } cases[] = {{false, secondary, false}, {true, secondary, true}, {true, secondary + "/missing", false}, {true, {}, false}};
  for (const auto& c : cases) {
    Plugins()->resetForTests();
    HMSettings::sharedInstance()->setSecondaryPluginFolder(c.on);
    Plugins()->setSecondaryPluginFolderPath(QVQtPath(c.folder, true));
    Plugins()->initialize();
    EXPECT_EQ(Plugins()->pluginWithDisplayName("Extra") != nullptr, c.listed) << c.on << c.folder.toStdString();
  }
  HMSettings::sharedInstance()->setSecondaryPluginFolder(false);
}

TEST_F(FilterPlugins, WithoutARunEveryCommandIsAnsweredEmpty) {
  edit.start(TwoLayers());
  LocalServer server;
  ASSERT_EQ(server.started, 0);
  const struct {
    QString cmd;
    int logged1006;
  } cases[] = {{"get_run_info", 1},      {"GET_RUN_INFO", 0},    {QString(), 0},         {"run_completed", 0},
               {"get_doc_info", 0},      {"get_image_tile", 0},  {"get_color_profile", 0}, {"set_image_tile", 0},
               {"run", 0}};
  for (const auto& c : cases) {
    zelktest::LogCapture log;
    Request request;
    request.cmd = c.cmd;
    request.runToken = QStringLiteral("0123456789abcdef0123456789abcdef");
    const filterplugins::Answer answer = Send(request);
    EXPECT_TRUE(answer.sent) << c.cmd.toStdString();
    EXPECT_TRUE(answer.empty()) << c.cmd.toStdString() << answer.body.toStdString();
    EXPECT_EQ(log.Count("Event (1006)"), c.logged1006) << c.cmd.toStdString();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(Plugins()->runningPlugin(), nullptr);
}

TEST_F(FilterPlugins, AnInvertAddsOneLayerAboveTheTargetInOneUndoStep) {
  SKIP_WHERE_A_LAUNCH_CANNOT_BE_CHECKED();
  StartWith({{"invert.qvfilter", Descriptor("Invert All", "Tests", "invert")}});
  LocalServer server;
  ASSERT_EQ(server.started, 0);
  const std::vector<double> before = SrgbSamples(edit.doc.get(), edit.doc->layerAtIndex(1));
  bool ended = false;
  ASSERT_EQ(RunAndWait("Invert All", &ended), 0);
  ASSERT_TRUE(ended);
  ASSERT_EQ(Names(edit.doc.get()), QStringList({"base", "top", "top 2"}));
  QVCoreStackLayer* made = edit.doc->layerAtIndex(2);
  EXPECT_EQ(edit.doc->targetLayer(), made);
  EXPECT_EQ(edit.stack.index(), 1);
  EXPECT_EQ(edit.stack.text(0), "Invert All");
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
  const std::vector<double> after = SrgbSamples(edit.doc.get(), made);
  ASSERT_EQ(after.size(), before.size());
  double worst = 0;
  for (size_t i = 0; i < after.size(); ++i) worst = std::max(worst, std::abs(after[i] - (1.0 - before[i])));
  // Within what the renders' 8-bit ProPhoto and the conversions to sRGB and back round away.
  EXPECT_LT(worst, 6.0 / 255) << "the new layer holds the target's pixels inverted";
  // Undo takes the layer out; redo brings the same layer back without running the filter again.
  const QStringList runs = Plugins()->runs;
  edit.stack.undo();
  EXPECT_EQ(Names(edit.doc.get()), QStringList({"base", "top"}));
  edit.stack.redo();
  EXPECT_EQ(Names(edit.doc.get()), QStringList({"base", "top", "top 2"}));
  EXPECT_EQ(edit.doc->layerAtIndex(2), made);
  EXPECT_EQ(Plugins()->runs, runs);
  EXPECT_EQ(Plugins()->pluginWithDisplayName("Invert All")->runDoc(), nullptr) << "the run document was let go";
}

TEST_F(FilterPlugins, WhileARunWaitsOnlyItsEmulatorIsAnsweredAndOnlyInsideTheDocument) {
  SKIP_WHERE_A_LAUNCH_CANNOT_BE_CHECKED();
  PCPhotoshopPlugin* plugin = StartHangingRun();
  ASSERT_NE(plugin, nullptr);
  const QString token = plugin->runToken();
  ASSERT_EQ(token.size(), 32);
  EXPECT_EQ(plugin->runDialog()->windowTitle(), "Running Photoshop Plugin");
  EXPECT_EQ(plugin->runDialog()->findChild<QLabel*>("label")->text(), "Running filter Hang on layer top");

  // The run information, with this process's id and the target layer's name (the property list
  // writes its keys by name, so no order travels).
  const filterplugins::Answer run = Send(Req("get_run_info", token));
  ASSERT_TRUE(run.content);
  EXPECT_EQ(CFDictionaryGetCount(run.content.get()), 5);
  EXPECT_EQ(QVQtCF::toQString(CFDictionaryGetValue(run.content.get(), CFSTR("plugin_path"))),
            edit.folder + "/hang.qvfilter");
  EXPECT_NE(CFDictionaryGetValue(run.content.get(), CFSTR("monitor_profile_name")), nullptr);
  int pid = 0;
  CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(run.content.get(), CFSTR("host_process_pid"))),
                   kCFNumberIntType, &pid);
  EXPECT_EQ(pid, QVProcessGetPID());
  EXPECT_EQ(QVQtCF::toQString(CFDictionaryGetValue(run.content.get(), CFSTR("doc_name"))), "top");
  EXPECT_EQ(QVQtCF::toQString(CFDictionaryGetValue(run.content.get(), CFSTR("plugin_entry_point"))), "Hang");

  // A document without a profile is served in sRGB.
  const filterplugins::Answer profile = Send(Req("get_color_profile", token));
  CFTypeRef icc = profile.content ? CFDictionaryGetValue(profile.content.get(), CFSTR("icc")) : nullptr;
  ASSERT_TRUE(icc && CFGetTypeID(icc) == CFDataGetTypeID());
  const QByteArray iccBytes(reinterpret_cast<const char*>(CFDataGetBytePtr(static_cast<CFDataRef>(icc))),
                            int(CFDataGetLength(static_cast<CFDataRef>(icc))));
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVQtCF::Ref<CFDataRef> srgbIcc(QVColorProfileCreateICCData(srgb));
  QVColorProfileRelease(srgb);
  ASSERT_TRUE(srgbIcc);
  EXPECT_EQ(iccBytes, QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(srgbIcc.get())),
                                 int(CFDataGetLength(srgbIcc.get()))));

  // Tiles: the document is 96 x 64, 8 bits or 16, and its planes.
  const filterplugins::Answer doc = Send(Req("get_doc_info", token));
  ASSERT_TRUE(doc.content);
  QVImageRef image = QVLayerGetImage(QVDocGetLayerAtIndex(plugin->runDoc(), 0));
  const int depth = QVImageGetDepth(image), planes = QVImageGetNumPlanes(image), bytes = depth / 8;
  auto tile = [&](int x, int y, int w, int h, const QByteArray* raw) {
    CFMutableDictionaryRef d =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    const std::pair<CFStringRef, int> values[] = {{CFSTR("tile_x"), x},        {CFSTR("tile_y"), y},
                                                  {CFSTR("tile_width"), w},    {CFSTR("tile_height"), h},
                                                  {CFSTR("depth"), depth},     {CFSTR("colbytes"), planes * bytes},
                                                  {CFSTR("rowbytes"), w * planes * bytes}};
    for (const auto& [key, value] : values) {
      QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &value));
      CFDictionarySetValue(d, key, number.get());
    }
    if (raw) {
      QVQtCF::Ref<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(raw->constData()), raw->size()));
      CFDictionarySetValue(d, CFSTR("raw"), data.get());
    }
    return QVQtCF::Ref<CFDictionaryRef>(d);
  };
  auto rawOf = [](const filterplugins::Answer& a) {
    CFTypeRef raw = a.content ? CFDictionaryGetValue(a.content.get(), CFSTR("raw")) : nullptr;
    if (!raw || CFGetTypeID(raw) != CFDataGetTypeID()) return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(static_cast<CFDataRef>(raw))),
                      int(CFDataGetLength(static_cast<CFDataRef>(raw))));
  };
  const int size = 8 * 8 * planes * bytes;
  const QByteArray original = rawOf(Send({"get_image_tile", token, true, {}, tile(10, 10, 8, 8, nullptr).get()}));
  ASSERT_EQ(original.size(), size);

  // Two writes of one rectangle: the later wins.
  const QByteArray first(size, char(0x11)), second(size, char(0x7e));
  Send({"set_image_tile", token, true, {}, tile(10, 10, 8, 8, &first).get()});
  Send({"set_image_tile", token, true, {}, tile(10, 10, 8, 8, &second).get()});
  EXPECT_EQ(rawOf(Send({"get_image_tile", token, true, {}, tile(10, 10, 8, 8, nullptr).get()})), second);

  // Refused, and nothing changes: without the run's token, another token,
  // rectangles reaching outside, another pixel format.
  const QByteArray bad(size, char(0x33));
  const struct {
    const char* what;
    const char* cmd;
    QString token;
    int x, y, w;
    bool pixels;
    const char* code;
  } refused[] = {
      {"no run token", "set_image_tile", QString(), 10, 10, 8, true, "1001"},
      {"another run token", "set_image_tile", QString(32, 'a'), 10, 10, 8, true, "1001"},
      {"past the right edge", "set_image_tile", token, 90, 10, 8, true, "1005"},
      {"left of the document", "set_image_tile", token, -2, 10, 8, true, "1005"},
      {"below the document", "get_image_tile", token, 10, 60, 8, false, "1005"},
      {"wider than its pixels", "set_image_tile", token, 10, 10, 16, true, "1005"},
  };
  zelktest::LogCapture log;
  for (const auto& r : refused) {
    const int before = *r.code ? log.Count(std::string("Event (") + r.code + ")") : 0;
    QVQtCF::Ref<CFDictionaryRef> body = tile(r.x, r.y, r.w, 8, r.pixels ? &bad : nullptr);
    Request request = Req(r.cmd, r.token);
    request.body = body.get();
    EXPECT_TRUE(Send(request).empty()) << r.what;
    if (*r.code) EXPECT_GE(log.Count(std::string("Event (") + r.code + ")") - before, 1) << r.what;
  }
  EXPECT_EQ(rawOf(Send({"get_image_tile", token, true, {}, tile(10, 10, 8, 8, nullptr).get()})), second);

  // A run_completed that does not say how it went is a failure: no layer, one box.
  Send(Req("run_completed", token));
  EXPECT_TRUE(SpinUntil([plugin] { return !plugin->inProgress(); }));
  EXPECT_EQ(Names(edit.doc.get()), QStringList({"base", "top"}));
  EXPECT_EQ(edit.stack.index(), 0);
  EXPECT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
  EXPECT_TRUE(boxes.value(0).contains("Running filter Hang on layer top Failed with error 1005"));
  // Its emulator was asked to end, once.
  EXPECT_EQ(PCPhotoshopPlugin::signalJournal().filter("TERM").size(), 1);
}

TEST_F(FilterPlugins, CancelEndsTheEmulatorAndLaterRequestsDoNothing) {
  SKIP_WHERE_A_LAUNCH_CANNOT_BE_CHECKED();
  PCPhotoshopPlugin* plugin = StartHangingRun();
  ASSERT_NE(plugin, nullptr);
  const QString token = plugin->runToken();
  ASSERT_TRUE(Send(Req("get_doc_info", token)).content);
  zelktest::LogCapture log;
  plugin->runDialog()->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
  EXPECT_FALSE(plugin->inProgress());
  EXPECT_EQ(plugin->runDoc(), nullptr);
  EXPECT_EQ(Plugins()->runningPlugin(), nullptr);
  ASSERT_EQ(PCPhotoshopPlugin::signalJournal().size(), 1);
  EXPECT_TRUE(PCPhotoshopPlugin::signalJournal().first().startsWith("TERM "));
  // After the cancel: the emulator's late requests change nothing and get nothing.
  EXPECT_TRUE(Send(Req("get_doc_info", token)).empty());
  Request late = Req("run_completed", token);
  late.ints["run_result"] = 0;
  Send(late);
  QCoreApplication::processEvents();
  EXPECT_EQ(Names(edit.doc.get()), QStringList({"base", "top"}));
  EXPECT_EQ(edit.stack.index(), 0);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
  EXPECT_EQ(log.Count("Failed with error"), 0) << "a cancel logs nothing";
}

TEST_F(FilterPlugins, AnEmulatorThatEndsBeforeCompletingIsReportedAndGetsNoSignal) {
  SKIP_WHERE_A_LAUNCH_CANNOT_BE_CHECKED();
  StartWith({{"quick.qvfilter", Descriptor("Quick", "Tests", "invert")}});
  LocalServer server;
  ASSERT_EQ(server.started, 0);
  qputenv("ZELK_FILTER_EMULATOR", "/bin/true");
  bool ended = false;
  ASSERT_EQ(RunAndWait("Quick", &ended), 0);
  EXPECT_TRUE(ended);
  EXPECT_EQ(boxes, QStringList({"Plugin Terminated|The plugin unexpectedly terminated"}));
  EXPECT_EQ(Plugins()->runningPlugin(), nullptr);
  EXPECT_EQ(Names(edit.doc.get()), QStringList({"base", "top"}));
  EXPECT_TRUE(PCPhotoshopPlugin::signalJournal().isEmpty()) << PCPhotoshopPlugin::signalJournal().join(' ').toStdString();
}

TEST_F(FilterPlugins, AFailingFilterLeavesTheDocumentAndShowsOneBox) {
  SKIP_WHERE_A_LAUNCH_CANNOT_BE_CHECKED();
  StartWith({{"fail.qvfilter", Descriptor("Fails", "Tests", "fail")}});
  LocalServer server;
  ASSERT_EQ(server.started, 0);
  zelktest::LogCapture log;
  bool ended = false;
  ASSERT_EQ(RunAndWait("Fails", &ended), 0);
  EXPECT_TRUE(ended);
  EXPECT_EQ(Names(edit.doc.get()), QStringList({"base", "top"}));
  EXPECT_EQ(edit.stack.index(), 0);
  EXPECT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
  EXPECT_EQ(log.Count("Running filter Fails on layer top Failed with error -1"), 1);
}

TEST_F(FilterPlugins, AFilterOfNoNameOrNoTargetDoesNotStart) {
  StartWith({{"invert.qvfilter", Descriptor("Invert All", "Tests", "invert")}});
  EXPECT_EQ(edit.controller->runPSPluginWithName("Nothing Here"), 1016);
  EXPECT_EQ(Plugins()->runningPlugin(), nullptr);
  EXPECT_EQ(Names(edit.doc.get()), QStringList({"base", "top"}));
}

}  // namespace

