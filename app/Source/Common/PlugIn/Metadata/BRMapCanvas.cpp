// The map page drawn without a browser: a world picture (equirectangular, whole world) with the
// most selected photo's position as a marker; the wheel zooms, a drag on the map pans, a drag of
// the marker posts the new position. It takes the page's update record and posts its messages.
#include "BRMapCanvas.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "HMUtils.h"

namespace {
constexpr double kMarkerRadius = 9.0;
// Larger than the drawn radius, so a press slightly beside the pin still takes hold of it. The
// distance is measured from the tip and from the centre of the head.
constexpr double kMarkerGrab = 14.0;

QString MapText(const char* text) { return QCoreApplication::translate("BRMapCanvas", text); }
}  // namespace

BRMapCanvas::BRMapCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("mapCanvas"));
  setMouseTracking(false);
  setMinimumSize(200, 120);
  fNoPositionText = MapText("No photo with a location is selected.");
}

void BRMapCanvas::setWorldImage(const QImage& image) {
  // Null stays null, and fWorld.isNull() is what the other methods test to tell the text page from
  // the map.
  fWorld = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
  if (fWorld.isNull()) fHasMarker = false;
  clampPan();
  update();
  // Posted from the event loop, so the caller of setWorldImage has returned before the handler
  // runs. postLoadedOnce checks its conditions again, as the widget may be hidden by then.
  if (!fWorld.isNull() && isVisible()) QTimer::singleShot(0, this, [this] { postLoadedOnce(); });
}

void BRMapCanvas::setPageText(const QString& text) {
  fPageText = text;
  update();
}

// Called both when a picture arrives and when the widget is shown, so whichever comes last sends
// the message. fLoaded is set before posting, so a handler that leads back here cannot send it
// twice.
void BRMapCanvas::postLoadedOnce() {
  if (fLoaded || fWorld.isNull() || !isVisible()) return;
  fLoaded = true;
  postMessage({{QStringLiteral("pageLoadFinished"), true}});
}

QRectF BRMapCanvas::worldRect() const {
  // The whole world fits the page at zoom 1 (two to one, as the picture).
  const double base = std::min(double(width()), 2.0 * double(height()));
  // Example: a page of 800 by 300 gives a base of min(800, 600) = 600. At zoom 1 with the centre
  // at 0.5, 0.5 the map is 600 by 300 and starts at x = 400 - 300 = 100, y = 0.
  const double w = base * fZoom, h = w / 2.0;
  return QRectF(width() / 2.0 - fCentre.x() * w, height() / 2.0 - fCentre.y() * h, w, h);
}

// Has to follow any change of zoom, centre or widget size, since the allowed range depends on all
// of them.
void BRMapCanvas::clampPan() {
  const QRectF world = worldRect();
  // The map's centre stays where a part of the map still covers the page's centre.
  const double halfX = std::min(0.5, width() / 2.0 / world.width());
  const double halfY = std::min(0.5, height() / 2.0 / world.height());
  fCentre.setX(std::clamp(fCentre.x(), halfX, 1.0 - halfX));
  fCentre.setY(std::clamp(fCentre.y(), halfY, 1.0 - halfY));
}

// Both axes are linear: longitude -180 to 180 runs left to right, latitude 90 to -90 top to
// bottom. Position 0, 0 is therefore the middle of worldRect(). The result may lie outside the
// widget when the map is zoomed in.
QPointF BRMapCanvas::pointOf(double latitude, double longitude) const {
  const QRectF world = worldRect();
  return {world.left() + (longitude + 180.0) / 360.0 * world.width(),
          world.top() + (90.0 - latitude) / 180.0 * world.height()};
}

// The inverse of pointOf, except that a point beyond the map's edge yields the nearest edge
// position. Either output may be null when it is not wanted.
void BRMapCanvas::positionAt(const QPointF& point, double* latitude, double* longitude) const {
  const QRectF world = worldRect();
  if (longitude) *longitude = std::clamp((point.x() - world.left()) / world.width() * 360.0 - 180.0, -180.0, 180.0);
  if (latitude) *latitude = std::clamp(90.0 - (point.y() - world.top()) / world.height() * 180.0, -90.0, 90.0);
}

