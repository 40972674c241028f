// The bitmap button of shared bitmaps.
#include <kxlib/kxbmpbtn.h>

#include "core/kxassert.h"

#include <kxlib/kxstock.h>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXBitmapButton, CBitmapButton)
    ON_WM_SYSCOLORCHANGE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()
// clang-format on

KXBitmapButton::KXBitmapButton(short keepFocus) : m_keepFocus(keepFocus) {}

KXBitmapButton::~KXBitmapButton()
{
    releaseAll();
}

CBitmap& KXBitmapButton::look(int index)
{
    CBitmap* looks[4] = {&m_bitmap, &m_bitmapSel, &m_bitmapFocus, &m_bitmapDisabled};
    return *looks[index];
}

void KXBitmapButton::releaseAll()
{
    for (int index = 0; index < 4; ++index) {
        const HGDIOBJ held = look(index).Detach();
        if (!m_shared[index])
            continue;
        KX_ASSERT(held == m_shared[index]->GetSafeHandle());
        KXStock::ReleaseBitmap(m_shared[index]);
        m_shared[index] = nullptr;
    }
}

short KXBitmapButton::loadBitmaps(const wchar_t* normal, const wchar_t* selected, const wchar_t* focused,
                                  const wchar_t* disabled, short sysColours)
{
    releaseAll();
    auto load = [&](int index, const wchar_t* name) {
        m_shared[index] = KXStock::LoadBitmap(name, sysColours);
        if (m_shared[index])
            look(index).Attach(m_shared[index]->GetSafeHandle());
        return m_shared[index] != nullptr;
    };
    if (!normal || !load(0, normal))
        return 0;
    short result = 1;
    if (selected && !load(1, selected))
        result = 0;
    if (focused && !load(2, focused))
        result = 0;
    if (disabled && !load(3, disabled))
        return 0;
    return result;
}

short KXBitmapButton::loadBitmapArray(const wchar_t* name, short sysColours)
{
    const CString base(name);
    return loadBitmaps(base + L"U", base + L"D", base + L"F", base + L"X", sysColours);
}

short KXBitmapButton::autoLoadBitmaps(short sysColours)
{
    CString name;
    GetWindowText(name);
    KX_ASSERT(!name.IsEmpty());
    return loadBitmapArray(name, sysColours);
}

short KXBitmapButton::autoLoad(UINT id, CWnd* parent, short sysColours)
{
    if (!SubclassDlgItem(id, parent))
        return 0;
    autoLoadBitmaps(sysColours);
    if (sysColours)
        m_sysColours = sysColours;
    if (!m_shared[0])
        return 0;
    SizeToContent();
    return 1;
}

void KXBitmapButton::OnSysColorChange()
{
    Default();
    // The stock reloads colour-mapped bitmaps in place, under new handles.
    for (int index = 0; index < 4; ++index) {
        look(index).Detach();
        if (m_shared[index])
            look(index).Attach(m_shared[index]->GetSafeHandle());
    }
}

void KXBitmapButton::OnLButtonUp(UINT, CPoint)
{
    Default();
    if (m_keepFocus)
        return;
    CWnd* frame = GetParent();
    while (frame && !frame->IsFrameWnd())
        frame = frame->GetParent();
    // Without a frame there is nothing to hand the focus to; the check is reported and the focus stays.
    if (!KX_VERIFY(frame != nullptr))
        return;
    frame->SetFocus();
}

} // namespace KXLib300
