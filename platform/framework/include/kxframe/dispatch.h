// Late-bound automation: driving an object through its IDispatch, the variant that owns its contents, and the
// exception that an object raises.
#pragma once

#include <kxframe/exception.h>
#include <kxframe/string.h>

#include <cstdarg>

/// Parameter codes of an InvokeHelper description: a zero-terminated byte string, one code per argument in order.
/// A by-value code takes the value through `...` (short and BOOL promoted to int, float to double, LPCTSTR for a
/// text, LPDISPATCH for an object); VTS_VARIANT and VTS_CY take the address of a VARIANT or CY; a by-reference code
/// (VT_BYREF added) takes a pointer that the object may write through.
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_CY "\x06"
#define VTS_DATE "\x07"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_UI1 "\x11"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PBSTR "\x48"
#define VTS_PDISPATCH "\x49"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_NONE ""

/// An object's own failure (DISP_E_EXCEPTION), with what its EXCEPINFO said; the deferred fill-in has run.
class KXFRAME_API COleDispatchException : public CException
{
    DECLARE_DYNAMIC(COleDispatchException)

    COleDispatchException(const wchar_t* description, UINT helpId, WORD code);

    /// The object's status: its scode, else DISP_E_EXCEPTION when it gave only a code.
    SCODE m_scError = DISP_E_EXCEPTION;
    WORD m_wCode;
    DWORD m_dwHelpContext;
    CString m_strDescription;
    CString m_strSource;
    CString m_strHelpFile;

protected:
    CString describe() const override;
};

/// A VARIANT that clears itself. Constructors from values own a copy; failures of a copy throw COleException.
class KXFRAME_API COleVariant : public tagVARIANT
{
public:
    COleVariant() noexcept { VariantInit(this); }
    COleVariant(const VARIANT& source);
    COleVariant(const COleVariant& source);
    COleVariant(const wchar_t* text);
    /// VT_I2 (the default), VT_BOOL (any non-zero value is VARIANT_TRUE) or VT_UI1.
    COleVariant(short value, VARTYPE type = VT_I2) noexcept;
    /// VT_I4 (the default), VT_BOOL or VT_ERROR.
    COleVariant(long value, VARTYPE type = VT_I4) noexcept;
    COleVariant(double value) noexcept;
    COleVariant(const CY& value) noexcept;
    /// VT_DISPATCH, taking a reference of its own.
    explicit COleVariant(IDispatch* object) noexcept;
    ~COleVariant() { VariantClear(this); }

    COleVariant& operator=(const VARIANT& source);
    COleVariant& operator=(const COleVariant& source) { return *this = static_cast<const VARIANT&>(source); }

    void Clear() noexcept { VariantClear(this); }
    /// Converts in place; throws COleException when the value has no such form.
    void ChangeType(VARTYPE type);
    /// Hands the contents over and leaves this empty.
    VARIANT Detach() noexcept;
};

/// The VT_ERROR variant that stands for a left-out optional argument (DISP_E_PARAMNOTFOUND).
KXFRAME_API const COleVariant& AfxOptionalArgument();

/// Calls an object through IDispatch. With no dispatch attached every call returns at once and leaves the result as
/// the caller preset it. A failure of the object throws COleDispatchException (DISP_E_EXCEPTION) or COleException
/// (any other status); the temporaries of a call are released either way. One thread uses a driver at a time.
class KXFRAME_API COleDispatchDriver
{
public:
    COleDispatchDriver() noexcept = default;
    /// Takes over the caller's reference when `autoRelease` is TRUE; else borrows the pointer.
    explicit COleDispatchDriver(LPDISPATCH dispatch, BOOL autoRelease = TRUE) noexcept;
    /// Shares the pointer, with a reference of its own.
    COleDispatchDriver(const COleDispatchDriver& source) noexcept;
    ~COleDispatchDriver() { ReleaseDispatch(); }

    /// Takes a reference on the source's pointer and releases the one held.
    const COleDispatchDriver& operator=(const COleDispatchDriver& source) noexcept;
    operator LPDISPATCH() const noexcept { return m_lpDispatch; }

    /// Releases what was held first.
    void AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease = TRUE) noexcept;
    /// Gives up the pointer without releasing it; the caller owns its reference.
    /// Releases the pointer when it is owned, and forgets it.
    void ReleaseDispatch() noexcept;

    /// `result` points to the C++ type of `resultType`: short for VT_I2, long for VT_I4, BOOL for VT_BOOL (TRUE or
    /// FALSE), double for VT_R8, CString for VT_BSTR, LPDISPATCH for VT_DISPATCH (an owned reference), VARIANT for
    /// VT_VARIANT (overwritten, not cleared first), CY for VT_CY. The result is coerced to that type. VT_EMPTY and
    /// a null `result` ask for none; after a throw `result` holds what it held before. `parameters` is a string of
    /// VTS_ codes, null for none.
    void InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result, const BYTE* parameters, ...);
    void InvokeHelperV(DISPID id, WORD flags, VARTYPE resultType, void* result, const BYTE* parameters,
                       va_list arguments);
    void GetProperty(DISPID id, VARTYPE type, void* value) const;
    /// One value, passed as for a parameter of that type; an object (VT_DISPATCH) is put by reference.
    template <class Value>
    void SetProperty(DISPID id, VARTYPE type, Value value)
    {
        const BYTE code[2] = {static_cast<BYTE>(type), 0};
        InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, code, value);
    }

    LPDISPATCH m_lpDispatch = nullptr;
    BOOL m_bAutoRelease = TRUE;
};
