// The main window's graphics checks at launch: OpenGL and Vulkan must be usable, what the
// hardware is goes to the log, and the machine-learning features get their device.
#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace HMGraphics {

// The checks in order: OpenGL, Vulkan, the device manager, the device list (Intel devices
// that draw from the machine's memory raise the physical video memory to their size). 0, or
// the code of the first failing step (logged unless 1007), after which the launch ends.
// User-interface thread; window is the parent of any box shown.
int initializeGraphicsDevices(QWidget* window);
// 1 after telling the user that OpenGL 3.3 is needed, else 0. Either way logs the video card
// and memory lines and turns the graphics compatibility mode on.
int initializeOpenGL(QWidget* window);
// The Vulkan check's code; a failure is shown to the user first.
int initializeVulkan(QWidget* window);
// The modal critical box saying that name version or later is required. With a help article
// set, its "Learn more..." button opens the article and leaves the box open.
void showIncompatibleHardwareError(QWidget* window, const QString& name, const QString& version);
// Hands the stored AI accelerator to the machine-learning configuration when it is still
// present and stores the configuration's choice back. Always 0.
int initializeAIAccelerators();

// The help article on graphics-card requirements: the build setting ZELK_GRAPHICS_HELP_URL,
// empty by default (no "Learn more..."). Tests may set another; an empty URL goes back to it.
QUrl helpArticleUrl();
void setHelpArticleUrlForTesting(const QUrl& url);

}  // namespace HMGraphics
