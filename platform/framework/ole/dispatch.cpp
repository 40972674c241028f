/*
 * Calls automation objects through IDispatch::Invoke using C variable arguments, and turns
 * failures into exceptions. InvokeHelper and GetProperty both end in InvokeHelperV, which builds
 * the VARIANT arguments from a string of type codes, makes the call, and then either throws or
 * converts the result into the caller's variable. COleVariant owns the contents of one VARIANT,
 * while COleDispatchDriver holds an interface pointer that it releases only if told to.
 */
#include <kxframe/dispatch.h>

#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(COleDispatchException, CException)

COleDispatchException::COleDispatchException(const wchar_t* description, UINT helpId, WORD code)
    : m_wCode(code), m_dwHelpContext(helpId), m_strDescription(description)
{}

CString COleDispatchException::describe() const
{
    return m_strDescription;
}

namespace {

void throwIfFailed(HRESULT status)
{
    if (FAILED(status))
        AfxThrowOleException(status);
}

/// Takes the object's EXCEPINFO apart; its strings are freed whatever happens.
[[noreturn]] void throwDispatchException(EXCEPINFO& info)
{
    // An object may put off filling in the details, so this has to run before any field is read.
    if (info.pfnDeferredFillIn)
        info.pfnDeferredFillIn(&info);
    // Set up before the exception is built, because building it copies the strings and may itself
    // throw.
    struct Strings
    {
        EXCEPINFO& info;
        ~Strings()
        {
            SysFreeString(info.bstrSource);
            SysFreeString(info.bstrDescription);
            SysFreeString(info.bstrHelpFile);
        }
    } strings{info};
    auto* exception = new COleDispatchException(info.bstrDescription, info.dwHelpContext, info.wCode);
    // An object may report through wCode and leave scode zero. The general code then stands in, so
    // m_scError is never zero.
    exception->m_scError = info.scode ? info.scode : DISP_E_EXCEPTION;
    exception->m_strSource = info.bstrSource;
    exception->m_strHelpFile = info.bstrHelpFile;
    throw exception;
}

constexpr BYTE kByReference = 0x40;

/// The arguments of one call, in the reverse order that IDispatch::Invoke reads them; the texts made for the call
/// are freed with it.
class Arguments
{
public:
    // Codes is a zero-terminated string with one type code per argument, and null means no
    // arguments. For the codes VT_I4, VT_BSTR the number goes to m_values[1] and the text to
    // m_values[0].
    Arguments(const BYTE* codes, va_list arguments)
    {
        const size_t count = codes ? strlen(reinterpret_cast<const char*>(codes)) : 0;
        m_values.resize(count);
        for (VARIANT& value : m_values)
            VariantInit(&value);
        // The variable arguments can only be read from left to right, so the reversal is done by
        // choosing the target slot.
        for (size_t i = 0; i < count; ++i)
            take(m_values[count - 1 - i], codes[i], arguments);
    }
    Arguments(const Arguments&) = delete;

