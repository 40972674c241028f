// Wrappers of GDI objects.
#include "window/thread_data.h"

using afx::detail::permanentGdiObjects;

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

/// The wrapper of `object` that is a `Wrapper`: the newest permanent one, else a temporary one of this thread.
template <class Wrapper>
Wrapper* wrapperOf(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    if (auto* permanent = permanentGdiObjects().find<Wrapper>(object))
        return permanent;
    auto& temporaries = afx::detail::threadData().temporaryGdiObjects;
    const afx::detail::GdiKey key{object, RUNTIME_CLASS(Wrapper)};
    if (CGdiObject* temporary = temporaries.find(key))
        return static_cast<Wrapper*>(temporary);
    auto wrapper = std::make_unique<Wrapper>();
    wrapper->m_hObject = object;
    return static_cast<Wrapper*>(temporaries.add(key, std::move(wrapper)));
}

} // namespace

CGdiObject::~CGdiObject()
{
    const afx::KeepLastError keep;
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    if (CGdiObject* permanent = permanentGdiObjects().find(object))
        return permanent;
    // A temporary wrapper is of the class that suits the object, so that a caller may downcast it.
    switch (::GetObjectType(object)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return wrapperOf<CPen>(object);
    case OBJ_BRUSH:
        return wrapperOf<CBrush>(object);
    case OBJ_FONT:
        return wrapperOf<CFont>(object);
    case OBJ_BITMAP:
        return wrapperOf<CBitmap>(object);
    case OBJ_PAL:
        return wrapperOf<CPalette>(object);
    case OBJ_REGION:
        return wrapperOf<CRgn>(object);
    default:
        return wrapperOf<CGdiObject>(object);
    }
}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    Detach();
    // The wrapper owns the handle before the map can fail to grow, so that the handle of a Create call is deleted
    // with the wrapper when the memory exception leaves here; only FromHandle then does not find this wrapper.
    m_hObject = object;
    permanentGdiObjects().add(object, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    const HGDIOBJ object = std::exchange(m_hObject, nullptr);
    if (object)
        permanentGdiObjects().remove(object, this);
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    const HGDIOBJ object = Detach();
    return object && ::DeleteObject(object);
}

void CGdiObject::attachCreated(HGDIOBJ object)
{
    if (!Attach(object))
        AfxThrowResourceException();
}

CPen* CPen::FromHandle(HPEN pen)
{
    return wrapperOf<CPen>(pen);
}

CBrush* CBrush::FromHandle(HBRUSH brush)
{
    return wrapperOf<CBrush>(brush);
}

BOOL CBrush::CreatePatternBrush(CBitmap* pattern)
{
    return pattern && Attach(::CreatePatternBrush(*pattern));
}

CFont* CFont::FromHandle(HFONT font)
{
    return wrapperOf<CFont>(font);
}

BOOL CFont::CreatePointFont(int decipoints, const wchar_t* face, CDC* dc)
{
    LOGFONTW font{};
    font.lfCharSet = DEFAULT_CHARSET;
    if (face)
        wcsncpy_s(font.lfFaceName, face, _TRUNCATE);

    // Tenths of a point become the logical units of the context: its pixels per inch, then its mapping.
    const HDC screen = dc ? nullptr : ::GetDC(nullptr);
    const HDC measured = dc ? (dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC) : screen;
    constexpr int kDecipointsPerInch = 720;
    POINT height{0, ::MulDiv(::GetDeviceCaps(measured, LOGPIXELSY), decipoints, kDecipointsPerInch)};
    POINT origin{0, 0};
    ::DPtoLP(measured, &height, 1);
    ::DPtoLP(measured, &origin, 1);
    if (screen)
        ::ReleaseDC(nullptr, screen);
    font.lfHeight = -std::abs(height.y - origin.y);
    return CreateFontIndirect(&font);
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap)
{
    return wrapperOf<CBitmap>(bitmap);
}

BOOL CBitmap::LoadBitmap(const wchar_t* name)
{
    return Attach(::LoadBitmapW(AfxFindResourceHandle(name, RT_BITMAP), name));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return dc && Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height));
}
