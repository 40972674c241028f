// Dialog templates made in memory.
#include "dialog_templates.h"

namespace kxtest {

// Builds an extended dialog template as a growing array of 16-bit words. The constructor writes
// the header and the font, add() appends one item and raises the count kept inside the header, and
// get() or copy() hands out the words written so far. What is appended lands at the end, so the
// calls must follow the order of the template's fields.
DialogTemplateBuilder::DialogTemplateBuilder(short cx, short cy, const wchar_t* title, DWORD style, const wchar_t* face,
                                             WORD pointSize)
{
    words({1, 0xFFFF});
    dword(0); // help id
    dword(0); // extended style
    dword(style | DS_SETFONT);
    // Index 8: two signature words and three double words come before the item count, which add()
    // updates later.
    m_countAt = m_words.size();
    words({0, 0, 0, static_cast<WORD>(cx), static_cast<WORD>(cy)});
    words({0, 0}); // no menu, the dialog class
    text(title);
    words({pointSize, FW_NORMAL, MAKEWORD(0, DEFAULT_CHARSET)});
    text(face);
}

DialogTemplateBuilder& DialogTemplateBuilder::add(const TemplateItem& item)
{
    // An item must start on a double-word boundary, and the texts before it can leave an odd
    // number of words.
    align();
    dword(0); // help id
    dword(0); // extended style
    dword(item.style | WS_CHILD | WS_VISIBLE);
    words(
        {static_cast<WORD>(item.x), static_cast<WORD>(item.y), static_cast<WORD>(item.cx), static_cast<WORD>(item.cy)});
    dword(item.id);
    // A class name is written as text; a predefined class is 0xFFFF followed by its number.
    if (item.className)
        text(item.className);
    else
        words({0xFFFF, static_cast<WORD>(item.controlClass)});
    text(item.text);
    words({0}); // no creation data
    // Written by index, since appending may have moved the vector's storage.
    m_words[m_countAt] = ++m_count;
    return *this;
}

const DLGTEMPLATE* DialogTemplateBuilder::get()
{
    return reinterpret_cast<const DLGTEMPLATE*>(m_words.data());
}

HGLOBAL DialogTemplateBuilder::copy()
{
    const size_t size = m_words.size() * sizeof(WORD);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(block), m_words.data(), size);
    GlobalUnlock(block);
    return block;
}

void DialogTemplateBuilder::words(std::initializer_list<WORD> values)
{
    m_words.insert(m_words.end(), values);
}

void DialogTemplateBuilder::dword(DWORD value)
{
    words({LOWORD(value), HIWORD(value)});
}

void DialogTemplateBuilder::text(const wchar_t* value)
{
    for (; *value; ++value)
        m_words.push_back(*value);
    m_words.push_back(0);
}

void DialogTemplateBuilder::align()
{
    // 33 words become 34; an even count stays as it is.
    if (m_words.size() % 2)
        m_words.push_back(0);
}

DialogTemplateBuilder editingTemplate()
{
    DialogTemplateBuilder builder(160, 60);
    builder.add({ControlClass::edit, L"", 100, 7, 7, 146, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL})
        .add({ControlClass::button, L"OK", IDOK, 49, 39, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON})
        .add({ControlClass::button, L"Cancel", IDCANCEL, 103, 39, 50, 14});
    return builder;
}

} // namespace kxtest
