// A stand-in for the system's OLE dialogs, which Wine does not provide: while it lives, the framework's and the
// library's calls of them reach it instead. Each answers as the test scripted and records what it was asked.
#pragma once

#include "support/faults.h"

#include <kxframe/string.h>

#include <oledlg.h>

#include <functional>
#include <memory>
#include <vector>

namespace doctest {

class OleUIStandIn
{
public:
    /// What the dialogs do when called; the defaults cancel.
    struct Script
    {
        /// The update-links dialog: called with the container and the link count; its answer.
        std::function<BOOL(IOleUILinkContainerW*, int)> updateLinks = [](IOleUILinkContainerW*, int) { return TRUE; };
        UINT editLinks = OLEUI_CANCEL;
        int prompt = IDCANCEL;
        std::function<UINT(OLEUIINSERTOBJECTW&)> insertObject = [](OLEUIINSERTOBJECTW&) { return OLEUI_CANCEL; };
        std::function<UINT(OLEUIPASTESPECIALW&)> pasteSpecial = [](OLEUIPASTESPECIALW&) { return OLEUI_CANCEL; };
        std::function<UINT(OLEUICONVERTW&)> convert = [](OLEUICONVERTW&) { return OLEUI_CANCEL; };
    };

    /// What the verb menu was last filled with.
    struct VerbMenu
    {
        IOleObject* object = nullptr;
        UINT position = 0;
        UINT first = 0;
        UINT last = 0;
        BOOL convert = FALSE;
        UINT convertId = 0;
    };

    OleUIStandIn()
    {
        current() = this;
        using kxtest::ImportPatch;
        const auto patch = [&](const wchar_t* module, const char* name, auto* function) {
            m_patches.push_back(std::make_unique<ImportPatch>(module, name, function));
        };
        patch(
            kxtest::kFramework, "OleUIUpdateLinksW", +[](IOleUILinkContainerW* links, HWND, LPWSTR, int count) {
                current()->calls.push_back(L"UpdateLinks " + CString::Formatted(L"%d", count));
                return current()->script.updateLinks(links, count);
            });
        patch(
            kxtest::kFramework, "OleUIEditLinksW", +[](OLEUIEDITLINKSW* dialog) {
                current()->calls.push_back(L"EditLinks");
                current()->editLinksContainer = dialog->lpOleUILinkContainer;
                return current()->script.editLinks;
            });
        patch(
            kxtest::kFramework, "OleUIInsertObjectW", +[](OLEUIINSERTOBJECTW* dialog) {
                current()->calls.push_back(L"InsertObject");
                return current()->script.insertObject(*dialog);
            });
        patch(
            kxtest::kFramework, "OleUIPasteSpecialW", +[](OLEUIPASTESPECIALW* dialog) {
                current()->calls.push_back(L"PasteSpecial");
                return current()->script.pasteSpecial(*dialog);
            });
        patch(
            kxtest::kFramework, "OleUIConvertW", +[](OLEUICONVERTW* dialog) {
                current()->calls.push_back(L"Convert");
                return current()->script.convert(*dialog);
            });
        patch(kxtest::kLibrary, "OleUIPromptUserW", &prompt);
        patch(
            kxtest::kFramework, "OleUIAddVerbMenuW",
            +[](IOleObject* object, LPCWSTR, HMENU, UINT position, UINT first, UINT last, BOOL convert, UINT convertId,
                HMENU* popup) -> BOOL {
                current()->calls.push_back(L"AddVerbMenu");
                current()->verbMenu = VerbMenu{object, position, first, last, convert, convertId};
                *popup = nullptr;
                return object != nullptr;
            });
    }
    ~OleUIStandIn() { current() = nullptr; }
    OleUIStandIn(const OleUIStandIn&) = delete;

    Script script;
    /// One line for each dialog shown.
    std::vector<CString> calls;
    IOleUILinkContainerW* editLinksContainer = nullptr;
    VerbMenu verbMenu;

private:
    static int __cdecl prompt(int templateId, HWND, ...)
    {
        current()->calls.push_back(L"Prompt " + CString::Formatted(L"%d", templateId));
        return current()->script.prompt;
    }
    static OleUIStandIn*& current()
    {
        static OleUIStandIn* instance = nullptr;
        return instance;
    }

    std::vector<std::unique_ptr<kxtest::ImportPatch>> m_patches;
};

} // namespace doctest