// Does not repaint; the callers do that through update(). Near the map's edge clampPan keeps the
// position off the exact centre of the page.
void BRMapCanvas::centreOn(double latitude, double longitude) {
  fCentre = QPointF((longitude + 180.0) / 360.0, (90.0 - latitude) / 180.0);
  clampPan();
}

void BRMapCanvas::showPosition(double latitude, double longitude) {
  fHasMarker = true;
  fLatitude = latitude;
  fLongitude = longitude;
  // During a drag the map is left alone, because moving it under the pointer would upset the
  // drag's start values.
  if (fDrag == kNone) {
    // Centred unless it is already on the page.
    const QPointF at = pointOf(latitude, longitude);
    // A point within 20 pixels of the page's edge counts as off the page, so the pin does not end
    // up squeezed against the border.
    if (!rect().adjusted(20, 20, -20, -20).contains(at.toPoint())) centreOn(latitude, longitude);
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("map: shown %1 %2").arg(latitude, 0, 'f', 4).arg(longitude, 0, 'f', 4));
  update();
  traceMarkerSoon();
}

// An empty text keeps the caption used before. The last coordinates stay stored too, so
// hasMarker() must be asked before latitude() and longitude() are relied on.
void BRMapCanvas::showNoPosition(const QString& text) {
  fHasMarker = false;
  if (!text.isEmpty()) fNoPositionText = text;
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("map: shown none"));
  update();
}

// Several calls in one pass of the event loop give one trace line. The delay also means the point
// is worked out after pending changes of size and pan, and with the latest marker.
void BRMapCanvas::traceMarkerSoon() {
  if (!HMUtils::startupTraceEnabled() || fTracePending) return;
  fTracePending = true;
  QTimer::singleShot(0, this, [this] {
    fTracePending = false;
    if (!fHasMarker || !isVisible()) return;
    const QPoint global = mapToGlobal(pointOf(fLatitude, fLongitude).toPoint());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("map: marker %1 %2").arg(global.x()).arg(global.y()));
  });
}

void BRMapCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(18, 30, 52));
  if (fWorld.isNull()) {
    painter.setPen(Qt::white);
    painter.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap, fPageText);
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const QRectF world = worldRect();
  painter.drawImage(world, fWorld);
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (fHasMarker) {
    // While the marker is dragged the stored position is still the old one, so the pin is drawn
    // from the drag's own point.
    const QPointF at = fDrag == kMarker ? fDragMarker : pointOf(fLatitude, fLongitude);
    QPainterPath pin;
    pin.moveTo(at);
    pin.lineTo(at + QPointF(-kMarkerRadius * 0.8, -kMarkerRadius * 1.6));
    // The head is a circle centred 2.2 radii (19.8 pixels) above the tip. The arc starts at 215
    // degrees, lower left, and sweeps 250 degrees clockwise over the top to the lower right;
    // closing the path draws the second side back to the tip.
    pin.arcTo(QRectF(at.x() - kMarkerRadius, at.y() - kMarkerRadius * 3.2, 2 * kMarkerRadius, 2 * kMarkerRadius), 215,
              -250);
    pin.closeSubpath();
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(220, 40, 40));
    painter.drawPath(pin);
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, 2.5, 2.5);
  } else {
    const QRect band(0, height() - 34, width(), 34);
    painter.fillRect(band, QColor(0, 0, 0, 150));
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, fNoPositionText);
  }
}

void BRMapCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  fDragStart = event->position();
  // The marker's pin stands above its point: a press on the pin or near the point grabs it.
  const QPointF at = pointOf(fLatitude, fLongitude);
  // The same 2.2 radii as the head drawn in paintEvent; the two have to change together or the
  // grab area leaves the pin.
  const QPointF head = at - QPointF(0, kMarkerRadius * 2.2);
  if (fHasMarker &&
      (QLineF(at, fDragStart).length() <= kMarkerGrab || QLineF(head, fDragStart).length() <= kMarkerGrab)) {
    // The marker is tested before the map, so a press on the pin moves the pin and not the map
    // beneath it.
    fDrag = kMarker;
    fDragMarker = at;
  } else if (!fWorld.isNull()) {
    fDrag = kPan;
    fPanStart = fCentre;
  }
}

void BRMapCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPointF delta = event->position() - fDragStart;
  if (fDrag == kMarker) {
    // Worked out from the stored position plus the whole movement, so the tip keeps its distance
    // from the pointer and does not jump to it when grabbed.
    fDragMarker = pointOf(fLatitude, fLongitude) + delta;
    update();
  } else if (fDrag == kPan) {
    const QRectF world = worldRect();
    // Pixels become shares of the map: on a map 1200 wide, a drag of 120 pixels to the right
    // lowers the centre's x by 0.1. Starting from fPanStart each time avoids summing up rounding
    // errors.
    fCentre = fPanStart - QPointF(delta.x() / world.width(), delta.y() / world.height());
    clampPan();
    update();
  }
}

void BRMapCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const Drag drag = fDrag;
  // Cleared before the message goes out, because its handler may lead back to showPosition, which
  // does not recentre the map while a drag is on.
  fDrag = kNone;
  // A movement under 2 pixels counts as a click: nothing is posted and the pin is drawn at its
  // stored position again.
  if (drag == kMarker && QLineF(fDragStart, event->position()).length() >= 2.0) {
    double latitude = 0, longitude = 0;
    positionAt(fDragMarker, &latitude, &longitude);
    update();
    // fLatitude and fLongitude are not changed here. The pin returns to its old place until an
    // update brings the new position, so an edit that is declined leaves no wrong marker.
    postMessage({{QStringLiteral("userChangedMapLocation"),
                  QStringLiteral("%1,%2").arg(latitude, 0, 'f', 6).arg(longitude, 0, 'f', 6)}});
    return;
  }
  if (drag == kPan) traceMarkerSoon();
  update();
}

void BRMapCanvas::wheelEvent(QWheelEvent* event) {
  if (fWorld.isNull()) return;
  // One ordinary wheel notch is 120 units; finer devices give fractions of a step. A purely
  // horizontal scroll gives 0 and is ignored.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  // The map point under the pointer stays under it.
  const QPointF at = event->position();
  double latitude = 0, longitude = 0;
  // Has to be read before fZoom changes, since positionAt uses the current scale.
  positionAt(at, &latitude, &longitude);
  const int before = zoomLevelOf(fZoom);
  fZoom = std::clamp(fZoom * std::pow(1.25, steps), 1.0, kMaxZoom);
  // Posted only when the rounded level changes. A quarter step scales by about 1.06 and, starting
  // from zoom 1, stays on level 2, so nothing is sent.
  if (zoomLevelOf(fZoom) != before) postMessage({{QStringLiteral("zoomLevelChanged"), zoomLevelOf(fZoom)}});
  const QRectF world = worldRect();
  const QPointF mapPoint((longitude + 180.0) / 360.0, (90.0 - latitude) / 180.0);
  // Solves worldRect for the centre: the pointer's distance from the middle of the page, as a
  // share of the rescaled map, is taken off the map point. clampPan may then shift the point near
  // the map's edges.
  fCentre = mapPoint - QPointF((at.x() - width() / 2.0) / world.width(), (at.y() - height() / 2.0) / world.height());
  clampPan();
  update();
  traceMarkerSoon();
}

void BRMapCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The map's scale follows the widget's size, so a centre that was allowed before may now leave a
  // gap.
  clampPan();
  traceMarkerSoon();
}

void BRMapCanvas::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  postLoadedOnce();
}

// One level is a factor of 1.25, and zoom 1 is level 2. Zoom 1.25 gives 3, and the largest zoom 16
// gives 2 + round(12.4) = 14.
int BRMapCanvas::zoomLevelOf(double zoom) { return 2 + int(std::lround(std::log(std::max(zoom, 1.0)) / std::log(1.25))); }

// Levels below 2 give zoom 1. Level 14 gives 1.25 to the power 12, about 14.6, and higher levels
// stop at 16, which zoomLevelOf reads as 14 again.
double BRMapCanvas::zoomOfLevel(int level) { return std::clamp(std::pow(1.25, level - 2), 1.0, kMaxZoom); }

