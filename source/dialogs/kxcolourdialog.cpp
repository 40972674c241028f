// The colour dialog of the library's hosts.
#include <kxlib/kxcolourdialog.h>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXColourDialog, CColorDialog)

BEGIN_MESSAGE_MAP(KXColourDialog, CColorDialog)
END_MESSAGE_MAP()

// The system's dialog reads the whole value as a colour; only the low three bytes are one.
KXColourDialog::KXColourDialog(COLORREF initial, DWORD flags, CWnd* parent)
    : CColorDialog(initial & 0x00FFFFFF, flags, parent)
{}

KXColourDialog::~KXColourDialog() = default;

} // namespace KXLib300
