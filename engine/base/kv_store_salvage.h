#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Reading the rows of the key-value store's table straight from the bytes of a damaged database
// file, where SQLite refuses to: a file cut short, pages overwritten, a destroyed header.
//
// The table is "kv" (key TEXT PRIMARY KEY, kind INTEGER, value) WITHOUT ROWID, so its rows are
// the entries of one index b-tree of the file. The reader
//   - lays the committed frames of the write-ahead log (when given and intact) over the file's
//     pages, as SQLite does when it opens the file;
//   - takes the page size from the file header, else from the log's header, else from the pages
//     themselves;
//   - finds the table's root page in the schema on page 1 (page 2, where the store's one table
//     is created, when the schema cannot be read);
//   - walks the table's tree from the root, page by page, and takes every entry whose whole
//     record (its overflow pages included) can be read and has the table's shape: a text key, a
//     kind 0 to 4 and a value of that kind;
//   - when the walk could not read every page of the tree, also takes the entries of the pages
//     it could not reach (an index page that is neither in the tree nor on the free-page list),
//     for keys the walk did not find. A key found there with two different values is dropped:
//     one of them is old, and which one cannot be told.
// Anything that does not read as such is skipped; no input makes it read out of bounds or loop.
struct SalvagedRow {
    enum class Type { Integer, Real, Bytes };
    std::string key;
    int kind = 0;
    Type type = Type::Integer;
    long long integer = 0;
    double real = 0.0;
    std::string bytes;
};

struct SalvageResult {
    // In key order, each key once.
    std::vector<SalvagedRow> rows;
    // True when the table's whole tree was read (the schema found, every page of the tree read
    // and every entry of it taken).
    bool complete = false;
};

// `database` is the file's content, `log` the content of its "-wal" file (empty when there is
// none).
SalvageResult salvageStoreRows(std::string_view database, std::string_view log);

}  // namespace eng
