// The tour of the sketch's automation object: every call goes through IDispatch by name, as a script's would.
#include "sketch_automation.h"

#include "sketch_document.h"

#include <kxframe/scoped.h>

#include <vector>

namespace {

/// A VARIANT that clears itself.
struct Variant : VARIANT
{
    Variant() { VariantInit(this); }
    explicit Variant(const wchar_t* text) : Variant()
    {
        vt = VT_BSTR;
        bstrVal = SysAllocString(text);
    }
    explicit Variant(long number) : Variant()
    {
        vt = VT_I4;
        lVal = number;
    }
    ~Variant() { VariantClear(this); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    CString text() const { return vt == VT_BSTR && bstrVal ? CString(bstrVal) : CString(); }
    /// The object it holds, with a reference of its own; null for anything else.
    afx::ComPtr<IDispatch> object() const
    {
        return vt == VT_DISPATCH ? afx::ComPtr<IDispatch>(pdispVal) : afx::ComPtr<IDispatch>();
    }
};

/// Calls `name` on `object` with `arguments` (in the order a script writes them), as a method or property get
/// (`flags`), or as a property put; the result goes to `result` unless it is null.
HRESULT call(IDispatch* object, const wchar_t* name, WORD flags, const std::vector<const VARIANT*>& arguments,
             Variant* result)
{
    if (!object)
        return E_POINTER;
    DISPID id = DISPID_UNKNOWN;
    auto* names = const_cast<LPOLESTR>(name);
    if (const HRESULT found = object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id); FAILED(found))
        return found;
    // IDispatch takes its arguments last first.
    std::vector<VARIANTARG> reversed;
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument)
        reversed.push_back(**argument);
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if (flags == DISPATCH_PROPERTYPUT) {
        parameters.rgdispidNamedArgs = &putId;
        parameters.cNamedArgs = 1;
    }
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result, nullptr, nullptr);
}

HRESULT get(IDispatch* object, const wchar_t* name, Variant& result)
{
    return call(object, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &result);
}

HRESULT put(IDispatch* object, const wchar_t* name, const Variant& value)
{
    return call(object, name, DISPATCH_PROPERTYPUT, {&value}, nullptr);
}

/// The texts of the boxes, walked with the collection's enumerator as For Each walks it.
CString textsByEnumeration(IDispatch* boxes, std::vector<CString>& texts)
{
    Variant enumerator;
    DISPPARAMS none{};
    if (FAILED(boxes->Invoke(DISPID_NEWENUM, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &enumerator,
                             nullptr, nullptr)) ||
        enumerator.vt != VT_UNKNOWN || !enumerator.punkVal)
        return L"the boxes gave no enumerator";
    afx::ComPtr<IEnumVARIANT> walk;
    if (FAILED(enumerator.punkVal->QueryInterface(IID_PPV_ARGS(&walk))))
        return L"the enumerator is no IEnumVARIANT";
    for (;;) {
        Variant item;
        ULONG fetched = 0;
        if (walk->Next(1, &item, &fetched) != S_OK || fetched != 1)
            return {};
        Variant text;
        if (FAILED(get(item.object().Get(), L"Text", text)))
            return L"an enumerated box has no text";
        texts.push_back(text.text());
    }
}

CString driveBoxes(IDispatch* document, SketchDocument& sketch)
{
    Variant boxes;
    Variant count;
    if (FAILED(get(document, L"Boxes", boxes)) || FAILED(get(boxes.object().Get(), L"Count", count)) ||
        count.vt != VT_I4 || count.lVal != static_cast<long>(sketch.boxes().size()))
        return L"the boxes' count differs from the sketch's";
    Variant added;
    const Variant centre(L"Centre");
    if (FAILED(call(document, L"AddBox", DISPATCH_METHOD, {&centre}, &added)) || !added.object())
        return L"AddBox gave no box";
    std::vector<CString> texts;
    if (CString problem = textsByEnumeration(boxes.object().Get(), texts); !problem.IsEmpty())
        return problem;
    if (texts.size() != sketch.boxes().size() || texts.back() != L"Centre")
        return L"For Each did not walk the boxes, the new one last";
    for (size_t index = 0; index < texts.size(); ++index)
        if (texts[index] != sketch.boxes()[index].text.c_str())
            return CString::Formatted(L"box %zu reads \"%s\"", index + 1, texts[index].GetString());
    // Item is the collection's default member, and its boxes count from 1.
    Variant second;
    Variant face;
    const Variant two(2L);
    if (FAILED(call(boxes.object().Get(), L"Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {&two}, &second)) ||
        FAILED(get(second.object().Get(), L"FontName", face)) || face.text() != sketch.boxes()[1].font.face.c_str())
        return L"Item(2) is not the second box with its font";
    if (FAILED(put(second.object().Get(), L"Text", Variant(L"South-east"))) || sketch.boxes()[1].text != L"South-east")
        return L"setting a box's text did not reach the sketch";
    // Both changes are actions of the sketch, which undo takes back.
    sketch.performUndo();
    sketch.performUndo();
    return sketch.boxes().size() == texts.size() - 1 ? CString() : CString(L"undo did not take the new box away");
}

} // namespace

CString takeAutomationTour(SketchDocument& sketch)
{
    afx::ComPtr<IDispatch> document;
    document.Attach(createSketchAutomation(sketch));
    if (!document)
        return L"the sketch has no automation object";
    UINT typeInfos = 0;
    if (FAILED(document->GetTypeInfoCount(&typeInfos)) || typeInfos != 1)
        return L"the object describes no type";
    const CString title = static_cast<const wchar_t*>(sketch.getDocumentTitle());
    Variant name;
    if (FAILED(get(document.Get(), L"Name", name)) || name.text() != title)
        return L"Name does not read the sketch's title";
    if (FAILED(put(document.Get(), L"name", Variant(L"Sales by quarter"))) ||
        sketch.getDocumentTitle() != L"Sales by quarter")
        return L"setting Name did not retitle the sketch";
    sketch.setDocumentTitle(title);
    return driveBoxes(document.Get(), sketch);
}
