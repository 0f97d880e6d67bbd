/* The benchmark's peer: a plain SQLite program over the catalogue file (prepared statements,
   write-ahead log, synchronous=NORMAL, no caches of its own), running the statements the
   service runs for the same calls. */
#ifndef ZELK_BENCH_PEER_SQLITE_H
#define ZELK_BENCH_PEER_SQLITE_H

#include <sqlite3.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PeerCatalogue PeerCatalogue;

/* Opens the catalogue file (read-write); null on failure. */
PeerCatalogue* peer_open(const char* path);
void peer_close(PeerCatalogue* peer);
/* A photo's rating changed and committed: 0 or SQLite's error. */
int peer_set_rating(PeerCatalogue* peer, int64_t id, int rating);
/* The children of a folder in name order (up to max ids), then the first `read` rows read whole:
   the count of children, or -1. */
int peer_first_screen(PeerCatalogue* peer, int64_t folder, int64_t* ids, int max, int read);
/* One item's row read whole (the service's readCopy statement): 0, or -1. */
int peer_read_row(PeerCatalogue* peer, int64_t id);
/* The id of the file at folder id + name: the id, 0 when absent, -1 on error. */
int64_t peer_file_id(PeerCatalogue* peer, int64_t folder, const char* name);
/* The id of the file at a path as a program given only the path finds it: its folder's volume
   UUID and path below the mount, and its name, in one statement (the service's): the id, 0 when
   absent, -1 on error. */
int64_t peer_file_id_at(PeerCatalogue* peer, const char* volume_uuid, const char* folder_path, const char* name);
/* A folder's volume UUID and path below the mount (zero-terminated, cut to size): 0, or -1. */
int peer_folder_place(PeerCatalogue* peer, int64_t folder, char* uuid, int uuid_size, char* path, int path_size);
/* A photo's GUID (16 bytes into out): 0, or -1. */
int peer_guid(PeerCatalogue* peer, int64_t id, unsigned char* out);

/* A value bound to a search statement. */
enum { PEER_BIND_NULL = 0, PEER_BIND_INTEGER = 1, PEER_BIND_REAL = 2, PEER_BIND_TEXT = 3 };
typedef struct PeerBind {
  int kind;
  int64_t integer;
  double real;
  const char* text; /* UTF-8, zero-terminated */
} PeerBind;
/* Adds an SQL function to the peer's connection (the catalogue's own, such as qv_fold): 0 or
   SQLite's error. */
int peer_define_function(PeerCatalogue* peer, const char* name, int arguments,
                         void (*function)(sqlite3_context*, int, sqlite3_value**));
/* Reads the photos carrying a folded keyword or one below it into a list kept in memory, which the
   statements' qv_keyword_list(keyword, id) tests (the service's kept lists; read once, as the
   service keeps its own across searches): 0 or SQLite's error. After qv_fold is defined. */
int peer_keyword_list(PeerCatalogue* peer, const char* keyword);
/* Prepares sql, binds the values in order, steps every row reading the columns the service
   reads (id, type, grouped JPEG, name): the row count, or -1. */
int64_t peer_search(PeerCatalogue* peer, const char* sql, const PeerBind* binds, int count);

/* The same, the first column of every row (the item id) into *ids (malloc'd, the caller frees it):
   the row count, or -1. */
int64_t peer_search_ids(PeerCatalogue* peer, const char* sql, const PeerBind* binds, int count, int64_t** ids);

#ifdef __cplusplus
}
#endif

#endif
