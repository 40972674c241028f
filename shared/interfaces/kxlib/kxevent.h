// The library's plain event.
#pragma once

#include <kxframe/sync.h>
#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// A framework event under the library's name. Throws the framework's resource exception when Windows gives none.
class KXLIB_API KXEvent : public CEvent
{
public:
    using CEvent::CEvent;
};

} // namespace KXLib300
