// Dialog templates given the system's dialog font.
#include <kxframe/dialog_template.h>
#include <kxframe/scoped.h>
#include <kxlib/winutil.h>

namespace KXLib300 {
namespace {

/// The fonts that older templates name for "the dialog font"; only these are replaced.
constexpr const wchar_t* kDialogFonts[] = {L"MS Shell Dlg", L"MS Sans Serif", L"Helv"};
/// The size that stands for "the usual size": it becomes the system font's own.
constexpr WORD kUsualPointSize = 8;

bool isDialogFont(const CString& face)
{
    return std::any_of(std::begin(kDialogFonts), std::end(kDialogFonts),
                       [&](const wchar_t* name) { return face.CompareNoCase(name) == 0; });
}

} // namespace

HGLOBAL SetDlgTemplateFont(HGLOBAL dialogTemplate)
{
    const auto* locked = static_cast<const DLGTEMPLATE*>(dialogTemplate ? LockResource(dialogTemplate) : nullptr);
    if (!locked)
        return nullptr;
    CDialogTemplate copy(locked);
    if (!copy.m_hTemplate)
        return nullptr;
    CString face;
    WORD size = 0;
    if (copy.GetFont(face, size)) {
        if (!GetSystemMetrics(SM_DBCSENABLED) || !isDialogFont(face))
            return nullptr;
        if (size == kUsualPointSize)
            size = 0;
    }
    return copy.SetSystemFont(size) ? copy.Detach() : nullptr;
}

} // namespace KXLib300
