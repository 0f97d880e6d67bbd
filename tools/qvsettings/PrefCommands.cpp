// The "pref" and "credential" commands of qvsettings. Accessors whose values convert to and
// from text come from the key tables; the AI device has a form of its own. Credential values
// come from a file, never the command line, and are never printed.
#include "PrefCommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QMap>

#include <cstdio>
#include <type_traits>

#include "CredentialStore.h"
#include "HMSettings.h"
#include "KTZSettings.h"
#include "RecentPhotos.h"

namespace {

// Plain function pointers, one pair per key, in a constant table the map is filled from
// (a std::function pair per key, made in one long function, was slow to compile).
using PrefGetter = QString (*)(HMSettings&);
using PrefSetter = bool (*)(HMSettings&, const QString&);

struct PrefAccessor {
  PrefGetter get;
  PrefSetter set;
};

// A key whose value has no text form has no name here and stays out of the map.
struct PrefEntry {
  const char* name;
  PrefAccessor accessor;
};

template <class T>
constexpr bool kTextValue = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, uint> ||
                            std::is_same_v<T, double> || std::is_same_v<T, float> || std::is_same_v<T, QString>;

template <class T>
QString ValueText(const T& value) {
  if constexpr (std::is_same_v<T, bool>)
    return value ? QStringLiteral("true") : QStringLiteral("false");
  else if constexpr (std::is_same_v<T, QString>)
    return value;
  else
    return QString::number(value);
}

template <class T>
bool TextValue(const QString& text, T& out) {
  bool ok = true;
  if constexpr (std::is_same_v<T, bool>) {
    ok = text == "true" || text == "false" || text == "1" || text == "0";
    out = text == "true" || text == "1";
  } else if constexpr (std::is_same_v<T, int>) {
    out = text.toInt(&ok);
  } else if constexpr (std::is_same_v<T, uint>) {
    out = text.toUInt(&ok);
  } else if constexpr (std::is_same_v<T, double>) {
    out = text.toDouble(&ok);
  } else if constexpr (std::is_same_v<T, float>) {
    out = text.toFloat(&ok);
  } else {
    out = text;
  }
  return ok;
}

template <class T, auto Get>
QString GetText(HMSettings& s) {
  return ValueText<T>((s.*Get)());
}

template <class T, auto Set>
bool SetText(HMSettings& s, const QString& text) {
  T value{};
  if (!TextValue(text, value)) return false;
  (s.*Set)(value);
  return true;
}

template <class T, auto Get, auto Set>
constexpr PrefEntry Entry(const char* name) {
  if constexpr (kTextValue<T>)
    return {name, {&GetText<T, Get>, &SetText<T, Set>}};
  else
    return {nullptr, {nullptr, nullptr}};
}

// clang-format off
constexpr PrefEntry kPrefEntries[] = {
#define QV_CACHED_ACCESSOR(Type, name, Name, key, def, kind) \
    Entry<HMValue_##Type, &HMSettings::name, &HMSettings::set##Name>(#name),
    HM_SETTINGS_ALL_KEYS(QV_CACHED_ACCESSOR)
#undef QV_CACHED_ACCESSOR
#define QV_DIRECT_ACCESSOR(Type, getter, setter, key, def) \
    Entry<HMDirect_##Type, &HMSettings::getter, &HMSettings::setter>(#getter),
    HM_SETTINGS_TOOL_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
    HM_SETTINGS_WINDOW_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
    HM_SETTINGS_LAYOUT_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
    HM_SETTINGS_BROWSE_STATE_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
    HM_SETTINGS_BROWSE_PANES_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
    HM_SETTINGS_FOLDERS_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
    HM_SETTINGS_EDIT_TOOLS_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
    HM_SETTINGS_CATALOG_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
    HM_SETTINGS_EXPORT_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
    HM_SETTINGS_SYNC_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
    HM_SETTINGS_KEYWORD_AI_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
    HM_SETTINGS_PRINT_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
    HM_SETTINGS_BATCH_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
    HM_SETTINGS_BACKUP_DIRECT_KEYS(QV_DIRECT_ACCESSOR)
#undef QV_DIRECT_ACCESSOR
};
// clang-format on

const QMap<QString, PrefAccessor>& PrefAccessors() {
  static const QMap<QString, PrefAccessor> table = [] {
    QMap<QString, PrefAccessor> t;
    for (const PrefEntry& entry : kPrefEntries)
      if (entry.name) t.insert(QString::fromLatin1(entry.name), entry.accessor);
    return t;
  }();
  return table;
}

// "auto" (nothing chosen), "cpu" (every bit of the three words) or "V,D,N" in decimal.
QString DeviceText(const QVCoreGraphicsDeviceID& d) {
  if (d.vendorID == 0 && d.deviceID == 0 && d.number == 0) return QStringLiteral("auto");
  if (d.vendorID == ~0ull && d.deviceID == ~0ull && d.number == ~0ull) return QStringLiteral("cpu");
  return QStringLiteral("%1,%2,%3").arg(d.vendorID).arg(d.deviceID).arg(d.number);
}

bool DeviceFromText(const QString& text, QVCoreGraphicsDeviceID& out) {
  if (text == "auto") {
    out = {};
    return true;
  }
  if (text == "cpu") {
    out = {~0ull, ~0ull, ~0ull, 0};
    return true;
  }
  const QStringList words = text.split(',');
  if (words.size() != 3) return false;
  bool ok[3];
  out = {words[0].toULongLong(&ok[0]), words[1].toULongLong(&ok[1]), words[2].toULongLong(&ok[2]), 0};
  return ok[0] && ok[1] && ok[2];
}

void PrintLine(const QString& text) { std::printf("%s\n", text.toUtf8().constData()); }

// A credential value from a regular file (not through a link), at most the store's limit.
bool ReadValueFile(const QString& path, QByteArray& out) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  QFile file;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > CredentialStore::kMaxBytes ||
      !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  out = file.read(CredentialStore::kMaxBytes + 1);
  return out.size() <= CredentialStore::kMaxBytes;
}

