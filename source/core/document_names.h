// The upward call from named objects to the document layer: a document is the name register of its objects.
#pragma once

#include <kxlib/kxobjname.h>

namespace KXLib300 {

class KXDoc;

/// Gives the KXObjectNameManager part of a document.
using DocumentNameManager = KXObjectNameManager* (*)(KXDoc* document);

/// The document layer installs this while the library loads; until then named objects have no manager.
void SetDocumentNameManager(DocumentNameManager find);
KXObjectNameManager* NameManagerOf(KXDoc* document);

} // namespace KXLib300
