// The registry behind local service discovery: one checked entry file per published service in
// a private folder of this user; entries of ended processes are left out and cleared away.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zdnssd {

struct Entry {
  std::string file;  // the entry's file name in the folder
  std::string name;
  std::string type;
  std::string domain;
  std::string host;   // the host target
  std::string token;  // the server's per-launch token, or empty
  std::vector<uint8_t> txt;
  uint16_t port = 0;  // host byte order
  uint32_t interfaceIndex = 0;
  int64_t pid = 0;
  uint64_t startTime = 0;  // the process's start time in clock ticks after boot (0: unknown)
  uint64_t seq = 0;        // publication order
};

// The folder ($ZELK_HOME/.run/zelk-dnssd, $XDG_RUNTIME_DIR/zelk-dnssd or
// /tmp/zelk-dnssd-<uid>), made 0700 when missing and used only when it is a real folder
// owned by this user with no access for others. 0 or an errno value.
int RegistryFolder(std::string* path);

// Types and domains compare without case and without regard to a final dot.
std::string Normalized(const std::string& text);
bool SameType(const std::string& a, const std::string& b);

uint64_t ProcessStartTime(int64_t pid);
bool ProcessAlive(int64_t pid, uint64_t startTime);

// The live entries in publication order; files of ended processes are removed.
std::vector<Entry> ListLive(const std::string& folder);
// Writes entry (setting its file, pid, start time and order) under an exclusive lock of the
// folder; the name is made unique first. 0 or an errno value.
int Publish(const std::string& folder, Entry* entry);
void Withdraw(const std::string& folder, const std::string& file);

// This machine's host target: its host name followed by ".local.".
std::string LocalHostTarget();

}  // namespace zdnssd
