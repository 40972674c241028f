// Undoable commands: a host derives one class per kind of change; the document performs it and keeps it on the main
// document's command stack (<kxlib/kxdoc.h>) for undo and redo.
#pragma once

#include <kxlib/kxdoc.h>
#include <kxlib/kxobject.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

/// The description id that stands for the general description string.
inline constexpr unsigned int KXGeneralCommandDescription = 0xFFFFFFFF;

/// One change that a document performs. Once passed to KXDoc::performCommand the document owns it.
class KXLIB_API KXCommand : public KXObject
{
    DECLARE_DYNAMIC(KXCommand)

public:
    /// `document` is not owned. `descriptionID` names the description string; KXGeneralCommandDescription the
    /// general one.
    KXCommand(KXDoc* document, unsigned int descriptionID);

    /// Run before execute, for preparations that may fail; the base succeeds.
    virtual KXReturn setup();
    /// The base cannot be undone.
    virtual KXBool canUndo();
    /// TRUE exactly when the command cannot be undone: the host asks the user first.
    virtual KXBool shouldConfirm();
    /// The description string; "Command" when the resources have none.
    virtual void getDescription(KXString& text);
    /// Performs the change.
    virtual KXReturn execute() = 0;
    /// The base fails an assertion when the command cannot be undone and gives KXRNotImplemented.
    virtual KXReturn undo();
    /// The base executes again.
    virtual KXReturn redo();

    KXDoc* getDocument() const { return document; }
    unsigned int getDescriptionID() const { return descriptionID; }

protected:
    KXDoc* document;
    unsigned int descriptionID;
};

} // namespace KXLib300
