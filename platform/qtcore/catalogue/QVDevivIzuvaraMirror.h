// The sync connection's stand-in account filled from a description, its items stored in the
// catalogue as the service's (virtual) folders and albums: what tests and the developer switch give
// the sync views to show. Nothing connects anywhere.
#pragma once

#include <QJsonObject>
#include <QString>

class QVDevivIzuvara;
class QVExploreService;

class QVDevivIzuvaraMirror {
 public:
  // The environment variable naming a description file (developer use).
  static constexpr const char* kEnvironmentVariable = "ZELK_SYNC_ACCOUNT";
  static constexpr int kMaxDevices = 64;
  static constexpr int kMaxItems = 10000;
  static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
  static constexpr int kMaxTextBytes = 1024;

  // The description: {"client": this installation's GUID, "devices": [{"guid", "name", "type":
  // "Computer" or "Mobile"}], "items": [{"id", "type": "folder" or "album", "name", "device": a
  // device GUID, "root": whether it is published, "parent": the id of an earlier folder,
  // "state": its sync state (0..16)}], "status": the engine's report by its fields' names
  // ("enabled", "online", "loggedIn", "uploadTotal", "uploadsRemaining", "storageUsed",
  // "storageQuota" in MB …), "notices": [{"text", "kind"}]}. Signs the connection in and stores each item (again the
  // same one at the next load: its GUID comes from the client and its id). 0; 1005 for a
  // description that does not hold (nothing signed in, nothing stored); 1063 without a
  // catalogue; else the catalogue's code (the items stored before it are kept and signed in).
  static int load(const QJsonObject& account, QVExploreService* service, QVDevivIzuvara* connection);
  // The description in a file: 1016 when it cannot be read, 1005 when it is over kMaxFileBytes or
  // not a JSON object; else as load.
  static int loadFile(const QString& path, QVExploreService* service, QVDevivIzuvara* connection);
  // The file the environment variable names; 0 at once when it is not set.
  static int loadFromEnvironment(QVExploreService* service, QVDevivIzuvara* connection);
};