const QString kSignInName = QStringLiteral("SmugMugAuth");

}  // namespace

int RunPrefCommand(const QStringList& arguments) {
  QStringList args = arguments;
  const bool save = args.removeAll(QStringLiteral("--save")) > 0;
  if (args.isEmpty() || args.size() > 2) return 2;
  HMSettings* settings = HMSettings::sharedInstance();
  const QString name = args.at(0);
  if (name == QLatin1String("recentFiles2")) {
    // Read only: the program keeps the list.
    return args.size() == 1 && !save ? PrintRecentPhotos() : 2;
  }
  if (name == QLatin1String("aiAccelerator")) {
    if (args.size() == 1) {
      PrintLine(DeviceText(settings->aiAccelerator()));
      return 0;
    }
    QVCoreGraphicsDeviceID device;
    if (!DeviceFromText(args.at(1), device)) return 2;
    settings->setAIAccelerator(device);
  } else {
    const auto found = PrefAccessors().constFind(name);
    if (found == PrefAccessors().constEnd()) {
      std::fprintf(stderr, "qvsettings: no accessor named %s\n", name.toUtf8().constData());
      return 2;
    }
    if (args.size() == 1) {
      PrintLine(found->get(*settings));
      return 0;
    }
    if (!found->set(*settings, args.at(1))) return 2;
  }
  if (save) return settings->saveToDisk() == 0 ? 0 : 1;
  return 0;
}

int RunCredentialCommand(const QStringList& args) {
  if (args.size() < 2) return 2;
  const QString& command = args.at(0);
  const QString& name = args.at(1);
  if (!CredentialStore::validItemName(name)) return 2;
  HMSettings* settings = HMSettings::sharedInstance();
  CredentialStore store = HMSettings::credentialStore();
  if (command == "status" && args.size() == 2) {
    CredentialStore::ReadResult read;
    if (name == kSignInName) {
      // Through the settings, so that a record left in the settings file moves first.
      read.bytes = settings->getSmugMugAuth();
      read.code = read.bytes.isEmpty() ? CredentialStore::kAbsent : 0;
    } else {
      read = store.read(name);
    }
    if (read.code == CredentialStore::kAbsent) {
      PrintLine(QStringLiteral("absent"));
      return 0;
    }
    if (read.code != 0) {
      std::fprintf(stderr, "qvsettings: the credential store answers %d\n", read.code);
      return 1;
    }
    PrintLine(QStringLiteral("present %1 bytes").arg(read.bytes.size()));
    return 0;
  }
  if (command == "remove" && args.size() == 2) {
    if (name == kSignInName) {
      settings->setSmugMugAuth(QByteArray());
      return 0;
    }
    return store.remove(name) == 0 ? 0 : 1;
  }
  if (command == "set" && args.size() == 3) {
    QByteArray value;
    if (!ReadValueFile(args.at(2), value) || value.isEmpty()) {
      std::fprintf(stderr, "qvsettings: the value file is missing, empty, not a regular file or too large\n");
      return 1;
    }
    if (name == kSignInName) {
      settings->setSmugMugAuth(value);
      return settings->getSmugMugAuth() == value ? 0 : 1;
    }
    return store.write(name, value) == 0 ? 0 : 1;
  }
  return 2;
}