    std::vector<VARIANT>& values() { return m_values; }
    /// The value of a put, which stands first.
    bool lastIsObject() const { return !m_values.empty() && m_values.front().vt == VT_DISPATCH; }

private:
    void take(VARIANT& value, BYTE code, va_list& arguments)
    {
        // A parameter code marks a reference with 0x40, which stands for VT_BYREF.
        value.vt = code & kByReference ? static_cast<VARTYPE>((code & ~kByReference) | VT_BYREF) : code;
        if (value.vt & VT_BYREF) {
            value.byref = va_arg(arguments, void*);
            return;
        }
        switch (code) {
        case VT_UI1:
            // Small integers reach a variable argument list as int, and float as double. They have
            // to be read as those types and narrowed here.
            value.bVal = static_cast<BYTE>(va_arg(arguments, int));
            break;
        case VT_I2:
            value.iVal = static_cast<short>(va_arg(arguments, int));
            break;
        case VT_I4:
            value.lVal = va_arg(arguments, long);
            break;
        case VT_R4:
            value.fltVal = static_cast<float>(va_arg(arguments, double));
            break;
        case VT_R8:
            value.dblVal = va_arg(arguments, double);
            break;
        case VT_DATE:
            value.date = va_arg(arguments, double);
            break;
        case VT_CY:
            // A currency value is passed by address, unlike the other numbers.
            value.cyVal = *va_arg(arguments, const CY*);
            break;
        case VT_ERROR:
            value.scode = va_arg(arguments, long);
            break;
        case VT_BOOL:
            // VARIANT_TRUE is -1, so a C truth value such as 1 has to be translated.
            value.boolVal = va_arg(arguments, int) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_DISPATCH:
            // Borrowed for the call without AddRef, so the caller must keep the object alive until
            // Invoke returns. The same holds for VT_UNKNOWN.
            value.pdispVal = va_arg(arguments, IDispatch*);
            break;
        case VT_UNKNOWN:
            value.punkVal = va_arg(arguments, IUnknown*);
            break;
        case VT_BSTR:
            value.bstrVal = copyText(va_arg(arguments, const wchar_t*));
            break;
        // The caller's variant is lent to the object for the call, not copied.
        case VT_VARIANT:
            value = *va_arg(arguments, const VARIANT*);
            break;
        default:
            // An unknown code has to stop the call: the size of its argument is unknown, so those
            // after it could not be read.
            AfxThrowInvalidArgException();
        }
    }

    BSTR copyText(const wchar_t* text)
    {
        // Room is reserved before the text is allocated, so adding its owner afterwards cannot
        // fail and leak it.
        m_texts.reserve(m_texts.size() + 1);
        BSTR copy = SysAllocString(text);
        // Null text is passed on as a null BSTR, so only a failed copy of real text is an error.
        if (text && !copy)
            AfxThrowMemoryException();
        m_texts.emplace_back(copy);
        return copy;
    }

    struct FreeText
    {
        void operator()(BSTR text) const { SysFreeString(text); }
    };

    std::vector<VARIANT> m_values;
    // Owners, so that a constructor that throws halfway frees what it made too.
    std::vector<std::unique_ptr<OLECHAR, FreeText>> m_texts;
};

/// Moves the coerced result into the caller's variable; the variant is emptied or handed over.
void storeResult(VARIANT& value, VARTYPE type, void* result)
{
    // The conversion is done in place and releases what the variant held before. VT_VARIANT means
    // that the caller takes the result in whatever type it came.
    if (type != VT_VARIANT && value.vt != type) {
        const HRESULT status = VariantChangeType(&value, &value, 0, type);
        if (FAILED(status)) {
            VariantClear(&value);
            AfxThrowOleException(status);
        }
    }
    switch (type) {
    case VT_UI1:
        *static_cast<BYTE*>(result) = value.bVal;
        break;
    case VT_I2:
        *static_cast<short*>(result) = value.iVal;
        break;
    case VT_I4:
        *static_cast<long*>(result) = value.lVal;
        break;
    case VT_R4:
        *static_cast<float*>(result) = value.fltVal;
        break;
    case VT_R8:
        *static_cast<double*>(result) = value.dblVal;
        break;
    case VT_DATE:
        *static_cast<DATE*>(result) = value.date;
        break;
    case VT_CY:
        *static_cast<CY*>(result) = value.cyVal;
        break;
    case VT_ERROR:
        *static_cast<SCODE*>(result) = value.scode;
        break;
    // The caller's variable is a four-byte BOOL, not the two-byte VARIANT_BOOL.
    case VT_BOOL:
        *static_cast<BOOL*>(result) = value.boolVal != VARIANT_FALSE;
        break;
    case VT_BSTR: {
        // Frees the BSTR even if copying it throws. Passing its stored length keeps any null
        // characters inside the text.
        const std::unique_ptr<OLECHAR, decltype(&SysFreeString)> text(value.bstrVal, &SysFreeString);
        *static_cast<CString*>(result) = CString(text.get(), static_cast<int>(SysStringLen(text.get())));
        return;
    }
    // The reference moves to the caller, who must release it. VT_UNKNOWN works the same way.
    case VT_DISPATCH:
        *static_cast<IDispatch**>(result) = value.pdispVal;
        return;
    case VT_UNKNOWN:
        *static_cast<IUnknown**>(result) = value.punkVal;
        return;
    // Ownership of the contents moves to the caller. The old contents of the target are
    // overwritten without being cleared, so it should hold nothing that needs freeing.
    case VT_VARIANT:
        *static_cast<VARIANT*>(result) = value;
        return;
    default:
        VariantClear(&value);
        AfxThrowInvalidArgException();
    }
}

} // namespace

