// Sketchpad, the library's sample host: a multiple-document application whose sketches are pages of text boxes.
// With --tour FOLDER it drives itself, leaves its results in FOLDER and exits with 1 when a step fails.
#include "file_prompt.h"
#include "main_frame.h"
#include "resource.h"
#include "sketch_automation.h"
#include "sketch_document.h"
#include "sketch_view.h"
#include "sketchpad_tour.h"

#include <kxlib/ids/core.h>
#include <kxlib/kxapp.h>
#include <kxlib/kxmdichd.h>

#include <kxframe/app.h>
#include <kxframe/doc_template.h>
#include <kxframe/resource_ids.h>

#include <optional>

namespace {

constexpr wchar_t kLanguageDllBaseName[] = L"sketchpad_res_";
constexpr wchar_t kTourArgument[] = L"--tour";

/// The argument `offset` places after `option`; none when the option is not given with it.
std::optional<CString> argumentAfter(const wchar_t* option, int offset = 1)
{
    int count = 0;
    const afx::UniqueLocal<wchar_t*> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    for (int index = 1; arguments && index + offset < count; ++index)
        if (CString(arguments.get()[index]) == option)
            return CString(arguments.get()[index + offset]);
    return std::nullopt;
}

/// The folder after `option`, ending in a backslash.
std::optional<CString> folderAfter(const wchar_t* option)
{
    std::optional<CString> folder = argumentAfter(option);
    if (folder && folder->Right(1) != L"\\")
        *folder += L'\\';
    return folder;
}

class Sketchpad : public KXLib300::KXApp
{
public:
    Sketchpad() : KXApp(nullptr) {}

    KXLib300::KXString getProductName() const override { return L"Sketchpad"; }
    const GUID& getTypeLibID() const override { return sketchpadTypeLibrary(); }

    BOOL InitInstance() override
    {
        m_tourFolder = folderAfter(kTourArgument);
        m_picturesFolder = folderAfter(kPicturesArgument);
        m_picturesLook = argumentAfter(kPicturesArgument, 2).value_or(L"themed");
        // A person is watching, so the library may ask and alert.
        if (!driven())
            SetSilent(FALSE);
        if (!KXApp::InitInstance())
            return FALSE;
        if (!driven())
            OnFileNew();
        return TRUE;
    }

    CWnd* createMainWindow() override
    {
        m_languageStatus = loadLanguage();
        m_sketches = new CMultiDocTemplate(IDR_SKETCH, RUNTIME_CLASS(SketchDocument),
                                           RUNTIME_CLASS(KXLib300::KXMDIChildWnd), RUNTIME_CLASS(SketchView));
        AddDocTemplate(m_sketches);
        return MainFrame::create();
    }

    /// Open and Save As ask through the library's file dialog, with the preview of the selected sketch.
    BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL open, CDocTemplate*) override
    {
        return promptForSketchFile(fileName, titleId, flags, open, *m_sketches);
    }

    /// A driven sample registers nothing with the shell.
    BOOL needRegisterShellFileTypes() const override { return !driven(); }

    /// The tour runs once the message loop idles for the first time, with the main window up.
    BOOL OnIdle(LONG step) override
    {
        if (driven() && !m_driving) {
            m_driving = true;
            m_failed = !drive();
            PostQuitMessage(0);
            return FALSE;
        }
        return KXApp::OnIdle(step);
    }

    /// Opens a sketch that the user picks in the application's file prompt. The framework's own open command
    /// would ask through the system's plain dialog.
    afx_msg void OnOpenSketch()
    {
        CString name;
        if (DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
            OpenDocumentFile(name);
    }

    int ExitInstance() override
    {
        const int code = KXApp::ExitInstance();
        return m_failed ? 1 : code;
    }

    DECLARE_MESSAGE_MAP()

private:
    bool driven() const { return m_tourFolder || m_picturesFolder; }

    /// The user's language, and English when there is no DLL for that.
    KXLib300::KXReturn loadLanguage()
    {
        const KXLib300::KXReturn status = loadResourceDLL(kLanguageDllBaseName, KX_RESOURCE_VERSION);
        if (status == KXLib300::KXRNoError)
            return status;
        return loadResourceDLL(kLanguageDllBaseName, KX_RESOURCE_VERSION, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    }

    bool drive()
    {
        auto& frame = *static_cast<MainFrame*>(m_pMainWnd);
        TourHost host{frame, *m_sketches};
        if (m_picturesFolder)
            return takePictures(host, *m_picturesFolder, m_picturesLook).IsEmpty();
        if (!m_tourFolder)
            return false; // asked neither for pictures nor for a tour
        Tour tour(*m_tourFolder);
        addModuleSteps(tour);
        addWindowSteps(tour, host);
        tour.add(L"a sketch is made, undone, saved twice, opened again and compared",
                 [&tour] { return takeDocumentTour(tour.folder()); });
        return tour.run();
    }

    void addModuleSteps(Tour& tour)
    {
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
            // The framework has an idle message too: the sample's must come from the sample's DLL.
            const HINSTANCE dll = AfxGetResourceHandle();
            CString idle;
            if (!idle.LoadString(dll, AFX_IDS_IDLEMESSAGE))
                return CString(L"the sample's text is missing");
            CString caption;
            return caption.LoadString(dll, KXRGeneralCaption) ? CString() : CString(L"the library's text is missing");
        });
        tour.add(L"the module starts silent", [this] { return RunSilent() ? CString() : CString(L"it does not"); });
    }

    std::optional<CString> m_tourFolder;
    std::optional<CString> m_picturesFolder;
    CString m_picturesLook;
    CDocTemplate* m_sketches = nullptr;
    KXLib300::KXReturn m_languageStatus = KXLib300::KXRNoError;
    bool m_driving = false;
    bool m_failed = false;
};

BEGIN_MESSAGE_MAP(Sketchpad, KXLib300::KXApp)
    ON_COMMAND(ID_FILE_OPEN, &Sketchpad::OnOpenSketch)
END_MESSAGE_MAP()

Sketchpad theApp;

} // namespace
