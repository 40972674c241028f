// Dialog boxes: creation from a template, the modal loop, initialisation and keyboard navigation.
//
// A dialog's window is made by the system's dialog manager, with the creation hook attaching the object to it first,
// so the object sees every message from WM_NCCREATE on. Its procedure before ours is the dialog class's, and the
// dialog procedure that the manager calls from there only brings WM_INITDIALOG back to the object's OnInitDialog.
#include <kxframe/app.h>
#include <kxframe/dialog.h>
#include <kxframe/dialog_template.h>
#include <kxframe/gdi.h>

#include "dialogs/template_words.h"

#include <cstring>
#include <optional>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_MESSAGE(WM_SETFONT, &CDialog::HandleSetFont)
END_MESSAGE_MAP()
// clang-format on

namespace {

/// The atom of the system's dialog class, "#32770".
constexpr ATOM kDialogClassAtom = 0x8002;

using namespace afx::dialog_template;

const WORD* pastTextOrOrdinal(const WORD* at)
{
    if (*at == kOrdinalMarker)
        return at + 2;
    while (*at)
        ++at;
    return at + 1;
}

/// The class of the window that the dialog manager makes for a template: the one that the template names, else the
/// dialog class. 0 when a named class is not registered, so that the creation hook takes the first window.
ATOM windowClassOf(const DLGTEMPLATE* dialogTemplate, HINSTANCE instance)
{
    const auto* words = reinterpret_cast<const WORD*>(dialogTemplate);
    const size_t headerSize = isExtended(dialogTemplate) ? kExtendedHeaderSize : kHeaderSize;
    const WORD* className = pastTextOrOrdinal(words + headerSize / sizeof(WORD)); // past the header and the menu
    if (*className == 0)
        return kDialogClassAtom;
    if (*className == kOrdinalMarker)
        return className[1];
    WNDCLASSEXW found{};
    found.cbSize = sizeof found;
    const auto* name = reinterpret_cast<const wchar_t*>(className);
    if (const ATOM atom = static_cast<ATOM>(GetClassInfoExW(instance, name, &found)))
        return atom;
    return static_cast<ATOM>(GetClassInfoExW(nullptr, name, &found));
}

/// Where a template keeps its style and extended style: DLGTEMPLATEEX puts the extended style first.
struct StyleOffsets
{
    size_t style;
    size_t exStyle;
};

StyleOffsets styleOffsetsOf(const DLGTEMPLATE* dialogTemplate)
{
    return isExtended(dialogTemplate) ? StyleOffsets{kExtendedStyleOffset, kExtendedExStyleOffset}
                                      : StyleOffsets{kStyleOffset, kExStyleOffset};
}

/// Brings WM_INITDIALOG to the object; no exception goes back into the dialog manager.
INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
    if (!dialog)
        return TRUE;
    try {
        return dialog->OnInitDialog();
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        if (CWinThread* thread = AfxGetThread())
            thread->ProcessWndProcException(thrown, &AfxGetThreadState()->m_lastSentMsg);
    } catch (...) { // NOLINT(bugprone-empty-catch): no exception may go back into the dialog manager
    }
    return FALSE;
}

/// A dialog resource, found along the resource chain.
struct FoundTemplate
{
    const DLGTEMPLATE* dialogTemplate = nullptr;
    HINSTANCE module = nullptr;
};

FoundTemplate findTemplate(const wchar_t* name)
{
    if (!name)
        return {};
    const HINSTANCE module = AfxFindResourceHandle(name, RT_DIALOG);
    const HRSRC found = module ? FindResourceW(module, name, RT_DIALOG) : nullptr;
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    return {static_cast<const DLGTEMPLATE*>(loaded ? LockResource(loaded) : nullptr), module};
}

} // namespace

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEW(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent)
{}

