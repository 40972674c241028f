// The scroll view as an OLE container: insert object, paste special and an object active in place.
#include "doc_fixture.h"
#include "ole_server_double.h"
#include "oleui_standin.h"
#include "scroll_fixture.h"

#include <kxframe/data_source.h>
#include <kxframe/dc.h>
#include <kxframe/menu.h>
#include <kxframe/toolbar.h>

#include <thread>

using namespace KXLib300;
using doctest::OleServer;
using doctest::OleUIStandIn;
using doctest::TestDoc;

namespace {

constexpr COLORREF kOrange = RGB(0xF0, 0x90, 0x10);

/// A packed DIB of 4 by 4 pixels in one colour.
HGLOBAL solidDib(COLORREF colour)
{
    // Four 32-bit pixels make a 16-byte row, already a multiple of four, so the rows need no
    // padding: 40 bytes of header and 64 of pixels.
    const size_t size = sizeof(BITMAPINFOHEADER) + 16 * 4;
    // Clipboard transfer takes movable blocks, so the address is good only between the lock and
    // the unlock. Whoever receives the handle takes over the block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // A 32-bit BI_RGB bitmap has no colour table, so the pixels follow the header directly.
    auto* pixels = reinterpret_cast<DWORD*>(header + 1);
    // A COLORREF keeps red in its low byte, a DIB pixel keeps blue there, so the channels change
    // places: kOrange is 0x001090F0 as a COLORREF and 0x00F09010 as a pixel.
    for (int i = 0; i < 16; ++i)
        pixels[i] = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    GlobalUnlock(block);
    return block;
}

/// The texts of a menu's items, one a line.
CString menuTexts(HMENU menu)
{
    CString texts;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // Emptied for each item, so that one without text, such as a separator, gives a blank line
        // and not the text before it. Longer texts are cut to 63 characters.
        wchar_t text[64] = L"";
        ::GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
        texts += text;
        texts += L"\n";
    }
    return texts;
}

/// The index of the dialog's entry for `format`; -1 when it offers none.
int entryOf(const OLEUIPASTESPECIALW& dialog, CLIPFORMAT format)
{
    for (int i = 0; i < dialog.cPasteEntries; ++i)
        if (dialog.arrPasteEntries[i].fmtetc.cfFormat == format)
            return i;
    return -1;
}

// Gives each test a new document, shown by a view in a child of a new main frame. The two doubles
// are members, so they stand before SetUp runs and are still there when TearDown closes the
// document.
class OleContainer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        document = doctest::newDocument();
        main = kxtest::makeMainFrame();
        ASSERT_TRUE(main);
        view = kxtest::viewOf(kxtest::makeChild(*main, document));
        ASSERT_TRUE(view);
    }
    void TearDown() override
    {
        // The frame goes before the document that its child's view shows.
        kxtest::closeMainFrame(main);
        doctest::closeDocument(document);
    }

    /// Runs the insert-object command for a new object of the server double, with the log cleared first; the first
    /// item the view was given, else null.
    KXOleItem* insertDoubleObject()
    {
        // Plays the user who picks the double's class and presses OK. It captures nothing, so it
        // may stay in the script after this method has returned.
        dialogs.script.insertObject = [](OLEUIINSERTOBJECTW& dialog) {
            dialog.clsid = oleserver::kClassId;
            return OLEUI_OK;
        };
        // Cleared right before the command, so that the log holds what the command itself caused.
        server.clearLog();
        view->OnInsertObject();
        // `inserted` keeps growing during a test, so a second call would still return the item of
        // the first.
        return view->inserted.empty() ? nullptr : view->inserted.front();
    }

    OleServer server;
    OleUIStandIn dialogs;
    TestDoc* document = nullptr;
    kxtest::MainFrame* main = nullptr;
    kxtest::PageView* view = nullptr;
};

} // namespace

