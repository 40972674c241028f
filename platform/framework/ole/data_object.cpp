// The data objects that a container reads from.
#include <kxframe/ole_client.h>

#include <utility>

namespace {

// Works on a copy, so the caller's description stays unchanged, and format always overrides the
// one in it. Without a description it asks for the whole content in any of the listed media.
FORMATETC wanted(CLIPFORMAT format, const FORMATETC* description)
{
    if (description) {
        FORMATETC copy = *description;
        copy.cfFormat = format;
        return copy;
    }
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1,
                     TYMED_HGLOBAL | TYMED_MFPICT | TYMED_ENHMF | TYMED_GDI | TYMED_ISTORAGE | TYMED_ISTREAM |
                         TYMED_FILE};
}

} // namespace

COleDataObject::~COleDataObject()
{
    Release();
}

// Adds no reference: with autoRelease the caller's own reference passes to this object, and
// otherwise the pointer is only borrowed.
void COleDataObject::Attach(IDataObject* data, BOOL autoRelease)
{
    Release();
    m_data = data;
    m_autoRelease = autoRelease;
}

void COleDataObject::Release()
{
    // The member is cleared before the call, so a second Release does nothing.
    if (IDataObject* data = std::exchange(m_data, nullptr); data && m_autoRelease)
        data->Release();
}

BOOL COleDataObject::AttachClipboard()
{
    IDataObject* clipboard = nullptr;
    if (FAILED(OleGetClipboard(&clipboard)) || !clipboard)
        return FALSE;
    Attach(clipboard, TRUE);
    return TRUE;
}

IDataObject* COleDataObject::GetIDataObject(BOOL addRef) const
{
    if (m_data && addRef)
        m_data->AddRef();
    return m_data;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, const FORMATETC* description) const
{
    if (!m_data)
        return FALSE;
    FORMATETC asked = wanted(format, description);
    // Compared with S_OK because S_FALSE would also pass a SUCCEEDED test.
    return m_data->QueryGetData(&asked) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT format, STGMEDIUM* medium, const FORMATETC* description) const
{
    if (!m_data || !medium)
        return FALSE;
    FORMATETC asked = wanted(format, description);
    *medium = STGMEDIUM{};
    // After success the caller owns the medium and must release it.
    return SUCCEEDED(m_data->GetData(&asked, medium));
}
