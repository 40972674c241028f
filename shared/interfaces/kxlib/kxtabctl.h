// A tab control with helpers for text tabs, the tab band's height and the page area below it.
#pragma once

#include <kxlib/kxdefs.h>
#include <kxlib/kxstring.h>

#include <kxframe/controls.h>

namespace KXLib300 {

/// A wrapper of the common tab control, used on the thread that owns its window.
class KXLIB_API KXTabCtrl : public CTabCtrl
{
public:
    /// A tab of text only, with item data 0 (`data` is not used); its index, or -1.
    long insertTextItem(int index, const wchar_t* text, __int64 data = 0);
    /// At most 255 characters.
    KXString GetItemCaption(int index);
    short RemoveTab(int index);
    /// The band of tabs: rows times the first tab's height, plus 3; 21 without tabs.
    int GetHeight();
    CSize getMinSize();
    /// The window's rectangle on the screen less the tab band and a margin: where pages go.
    void getMaxClientRect(CRect* rect);

protected:
    afx_msg int OnCreate(CREATESTRUCTW* creation);
    DECLARE_MESSAGE_MAP()
};

} // namespace KXLib300
