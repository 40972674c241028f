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
class KXFRAME_API CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)

    CCmdTarget() = default;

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

    AFX_MODULE_STATE* m_pModuleState = AfxGetModuleState();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

private:
    bool m_typeLibEnabled = false;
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
