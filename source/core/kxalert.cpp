// Loading messages with arguments, and the alert boxes that show them.
#include <kxframe/window.h>
#include <kxlib/kxalert.h>
#include <kxlib/kxmodule.h>

#include "core/alerts.h"
#include "core/message_template.h"
#include "system/resource_dll.h"

#include <array>

namespace KXLib300 {

namespace {

// Loaders read templates of up to 1999 units and fill 2000; alerts read up to 510 and fill 511. Both on the stack.
constexpr int kMessageTemplateSize = 2000;
constexpr int kMessageSize = 2001;
constexpr int kAlertTextSize = 511;
constexpr int kAlertSize = 512;

/// Kept from module start-up for a time when nothing can be loaded.
std::array<wchar_t, kAlertTextSize> outOfMemoryText{};
std::array<wchar_t, kAlertTextSize> outOfMemoryCaption{};

bool loadFromResourceModule(UINT id, std::span<wchar_t> buffer)
{
    return LoadStringW(AfxGetResourceHandle(), LOWORD(id), buffer.data(), static_cast<int>(buffer.size())) > 0;
}

/// A copy of the filled message in a new array; null when the template is missing or refused, or memory runs out.
wchar_t* fillIntoNewArray(const wchar_t* pattern, va_list arguments)
{
    std::array<wchar_t, kMessageSize> filled;
    if (!fillMessageTemplate(pattern, filled, arguments))
        return nullptr;
    const size_t length = wcslen(filled.data());
    wchar_t* copy = nullptr;
    if (!afx::succeeds([&] { copy = new wchar_t[length + 1]; }))
        return nullptr;
    std::copy_n(filled.data(), length + 1, copy);
    return copy;
}

int alertWith(HWND owner, UINT captionId, UINT textId, UINT style, va_list arguments)
{
    std::array<wchar_t, kAlertTextSize> caption;
    std::array<wchar_t, kAlertTextSize> pattern;
    std::array<wchar_t, kAlertSize> text;
    if (!loadFromResourceModule(captionId, caption) || !loadFromResourceModule(textId, pattern) ||
        !fillMessageTemplate(pattern.data(), text, arguments))
        return -1;
    const int answer = KXAlertBox(owner, text.data(), caption.data(), style);
    return answer == 0 ? -1 : answer;
}

} // namespace

wchar_t* LoadMessage(UINT id, ...)
{
    va_list arguments;
    va_start(arguments, id);
    wchar_t* message = LoadMessage(id, KXArgumentList(arguments));
    va_end(arguments);
    return message;
}

wchar_t* LoadMessage(UINT id, KXArgumentList arguments)
{
    std::array<wchar_t, kMessageTemplateSize> pattern;
    if (!loadFromResourceModule(id, pattern))
        return nullptr;
    return fillIntoNewArray(pattern.data(), arguments.values);
}

wchar_t* LoadLocalizedMessage(UINT id, UINT language, ...)
{
    va_list arguments;
    va_start(arguments, language);
    wchar_t* message = LoadLocalizedMessage(id, language, KXArgumentList(arguments));
    va_end(arguments);
    return message;
}

wchar_t* LoadLocalizedMessage(UINT id, UINT language, KXArgumentList arguments)
{
    std::array<wchar_t, kMessageTemplateSize> pattern;
    if (!LoadStringForLanguage(LOWORD(id), pattern.data(), kMessageTemplateSize, static_cast<LANGID>(language)) ||
        !pattern[0])
        return nullptr;
    return fillIntoNewArray(pattern.data(), arguments.values);
}

int KXAlert(UINT captionId, UINT textId, UINT style, ...)
{
    va_list arguments;
    va_start(arguments, style);
    const int answer = alertWith(nullptr, captionId, textId, style, arguments);
    va_end(arguments);
    return answer;
}

int KXAlertMsg(HWND owner, UINT captionId, UINT textId, UINT style, ...)
{
    va_list arguments;
    va_start(arguments, style);
    const int answer = alertWith(owner, captionId, textId, style, arguments);
    va_end(arguments);
    return answer;
}

void KXError(KXReturn code, ...)
{
    std::array<wchar_t, kAlertTextSize> caption;
    if (!loadFromResourceModule(code & ~KXReturn{63}, caption))
        wcscpy(caption.data(), L"Error");

    std::array<wchar_t, kAlertTextSize> pattern;
    std::array<wchar_t, kAlertSize> text;
    va_list arguments;
    va_start(arguments, code);
    const bool filled = loadFromResourceModule(code, pattern) && fillMessageTemplate(pattern.data(), text, arguments);
    va_end(arguments);
    if (!filled)
        _snwprintf(text.data(), text.size(), L"Error code %d", static_cast<int>(LOWORD(code)));

    KXAlertBox(nullptr, text.data(), caption.data(), MB_ICONEXCLAMATION | MB_OK);
}

void InternalError(HWND, const wchar_t*, ...) {}

int KXAlertBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style)
{
    if (IsRunningSilent())
        return IDOK;
    if (owner)
        return MessageBoxW(owner, text, caption, style);

    // Works on handles alone, so that the out-of-memory box needs no memory.
    HWND disabledTop = nullptr;
    owner = CWnd::GetSafeOwnerHandle(nullptr, &disabledTop);
    const int answer =
        owner ? MessageBoxW(owner, text, caption, style) : MessageBoxW(nullptr, text, caption, style | MB_TASKMODAL);
    if (disabledTop)
        EnableWindow(disabledTop, TRUE);
    return answer;
}

BOOL PreloadOutOfMemoryMessage()
{
    const bool text = loadFromResourceModule(KXRMemoryFull, outOfMemoryText);
    const bool caption = loadFromResourceModule(KXRGeneralCaption, outOfMemoryCaption);
    return text && caption;
}

void DisplayOutOfMemoryMessage()
{
    KXAlertBox(nullptr, outOfMemoryText.data(), outOfMemoryCaption.data(), MB_ICONEXCLAMATION | MB_OK);
}

} // namespace KXLib300
