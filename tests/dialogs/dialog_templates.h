// Dialog templates made in memory, so that each test shows the template it runs.
#pragma once

#include <kxframe/string.h>

#include <vector>

namespace kxtest {

/// The predefined control classes, as template items name them.
enum class ControlClass : WORD
{
    button = 0x0080,
    edit = 0x0081,
    label = 0x0082,
    listBox = 0x0083,
    comboBox = 0x0085,
};

struct TemplateItem
{
    ControlClass controlClass;
    const wchar_t* text;
    WORD id;
    short x, y, cx, cy;
    DWORD style = WS_TABSTOP;
    const wchar_t* className = nullptr; ///< Stands in for `controlClass` when set.
};

/// An extended template with a font; its items are visible children.
class DialogTemplateBuilder
{
public:
    DialogTemplateBuilder(short cx, short cy, const wchar_t* title = L"Test dialog",
                          DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                          const wchar_t* face = L"Tahoma", WORD pointSize = 8);

    DialogTemplateBuilder& add(const TemplateItem& item);
    /// The template, valid while the builder lives and gets no more items.
    const DLGTEMPLATE* get();
    /// A copy in a movable global block, which the caller frees.
    HGLOBAL copy();

private:
    void words(std::initializer_list<WORD> values);
    void dword(DWORD value);
    void text(const wchar_t* value);
    void align();

    std::vector<WORD> m_words;
    size_t m_countAt;
    WORD m_count = 0;
};

/// A template with an edit control 100, OK and Cancel.
DialogTemplateBuilder editingTemplate();

} // namespace kxtest
