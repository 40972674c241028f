// Undoable commands.
#include <kxlib/ids/document.h>
#include <kxlib/kxcmd.h>

#include "core/kxassert.h"

namespace KXLib300 {

namespace {

constexpr wchar_t kFallbackDescription[] = L"Command";

} // namespace

IMPLEMENT_DYNAMIC(KXCommand, KXObject)

KXCommand::KXCommand(KXDoc* commandDocument, unsigned int commandDescriptionID)
    : document(commandDocument), descriptionID(commandDescriptionID)
{}

KXReturn KXCommand::setup()
{
    return KXRNoError;
}

KXBool KXCommand::canUndo()
{
    return FALSE;
}

KXBool KXCommand::shouldConfirm()
{
    return !canUndo();
}

void KXCommand::getDescription(KXString& text)
{
    text.Empty();
    text.loadString(descriptionID == KXGeneralCommandDescription ? IDS_GENERAL_COMMAND : descriptionID);
    if (!KX_VERIFY(!text.IsEmpty()))
        text = kFallbackDescription;
}

KXReturn KXCommand::undo()
{
    KX_ASSERT(canUndo());
    return KXRNotImplemented;
}

KXReturn KXCommand::redo()
{
    return execute();
}

} // namespace KXLib300
