#include "engine/base/kv_store_salvage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace eng {

namespace {

// The file format's numbers are big-endian.
std::uint32_t be16(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 8) | p[1];
}

std::uint32_t be32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

std::uint32_t le32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[2]) << 16) |
           (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
}

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

bool isPageSize(std::uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// A variable-length integer of 1 to 9 bytes at [p, end); false when it runs past the end.
bool readVarint(const unsigned char* p, const unsigned char* end, std::uint64_t& value,
                std::size_t& length) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        if (p + i >= end) {
            return false;
        }
        v = (v << 7) | (p[i] & 0x7f);
        if ((p[i] & 0x80) == 0) {
            value = v;
            length = i + 1;
            return true;
        }
    }
    if (p + 8 >= end) {
        return false;
    }
    value = (v << 8) | p[8];
    length = 9;
    return true;
}

// ---- The file header ----------------------------------------------------------------------

constexpr char kMagic[] = "SQLite format 3";  // with its zero byte: 16 bytes
constexpr std::size_t kHeaderSize = 100;

struct FileHeader {
    std::uint32_t pageSize = 0;
    std::uint32_t reserved = 0;
    std::uint32_t pageCount = 0;  // 0 when the header's count cannot be trusted
    std::uint32_t freeTrunk = 0;
};

std::optional<FileHeader> readHeader(std::string_view page1) {
    if (page1.size() < kHeaderSize || std::memcmp(page1.data(), kMagic, sizeof kMagic) != 0) {
        return std::nullopt;
    }
    const unsigned char* h = bytesOf(page1);
    FileHeader header;
    const std::uint32_t size = be16(h + 16);
    header.pageSize = size == 1 ? 65536 : size;
    header.reserved = h[20];
    if (!isPageSize(header.pageSize) || header.pageSize - header.reserved < 480 || h[21] != 64 ||
        h[22] != 32 || h[23] != 32) {
        return std::nullopt;
    }
    // The page count is valid when the change counter matches "version valid for".
    if (be32(h + 24) == be32(h + 92)) {
        header.pageCount = be32(h + 28);
    }
    header.freeTrunk = be32(h + 32);
    return header;
}

// ---- The write-ahead log ----------------------------------------------------------------------

struct LogPages {
    std::uint32_t pageSize = 0;
    std::uint32_t pageCount = 0;  // the database's size after the last commit; 0 for none
    std::map<std::uint32_t, std::string_view> pages;  // committed pages, the latest frame of each
};

void logChecksum(const unsigned char* data, std::size_t size, bool bigEndian, std::uint32_t& s1,
                 std::uint32_t& s2) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint32_t x0 = bigEndian ? be32(data + i) : le32(data + i);
        const std::uint32_t x1 = bigEndian ? be32(data + i + 4) : le32(data + i + 4);
        s1 += x0 + s2;
        s2 += x1 + s1;
    }
}

// The committed frames of the log, stopping at the first frame that does not belong to it (a
// frame of an older log, a torn write, a bad checksum).
LogPages readLog(std::string_view log) {
    LogPages out;
    constexpr std::size_t kLogHeader = 32;
    constexpr std::size_t kFrameHeader = 24;
    if (log.size() < kLogHeader) {
        return out;
    }
    const unsigned char* h = bytesOf(log);
    const std::uint32_t magic = be32(h);
    if ((magic != 0x377f0682 && magic != 0x377f0683) || be32(h + 4) != 3007000 ||
        !isPageSize(be32(h + 8))) {
        return out;
    }
    const bool bigEndian = (magic & 1) != 0;
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    logChecksum(h, 24, bigEndian, s1, s2);
    if (s1 != be32(h + 24) || s2 != be32(h + 28)) {
        return out;
    }
    const std::uint32_t pageSize = be32(h + 8);
    const std::size_t frameSize = kFrameHeader + pageSize;
    std::map<std::uint32_t, std::string_view> pending;
    for (std::size_t at = kLogHeader; log.size() - at >= frameSize; at += frameSize) {
        const unsigned char* f = h + at;
        const std::uint32_t page = be32(f);
        if (page == 0 || be32(f + 8) != be32(h + 16) || be32(f + 12) != be32(h + 20)) {
            break;
        }
        logChecksum(f, 8, bigEndian, s1, s2);
        logChecksum(f + kFrameHeader, pageSize, bigEndian, s1, s2);
        if (s1 != be32(f + 16) || s2 != be32(f + 20)) {
            break;
        }
        pending[page] = log.substr(at + kFrameHeader, pageSize);
        const std::uint32_t commitSize = be32(f + 4);
        if (commitSize != 0) {
            for (const auto& [number, bytes] : pending) {
                out.pages[number] = bytes;
            }
            pending.clear();
            out.pageCount = commitSize;
        }
    }
    if (out.pageCount != 0) {
        out.pageSize = pageSize;
        // Pages past the size of the last commit were cut off by it.
        out.pages.erase(out.pages.upper_bound(out.pageCount), out.pages.end());
    } else {
        out.pages.clear();
    }
    return out;
}

