// Minimal CFTimeZone: the system zone (through the C library, so TZ is honoured), fixed
// offsets from GMT and named zones (through QTimeZone), plus the process default zone.
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFTimeZone.h>

#include "CFInternal.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <ctime>
#include <mutex>

using namespace zcf;

// Models a time zone as one of three kinds and answers offset and daylight-saving queries
// according to the kind: a stored number of seconds, a Qt zone, or the C library's current local
// zone. Two process-wide slots hold the cached system zone and the chosen default, both guarded by
// one mutex. The system zone is built on first request and dropped by a reset; the default falls
// back to it while none is set. Copy functions return a retained zone that the caller releases.
struct __CFTimeZone final : Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDTimeZone;
  enum Kind { System, Fixed, Named };

  __CFTimeZone(Kind k, QString n, int offset = 0, QTimeZone z = QTimeZone())
      : Object(kTypeID), kind(k), fixedOffset(offset), zone(std::move(z)), name(makeString(std::move(n))) {}
  ~__CFTimeZone() override { CFRelease(name); }

  // The offset is compared besides the name because names drop seconds: offsets 3600 and 3630 are
  // both called "GMT+0100". Hashing the name alone stays consistent, since equal zones have equal
  // names.
  bool equalTo(const Object* other) const override {
    auto* o = static_cast<const __CFTimeZone*>(other);
    return kind == o->kind && fixedOffset == o->fixedOffset && CFEqual(name, o->name);
  }
  CFHashCode hashCode() const override { return CFHash(name); }
  void describe(QString& out, int, bool) const override { out += stringText(name); }

  double secondsFromGMT(CFAbsoluteTime at) const {
    switch (kind) {
      case Fixed:
        return fixedOffset;
      case Named: {
        // Converts from the 2001-based CF epoch to Unix time. floor rounds towards the past, so
        // -0.5 becomes -1, where a bare cast would give 0.
        qint64 secs = static_cast<qint64>(std::floor(at + kCFAbsoluteTimeIntervalSince1970));
        return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(secs, Qt::UTC));
      }
      case System:
      default: {
        double unix = std::floor(at + kCFAbsoluteTimeIntervalSince1970);
        // Converting NaN or infinity to time_t is undefined, so such times report offset 0.
        if (!std::isfinite(unix)) return 0;
        time_t t = static_cast<time_t>(unix);
        tm parts{};
        if (!localtime_r(&t, &parts)) return 0;
        // Seconds east of GMT, with daylight saving included when it applies at that time.
        return static_cast<double>(parts.tm_gmtoff);
      }
    }
  }

  const Kind kind;
  // Meaningful for Fixed; the other kinds leave it at 0.
  const int fixedOffset;
  // Set for Named zones; the other kinds carry a default-constructed QTimeZone.
  const QTimeZone zone;
  const CFStringRef name;
};

