// Error records: their references, their creation (which logs every unexpected failure) and their texts.
#include <kxlib/ids/core.h>
#include <kxlib/kxalert.h>
#include <kxlib/kxerrinf.h>
#include <kxlib/kxmodule.h>

#include "core/error_events.h"
#include "core/kxassert.h"
#include "system/resource_dll.h"

#include <mirtel.h>

#include <optional>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXErrorInfo, CObject)
IMPLEMENT_DYNAMIC(KXOleErrorInfo, KXErrorInfo)

namespace {

std::atomic<const NewErrorEventWriter*> newErrorEventWriter = nullptr;

/// Expected outcomes, such as the end of a file; they are not worth a log entry.
bool isQuiet(KXReturn code)
{
    constexpr KXReturn kNoMoreItems = 29833;
    return code == FEEndOfFile || code == FENoMoreFiles || code == FEBadTLVRecord || code == KXRNoMoreRecords ||
           code == kNoMoreItems;
}

/// A message filled with `detail`, in the current resource module or in `language`; empty when there is none.
KXString loadErrorMessage(UINT id, const KXString& detail, std::optional<LANGID> language)
{
    const std::unique_ptr<wchar_t[]> text(language ? LoadLocalizedMessage(LOWORD(id), *language, detail.GetString())
                                                   : LoadMessage(LOWORD(id), detail.GetString()));
    return text ? KXString(text.get()) : KXString();
}

/// For the logs, which are read in the locale library's message language. Errors may arise before there is a module
/// object, whose resource manager finds that language; then the current resource module speaks.
KXString messageForLog(KXReturn code, const wchar_t* detail)
{
    const KXString filler(detail);
    if (!KXModule::GetModule())
        return loadErrorMessage(code, filler, std::nullopt);
    return loadErrorMessage(code, filler, MirtelGetMessageLanguage());
}

void logNewError(KXReturn code, const char* file, std::optional<unsigned long> line, const wchar_t* detail)
{
    const NewErrorEventWriter* diagnostics = newErrorEventWriter.load(std::memory_order_acquire);
    const bool toDiagnostics = diagnostics && diagnostics->isEnabled();
    const bool toRuntimeLog = line && IsRuntimeLoggingLevelEnabled(1);
    if (!toDiagnostics && !toRuntimeLog)
        return;

    const KXString message = messageForLog(code, detail);
    if (toDiagnostics)
        diagnostics->write(__FILE_NAME__, __LINE__, code, message);
    if (toRuntimeLog) {
        const KXString text = CString::Formatted(L"Error %lu (%hs, %lu): %s: %s", code, file ? file : "", *line,
                                                 message.GetString(), detail ? detail : L"");
        LogRuntimeInfo(__FILE_NAME__, __LINE__, text, 1);
    }
}

/// Null when memory runs out.
template <class Make>
KXErrorInfo* allocateRecord(Make&& make) noexcept
{
    try {
        return make();
    } catch (CException* thrown) {
        thrown->Delete();
        return nullptr;
    }
}

KXErrorInfo* newRecord(KXReturn code, std::optional<unsigned long> line, const char* file, KXErrorInfo* previous,
                       const wchar_t* detail) noexcept;

} // namespace

/// The records behind the predefined chains. All threads share them, so they ignore references.
class KXStaticErrorInfo : public KXErrorInfo
{
public:
    constexpr explicit KXStaticErrorInfo(KXReturn code) : KXErrorInfo(code, StaticRecord{}) {}
};

namespace {
constinit KXStaticErrorInfo notImplementedRecord(KXRNotImplemented);
constinit KXStaticErrorInfo memoryFullRecord(KXRMemoryFull);
constinit KXStaticErrorInfo lowSystemResourcesRecord(KXRLowSystemResources);
constinit KXStaticErrorInfo programmingErrorRecord(KXRProgrammingError);
constinit KXStaticErrorInfo userCancelledRecord(KXRUserCancelled);
constinit KXStaticErrorInfo badSchemaRecord(AEBadSchema);
} // namespace

