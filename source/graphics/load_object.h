// Reading an object of a known class through the typed archive's object protocol.
#pragma once

#include <kxlib/kxarch.h>

namespace KXLib300 {

/// `object` is null unless an object of `Class`, or null, was read.
template <class Class>
KXReturn loadTypedObject(KXArchive& archive, Class*& object)
{
    CObject* loaded = nullptr;
    object = nullptr;
    KX_RETURN_IF_FAILED(archive.loadObject(loaded, RUNTIME_CLASS(Class)));
    object = static_cast<Class*>(loaded);
    return KXRNoError;
}

} // namespace KXLib300
