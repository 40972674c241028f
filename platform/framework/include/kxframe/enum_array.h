// An enumerator over an array of fixed-size elements, for the IEnumXxx interfaces that all share one shape.
#pragma once

#include <kxframe/interface_map.h>

/// The shape of every IEnumXxx interface: Next, Skip, Reset and Clone over elements of some type. A subclass lists
/// its enumerator part under the interface's real IID.
struct IEnumVOID : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, void* elements, ULONG* fetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumVOID** clone) = 0;
};

/// Walks `count` elements of `elementSize` bytes. A clone shares its source's array and holds a reference on the
/// source, so the array lives as long as any of them. The array is freed (delete[]) by the last of them when
/// `needFree` was given. Used from one apartment thread.
class KXFRAME_API CEnumArray : public CCmdTarget
{
public:
    CEnumArray(size_t elementSize, const void* elements, UINT count, BOOL needFree = FALSE);
    ~CEnumArray() override;

protected:
    /// Copies the next element to `out` and moves on; FALSE at the end.
    virtual BOOL OnNext(void* out);
    /// FALSE at the end.
    virtual BOOL OnSkip();
    virtual void OnReset();
    /// A new enumerator over the same array with this one as its source; null when memory runs out. A subclass
    /// that answers another IID overrides it to make one of its own class, passing `this` to SetSource.
    virtual CEnumArray* OnClone();
    /// Makes this enumerator a clone of `source`, which it holds until it goes.
    void SetSource(CEnumArray* source);

    size_t m_nSizeElem;
    CCmdTarget* m_pClonedFrom = nullptr; ///< The source of a clone, else null.
    BYTE* m_pvEnum;                      ///< The elements.
    UINT m_nSize;                        ///< Their number.
    UINT m_nCurPos = 0;                  ///< The next element's index.
    BOOL m_bNeedFree;

    // clang-format off
    BEGIN_EXPORTED_INTERFACE_PART(KXFRAME_API, EnumVOID, IEnumVOID)
        STDMETHODIMP Next(ULONG count, void* elements, ULONG* fetched) override;
        STDMETHODIMP Skip(ULONG count) override;
        STDMETHODIMP Reset() override;
        STDMETHODIMP Clone(IEnumVOID** clone) override;
    END_INTERFACE_PART(EnumVOID)
    // clang-format on

    DECLARE_INTERFACE_MAP()
};
