// The walk over a compound file's allocation tables and directory that CheckCompoundFile makes. It reads the header,
// the FAT through the header's and the DIFAT's list of its sectors, then follows every chain to its end, counting
// steps: a chain longer than its table has come back on itself.
#include <kxframe/compound_file.h>

#include <kxframe/scoped.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

namespace afx {

namespace {

using Table = std::vector<std::uint32_t>;
/// Reads `length` bytes at `offset`; false when they cannot all be had.
using ReadAt = std::function<bool(std::uint64_t offset, void* target, std::uint32_t length)>;

constexpr std::uint8_t kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t kHeaderSize = 512;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::uint32_t kEntrySize = 128;
constexpr std::uint32_t kMiniSectorShift = 6;
constexpr int kHeaderFatEntries = 109;

// Offsets in the header.
constexpr std::size_t kSectorShiftAt = 30;
constexpr std::size_t kMiniShiftAt = 32;
constexpr std::size_t kFatSectorsAt = 44;
constexpr std::size_t kFirstDirectoryAt = 48;
constexpr std::size_t kMiniCutoffAt = 56;
constexpr std::size_t kFirstMiniFatAt = 60;
constexpr std::size_t kFirstDifatAt = 68;
constexpr std::size_t kDifatSectorsAt = 72;
constexpr std::size_t kHeaderFatAt = 76;

// Offsets in a directory entry.
constexpr std::size_t kTypeAt = 66;
constexpr std::size_t kLeftAt = 68;
constexpr std::size_t kRightAt = 72;
constexpr std::size_t kChildAt = 76;
constexpr std::size_t kStartAt = 116;
constexpr std::size_t kSizeAt = 120;
constexpr std::uint8_t kStreamType = 2;
constexpr std::uint8_t kRootType = 5;

std::uint32_t le32(const std::uint8_t* bytes)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

struct Damaged
{};

class Walk
{
public:
    Walk(ReadAt read, std::uint64_t size) : m_read(std::move(read)), m_size(size) {}

    /// S_OK, S_FALSE or STG_E_DOCFILECORRUPT, as CheckCompoundFile says.
    HRESULT run()
    {
        std::uint8_t header[kHeaderSize];
        if (m_size < kHeaderSize || !m_read(0, header, kHeaderSize) ||
            std::memcmp(header, kSignature, sizeof kSignature) != 0)
            return S_FALSE;
        try {
            walk(header);
        } catch (const Damaged&) {
            return STG_E_DOCFILECORRUPT;
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        return S_OK;
    }

private:
    void walk(const std::uint8_t* header)
    {
        const std::uint16_t shift =
            static_cast<std::uint16_t>(header[kSectorShiftAt] | header[kSectorShiftAt + 1] << 8);
        const std::uint16_t miniShift =
            static_cast<std::uint16_t>(header[kMiniShiftAt] | header[kMiniShiftAt + 1] << 8);
        if ((shift != 9 && shift != 12) || miniShift != kMiniSectorShift)
            throw Damaged{};
        m_sectorSize = 1u << shift;
        // The header fills the first sector. A last sector cut short counts: it reads as if filled out with zeros.
        m_sectors = m_size <= m_sectorSize ? 0 : (m_size - 1) / m_sectorSize;
        readFat(header);
        const std::vector<std::uint8_t> directory = chainBytes(m_fat, le32(header + kFirstDirectoryAt));
        const std::uint32_t miniCutoff = le32(header + kMiniCutoffAt);
        const std::vector<std::uint8_t> miniBytes = chainBytes(m_fat, le32(header + kFirstMiniFatAt));
        Table miniFat(miniBytes.size() / sizeof(std::uint32_t));
        std::memcpy(miniFat.data(), miniBytes.data(), miniFat.size() * sizeof(std::uint32_t));
        walkDirectory(directory, miniFat, miniCutoff);
    }

    // The FAT's sectors: the first 109 listed in the header, the rest in the DIFAT's chain of sectors, each of
    // which ends with the number of the next. The system reads as many DIFAT sectors as the header counts, needed
    // or not, so each of them must lie in the file.
    void readFat(const std::uint8_t* header)
    {
        const std::uint32_t count = le32(header + kFatSectorsAt);
        const std::uint32_t difatSectors = le32(header + kDifatSectorsAt);
        if (count > m_sectors || difatSectors > m_sectors)
            throw Damaged{};
        Table where;
        for (int i = 0; i < kHeaderFatEntries && where.size() < count; ++i)
            where.push_back(le32(header + kHeaderFatAt + 4 * i));
        const std::uint32_t perDifat = m_sectorSize / 4 - 1;
        std::vector<std::uint32_t> difat(m_sectorSize / 4);
        std::uint32_t next = le32(header + kFirstDifatAt);
        for (std::uint32_t step = 0; step < difatSectors; ++step) {
            if (next >= m_sectors)
                throw Damaged{};
            readSector(next, difat.data());
            for (std::uint32_t i = 0; i < perDifat && where.size() < count; ++i)
                where.push_back(difat[i]);
            next = difat[perDifat];
        }
        if (where.size() < count)
            throw Damaged{};
        m_fat.resize(static_cast<std::size_t>(count) * (m_sectorSize / 4));
        for (std::uint32_t i = 0; i < count; ++i) {
            if (where[i] >= m_sectors)
                throw Damaged{};
            readSector(where[i], m_fat.data() + static_cast<std::size_t>(i) * (m_sectorSize / 4));
        }
    }

    void readSector(std::uint32_t sector, void* target)
    {
        const std::uint64_t offset = (std::uint64_t(sector) + 1) * m_sectorSize;
        const std::uint32_t length = static_cast<std::uint32_t>(std::min<std::uint64_t>(m_sectorSize, m_size - offset));
        std::memset(target, 0, m_sectorSize);
        if (!m_read(offset, target, length))
            throw Damaged{};
    }

    /// The number of links in the chain from `start`, which must end inside a table of `limit` entries.
    static std::uint64_t follow(const Table& table, std::uint32_t start, std::uint64_t limit)
    {
        std::uint64_t links = 0;
        for (std::uint32_t at = start; at != kEndOfChain; at = table[at]) {
            if (at >= limit || at >= table.size() || ++links > limit)
                throw Damaged{};
        }
        return links;
    }

    std::vector<std::uint8_t> chainBytes(const Table& table, std::uint32_t start)
    {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(follow(table, start, m_sectors)) * m_sectorSize);
        std::size_t filled = 0;
        for (std::uint32_t at = start; at != kEndOfChain; at = table[at], filled += m_sectorSize)
            readSector(at, bytes.data() + filled);
        return bytes;
    }

