#!/usr/bin/python3
"""The rows of a damaged catalogue that a plain key-range walk with Python's sqlite3 reads, and the
damage that makes such a file.

  catalogue_walk.py walk FILE      JSON: {"photos": {id: [rating, label]}, "links": [[item, keyword]]}
                                   of the photos whose item, folder and volume rows read
  catalogue_walk.py cut FILE PERCENT
  catalogue_walk.py spoil FILE SEED   overwrites three pages of the item and photo tables' trees
"""
import json
import os
import random
import sqlite3
import struct
import sys

RANGE = 64


def walk_table(db, table, columns, key, highest):
    """Every row a range walk reads: ranges of RANGE keys, a failing range read key by key."""
    rows = {}
    low = 1
    while low <= highest:
        high = low + RANGE - 1
        try:
            for row in db.execute(f"SELECT {key}, {columns} FROM {table} WHERE {key} BETWEEN ? AND ?", (low, high)):
                rows.setdefault(row[0], []).append(row[1:])
        except sqlite3.DatabaseError:
            for k in range(low, high + 1):
                try:
                    for row in db.execute(f"SELECT {key}, {columns} FROM {table} WHERE {key} = ?", (k,)):
                        rows.setdefault(row[0], []).append(row[1:])
                except sqlite3.DatabaseError:
                    pass
        low = high + 1
    return rows


def walk(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    db.execute("PRAGMA writable_schema=ON")  # a file cut short is read up to its last page
    highest = 1
    for table in ("item", "photo"):
        try:
            highest = max(highest, db.execute(f"SELECT max(rowid) FROM {table}").fetchone()[0] or 0)
        except sqlite3.DatabaseError:
            pass
    try:
        highest = max(highest, int(db.execute("SELECT value FROM meta WHERE key = 'max_item_id'").fetchone()[0]))
    except (sqlite3.DatabaseError, TypeError, ValueError):
        pass
    highest += 1000
    items = {k: v[0] for k, v in walk_table(db, "item", "type, parent_id, volume_id", "rowid", highest).items()}
    volumes = walk_table(db, "volume", "uuid", "rowid", 1000)
    photos = {}
    for k, rows in walk_table(db, "photo", "rating, label", "rowid", highest).items():
        item = items.get(k)
        folder = items.get(item[1]) if item and item[1] is not None else None
        if folder and folder[0] == 1 and folder[2] in volumes:
            photos[k] = list(rows[0])
    keywords = walk_table(db, "keyword", "path", "rowid", 100000)
    links = []
    for k, rows in walk_table(db, "photo_keyword", "keyword_id", "item_id", highest).items():
        if k in photos:
            links += [[k, r[0]] for r in rows if r[0] in keywords]
    return {"photos": photos, "links": sorted(links)}


def table_pages(path, table):
    """The pages of a table's tree (interior and leaf), from its root."""
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    root = db.execute("SELECT rootpage FROM sqlite_schema WHERE name = ?", (table,)).fetchone()[0]
    size = db.execute("PRAGMA page_size").fetchone()[0]
    db.close()
    data = open(path, "rb").read()
    pages, todo = [], [root]
    while todo:
        number = todo.pop()
        page = data[(number - 1) * size:number * size]
        at = 100 if number == 1 else 0
        kind = page[at]
        pages.append((number, kind))
        if kind == 0x05:  # interior: the children, then the rightmost one
            cells = struct.unpack(">H", page[at + 3:at + 5])[0]
            for c in range(cells):
                offset = struct.unpack(">H", page[at + 12 + 2 * c:at + 14 + 2 * c])[0]
                todo.append(struct.unpack(">I", page[offset:offset + 4])[0])
            todo.append(struct.unpack(">I", page[at + 8:at + 12])[0])
    return pages, size


def spoil(path, seed):
    chooser = random.Random(seed)
    chosen = []
    for table in ("item", "photo"):
        pages, size = table_pages(path, table)
        leaves = [n for n, kind in pages if kind == 0x0D]
        chosen += chooser.sample(leaves, 1)
    interior = [n for n, kind in table_pages(path, "photo")[0] if kind == 0x05 and n != table_pages(path, "photo")[0][0][0]]
    chosen.append(chooser.choice(interior) if interior else chooser.choice(leaves))
    with open(path, "r+b") as f:
        for number in chosen:
            f.seek((number - 1) * size)
            f.write(bytes(chooser.randrange(256) for _ in range(size)))
    print(" ".join(map(str, chosen)))


if __name__ == "__main__":
    if sys.argv[1] == "walk":
        json.dump(walk(sys.argv[2]), sys.stdout)
    elif sys.argv[1] == "cut":
        size = os.path.getsize(sys.argv[2])
        os.truncate(sys.argv[2], size * int(sys.argv[3]) // 100 // 4096 * 4096)
    elif sys.argv[1] == "spoil":
        spoil(sys.argv[2], int(sys.argv[3]))
