// The implode compressor over a stand-in library (tests/doubles/implode): finding and loading it once, the callbacks'
// buffering, failures of the library and of the files, and whose work buffers a thread uses.
#include "memory_file.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"
#include "support/registry.h"
#include "support/ui.h"

#include <kxlib/kxcompressor.h>
#include <kxlib/kxthreadstate.h>

#include <random>
#include <thread>

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;

namespace {

using kxtest::MemFile;

Bytes randomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (BYTE& b : bytes)
        b = static_cast<BYTE>(random() % 7);
    return bytes;
}

/// A memory file whose writes, or reads, fail after a number of bytes.
struct FailingFile : MemFile
{
    using MemFile::MemFile;
    KXReturn write(const void* data, unsigned long count) override
    {
        if (writeLimit < count)
            return FEDiskFull;
        writeLimit -= count;
        return MemFile::write(data, count);
    }
    KXReturn read(void* buffer, unsigned long count, unsigned long& bytesRead) override
    {
        bytesRead = 0;
        if (readsBeforeFailure-- == 0)
            return FEHardIO;
        return MemFile::read(buffer, count, bytesRead);
    }
    unsigned long writeLimit = 0xFFFFFFFF;
    int readsBeforeFailure = -1;
};

class CountingSink : public KXStatusSink
{
public:
    void showPercentage(unsigned long done, unsigned long total, unsigned long records, short) override
    {
        EXPECT_LE(done, total);
        EXPECT_EQ(records, 9u);
        ++calls;
    }
    int calls = 0;
};

/// The double, loaded by the test too, so that its controls are at hand; the library finds it through the product's
/// common files.
class ImplodeDouble : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::setCommonFiles(kxtest::binaryPath(L"doubles\\"));
        m_double = LoadLibraryW(kxtest::binaryPath(L"doubles\\implode.dll"));
        ASSERT_NE(m_double, nullptr);
        fail = bind<void (*)(int)>("ImplodeDoubleFail");
        calls = bind<int (*)()>("ImplodeDoubleCalls");
        lastWorkBuffer = bind<void* (*)()>("ImplodeDoubleLastWorkBuffer");
    }
    void TearDown() override
    {
        fail(0);
        FreeLibrary(m_double);
    }

    template <class Function>
    Function bind(const char* name)
    {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(m_double, name)));
    }

    kxtest::IsolatedRegistry m_registry;
    HMODULE m_double = nullptr;
    void (*fail)(int) = nullptr;
    int (*calls)() = nullptr;
    void* (*lastWorkBuffer)() = nullptr;
};

TEST_F(ImplodeDouble, CompressesAndExpandsThroughTheLibrary)
{
    EXPECT_EQ(explode(nullptr, nullptr, nullptr, nullptr), -1); // not loaded yet
    for (const size_t size : {size_t{0}, size_t{1}, size_t{65280}, size_t{300001}}) {
        const Bytes input = randomBytes(size, static_cast<unsigned>(size));
        MemFile in(input);
        MemFile packed;
        CountingSink sink;
        KXCompressor compressor(nullptr, nullptr, &sink, 9);
        const DWORD began = GetTickCount();
        ASSERT_TRUE(compressor.compress(&in, &packed)) << size;
        EXPECT_LE(sink.calls, size == 0 ? 0 : 1 + static_cast<int>((GetTickCount() - began) / 500));
        EXPECT_GE(sink.calls, size == 0 ? 0 : 1); // the first report comes at once
        EXPECT_EQ(packed.getLength(), size + 6);
        EXPECT_EQ(compressor.getCurrentInFilePos(), size);
        EXPECT_EQ(compressor.getSavedInFileLength(), size);

        MemFile expanded(hex("AB"));
        ASSERT_OK(packed.seekToBegin());
        ASSERT_TRUE(compressor.uncompress(&packed, &expanded, TRUE, 1000)) << size;
        Bytes expected = hex("AB");
        expected.insert(expected.end(), input.begin(), input.end());
        EXPECT_EQ(expanded.content(), expected) << size; // appended, and cut to the data
    }
    EXPECT_TRUE(ImplodeDLL::unloadImplodeDLL());
}

TEST_F(ImplodeDouble, ReportsFailuresOfTheLibraryAndTheFiles)
{
    const Bytes input = randomBytes(200000, 1);
    MemFile in(input);
    MemFile packed;
    KXCompressor compressor;
    MemFile refused;
    fail(1);
    EXPECT_FALSE(compressor.compress(&in, &refused));
    fail(0);
    ASSERT_OK(in.seekToBegin());
    ASSERT_TRUE(compressor.compress(&in, &packed));
    const Bytes stream = packed.content();

    // A full disk while compressing, and while expanding.
    FailingFile full;
    full.writeLimit = 70000;
    ASSERT_OK(in.seekToBegin());
    EXPECT_FALSE(compressor.compress(&in, &full));
    MemFile source(stream);
    FailingFile fullToo;
    fullToo.writeLimit = 100000;
    EXPECT_FALSE(compressor.uncompress(&source, &fullToo, FALSE, 0));

    // A read error is no end of the input.
    FailingFile broken(input);
    broken.readsBeforeFailure = 1;
    MemFile packedShort;
    EXPECT_FALSE(compressor.compress(&broken, &packedShort));

    // Damaged data, and a library that fails.
    Bytes cut(stream.begin(), stream.end() - 1);
    MemFile cutSource(cut);
    MemFile out;
    EXPECT_FALSE(compressor.uncompress(&cutSource, &out, TRUE, 0));
    fail(2);
    MemFile again(stream);
    EXPECT_FALSE(compressor.uncompress(&again, &out, TRUE, 0));
}

