#include "chart/pgapi_bridge.h"

#include <kxlib/kxeventlog.h>

#include "core/kxassert.h"

#include <kxframe/scoped.h>

#include <kxsettings.h>

#include <vector>

namespace KXLib300::chart {

namespace {

constexpr wchar_t kEventFile[] = L"event.log";

} // namespace

bool readProductValue(HKEY root, const wchar_t* name, KXString& value)
{
    afx::UniqueKey key;
    if (RegOpenKeyExW(root, settings::kProductKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS) {
        KX_ASSERT(0);
        return false;
    }
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(key.get(), name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    // The stored text need not be terminated: one unit more, always set.
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    text[std::min<size_t>(bytes / sizeof(wchar_t), text.size() - 1)] = L'\0';
    value = text.data();
    return true;
}

bool libraryPath(const KXString& folder, const wchar_t* file, KXString& path)
{
    KXString joined = folder;
    if (!joined.IsEmpty() && joined.GetAt(joined.GetLength() - 1) != L'\\' &&
        joined.GetAt(joined.GetLength() - 1) != L'/')
        joined += L'\\';
    joined += file;
    if (joined.GetLength() >= MAX_PATH)
        return false;
    path = joined;
    return true;
}

void Library::attach(HMODULE module)
{
    std::ranges::fill(m_cache, nullptr);
    m_module = module;
}

void Library::forget()
{
    std::ranges::fill(m_cache, nullptr);
    m_module = nullptr;
}

FARPROC Library::resolve(size_t slot, const char* name)
{
    FARPROC& entry = m_cache[slot];
    // A failed look-up stays empty, so the next call looks again.
    if (!entry && m_module)
        entry = GetProcAddress(m_module, name);
    return entry;
}

void logException(const char* name)
{
    try {
        CEventLogger logger(kEventFile, CEventLogger::DEFAULT_MAXFILE_SIZE);
        if (logger.openSource(nullptr, nullptr))
            logger.writeStrToLog(KXString(name) + L" catch(...)\n");
    } catch (CException* thrown) {
        // The entry is a courtesy: losing it must not turn a caught failure into an escaping one.
        thrown->Delete();
    }
}

} // namespace KXLib300::chart
