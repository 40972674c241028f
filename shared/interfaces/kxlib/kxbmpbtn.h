// A four-bitmap button whose pictures come from the shared bitmap stock.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/imagelist.h>

namespace KXLib300 {

/// The framework's bitmap button with shared bitmaps: buttons that show the same picture hold one bitmap between
/// them, which follows the system colours when loaded so. The base's four bitmap objects hold the shared handles
/// and are detached, never deleted, by this class.
class KXLIB_API KXBitmapButton : public CBitmapButton
{
public:
    /// With `keepFocus` 0 a click hands the focus to the parent frame, as a tool button does.
    explicit KXBitmapButton(short keepFocus = 1);
    ~KXBitmapButton() override;

    /// The normal bitmap is required; a missing selected or focused one gives 0 and loading goes on, a missing
    /// disabled one gives 0 at once.
    short loadBitmaps(const wchar_t* normal, const wchar_t* selected, const wchar_t* focused, const wchar_t* disabled,
                      short sysColours);
    /// `name` followed by "U", "D", "F" and "X".
    short loadBitmapArray(const wchar_t* name, short sysColours);
    /// Subclasses the dialog item, loads the bitmaps its text names and sizes the button to them. 0 when the item
    /// cannot be subclassed or no "U" bitmap loaded.
    short autoLoad(UINT id, CWnd* parent, short sysColours);

protected:
    short autoLoadBitmaps(short sysColours);
    afx_msg void OnSysColorChange();
    afx_msg void OnLButtonUp(UINT keys, CPoint point);
    DECLARE_MESSAGE_MAP()

    short m_keepFocus;
    short m_sysColours = 0;
    const CBitmap* m_shared[4] = {};

private:
    void releaseAll();
    CBitmap& look(int index);
};

} // namespace KXLib300