// Input left in the buffer by one expansion is not taken for the start of another file's.
TEST_F(ImplodeDouble, LoadsAgainAfterTheLoadingModuleExits)
{
    const Bytes input = randomBytes(3000, 4);
    {
        // Another module loads the library first, so it is listed there, and its ExitInstance deletes it.
        const kxtest::FreshModuleState state;
        kxtest::HostModule other;
        MemFile in(input);
        MemFile packed;
        KXCompressor compressor;
        ASSERT_TRUE(compressor.compress(&in, &packed));
        ASSERT_NE(ImplodeDLL::explodeEntry(), nullptr);
        other.ExitInstance();
    }
    // The process's object and its entry points went with it; the next use finds and loads the library again.
    EXPECT_EQ(ImplodeDLL::explodeEntry(), nullptr);
    EXPECT_EQ(explode(nullptr, nullptr, nullptr, nullptr), -1);
    MemFile in(input);
    MemFile packed;
    MemFile expanded;
    KXCompressor compressor;
    ASSERT_TRUE(compressor.compress(&in, &packed));
    ASSERT_OK(packed.seekToBegin());
    ASSERT_TRUE(compressor.uncompress(&packed, &expanded, FALSE, 0));
    EXPECT_EQ(expanded.content(), input);
    EXPECT_TRUE(ImplodeDLL::unloadImplodeDLL());
    EXPECT_EQ(ImplodeDLL::explodeEntry(), nullptr);
}

TEST_F(ImplodeDouble, ForgetsLeftoversWhenTheInputChanges)
{
    const Bytes first = randomBytes(5000, 2);
    const Bytes second = randomBytes(7000, 3);
    Bytes both;
    for (const Bytes* input : {&first, &second}) {
        MemFile in(*input);
        MemFile packed;
        KXCompressor compressor;
        ASSERT_TRUE(compressor.compress(&in, &packed));
        const Bytes stream = packed.content();
        both.insert(both.end(), stream.begin(), stream.end());
    }
    // Two streams in one file: explode stops after the first, and the rest of the buffer is the second's.
    KXCompressor compressor;
    MemFile joined(both);
    MemFile out1;
    ASSERT_TRUE(compressor.uncompress(&joined, &out1, FALSE, 0));
    EXPECT_EQ(out1.content(), first);
    MemFile out2;
    ASSERT_TRUE(compressor.uncompress(nullptr, &out2, FALSE, 0)); // the same input goes on
    EXPECT_EQ(out2.content(), second);

    // Stopped after the first stream again, and then given another file: that file's data comes first.
    MemFile joinedAgain(both);
    MemFile out3;
    ASSERT_TRUE(compressor.uncompress(&joinedAgain, &out3, FALSE, 0));
    MemFile onlyFirst(Bytes(both.begin(), both.begin() + static_cast<std::ptrdiff_t>(first.size() + 6)));
    MemFile out4;
    ASSERT_TRUE(compressor.uncompress(&onlyFirst, &out4, FALSE, 0));
    EXPECT_EQ(out4.content(), first);
}

TEST_F(ImplodeDouble, GivesEachThreadItsOwnBuffersInThreadSafeMode)
{
    const Bytes input = randomBytes(1000, 4);
    const auto compressOnce = [&] {
        MemFile in(input);
        MemFile packed;
        KXCompressor compressor;
        EXPECT_TRUE(compressor.compress(&in, &packed));
        return lastWorkBuffer();
    };
    const auto onThread = [&](bool withState) {
        void* buffer = nullptr;
        std::thread([&] {
            if (withState)
                kxtest::host().initThreadState();
            buffer = compressOnce();
            if (withState)
                kxtest::host().uninitThreadState();
        }).join();
        return buffer;
    };
    void* moduleBuffer = compressOnce();
    ASSERT_NE(moduleBuffer, nullptr);
    EXPECT_EQ(onThread(false), moduleBuffer); // one group for the module

    kxtest::host().setThreadSafeMode(TRUE);
    EXPECT_TRUE(kxtest::host().initThreadState());
    void* mine = compressOnce();
    EXPECT_NE(mine, moduleBuffer);
    EXPECT_EQ(KxGetThreadState()->getCompressorBufferGroup()->implodeBuffer(), mine);
    void* theirs = onThread(true);
    EXPECT_NE(theirs, nullptr);
    EXPECT_NE(theirs, mine);

    // A thread without a state has no buffers, and no compressor.
    std::thread([&] {
        MemFile in(input);
        MemFile packed;
        KXCompressor compressor;
        EXPECT_FALSE(compressor.compress(&in, &packed));
    }).join();
    kxtest::host().uninitThreadState();
    kxtest::host().setThreadSafeMode(FALSE);
}

TEST(ImplodeLibrary, FailsQuietlyWhenMissingAndAlertsOnceWhenBroken)
{
    const kxtest::IsolatedRegistry registry;
    const kxtest::TempFolder folder;
    kxtest::setCommonFiles(folder.path());
    MemFile in(randomBytes(100, 5));
    MemFile out;
    KXCompressor compressor;
    {
        const kxtest::ModalAnswers none;
        kxtest::host().SetSilent(FALSE);
        EXPECT_FALSE(compressor.compress(&in, &out));
        EXPECT_FALSE(compressor.uncompress(&in, &out, FALSE, 0));
    }
    // Found now, but no DLL: announced once, and not tried again.
    kxtest::writeFile(folder / L"implode.dll", "not a library");
    // The missing library was not remembered, so it is searched for again.
    {
        const kxtest::ModalAnswers answers({kxtest::press(IDOK)});
        EXPECT_FALSE(compressor.compress(&in, &out));
        EXPECT_FALSE(compressor.compress(&in, &out));
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_NE(answers.seen()[0].text.Find(L"implode.dll"), -1);
    }
    kxtest::host().SetSilent(TRUE);
}

} // namespace
