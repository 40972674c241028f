// Shell DDE: the main frame answers the shell's conversations on the application's name and the "system" topic, and
// hands their commands to the application.
#include <kxframe/app.h>
#include <kxframe/frame.h>

#include <dde.h>

namespace {

/// The command text of an execute message's memory, which a Unicode client writes wide and any other narrow. Empty
/// when the memory cannot be read; never read past the memory's size.
CString commandText(HWND client, HGLOBAL data)
{
    const SIZE_T size = ::GlobalSize(data);
    const void* bytes = ::GlobalLock(data);
    if (!bytes)
        return {};
    CString text;
    if (::IsWindowUnicode(client)) {
        const auto* wide = static_cast<const wchar_t*>(bytes);
        text = CString(wide, static_cast<int>(wcsnlen(wide, size / sizeof(wchar_t))));
    } else {
        const auto* narrow = static_cast<const char*>(bytes);
        text = afx::widen(std::string_view(narrow, strnlen(narrow, size)), CP_ACP);
    }
    ::GlobalUnlock(data);
    return text;
}

} // namespace

LRESULT CFrameWnd::OnDDEInitiate(WPARAM client, LPARAM atoms)
{
    CWinApp* app = AfxGetApp();
    const auto applicationAtom = static_cast<ATOM>(LOWORD(atoms));
    const auto topicAtom = static_cast<ATOM>(HIWORD(atoms));
    if (!app || this != app->m_pMainWnd || !app->m_atomApp || applicationAtom != app->m_atomApp ||
        topicAtom != app->m_atomSystemTopic)
        return 0;
    // The client deletes the atoms of the answer, so the answer brings references of its own.
    wchar_t name[256];
    ::GlobalGetAtomNameW(app->m_atomApp, name, static_cast<int>(std::size(name)));
    const ATOM answerApplication = ::GlobalAddAtomW(name);
    ::GlobalGetAtomNameW(app->m_atomSystemTopic, name, static_cast<int>(std::size(name)));
    const ATOM answerTopic = ::GlobalAddAtomW(name);
    ::SendMessageW(reinterpret_cast<HWND>(client), WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd),
                   MAKELPARAM(answerApplication, answerTopic));
    return 0;
}

LRESULT CFrameWnd::OnDDEExecute(WPARAM client, LPARAM data)
{
    const auto clientWindow = reinterpret_cast<HWND>(client);
    UINT_PTR unused = 0;
    UINT_PTR memory = 0;
    if (!::UnpackDDElParam(WM_DDE_EXECUTE, data, &unused, &memory))
        return 0;
    const auto command = reinterpret_cast<HGLOBAL>(memory);
    CString text = commandText(clientWindow, command);
    CWinApp* app = AfxGetApp();
    const bool done = app && !text.IsEmpty() && app->OnDDECommand(text.GetBuffer());
    // The client frees the command's memory once it has the answer.
    DDEACK ack{};
    ack.fAck = done ? 1 : 0;
    const WORD status = *reinterpret_cast<const WORD*>(&ack);
    ::PostMessageW(clientWindow, WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd),
                   ::ReuseDDElParam(data, WM_DDE_EXECUTE, WM_DDE_ACK, status, memory));
    return 0;
}

LRESULT CFrameWnd::OnDDETerminate(WPARAM client, LPARAM)
{
    ::PostMessageW(reinterpret_cast<HWND>(client), WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
    return 0;
}