constinit const KXErrorChain KXErrorChain::NoError;
constinit const KXErrorChain KXErrorChain::NotImplemented(&notImplementedRecord, StaticRecord{});
constinit const KXErrorChain KXErrorChain::MemoryFull(&memoryFullRecord, StaticRecord{});
constinit const KXErrorChain KXErrorChain::LowSystemResources(&lowSystemResourcesRecord, StaticRecord{});
constinit const KXErrorChain KXErrorChain::ProgrammingError(&programmingErrorRecord, StaticRecord{});
constinit const KXErrorChain KXErrorChain::UserCancelled(&userCancelledRecord, StaticRecord{});
constinit const KXErrorChain KXErrorChain::BadSchema(&badSchemaRecord, StaticRecord{});

void setNewErrorEventWriter(const NewErrorEventWriter* writer)
{
    newErrorEventWriter.store(writer, std::memory_order_release);
}

namespace {

KXErrorInfo* newRecord(KXReturn code, std::optional<unsigned long> line, const char* file, KXErrorInfo* previous,
                       const wchar_t* detail) noexcept
{
    if (code == KXRNoError)
        return nullptr;
    if (!isQuiet(code)) {
        // A log that cannot be written must not keep the failure from being recorded.
        afx::succeeds([&] { logNewError(code, file, line, detail); });
    }
    if (KXErrorInfo* made =
            // The framework's new-handler throws its memory exception, which allocateRecord catches.
            // NOLINTNEXTLINE(bugprone-unhandled-exception-at-new)
        allocateRecord([&] { return new KXErrorInfo(code, line.value_or(0), file, previous, detail); }))
        return made;
    return previous ? previous : &memoryFullRecord;
}

} // namespace

KXErrorInfo::KXErrorInfo(KXReturn code, unsigned long line, const char* file, KXErrorInfo* previous,
                         const wchar_t* detail)
    : m_code(code), m_previous(previous), m_fileName(file ? KXString(file) : KXString()), m_line(line), m_detail(detail)
{
    // Taken last, so that a member that cannot be built leaves the previous record as it was.
    if (m_previous)
        m_previous->usingInfo();
}

KXErrorInfo::KXErrorInfo(KXReturn code, KXErrorInfo* previous, const wchar_t* detail)
    : KXErrorInfo(code, 0, nullptr, previous, detail)
{}

KXErrorInfo::~KXErrorInfo()
{
    if (m_previous)
        m_previous->notUsingInfo();
}

KXErrorInfo* KXErrorInfo::NewErrorInfo(KXReturn code, unsigned long line, const char* file, KXErrorInfo* previous,
                                       const wchar_t* detail)
{
    return newRecord(code, line, file, previous, detail);
}

KXErrorInfo* KXErrorInfo::NewErrorInfo(KXReturn code, KXErrorInfo* previous, const wchar_t* detail)
{
    return newRecord(code, std::nullopt, nullptr, previous, detail);
}

KXErrorInfo* KXErrorInfo::NewErrorInfo(KXReturn code, unsigned long line, const char* file,
                                       const KXErrorChain& previous, const wchar_t* detail)
{
    return newRecord(code, line, file, previous.getErrorInfo(), detail);
}

KXErrorInfo* KXErrorInfo::NewErrorInfo(KXReturn code, const KXErrorChain& previous, const wchar_t* detail)
{
    return newRecord(code, std::nullopt, nullptr, previous.getErrorInfo(), detail);
}

KXErrorInfo* KXErrorInfo::clone() const
{
    const std::string file = afx::narrow(m_fileName.View());
    return NewErrorInfo(m_code, m_line, file.c_str(), m_previous, m_detail);
}

void KXErrorInfo::usingInfo()
{
    if (!m_static)
        ++referenceCount;
}

void KXErrorInfo::notUsingInfo()
{
    if (m_static)
        return;
    if (!KX_VERIFY(referenceCount > 0))
        return; // Someone released a reference that was never taken; whoever holds the record keeps it.
    if (--referenceCount == 0)
        delete this;
}

void KXErrorInfo::setPrev(KXErrorInfo* previous)
{
    if (previous == m_previous)
        return;
    if (previous)
        previous->usingInfo();
    if (KXErrorInfo* old = std::exchange(m_previous, previous))
        old->notUsingInfo();
}

const KXErrorInfo& KXErrorInfo::oldest() const
{
    const KXErrorInfo* record = this;
    while (record->m_previous)
        record = record->m_previous;
    return *record;
}

