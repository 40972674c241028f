// The rich-edit control: creation, formats and the zoom ratio it sends.
#include "support/assertions.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxricheditctrl.h>

#include <utility>
#include <vector>

namespace {

constexpr UINT kRichId = 1801;

/// Records the zoom requests: Wine's control answers some of these messages without acting on them.
class SpiedRichEdit : public KXRichEditCtrl
{
public:
    std::vector<std::pair<WPARAM, LPARAM>> zooms;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == EM_SETZOOM)
            zooms.emplace_back(wParam, lParam);
        return KXRichEditCtrl::WindowProc(message, wParam, lParam);
    }
};

struct Rich : ::testing::Test
{
    void SetUp() override { kxtest::host(); }
    kxtest::TestWindow window{320, 160};
};

TEST_F(Rich, EachCreateMakesAChildRichEditOfTheWideClass)
{
    for (int round = 0; round < 2; ++round) {
        KXRichEditCtrl rich;
        ASSERT_TRUE(rich.create(&window, CRect(10, 10, 300, 140), WS_VISIBLE | WS_BORDER | ES_MULTILINE, kRichId));
        wchar_t className[32] = {};
        ::GetClassNameW(rich.m_hWnd, className, 32);
        EXPECT_STREQ(className, L"RichEdit20W");
        EXPECT_TRUE(rich.GetStyle() & WS_CHILD);
        EXPECT_TRUE(rich.GetExStyle() & WS_EX_NOPARENTNOTIFY);
        EXPECT_EQ(rich.GetDlgCtrlID(), static_cast<int>(kRichId));
    }
}

TEST_F(Rich, FormatsGoToTheSelectionAndTheParagraph)
{
    KXRichEditCtrl rich;
    ASSERT_TRUE(rich.create(&window, CRect(10, 10, 300, 140), WS_VISIBLE | WS_BORDER | ES_MULTILINE, kRichId));
    CHARFORMAT2W face{};
    face.cbSize = sizeof(face);
    face.dwMask = CFM_FACE | CFM_SIZE;
    face.yHeight = 240;
    wcscpy_s(face.szFaceName, L"Liberation Sans");
    EXPECT_TRUE(rich.setDefaultCharFormat(face));
    rich.SetWindowText(L"plain bold");
    rich.SetSel(6, 10);
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_BOLD;
    format.dwEffects = CFE_BOLD;
    EXPECT_TRUE(rich.setSelectionCharFormat(format));
    CHARFORMAT2W read{};
    EXPECT_TRUE(rich.getSelectionCharFormat(read) & CFM_BOLD);
    EXPECT_EQ(read.cbSize, sizeof(read));
    EXPECT_TRUE(read.dwEffects & CFE_BOLD);

    PARAFORMAT2 paragraph{};
    paragraph.cbSize = sizeof(paragraph);
    paragraph.dwMask = PFM_ALIGNMENT;
    paragraph.wAlignment = PFA_CENTER;
    EXPECT_TRUE(rich.setParaFormat(paragraph));
    PARAFORMAT2 readParagraph{};
    rich.getParaFormat(readParagraph);
    EXPECT_EQ(readParagraph.cbSize, sizeof(readParagraph));
    EXPECT_EQ(readParagraph.wAlignment, PFA_CENTER);

    const kxtest::Picture picture(window.m_hWnd);
    picture.save(L"rich_formats");
}

TEST_F(Rich, TheZoomIsSentAsARatioWhoseLargerSideIs64)
{
    SpiedRichEdit rich;
    ASSERT_TRUE(rich.create(&window, CRect(10, 10, 300, 140), WS_VISIBLE | ES_MULTILINE, kRichId));
    const struct
    {
        WORD numerator, denominator;
        WPARAM top;
        LPARAM bottom;
    } cases[] = {{150, 100, 64, 42}, {50, 100, 32, 64}, {100, 100, 64, 64}, {1, 100, 0, 64}, {400, 25, 64, 4}};
    for (const auto& c : cases)
        rich.setZoom(c.numerator, c.denominator);
    ASSERT_EQ(rich.zooms.size(), std::size(cases));
    for (size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(rich.zooms[index].first, cases[index].top) << index;
        EXPECT_EQ(rich.zooms[index].second, cases[index].bottom) << index;
    }

    // Nothing over nothing is reported and sends nothing.
    kxtest::AssertionLog log;
    EXPECT_FALSE(rich.setZoom(0, 0));
    EXPECT_EQ(rich.zooms.size(), std::size(cases));
    EXPECT_EQ(log.failures().size(), 1u);
}

} // namespace
