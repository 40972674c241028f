// The tour of the sample's windows.
#include "sketchpad_tour.h"

#include "gallery.h"
#include "main_frame.h"
#include "resource.h"
#include "sketch_automation.h"
#include "sketch_view.h"

#include <kxlib/ids/dialogs.h>
#include <kxlib/kxdialog.h>

#include <kxframe/app.h>
#include <kxframe/doc_template.h>
#include <kxframe/scoped.h>
#include <kxframe/view.h>

#include <commctrl.h>
#include <dlgs.h>
#include <winspool.h>

#include <string_view>

namespace {

// Written by saveAndReopen(); previewTourSketch() later looks it up by this exact text in the file
// dialog's list, and pictureGallery() previews it.
constexpr wchar_t kTourSketch[] = L"tour sketch.kxd";
constexpr wchar_t kPrintedPage[] = L"printed-page.ps";
/// The picture the tour puts on the page: a small bar chart, one bar for each box.
constexpr wchar_t kTourPicture[] = L"tour picture.bmp";
/// How long the tour waits for what happens outside its own thread: the spooler, the process without styles.
constexpr DWORD kPrintTimeLimit = 30000;
// In milliseconds. runPicturesProcess() ends the process it started when this runs out.
constexpr DWORD kGalleryTimeLimit = 120000;
constexpr int kFrameWidth = 900;
/// The large dialog font, in points.
constexpr int kLargeFontSize = 11;
constexpr int kFrameHeight = 640;
/// How much the tour widens and heightens the settings sheet.
constexpr SIZE kSheetGrowth{160, 60};

constexpr wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";
constexpr wchar_t kThemeActive[] = L"ThemeActive";

/// The tour's printer: the system's PostScript driver on an A4 page at 300 dots to the inch, printing into the
/// file that its port names.
constexpr wchar_t kProofPrinter[] = L"Sketchpad Proof";
// The driver is registered under this name and the printer refers to it by the same name, so both
// structures in installProofPrinter() must use this constant.
constexpr wchar_t kProofDriver[] = L"Sketchpad Proof PostScript";
constexpr std::string_view kProofDescription = R"description(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "SKPROOF.PPD"
*Manufacturer: "Sketchpad"
*Product: "(Sketchpad Proof)"
*ModelName: "Sketchpad Proof PostScript"
*ShortNickName: "Sketchpad Proof PostScript"
*NickName: "Sketchpad Proof PostScript"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*TTRasterizer: Type42
*DefaultResolution: 300dpi
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: A4
*PageRegion A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4: "12 12 583 830"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
*DefaultFont: Helvetica
*Font Helvetica: Standard "(001.006S)" Standard ROM
)description";