TEST_F(OleContainer, AnInsertedObjectIsShownInPlaceAndClosedByAClick)
{
    // Null when nothing was inserted, hence the fatal check of the size before the item is used.
    KXOleItem* item = insertDoubleObject();
    ASSERT_EQ(view->inserted.size(), 1u);
    EXPECT_EQ(item->GetType(), OT_EMBEDDED);
    // Verb -1 is OLEIVERB_SHOW. The frame has no menu here, so the object is told of 0 popups in
    // each group; the next test, with a menu, gets 1 0 1.
    EXPECT_EQ(server.log(), L"DoVerb -1\nInPlaceActivate\nUIActivate\nWindowContext 1 1 1\nInsertMenus 0 0 0\n"
                            L"BorderSpace refused\n");
    EXPECT_EQ(item->GetItemState(), activeUIState);
    EXPECT_EQ(view->getInPlaceActiveItem(), item);
    EXPECT_TRUE(item->GetInPlaceWindow());

    // Cancelling takes the item from activeUIState down to loadedState in one go, past
    // activeState, and its in-place window goes too.
    view->OnCancelEditCntr();
    EXPECT_EQ(view->getInPlaceActiveItem(), nullptr);
    EXPECT_EQ(item->GetItemState(), loadedState);
    EXPECT_EQ(item->GetInPlaceWindow(), nullptr);
}