KXReturn KXErrorInfo::getFirstCode() const
{
    return oldest().m_code;
}

bool KXErrorInfo::operator==(KXReturn code) const
{
    for (const KXErrorInfo* record = this; record; record = record->m_previous) {
        if (record->m_code == code)
            return true;
    }
    return false;
}

bool KXErrorInfo::operator==(const KXErrorInfo& other) const
{
    for (const KXErrorInfo* record = &other; record; record = record->m_previous) {
        if (*this == record->m_code)
            return true;
    }
    return false;
}

KXBool KXErrorInfo::log(const wchar_t*) const
{
    return TRUE;
}

namespace {

/// The message with the detail added on a line of its own; `detailLine` brings back that line alone.
KXString errorString(KXReturn code, const KXString& detail, std::optional<LANGID> language, KXString* detailLine)
{
    KXString message = loadErrorMessage(code, detail, language);
    if (detail.IsEmpty() || message.IsEmpty() || message.Find(detail) >= 0)
        return message;
    const KXString line = loadErrorMessage(IDS_ERROR_DETAIL, detail, language);
    if (line.IsEmpty())
        return message;
    if (detailLine)
        *detailLine = line;
    return message + L"\n" + line;
}

} // namespace

KXString KXErrorInfo::getErrorString() const
{
    return errorString(m_code, m_detail, std::nullopt, nullptr);
}

KXString KXErrorInfo::getErrorString(LANGID language) const
{
    return errorString(m_code, m_detail, language, nullptr);
}

KXString KXErrorInfo::getErrorDetailString(LANGID language) const
{
    KXString line;
    errorString(m_code, m_detail, language, &line);
    return line;
}

KXString KXErrorInfo::getCurrentErrorString() const
{
    return m_detail.IsEmpty() ? getErrorString() : m_detail;
}

KXString KXErrorInfo::getFirstErrorString() const
{
    return oldest().getErrorString();
}

namespace {

/// The oldest record of the chain from `newest` that has a text, else `newest`; `text` brings back the text.
template <class TextOf>
const KXErrorInfo* oldestWithText(const KXErrorInfo* newest, KXString& text, TextOf&& textOf)
{
    std::vector<const KXErrorInfo*> records;
    for (const KXErrorInfo* record = newest; record; record = record->getPrev())
        records.push_back(record);
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        text = textOf(**record);
        if (!text.IsEmpty())
            return *record;
    }
    text.Empty();
    return newest;
}

} // namespace

KXReturn KXErrorInfo::findErrorCodeWithErrorString(KXString& message) const
{
    return oldestWithText(this, message, [](const KXErrorInfo& record) { return record.getErrorString(); })->getCode();
}

KXReturn KXErrorInfo::findErrorCodeWithErrorString(LANGID language, KXString& message, KXString& detail) const
{
    const KXErrorInfo* found =
        oldestWithText(this, message, [&](const KXErrorInfo& record) { return record.getErrorString(language); });
    detail = message.IsEmpty() ? KXString() : found->getErrorDetailString(language);
    return found->getCode();
}

namespace {

KXString oleErrorDetail(SCODE status)
{
    const CString text = afx::systemMessage(static_cast<DWORD>(status));
    if (!text.IsEmpty())
        return text;
    return CString::Formatted(L"OLE Error 0x%08X", static_cast<unsigned>(status));
}

} // namespace

KXOleErrorInfo::KXOleErrorInfo(SCODE status)
    : KXErrorInfo(KXROleError, nullptr, oleErrorDetail(status)), m_status(status)
{}

KXErrorInfo* KXOleErrorInfo::clone() const
{
    return new KXOleErrorInfo(m_status);
}

KXOleErrorInfo* KXOleErrorInfo::FindOleErrorInfo(const KXErrorChain& chain)
{
    KXOleErrorInfo* found = nullptr;
    for (KXErrorInfo* record = chain.getErrorInfo(); record; record = record->getPrev()) {
        if (record->IsKindOf(RUNTIME_CLASS(KXOleErrorInfo)))
            found = static_cast<KXOleErrorInfo*>(record);
    }
    return found;
}

} // namespace KXLib300
