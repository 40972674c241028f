// The frame and document windows a client item's in-place site hands its object; see inplace_frame.cpp.
#pragma once

#include <kxframe/ole_client.h>
#include <kxframe/scoped.h>

#include <vector>

namespace afx::ole {

/// A container window without tool space, as an object active in place sees it: a top-level frame
/// (IOleInPlaceFrame) or a document frame inside it (IOleInPlaceUIWindow only). Border space is refused; an object
/// that sets none asks the container's own bars away, and they come back when it lets the space go. The frame's
/// menus are merged with the object's: the frame gives its first popup (the file group) and, in a multiple-document
/// frame, its window popup. The windows are named by handle, so that a frame gone before the object lets go of it
/// is harmless; the item detaches itself before it goes.
class InPlaceWindow final : public IOleInPlaceFrame
{
public:
    /// With one reference, the caller's.
    InPlaceWindow(COleClientItem& item, HWND frame, bool topLevel);
    InPlaceWindow(const InPlaceWindow&) = delete;

    /// The item is gone, or its object no longer active in place: the object's later calls change nothing of it,
    /// and its active object is let go of, so that no cycle of references keeps the two alive.
    void detach()
    {
        m_item = nullptr;
        m_active.Reset();
    }
    /// Puts the frame's own menu back when the object left its shared one up.
    void restoreMenu();
    /// The frame, while its window lives; else null.
    CFrameWnd* frame() const;
    HWND window() const { return m_frame; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;

    HRESULT STDMETHODCALLTYPE GetBorder(RECT* border) override;
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(const BORDERWIDTHS* widths) override;
    HRESULT STDMETHODCALLTYPE SetBorderSpace(const BORDERWIDTHS* widths) override;
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;

    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU shared, OLEMENUGROUPWIDTHS* widths) override;
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU shared, HOLEMENU descriptor, HWND objectWindow) override;
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU shared) override;
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR text) override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* message, WORD id) override;

private:
    ~InPlaceWindow() = default;
    /// Shows `menu` in the frame's menu bar, through the client window in a multiple-document frame.
    void showMenu(HMENU menu) const;

    COleClientItem* m_item;
    HWND m_frame;
    bool m_topLevel;
    ULONG m_references = 1;
    afx::ComPtr<IOleInPlaceActiveObject> m_active;
    /// While the object's shared menu is up: the frame's own, to put back.
    HMENU m_ownMenu = nullptr;
    /// The popups the frame lent the shared menu.
    std::vector<HMENU> m_lent;
};

} // namespace afx::ole
