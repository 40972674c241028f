// The file preview: reading the file's summary information, fitting its thumbnail and writing its summary text.
#include <kxlib/kxprevwctrl.h>

#include "core/kxassert.h"

#include <kxlib/ids/controls.h>
#include <kxlib/kxstorage.h>
#include <kxlib/kxsumminf.h>

#include <kxframe/dc.h>
#include <kxframe/message_map.h>

#include <cmath>
#include <cstring>

namespace KXLib300 {

/// Paints one bitmap, which it owns, centred in its client area.
class KXThumbnailCtrl : public CWnd
{
public:
    ~KXThumbnailCtrl() override
    {
        DestroyWindow();
        if (m_bitmap)
            ::DeleteObject(m_bitmap);
    }

    using CWnd::Create;
    BOOL Create(const RECT& rect, CWnd* parent)
    {
        const wchar_t* windowClass =
            AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
        return CWnd::Create(windowClass, nullptr, WS_CHILD, rect, parent, static_cast<UINT>(-1));
    }

    /// Takes `bitmap` over; the old one is deleted.
    void setBitmap(HBITMAP bitmap)
    {
        if (m_bitmap)
            ::DeleteObject(m_bitmap);
        m_bitmap = bitmap;
        if (m_hWnd)
            Invalidate(TRUE);
    }

protected:
    afx_msg void OnPaint()
    {
        if (!m_bitmap) {
            Default();
            return;
        }
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        BITMAP picture{};
        ::GetObjectW(m_bitmap, sizeof(picture), &picture);
        CDC source;
        source.CreateCompatibleDC(&dc);
        const HGDIOBJ old = ::SelectObject(source.GetSafeHdc(), m_bitmap);
        dc.BitBlt((client.Width() - picture.bmWidth) / 2, (client.Height() - picture.bmHeight) / 2, picture.bmWidth,
                  picture.bmHeight, &source, 0, 0, SRCCOPY);
        ::SelectObject(source.GetSafeHdc(), old);
    }
    DECLARE_MESSAGE_MAP()

private:
    HBITMAP m_bitmap = nullptr;
};

// clang-format off
BEGIN_MESSAGE_MAP(KXThumbnailCtrl, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(KXPreviewCtrl, CStatic)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETFONT, &KXPreviewCtrl::OnSetFont)
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr DWORD kTextStyle = WS_CHILD | WS_VSCROLL | ES_READONLY | ES_MULTILINE;
constexpr DWORD kFrameStyle = SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN;
constexpr DWORD kPriorityRead = STGM_READ | STGM_PRIORITY;

/// The head of a stored thumbnail: a Windows clipboard format, then the metafile picture's header.
struct ThumbnailHeader
{
    LONG tag;
    LONG format;
    WORD mappingMode;
    WORD xExtent;
    WORD yExtent;
    WORD metafile;
};
static_assert(sizeof(ThumbnailHeader) == 16);
constexpr LONG kWindowsClipboardFormat = -1;

/// The largest picture of the extents' shape inside the client; the whole client when any size is 0. Never below 1.
CSize fitted(CSize client, WORD xExtent, WORD yExtent)
{
    CSize size = client;
    if (client.cx && client.cy && xExtent && yExtent) {
        const double ratio = double(xExtent) / yExtent;
        if (client.cx > client.cy * ratio)
            size = CSize(static_cast<int>(std::lround(client.cy * ratio)), client.cy);
        else
            size = CSize(client.cx, static_cast<int>(std::lround(client.cx / ratio)));
    }
    return CSize(std::max(1L, size.cx), std::max(1L, size.cy));
}

/// Plays the metafile into a new screen-compatible bitmap of `size` on white.
HBITMAP drawMetafile(HMETAFILE metafile, CSize size, const ThumbnailHeader& header)
{
    const HDC screen = ::GetDC(nullptr);
    const HDC memory = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
    ::ReleaseDC(nullptr, screen);
    if (memory && bitmap) {
        const HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::PatBlt(memory, 0, 0, size.cx, size.cy, WHITENESS);
        ::SetMapMode(memory, MM_ANISOTROPIC);
        ::SetWindowExtEx(memory, header.xExtent, header.yExtent, nullptr);
        ::SetViewportExtEx(memory, size.cx, size.cy, nullptr);
        ::PlayMetaFile(memory, metafile);
        ::SelectObject(memory, old);
    }
    if (memory)
        ::DeleteDC(memory);
    return bitmap;
}

} // namespace

KXPreviewCtrl::KXPreviewCtrl() : m_picture(std::make_unique<KXThumbnailCtrl>()) {}

KXPreviewCtrl::~KXPreviewCtrl()
{
    DestroyWindow();
}

BOOL KXPreviewCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CStatic::Create(L"", style | kFrameStyle, rect, parent, id);
}