TEST_F(OleContainer, AnObjectActiveInPlaceSharesTheFramesMenuAndPutsItsBarsAway)
{
    CToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(main));
    const HMENU menu = ::CreateMenu();
    const HMENU file = ::CreatePopupMenu();
    const HMENU windows = ::CreatePopupMenu();
    ::AppendMenuW(file, MF_STRING, ID_FILE_SAVE, L"&Save");
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(windows), L"&Window");
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), L"&Help");
    ::SetMenu(main->m_hWnd, menu);
    // Lays the toolbar out first, so that its being hidden later is a change the object brought
    // about.
    main->RecalcLayout();
    ASSERT_TRUE(toolbar.IsWindowVisible());
    ASSERT_TRUE(insertDoubleObject());
    // The frame's file and window popups stand around the object's own; its toolbar makes way for the object.
    EXPECT_EQ(server.log(), L"DoVerb -1\nInPlaceActivate\nUIActivate\nWindowContext 1 1 1\nInsertMenus 1 0 1\n"
                            L"BorderSpace refused\n");
    // While the object is active the frame carries another menu, put together for the two of them;
    // the frame's own menu has to survive it for the way back.
    const HMENU shared = ::GetMenu(main->m_hWnd);
    EXPECT_NE(shared, menu);
    // Help is missing because the frame lends one popup for the file group and one for the window
    // group, which is the 1 0 1 in the log. The object's popup stands between them.
    EXPECT_EQ(menuTexts(shared), L"&File\nObject edit\n&Window\n");
    // The popup is lent by handle, not copied, so for a while it belongs to two menus.
    EXPECT_EQ(::GetSubMenu(shared, 0), file);
    EXPECT_FALSE(toolbar.IsWindowVisible());
    // Lets the frame paint its changed menu and layout before the picture is taken.
    kxtest::pumpMessages();
    kxtest::Picture(main->m_hWnd).save(L"ole_in_place_menu");

    view->OnCancelEditCntr();
    EXPECT_EQ(::GetMenu(main->m_hWnd), menu);
    EXPECT_EQ(menuTexts(menu), L"&File\n&Window\n&Help\n");
    EXPECT_EQ(::GetSubMenu(menu, 0), file);
    // DestroyMenu also destroys the popups still attached. Had the shared menu been destroyed with
    // this one in it, the handle would be invalid and the count -1.
    EXPECT_EQ(::GetMenuItemCount(file), 1);
    EXPECT_TRUE(toolbar.IsWindowVisible());
    ::SetMenu(main->m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

TEST_F(OleContainer, AnInsideOutObjectIsHiddenWhenItsInterfaceGoes)
{
    dialogs.script.insertObject = [](OLEUIINSERTOBJECTW& dialog) {
        dialog.clsid = oleserver::kClassId;
        return OLEUI_OK;
    };
    // Set before the insert command, so that the object has the flag from the start.
    server.setMiscStatus(OLEMISC_INSIDEOUT);
    view->OnInsertObject();
    ASSERT_EQ(view->inserted.size(), 1u);
    KXOleItem* item = view->inserted.front();
    // Drops the entries of the insertion, which this test does not look at.
    server.clearLog();
    item->DeactivateUI();
    // Verb -3 is OLEIVERB_HIDE. The item steps down from activeUIState to activeState, one level,
    // where OnCancelEditCntr goes all the way to loadedState.
    EXPECT_EQ(server.log(), L"UIDeactivate\nDoVerb -3\n");
    EXPECT_EQ(item->GetItemState(), activeState);
}

TEST_F(OleContainer, AnObjectTheViewRefusesIsDeleted)
{
    dialogs.script.insertObject = [](OLEUIINSERTOBJECTW& dialog) {
        dialog.clsid = oleserver::kClassId;
        return OLEUI_OK;
    };
    view->acceptItems = FALSE;
    server.clearLog();
    view->OnInsertObject();
    // The view notes the item before it refuses it. The pointer left in `inserted` then refers to
    // a deleted item, so the test looks at the size alone.
    EXPECT_EQ(view->inserted.size(), 1u);
    EXPECT_EQ(document->GetItemCount(), 0);
    EXPECT_EQ(server.log().Find(L"DoVerb"), -1);
    // DestroyElement serves as the probe: "not found" shows that the storage made for the item
    // went with it. If the storage were there, the probe itself would remove it.
    EXPECT_EQ(document->GetRootStorage()->DestroyElement(L"Item 1"), STG_E_FILENOTFOUND);
}

TEST_F(OleContainer, PasteSpecialOffersPrivateFormatsFirstAndPastesThemItself)
{
    // Registered formats lie between 0xC000 and 0xFFFF, so the number fits an unsigned short.
    view->privateFormat.format = static_cast<unsigned short>(RegisterClipboardFormatW(L"Sketch shapes"));
    COleDataSource source;
    // The eight bytes are never filled or read; it is enough that the format is on offer.
    source.CacheGlobalData(static_cast<CLIPFORMAT>(view->privateFormat.format), GlobalAlloc(GMEM_MOVEABLE, 8));
    ASSERT_EQ(OleSetClipboard(source.GetDataObject()), S_OK);
    dialogs.script.pasteSpecial = [&](OLEUIPASTESPECIALW& dialog) {
        // Position 0 is what is tested: the view's own format stands ahead of the formats the
        // container adds.
        EXPECT_EQ(dialog.arrPasteEntries[0].fmtetc.cfFormat, view->privateFormat.format);
        dialog.nSelectedIndex = 0;
        return OLEUI_OK;
    };
    view->OnEditPasteSpecial();
    // The clipboard refers to the data object inside `source`, a local, so it has to let go before
    // the test returns.
    OleSetClipboard(nullptr);
    // The view was handed the format to paste by itself, and no OLE item came into being on the
    // way.
    EXPECT_EQ(view->pasted, std::vector<unsigned short>{view->privateFormat.format});
    EXPECT_TRUE(view->inserted.empty());
    EXPECT_EQ(document->GetItemCount(), 0);
}

TEST_F(OleContainer, PasteSpecialOfABitmapMakesAPictureItem)
{
    COleDataSource source;
    source.CacheGlobalData(CF_DIB, solidDib(kOrange));
    ASSERT_EQ(OleSetClipboard(source.GetDataObject()), S_OK);
    dialogs.script.pasteSpecial = [](OLEUIPASTESPECIALW& dialog) {
        // Looked up by format, as the place of the bitmap depends on which other entries are
        // offered.
        dialog.nSelectedIndex = entryOf(dialog, CF_DIB);
        return OLEUI_OK;
    };
    view->OnEditPasteSpecial();
    OleSetClipboard(nullptr);
    ASSERT_EQ(view->inserted.size(), 1u);
    KXOleItem* item = view->inserted.front();
    // A static item is a mere picture with no server behind it, so this test needs no verbs or
    // log.
    EXPECT_EQ(item->GetType(), OT_STATIC);
    kxtest::Picture picture(20, 20);
    const RECT rect{0, 0, 20, 20};
    EXPECT_TRUE(item->draw(&picture.dc(), &rect, DVASPECT_CONTENT));
    // The 4 by 4 bitmap is stretched to 20 by 20. Being of one colour, it gives the same centre
    // pixel whatever way the stretching blends.
    EXPECT_EQ(picture.pixel(10, 10), kOrange);
}

namespace {

/// A menu with one entry, as the object entry of an edit menu.
struct ObjectMenu
{
    ObjectMenu()
    {
        AppendMenuW(menu, MF_STRING, ID_OLE_VERB_FIRST, L"Object");
        AppendMenuW(parent, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), L"Edit");
        commandUI.m_nID = ID_OLE_VERB_FIRST;
        commandUI.m_pMenu = CMenu::FromHandle(menu);
        commandUI.m_pParentMenu = CMenu::FromHandle(parent);
    }
    // Destroying the parent destroys `menu` as well, since that was attached to it as a popup.
    ~ObjectMenu() { DestroyMenu(parent); }
    // Asked by position, because the entry may have become a popup without the command's id. For a
    // popup the high byte holds the item count, but MF_GRAYED lies in the low byte and can be
    // tested either way.
    bool enabled() const { return !(GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED); }

    HMENU menu = CreatePopupMenu();
    HMENU parent = CreateMenu();
    CCmdUI commandUI;
};

} // namespace

