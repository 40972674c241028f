// Every reader of outside bytes reads its valid inputs, a short seeded run of changed ones, and every input that the
// mutation loop once found failing (kept in findings/<reader>/), without a crash, a hang or a damaged heap.
#include "fuzz/driver/mutator.h"
#include "fuzz/readers.h"

#include "document/doc_fixture.h"
#include "support/host.h"

#include <kxlib/kximage.h>

#include <psapi.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

namespace kxfuzz {
namespace {

class Readers : public testing::TestWithParam<Reader>
{
protected:
    void SetUp() override { kxtest::host(); }
};

/// The kept findings of the reader, in name order.
std::vector<CString> findingsOf(const Reader& reader)
{
    const std::filesystem::path folder(
        static_cast<const wchar_t*>(kxtest::sourcePath(CString(L"fuzz\\findings\\") + CString(reader.name))));
    std::vector<CString> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        paths.emplace_back(entry.path().c_str());
    std::sort(paths.begin(), paths.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return paths;
}

TEST_P(Readers, ReadTheirSeedsAndKeptFindings)
{
    const Reader& reader = GetParam();
    const std::vector<Bytes> seeds = reader.seeds();
    ASSERT_FALSE(seeds.empty());
    for (const Bytes& seed : seeds) {
        EXPECT_FALSE(seed.empty());
        reader.read(seed);
    }
    for (const CString& finding : findingsOf(reader)) {
        SCOPED_TRACE(static_cast<const wchar_t*>(finding));
        reader.read(kxtest::readFile(finding));
    }
}

TEST_P(Readers, SurviveAShortSeededRunOfChanges)
{
    // The same inputs each time, as many of them as a slow reader gets through in its share of the time limit.
    constexpr int kInputs = 150;
    constexpr ULONGLONG kShareMs = 20000;
    const Reader& reader = GetParam();
    const std::vector<Bytes> seeds = reader.seeds();
    Mutator mutator(20261229, seeds);
    const ULONGLONG started = GetTickCount64();
    for (int input = 0; input < kInputs && GetTickCount64() - started < kShareMs; ++input)
        reader.read(mutator.next());
}

// A damaged metafile may put its frame's edges further apart than an int holds; the size is then the largest.
TEST(Findings, AMetafileFrameWiderThanAnIntHasTheLargestWidth)
{
    kxtest::host();
    const Bytes bytes = kxtest::readFile(kxtest::sourcePath(L"fuzz\\findings\\image\\frame-wider-than-an-int.emf"));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    KXLib300::KXImage* image = KXLib300::KXImage::CreateImage(block);
    ASSERT_NE(image, nullptr);
    image->usingImage();
    KXLib300::TwipSize size;
    EXPECT_TRUE(image->getSize(size));
    EXPECT_EQ(size.cx, std::numeric_limits<int>::max());
    EXPECT_EQ(size.cy, 57) << "a hundred hundredths of a millimetre";
    image->notUsingImage();
    GlobalFree(block);
}

// A text chunk of a 213-byte file that claims a gigabyte once made the decoder take and zero a gigabyte before
// finding the file too short; such chunks are skipped unread, at no cost beyond the file's own size.
TEST(Findings, AChunkThatClaimsAGigabyteTakesNoMemoryForIt)
{
    kxtest::host();
    const Bytes bytes =
        kxtest::readFile(kxtest::sourcePath(L"fuzz\\findings\\image\\text-chunk-claims-a-gigabyte.png"));
    auto peak = [] {
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof memory;
        GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
        return std::max(memory.PeakWorkingSetSize, memory.PeakPagefileUsage);
    };
    const SIZE_T before = peak();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    EXPECT_EQ(KXLib300::KXImage::CreateImage(block), nullptr) << "the file ends inside the chunk";
    GlobalFree(block);
    constexpr SIZE_T kSlack = 64 << 20;
    EXPECT_LT(peak(), before + kSlack);
}

// A compound file whose stream's sector chain comes back to its start is refused as damaged, not followed for ever.
TEST(Findings, ADocumentWhoseSectorChainLoopsFailsToOpen)
{
    kxtest::host();
    EXPECT_EQ(doctest::openDocument(kxtest::sourcePath(L"fuzz\\findings\\document\\sector-chain-loops.kxd")), nullptr);
}

/// GoogleTest takes letters, digits and underscores.
std::string nameOf(const testing::TestParamInfo<Reader>& info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(, Readers, testing::ValuesIn(readers().begin(), readers().end()), nameOf);

} // namespace
} // namespace kxfuzz
