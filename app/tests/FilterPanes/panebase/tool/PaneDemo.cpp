// pane_demo (test tooling): a pane made from a control table over a real edit-stack document, in a
// window with the viewer, a pane column and the module's undo stack (Ctrl+Z, Ctrl+Shift+Z):
//   pane_demo --table T.json [--file PHOTO] [--set KEY=VALUE]... [--size WxH] [--shot S.png] [--json]
//   pane_demo --pane NAME [--file PHOTO] ... : instead of a table, the develop column's pane NAME
//   (color_tone, transform, details, lens; sky: the sky column's, the photo's sky swapped first) as
//   the program registers it, or the portrait persona's pane of one face (portrait: a face of the
//   photo's middle third, or with --faces one pane per face of the photo's side file); a kind this
//   build has no pane for exits 1016. --json then adds "pane", "notice" (the pane's not-available
//   line, empty when it has none), for the portrait pane "faces" (the panes made) and for the lens
//   pane "lens" (the photo's match and the lists' lengths).
//   pane_demo --masks N ... : instead, N curves bundles (1 to 8) of the effects group, each pane
//   with its masking options open; the trace names each pane's density field, copy and paste
//   buttons ("pane_demo: mask I density|copy|paste X Y W H") and each change of a paste button
//   ("pane_demo: mask I paste enabled|disabled"); --json adds "masks", the densities and
//   inversions of the bundles' mask records.
//   pane_demo --styles ... : one curves pane with its blending options open and a styles button
//   above the column whose menu is the pane's styles menu; the trace names the button, each entry
//   of the menu as it opens ("pane_demo: styles item X Y W H TEXT"), the button's text after each
//   change of the pane's style ("pane_demo: styles text TEXT") and each dialog shown
//   ("pane_demo: dialog NAME shown").
//   The pane also shows a row of style buttons: "Faint", one of the program's styles the demo adds
//   (opacity 30), and a menu button; the trace names the first ("pane_demo: styles faint X Y W H")
//   and its text after each change of the pane's style ("pane_demo: styles faint text TEXT").
//   pane_demo --dropper ... : the same pane over the edit module's controller and tools, whose
//   eyedropper picks from the demo's view: the range dropper beside Apply To shows and works (the
//   view is not drawn again after an edit there).
//   pane_demo --mask-dropper ... : the same with the pane's masking half open and its colour range
//   on; the trace names the colour range's dropper ("pane_demo: styles maskdropper X Y W H").
// With ZELK_STARTUP_TRACE the pane prints its widgets, inputs and the undo stack's moves; --json
// prints one line at exit: the table's result, the bindings, the bound keys' values read from the
// model, the undo index and the history. --shot grabs the window once the photo is drawn and
// exits. SIGTERM ends it with 0.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

#include "HMAssetMgr.h"
#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCToolController.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStackBundleSky.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackGroupPortrait.h"
#include "QVCoreStackGroupSky.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackListener.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStackOptionsWidget.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPanePortrait.h"
#include "QVCoreStackPaneRegistrations.h"
#include "QVCoreStackPaneSky.h"
#include "QVCoreStatics.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVImageFormat.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "StackToolSettings.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoPanes.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"
#include "ZelkRawEngineFiles.h"

namespace {

int gSignalPipe[2] = {-1, -1};
void OnTerm(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

// The edit view's part here: each change message brings the column in step (undo, redo).
class Follower : public QVCoreStackListener {
 public:
  explicit Follower(QVCoreStackPaneCtrlr* ctrlr, QVCoreView* view) : fCtrlr(ctrlr), fView(view) {}
  void stackModelDidChange(QVCoreStackChangeMsg*) override {
    fCtrlr->syncWithStack();
    fView->setNeedsDisplay(true);
  }
  void stackDidChange(bool) override { fView->setNeedsDisplay(true); }

 private:
  QVCoreStackPaneCtrlr* fCtrlr;
  QVCoreView* fView;
};

int Usage() {
  std::fputs("usage: pane_demo --table T.json|--pane NAME|--masks N|--styles|--dropper|--mask-dropper"
             " [--file PHOTO] [--faces] [--set KEY=VALUE]... [--size WxH]"
             " [--shot S.png] [--json]\n",
             stderr);
  return 2;
}

// Traces a widget's box on the screen under a name.
void TraceBox(const QString& name, const QWidget* widget) {
  const QPoint at = widget->mapToGlobal(QPoint(0, 0));
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane_demo: %1 %2 %3 %4 %5")
                                           .arg(name)
                                           .arg(at.x())
                                           .arg(at.y())
                                           .arg(widget->width())
                                           .arg(widget->height()));
}

// Traces each change of a paste button's enabled state.
class PasteWatcher : public QObject {
 public:
  PasteWatcher(int index, QObject* parent) : QObject(parent), fIndex(index) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange)
      if (auto* button = qobject_cast<QWidget*>(watched))
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane_demo: mask %1 paste %2")
                                                 .arg(fIndex)
                                                 .arg(button->isEnabled() ? "enabled" : "disabled"));
    return false;
  }

 private:
  int fIndex;
};