/// Handles what waits in the queue, as the message loop would between two steps.
void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessageW has already taken WM_QUIT out of the queue, so it is posted again with its
        // exit code; otherwise the application's own message loop would never see it and would not
        // end.
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // A message that PreTranslateMessage has handled, such as an accelerator key, must not be
        // dispatched a second time.
        if (!AfxGetApp()->PreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

/// Pumps until `done` holds or `limit` milliseconds have passed; whether it holds.
bool pumpUntil(const std::function<bool()>& done, DWORD limit)
{
    const ULONGLONG end = GetTickCount64() + limit;
    // The condition is tested before the clock, so something that already holds succeeds at once,
    // and a limit of 0 still gets one test.
    while (!done()) {
        if (GetTickCount64() > end)
            return false;
        // With no handles to wait for, this returns when input arrives or after 20 ms at the
        // latest. The short period matters for conditions that send no message to this thread,
        // such as a file growing on disk.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        pumpMessages();
    }
    return true;
}

/// Runs the bars' update handlers, as the message loop does when it idles.
void updateBars(MainFrame& frame)
{
    // pumpMessages() never reaches an idle state, so buttons and panes keep their old look until
    // this runs. A step that reads a button's state or the text of a pane has to call it first.
    frame.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    frame.updateStatusBar();
}

void command(CWnd& target, UINT id)
{
    // Sent rather than posted, so the command has run when the call returns; the pump then handles
    // whatever the command itself left in the queue. A notification code and a control handle of 0
    // are what a menu choice sends.
    target.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    pumpMessages();
}

bool fileExists(const CString& path, ULONGLONG* size = nullptr)
{
    // `size` is written only when the file is found, so callers give it a starting value. A folder
    // counts as existing too.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return false;
    // The size comes in two 32-bit halves: a high part of 1 and a low part of 0 make 4294967296
    // bytes.
    if (size)
        *size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

/// Adds the tour's printer, printing into `output`, and makes it the default one.
CString installProofPrinter(const CString& folder, const CString& output)
{
    // The order is fixed: the driver needs the description file, the printer needs the driver, and
    // only an installed printer can become the default. The result is empty on success and
    // otherwise says which stage failed.
    const CString description = folder + L"proof.ppd";
    {
        // The block closes the file before the driver is added. It is opened without sharing, so
        // the spooler could not read it while this handle is open.
        const afx::UniqueHandle file(
            CreateFileW(description, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file || !WriteFile(file.get(), kProofDescription.data(), static_cast<DWORD>(kProofDescription.size()),
                                &written, nullptr))
            return L"the printer's description could not be written";
    }
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    CString driverFile = CString(system) + L"\\wineps.drv";
    // One system file serves as both the driver and its configuration part; the description
    // written above is the data file that tells it about the printer.
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<wchar_t*>(kProofDriver);
    driver.pDriverPath = driverFile.GetBuffer();
    driver.pDataFile = const_cast<wchar_t*>(description.GetString());
    driver.pConfigFile = driverFile.GetBuffer();
    // The flags make the spooler copy the files from the full paths given above instead of
    // expecting them in its own driver folder.
    const BOOL added =
        AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY);
    // The spooler keeps a copy of its own.
    DeleteFileW(description);
    if (!added)
        return CString::Formatted(L"the printer driver was refused with error %lu", GetLastError());
    PRINTER_INFO_2W printer{};
    printer.pPrinterName = const_cast<wchar_t*>(kProofPrinter);
    printer.pPortName = const_cast<wchar_t*>(output.GetString());
    printer.pDriverName = const_cast<wchar_t*>(kProofDriver);
    printer.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
    printer.pDatatype = const_cast<wchar_t*>(L"RAW");
    printer.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    // A new printer comes back as an open handle, which has to be closed. One that exists already
    // is accepted as it stands.
    if (HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer)))
        ClosePrinter(added);
    else if (GetLastError() != ERROR_PRINTER_ALREADY_EXISTS)
        return CString::Formatted(L"the printer was refused with error %lu", GetLastError());
    // print() names no printer when it sends its command, so the default one has to be this.
    return SetDefaultPrinterW(kProofPrinter) ? CString() : CString(L"the printer could not be made the default");
}

/// The current user's visual-styles switch, set for the processes started from now on and put back afterwards.
class ThemeSwitch
{
public:
    // Remembers the present value before overwriting it. If the key can't be opened, m_key stays
    // null, ready() is false and the destructor has nothing to undo.
    explicit ThemeSwitch(const wchar_t* value)
    {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kThemeKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &m_key,
                            nullptr) != ERROR_SUCCESS)
            return;
        DWORD size = sizeof m_previous;
        m_hadValue = RegQueryValueExW(m_key, kThemeActive, nullptr, nullptr, reinterpret_cast<BYTE*>(m_previous),
                                      &size) == ERROR_SUCCESS;
        set(value);
    }
    // A value that was there is written back; one that was not is deleted, so that the key is not
    // left with a setting it never had.
    ~ThemeSwitch()
    {
        if (!m_key)
            return;
        if (m_hadValue)
            set(m_previous);
        else
            RegDeleteValueW(m_key, kThemeActive);
        RegCloseKey(m_key);
    }
    // Two copies would each restore the value and close the same key.
    ThemeSwitch(const ThemeSwitch&) = delete;
    ThemeSwitch& operator=(const ThemeSwitch&) = delete;

    bool ready() const { return m_key != nullptr; }