COleVariant::COleVariant(const VARIANT& source)
{
    // VariantCopy clears its target first, so uninitialised memory would be taken for something to
    // free.
    VariantInit(this);
    throwIfFailed(VariantCopy(this, const_cast<VARIANT*>(&source)));
}

COleVariant::COleVariant(const COleVariant& source) : COleVariant(static_cast<const VARIANT&>(source)) {}

COleVariant::COleVariant(const wchar_t* text)
{
    VariantInit(this);
    vt = VT_BSTR;
    bstrVal = SysAllocString(text);
    if (text && !bstrVal) {
        vt = VT_EMPTY;
        AfxThrowMemoryException();
    }
}

COleVariant::COleVariant(short value, VARTYPE type) noexcept
{
    VariantInit(this);
    // Any type other than VT_BOOL or VT_UI1 falls back to VT_I2, so vt always matches the member
    // that is set.
    vt = type == VT_BOOL || type == VT_UI1 ? type : VT_I2;
    if (vt == VT_BOOL)
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    else if (vt == VT_UI1)
        bVal = static_cast<BYTE>(value);
    else
        iVal = value;
}

COleVariant::COleVariant(long value, VARTYPE type) noexcept
{
    VariantInit(this);
    // VT_BOOL and VT_ERROR are honoured, and any other type becomes VT_I4.
    vt = type == VT_BOOL || type == VT_ERROR ? type : VT_I4;
    if (vt == VT_BOOL)
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    else if (vt == VT_ERROR)
        scode = value;
    else
        lVal = value;
}

COleVariant::COleVariant(double value) noexcept
{
    VariantInit(this);
    vt = VT_R8;
    dblVal = value;
}

COleVariant::COleVariant(const CY& value) noexcept
{
    VariantInit(this);
    vt = VT_CY;
    cyVal = value;
}

COleVariant::COleVariant(IDispatch* object) noexcept
{
    VariantInit(this);
    vt = VT_DISPATCH;
    pdispVal = object;
    // The variant holds a reference of its own; the caller keeps theirs.
    if (object)
        object->AddRef();
}

COleVariant& COleVariant::operator=(const VARIANT& source)
{
    if (&source != this)
        throwIfFailed(VariantCopy(this, const_cast<VARIANT*>(&source)));
    return *this;
}

void COleVariant::ChangeType(VARTYPE type)
{
    if (this->vt != type)
        throwIfFailed(VariantChangeType(this, this, 0, type));
}

VARIANT COleVariant::Detach() noexcept
{
    // Copied bit by bit, then this variant is emptied, so exactly one owner remains and the caller
    // must clear the returned value.
    const VARIANT contents = *this;
    VariantInit(this);
    return contents;
}

const COleVariant& AfxOptionalArgument()
{
    // VT_ERROR with DISP_E_PARAMNOTFOUND is the automation convention for an optional argument
    // that was left out.
    static const COleVariant omitted(static_cast<long>(DISP_E_PARAMNOTFOUND), VT_ERROR);
    return omitted;
}