int KXPreviewCtrl::OnCreate(CREATESTRUCTW* creation)
{
    if (CStatic::OnCreate(creation) == -1)
        return -1;
    CRect whole;
    GetWindowRect(&whole);
    whole.OffsetRect(-whole.left, -whole.top);
    if (!m_text.Create(kTextStyle, whole, this, static_cast<UINT>(-1)) || !m_picture->Create(whole, this))
        return -1;
    return 0;
}

void KXPreviewCtrl::OnSize(UINT type, int width, int height)
{
    CStatic::OnSize(type, width, height);
    constexpr UINT kSizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER;
    for (CWnd* child : {static_cast<CWnd*>(&m_text), static_cast<CWnd*>(m_picture.get())})
        if (child->m_hWnd)
            child->SetWindowPos(nullptr, 0, 0, width, height, kSizeOnly);
}

LRESULT KXPreviewCtrl::OnSetFont(WPARAM font, LPARAM)
{
    if (m_text.m_hWnd && font && CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(font)))
        m_text.SendMessage(WM_SETFONT, font, TRUE);
    return Default();
}

void KXPreviewCtrl::setFile(KXString name)
{
    if (name == m_fileName)
        return;
    m_fileName = name;
    preparePreview();
}

void KXPreviewCtrl::setMode(KXPreviewMode mode)
{
    if (!KX_VERIFY_TEXT(mode == previewThumbnail || mode == previewSummary,
                        "mode == previewThumbnail || mode == previewSummary"))
        return;
    if (mode == m_mode)
        return;
    m_mode = mode;
    preparePreview();
}

KXSummInfo* KXPreviewCtrl::getSummInfo()
{
    if (m_fileName.IsEmpty())
        return nullptr;
    const DWORD attributes = ::GetFileAttributesW(m_fileName);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return nullptr;
    IStorage* storage = nullptr;
    if (FAILED(KXStgOpenStorage(m_fileName, nullptr, kPriorityRead, nullptr, 0, &storage)) || !storage)
        return nullptr;
    auto* summary = new KXSummInfo;
    const BOOL read = summary->ReadFromStorage(storage);
    storage->Release();
    if (!read) {
        delete summary;
        return nullptr;
    }
    return summary;
}

KXBool KXPreviewCtrl::prepareThumbnail()
{
    HBITMAP bitmap = nullptr;
    if (const std::unique_ptr<KXSummInfo> summary{getSummInfo()}) {
        unsigned long size = 0;
        const unsigned char* blob = summary->getThumbnail(size);
        ThumbnailHeader header{};
        // A blob too short for its header is no thumbnail: the metafile's length would wrap round.
        if (blob && size > sizeof(header)) {
            std::memcpy(&header, blob, sizeof(header));
            if (header.tag == kWindowsClipboardFormat && header.format == CF_METAFILEPICT) {
                if (const HMETAFILE metafile = ::SetMetaFileBitsEx(size - sizeof(header), blob + sizeof(header))) {
                    CRect client;
                    m_picture->GetClientRect(&client);
                    bitmap = drawMetafile(metafile, fitted(client.Size(), header.xExtent, header.yExtent), header);
                    ::DeleteMetaFile(metafile);
                }
            }
        }
    }
    if (!bitmap)
        return FALSE;
    m_picture->setBitmap(bitmap);
    return TRUE;
}

KXBool KXPreviewCtrl::prepareSummary()
{
    KXString text;
    if (const std::unique_ptr<KXSummInfo> summary{getSummInfo()}) {
        const std::pair<UINT, KXString> parts[] = {
            {IDS_PREVIEW_TITLE, summary->GetTitle()},       {IDS_PREVIEW_SUBJECT, summary->GetSubject()},
            {IDS_PREVIEW_AUTHOR, summary->GetAuthor()},     {IDS_PREVIEW_KEYWORDS, summary->GetKeywords()},
            {IDS_PREVIEW_COMMENTS, summary->GetComments()},
        };
        for (const auto& [caption, value] : parts) {
            if (value.IsEmpty())
                continue;
            KXString line;
            line.loadString(caption);
            text += line + L"\r\n" + value + L"\r\n\r\n";
        }
    }
    m_text.SetWindowText(text);
    return text.IsEmpty() ? FALSE : TRUE;
}

void KXPreviewCtrl::preparePreview()
{
    const bool summary = m_mode == previewSummary && prepareSummary();
    const bool thumbnail = m_mode == previewThumbnail && prepareThumbnail();
    m_text.ShowWindow(summary ? SW_SHOWNOACTIVATE : SW_HIDE);
    m_picture->ShowWindow(thumbnail ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (!summary && !thumbnail) {
        KXString message;
        message.loadString(m_mode == previewSummary ? IDS_PREVIEW_NO_SUMMARY : IDS_PREVIEW_NO_PICTURE);
        SetWindowText(message);
    }
}

} // namespace KXLib300