int BRMapCanvas::doUpdateMap(const QByteArray& base64) {
  // The length is tested before decoding, so an overlong record costs no decoding or parsing.
  if (base64.size() > kMaxUpdateBytes) return 1005;
  const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return 1005;
  QJsonParseError error{};
  const QJsonDocument json = QJsonDocument::fromJson(*decoded, &error);
  if (error.error != QJsonParseError::NoError || !json.isObject()) return 1005;
  const QJsonObject record = json.object();
  const int action = record.value(QLatin1String("mapAction")).toInt(-1);
  if (action < 1 || action > 3) return 1005;
  // Coordinates are expected as JSON texts. A missing member, an empty text or a plain JSON number
  // reads as an empty or unparsable text and returns false, which means no position rather than an
  // error.
  auto number = [&record](const char* name, double* out) {
    bool ok = false;
    *out = record.value(QLatin1String(name)).toString().toDouble(&ok);
    return ok;
  };
  double latitude = 0, longitude = 0, markerLatitude = 0, markerLongitude = 0;
  const bool centre = number("latitude", &latitude) && number("longitude", &longitude);
  const bool marker = number("markerLatitude", &markerLatitude) && number("markerLongitude", &markerLongitude);
  auto valid = [](double la, double lo) {
    return std::isfinite(la) && std::isfinite(lo) && std::fabs(la) <= 90 && std::fabs(lo) <= 180;
  };
  // The last check that can refuse the record. No member of the map is written above this line,
  // which is how a refused record leaves the map as it was.
  if ((centre && !valid(latitude, longitude)) || (marker && !valid(markerLatitude, markerLongitude))) return 1005;
  const QJsonValue zoom = record.value(QLatin1String("zoomFactor"));
  if (zoom.isDouble()) fZoom = zoomOfLevel(zoom.toInt());
  const bool show = record.value(QLatin1String("showMarker")).toInt(1) != 0;
  // A record with action 1 but no readable marker pair ends here as well. When showMarker is 0 its
  // text wins over the one for a photo without a location.
  if (action == 2 || !show || !marker) {
    showNoPosition(!show ? MapText("No photo is selected.") : MapText("This photo has no location."));
    return 0;
  }
  // A new photo's position is centred unless it is on the page already; a marker moved by an
  // edit (3) leaves the map where the user put it.
  if (action == 1 && centre) {
    const QPointF at = pointOf(latitude, longitude);
    if (!rect().adjusted(20, 20, -20, -20).contains(at.toPoint())) centreOn(latitude, longitude);
  }
  showPosition(markerLatitude, markerLongitude);
  return 0;
}

void BRMapCanvas::postMessage(const QJsonObject& body) {
  if (body.isEmpty()) return;
  // QJsonObject keeps its keys sorted, so the first member is the first by name, not the first
  // inserted. Messages should therefore carry a single member.
  const QString name = body.constBegin().key();
  const QJsonValue value = body.constBegin().value();
  // Takes a number, or a text that starts with one: "12 km" gives 12. A text without leading
  // digits gives 0.
  auto level = [&value] {
    if (value.isDouble()) return value.toInt();
    static const QRegularExpression kLeading(QStringLiteral("^\\s*(-?\\d+)"));
    return kLeading.match(value.toString()).captured(1).toInt();
  };
  if (name == QLatin1String("zoomLevelChanged")) {
    if (!value.isNull() && fMessages.zoomLevelChanged) fMessages.zoomLevelChanged(level());
  } else if (name == QLatin1String("userChangedMapLocation")) {
    const QStringList parts = value.toString().split(QLatin1Char(','));
    bool latOk = false, lonOk = false;
    // value() returns an empty text for a missing part, so a text without a comma fails the number
    // check instead of reading past the list.
    const float latitude = parts.value(0).toFloat(&latOk), longitude = parts.value(1).toFloat(&lonOk);
    if (parts.size() == 2 && latOk && lonOk && fMessages.userChangedMapLocation)
      fMessages.userChangedMapLocation(latitude, longitude);
  } else if (name == QLatin1String("mapLayerChanged")) {
    if (!value.isNull() && fMessages.mapLayerChanged) fMessages.mapLayerChanged(level());
  } else if (name == QLatin1String("pageLoadFinished")) {
    if (fMessages.pageLoadFinished) fMessages.pageLoadFinished();
  }
}