namespace {

std::mutex gZoneLock;
// Null until first requested and again after a reset.
CFTimeZoneRef gSystem = nullptr;
// Null means that the system zone serves as the default.
CFTimeZoneRef gDefault = nullptr;

// Called with gZoneLock held. The name is fixed here, while offsets are looked up through the C
// library at query time.
CFTimeZoneRef makeSystem() {
  QString id = QString::fromUtf8(QTimeZone::systemTimeZoneId());
  if (id.isEmpty()) id = QStringLiteral("GMT");
  return new __CFTimeZone(__CFTimeZone::System, id);
}

QString offsetName(int seconds) {
  if (seconds == 0) return QStringLiteral("GMT");
  // The sign is written separately, so the divisions work on a positive number: -12600 gives 3
  // hours and 30 minutes, hence "GMT-0330". Leftover seconds are dropped from the name.
  int a = std::abs(seconds);
  return QStringLiteral("GMT%1%2%3")
      .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
      .arg(a / 3600, 2, 10, QLatin1Char('0'))
      .arg((a % 3600) / 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

CFTypeID CFTimeZoneGetTypeID(void) { return kCFTypeIDTimeZone; }

CFTimeZoneRef CFTimeZoneCopySystem(void) {
  std::lock_guard<std::mutex> guard(gZoneLock);
  if (!gSystem) gSystem = makeSystem();
  // Retained under the lock; otherwise a concurrent reset could release the last reference first.
  return static_cast<CFTimeZoneRef>(CFRetain(gSystem));
}

CFTimeZoneRef CFTimeZoneCopyDefault(void) {
  {
    std::lock_guard<std::mutex> guard(gZoneLock);
    if (gDefault) return static_cast<CFTimeZoneRef>(CFRetain(gDefault));
  }
  // Runs after the inner block has given up the lock. CFTimeZoneCopySystem takes the same
  // non-recursive mutex, so calling it with the lock held would deadlock.
  return CFTimeZoneCopySystem();
}

void CFTimeZoneSetDefault(CFTimeZoneRef tz) {
  // Retaining the new zone before releasing the old one keeps it alive when the current default is
  // set again. Null clears the default.
  if (tz) CFRetain(tz);
  CFTimeZoneRef old;
  {
    std::lock_guard<std::mutex> guard(gZoneLock);
    old = gDefault;
    gDefault = tz;
  }
  if (old) CFRelease(old);
}

void CFTimeZoneResetSystem(void) {
  tzset();
  CFTimeZoneRef old;
  {
    std::lock_guard<std::mutex> guard(gZoneLock);
    old = gSystem;
    gSystem = nullptr;
  }
  // Released outside the lock, so a destructor does not run under it. Callers that still hold the
  // old zone keep a valid object.
  if (old) CFRelease(old);
}

CFTimeZoneRef CFTimeZoneCreateWithTimeIntervalFromGMT(CFAllocatorRef, CFTimeInterval ti) {
  // The finiteness test is needed because NaN would pass the range comparison. Exactly 18 hours
  // either way is accepted.
  if (!std::isfinite(ti) || std::fabs(ti) > 18 * 3600.0) return nullptr;
  int seconds = static_cast<int>(std::lround(ti));
  return new __CFTimeZone(__CFTimeZone::Fixed, offsetName(seconds), seconds);
}

CFTimeZoneRef CFTimeZoneCreateWithName(CFAllocatorRef, CFStringRef name, Boolean) {
  const QString& text = stringText(name);
  if (text.isEmpty()) return nullptr;
  // These names give Fixed zones under the given name. "GMT" therefore equals the zone made from
  // offset 0, while "UTC" does not, as its name differs.
  if (text == QLatin1String("GMT") || text == QLatin1String("UTC"))
    return new __CFTimeZone(__CFTimeZone::Fixed, text, 0);
  QTimeZone zone(text.toUtf8());
  if (!zone.isValid()) return nullptr;
  return new __CFTimeZone(__CFTimeZone::Named, text, 0, zone);
}

// The string still belongs to the zone; the caller must retain it to keep it longer.
CFStringRef CFTimeZoneGetName(CFTimeZoneRef tz) {
  __CFTimeZone* z = cast<__CFTimeZone>(tz);
  return z ? z->name : nullptr;
}

CFTimeInterval CFTimeZoneGetSecondsFromGMT(CFTimeZoneRef tz, CFAbsoluteTime at) {
  __CFTimeZone* z = cast<__CFTimeZone>(tz);
  return z ? z->secondsFromGMT(at) : 0.0;
}

Boolean CFTimeZoneIsDaylightSavingTime(CFTimeZoneRef tz, CFAbsoluteTime at) {
  __CFTimeZone* z = cast<__CFTimeZone>(tz);
  if (!z || z->kind == __CFTimeZone::Fixed) return false;
  qint64 secs = static_cast<qint64>(std::floor(at + kCFAbsoluteTimeIntervalSince1970));
  if (z->kind == __CFTimeZone::Named) return z->zone.isDaylightTime(QDateTime::fromSecsSinceEpoch(secs, Qt::UTC));
  time_t t = static_cast<time_t>(secs);
  tm parts{};
  // tm_isdst is negative when the C library cannot tell, which counts as no daylight saving here.
  return localtime_r(&t, &parts) && parts.tm_isdst > 0;
}