TEST_F(OleContainer, TheVerbMenuOffersTheSelectedObjectsVerbsAndConvert)
{
    IStorage* source = server.newObject(oleserver::embedded, kOrange);
    auto* embedded = new KXOleItem(document);
    ASSERT_TRUE(embedded->createFromIStorage(source));
    // Gives back the test's own reference; the item has made its object from the storage by now.
    source->Release();
    auto* picture = new KXOleItem(document);
    ASSERT_TRUE(picture->createFromDIB(solidDib(kOrange)));

    ObjectMenu noMenu;
    // Without a parent menu the handler leaves the command to others, which shows as
    // m_bContinueRouting. The handle in `parent` stays, so the destructor still cleans up.
    noMenu.commandUI.m_pParentMenu = nullptr;
    document->onUpdateObjectVerbMenu(view, &noMenu.commandUI);
    EXPECT_TRUE(noMenu.commandUI.m_bContinueRouting);

    // The embedded object has to come last: the checks after the loop read the verb menu of the
    // final round, and the verb command needs it to be still selected.
    for (const auto& [selected, offered] :
         {std::pair<CObject*, bool>{nullptr, false}, {picture, false}, {embedded, true}}) {
        view->selected = selected;
        ObjectMenu object;
        // Reset in each round, so that a null object means no verb menu was asked for in this one.
        dialogs.verbMenu = {};
        document->onUpdateObjectVerbMenu(view, &object.commandUI);
        EXPECT_EQ(object.enabled(), offered);
        EXPECT_EQ(dialogs.verbMenu.object, offered ? embedded->m_lpObject : nullptr);
    }
    // The document handles Convert To, so the menu offers it.
    EXPECT_TRUE(dialogs.verbMenu.convert);
    EXPECT_EQ(dialogs.verbMenu.convertId, static_cast<UINT>(ID_OLE_EDIT_CONVERT));
    EXPECT_EQ(dialogs.verbMenu.first, static_cast<UINT>(ID_OLE_VERB_FIRST));
    EXPECT_EQ(dialogs.verbMenu.last, static_cast<UINT>(ID_OLE_VERB_LAST));

    // A verb command runs that verb on the selected object.
    server.clearLog();
    // SendMessage returns after the command has run, so the log can be read at once. The distance
    // from ID_OLE_VERB_FIRST is the verb: + 1 gives verb 1.
    view->GetParentFrame()->SendMessage(WM_COMMAND, ID_OLE_VERB_FIRST + 1, 0);
    // "DoVerb 1" and its line end are 9 characters; what the activation logs after them does not
    // matter here.
    EXPECT_EQ(server.log().Left(9), L"DoVerb 1\n");
}

