// Sketchpad, the library's sample host: it starts, loads its language DLL and shows a window, or with
// --tour FOLDER drives itself, leaves its results in FOLDER and exits with 1 when a step fails.
#include "resource.h"
#include "sketch_document.h"
#include "sketch_window.h"
#include "tour.h"

#include <kxlib/ids/core.h>
#include <kxlib/kxmodule.h>

#include <kxframe/app.h>

#include <memory>
#include <optional>

namespace {

constexpr wchar_t kLanguageDllBaseName[] = L"sketchpad_res_";

CString loaded(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

/// The language's name in English, as the system knows it.
CString languageName(LANGID language)
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    if (!GetLocaleInfoW(MAKELCID(language, SORT_DEFAULT), LOCALE_SENGLANGUAGE, name, LOCALE_NAME_MAX_LENGTH))
        return CString::Formatted(L"language %u", language);
    return name;
}

/// The folder after --tour, ending in a backslash; none when the sample is to show its window.
std::optional<CString> tourFolder()
{
    int count = 0;
    const afx::UniqueLocal<wchar_t*> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    for (int index = 1; arguments && index + 1 < count; ++index) {
        if (CString(arguments.get()[index]) != L"--tour")
            continue;
        CString folder(arguments.get()[index + 1]);
        if (folder.Right(1) != L"\\")
            folder += L'\\';
        return folder;
    }
    return std::nullopt;
}

class Sketchpad : public KXLib300::KXModule
{
public:
    KXLib300::KXString getProductName() const override { return L"Sketchpad"; }

    BOOL InitInstance() override
    {
        if (!KXModule::InitInstance())
            return FALSE;
        m_languageStatus = loadLanguage();
        if (const std::optional<CString> folder = tourFolder()) {
            m_tourFailed = !takeTour(*folder);
            // Nothing waits for the message loop; it ends at once with the tour's result.
            PostQuitMessage(0);
            return TRUE;
        }
        // A person is watching, so the library may ask and alert.
        SetSilent(FALSE);
        return showWindow();
    }

    int ExitInstance() override
    {
        const int code = KXModule::ExitInstance();
        return m_tourFailed ? 1 : code;
    }

private:
    /// The user's language, and English when there is no DLL for that.
    KXLib300::KXReturn loadLanguage()
    {
        const KXLib300::KXReturn status = loadResourceDLL(kLanguageDllBaseName, KX_RESOURCE_VERSION);
        if (status == KXLib300::KXRNoError)
            return status;
        return loadResourceDLL(kLanguageDllBaseName, KX_RESOURCE_VERSION, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    }

    std::vector<CString> describe() const
    {
        CString language;
        AfxFormatString1(language, IDS_SKETCHPAD_LANGUAGE, languageName(getUILangID()));
        return {loaded(IDS_SKETCHPAD_READY), language,
                loaded(RunSilent() ? IDS_SKETCHPAD_SILENT : IDS_SKETCHPAD_INTERACTIVE)};
    }

    BOOL showWindow()
    {
        auto window = std::make_unique<SketchWindow>(describe());
        if (!window->create(loaded(AFX_IDS_APP_TITLE)))
            return FALSE; // PostNcDestroy has deleted it.
        m_pMainWnd = window.release();
        m_pMainWnd->UpdateWindow();
        return TRUE;
    }

    bool takeTour(const CString& folder)
    {
        Tour tour(folder);
        tour.add(L"the module object is the application's", [this] {
            return KXModule::GetModule() == this ? CString() : CString(L"GetModule gave another object");
        });
        tour.add(L"the language DLL is loaded", [this] {
            if (m_languageStatus != KXLib300::KXRNoError)
                return CString::Formatted(L"loadResourceDLL returned %lu", m_languageStatus);
            const HMODULE dll = GetModuleHandleW(L"sketchpad_res_en.dll");
            return dll && AfxGetResourceHandle() == dll ? CString()
                                                        : CString(L"the resources do not come from the DLL");
        });
        tour.add(L"the sample's and the library's texts come from it", [] {
            if (loaded(IDS_SKETCHPAD_READY).IsEmpty())
                return CString(L"the sample's text is missing");
            const HINSTANCE dll = AfxGetResourceHandle();
            CString caption;
            return caption.LoadString(dll, KXRGeneralCaption) ? CString() : CString(L"the library's text is missing");
        });
        tour.add(L"the module starts silent", [this] { return RunSilent() ? CString() : CString(L"it does not"); });
        tour.add(L"the window opens and draws its sketch", [this, &tour] {
            auto window = std::make_unique<SketchWindow>(describe());
            if (!window->create(loaded(AFX_IDS_APP_TITLE)))
                return CString(L"the window could not be created");
            SketchWindow* shown = window.release();
            shown->UpdateWindow();
            const bool saved = saveClientArea(*shown, tour.folder() + L"sketchpad.bmp");
            shown->DestroyWindow();
            return saved ? CString() : CString(L"its picture could not be saved");
        });
        tour.add(L"a sketch is made, undone, saved twice, opened again and compared",
                 [&tour] { return takeDocumentTour(tour.folder()); });
        return tour.run();
    }

    KXLib300::KXReturn m_languageStatus = KXLib300::KXRNoError;
    bool m_tourFailed = false;
};

Sketchpad theApp;

} // namespace
