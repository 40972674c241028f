// Dialog-initialisation data: the texts that a dialog's list and combo boxes start with.
//
// A run of records, each a control id (16 bits), a message (16 bits), a length (32 bits) and that many ANSI bytes;
// a control id of 0 ends the run. Records of other messages (the data of embedded controls, say) are skipped.
#include <kxframe/dialog.h>
#include <kxframe/scoped.h>

#include <limits>

namespace {

/// What the data of a resource may hold; data in memory gives no size and is read to its end record.
constexpr size_t kUnknownSize = std::numeric_limits<size_t>::max();
constexpr size_t kRecordHeaderSize = 8;

template <class T>
T valueAt(const BYTE* data, size_t offset)
{
    T value;
    memcpy(&value, data + offset, sizeof value);
    return value;
}

/// The ANSI text of a record, up to its first terminator.
CString textOf(const BYTE* bytes, DWORD length)
{
    const auto* text = reinterpret_cast<const char*>(bytes);
    const size_t count = std::find(text, text + length, '\0') - text;
    return CString(afx::widen(std::string_view(text, count), CP_ACP));
}

/// Adds each record's text to its control. FALSE when a control is missing or refuses a text; the rest are added.
bool fillControls(HWND dialog, const BYTE* data, size_t size)
{
    bool all = true;
    size_t at = 0;
    while (size - at >= sizeof(WORD)) {
        const WORD id = valueAt<WORD>(data, at);
        if (id == 0 || size - at < kRecordHeaderSize)
            break;
        const WORD message = valueAt<WORD>(data, at + 2);
        const DWORD length = valueAt<DWORD>(data, at + 4);
        at += kRecordHeaderSize;
        // A length that runs past the resource ends the run rather than reading beyond it.
        if (length > size - at)
            return false;
        const BYTE* text = data + at;
        at += length;
        if (message != kDialogInitListText && message != kDialogInitComboText)
            continue;
        const HWND control = ::GetDlgItem(dialog, id);
        const UINT add = message == kDialogInitListText ? LB_ADDSTRING : CB_ADDSTRING;
        // LB_ERR and LB_ERRSPACE, like their combo-box twins, are negative.
        if (!control || ::SendMessageW(control, add, 0, reinterpret_cast<LPARAM>(textOf(text, length).GetString())) < 0)
            all = false;
    }
    return all;
}

} // namespace

BOOL CDialog::ExecuteDlgInit(const wchar_t* templateName)
{
    if (!templateName)
        return TRUE;
    // The data lies beside the template, in the same module.
    const HINSTANCE module = AfxFindResourceHandle(templateName, RT_DIALOG);
    const HRSRC found = module ? FindResourceW(module, templateName, RT_DLGINIT) : nullptr;
    if (!found)
        return TRUE;
    const HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
    if (!data)
        return FALSE;
    return fillControls(m_hWnd, data, SizeofResource(module, found));
}

BOOL CDialog::ExecuteDlgInit(void* dialogInit)
{
    return !dialogInit || fillControls(m_hWnd, static_cast<const BYTE*>(dialogInit), kUnknownSize);
}
