// Command targets as COM objects: their count, one identity, and the automation IDispatch of a dispatch map.
#include <kxframe/interface_map.h>

#include <gtest/gtest.h>

namespace {

// Two command targets are used through their COM interfaces to check identity, reference counts
// and calls by name or number. Counter's dispatch map leads Invoke to Step and Total, which share
// m_total; Shape's interface map adds IPersist next to IDispatch. The destructor of Counter raises
// this variable, and the test sets it back to 0 just before the final releases, so a 1 afterwards
// means that the last Release deleted the object.
int deleted = 0;

/// A counter for automation clients: Step adds its argument, Total reads the sum.
class Counter : public CCmdTarget
{
public:
    Counter() { EnableAutomation(); }
    ~Counter() override { ++deleted; }

    HRESULT Step(WORD flags, DISPPARAMS* parameters, VARIANT*)
    {
        // The argument count is tested before rgvarg[0] is read, so a call with an empty list is
        // refused without touching the array.
        if (!(flags & DISPATCH_METHOD) || parameters->cArgs != 1 || parameters->rgvarg[0].vt != VT_I4)
            return DISP_E_TYPEMISMATCH;
        m_total += parameters->rgvarg[0].lVal;
        return S_OK;
    }
    HRESULT Total(WORD, DISPPARAMS*, VARIANT* result)
    {
        // A caller that does not want the value may pass null.
        if (result) {
            result->vt = VT_I4;
            result->lVal = m_total;
        }
        return S_OK;
    }

    DECLARE_DISPATCH_MAP()

private:
    long m_total = 0;
};

// clang-format off
BEGIN_DISPATCH_MAP(Counter, CCmdTarget)
    DISP_HANDLER(L"Step", 1, &Counter::Step)
    DISP_HANDLER(L"Total", 2, &Counter::Total)
END_DISPATCH_MAP()
// clang-format on

DISPID idOf(IDispatch* dispatch, const wchar_t* name)
{
    DISPID id = 0;
    auto* names = const_cast<LPOLESTR>(name);
    return dispatch->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id) == S_OK ? id : DISPID_UNKNOWN;
}

TEST(Automation, TheDispatchMapAnswersByNameAndByNumber)
{
    auto* counter = new Counter;
    // FALSE asks for the pointer without a new reference, so the count is still the creator's 1
    // here.
    IDispatch* dispatch = counter->GetIDispatch(FALSE);
    ASSERT_NE(dispatch, nullptr);
    // Names are matched without regard to case: the map's entry is Step.
    EXPECT_EQ(idOf(dispatch, L"STEP"), 1);
    EXPECT_EQ(idOf(dispatch, L"Reset"), DISPID_UNKNOWN);

    VARIANT argument;
    argument.vt = VT_I4;
    argument.lVal = 5;
    DISPPARAMS one{&argument, nullptr, 1, 0};
    // Both rounds reuse the same argument, so the total read below is 0 + 5 + 5 = 10.
    for (int each = 0; each < 2; ++each)
        ASSERT_EQ(dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &one, nullptr, nullptr, nullptr), S_OK);
    VARIANT total;
    DISPPARAMS none{};
    ASSERT_EQ(dispatch->Invoke(2, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &total, nullptr, nullptr), S_OK);
    EXPECT_EQ(total.lVal, 10);
    EXPECT_EQ(dispatch->Invoke(9, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    // Number 1 is in the map, so this refusal comes from Step itself, which sees cArgs 0.
    EXPECT_EQ(dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), DISP_E_TYPEMISMATCH);
    UINT count = 9;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u) << "the counter has no type library";

    // The creator's reference is the first; the last release deletes the object.
    deleted = 0;
    dispatch->AddRef();
    EXPECT_EQ(counter->m_dwRef, 2);
    dispatch->Release();
    // The count goes 1, 2, 1, 0 over these calls, so neither counter nor dispatch may be used
    // after this line.
    dispatch->Release();
    EXPECT_EQ(deleted, 1);
}

/// A target with two interfaces of its own besides automation.
class Shape : public CCmdTarget
{
public:
    Shape() { EnableAutomation(); }

    BEGIN_INTERFACE_PART(Persist, IPersist)
        STDMETHODIMP GetClassID(CLSID * id) override
        {
            *id = CLSID_NULL;
            return S_OK;
        }
    END_INTERFACE_PART(Persist)

    DECLARE_INTERFACE_MAP()
};

BEGIN_INTERFACE_MAP(Shape, CCmdTarget)
    INTERFACE_PART(Shape, IID_IPersist, Persist)
END_INTERFACE_MAP()

IMPLEMENT_PART_UNKNOWN(Shape, Persist)

TEST(Automation, EveryInterfaceAnswersIUnknownAlike)
{
    Shape shape;
    IUnknown* fromPersist = nullptr;
    IUnknown* fromDispatch = nullptr;
    ASSERT_EQ(shape.m_xPersist.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromPersist)), S_OK);
    ASSERT_EQ(shape.GetIDispatch(FALSE)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromDispatch)), S_OK);
    EXPECT_EQ(fromPersist, fromDispatch);
    EXPECT_EQ(fromPersist, static_cast<IUnknown*>(&shape.m_xPersist));
    IPersist* persist = nullptr;
    ASSERT_EQ(shape.GetIDispatch(FALSE)->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)), S_OK);
    // Starts as a non-null value, so the check below proves that a failed query clears the
    // pointer.
    void* none = &none;
    EXPECT_EQ(shape.InternalQueryInterface(IID_IStream, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    // The creator's 1 plus three successful queries; the refused one adds nothing.
    EXPECT_EQ(shape.m_dwRef, 4);
    persist->Release();
    fromPersist->Release();
    fromDispatch->Release();
    EXPECT_EQ(shape.m_dwRef, 1) << "the creator's reference is left, so the object on the stack stays";
    EXPECT_EQ(CCmdTarget().GetIDispatch(TRUE), nullptr) << "without automation there is no IDispatch";
}

} // namespace
