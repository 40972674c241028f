// The buffered text file that the event logger writes through.
#include "support/files.h"
#include "support/host.h"

#include <kxframe/file.h>

namespace {

using kxtest::TempFolder;

TEST(EventLogStdioFile, WritingWithoutCreateNeitherCreatesNorTruncates)
{
    const TempFolder folder;
    CStdioFile file;
    EXPECT_FALSE(file.Open(folder / L"missing.txt", CFile::modeWrite));
    EXPECT_FALSE(kxtest::exists(folder / L"missing.txt"));

    kxtest::writeFile(folder / L"kept.txt", std::string_view("kept\r\n"));
    ASSERT_TRUE(file.Open(folder / L"kept.txt", CFile::modeWrite));
    file.SeekToEnd();
    file.WriteString(L"more\n");
    file.Close();
    EXPECT_EQ(kxtest::readText(folder / L"kept.txt"), "kept\r\nmore\r\n");
}

TEST(EventLogStdioFile, NarrowsTextToTheANSIPageWithCRLFAndCountsWhatItHolds)
{
    ASSERT_EQ(GetACP(), 1252U) << "the expected bytes are those of the Western page";
    const TempFolder folder;
    CStdioFile file(folder / L"text.txt", CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite);
    file.WriteString(L"Grüße\nzwei\n");
    EXPECT_EQ(file.GetLength(), 13U) << "the buffer counts before it is written";
    EXPECT_EQ(file.GetPosition(), 13U);
    EXPECT_TRUE(kxtest::readText(folder / L"text.txt").empty());
    file.Flush();
    EXPECT_EQ(kxtest::readText(folder / L"text.txt"), "Gr\xFC\xDF"
                                                      "e\r\nzwei\r\n");
    file.WriteString(nullptr);
    file.WriteString(L"x");
    EXPECT_EQ(file.GetLength(), 14U);
}

TEST(EventLogStdioFile, WritesWideTextAsItStandsInBinaryForm)
{
    const TempFolder folder;
    {
        CStdioFile file(folder / L"wide.bin", CFile::modeCreate | CFile::modeWrite | CStdioFile::typeBinary);
        file.WriteString(L"a\n");
    }
    EXPECT_EQ(kxtest::readFile(folder / L"wide.bin"), kxtest::hex("61000a00"));
}

} // namespace
