// The command stack of a document tree: it lives in the main document, so that one history covers the whole file.
#include <kxlib/kxcmd.h>
#include <kxlib/kxdoc.h>

#include "core/kxassert.h"

#include <memory>

namespace KXLib300 {

// Runs, undoes and redoes commands against one array and an index, both reached through
// getMainDocument() from whichever document is called. undoIndex is the position of the last
// command still in effect: entries up to it can be undone, later ones redone, and -1 means there
// is nothing to undo. performCommand owns the command it is given, even when it fails. With three
// commands and one undone the index is 1; a new undoable command deletes entry 2, takes its place
// and moves the index to 2.
KXReturn KXDoc::performCommand(KXCommand* command)
{
    if (!command)
        return KXRNoError;
    KXDoc* main = getMainDocument();
    std::unique_ptr<KXCommand> owned(command);
    KXReturn status = owned->setup();
    if (status == KXRNoError)
        status = owned->execute();
    // The failed command is deleted before the notification, and the history from before it stays
    // as it was.
    if (status != KXRNoError) {
        owned.reset();
        main->notifyCommandStackChanged();
        return status;
    }
    if (owned->canUndo()) {
        // The redo entries must go before the add, or the new command would not land at undoIndex
        // + 1.
        main->purgeRedoStack();
        // A stack that cannot grow drops the command and keeps its index.
        if (main->undoRedoStack.add(owned.get())) {
            static_cast<void>(owned.release()); // the stack owns the command now
            ++main->undoIndex;
        }
    } else {
        // Nothing before an irreversible change can be undone any more.
        main->purgeUndoStack();
    }
    main->notifyCommandStackChanged();
    return KXRNoError;
}

KXReturn KXDoc::performUndo()
{
    KXDoc* main = getMainDocument();
    if (!KX_VERIFY(main->undoIndex >= 0))
        return KXRNoError;
    // The index moves only after a successful undo. A failed one empties the whole history,
    // because the older entries expect a state that was not reached.
    const KXReturn status = main->undoRedoStack[static_cast<int>(main->undoIndex)]->undo();
    if (status == KXRNoError)
        --main->undoIndex;
    else
        main->purgeUndoStack();
    main->notifyCommandStackChanged();
    return status;
}

KXReturn KXDoc::performRedo()
{
    KXDoc* main = getMainDocument();
    if (!KX_VERIFY(main->undoIndex + 1 < static_cast<long>(main->undoRedoStack.size())))
        return KXRNoError;
    // A failed redo costs only this entry and those after it; what could be undone still can be.
    const KXReturn status = main->undoRedoStack[static_cast<int>(main->undoIndex + 1)]->redo();
    if (status == KXRNoError)
        ++main->undoIndex;
    else
        main->purgeRedoStack();
    main->notifyCommandStackChanged();
    return status;
}

KXBool KXDoc::canUndo(KXString& description)
{
    KXDoc* main = getMainDocument();
    if (main->undoIndex < 0)
        return FALSE;
    main->undoRedoStack[static_cast<int>(main->undoIndex)]->getDescription(description);
    return TRUE;
}

KXBool KXDoc::canRedo(KXString& description)
{
    KXDoc* main = getMainDocument();
    if (main->undoIndex + 1 >= static_cast<long>(main->undoRedoStack.size()))
        return FALSE;
    main->undoRedoStack[static_cast<int>(main->undoIndex + 1)]->getDescription(description);
    return TRUE;
}

unsigned short KXDoc::getallUndoDescriptions(KXStringArray& descriptions)
{
    KXDoc* main = getMainDocument();
    descriptions.removeAll();
    // Newest first, so the first description belongs to the command that performUndo would take
    // next.
    for (long i = main->undoIndex; i >= 0; --i) {
        KXString text;
        main->undoRedoStack[static_cast<int>(i)]->getDescription(text);
        descriptions.add(text);
    }
    return static_cast<unsigned short>(descriptions.size());
}

unsigned short KXDoc::getallRedoDescriptions(KXStringArray& descriptions)
{
    KXDoc* main = getMainDocument();
    descriptions.removeAll();
    for (long i = main->undoIndex + 1; i < static_cast<long>(main->undoRedoStack.size()); ++i) {
        KXString text;
        main->undoRedoStack[static_cast<int>(i)]->getDescription(text);
        descriptions.add(text);
    }
    return static_cast<unsigned short>(descriptions.size());
}

void KXDoc::purgeUndoStack()
{
    // Redoable commands go too.
    KXDoc* main = getMainDocument();
    for (int i = static_cast<int>(main->undoRedoStack.size()) - 1; i >= 0; --i)
        delete main->undoRedoStack[i];
    main->undoRedoStack.removeAll();
    main->undoIndex = -1;
}

void KXDoc::purgeRedoStack()
{
    KXDoc* main = getMainDocument();
    // Going from the end keeps removeAt from shifting entries still to be visited: with four
    // entries and index 1, it removes 3, then 2.
    for (int i = static_cast<int>(main->undoRedoStack.size()) - 1; i > main->undoIndex; --i) {
        delete main->undoRedoStack[i];
        main->undoRedoStack.removeAt(i);
    }
}

} // namespace KXLib300