TEST_F(OleContainer, ConvertAsksAboutTheSelectedObjectOnly)
{
    IStorage* source = server.newObject(oleserver::embedded, kOrange);
    auto* item = new KXOleItem(document);
    ASSERT_TRUE(item->createFromIStorage(source));
    source->Release();
    CLSID asked = CLSID_NULL;
    dialogs.script.convert = [&](OLEUICONVERTW& dialog) {
        asked = dialog.clsid;
        // Cancelled, so that nothing is converted and the class the dialog was given is all there
        // is to check.
        return OLEUI_CANCEL;
    };
    // With nothing selected the command must not bring up a dialog.
    view->GetParentFrame()->SendMessage(WM_COMMAND, ID_OLE_EDIT_CONVERT, 0);
    EXPECT_TRUE(dialogs.calls.empty());
    view->selected = item;
    view->GetParentFrame()->SendMessage(WM_COMMAND, ID_OLE_EDIT_CONVERT, 0);
    EXPECT_EQ(dialogs.calls, std::vector<CString>{L"Convert"});
    EXPECT_EQ(asked, oleserver::kClassId);
}

TEST_F(OleContainer, AQuestionFromAnotherProgramAsksWhetherToDropAnObjectThatCannotUpdate)
{
    IStorage* source = server.newObject(oleserver::embedded, kOrange);
    ASSERT_TRUE((new KXOleItem(document))->createFromIStorage(source));
    source->Release();
    // The question arrives as a message that another thread sends.
    struct Asked
    {
        TestDoc* document;
        // Neither TRUE nor FALSE, so it can stand for "not answered yet".
        BOOL answer = -1;
    } asked{document};
    kxtest::TestWindow window;
    // The state is stored before the procedure is replaced, since the new procedure reads it on
    // WM_APP. A lambda turned into a plain function pointer cannot capture it.
    SetWindowLongPtrW(window.GetSafeHwnd(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&asked));
    SetWindowLongPtrW(window.GetSafeHwnd(), GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
                          if (message != WM_APP)
                              return DefWindowProcW(hwnd, message, wParam, lParam);
                          auto* state = reinterpret_cast<Asked*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
                          state->answer = state->document->SaveModified();
                          return LRESULT(0);
                      }));
    const auto ask = [&] {
        asked.answer = -1;
        // SendMessageW blocks the sender until this thread has handled the message. Joining before
        // pumping would leave each thread waiting for the other.
        std::thread sender([&] { SendMessageW(window.GetSafeHwnd(), WM_APP, 0, 0); });
        // The window procedure runs on this thread, inside the pump, so `answer` is written and
        // read by one thread and needs no lock.
        EXPECT_TRUE(kxtest::pumpUntil([&] { return asked.answer != -1; }));
        sender.join();
        return asked.answer;
    };
    // An object that is not running has nothing to update: no question.
    server.force(oleserver::upToDate, OLE_E_NOTRUNNING, 1, 100);
    EXPECT_TRUE(ask());
    for (const auto& [press, answer] : {std::pair{IDCANCEL, FALSE}, std::pair{IDOK, TRUE}}) {
        server.force(oleserver::upToDate, OLE_E_CANT_BINDTOSOURCE, 1, 100);
        // Has to exist before the question is put, because the message box opens and is answered
        // inside ask().
        const kxtest::ModalAnswers answers({kxtest::press(press)});
        // Cancel makes SaveModified return FALSE, which keeps the document open; OK returns TRUE
        // and lets the object go without its update.
        EXPECT_EQ(ask(), answer);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_NE(answers.seen()[0].text.Find(L"cannot be updated"), -1);
    }
    // Outside such a message the document does not ask.
    EXPECT_TRUE(document->SaveModified());
}
