// Command targets, and the tables behind their message maps.
#pragma once

#include <kxframe/module_state.h>
#include <kxframe/scoped.h>

#include <span>
#include <type_traits>

class CCmdTarget;
class CCmdUI;
class CMenu;
class CTypeLibCache;
class CWnd;
struct AFX_CONNECTIONMAP;
struct AFX_DISPMAP;
struct AFX_INTERFACEMAP;

/// The codes of OnCmdMsg besides control notifications. WM_NOTIFY arrives as MAKELONG(code, WM_NOTIFY).
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

/// Added to a message's number when a parent hands it back to the child that it concerns.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

/// Passed to OnCmdMsg to learn who would handle a command, without running it.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
};

/// What OnCmdMsg's `extra` points to for WM_NOTIFY.
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

namespace afx {

/// The IDispatch that automation gives a command target: it answers from the target's dispatch map and describes
/// itself from the target's type library. Its IUnknown methods are the target's external ones.
struct KXFRAME_API BuiltInDispatch : public IDispatch
{
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

    CCmdTarget* owner = nullptr; ///< Null until automation is enabled.
};

/// One message on its way to a handler.
struct Call
{
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    UINT id = 0;           ///< Commands and notifications only.
    void* extra = nullptr; ///< Their CCmdUI or AFX_NOTIFY.
};

} // namespace afx

/// One handler of a message map. The maps are static tables that the message-map macros make.
struct AFX_MSGMAP_ENTRY
{
    UINT message;
    UINT code;
    UINT firstId;
    UINT lastId;
    const UINT* registeredMessage; ///< When set, stands in for `message`.
    /// Unpacks the call for the handler. False when the handler lets the message go on.
    bool (*invoke)(CCmdTarget& target, afx::Call& call);
};

/// A class's message map, which goes on in its base class's.
struct KXFRAME_API AFX_MSGMAP
{
    const AFX_MSGMAP* (*baseMap)();
    std::span<const AFX_MSGMAP_ENTRY> entries;

    /// The first matching entry here or in a base class's map; null when there is none.
    const AFX_MSGMAP_ENTRY* find(UINT message, UINT code = 0, UINT id = 0) const;
};

/// Marks a message handler for the reader.
#define afx_msg

/// Gives a class a message map (see message_map.h). It leaves the access protected.
#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

/// An object that commands are routed to. It belongs to the module state in which it was constructed.
///
/// It is also a COM object: its interface map (see interface_map.h) lists the interfaces that it implements, its
/// connection map the connection points that it embeds. It starts with one reference, its creator's; the release of
/// the last one runs OnFinalRelease, which deletes it. All of its interfaces share that count and answer IUnknown
/// with one pointer: the first interface of the most derived map that lists any, else the automation IDispatch.
class KXFRAME_API CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)

    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;

    /// Runs this object's handler for a command, a notification or a request to update a command's user interface.
    /// Overrides offer it to other targets too. With `handlerInfo` it only tells whether there is a handler.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    /// Makes the object describe itself from a type library, which the three below then supply.
    void EnableTypeLib() { m_typeLibEnabled = true; }
    bool IsTypeLibEnabled() const { return m_typeLibEnabled; }
    virtual UINT GetTypeInfoCount();
    virtual CTypeLibCache* GetTypeLibCache();
    virtual HRESULT GetTypeLib(LCID locale, ITypeLib** library);
    /// The description of `guid` from the type library: the cached one, else the library's, which comes from
    /// GetTypeLib or else from a TYPELIB resource of the module's own file. TYPE_E_CANTLOADLIBRARY without a cache
    /// or a library. The caller owns a reference on the result.
    HRESULT GetTypeInfoOfGuid(LCID locale, REFGUID guid, ITypeInfo** info);

    // Reference counting and interfaces. The internal forms act on this object; the external ones are what its
    // interfaces call. The count is atomic; the rest assumes one apartment thread.
    ULONG InternalAddRef();
    /// The release of the last reference runs OnFinalRelease; the count returned is read before that.
    ULONG InternalRelease();
    /// Fills `*out` with the interface and a reference on it; E_NOINTERFACE and a null `*out` when there is none.
    HRESULT InternalQueryInterface(REFIID iid, void** out);
    ULONG ExternalAddRef() { return InternalAddRef(); }
    ULONG ExternalRelease() { return InternalRelease(); }
    HRESULT ExternalQueryInterface(REFIID iid, void** out) { return InternalQueryInterface(iid, out); }
    /// The interface without a reference; null when the maps list none.
    LPUNKNOWN GetInterface(REFIID iid);
    /// The IUnknown that stands for the object.
    LPUNKNOWN GetControllingUnknown() { return GetInterface(IID_IUnknown); }

    /// Gives the object its automation IDispatch; call it in the constructor.
    void EnableAutomation() { m_xDispatch.owner = this; }
    /// The automation IDispatch, with a reference when `addRef` is TRUE; null before EnableAutomation.
    LPDISPATCH GetIDispatch(BOOL addRef);
    /// The IID under which the type library describes the object's dispatch interface; null for none.
    virtual const IID* GetDispatchIID() { return nullptr; }

    AFX_MODULE_STATE* m_pModuleState = AfxGetModuleState();
    /// The reference count; 1 at construction.
    long m_dwRef = 1;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    static const AFX_INTERFACEMAP* GetThisInterfaceMap();
    static const AFX_CONNECTIONMAP* GetThisConnectionMap();
    static const AFX_DISPMAP* GetThisDispatchMap();
    virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;
    virtual const AFX_CONNECTIONMAP* GetConnectionMap() const;
    virtual const AFX_DISPMAP* GetDispatchMap() const;
    /// Runs when the last reference goes. The default deletes the object.
    virtual void OnFinalRelease();

private:
    friend struct afx::BuiltInDispatch;

    bool m_typeLibEnabled = false;
    afx::BuiltInDispatch m_xDispatch;
};

/// A menu item or a control, as an update handler sees it. Other kinds of user interface override the four setters.
class KXFRAME_API CCmdUI
{
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL enabled = TRUE);
    /// 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(const wchar_t* text);

    /// Lets the next target on the route update the command too.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    /// Asks `target` to update the command, and returns whether it had an update handler. With `disableIfNoHandler`,
    /// a command that no handler enabled or disabled is enabled exactly when somebody would carry it out.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr; ///< Set when the item opens a popup; the setters then leave it alone.
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr; ///< The control, when there is no menu.
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

/// Shows the wait cursor until the scope ends.
class KXFRAME_API CWaitCursor
{
public:
    CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    ~CWaitCursor();

    void Restore();
};
