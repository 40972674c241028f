// The document's part of the power-suspend protocol.
#include <kxlib/ids/document.h>
#include <kxlib/kxalert.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxshare.h>
#include <kxlib/winutil.h>

#include "core/alerts.h"
#include "core/kxassert.h"
#include "document/kxdoc_internal.h"

#include <kxframe/app.h>

#include <memory>

namespace KXLib300 {

namespace {

/// The shell reports an offline copy that is not whole.
constexpr DWORD kOfflineIncomplete = 0x10;

using OfflineQuery = HRESULT(WINAPI*)(LPCWSTR path, LPDWORD status);

/// What the first view answers to `message`; 0 without a view or a window, for a document without views is not
/// busy.
LRESULT tellFirstView(CDocument& document, UINT message)
{
    POSITION position = document.GetFirstViewPosition();
    const auto window = afx::viewCalls().window;
    if (!position || !window)
        return 0;
    const HWND view = window(document.GetNextView(position));
    return view ? SendMessageW(view, message, 0, 0) : 0;
}

} // namespace

KXBool KXDoc::reportFileExists()
{
    return !GetPathName().IsEmpty() && KXFile::Exists(GetPathName());
}

KXBool KXDoc::isReportFileAvailableOffline()
{
    const CString path = GetPathName();
    if (path.IsEmpty())
        return TRUE;
    const std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)> shell(LoadLibraryW(L"shell32.dll"),
                                                                                        FreeLibrary);
    const auto query = shell ? reinterpret_cast<OfflineQuery>(
                                   reinterpret_cast<void*>(GetProcAddress(shell.get(), "SHIsFileAvailableOffline")))
                             : nullptr;
    if (query) {
        DWORD status = 0;
        const HRESULT result = query(path, &status);
        if (result == E_INVALIDARG)
            return TRUE;
        return SUCCEEDED(result) && (status & kOfflineIncomplete) == 0;
    }
    // Without the shell's answer, a file on the network is taken for one that is not kept offline.
    KXString unc;
    GetUNCPathName(unc, KXString(path));
    return unc.Left(2) != L"\\\\";
}

KXBool KXDoc::canGoToSleep(short askUser, short& saveFirst)
{
    if (!isMainDocument())
        return getMainDocument()->canGoToSleep(askUser, saveFirst);
    saveFirst = FALSE;
    const bool fileAtRisk = IsWindows2000() && IsModified() && reportFileExists() && !isReportFileAvailableOffline();
    if (!fileAtRisk && tellFirstView(*this, KXViewBusyQuery) == 0)
        return TRUE;
    if (!askUser)
        return FALSE;
    if (KXAlert(IDS_CANNOT_SLEEP_TITLE, IDS_CANNOT_SLEEP, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return FALSE;
    if (KXAlert(IDS_SAVE_BEFORE_SLEEP_TITLE, IDS_SAVE_BEFORE_SLEEP, MB_YESNO | MB_ICONQUESTION) == IDYES)
        saveFirst = TRUE;
    return TRUE;
}

KXReturn KXDoc::preparePowerSuspend(short save)
{
    if (!isMainDocument())
        return getMainDocument()->preparePowerSuspend(save);
    if (save && IsModified() && reportFileExists() && !isReportFileAvailableOffline()) {
        setSaveReportWithoutPrompting(TRUE);
        OnFileSave();
        setSaveReportWithoutPrompting(FALSE);
    }
    if (reportFileExists() && !isReportFileAvailableOffline())
        KX_RETURN_IF_FAILED(decompressAllStreams());
    tellFirstView(*this, KXViewSuspending);
    goingToSleep = TRUE;
    return KXRNoError;
}

void KXDoc::resumeFromSuspend()
{
    if (!isMainDocument()) {
        getMainDocument()->resumeFromSuspend();
        return;
    }
    if (!reportFileExists() && !areAllStreamsDecompressed()) {
        const std::unique_ptr<wchar_t[]> message(LoadMessage(IDS_FILE_LOST_DURING_SLEEP));
        CString text = message ? CString(message.get()) : CString();
        if (!GetPathName().IsEmpty())
            text = GetPathName() + L": " + text;
        // Not an alert: the user must hear of the lost file even when the module is silent.
        AfxMessageBox(text, MB_ICONEXCLAMATION | MB_OK);
        tellFirstView(*this, KXViewFileLost);
    }
    goingToSleep = FALSE;
}

} // namespace KXLib300
