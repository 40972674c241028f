// The sketch's automation object, its boxes and their collection.
#include "sketch_automation.h"

#include "sketch_document.h"

#include <kxframe/string.h>

#include <new>

#include "sketchpad.h"
#include "sketchpad_i.c" // NOLINT(bugprone-suspicious-include): the interface compiler writes the ids as C

using namespace KXLib300;

namespace {

/// Where a box added by a client goes: below the last box, or at the top left of an empty page.
constexpr long kFirstBoxX = 1440;
constexpr long kFirstBoxY = 1440;
// The step counts from the top of the last box: the first box goes to y 1440, the next to 2160,
// then 2880.
constexpr long kBoxStep = 720;

// Copies the text by its length, so null characters inside it survive, and an empty text gives an
// empty BSTR, not null. The caller owns the result and frees it with SysFreeString.
HRESULT returnText(const std::wstring& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT returnNumber(long number, LONG* out)
{
    if (!out)
        return E_POINTER;
    *out = number;
    return S_OK;
}

/// The sketch: its title and its boxes. It holds the document open while clients hold it.
class SketchObject : public KXDualObject
{
public:
    // This hold and the release in the destructor form a pair, which keeps the m_sketch reference
    // valid for the object's whole life.
    explicit SketchObject(SketchDocument& sketch) : m_sketch(sketch) { m_sketch.addRef(); }
    ~SketchObject() override { m_sketch.release(); }

    SketchDocument& sketch() { return m_sketch; }

    const IID* getDualIID() override { return &IID_ISketchDocument; }
    // The sketch is the top of the object tree and has no parent. Boxes and collections pass their
    // sketch to the base class and get it back from this method.
    KXCOMObject* getDocumentProxy() override { return nullptr; }
    BOOL isAutoDelete() override { return TRUE; }

protected:
    // clang-format off
    BEGIN_INTERFACE_PART(Document, ISketchDocument)
        KX_DECLARE_DUAL_DISPATCH()
        STDMETHODIMP get_Name(BSTR* name) override;
        STDMETHODIMP put_Name(BSTR name) override;
        STDMETHODIMP get_Boxes(ISketchBoxes** boxes) override;
        STDMETHODIMP AddBox(BSTR text, ISketchBox** box) override;
    END_INTERFACE_PART(Document)
    // clang-format on
    DECLARE_INTERFACE_MAP()

private:
    SketchDocument& m_sketch;
};

/// One box of the sketch, by its place in the list; a box that is gone since gives E_INVALIDARG.
class BoxObject : public KXDualWrapperObject
{
public:
    // The index counts from 0 and never changes, so the object stands for a place and not for a
    // certain box. If an earlier box goes, the same object answers for the box that moved up.
    BoxObject(SketchObject* sketch, size_t index) : KXDualWrapperObject(sketch), m_index(index) {}

    const IID* getDualIID() override { return &IID_ISketchBox; }

protected:
    // clang-format off
    BEGIN_INTERFACE_PART(Box, ISketchBox)
        KX_DECLARE_DUAL_DISPATCH()
        STDMETHODIMP get_Text(BSTR* text) override;
        STDMETHODIMP put_Text(BSTR text) override;
        STDMETHODIMP get_Left(LONG* left) override;
        STDMETHODIMP get_Top(LONG* top) override;
        STDMETHODIMP get_FontName(BSTR* face) override;
    END_INTERFACE_PART(Box)
    // clang-format on
    DECLARE_INTERFACE_MAP()

private:
    // The cast holds because the constructor accepts nothing but a SketchObject as the parent.
    SketchDocument& sketch() { return static_cast<SketchObject*>(getDocumentProxy())->sketch(); }
    /// The box, when it is still there.
    const TextBox* box()
    {
        // The box is looked up anew on each call, since the list may have changed between two
        // calls of a client. The pointer is good only until the list changes again, so it must not
        // be stored.
        const auto& boxes = sketch().boxes();
        return m_index < boxes.size() ? &boxes[m_index] : nullptr;
    }
    /// What `read` makes of the box; E_INVALIDARG when the box is gone.
    template <class Read>
    HRESULT read(Read read)
    {
        const TextBox* found = box();
        return found ? read(*found) : E_INVALIDARG;
    }

    size_t m_index;
};

/// The sketch's boxes, from 1.
class BoxCollection : public KXCollection
{
public:
    explicit BoxCollection(SketchObject* sketch) : KXCollection(sketch) {}

    const IID* getDualIID() override { return &IID_ISketchBoxes; }
    KXCollection* cloneCollection() override
    {
        return new (std::nothrow) BoxCollection(static_cast<SketchObject*>(getDocumentProxy()));
    }
    // The count is read from the sketch each time, so a collection that a client keeps follows
    // later additions.
    int getCount() override { return static_cast<int>(sketchObject()->sketch().boxes().size()); }
    // Clients count from 1 and the list from 0, so item 1 is boxes()[0]. Each call makes a new
    // object, even for the same box. Null means an index out of range or no memory.
    IDispatch* getItem(int index) override
    {
        if (index < 1 || index > getCount())
            return nullptr;
        auto* box = new (std::nothrow) BoxObject(sketchObject(), static_cast<size_t>(index - 1));
        return box ? box->getIDispatch(TRUE) : nullptr;
    }

protected:
    // clang-format off
    BEGIN_INTERFACE_PART(Boxes, ISketchBoxes)
        KX_DECLARE_DUAL_DISPATCH()
        STDMETHODIMP get_Count(LONG* count) override;
        STDMETHODIMP Item(LONG index, ISketchBox** box) override;
        STDMETHODIMP get__NewEnum(IUnknown** enumerator) override; // NOLINT(bugprone-reserved-identifier)
    END_INTERFACE_PART(Boxes)
    // clang-format on
    DECLARE_INTERFACE_MAP()

private:
    SketchObject* sketchObject() { return static_cast<SketchObject*>(getDocumentProxy()); }
};

// A dual interface derives from IDispatch, so the same part answers for both ids, and script and
// compiled clients reach the same methods.
BEGIN_INTERFACE_MAP(SketchObject, KXDualObject)
    INTERFACE_PART(SketchObject, IID_ISketchDocument, Document)
    INTERFACE_PART(SketchObject, IID_IDispatch, Document)
END_INTERFACE_MAP()
KX_IMPLEMENT_DUAL_DISPATCH(SketchObject, Document)

STDMETHODIMP SketchObject::XDocument::get_Name(BSTR* name)
{
    // The interface is a nested part of the object; this macro finds the enclosing object and
    // names it pThis.
    METHOD_PROLOGUE(SketchObject, Document)
    return returnText(static_cast<const wchar_t*>(pThis->m_sketch.getDocumentTitle()), name);
}

// A null BSTR counts as an empty string in COM, so it sets an empty title. The title is set
// directly and not through performCommand, which is why the document is marked as modified here.
STDMETHODIMP SketchObject::XDocument::put_Name(BSTR name)
{
    METHOD_PROLOGUE(SketchObject, Document)
    pThis->m_sketch.setDocumentTitle(name ? name : L"");
    pThis->m_sketch.SetModifiedFlag(TRUE, 0, TRUE);
    return S_OK;
}

// The result is set to null before anything can fail, so the client never sees a stray pointer
// beside an error code.
STDMETHODIMP SketchObject::XDocument::get_Boxes(ISketchBoxes** boxes)
{
    METHOD_PROLOGUE(SketchObject, Document)
    if (!boxes)
        return E_POINTER;
    *boxes = nullptr;
    auto* collection = new (std::nothrow) BoxCollection(pThis);
    if (!collection)
        return E_OUTOFMEMORY;
    return collection->externalQueryInterface(IID_ISketchBoxes, reinterpret_cast<void**>(boxes));
}

// Adds the box through a command, as the sketch's other changes to boxes are made, and returns an
// object for it.
STDMETHODIMP SketchObject::XDocument::AddBox(BSTR text, ISketchBox** box)
{
    METHOD_PROLOGUE(SketchObject, Document)
    if (!box)
        return E_POINTER;
    *box = nullptr;
    SketchDocument& sketch = pThis->m_sketch;
    const auto& boxes = sketch.boxes();
    // The last box in the list decides the place, even when another one lies lower on the page.
    const long y = boxes.empty() ? kFirstBoxY : boxes.back().y + kBoxStep;
    // The count is taken before the command runs, because it serves twice afterwards: to tell
    // whether the box was added, and as the new box's index.
    const size_t count = boxes.size();
    sketch.performCommand(new AddTextBox(&sketch, {kFirstBoxX, y, text ? text : L"", {}}));
    // Success is judged by the list having grown by exactly one.
    if (sketch.boxes().size() != count + 1)
        return E_FAIL;
    // The new box is the last: with three boxes before, its index is 3, and clients find it as
    // item 4.
    auto* added = new (std::nothrow) BoxObject(pThis, count);
    if (!added)
        return E_OUTOFMEMORY;
    return added->externalQueryInterface(IID_ISketchBox, reinterpret_cast<void**>(box));
}

BEGIN_INTERFACE_MAP(BoxObject, KXDualWrapperObject)
    INTERFACE_PART(BoxObject, IID_ISketchBox, Box)
    INTERFACE_PART(BoxObject, IID_IDispatch, Box)
END_INTERFACE_MAP()
KX_IMPLEMENT_DUAL_DISPATCH(BoxObject, Box)

STDMETHODIMP BoxObject::XBox::get_Text(BSTR* text)
{
    // The box is looked up before the out pointer is tested, so a box that is gone gives
    // E_INVALIDARG even for a null pointer.
    METHOD_PROLOGUE(BoxObject, Box)
    return pThis->read([text](const TextBox& box) { return returnText(box.text, text); });
}

STDMETHODIMP BoxObject::XBox::put_Text(BSTR text)
{
    // The place is checked first, so no command is made for a box that is gone. A null text
    // empties the box.
    METHOD_PROLOGUE(BoxObject, Box)
    if (!pThis->box())
        return E_INVALIDARG;
    SketchDocument& sketch = pThis->sketch();
    sketch.performCommand(new EditTextBox(&sketch, pThis->m_index, text ? text : L""));
    return S_OK;
}

STDMETHODIMP BoxObject::XBox::get_Left(LONG* left)
{
    METHOD_PROLOGUE(BoxObject, Box)
    return pThis->read([left](const TextBox& box) { return returnNumber(box.x, left); });
}

STDMETHODIMP BoxObject::XBox::get_Top(LONG* top)
{
    METHOD_PROLOGUE(BoxObject, Box)
    return pThis->read([top](const TextBox& box) { return returnNumber(box.y, top); });
}

STDMETHODIMP BoxObject::XBox::get_FontName(BSTR* face)
{
    METHOD_PROLOGUE(BoxObject, Box)
    return pThis->read([face](const TextBox& box) { return returnText(box.font.face, face); });
}

BEGIN_INTERFACE_MAP(BoxCollection, KXCollection)
    INTERFACE_PART(BoxCollection, IID_ISketchBoxes, Boxes)
    INTERFACE_PART(BoxCollection, IID_IDispatch, Boxes)
END_INTERFACE_MAP()
KX_IMPLEMENT_DUAL_DISPATCH(BoxCollection, Boxes)

STDMETHODIMP BoxCollection::XBoxes::get_Count(LONG* count)
{
    METHOD_PROLOGUE(BoxCollection, Boxes)
    return returnNumber(pThis->getCount(), count);
}

// The cast from IDispatch is right only because BoxObject's interface map answers IID_IDispatch
// with its ISketchBox part; changing that map would break it.
STDMETHODIMP BoxCollection::XBoxes::Item(LONG index, ISketchBox** box)
{
    METHOD_PROLOGUE(BoxCollection, Boxes)
    if (!box)
        return E_POINTER;
    *box = static_cast<ISketchBox*>(pThis->getItem(index));
    return *box ? S_OK : E_INVALIDARG;
}

// This is what a script's For Each asks for; the enumerator comes from the collection's base
// class.
STDMETHODIMP BoxCollection::XBoxes::get__NewEnum(IUnknown** enumerator)
{
    METHOD_PROLOGUE(BoxCollection, Boxes)
    if (!enumerator)
        return E_POINTER;
    *enumerator = pThis->getInterface(IID_IEnumVARIANT, TRUE);
    return *enumerator ? S_OK : E_NOINTERFACE;
}

} // namespace

// The id is defined by the included sketchpad_i.c; this function gives it to other sources without
// their including that file, which would define it twice.
const GUID& sketchpadTypeLibrary()
{
    return LIBID_SketchpadLib;
}

// Gives null when memory runs out. The object takes its own hold on the document, so the caller
// need not add one for it.
IDispatch* createSketchAutomation(SketchDocument& sketch)
{
    auto* object = new (std::nothrow) SketchObject(sketch);
    return object ? object->getIDispatch(TRUE) : nullptr;
}
