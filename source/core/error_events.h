// Where new error records are told to the diagnostic log. The log belongs to the system services, above the core, so
// it installs itself here while it is on instead of the core calling up into it.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

struct NewErrorEventWriter
{
    /// Whether the current module's diagnostic log would write an error event now.
    bool (*isEnabled)();
    /// Writes the event "Creating new error object" with the entries "Code" and "Error message".
    void (*write)(const char* file, int line, KXReturn code, const wchar_t* message);
};

/// Null stands for none. The writer must stay valid until it is replaced.
void setNewErrorEventWriter(const NewErrorEventWriter* writer);

} // namespace KXLib300
