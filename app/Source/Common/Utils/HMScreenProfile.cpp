// The screen's ICC profile from the X11 root window, and its hand-over to the core.
#include "HMScreenProfile.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "QVColorProfile.h"
#include "QVQtCF.h"

namespace {

// Reads the ICC profile that the X11 root window publishes for a screen and passes it to the core.
// A widget leads to its screen, the screen's index to a property name, and the name to an atom
// whose bytes are copied into a QByteArray. Each step that finds nothing yields an empty array,
// which the hand-over treats as no profile. The xcb replies are malloc'ed, hence the deleter that
// calls free.
struct XcbReplyFree {
  void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using XcbReply = std::unique_ptr<T, XcbReplyFree>;

QByteArray screenProfileAtomName(QScreen* screen) {
  const qsizetype index = QGuiApplication::screens().indexOf(screen);
  // Index 2 gives "_ICC_PROFILE_2"; a screen missing from the list has index -1 and reads the
  // first screen's property.
  return index <= 0 ? QByteArray("_ICC_PROFILE") : "_ICC_PROFILE_" + QByteArray::number(index);
}

QByteArray readRootProperty(xcb_connection_t* connection, const QByteArray& name) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  if (!setup) return {};
  xcb_screen_iterator_t roots = xcb_setup_roots_iterator(setup);
  if (!roots.rem || !roots.data) return {};
  // The 1 asks only for an existing atom, so a name that was never published gives XCB_ATOM_NONE
  // instead of being created on the server.
  XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr));
  if (!atom || atom->atom == XCB_ATOM_NONE) return {};
  // Asks for one 32-bit word more than allowed, so that a larger profile shows as left over.
  const uint32_t words = HMScreenProfile::kMaxScreenProfileBytes / 4 + 1;
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, roots.data->root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
      nullptr));
  if (!reply || reply->format != 8 || reply->bytes_after != 0) return {};
  const int length = xcb_get_property_value_length(reply.get());
  // The request covers 4 bytes more than the limit, so a profile 1 to 4 bytes too large leaves
  // nothing over and is caught only here.
  if (length <= 0 || length > HMScreenProfile::kMaxScreenProfileBytes) return {};
  return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

}  // namespace

QByteArray HMScreenProfile::iccProfileForScreen(QScreen* screen) {
  if (!screen) return {};
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return {};
  return readRootProperty(connection, screenProfileAtomName(screen));
}

QScreen* HMScreenProfile::screenOfWidget(QWidget* widget) {
  QScreen* screen = widget ? widget->screen() : nullptr;
  return screen ? screen : QGuiApplication::primaryScreen();
}

int HMScreenProfile::handScreenProfileToCore(QWidget* widget) {
  const QByteArray icc = iccProfileForScreen(screenOfWidget(widget));
  if (icc.isEmpty()) return 0;
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(icc));
  return QVColorProfileSetMonitorICCProfile(data.get());
}
