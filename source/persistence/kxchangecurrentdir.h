// A scope in which the process works in another current directory.
#pragma once

#include <kxlib/kxobject.h>

namespace KXLib300 {

/// Every thread of the process sees the change while the scope lasts.
class KXChangeCurrentDir : public KXObject
{
public:
    explicit KXChangeCurrentDir(const wchar_t* directory);
    ~KXChangeCurrentDir() override;

    /// Both the old directory could be read and the change was made.
    bool changed() const { return m_changed; }

    /// Reads the current directory, of at most MAX_PATH units, into `directory`.
    static bool GetCurrentDir(wchar_t (&directory)[MAX_PATH]);

private:
    wchar_t m_strOldCurDir[MAX_PATH] = {};
    bool m_changed = false;
};

} // namespace KXLib300
