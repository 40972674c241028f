// The colour dialog of the library's hosts.
#pragma once

#include <kxframe/common_dialog.h>
#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// The framework's colour dialog, opening on the plain red, green and blue of its initial colour: a palette index or
/// a system colour's high byte is dropped, as the system's dialog takes no such value.
class KXLIB_API KXColourDialog : public CColorDialog
{
    DECLARE_DYNAMIC(KXColourDialog)

    explicit KXColourDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    ~KXColourDialog() override;

protected:
    DECLARE_MESSAGE_MAP()
};

} // namespace KXLib300
