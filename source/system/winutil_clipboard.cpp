// Text offered to the clipboard through an OLE data source.
#include <kxframe/data_source.h>
#include <kxframe/scoped.h>
#include <kxlib/winutil.h>

namespace KXLib300 {

KXBool CacheClipboardText(const KXString& text, COleDataSource& source)
{
    const SIZE_T bytes = (static_cast<SIZE_T>(text.GetLength()) + 1) * sizeof(wchar_t);
    afx::UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes));
    if (!block)
        return FALSE;
    {
        const afx::GlobalView<wchar_t> view(block.get());
        if (!view.get())
            return FALSE;
        std::copy_n(text.GetString(), text.GetLength() + 1, view.get());
    }
    source.CacheGlobalData(CF_UNICODETEXT, block.release());
    return TRUE;
}

} // namespace KXLib300