CDialog::~CDialog()
{
    // Destroyed here, while the object is still a dialog, rather than by the window's destructor.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

BOOL CDialog::createFromTemplate(const DLGTEMPLATE* dialogTemplate, HWND parent, HINSTANCE instance)
{
    // The window takes the styles that PreCreateWindow gives, as one made by CreateEx does; a changed style goes into
    // a copy of the template, which the dialog manager no longer needs once the window exists.
    const StyleOffsets offsets = styleOffsetsOf(dialogTemplate);
    CREATESTRUCTW creation{};
    creation.hInstance = instance;
    creation.hwndParent = parent;
    creation.style = static_cast<LONG>(dwordAt(dialogTemplate, offsets.style));
    creation.dwExStyle = dwordAt(dialogTemplate, offsets.exStyle);
    creation.lpszClass = MAKEINTATOM(windowClassOf(dialogTemplate, instance));
    const DWORD style = static_cast<DWORD>(creation.style);
    const DWORD exStyle = creation.dwExStyle;
    if (!PreCreateWindow(creation)) {
        PostNcDestroy();
        return FALSE;
    }
    std::optional<CDialogTemplate> restyled;
    if (static_cast<DWORD>(creation.style) != style || creation.dwExStyle != exStyle)
        restyled.emplace(dialogTemplate);
    const afx::GlobalView<BYTE> copy(restyled ? restyled->m_hTemplate : nullptr);
    if (copy) {
        memcpy(copy.get() + offsets.style, &creation.style, sizeof(DWORD));
        memcpy(copy.get() + offsets.exStyle, &creation.dwExStyle, sizeof(DWORD));
        dialogTemplate = reinterpret_cast<const DLGTEMPLATE*>(copy.get());
    }
    AfxHookWindowCreate(this, windowClassOf(dialogTemplate, instance));
    const HWND window = ::CreateDialogIndirectParamW(instance, dialogTemplate, parent, &dialogProcedure, 0);
    // A window that the hook saw has had its WM_NCDESTROY if it is gone again; one it never saw told the object
    // nothing, which is cleaned up here.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    return window != nullptr;
}

BOOL CDialog::createFromResource(const wchar_t* templateName, CWnd* parent)
{
    const FoundTemplate found = findTemplate(templateName);
    if (!found.dialogTemplate) {
        PostNcDestroy();
        return FALSE;
    }
    if (!parent)
        parent = AfxGetMainWnd();
    return createFromTemplate(found.dialogTemplate, afx::handleOf(parent), found.module);
}

BOOL CDialog::Create(const wchar_t* templateName, CWnd* parent)
{
    if (IS_INTRESOURCE(templateName)) {
        m_lpszTemplateName = templateName;
    } else {
        m_templateNameText = templateName;
        m_lpszTemplateName = m_templateNameText;
    }
    return createFromResource(m_lpszTemplateName, parent);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDHelp = templateId;
    return Create(MAKEINTRESOURCEW(templateId), parent);
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent, void* dialogInit)
{
    if (!dialogTemplate) {
        PostNcDestroy();
        return FALSE;
    }
    m_lpDialogInit = dialogInit;
    if (!parent)
        parent = AfxGetMainWnd();
    return createFromTemplate(dialogTemplate, afx::handleOf(parent), AfxGetResourceHandle());
}

BOOL CDialog::CreateIndirect(HGLOBAL dialogTemplate, CWnd* parent, void* dialogInit)
{
    // The dialog manager copies what it needs, so the block may move again once the window exists.
    const afx::GlobalView<const DLGTEMPLATE> view(dialogTemplate);
    return CreateIndirect(view.get(), parent, dialogInit);
}

BOOL CDialog::InitModalIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent, void* dialogInit)
{
    if (!dialogTemplate)
        return FALSE;
    m_lpDialogTemplate = dialogTemplate;
    m_hDialogTemplate = nullptr;
    m_lpszTemplateName = nullptr;
    m_lpDialogInit = dialogInit;
    if (parent)
        m_pParentWnd = parent;
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    if (m_lpszTemplateName) {
        const FoundTemplate found = findTemplate(m_lpszTemplateName);
        return found.dialogTemplate ? runModal(found.dialogTemplate, found.module) : -1;
    }
    if (m_hDialogTemplate) {
        const afx::GlobalView<const DLGTEMPLATE> view(m_hDialogTemplate);
        return view.get() ? runModal(view.get(), AfxGetResourceHandle()) : -1;
    }
    return m_lpDialogTemplate ? runModal(m_lpDialogTemplate, AfxGetResourceHandle()) : -1;
}

INT_PTR CDialog::runModal(const DLGTEMPLATE* dialogTemplate, HINSTANCE instance)
{
    HWND top = nullptr;
    const HWND owner = GetSafeOwnerHandle(afx::handleOf(m_pParentWnd), &top);
    m_hWndTop = top;
    const bool ownerDisabled = owner && ::IsWindowEnabled(owner);
    if (ownerDisabled)
        ::EnableWindow(owner, FALSE);
    CWinApp* app = AfxGetApp();
    if (app)
        app->EnableModeless(FALSE);
    // Works from locals only: a failed creation has run PostNcDestroy, which may have deleted the object.
    const auto release = [=] {
        if (ownerDisabled)
            ::EnableWindow(owner, TRUE);
        if (app)
            app->EnableModeless(TRUE);
        if (top)
            ::EnableWindow(top, TRUE);
    };

    // EndDialog counts from OnInitDialog on, before the loop runs.
    m_nModalResult = -1;
    m_continueModal = true;
    if (!createFromTemplate(dialogTemplate, owner, instance)) {
        release();
        return -1;
    }
    int result = m_nModalResult;
    if (m_continueModal) {
        const DWORD flags = MLF_SHOWONIDLE | ((GetStyle() & DS_NOIDLEMSG) ? MLF_NOIDLEMSG : 0);
        result = RunModalLoop(flags);
    }
    m_continueModal = false;
    // Hidden before the owner is enabled again, so that the owner is what becomes active.
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (ownerDisabled)
        ::EnableWindow(owner, TRUE);
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(owner);
    m_hWndTop = nullptr;
    if (m_hWnd)
        DestroyWindow();
    if (app)
        app->EnableModeless(TRUE);
    if (top)
        ::EnableWindow(top, TRUE);
    return result;
}

void CDialog::EndDialog(int result)
{
    // Not the system's EndDialog: Wine's enables the owner there even when the dialog never disabled it, and the
    // owner's state belongs to whoever disabled it. Hiding is all the system's does besides, on Windows too.
    if (m_continueModal) {
        EndModalLoop(result);
        return;
    }
    m_nModalResult = result;
    ShowWindow(SW_HIDE);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    PreInitDialog();
    // The dialog class's procedure calls OnInitDialog through the dialog procedure, and sets the focus by its answer.
    return Default();
}

LRESULT CDialog::HandleSetFont(WPARAM font, LPARAM)
{
    OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(font)));
    return Default();
}

void CDialog::PreInitDialog() {}

void CDialog::OnSetFont(CFont*) {}

BOOL CDialog::OnInitDialog()
{
    const BOOL filled = m_lpDialogInit ? ExecuteDlgInit(m_lpDialogInit) : ExecuteDlgInit(m_lpszTemplateName);
    if (!filled) {
        EndDialog(-1);
        return FALSE;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

BOOL CDialog::PreTranslateMessage(MSG* message)
{
    // A dialog that lies inside another window as a child, a page say, leaves the keys to the dialog around it.
    if (GetStyle() & WS_CHILD)
        return FALSE;
    return PreTranslateInput(message);
}
