// The application's side of the power-suspend protocol: it asks, prepares and wakes every open document.
#include <kxlib/kxapp.h>
#include <kxlib/kxdoc.h>

#include <kxframe/doc_template.h>

#include "core/kxassert.h"

namespace KXLib300 {

namespace {

/// Visits every document of every template, in template and document order, while `visit` returns true. False when
/// a visit stopped the walk.
template <class Visit>
bool forEachDocument(const CWinApp& app, Visit&& visit)
{
    for (POSITION templates = app.GetFirstDocTemplatePosition(); templates;) {
        const CDocTemplate* docTemplate = app.GetNextDocTemplate(templates);
        for (POSITION documents = docTemplate->GetFirstDocPosition(); documents;) {
            auto* document = dynamic_cast<KXDoc*>(docTemplate->GetNextDoc(documents));
            if (KX_VERIFY(document != nullptr) && !visit(*document))
                return false;
        }
    }
    return true;
}

} // namespace

LONG_PTR KXApp::handlePowerQuerySuspend(short askUser)
{
    short saveFirst = FALSE;
    if (!canGoToSleep(askUser, saveFirst) || preparePowerSuspend(saveFirst) != KXRNoError)
        return BROADCAST_QUERY_DENY;
    return TRUE;
}

KXBool KXApp::canGoToSleep(short askUser, short& saveFirst)
{
    // Each document keeps its own answer: one that asked to be saved is saved, whatever the others said.
    m_saveAnswers.clear();
    saveFirst = FALSE;
    return forEachDocument(*this, [&](KXDoc& document) {
        short answer = FALSE;
        if (!document.canGoToSleep(askUser, answer))
            return false;
        m_saveAnswers.emplace_back(&document, answer);
        if (answer)
            saveFirst = TRUE;
        return true;
    });
}

KXReturn KXApp::preparePowerSuspend(short save)
{
    KXReturn firstFailure = KXRNoError;
    forEachDocument(*this, [&](KXDoc& document) {
        short saveThis = save;
        for (const auto& [asked, answer] : m_saveAnswers)
            if (asked == &document)
                saveThis = answer;
        const KXReturn status = document.preparePowerSuspend(saveThis);
        if (firstFailure == KXRNoError)
            firstFailure = status;
        return true;
    });
    m_saveAnswers.clear();
    return firstFailure;
}

void KXApp::resumeFromSuspend()
{
    forEachDocument(*this, [](KXDoc& document) {
        document.resumeFromSuspend();
        return true;
    });
}

KXBool KXApp::areAllDocumentsAvailableOffline(CDocument* except)
{
    return forEachDocument(
        *this, [except](KXDoc& document) { return &document == except || document.isReportFileAvailableOffline(); });
}

} // namespace KXLib300