// ---- Pages --------------------------------------------------------------------------------

// The bytes of one page that can be read: a whole page, or the start of one cut short.
struct Page {
    const unsigned char* data = nullptr;
    std::size_t size = 0;  // readable bytes, at most the usable size
    explicit operator bool() const { return data != nullptr; }
};

class Image {
  public:
    Image(std::string_view database, const LogPages& log, std::uint32_t pageSize,
          std::uint32_t reserved, std::uint32_t pageCount)
        : database_(database),
          log_(log),
          pageSize_(pageSize),
          usable_(pageSize - reserved),
          pageCount_(pageCount) {}

    std::uint32_t usable() const { return usable_; }
    std::uint32_t pageCount() const { return pageCount_; }

    Page page(std::uint32_t number) const {
        if (number == 0 || number > pageCount_) {
            return {};
        }
        const auto logged = log_.pages.find(number);
        if (logged != log_.pages.end() && logged->second.size() == pageSize_) {
            return {bytesOf(logged->second), usable_};
        }
        const std::uint64_t start = static_cast<std::uint64_t>(number - 1) * pageSize_;
        if (start >= database_.size()) {
            return {};
        }
        const std::size_t available = database_.size() - static_cast<std::size_t>(start);
        return {bytesOf(database_) + start, std::min<std::size_t>(available, usable_)};
    }

  private:
    std::string_view database_;
    const LogPages& log_;
    std::uint32_t pageSize_;
    std::uint32_t usable_;
    std::uint32_t pageCount_;
};

enum PageType : unsigned char {
    INDEX_INTERIOR = 0x02,
    TABLE_INTERIOR = 0x05,
    INDEX_LEAF = 0x0A,
    TABLE_LEAF = 0x0D,
};

// The b-tree header of a page: its type, the right-most child of an interior page and the
// offsets of its cells (each checked to lie within the readable bytes).
struct TreePage {
    unsigned char type = 0;
    std::uint32_t rightChild = 0;
    std::vector<std::size_t> cells;
};

bool isInterior(unsigned char type) {
    return type == INDEX_INTERIOR || type == TABLE_INTERIOR;
}

// Cell offsets are checked against the usable size: a page cut short keeps the cells that lie in
// its readable bytes, and each cell's reader checks its own bounds.
std::optional<TreePage> readTreePage(const Page& page, std::uint32_t number, std::size_t usable) {
    const std::size_t at = number == 1 ? kHeaderSize : 0;
    if (!page || page.size < at + 8) {
        return std::nullopt;
    }
    TreePage out;
    out.type = page.data[at];
    if (out.type != INDEX_INTERIOR && out.type != TABLE_INTERIOR && out.type != INDEX_LEAF &&
        out.type != TABLE_LEAF) {
        return std::nullopt;
    }
    const std::size_t headerSize = isInterior(out.type) ? 12 : 8;
    const std::size_t count = be16(page.data + at + 3);
    const std::size_t pointers = at + headerSize;
    if (pointers + 2 * count > page.size) {
        return std::nullopt;
    }
    if (isInterior(out.type)) {
        out.rightChild = be32(page.data + at + 8);
    }
    out.cells.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t cell = be16(page.data + pointers + 2 * i);
        if (cell < pointers + 2 * count || cell >= usable) {
            return std::nullopt;
        }
        out.cells.push_back(cell);
    }
    return out;
}

