// The undo and redo drop-down under real pointer input: the top-N selection, the caption, and what a release means.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/ids/sheets.h>
#include <kxlib/kxundoredo.h>

namespace {

using KXLib300::KXStringArray;
using KXLib300::KXUndoRedoDlg;

constexpr UINT kUndo = 57643;
constexpr UINT kRedo = 57644;

KXStringArray descriptions(std::initializer_list<const wchar_t*> texts)
{
    KXStringArray array;
    for (const wchar_t* text : texts)
        array.add(text);
    return array;
}

const KXStringArray kFive =
    descriptions({L"Typing \"quarterly\"", L"Bold", L"Delete paragraph", L"Insert picture", L"Page setup"});

/// The drop-down that the running test shows.
CWnd* t_dialog = nullptr;

HWND dropDown()
{
    return t_dialog ? t_dialog->m_hWnd : nullptr;
}

HWND list()
{
    return GetDlgItem(dropDown(), IDC_UNDO_REDO_LIST);
}

/// The middle of an entry, in the list's client coordinates.
CPoint entry(int index)
{
    CRect item;
    SendMessageW(list(), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    return item.CenterPoint();
}

int selected()
{
    return static_cast<int>(SendMessageW(list(), LB_GETSELCOUNT, 0, 0));
}

CString caption()
{
    return afx::windowText(GetDlgItem(dropDown(), IDCANCEL));
}

/// Moves the pointer to a point of the list and waits until the list has `count` entries selected and the button
/// shows the caption for them. Real input reaches the queue in its own time.
void moveAndWait(CPoint point, int count)
{
    kxtest::moveMouse(list(), point);
    EXPECT_TRUE(kxtest::pumpUntil([count] { return selected() == count; })) << "selected: " << selected();
    kxtest::pumpMessages(); // the notification that the list posts
}

/// Waits for the drop-down to show, then lets go of the opening click, which must not end it.
std::function<void()> releaseTheOpeningClick()
{
    return [] {
        ASSERT_TRUE(dropDown());
        // The modal loop shows the drop-down once it idles, which this script may come before.
        ShowWindow(dropDown(), SW_SHOWNORMAL);
        UpdateWindow(dropDown());
        EXPECT_EQ(GetCapture(), list());
        kxtest::releaseButton();
        kxtest::pumpMessages();
        EXPECT_TRUE(dropDown());
    };
}

TEST(UndoDropPointer, TheTopEntriesFollowThePointerAndTheReleaseChoosesThem)
{
    KXUndoRedoDlg dialog(CPoint(120, 90), kFive, kUndo);
    t_dialog = &dialog;
    std::vector<std::pair<int, CString>> seen;
    const auto moveTo = [&](int index) {
        return [&seen, index] {
            moveAndWait(entry(index), index + 1);
            seen.emplace_back(selected(), caption());
            EXPECT_EQ(GetCapture(), list());
        };
    };
    CRect placed;
    kxtest::IdleScript script({releaseTheOpeningClick(), [&] { GetWindowRect(dropDown(), &placed); }, moveTo(2),
                               moveTo(0), moveTo(4), [] { kxtest::Picture(dropDown()).save(L"undo-drop-five"); },
                               [] {
                                   kxtest::pressButton();
                                   kxtest::releaseButton();
                               }});
    kxtest::pressButton(); // the click that opens the drop-down
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(dialog.getSelectedItemCount(), 5);
    EXPECT_EQ(placed.TopLeft(), CPoint(120, 90));
    const std::vector<std::pair<int, CString>> expected{
        {3, L"Undo 3 actions"}, {1, L"Undo 1 action"}, {5, L"Undo 5 actions"}};
    EXPECT_EQ(seen, expected);
}

TEST(UndoDropPointer, AboveTheListNothingIsChosenAndTheReleaseCancels)
{
    KXUndoRedoDlg dialog(CPoint(120, 90), kFive, kRedo);
    t_dialog = &dialog;
    CString shown;
    int count = -1;
    kxtest::IdleScript script({releaseTheOpeningClick(), [] { moveAndWait(entry(0), 1); },
                               [&] {
                                   EXPECT_EQ(caption(), L"Redo 1 action");
                                   moveAndWait(CPoint(entry(0).x, -4), 0);
                                   count = selected();
                                   shown = caption();
                               },
                               [] {
                                   kxtest::pressButton();
                                   kxtest::releaseButton();
                               }});
    kxtest::pressButton();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(shown, L"Cancel");
}

TEST(UndoDropPointer, LeavingTheDialogChoosesNothing)
{
    KXUndoRedoDlg dialog(CPoint(120, 90), kFive, kUndo);
    t_dialog = &dialog;
    int count = -1;
    CString shown;
    kxtest::IdleScript script({releaseTheOpeningClick(), [] { moveAndWait(entry(2), 3); },
                               [&] {
                                   CRect area;
                                   GetClientRect(dropDown(), &area);
                                   moveAndWait(CPoint(area.right + 10, entry(2).y), 0);
                                   count = selected();
                                   shown = caption();
                               },
                               [] {
                                   kxtest::pressButton();
                                   kxtest::releaseButton();
                               }});
    kxtest::pressButton();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(shown, L"Cancel");
}

TEST(UndoDropPointer, AnEmptyListOrAnotherCommandEndsWithoutACaptionForTheAction)
{
    const struct
    {
        KXStringArray entries;
        UINT command;
        int pointAt;
        INT_PTR result;
        std::vector<CString> captions;
    } cases[] = {
        {KXStringArray(), kUndo, -1, IDCANCEL, {L"Cancel"}},
        {kFive, 57600, 2, IDOK, {L"Cancel", L""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        KXUndoRedoDlg dialog(CPoint(120, 90), c.entries, c.command);
        t_dialog = &dialog;
        // Away from where the drop-down opens, so that it starts with nothing chosen.
        kxtest::moveMouse(GetDesktopWindow(), CPoint(5, 5));
        ASSERT_TRUE(kxtest::pumpUntil([] {
            POINT at{};
            return GetCursorPos(&at) && at.x == 5 && at.y == 5;
        }));
        std::vector<CString> captions;
        kxtest::IdleScript script({releaseTheOpeningClick(), [&] { captions.push_back(caption()); },
                                   [&] {
                                       if (c.pointAt < 0)
                                           return;
                                       moveAndWait(entry(c.pointAt), c.pointAt + 1);
                                       captions.push_back(caption());
                                   },
                                   [] {
                                       kxtest::pressButton();
                                       kxtest::releaseButton();
                                   }});
        kxtest::pressButton();
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(captions, c.captions);
    }
}

TEST(UndoDropSize, TheListFitsTheEarliestOfTheLongestEntries)
{
    // Equally long by count, but not by width: the earlier one sets the width.
    const CString wide(L'W', 40);
    const CString narrow(L'i', 40);
    int widths[2] = {};
    for (const int order : {0, 1}) {
        KXUndoRedoDlg dialog(CPoint(50, 50), order == 0 ? descriptions({wide, narrow}) : descriptions({narrow, wide}),
                             kUndo);
        t_dialog = &dialog;
        kxtest::IdleScript script({releaseTheOpeningClick(), [&] {
                                       CRect client;
                                       GetClientRect(list(), &client);
                                       CRect outer;
                                       GetWindowRect(list(), &outer);
                                       widths[order] = outer.Width();
                                       PostMessageW(dropDown(), WM_CANCELMODE, 0, 0);
                                   }});
        kxtest::pressButton();
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_GT(widths[0], widths[1]);
}

} // namespace
