// The resizable dialog: its sizing frame and grip, its controls following its size, and its remembered rectangle.
#include <kxlib/kxsizedlg.h>

#include "core/kxassert.h"
#include "dialogs/resize_placement.h"

namespace KXLib300 {

namespace {

/// The system's bitmap of a size grip (OBM_SIZE, which only OEMRESOURCE declares).
constexpr UINT kSystemSizeGripBitmap = 32766;

} // namespace

IMPLEMENT_DYNAMIC(KXResizeDialog, KXDialog)

// clang-format off
BEGIN_MESSAGE_MAP(KXResizeDialog, KXDialog)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

KXResizeDialog::KXResizeDialog(UINT templateId, CWnd* parent, KXBool sizable, KXBool rememberPosition, KXString section,
                               KXString entry)
    : KXDialog(templateId, parent),
      m_sizable(sizable),
      m_rememberPosition(rememberPosition),
      m_section(std::move(section)),
      m_entry(std::move(entry)),
      m_templateId(templateId)
{}

KXResizeDialog::~KXResizeDialog()
{
    // Here rather than in the base's destructor, where this class's OnDestroy, which stores the place, no longer runs.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

BOOL KXResizeDialog::Create()
{
    return KXDialog::Create(MAKEINTRESOURCEW(m_templateId), m_pParentWnd);
}

BOOL KXResizeDialog::Create(UINT templateId, CWnd* parent)
{
    return KXDialog::Create(templateId, parent);
}

BOOL KXResizeDialog::Create(const wchar_t* templateName, CWnd* parent)
{
    return KXDialog::Create(templateName, parent);
}

BOOL KXResizeDialog::PreCreateWindow(CREATESTRUCTW& creation)
{
    // The frame is decided here, at creation. AllowSizing called later changes the flags but not
    // the style.
    if (m_sizable && m_resizeEnabled)
        creation.style |= WS_SYSMENU | WS_THICKFRAME;
    return TRUE;
}

BOOL KXResizeDialog::OnInitDialog()
{
    // Sizing messages can arrive while the dialog is still being set up. Until this flag is set
    // again, resizeControls and OnGetMinMaxInfo leave them alone, as the rectangles they need are
    // not measured yet.
    m_initialised = FALSE;
    if (m_rememberPosition)
        ShowWindow(SW_HIDE);
    KXDialog::OnInitDialog();
    resize::setBigIcon(*this);
    // This size is the zero point of all later growth, and also the first minimum size.
    GetWindowRect(&m_initialRect);
    m_minimumSize = m_initialRect.Size();
    // Must come before createSizeGrip, which registers the grip. It also drops the items of an
    // earlier window, so a derived class has to add its controls after this base call.
    m_resizeInfo.SetOwnerWindow(this);
    if (m_sizable && m_resizeEnabled)
        createSizeGrip();
    m_currentRect = m_initialRect;
    if (m_rememberPosition)
        resize::prepareStoredPosition(*this, m_section, m_entry);
    m_initialised = TRUE;
    return TRUE;
}

void KXResizeDialog::createSizeGrip()
{
    // The object can be given a window more than once; the bitmap of the previous one is released
    // before the new one is attached.
    m_sizeGripBitmap.DeleteObject();
    m_sizeGripBitmap.Attach(::LoadBitmapW(nullptr, MAKEINTRESOURCEW(kSystemSizeGripBitmap)));
    if (!m_sizeGrip.Create(L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(0, 0, 4, 4), this, kSizeGripId))
        return;
    // A static control with SS_BITMAP takes the size of its bitmap, so the 4 by 4 above is only a
    // start and the grip is measured after this call.
    m_sizeGrip.SetBitmap(m_sizeGripBitmap);
    CRect client;
    GetClientRect(&client);
    CRect grip;
    m_sizeGrip.GetWindowRect(&grip);
    m_sizeGrip.SetWindowPos(&wndTop, client.right - grip.Width(), client.bottom - grip.Height(), 0, 0, SWP_NOSIZE);
    // Registered only once it sits in the corner, because AddControl records the place it finds.
    // Moving by the whole growth on both axes keeps it there.
    m_resizeInfo.AddControl(&m_sizeGrip, 0, 0, 1, 1, TRUE);
}

void KXResizeDialog::AllowSizing(KXBool allowX, KXBool allowY)
{
    m_allowX = allowX;
    m_allowY = allowY;
    // One free axis is enough to enable sizing; the two separate flags go to limitTracking.
    m_resizeEnabled = allowX || allowY ? 1 : 0;
}

// The grip stays registered and keeps moving with the corner. Being invisible, it is no longer cut
// out of the background.
void KXResizeDialog::HideSizeIcon()
{
    if (m_sizeGrip.m_hWnd)
        m_sizeGrip.ShowWindow(SW_HIDE);
}

void KXResizeDialog::AddControl(UINT id, double xSize, double ySize, double xMove, double yMove, KXBool exclude)
{
    m_resizeInfo.AddControl(id, xSize, ySize, xMove, yMove, exclude);
}

void KXResizeDialog::AddControl(CWnd* window, double xSize, double ySize, double xMove, double yMove, KXBool exclude,
                                const CRect* initialRect)
{
    m_resizeInfo.AddControl(window, xSize, ySize, xMove, yMove, exclude, initialRect);
}

void KXResizeDialog::RemoveControl(CWnd* window)
{
    m_resizeInfo.RemoveControl(window);
}

void KXResizeDialog::resizeControls()
{
    if (!m_initialised || !m_resizeEnabled)
        return;
    GetWindowRect(&m_currentRect);
    // The growth is taken from the starting size and does not rebase: a dialog opened at 400 by
    // 300 and now 450 by 300 passes (50, 0), whatever sizes came between.
    m_resizeInfo.Resize(m_currentRect.Size() - m_initialRect.Size(), FALSE);
}

void KXResizeDialog::OnSize(UINT type, int cx, int cy)
{
    // A WM_SIZE of this type is a request to apply the stored place, not a change of size, so it
    // reaches neither the default handling nor the controls.
    if (type == kApplyStoredPosition) {
        KX_VERIFY_TEXT(cx == 0 && cy == 0, "cx == 0 && cy == 0");
        resize::applyStoredPosition(*this, m_section, m_entry, !m_resizeEnabled);
        return;
    }
    Default();
    resizeControls();
}

// Windows sends this message during creation too, before the minimum size is known.
void KXResizeDialog::OnGetMinMaxInfo(MINMAXINFO* limits)
{
    if (m_initialised && m_resizeEnabled)
        resize::limitTracking(*limits, m_minimumSize, m_initialRect.Size(), m_allowX, m_allowY);
}

BOOL KXResizeDialog::OnEraseBkgnd(CDC* dc)
{
    // With sizing off no registered controls are handed over.
    return resize::eraseAround(*dc, m_resizeEnabled ? &m_resizeInfo : nullptr, [this] { return Default(); });
}

void KXResizeDialog::OnDestroy()
{
    // The window still exists during WM_DESTROY, so its place can be read here, before the base
    // class handles the message.
    if (m_rememberPosition)
        resize::storePosition(*this, m_section, m_entry, m_initialRect);
    m_initialised = FALSE;
    KXDialog::OnDestroy();
}

} // namespace KXLib300