private:
    void set(const wchar_t* value)
    {
        // The registry counts bytes and wants the terminating null included: "1" is two characters
        // of two bytes, so 4.
        RegSetValueExW(m_key, kThemeActive, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
    }

    HKEY m_key = nullptr;
    // Tells an absent value from a present one, which m_previous alone could not do; the
    // destructor chooses between deleting and restoring by it.
    bool m_hadValue = false;
    wchar_t m_previous[16] = {};
};

/// Runs this program again to take the pictures of `look`, and waits for it; empty when it went well.
CString runPicturesProcess(const CString& folder, const wchar_t* look)
{
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    // The folder ends in a backslash, which must not escape the closing quote.
    CString line = CString(L"\"") + program + L"\" " + kPicturesArgument + L" \"" + folder + L".\" " + look;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line it is given, so it gets the string's own
    // buffer and not a constant.
    if (!CreateProcessW(program, line.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return L"the process could not be started";
    // Both handles belong to the caller once the process has started; the wrappers close them on
    // each way out.
    const afx::UniqueHandle processHandle(process.hProcess);
    const afx::UniqueHandle thread(process.hThread);
    if (WaitForSingleObject(process.hProcess, kGalleryTimeLimit) != WAIT_OBJECT_0) {
        // A process left running could go on writing pictures into the folder while later steps
        // check it.
        TerminateProcess(process.hProcess, 1);
        return L"the process did not end in time";
    }
    // Starts as a failure, so that an exit code that can't be read does not pass for success.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    return code == 0 ? CString() : CString::Formatted(L"the process ended with %lu", code);
}

/// In the file dialog `window`: turns the summary preview on and selects the tour's sketch, as a user would.
void previewTourSketch(HWND window)
{
    // The click is sent to the dialog as its own check box or button would send it, before the
    // selection, so that the preview is on when the sketch is selected.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(ID_FILE_VIEW_SUMMARY, BN_CLICKED), 0);
    // lst2 is the control that holds the shell's view of the folder; the list view with the file
    // names is a child of it.
    const HWND shellView = GetDlgItem(window, lst2);
    const HWND list = FindWindowExW(shellView, nullptr, WC_LISTVIEWW, nullptr);
    LVFINDINFOW find{};
    find.flags = LVFI_STRING;
    find.psz = kTourSketch;
    // The search starts before the first item and compares the whole text, so the list must show
    // the name with its extension. The result is -1 when nothing matches, and then the selection
    // stays as it is.
    const auto item =
        static_cast<int>(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    if (item >= 0)
        ListView_SetItemState(list, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

/// The tour's state between its steps.
struct Walk
{
    // Held by reference, so the host has to outlive the steps, which run long after they were
    // added.
    TourHost& host;
    // Ends in a backslash: file names are appended to it directly.
    const CString folder;
    // Set together with `view` by open(), and replaced when saveAndReopen() closes the document.
    // Both are null until the first sketch is opened, which is what the steps test before they
    // run.
    SketchDocument* sketch = nullptr;
    SketchView* view = nullptr;

    // Takes the document a template has just opened and makes it the one the steps work on. The
    // active view must show that same document, or later commands would go to one sketch while the
    // checks read another.
    CString open(CDocument* document)
    {
        sketch = dynamic_cast<SketchDocument*>(document);
        view = host.frame.activeSketchView();
        if (!sketch || !view || view->sketch() != sketch)
            return L"no sketch window is active";
        view->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
        pumpMessages();
        return {};
    }

    CString drawSketch()
    {
        if (CString problem = open(host.sketches.OpenDocumentFile(nullptr)); !problem.IsEmpty())
            return problem;
        sketch->setDocumentTitle(L"Sales by region");
        // Each pass adds a box, which lands at the end of the list, and gives that last box its
        // text. The edit to "West" is therefore the last one made, and undoAndRedo() counts on
        // that.
        for (const wchar_t* region : {L"North", L"South", L"East", L"West"}) {
            command(*view, ID_EDIT_ADD_BOX);
            sketch->performCommand(new EditTextBox(sketch, sketch->boxes().size() - 1, region));
        }
        if (sketch->boxes().size() != 4 || sketch->boxes()[3].text != L"West")
            return L"the boxes were not added";
        // Box 1, "South", stays selected for the steps that follow: the arrow key in undoAndRedo()
        // has to move it.
        view->select(1);
        command(*view, ID_VIEW_ZOOM_IN);
        // The zoom pane is read just below and undoAndRedo() reads the toolbar's buttons, so both
        // have to be brought up to date here.
        updateBars(host.frame);
        if (view->zoomPercent() != 150)
            return CString::Formatted(L"zooming in from 100%% gave %u%%", view->zoomPercent());
        CStatusBar& status = host.frame.statusBarOfFrame();
        if (status.GetPaneText(status.CommandToIndex(ID_INDICATOR_ZOOM)) != L"150%")
            return L"the status bar does not show the zoom";
        // formatBar() saves under the same name later and so replaces this picture with one that
        // also shows the chart and the new font.
        if (!saveWindowPicture(host.frame, folder + L"main-window.bmp"))
            return L"its picture could not be saved";
        return {};
    }

    CString undoAndRedo()
    {
        // Asks the toolbar itself and not the undo stack, so this tests what the user would see.
        const auto enabled = [this](UINT id) {
            return host.frame.toolBar().SendMessage(TB_ISBUTTONENABLED, id, 0) != 0;
        };
        // Only edits have been made so far, so there is something to undo and nothing to redo.
        if (!enabled(ID_EDIT_UNDO) || enabled(ID_EDIT_REDO))
            return L"the toolbar's undo and redo buttons do not follow the stack";
        command(*view, ID_EDIT_UNDO);
        if (sketch->boxes()[3].text == L"West")
            return L"undo did not take the last edit back";
        command(*view, ID_EDIT_REDO);
        if (sketch->boxes()[3].text != L"West")
            return L"redo did not do it again";
        // The position is compared with itself before and after, since how far one key press moves
        // the box does not matter here, only that it goes right and that undo brings it back
        // exactly.
        const long x = sketch->boxes()[1].x;
        view->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        if (sketch->boxes()[1].x <= x)
            return L"the arrow key did not move the selected box";
        command(*view, ID_EDIT_UNDO);
        return sketch->boxes()[1].x == x ? CString() : CString(L"undo did not move the box back");
    }

    /// Typing a percentage into the zoom bar zooms the view once the combo loses the focus.
    CString zoomBar()
    {
        CWnd* combo = host.frame.zoomBar().GetDlgItem(ID_VIEW_ZOOM_COMBO);
        if (!combo || !combo->IsWindowEnabled())
            return L"the zoom bar has no combo it lets the user type in";
        // 200 comes first because the view is already at 150 after drawSketch(), where typing 150
        // would prove nothing. Ending on 150 leaves the zoom as the step found it.
        for (const unsigned short percent : {200, 150}) {
            // The combo must have the focus before it can lose it: moving the focus to the view is
            // what makes the typed text take effect.
            combo->SetFocus();
            combo->SetWindowText(CString::Formatted(L"%u", percent));
            view->SetFocus();
            pumpMessages();
            if (view->zoomPercent() != percent)
                return CString::Formatted(L"typing %u gave %u%%", percent, view->zoomPercent());
        }
        return {};
    }

    /// A picture from a file lies on the page as an OLE item, drawn where the sketch puts it.
    CString picture()
    {
        const CString path = folder + kTourPicture;
        constexpr int kWidth = 480, kHeight = 240;
        if (!saveChartPicture(kWidth, kHeight, path))
            return L"the picture's file could not be written";
        // The height on the page follows from the shape of the bitmap: 4320 * 240 / 480 is 2160,
        // so the chart is not distorted.
        const long width = 4320;
        const PagePicture place{nullptr, 3600, 1440, width, MulDiv(width, kHeight, kWidth)};
        if (const auto status = sketch->addPicture(path, place); status != KXLib300::KXRNoError)
            return CString::Formatted(L"the picture was refused with %lu", status);
        pumpMessages();
        // The item must be a static one, a plain picture with no server behind it. saveAndReopen()
        // expects to find exactly this one picture again.
        return sketch->pictures().size() == 1 && sketch->pictures()[0].item->GetType() == OT_STATIC
                   ? CString()
                   : CString(L"the sketch holds no static picture");
    }

    /// The format bar shows the selected box's font, and what is typed into it or pressed on it becomes that font.
    CString formatBar()
    {
        FormatBar& bar = host.frame.formatBar();
        // Selected anew, so that the step does not depend on what earlier ones left selected; the
        // bars are then updated to show that box.
        view->select(1);
        updateBars(host.frame);
        CString shown;
        bar.getFaceNameCombo()->GetTheText(shown);
        if (shown != view->selectedFont().face.c_str())
            return L"the face combo does not show the selected box's face";
        // Each combo shows the choice as its list would, and the view takes the focus back.
        const auto typeInto = [this](KXLib300::KXToolbarCombo& combo, const wchar_t* text) {
            combo.SetFocus();
            combo.SetTheText(text, TRUE);
            view->SetFocus();
            pumpMessages();
        };
        typeInto(*bar.getFaceNameCombo(), L"Liberation Serif");
        typeInto(*bar.getFontSizeCombo(), L"20");
        command(host.frame, ID_FORMAT_BOLD);
        // The bold button is read below, and it shows the new style only after its update handler
        // has run.
        updateBars(host.frame);
        const BoxFont& font = sketch->boxes()[1].font;
        // A point is 20 twips, so the 20 typed into the size combo has to arrive as 400.
        if (font.face != L"Liberation Serif" || font.twips != 400 || !font.bold)
            return CString::Formatted(L"the box has %s at %ld twips, %s bold", font.face.c_str(), font.twips,
                                      font.bold ? L"" : L"not");
        if (!bar.SendMessage(TB_ISBUTTONCHECKED, ID_FORMAT_BOLD, 0))
            return L"the bold button does not show the box's style";
        // Box 0 has had no font set, so it must still compare equal to a default one; this catches
        // a change applied to the whole sketch.
        if (sketch->boxes()[0].font != BoxFont{})
            return L"a box that was not selected changed its font";
        return saveWindowPicture(host.frame, folder + L"main-window.bmp") ? CString()
                                                                          : CString(L"its picture could not be saved");
    }

    /// The settings sheet, made larger and moved by the user, opens again at that place and size.
    CString resizedSheet()
    {
        // Only the top left corner is used; the size comes from the sheet as it first appears.
        const CRect wanted(60, 50, 0, 0);
        CRect left;
        const auto open = [this] { command(*view, ID_VIEW_SETTINGS); };
        CString problem = dialog(L"paper-resized", open, [&](HWND window) {
            CRect shown;
            ::GetWindowRect(window, &shown);
            // A sheet that opens at 400 by 300 becomes 560 by 360, with its corner at 60,50.
            // Growing it from its own size keeps the step independent of fonts and screen.
            left = CRect(wanted.TopLeft(), CSize(shown.Width() + kSheetGrowth.cx, shown.Height() + kSheetGrowth.cy));
            ::SetWindowPos(window, nullptr, left.left, left.top, left.Width(), left.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        });
        if (!problem.IsEmpty())
            return problem;
        CRect reopened;
        // Read when the sheet is first seen, so it must already have its place back by then. Both
        // sheets are closed by cancelling, so the place has to be remembered even when the
        // settings are not taken.
        problem = dialog(L"paper-reopened", open, [&](HWND window) { ::GetWindowRect(window, &reopened); });
        if (!problem.IsEmpty())
            return problem;
        return reopened == left ? CString()
                                : CString::Formatted(L"it opened again at %ld,%ld %ldx%ld, not %ld,%ld %ldx%ld",
                                                     reopened.left, reopened.top, reopened.Width(), reopened.Height(),
                                                     left.left, left.top, left.Width(), left.Height());
    }

    CString saveAndReopen()
    {
        const CString path = folder + kTourSketch;
        // A copy, because the document that holds the boxes is closed before the comparison.
        const std::vector<TextBox> saved = sketch->boxes();
        if (!sketch->DoSave(path))
            return L"the save failed";
        updateBars(host.frame);
        // Saving puts its progress into the first pane, so the idle message there shows that the
        // pane was given back.
        CStatusBar& status = host.frame.statusBarOfFrame();
        CString idle;
        idle.LoadString(AFX_IDS_IDLEMESSAGE);
        if (status.GetPaneText(0) != idle)
            return L"the status bar did not get its message back after the save's progress";
        // From here on the old pointers must not be used; open() sets both `sketch` and `view` to
        // the reopened ones.
        sketch->OnCloseDocument();
        pumpMessages();
        if (CString problem = open(host.sketches.OpenDocumentFile(path)); !problem.IsEmpty())
            return problem;
        if (sketch->boxes() != saved || sketch->getDocumentTitle() != L"Sales by region" ||
            sketch->pictures().size() != 1)
            return L"the sketch opened differs from the one saved";
        // The selection belonged to the view that was closed, so the new view gets one for the
        // steps that follow.
        view->select(0);
        return {};
    }

    CString print()
    {
        const CString output = folder + kPrintedPage;
        if (CString problem = installProofPrinter(folder, output); !problem.IsEmpty())
            return problem;
        command(*view, ID_FILE_PRINT_DIRECT);
        ULONGLONG size = 0;
        // An empty file does not count, since it may be created well before the page's data is
        // written into it.
        return pumpUntil([&] { return fileExists(output, &size) && size > 0; }, kPrintTimeLimit)
                   ? CString()
                   : CString(L"no page arrived in the printer's file");
    }

    CString automation() { return takeAutomationTour(*sketch); }

    /// The gallery's push button runs a progress bar in the status bar's message pane, which gets its text back.
    CString galleryProgress()
    {
        host.frame.SendMessage(WM_COMMAND, ID_VIEW_GALLERY, 0);
        GalleryDialog* gallery = host.frame.gallery();
        if (!gallery)
            return L"the gallery did not open";
        // Carries the button's handle as a real click does, so a handler that looks at the sender
        // finds it.
        gallery->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GALLERY_PUSH, BN_CLICKED),
                             reinterpret_cast<LPARAM>(gallery->GetDlgItem(IDC_GALLERY_PUSH)->m_hWnd));
        const HWND status = host.frame.statusBarOfFrame().m_hWnd;
        const auto progressShown = [status] {
            const HWND bar = FindWindowExW(status, nullptr, PROGRESS_CLASSW, nullptr);
            return bar && IsWindowVisible(bar);
        };
        // Has to be read before any message is pumped: pumping may let the progress finish, and
        // the bar would be gone unseen.
        const bool shown = progressShown();
        const bool ended = pumpUntil([&] { return !progressShown(); }, kPrintTimeLimit);
        // Closed before anything is judged, so that a failure here does not leave the gallery open
        // for later steps.
        gallery->DestroyWindow();
        pumpMessages();
        CString idle;
        idle.LoadString(AFX_IDS_IDLEMESSAGE);
        if (!shown || !ended)
            return shown ? L"the progress bar did not go" : L"no progress bar was shown";
        return host.frame.statusBarOfFrame().GetPaneText(0) == idle ? CString()
                                                                    : CString(L"the message pane lost its text");
    }

    /// Pictures the gallery in a process started with the visual styles on (`active` "1") or off.
    CString gallery(const wchar_t* look, const wchar_t* active)
    {
        // Must live until the process has ended, since the process reads the setting when it
        // starts. The old value returns on each way out, including the failures.
        const ThemeSwitch styles(active);
        if (!styles.ready())
            return L"the visual styles could not be switched";
        if (CString problem = runPicturesProcess(folder, look); !problem.IsEmpty())
            return problem;
        // An exit code of 0 is not taken as enough; the picture itself must be there,
        // controls-themed.bmp for the look "themed".
        return fileExists(folder + L"controls-" + look + L".bmp") ? CString() : CString(L"it left no picture");
    }

    /// The dialogs and the gallery at a large dialog font, in a process of their own.
    CString largeFont()
    {
        if (CString problem = runPicturesProcess(folder, kLargeFontLook); !problem.IsEmpty())
            return problem;
        // These names are put together elsewhere: dialog() adds "dialog-" to the names
        // takePictures() gives it, and pictureGallery() adds "controls-" to the look. A change
        // there has to be repeated here.
        for (const wchar_t* picture : {L"dialog-properties-large", L"dialog-paper-large", L"dialog-font-large",
                                       L"dialog-save-large", L"controls-large"})
            if (!fileExists(folder + picture + L".bmp"))
                return CString(picture) + L" was not taken";
        return {};
    }

    /// Opens a dialog by its command, lets `prepare` act in it, pictures it as dialog-<name>.bmp and cancels it.
    CString dialog(const wchar_t* name, const std::function<void()>& open, ModalPicture::Prepare prepare = {})
    {
        // Must exist before the dialog opens: open() does not return while a modal dialog runs,
        // and the timer of this object is what pictures and cancels the dialog from inside its
        // loop.
        const ModalPicture picture(folder + L"dialog-" + name + L".bmp", &ModalPicture::cancel, std::move(prepare));
        open();
        pumpMessages();
        return picture.taken() ? CString() : CString(L"no dialog was shown");
    }
};

} // namespace

CString pictureGallery(MainFrame& frame, const CString& folder, const wchar_t* look)
{
    frame.SendMessage(WM_COMMAND, ID_VIEW_GALLERY, 0);
    GalleryDialog* gallery = frame.gallery();
    if (!gallery)
        return L"the gallery did not open";
    // The saved sketch is there once saveAndReopen() has run; without it the gallery is pictured
    // with no preview.
    if (fileExists(folder + kTourSketch))
        gallery->preview(folder + kTourSketch);
    // Moves the window without changing its size, so the gallery's own layout is what gets
    // pictured.
    gallery->SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pumpMessages();
    const bool saved = saveWindowPicture(*gallery, folder + L"controls-" + look + L".bmp");
    gallery->DestroyWindow();
    pumpMessages();
    // Tests that the frame has let go of its pointer, which would otherwise refer to a destroyed
    // window.
    if (frame.gallery())
        return L"the frame did not hear that the gallery closed";
    return saved ? CString() : CString(L"its picture could not be saved");
}

CString takePictures(TourHost& host, const CString& folder, const CString& look)
{
    // Looks other than the large font need no sketch window and no dialogs.
    if (look != kLargeFontLook)
        return pictureGallery(host.frame, folder, look);
    // Set before the first dialog is created, so that each one below is laid out with it.
    KXLib300::SingletonDialogFont::Instance()->setDialogFont(L"Liberation Sans", kLargeFontSize);
    // May live on the stack, unlike the one in addWindowSteps(), because all its work is done
    // before this function returns.
    Walk walk{host, folder};
    if (CString problem = walk.open(host.sketches.OpenDocumentFile(nullptr)); !problem.IsEmpty())
        return problem;
    for (const auto& [name, id] :
         {std::pair{L"properties-large", ID_FILE_PROPERTIES}, std::pair{L"paper-large", ID_VIEW_SETTINGS},
          std::pair{L"font-large", ID_FORMAT_FONT}})
        if (CString problem = walk.dialog(name, [&walk, id = id] { command(*walk.view, id); }); !problem.IsEmpty())
            return problem;
    // The file dialog starts in the current folder, and previewTourSketch() can select the sketch
    // only if it is listed there.
    SetCurrentDirectoryW(folder);
    if (CString problem = walk.dialog(
            L"save-large", [&walk] { command(*walk.view, ID_FILE_SAVE_AS); }, &previewTourSketch);
        !problem.IsEmpty())
        return problem;
    return pictureGallery(host.frame, folder, look);
}

void addWindowSteps(Tour& tour, TourHost& host)
{
    // The steps run after this function has returned, so they share ownership of the state; the
    // last of them to go frees it.
    auto walk = std::make_shared<Walk>(Walk{host, tour.folder()});
    // The steps after the first need its sketch window.
    const auto withSketch = [walk](CString (Walk::*step)()) {
        // The view is tested when the step runs, not when it is added, since no sketch is open yet
        // at this point. A failed first step thus gives a message in the later ones and not a null
        // pointer.
        return [walk, step] { return walk->view ? ((*walk).*step)() : CString(L"no sketch window is open"); };
    };
    const auto dialogStep = [walk](const wchar_t* name, UINT id) {
        return [walk, name, id] {
            if (!walk->view)
                return CString(L"no sketch window is open");
            return walk->dialog(name, [walk, id] {
                // The undo list is a drop-down of the toolbar and not a dialog behind a command,
                // so the frame is asked to open it. It is pictured and cancelled in the same way
                // as the dialogs.
                if (id == ID_EDIT_UNDO)
                    walk->host.frame.dropDownHistory(id);
                else
                    command(*walk->view, id);
            });
        };
    };
    // A fixed size makes the pictures comparable from run to run.
    host.frame.SetWindowPos(nullptr, 0, 0, kFrameWidth, kFrameHeight, SWP_NOZORDER);
    // The order matters, as the steps build on each other: undo needs the edits made here, saving
    // expects the one picture, and the file dialogs look for the saved sketch.
    tour.add(L"the main window shows a sketch with a tracker on the selected box, at 150%",
             [walk] { return walk->drawSketch(); });
    tour.add(L"undo and redo follow the toolbar, and the arrow keys move the selected box",
             withSketch(&Walk::undoAndRedo));
    tour.add(L"typing a percentage into the zoom bar zooms the view", withSketch(&Walk::zoomBar));
    tour.add(L"a picture from a file lies on the page", withSketch(&Walk::picture));
    tour.add(L"the selected box takes its face, size and style from the format bar", withSketch(&Walk::formatBar));
    tour.add(L"the undo drop-down lists what can be undone", dialogStep(L"undo", ID_EDIT_UNDO));
    tour.add(L"the colour dialog opens", dialogStep(L"colour", ID_FORMAT_COLOUR));
    tour.add(L"the font dialog opens on the selected box's font", dialogStep(L"font", ID_FORMAT_FONT));
    tour.add(L"the document properties open", dialogStep(L"properties", ID_FILE_PROPERTIES));
    tour.add(L"the paper's property sheet opens", dialogStep(L"paper", ID_VIEW_SETTINGS));
    tour.add(L"the paper's sheet grows with the user and opens again where it was left",
             withSketch(&Walk::resizedSheet));
    tour.add(L"the sketch is saved with progress in the status bar and opened again", withSketch(&Walk::saveAndReopen));
    tour.add(L"a page is printed through the view", withSketch(&Walk::print));
    tour.add(L"Open asks through the file dialog, which previews the selected sketch", [walk] {
        // The dialog starts in the current folder, where the tour's sketches lie.
        SetCurrentDirectoryW(walk->folder);
        // Sent to the frame and not to the view, so this step needs no open sketch.
        return walk->dialog(L"open", [walk] { command(walk->host.frame, ID_FILE_OPEN); }, &previewTourSketch);
    });
    tour.add(L"Save As asks through the file dialog, which previews the selected sketch", [walk] {
        return walk->view ? walk->dialog(
                                L"save", [walk] { command(*walk->view, ID_FILE_SAVE_AS); }, &previewTourSketch)
                          : CString(L"no sketch window is open");
    });
    tour.add(L"a script's calls by name reach the sketch's title and boxes through its automation object",
             withSketch(&Walk::automation));
    tour.add(L"the gallery's push button shows progress in the status bar", withSketch(&Walk::galleryProgress));
    // The look names the picture and the second argument is the registry value, "1" for styles on
    // and "0" for off. Each needs a new process, as a running one keeps the styles it started
    // with.
    tour.add(L"the gallery shows every control with visual styles", [walk] { return walk->gallery(L"themed", L"1"); });
    tour.add(L"the gallery shows every control without visual styles",
             [walk] { return walk->gallery(L"classic", L"0"); });
    tour.add(L"the dialogs and the gallery grow with a large dialog font", [walk] { return walk->largeFont(); });
}