    // Every entry that the tree reaches from the root, once; and each stream's chain in its table.
    void walkDirectory(const std::vector<std::uint8_t>& directory, const Table& miniFat, std::uint32_t miniCutoff)
    {
        const std::size_t entries = directory.size() / kEntrySize;
        if (entries == 0 || directory[kTypeAt] != kRootType)
            throw Damaged{};
        const std::uint64_t miniSectors =
            follow(m_fat, le32(&directory[kStartAt]), m_sectors) * (m_sectorSize >> kMiniSectorShift);
        std::vector<bool> seen(entries);
        std::vector<std::uint32_t> pending{0};
        while (!pending.empty()) {
            const std::uint32_t id = pending.back();
            pending.pop_back();
            if (id == kNoStream)
                continue;
            if (id >= entries || seen[id])
                throw Damaged{};
            seen[id] = true;
            const std::uint8_t* entry = &directory[std::size_t(id) * kEntrySize];
            if (entry[kTypeAt] == kStreamType && le32(entry + kSizeAt) != 0) {
                if (le32(entry + kSizeAt) < miniCutoff)
                    follow(miniFat, le32(entry + kStartAt), miniSectors);
                else
                    follow(m_fat, le32(entry + kStartAt), m_sectors);
            }
            for (const std::size_t link : {kLeftAt, kRightAt, kChildAt}) {
                if (id != 0 || link == kChildAt)
                    pending.push_back(le32(entry + link));
            }
        }
    }

    const ReadAt m_read;
    const std::uint64_t m_size;
    std::uint32_t m_sectorSize = 0;
    std::uint64_t m_sectors = 0;
    Table m_fat;
};

} // namespace

HRESULT CheckCompoundFile(ILockBytes* bytes)
{
    STATSTG status{};
    if (!bytes || FAILED(bytes->Stat(&status, STATFLAG_NONAME)))
        return S_FALSE;
    return Walk(
               [bytes](std::uint64_t offset, void* target, std::uint32_t length) {
                   ULARGE_INTEGER at{};
                   at.QuadPart = offset;
                   ULONG got = 0;
                   return SUCCEEDED(bytes->ReadAt(at, target, length, &got)) && got == length;
               },
               status.cbSize.QuadPart)
        .run();
}

HRESULT CheckCompoundFile(const wchar_t* path)
{
    const UniqueHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size))
        return S_FALSE;
    return Walk(
               [&file](std::uint64_t offset, void* target, std::uint32_t length) {
                   OVERLAPPED at{};
                   at.Offset = static_cast<DWORD>(offset);
                   at.OffsetHigh = static_cast<DWORD>(offset >> 32);
                   DWORD got = 0;
                   return ReadFile(file.get(), target, length, &got, &at) && got == length;
               },
               static_cast<std::uint64_t>(size.QuadPart))
        .run();
}

} // namespace afx