// ---- Cells and records --------------------------------------------------------------------

// The payload of a cell at `at`: its local bytes and, when it spills, the chain of overflow
// pages. `maxLocal` and `minLocal` are the format's limits for the tree's kind.
std::optional<std::string> readPayload(const Image& image, const Page& page, std::size_t at,
                                       std::uint64_t size, std::uint64_t maxLocal,
                                       std::uint64_t minLocal) {
    const std::uint64_t usable = image.usable();
    // No payload is longer than all the pages together.
    if (size > static_cast<std::uint64_t>(image.pageCount()) * usable) {
        return std::nullopt;
    }
    std::uint64_t local = size;
    if (size > maxLocal) {
        const std::uint64_t k = minLocal + (size - minLocal) % (usable - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    const bool spills = local < size;
    if (at + local + (spills ? 4 : 0) > page.size) {
        return std::nullopt;
    }
    std::string payload(reinterpret_cast<const char*>(page.data + at),
                        static_cast<std::size_t>(local));
    if (!spills) {
        return payload;
    }
    std::uint32_t next = be32(page.data + at + local);
    std::set<std::uint32_t> seen;
    while (payload.size() < size) {
        if (next == 0 || !seen.insert(next).second) {
            return std::nullopt;
        }
        const Page overflow = image.page(next);
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(size - payload.size(), usable - 4));
        if (!overflow || overflow.size < 4 + want) {
            return std::nullopt;
        }
        payload.append(reinterpret_cast<const char*>(overflow.data + 4), want);
        next = be32(overflow.data);
    }
    // The chain ends on the page that holds the payload's end: a page overwritten there would
    // not end it.
    if (next != 0) {
        return std::nullopt;
    }
    return payload;
}

struct Column {
    enum class Type { Null, Integer, Real, Text, Blob } type = Type::Null;
    long long integer = 0;
    double real = 0.0;
    std::string_view bytes;
};

std::optional<std::vector<Column>> readRecord(std::string_view payload) {
    const unsigned char* start = bytesOf(payload);
    const unsigned char* end = start + payload.size();
    std::uint64_t headerSize = 0;
    std::size_t length = 0;
    if (!readVarint(start, end, headerSize, length) || headerSize < length ||
        headerSize > payload.size()) {
        return std::nullopt;
    }
    std::vector<std::uint64_t> types;
    for (std::size_t at = length; at < headerSize; at += length) {
        std::uint64_t type = 0;
        if (!readVarint(start + at, start + headerSize, type, length)) {
            return std::nullopt;
        }
        types.push_back(type);
    }
    std::vector<Column> columns;
    std::size_t at = static_cast<std::size_t>(headerSize);
    for (const std::uint64_t type : types) {
        Column column;
        std::size_t size = 0;
        static constexpr std::size_t kIntegerSizes[] = {0, 1, 2, 3, 4, 6, 8};
        if (type == 0) {
            column.type = Column::Type::Null;
        } else if (type <= 6) {
            column.type = Column::Type::Integer;
            size = kIntegerSizes[type];
        } else if (type == 7) {
            column.type = Column::Type::Real;
            size = 8;
        } else if (type == 8 || type == 9) {
            column.type = Column::Type::Integer;
            column.integer = type == 9 ? 1 : 0;
        } else if (type >= 12) {
            column.type = type % 2 == 0 ? Column::Type::Blob : Column::Type::Text;
            const std::uint64_t bytes = (type - 12) / 2;
            if (bytes > payload.size()) {
                return std::nullopt;
            }
            size = static_cast<std::size_t>(bytes);
        } else {
            return std::nullopt;  // 10 and 11 are reserved
        }
        if (payload.size() - at < size) {
            return std::nullopt;
        }
        const unsigned char* value = start + at;
        if (column.type == Column::Type::Integer && size > 0) {
            std::uint64_t v = (value[0] & 0x80) ? ~std::uint64_t{0} : 0;  // sign-extended
            for (std::size_t i = 0; i < size; ++i) {
                v = (v << 8) | value[i];
            }
            column.integer = static_cast<long long>(v);
        } else if (column.type == Column::Type::Real) {
            std::uint64_t bits = 0;
            for (std::size_t i = 0; i < 8; ++i) {
                bits = (bits << 8) | value[i];
            }
            std::memcpy(&column.real, &bits, sizeof bits);
        } else if (column.type == Column::Type::Text || column.type == Column::Type::Blob) {
            column.bytes = payload.substr(at, size);
        }
        at += size;
        columns.push_back(column);
    }
    return columns;
}

// A record of the store's table: a text key, a kind 0 to 4, and a value as the store writes
// that kind (a number for kinds 0 to 3, bytes for kind 4).
std::optional<SalvagedRow> rowOf(const std::vector<Column>& columns) {
    if (columns.size() != 3 || columns[0].type != Column::Type::Text ||
        columns[1].type != Column::Type::Integer || columns[1].integer < 0 ||
        columns[1].integer > 4) {
        return std::nullopt;
    }
    SalvagedRow row;
    row.key.assign(columns[0].bytes);
    row.kind = static_cast<int>(columns[1].integer);
    const Column& value = columns[2];
    const bool bytes = value.type == Column::Type::Text || value.type == Column::Type::Blob;
    const bool number = value.type == Column::Type::Integer || value.type == Column::Type::Real;
    if (row.kind == 4 ? !bytes : !number) {
        return std::nullopt;
    }
    if (value.type == Column::Type::Integer) {
        row.type = SalvagedRow::Type::Integer;
        row.integer = value.integer;
    } else if (value.type == Column::Type::Real) {
        row.type = SalvagedRow::Type::Real;
        row.real = value.real;
    } else {
        row.type = SalvagedRow::Type::Bytes;
        row.bytes.assign(value.bytes);
    }
    return row;
}

bool sameRow(const SalvagedRow& a, const SalvagedRow& b) {
    return a.kind == b.kind && a.type == b.type && a.integer == b.integer &&
           std::memcmp(&a.real, &b.real, sizeof a.real) == 0 && a.bytes == b.bytes;
}

// The format's local payload limits for index trees and for table leaves.
struct Limits {
    std::uint64_t indexMax;
    std::uint64_t tableMax;
    std::uint64_t min;
};

Limits limitsFor(std::uint32_t usable) {
    return {(static_cast<std::uint64_t>(usable) - 12) * 64 / 255 - 23,
            static_cast<std::uint64_t>(usable) - 35,
            (static_cast<std::uint64_t>(usable) - 12) * 32 / 255 - 23};
}

// The entry of an index cell (interior or leaf); `child` receives an interior cell's left child.
std::optional<SalvagedRow> readIndexCell(const Image& image, const Page& page, std::size_t at,
                                         bool interior, std::uint32_t& child) {
    if (interior) {
        if (at + 4 > page.size) {
            return std::nullopt;
        }
        child = be32(page.data + at);
        at += 4;
    }
    std::uint64_t size = 0;
    std::size_t length = 0;
    if (!readVarint(page.data + at, page.data + page.size, size, length)) {
        return std::nullopt;
    }
    const Limits limits = limitsFor(image.usable());
    const std::optional<std::string> payload =
        readPayload(image, page, at + length, size, limits.indexMax, limits.min);
    if (!payload) {
        return std::nullopt;
    }
    const std::optional<std::vector<Column>> record = readRecord(*payload);
    return record ? rowOf(*record) : std::nullopt;
}

// ---- The schema ---------------------------------------------------------------------------

// The root page of the table "kv" from the schema's table tree on page 1.
std::optional<std::uint32_t> findTableRoot(const Image& image) {
    const Limits limits = limitsFor(image.usable());
    std::vector<std::uint32_t> stack = {1};
    std::set<std::uint32_t> seen;
    while (!stack.empty()) {
        const std::uint32_t number = stack.back();
        stack.pop_back();
        if (!seen.insert(number).second) {
            continue;
        }
        const Page page = image.page(number);
        const std::optional<TreePage> tree = readTreePage(page, number, image.usable());
        if (!tree || (tree->type != TABLE_LEAF && tree->type != TABLE_INTERIOR)) {
            continue;
        }
        if (tree->type == TABLE_INTERIOR) {
            stack.push_back(tree->rightChild);
            for (const std::size_t cell : tree->cells) {
                if (cell + 4 <= page.size) {
                    stack.push_back(be32(page.data + cell));
                }
            }
            continue;
        }
        for (const std::size_t cell : tree->cells) {
            std::uint64_t size = 0;
            std::uint64_t rowid = 0;
            std::size_t sizeLength = 0;
            std::size_t rowidLength = 0;
            const unsigned char* end = page.data + page.size;
            if (!readVarint(page.data + cell, end, size, sizeLength) ||
                !readVarint(page.data + cell + sizeLength, end, rowid, rowidLength)) {
                continue;
            }
            const std::optional<std::string> payload = readPayload(
                image, page, cell + sizeLength + rowidLength, size, limits.tableMax, limits.min);
            const std::optional<std::vector<Column>> record =
                payload ? readRecord(*payload) : std::nullopt;
            if (!record || record->size() < 4) {
                continue;
            }
            const std::vector<Column>& c = *record;
            if (c[0].type == Column::Type::Text && c[0].bytes == "table" &&
                c[1].type == Column::Type::Text && c[1].bytes == "kv" &&
                c[3].type == Column::Type::Integer && c[3].integer > 1 &&
                c[3].integer <= static_cast<long long>(image.pageCount())) {
                return static_cast<std::uint32_t>(c[3].integer);
            }
        }
    }
    return std::nullopt;
}

// The pages on the free-page list (trunks and leaves), as far as the list can be followed.
std::set<std::uint32_t> freePages(const Image& image, std::uint32_t firstTrunk) {
    std::set<std::uint32_t> free;
    std::uint32_t trunk = firstTrunk;
    while (trunk != 0 && free.insert(trunk).second) {
        const Page page = image.page(trunk);
        if (!page || page.size < 8) {
            break;
        }
        const std::uint32_t count = be32(page.data + 4);
        if (count > (page.size - 8) / 4) {
            break;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            free.insert(be32(page.data + 8 + 4 * i));
        }
        trunk = be32(page.data);
    }
    return free;
}

// The page size of a file whose header is gone: the candidate under which most pages start like
// b-tree pages (the store's default of 4096 first among equals).
std::uint32_t guessPageSize(std::string_view database) {
    static constexpr std::uint32_t kCandidates[] = {4096,  1024,  2048,  8192,
                                                    16384, 32768, 65536, 512};
    std::uint32_t best = 4096;
    std::size_t bestScore = 0;
    for (const std::uint32_t size : kCandidates) {
        const std::size_t pages = std::min<std::size_t>(database.size() / size, 256);
        std::size_t score = 0;
        for (std::size_t i = 0; i < pages; ++i) {
            const Page page = {bytesOf(database) + i * size, size};
            if (readTreePage(page, static_cast<std::uint32_t>(i + 1), size)) {
                ++score;
            }
        }
        if (score > bestScore) {
            best = size;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

SalvageResult salvageStoreRows(std::string_view database, std::string_view log) {
    SalvageResult result;
    LogPages logPages = readLog(log);

    // Page 1 as the log or the file holds it.
    std::string_view page1 = database.substr(0, std::min<std::size_t>(database.size(), 65536));
    if (const auto logged = logPages.pages.find(1); logged != logPages.pages.end()) {
        page1 = logged->second;
    }
    const std::optional<FileHeader> header = readHeader(page1);
    if (header && logPages.pageSize != 0 && logPages.pageSize != header->pageSize) {
        logPages = LogPages();  // a log of another database
    }
    std::uint32_t pageSize = header ? header->pageSize : logPages.pageSize;
    if (pageSize == 0) {
        pageSize = guessPageSize(database);
    }
    const std::uint32_t reserved = header ? header->reserved : 0;
    const std::uint64_t filePages = (database.size() + pageSize - 1) / pageSize;
    std::uint64_t pageCount = filePages;
    if (logPages.pageCount != 0) {
        pageCount = logPages.pageCount;
    } else if (header && header->pageCount != 0) {
        pageCount = header->pageCount;
    }
    pageCount = std::min<std::uint64_t>(pageCount, 0x3fffffff);
    const Image image(database, logPages, pageSize, reserved,
                      static_cast<std::uint32_t>(pageCount));

    bool complete = true;
    std::optional<std::uint32_t> root = findTableRoot(image);
    if (!root) {
        complete = false;
        root = 2;  // where the store's one table is made
    }

    // The walk of the table's tree.
    std::map<std::string, SalvagedRow> found;
    std::set<std::uint32_t> walked;
    std::vector<std::uint32_t> stack = {*root};
    while (!stack.empty()) {
        const std::uint32_t number = stack.back();
        stack.pop_back();
        if (number < 2 || !walked.insert(number).second) {
            complete = false;
            continue;
        }
        const Page page = image.page(number);
        const std::optional<TreePage> tree = readTreePage(page, number, image.usable());
        if (!tree || (tree->type != INDEX_LEAF && tree->type != INDEX_INTERIOR) ||
            page.size < image.usable()) {
            // A page cut short may still hold whole cells; the walk is not complete either way.
            complete = false;
            if (!tree || (tree->type != INDEX_LEAF && tree->type != INDEX_INTERIOR)) {
                continue;
            }
        }
        const bool interior = tree->type == INDEX_INTERIOR;
        if (interior) {
            stack.push_back(tree->rightChild);
        }
        for (const std::size_t cell : tree->cells) {
            std::uint32_t child = 0;
            std::optional<SalvagedRow> row = readIndexCell(image, page, cell, interior, child);
            if (interior && child != 0) {
                stack.push_back(child);
            } else if (interior) {
                complete = false;
            }
            if (!row) {
                complete = false;
                continue;
            }
            if (!found.emplace(row->key, std::move(*row)).second) {
                complete = false;  // a key twice in one tree: something is wrong
            }
        }
    }

    if (!complete) {
        // The pages the walk did not reach: entries of the tree under a page that was lost.
        std::set<std::uint32_t> skip = walked;
        if (header && header->freeTrunk != 0) {
            const std::set<std::uint32_t> free = freePages(image, header->freeTrunk);
            skip.insert(free.begin(), free.end());
        }
        std::map<std::string, std::optional<SalvagedRow>> orphans;
        // Only pages that exist: a damaged count must not send the scan through empty numbers.
        std::uint64_t lastPage = std::min<std::uint64_t>(image.pageCount(), filePages);
        if (!logPages.pages.empty()) {
            lastPage = std::max<std::uint64_t>(lastPage, logPages.pages.rbegin()->first);
        }
        for (std::uint32_t number = 2; number <= lastPage; ++number) {
            if (skip.count(number) != 0) {
                continue;
            }
            const Page page = image.page(number);
            const std::optional<TreePage> tree = readTreePage(page, number, image.usable());
            if (!tree || (tree->type != INDEX_LEAF && tree->type != INDEX_INTERIOR)) {
                continue;
            }
            for (const std::size_t cell : tree->cells) {
                std::uint32_t child = 0;
                std::optional<SalvagedRow> row =
                    readIndexCell(image, page, cell, tree->type == INDEX_INTERIOR, child);
                if (!row || found.count(row->key) != 0) {
                    continue;
                }
                auto [entry, added] = orphans.emplace(row->key, *row);
                if (!added && entry->second && !sameRow(*entry->second, *row)) {
                    entry->second.reset();  // two values: neither can be trusted
                }
            }
        }
        for (auto& [key, row] : orphans) {
            if (row) {
                found.emplace(key, std::move(*row));
            }
        }
    }

    result.complete = complete;
    result.rows.reserve(found.size());
    for (auto& [key, row] : found) {
        result.rows.push_back(std::move(row));
    }
    return result;
}

}  // namespace eng
