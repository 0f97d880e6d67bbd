// The main window's launch steps.
#include "HMMainWindow.h"

#include <climits>

#include "HMGraphics.h"
#include "HMLaunchServices.h"
#include "HMUtils.h"

HMMainWindow::HMMainWindow(QWidget* parent) : ZarvoMainWindow(parent) {
  setObjectName(QStringLiteral("HMMainWindow"));
  HMLaunchServices::installMessageHandler();
  HMLaunchServices::createBadFileTracker();
  resize(1280, 800);
}

HMMainWindow::~HMMainWindow() = default;

int HMMainWindow::setupUI() {
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("HMMainWindow initializeGraphicsDevices>"));
  int result = initializeGraphicsDevices();
  if (result != 0) return result;
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("HMMainWindow initializeAIAccelerators>"));
  return initializeAIAccelerators();
}

int HMMainWindow::initializeGraphicsDevices() { return HMGraphics::initializeGraphicsDevices(this); }

int HMMainWindow::initializeAIAccelerators() { return HMGraphics::initializeAIAccelerators(); }

int HMMainWindow::appDidFinishLaunching(bool singlePlugin) {
  (void)singlePlugin;
  return 0;
}

QPoint HMMainWindow::lastMainWindowCenterPoint() { return QPoint(INT_MIN / 2, INT_MIN / 2); }

void HMMainWindow::fileOpenSlot(const QStringList& files) { emit filesRequested(files); }
