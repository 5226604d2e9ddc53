/*
 * Makes the DIMENSION records of an .xls workbook, held in memory, declare the size its cells
 * really reach. fitDeclaredSizes opens the compound file, joins the pieces of the workbook stream,
 * walks its records for the last row and column of each sheet, and checks these against the
 * limits. Only then are the sizes written back into the caller's bytes, through the list of pieces
 * that says where each stream byte lies in the file. A failure in the file's structure leaves
 * `readable` false, a limit passed is told in `problem`, and in both cases the bytes stay as they
 * were.
 */
#include "statement/XlsExtent.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Reconcile {

namespace {

constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
constexpr std::size_t HeaderFatEntries = 109;

// Little-endian. A read past the end gives FreeSector, which chainOf turns down as lying outside
// its table, so callers need no bounds check of their own.
std::uint32_t u32At(std::string_view bytes, std::size_t at)
{
    // The first test keeps the subtraction from wrapping round when `at` lies past the end.
    if (at > bytes.size() || bytes.size() - at < 4)
        return FreeSector;
    // Through unsigned char, as a plain char may be signed: 0xFE would widen to 0xFFFFFFFE and
    // spoil the higher bytes.
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

// Past the end this gives 0, so a file too short for its header fails the sector size test in
// open().
std::uint16_t u16At(std::string_view bytes, std::size_t at)
{
    if (at > bytes.size() || bytes.size() - at < 2)
        return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The compound file (OLE2) that holds the workbook: sectors chained through
// the allocation table, and a stream's bytes found sector by sector.
class CompoundFile
{
public:
    // Keeps a view, not a copy: the bytes must outlive this object.
    explicit CompoundFile(std::string_view bytes) : m_bytes(bytes) {}

    // Must succeed before workbookStream is called. The FAT comes before the directory, as the
    // directory's own sectors are chained through it.
    bool open()
    {
        const unsigned shift = u16At(m_bytes, 0x1E);
        const unsigned miniShift = u16At(m_bytes, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        // The header gives sizes as powers of two: 9 means sectors of 512 bytes, 12 of 4096, and
        // the mini shift of 6 means 64.
        m_sectorSize = std::size_t{1} << shift;
        m_miniSize = std::size_t{1} << miniShift;
        m_miniCutoff = u32At(m_bytes, 0x38);
        // The header takes the place of a first sector; a last one cut short
        // does not count.
        if (m_bytes.size() / m_sectorSize < 2)
            return false;
        // A file of 5000 bytes with 512-byte sectors has 9 whole blocks; less the header that is 8
        // sectors, numbered 0 to 7.
        m_sectorCount = m_bytes.size() / m_sectorSize - 1;
        return readFat() && readDirectory();
    }

    // Where each piece of the workbook stream lies in the file, and how long
    // the pieces are; nothing when the chain is broken.
    bool workbookStream(std::vector<std::size_t> &pieces, std::size_t &pieceSize,
                        std::size_t &length) const
    {
        if (!m_workbook)
            return false;
        length = m_workbook->size;
        // Streams shorter than the cutoff are kept in 64-byte mini sectors. These lie inside one
        // larger stream, whose own sectors are chained from the root entry, so two chains are
        // needed to place a piece.
        if (length < m_miniCutoff) {
            std::vector<std::uint32_t> miniChain, rootChain;
            if (!chainOf(m_miniFat, m_workbook->start, miniChain) ||
                !chainOf(m_fat, m_rootStart, rootChain))
                return false;
            const std::size_t perSector = m_sectorSize / m_miniSize;
            for (const std::uint32_t mini : miniChain) {
                // With 512-byte sectors 8 mini sectors fit in one: mini sector 19 is in the third
                // sector of the root chain (19 / 8 = 2), 192 bytes in (19 % 8 * 64).
                if (mini / perSector >= rootChain.size())
                    return false;
                pieces.push_back(offsetOf(rootChain[mini / perSector]) +
                                 mini % perSector * m_miniSize);
            }
            pieceSize = m_miniSize;
        } else {
            std::vector<std::uint32_t> chain;
            if (!chainOf(m_fat, m_workbook->start, chain))
                return false;
            for (const std::uint32_t sector : chain)
                pieces.push_back(offsetOf(sector));
            pieceSize = m_sectorSize;
        }
        // A chain longer than the stream is accepted, a shorter one is not: fileOffset relies on
        // there being a piece for each byte below `length`.
        return pieces.size() * pieceSize >= length;
    }

private:
    struct Entry
    {
        std::uint32_t start = 0, size = 0;
    };

    // Sector 0 begins right after the header, hence the + 1: with 512-byte sectors, sector 3 is at
    // 2048. The number must have been checked against the sector count before.
    std::size_t offsetOf(std::uint32_t sector) const { return (sector + 1) * m_sectorSize; }

    // A chain of sectors from `start`, each once; false past the file's end or
    // round in a circle.
    bool chainOf(const std::vector<std::uint32_t> &table, std::uint32_t start,
                 std::vector<std::uint32_t> &chain) const
    {
        for (std::uint32_t sector = start; sector != EndOfChain; sector = table[sector]) {
            // A chain that has as many links as the table has entries and still goes on must have
            // met a sector twice. A start of EndOfChain gives an empty chain, which counts as
            // success.
            if (sector >= table.size() || chain.size() >= table.size())
                return false;
            chain.push_back(sector);
        }
        return true;
    }

    // Builds m_fat, where the entry at index n names the sector after n, then m_miniFat in the
    // same way for mini sectors.
    bool readFat()
    {
        std::vector<std::uint32_t> fatSectors;
        const std::uint32_t fatCount = u32At(m_bytes, 0x2C);
        // Bounds the lists below by the file's real size, whatever count the header claims.
        if (fatCount > m_sectorCount)
            return false;
        // The header has room for the numbers of the first 109 FAT sectors: 0x4C + 4 * 109 is 512,
        // its end.
        for (std::size_t i = 0; i < HeaderFatEntries && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(u32At(m_bytes, 0x4C + 4 * i));
        const std::size_t perSector = m_sectorSize / 4;
        std::uint32_t more = u32At(m_bytes, 0x44);
        // Further numbers come from extra sectors, each giving perSector - 1 of them and, in its
        // last four bytes, the number of the next such sector. At 512 bytes that is 127 and a
        // link.
        for (std::size_t hops = 0; fatSectors.size() < fatCount; ++hops) {
            if (more >= m_sectorCount || hops > m_sectorCount)
                return false;
            for (std::size_t i = 0; i + 1 < perSector && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(u32At(m_bytes, offsetOf(more) + 4 * i));
            more = u32At(m_bytes, offsetOf(more) + 4 * (perSector - 1));
        }
        for (const std::uint32_t sector : fatSectors) {
            if (sector >= m_sectorCount)
                return false;
            for (std::size_t i = 0; i < perSector; ++i)
                m_fat.push_back(u32At(m_bytes, offsetOf(sector) + 4 * i));
        }
        // Entries for sectors the file does not hold lead nowhere.
        if (m_fat.size() > m_sectorCount)
            m_fat.resize(m_sectorCount);
        // Follows the cut above, so that each sector the chain yields is inside the file.
        std::vector<std::uint32_t> miniFatChain;
        const std::uint32_t miniFatStart = u32At(m_bytes, 0x3C);
        // Either value means that the workbook has no mini sectors, which is no error.
        if (miniFatStart != EndOfChain && miniFatStart != FreeSector &&
            !chainOf(m_fat, miniFatStart, miniFatChain))
            return false;
        for (const std::uint32_t sector : miniFatChain) {
            for (std::size_t i = 0; i < perSector; ++i)
                m_miniFat.push_back(u32At(m_bytes, offsetOf(sector) + 4 * i));
        }
        return true;
    }

    // Finds the root entry and the workbook stream. It succeeds even without a workbook;
    // workbookStream then reports the lack.
    bool readDirectory()
    {
        std::vector<std::uint32_t> chain;
        if (!chainOf(m_fat, u32At(m_bytes, 0x30), chain))
            return false;
        std::optional<Entry> book;
        for (const std::uint32_t sector : chain) {
            // Entries are 128 bytes, four to a 512-byte sector. The chain holds only sectors
            // within the file, so the direct read of the type byte stays in bounds.
            for (std::size_t at = offsetOf(sector); at + 128 <= offsetOf(sector) + m_sectorSize;
                 at += 128) {
                const unsigned type = static_cast<unsigned char>(m_bytes[at + 0x42]);
                const Entry entry{u32At(m_bytes, at + 0x74), u32At(m_bytes, at + 0x78)};
                // The root entry's chain is where the mini sectors are kept.
                if (type == 5) {
                    m_rootStart = entry.start;
                    continue;
                }
                if (type != 2)
                    continue;
                const std::string name = asciiName(at);
                if (name == "workbook")
                    m_workbook = entry;
                else if (name == "book")
                    book = entry;
            }
        }
        if (!m_workbook)
            m_workbook = book; // an Excel 5.0/95 workbook
        return true;
    }

    // An entry's UTF-16 name in lower-case ASCII; other characters become '?'.
    std::string asciiName(std::size_t at) const
    {
        // The length is in bytes and counts the closing zero: "Workbook" has 18. The cap of 64 is
        // the size of the name field.
        const std::size_t length = std::min<std::size_t>(u16At(m_bytes, at + 0x40), 64);
        std::string name;
        for (std::size_t i = 0; i + 1 < length; i += 2) {
            const std::uint16_t c = u16At(m_bytes, at + i);
            if (c == 0)
                break;
            name += c < 0x80 ? static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c) : '?';
        }
        return name;
    }

    std::string_view m_bytes;
    std::size_t m_sectorSize = 512, m_miniSize = 64, m_sectorCount = 0;
    // Without a root entry m_rootStart gives an empty chain, and a workbook in mini sectors is
    // then turned down.
    std::uint32_t m_miniCutoff = 4096, m_rootStart = EndOfChain;
    std::vector<std::uint32_t> m_fat, m_miniFat;
    std::optional<Entry> m_workbook;
};

// The workbook stream read whole, and where each of its bytes is in the file.
struct Stream
{
    std::string bytes;
    std::vector<std::size_t> pieces;
    std::size_t pieceSize = 512;

    // Neighbouring stream bytes may be far apart in the file. With pieces of 512, byte 1000 is at
    // 488 in the second piece.
    std::size_t fileOffset(std::size_t at) const { return pieces[at / pieceSize] + at % pieceSize; }
};

// BIFF record numbers.
enum : std::uint16_t
{
    Bof = 0x0809,
    Eof = 0x000A,
    Dimension = 0x0200,
    Formula = 0x0006,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    Rk = 0x027E,
    MulRk = 0x00BD,
    RichString = 0x00D6,
    LabelSst = 0x00FD,
};
// The substreams that hold cells: worksheets and (old) macro sheets.
constexpr std::uint16_t WorksheetKind = 0x0010, MacroSheetKind = 0x0040;

struct Sheet
{
    // Offsets in the joined stream, not in the file; putAt translates them.
    std::vector<std::size_t> dimensions; // where each DIMENSION record's data begins
    // Runs parallel to `dimensions`: the same index means the same record.
    std::vector<std::size_t> dimensionLengths;
    std::size_t rows = 0, columns = 0; // up to the last cell
};

// Turns positions from 0 into counts: a cell at row 9, column 3 makes the sheet at least 10 rows
// by 4 columns.
void reach(Sheet &sheet, std::size_t row, std::size_t lastColumn)
{
    sheet.rows = std::max(sheet.rows, row + 1);
    sheet.columns = std::max(sheet.columns, lastColumn + 1);
}

// The sheets and where their cells reach; nothing when a DIMENSION record is
// not one: of another length, or outside a sheet, a reader would take its
// size from whatever bytes follow.
std::optional<std::vector<Sheet>> sheetsOf(std::string_view stream)
{
    std::vector<Sheet> sheets;
    // Substreams nest (a chart inside a worksheet): what is open, innermost last,
    // each the index of its sheet or none.
    std::vector<std::optional<std::size_t>> open;
    Sheet *sheet = nullptr;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const std::uint16_t id = u16At(stream, at), length = u16At(stream, at + 2);
        const std::size_t data = at + 4;
        // A record cut short ends the walk, and the sheets found up to there are kept.
        if (stream.size() - data < length)
            break;
        at = data + length;
        if (id == Bof) {
            // Opened as "none" first, so that a chart's records are not taken for cells of the
            // worksheet around it.
            open.emplace_back();
            const std::uint16_t kind = u16At(stream, data + 2);
            if (kind == WorksheetKind || kind == MacroSheetKind) {
                sheets.emplace_back();
                open.back() = sheets.size() - 1;
            }
        } else if (id == Eof && !open.empty()) {
            open.pop_back();
        }
        // Looked up anew for each record: a BOF or EOF changes what is innermost, and adding to
        // `sheets` may move its elements, which would leave an old pointer dangling.
        sheet = !open.empty() && open.back() ? &sheets[*open.back()] : nullptr;
        if (id == Dimension && (!sheet || (length != 14 && length != 10)))
            return std::nullopt;
        if (!sheet)
            continue;
        switch (id) {
        case Dimension:
            sheet->dimensions.push_back(data);
            sheet->dimensionLengths.push_back(length);
            break;
        // Row heights (ROW) and formatted empty cells (BLANK, MULBLANK) hold
        // nothing, and a reader passes over those outside the declared size.
        case Formula:
        case Number:
        case Label:
        case BoolErr:
        case Rk:
        case RichString:
        case LabelSst:
            if (length >= 4)
                reach(*sheet, u16At(stream, data), u16At(stream, data + 2));
            break;
        case MulRk:
            // MULRK holds a run of cells: row, first column, six bytes for each cell, and the last
            // column in the final two bytes. With two cells the length is 18 and the last column
            // is at data + 16.
            if (length >= 6)
                reach(*sheet, u16At(stream, data),
                      std::max(u16At(stream, data + 2), u16At(stream, data + length - 2)));
            break;
        default:
            break;
        }
    }
    return sheets;
}

// Writes little-endian and byte by byte, as a field may straddle two pieces that are not
// neighbours in the file. 300 in four bytes becomes 2C 01 00 00.
void putAt(std::string &bytes, const Stream &stream, std::size_t at, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[stream.fileOffset(at + static_cast<std::size_t>(i))] =
            static_cast<char>(value >> (8 * i) & 0xFF);
}

std::string tooLarge(const std::string &what)
{
    return "表格过大：这个 .xls 文件" + what +
           "，超出了还款明细的读取范围：请只把还款明细一张表另存为 .xls 或 CSV 文件后再打开。";
}

// The first limit the workbook's sheets pass, as the clerk is told it.
std::string sizeProblem(const std::vector<Sheet> &sheets, const XlsLimits &limits)
{
    if (sheets.size() > limits.sheets) {
        return tooLarge("有 " + std::to_string(sheets.size()) + " 张工作表（最多读 " +
                        std::to_string(limits.sheets) + " 张）");
    }
    std::size_t cells = 0;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        if (sheets[s].rows > limits.rows) {
            return tooLarge("的第 " + std::to_string(s + 1) + " 张工作表有 " +
                            std::to_string(sheets[s].rows) + " 行（每张最多读 " +
                            std::to_string(limits.rows) + " 行）");
        }
        if (sheets[s].columns > limits.columns) {
            return tooLarge("的第 " + std::to_string(s + 1) + " 张工作表有 " +
                            std::to_string(sheets[s].columns) + " 列（每张最多读 " +
                            std::to_string(limits.columns) + " 列）");
        }
        // The whole rectangle counts, not the cells filled: 1000 rows by 20 columns are 20000 even
        // when nearly empty, as that is the size to be declared.
        cells += sheets[s].rows * sheets[s].columns;
    }
    if (cells > limits.cells) {
        return tooLarge("的工作表共占 " + std::to_string(cells) + " 个单元格（最多读 " +
                        std::to_string(limits.cells) + " 个）");
    }
    return {};
}

// Every DIMENSION record made to declare the size the sheet's cells reach.
void putDeclaredSizes(std::string &bytes, const Stream &stream, const std::vector<Sheet> &sheets)
{
    for (const Sheet &sheet : sheets) {
        // A sheet's records all get the same size, beginning at row and column 0. A sheet without
        // cells declares 0 by 0.
        for (std::size_t d = 0; d < sheet.dimensions.size(); ++d) {
            const std::size_t at = sheet.dimensions[d];
            const auto rows = static_cast<std::uint32_t>(sheet.rows);
            const auto columns = static_cast<std::uint32_t>(sheet.columns);
            if (sheet.dimensionLengths[d] == 14) { // rows in 32 bits since Excel 97
                putAt(bytes, stream, at, 0, 4);
                putAt(bytes, stream, at + 4, rows, 4);
                putAt(bytes, stream, at + 8, 0, 2);
                putAt(bytes, stream, at + 10, columns, 2);
            } else {
                putAt(bytes, stream, at, 0, 2);
                putAt(bytes, stream, at + 2, rows, 2);
                putAt(bytes, stream, at + 4, 0, 2);
                putAt(bytes, stream, at + 6, columns, 2);
            }
        }
    }
}

} // namespace

XlsExtent fitDeclaredSizes(std::string &bytes, const XlsLimits &limits)
{
    XlsExtent extent;
    CompoundFile file(bytes);
    Stream stream;
    std::size_t length = 0;
    if (!file.open() || !file.workbookStream(stream.pieces, stream.pieceSize, length))
        return extent;
    // `length` is already known to fit in the pieces found, so a false size in the directory
    // cannot ask for more room than they cover.
    stream.bytes.reserve(length);
    for (const std::size_t piece : stream.pieces) {
        if (stream.bytes.size() >= length)
            break;
        if (piece >= bytes.size() || bytes.size() - piece < stream.pieceSize)
            return extent;
        // The last piece is cut to the stream's length: 1000 bytes in pieces of 512 are taken as
        // 512 and 488.
        stream.bytes.append(bytes, piece, std::min(stream.pieceSize, length - stream.bytes.size()));
    }
    const std::optional<std::vector<Sheet>> found = sheetsOf(stream.bytes);
    if (!found)
        return extent;
    // Set before the limits are checked: a workbook that is too large is still readable, and its
    // `problem` says why it is refused.
    extent.readable = true;
    const std::vector<Sheet> &sheets = *found;
    extent.problem = sizeProblem(sheets, limits);
    if (!extent.problem.empty())
        return extent;
    // Overwrites bytes in place without changing the string's length, so the offsets in `pieces`
    // hold throughout.
    putDeclaredSizes(bytes, stream, sheets);
    return extent;
}

} // namespace Reconcile
