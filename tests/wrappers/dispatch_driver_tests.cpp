// The dispatch driver against a recording object: how arguments, puts and results travel, and how failures return.
#include "mapx_recorder.h"
#include "support/host.h"

#include <kxframe/dispatch.h>

using kxtest::Argument;
using kxtest::Recorder;

namespace {

constexpr DISPID kMember = 17;

TEST(DispatchDriver, PassesArgumentsInDeclarationOrderWithTheirTypes)
{
    Recorder object;
    Recorder other;
    COleDispatchDriver driver(&object, FALSE);
    const COleVariant text(L"inside");
    static const BYTE codes[] = VTS_I2 VTS_I4 VTS_R8 VTS_BOOL VTS_BSTR VTS_VARIANT VTS_DISPATCH VTS_PI4;
    long out = 0;
    driver.InvokeHelper(kMember, DISPATCH_METHOD, VT_EMPTY, nullptr, codes, short{-7}, 70000L, 2.5, TRUE, L"text",
                        &text, static_cast<IDispatch*>(&other), &out);
    ASSERT_EQ(object.invocations.size(), 1u);
    const kxtest::Invocation& call = object.invocations[0];
    EXPECT_EQ(call.id, kMember);
    EXPECT_EQ(call.flags, DISPATCH_METHOD);
    EXPECT_THAT(call.named, testing::IsEmpty());
    EXPECT_THAT(call.arguments,
                testing::ElementsAre(Argument{VT_I2, L"-7"}, Argument{VT_I4, L"70000"}, Argument{VT_R8, L"2.500000"},
                                     Argument{VT_BOOL, L"true"}, Argument{VT_BSTR, L"text"},
                                     Argument{VT_BSTR, L"inside"}, Argument{VT_DISPATCH, L"object"},
                                     Argument{VT_I4 | VT_BYREF, L"reference"}));
    EXPECT_EQ(other.references(), 1); // lent for the call, not kept
}

TEST(DispatchDriver, PutsNameTheirValueAndPutObjectsByReference)
{
    Recorder object;
    Recorder value;
    COleDispatchDriver driver(&object, FALSE);
    driver.SetProperty(3, VT_I2, short{12});
    driver.SetProperty(4, VT_DISPATCH, static_cast<IDispatch*>(&value));
    driver.SetProperty(5, VT_BOOL, FALSE);
    ASSERT_EQ(object.invocations.size(), 3u);
    EXPECT_EQ(object.invocations[0].flags, DISPATCH_PROPERTYPUT);
    EXPECT_THAT(object.invocations[0].named, testing::ElementsAre(DISPID_PROPERTYPUT));
    EXPECT_THAT(object.invocations[0].arguments, testing::ElementsAre(Argument{VT_I2, L"12"}));
    EXPECT_EQ(object.invocations[1].flags, DISPATCH_PROPERTYPUTREF);
    EXPECT_THAT(object.invocations[1].named, testing::ElementsAre(DISPID_PROPERTYPUT));
    EXPECT_THAT(object.invocations[2].arguments, testing::ElementsAre(Argument{VT_BOOL, L"false"}));
}

TEST(DispatchDriver, CoercesResultsToTheAskedType)
{
    Recorder object;
    COleDispatchDriver driver(&object, FALSE);
    BOOL flag = 5;
    object.answer = COleVariant(short{1}, VT_BOOL);
    driver.GetProperty(1, VT_BOOL, &flag);
    EXPECT_EQ(flag, 1); // VARIANT_TRUE comes back as TRUE

    long number = 0;
    object.answer = COleVariant(L"42");
    driver.GetProperty(1, VT_I4, &number);
    EXPECT_EQ(number, 42);

    CString text;
    object.answer = COleVariant(2.5);
    driver.GetProperty(1, VT_BSTR, &text);
    EXPECT_EQ(text, L"2.5");

    object.answer = COleVariant(L"not a number");
    number = -1;
    const auto thrown = kxtest::thrownBy([&] { driver.GetProperty(1, VT_I4, &number); });
    const auto* ole = dynamic_cast<COleException*>(thrown.get());
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(ole->m_sc, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(number, -1);
}

TEST(DispatchDriver, TheObjectsOwnFailureIsADispatchExceptionAndAnyOtherAnOleException)
{
    Recorder object;
    Recorder argument;
    COleDispatchDriver driver(&object, FALSE);
    static const BYTE codes[] = VTS_BSTR VTS_DISPATCH;
    object.failure = DISP_E_EXCEPTION;
    auto thrown = kxtest::thrownBy([&] {
        driver.InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, codes, L"t", static_cast<IDispatch*>(&argument));
    });
    const auto* dispatch = dynamic_cast<COleDispatchException*>(thrown.get());
    ASSERT_NE(dispatch, nullptr);
    EXPECT_EQ(dispatch->m_strDescription, L"the map said no");
    EXPECT_EQ(dispatch->m_strSource, L"map");
    EXPECT_EQ(dispatch->m_wCode, 1001);
    EXPECT_EQ(dispatch->m_scError, DISP_E_EXCEPTION);

    object.failure = DISP_E_MEMBERNOTFOUND;
    thrown = kxtest::thrownBy([&] { driver.InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); });
    const auto* ole = dynamic_cast<COleException*>(thrown.get());
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(ole->m_sc, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(argument.references(), 1);
}

TEST(DispatchDriver, WithNothingAttachedReturnsAtOnceAndKeepsThePreset)
{
    COleDispatchDriver driver;
    double value = -1;
    driver.GetProperty(1, VT_R8, &value);
    driver.InvokeHelper(2, DISPATCH_METHOD, VT_R8, &value, reinterpret_cast<const BYTE*>(VTS_I4), 3L);
    driver.SetProperty(3, VT_R8, 2.0);
    EXPECT_EQ(value, -1);
}

TEST(DispatchDriver, CopiesShareTheObjectWithAReferenceEach)
{
    Recorder object;
    object.AddRef(); // the reference the first driver takes over
    {
        COleDispatchDriver first(&object);
        COleDispatchDriver second(first);
        EXPECT_EQ(object.references(), 3);
        COleDispatchDriver third;
        third = second;
        EXPECT_EQ(object.references(), 4);
        const COleDispatchDriver& same = third;
        third = same;
        EXPECT_EQ(object.references(), 4);
    }
    EXPECT_EQ(object.references(), 1);
}

} // namespace