COleDispatchDriver::COleDispatchDriver(LPDISPATCH dispatch, BOOL autoRelease) noexcept
    : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease)
{}

COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& source) noexcept : m_lpDispatch(source.m_lpDispatch)
{
    if (m_lpDispatch)
        m_lpDispatch->AddRef();
}

const COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& source) noexcept
{
    // Read first: the source may be this driver.
    LPDISPATCH shared = source.m_lpDispatch;
    // The new reference is taken before the old one is released. If both drivers hold the same
    // object, releasing first could destroy it.
    if (shared)
        shared->AddRef();
    ReleaseDispatch();
    m_lpDispatch = shared;
    // This driver now owns a counted reference, even if it only borrowed its previous pointer.
    m_bAutoRelease = TRUE;
    return *this;
}

// Adds no reference: with autoRelease the driver takes over the caller's.
void COleDispatchDriver::AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease) noexcept
{
    ReleaseDispatch();
    m_lpDispatch = dispatch;
    m_bAutoRelease = autoRelease;
}

void COleDispatchDriver::ReleaseDispatch() noexcept
{
    if (m_lpDispatch && m_bAutoRelease)
        m_lpDispatch->Release();
    // Cleared even when the pointer was only borrowed, so a second call does nothing.
    m_lpDispatch = nullptr;
}

void COleDispatchDriver::InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result, const BYTE* parameters,
                                      ...)
{
    va_list arguments;
    va_start(arguments, parameters);
    struct End
    {
        va_list& list;
        ~End() { va_end(list); }
    } end{arguments};
    InvokeHelperV(id, flags, resultType, result, parameters, arguments);
}

void COleDispatchDriver::InvokeHelperV(DISPID id, WORD flags, VARTYPE resultType, void* result, const BYTE* parameters,
                                       va_list list)
{
    // An empty driver ignores the call without an error, and result is left untouched.
    if (!m_lpDispatch)
        return;
    va_list copy;
    // Reads from a copy, so the caller's list is not advanced and remains the caller's to end.
    va_copy(copy, list);
    Arguments arguments(parameters, copy);
    va_end(copy);

    DISPPARAMS call{arguments.values().data(), nullptr, static_cast<UINT>(arguments.values().size()), 0};
    DISPID named = DISPID_PROPERTYPUT;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        // Automation requires the new value of a property to be marked as the named argument
        // DISPID_PROPERTYPUT. Named arguments stand first, which is where the reversed order puts
        // the last argument passed.
        call.rgdispidNamedArgs = &named;
        call.cNamedArgs = 1;
        // An object is put by reference, so that the property holds that object rather than its value.
        if (arguments.lastIsObject())
            flags = DISPATCH_PROPERTYPUTREF;
    }
    const bool wantsResult = resultType != VT_EMPTY && result;
    VARIANT value;
    VariantInit(&value);
    // Zeroed so that strings the object leaves unset are null and can be passed to SysFreeString.
    EXCEPINFO info{};
    UINT badArgument = 0;
    const HRESULT status =
        m_lpDispatch->Invoke(id, IID_NULL, 0, flags, &call, wantsResult ? &value : nullptr, &info, &badArgument);
    if (FAILED(status)) {
        VariantClear(&value);
        // Only this status means that info was filled in. The function called here also frees its
        // strings.
        if (status == DISP_E_EXCEPTION)
            throwDispatchException(info);
        AfxThrowOleException(status);
    }
    // When no result is wanted the object was given a null pointer, so there is nothing to store
    // or clear.
    if (wantsResult)
        storeResult(value, resultType, result);
}

void COleDispatchDriver::GetProperty(DISPID id, VARTYPE type, void* value) const
{
    // The null parameter string means that no variable arguments are read.
    const_cast<COleDispatchDriver*>(this)->InvokeHelper(id, DISPATCH_PROPERTYGET, type, value, nullptr);
}