// Traces each dialog as it is shown.
class DialogWatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QDialog*>(watched))
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane_demo: dialog %1 shown").arg(dialog->objectName()));
    return false;
  }
};

// A flat grey photo with a soft gradient, when no file is given.
QString MakeFlatImage(const QString& folder) {
  QImage image(640, 426, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 640, 0);
  gradient.setColorAt(0, QColor(60, 70, 80));
  gradient.setColorAt(1, QColor(200, 190, 170));
  painter.fillRect(image.rect(), gradient);
  painter.end();
  const QString path = folder + "/flat.png";
  image.save(path);
  return path;
}

QJsonValue ModelValue(QVCoreStackItem* item, CFStringRef key) {
  QVQtCF::Ref<CFTypeRef> value(item->createParamValue(key));
  if (!value.get()) return QJsonValue();
  const CFTypeID type = CFGetTypeID(value.get());
  if (type == CFBooleanGetTypeID()) return QJsonValue(bool(CFBooleanGetValue(static_cast<CFBooleanRef>(value.get()))));
  if (type == CFNumberGetTypeID()) {
    double number = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(value.get()), kCFNumberDoubleType, &number);
    return QJsonValue(number);
  }
  if (type == CFStringGetTypeID()) return QJsonValue(QVQtCF::toQString(value.get()));
  return QJsonValue();
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  if (qEnvironmentVariableIsEmpty("ZELK_HOME") && home.isValid()) qputenv("ZELK_HOME", home.path().toUtf8());
  QApplication app(argc, argv);
  zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR));
  QStringList args = app.arguments().mid(1);
  QString tablePath, file, shot, paneName;
  QStringList sets;
  QSize size(1100, 700);
  bool json = false;
  bool faces = false;
  int masks = 0;
  bool styles = false;
  bool dropper = false;
  bool maskDropper = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    auto next = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
    if (a == "--table") tablePath = next();
    else if (a == "--pane") paneName = next();
    else if (a == "--file") file = next();
    else if (a == "--set") sets << next();
    else if (a == "--masks") masks = next().toInt();
    else if (a == "--styles") styles = true;
    else if (a == "--dropper") dropper = true;
    else if (a == "--mask-dropper") dropper = maskDropper = true;
    else if (a == "--shot") shot = next();
    else if (a == "--json") json = true;
    else if (a == "--faces") faces = true;
    else if (a == "--size") {
      const QStringList wh = next().split('x');
      if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
    } else
      return Usage();
  }
  const int modes = int(!tablePath.isEmpty()) + int(!paneName.isEmpty()) + int(masks != 0) + int(styles || dropper);
  if (dropper) styles = true;
  if (modes != 1 || masks < 0 || masks > 8 || !size.isValid()) return Usage();
  if (styles) masks = 1;  // one curves pane, its blending half open
  // The develop column's kinds by the names the tool takes.
  const QMap<QString, QString> kinds{{"color_tone", PCModel::kBundleColorTone},
                                     {"transform", PCModel::kBundleTransform},
                                     {"details", PCModel::kBundleDetails},
                                     {"lens", PCModel::kBundleLensCorrection},
                                     {"portrait", PCModel::kBundlePortrait},
                                     {"sky", PCModel::kBundleSky}};
  if (!paneName.isEmpty() && !kinds.contains(paneName)) {
    std::fprintf(stderr, "pane_demo: no %s pane in this build\n", qPrintable(paneName));
    return 1016;
  }
  QByteArray table;
  if (!tablePath.isEmpty()) {
    QFile tableFile(tablePath);
    if (!tableFile.open(QIODevice::ReadOnly) || tableFile.size() > (1 << 20)) {
      std::fprintf(stderr, "pane_demo: cannot read %s\n", qPrintable(tablePath));
      return 1005;
    }
    table = tableFile.readAll();
  }

  QTemporaryDir scratch;
  if (file.isEmpty()) file = MakeFlatImage(scratch.path());
  PCStackDocCtrlr* opened = nullptr;
  const int openResult = qvstack::OpenDocument(file, opened);
  if (openResult != 0 || !opened) {
    std::fprintf(stderr, "pane_demo: cannot open %s (%d)\n", qPrintable(file), openResult);
    return openResult ? openResult : 1;
  }
  QVRef<PCStackDocCtrlr> doc(opened);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  for (const QString& set : sets) {
    const int eq = int(set.indexOf('='));
    QString error;
    if (eq <= 0 || qvstack::SetKey(stack, set.left(eq), set.mid(eq + 1), &error) != 0) {
      std::fprintf(stderr, "pane_demo: --set %s: %s\n", qPrintable(set), qPrintable(error));
      return 1005;
    }
  }

  QWidget window;
  window.setWindowTitle("pane_demo");
  auto* layout = new QHBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  QVCoreView view;
  QVCoreViewController viewCtrlr;
  layout->addWidget(&view, 1);
  auto* right = new QWidget(&window);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  QToolButton* stylesButton = nullptr;
  QMenu* stylesMenu = nullptr;
  if (styles) {
    stylesButton = new QToolButton(right);
    stylesButton->setObjectName(QStringLiteral("paneDemoStyles"));
    stylesButton->setText(QStringLiteral("Styles"));
    stylesButton->setPopupMode(QToolButton::InstantPopup);
    stylesMenu = new QMenu(stylesButton);
    stylesButton->setMenu(stylesMenu);
    rightLayout->addWidget(stylesButton);
    app.installEventFilter(new DialogWatcher(&app));
  }
  auto* scroll = new QScrollArea(right);
  scroll->setWidgetResizable(true);
  scroll->setFixedWidth(340);
  auto* column = new ZarvoPanes();
  scroll->setWidget(column);
  rightLayout->addWidget(scroll);
  layout->addWidget(right);
  viewCtrlr.setView(&view);
  viewCtrlr.setDataProvider(doc.get());

  KTZUndoStack undo;
  QObject::connect(&undo, &QUndoStack::indexChanged, [&undo, last = 0](int index) mutable {
    if (HMUtils::startupTraceEnabled()) {
      const int at = index > last ? index - 1 : index;
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: undo %1 %2 %3")
                                               .arg(index)
                                               .arg(undo.count())
                                               .arg(at >= 0 && at < undo.count() ? undo.text(at) : QString()));
    }
    last = index;
  });
  auto* undoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &window);
  undoKey->setContext(Qt::ApplicationShortcut);
  QObject::connect(undoKey, &QShortcut::activated, &undo, &QUndoStack::undo);
  auto* redoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &window);
  redoKey->setContext(Qt::ApplicationShortcut);
  QObject::connect(redoKey, &QShortcut::activated, &undo, &QUndoStack::redo);

  // With --dropper the panes report to the edit module's controller, whose tools act on the view.
  QVRef<PCController> module;
  if (dropper) {
    module = QVRef<PCController>(new PCController(undo));
    module->pcToolController()->initialize(module.get());
    module->pcToolController()->setPreviewForTesting(&view);
  }
  QVRef<QVCoreStackPaneCtrlr> ctrlr(new QVCoreStackPaneCtrlr());
  if (module) ctrlr->setController(module.get());
  ctrlr->mStackCtrlr = stack;
  ctrlr->mUndoStack = &undo;
  ctrlr->mGroupID = QStringLiteral("develop");
  ctrlr->mPanes = column;
  ctrlr->mOrderByPaneID = true;
  int result = 0;
  if (masks > 0) {
    // The effects column: curves bundles, each with the masking and blending options.
    QVCoreStackGroup* effects = nullptr;
    result = stack->makeEffectsGroup(effects);
    for (int i = 0; result == 0 && i < masks; ++i) {
      QVCoreStackBundle* curves = nullptr;
      result = stack->createBundleInstance(QStringLiteral("curves"), curves);
      if (result == 0) result = stack->insertBundleAtIndex(effects, curves, -1);
      if (curves) curves->Release();
    }
    ctrlr->mGroupID = PCModel::groupClassID(PCModel::kGroupEffects);
    ctrlr->mOrderByPaneID = false;
    ctrlr->registerPane(
        QStringLiteral("curves"), [] { return new panetest::TablePane(QByteArray("[]")); }, true, true);
    if (result == 0) result = ctrlr->syncWithStack();
  } else if (paneName.isEmpty()) {
    ctrlr->registerPane(
        QStringLiteral("color_tone"), [table] { return new panetest::TablePane(table); }, false, false);
    result = ctrlr->createPane(stack->colorToneBundle(), -1, true);
  } else if (paneName == "portrait") {
    // As the portrait persona binds them: a pane per face of the portrait group.
    QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kPortrait);
    ctrlr->mGroupID = QStringLiteral("portrait");
    ctrlr->mOrderByPaneID = false;
    QVCoreStackGroup* made = nullptr;
    result = stack->makeGroup(QStringLiteral("portrait"), made);
    auto* group = dynamic_cast<QVCoreStackGroupPortrait*>(made);
    QList<QVCoreStackBundle*> found;
    if (result == 0 && group && faces) {
      result = group->findFaces(stack);
      for (int i = 0; result == 0 && i < group->numDetectedFaces(); ++i) {
        found << group->faceAtIndex(i);
        found.last()->AddRef();
      }
      for (QVCoreStackBundle* face : found) group->removeFace(face);
    } else if (result == 0 && group) {
      const _QVRectF photo = stack->origImageRectAt100();
      found << QVCoreStackBundlePortrait::createWithFace(
          QRectF(photo.width / 3, photo.height / 3, photo.width / 3, photo.height / 3));
    }
    for (QVCoreStackBundle* face : found) {
      if (result == 0 && face) result = stack->insertBundleAtIndex(group, face, -1);
      if (face) face->Release();
    }
    if (result == 0) result = ctrlr->syncWithStack();
  } else {
    // As the develop column binds it: its own bundle, the transform's made when missing, the
    // details and lens corrections viewing the tone and colour bundle.
    QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kDevelop);
    ctrlr->mOtherGroupIDs = {PCModel::groupClassID(PCModel::kGroupTransform)};
    const QString kind = kinds.value(paneName);
    if (kind == PCModel::kBundleSky) {
      // The sky column: the photo's sky swapped as the Sky tab's first visit does, its pane
      // reading the program's sky collection.
      ctrlr->mGroupID = PCModel::groupClassID(PCModel::kGroupSky);
      ctrlr->mOrderByPaneID = false;
      ctrlr->mOtherGroupIDs.clear();
      ctrlr->registerPane(
          PCModel::kBundleSky,
          [] {
            auto* pane = new QVCoreStackPaneSky();
            pane->setAssetMgr(HMAssetMgr::sharedInstance());
            return pane;
          },
          true, true);
      QVCoreStackGroupSky* skies = nullptr;
      QVCoreStackBundleSky* sky = nullptr;
      result = stack->makeSkyGroup(skies);
      if (result == 0) result = skies->zandrel(stack, 0, sky);
      if (result == 0) result = stack->insertBundleAtIndex(skies, sky, -1);
      if (sky) sky->Release();
      if (result == 0) result = ctrlr->syncWithStack();
    } else if (kind == PCModel::kBundleColorTone) {
      result = ctrlr->createPane(stack->colorToneBundle(), -1, true);
    } else if (kind == PCModel::kBundleTransform) {
      QVCoreStackBundle* transform = nullptr;
      result = stack->makeTransformBundle(transform);
      if (result == 0) result = ctrlr->createPane(transform, -1, true);
    } else {
      result = ctrlr->createUnboundPane(kind, paneName, true);
      if (result == 0) result = ctrlr->bindViewPane(kind, stack->colorToneBundle());
    }
  }
  Follower follower(ctrlr.get(), &view);
  doc->addListener(&follower);

  auto finish = [&]() {
    undo.disconnect();  // the stack's own clearing at exit is no user's step
    if (json) {
      QJsonObject out;
      out["result"] = result;
      QJsonArray bindings;
      QJsonObject model;
      if (QVCoreStackPane* pane = ctrlr->paneAtIndex(0)) {
        for (QVCoreStackPaneItemDesc* desc : pane->bindings()) {
          QJsonObject binding;
          binding["widget"] = desc->widget ? desc->widget->objectName() : QString();
          binding["stack_item"] = desc->stackItemID;
          binding["key"] = desc->key ? QVQtCF::toQString(desc->key) : QString();
          binding["item_type"] = int(desc->itemType);
          bindings.append(binding);
          if (desc->key && desc->stackItem)
            model[QVQtCF::toQString(desc->key)] = ModelValue(desc->stackItem, desc->key);
        }
      }
      out["bindings"] = bindings;
      out["model"] = model;
      out["undo_index"] = undo.index();
      QJsonArray history;
      for (int i = 0; i < undo.count(); ++i) history.append(undo.text(i));
      out["history"] = history;
      if (masks > 0) {
        QJsonArray records;
        QVCoreStackGroup* effects = stack->effectsGroup();
        for (int i = 0; effects && i < effects->numBundles(); ++i) {
          QVCoreStackMaskGroup* mask = effects->bundleAtIndex(i)->maskGroup();
          if (!mask) continue;
          QJsonObject record;
          record["density"] = mask->density();
          record["invert"] = mask->invert();
          records.append(record);
        }
        out["masks"] = records;
      }
      if (!paneName.isEmpty()) {
        out["pane"] = paneName;
        out["notice"] = QString();  // the develop and sky columns' panes all work in this build
        if (auto* face = dynamic_cast<QVCoreStackPanePortrait*>(ctrlr->paneAtIndex(0)))
          out["notice"] = face->notice();
        if (paneName == "portrait") out["faces"] = ctrlr->panesCount();
        if (paneName == "lens") {
          QJsonObject lens;
          lens["match"] = stack->matchedLensModel();
          QVQtCF::Ref<CFArrayRef> makers(QVImageFormatCreateLensMakersList());
          lens["makers"] = int(makers.get() ? CFArrayGetCount(makers.get()) : 0);
          // The models of the maker whose list holds the match.
          int models = 0;
          const QString match = stack->matchedLensModel();
          for (CFIndex i = 0; makers.get() && !match.isEmpty() && i < CFArrayGetCount(makers.get()) && !models; ++i) {
            auto maker = static_cast<CFStringRef>(CFArrayGetValueAtIndex(makers.get(), i));
            QVQtCF::Ref<CFArrayRef> list(QVImageFormatCreateLensModelsList(maker));
            for (CFIndex j = 0; list.get() && j < CFArrayGetCount(list.get()); ++j)
              if (QVQtCF::toQString(CFArrayGetValueAtIndex(list.get(), j)) == match)
                models = int(CFArrayGetCount(list.get()));
          }
          lens["models"] = models;
          out["lens"] = lens;
        }
      }
      std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
      std::fflush(stdout);
    }
    doc->removeListener(&follower);
    ctrlr->destroyPanels();
    viewCtrlr.clearDataProvider();
  };

  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) == 0) {
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    std::signal(SIGTERM, OnTerm);
  }
  window.resize(size);
  window.move(0, 0);
  window.show();
  if (styles && ctrlr->paneAtIndex(0)) {
    // The button's menu is the pane's styles menu: filled as it opens, a hovered style previewed,
    // a chosen one applied, a preview dropped when it closes.
    QVCoreStackPane* pane = ctrlr->paneAtIndex(0);
    // One of the program's styles, made from the pane's own settings at opacity 30.
    if (QVCoreStackItem* blending = pane->bundle()->stackItemWithClassID(QStringLiteral("blending_options"))) {
      QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QStringLiteral("BlendingOptionsOpacity")));
      const float was = blending->paramFloat(key.get());
      blending->setParamFloat(key.get(), 0.3f);
      QVQtCF::Ref<CFDataRef> data(pane->createCurrentStyleData());
      blending->setParamFloat(key.get(), was);
      QVRef<QVNDPresetWrapper> faint(new QVNDPresetWrapper(QVQtCF::toByteArray(data.get()), QString()));
      faint->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
      faint->setUuid(QStringLiteral("pane-demo-faint"));
      faint->setName(QStringLiteral("Faint"));
      faint->setCategories({pane->styleCategoryID()});
      QVNDService::sharedInstance()->addFactoryPreset(faint.get());
    }
    auto* buttons = new ZarvoToolButtonGroup(pane);
    buttons->setObjectName(QStringLiteral("paneDemoStyleButtons"));
    ZarvoToolButtonItem* faintButton = buttons->addButton(QStringLiteral("Faint"));
    buttons->addButton(QStringLiteral("More"))->setMenu(new QMenu(pane));
    pane->layout()->addWidget(buttons);
    pane->initializeStyleButtonsIfNecessary();
    QObject::connect(pane, &QVCoreStackPane::selectedStyleChanged, faintButton, [faintButton] {
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane_demo: styles faint text %1").arg(faintButton->text()));
    });
    QObject::connect(stylesMenu, &QMenu::aboutToShow, pane, [pane, stylesMenu] {
      pane->initStylesMenu(stylesMenu);
      QTimer::singleShot(0, stylesMenu, [stylesMenu] {
        for (QAction* action : stylesMenu->actions()) {
          if (action->isSeparator()) continue;
          const QRect box = stylesMenu->actionGeometry(action).translated(stylesMenu->mapToGlobal(QPoint(0, 0)));
          HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane_demo: styles item %1 %2 %3 %4 %5")
                                                   .arg(box.x())
                                                   .arg(box.y())
                                                   .arg(box.width())
                                                   .arg(box.height())
                                                   .arg(action->text()));
        }
      });
    });
    QObject::connect(stylesMenu, &QMenu::hovered, pane, [pane](QAction* action) {
      if (!action->data().toString().isEmpty()) pane->onStyleChanging(action->data().toString());
    });
    QObject::connect(stylesMenu, &QMenu::triggered, pane,
                     [pane](QAction* action) { pane->onStyleMenuTriggered(action); });
    QObject::connect(stylesMenu, &QMenu::aboutToHide, pane, [pane] { pane->onStyleMenuDismissed(); });
    QObject::connect(pane, &QVCoreStackPane::selectedStyleChanged, stylesButton,
                     [stylesButton](const QString&, const QString& name, bool modified) {
                       const QString text = name.isEmpty() ? QStringLiteral("Styles") : name + (modified ? "*" : "");
                       stylesButton->setText(text);
                       HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane_demo: styles text %1").arg(text));
                     });
    const QString half = maskDropper ? QStringLiteral("paneMaskButton") : QStringLiteral("paneBlendButton");
    for (QToolButton* button : column->findChildren<QToolButton*>(half)) button->click();
    if (maskDropper && pane->optionsWidget()) pane->optionsWidget()->maskingOptionsColorRangeCheckBox()->click();
    QTimer::singleShot(300, &window, [&, pane] {
      TraceBox(QStringLiteral("styles button"), stylesButton);
      QVCoreStackOptionsWidget* options = pane->optionsWidget();
      if (options) TraceBox(QStringLiteral("styles opacity"), options->blendingOptionsOpacitySlider()->lineEdit());
      if (options && options->rangeDropperButton()->isVisible())
        TraceBox(QStringLiteral("styles dropper"), options->rangeDropperButton());
      if (options && options->maskingOptionsRangeDropperButton()->isVisible())
        TraceBox(QStringLiteral("styles maskdropper"), options->maskingOptionsRangeDropperButton());
      TraceBox(QStringLiteral("styles view"), &view);
      if (auto* row = pane->findChild<ZarvoToolButtonGroup*>(QStringLiteral("paneDemoStyleButtons")))
        TraceBox(QStringLiteral("styles faint"), row->toolButtons().first());
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane_demo: styles ready"));
    });
  } else if (masks > 0) {
    // Each pane's masking half opened through its header's button, then the controls traced once
    // the column is laid out again.
    for (QToolButton* button : column->findChildren<QToolButton*>(QStringLiteral("paneMaskButton"))) button->click();
    QTimer::singleShot(300, &window, [&] {
      for (int i = 0; i < ctrlr->panesCount(); ++i) {
        QVCoreStackOptionsWidget* options = ctrlr->paneAtIndex(i)->optionsWidget();
        if (!options) continue;
        const QString prefix = QStringLiteral("mask %1 ").arg(i);
        TraceBox(prefix + "density", options->maskSlider(QVCoreStackOptionsWidget::kDensity)->lineEdit());
        TraceBox(prefix + "copy", options->findChild<QToolButton*>(QStringLiteral("maskingOptionsCopyButton")));
        auto* paste = options->findChild<QToolButton*>(QStringLiteral("maskingOptionsPasteButton"));
        TraceBox(prefix + "paste", paste);
        paste->installEventFilter(new PasteWatcher(i, paste));
      }
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane_demo: masks ready"));
    });
  }
  if (!shot.isEmpty()) {
    QTimer::singleShot(2000, &window, [&window, &shot, &app] {
      window.grab().save(shot);
      app.quit();
    });
  }
  app.exec();
  finish();
  return 0;
}
