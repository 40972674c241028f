// The command stack: performing, undoing and redoing against a list that a plain model predicts.
#include "doc_fixture.h"

#include <kxlib/ids/document.h>

#include "support/faults.h"
#include <kxlib/kxcmd.h>
#include <kxlib/ordcltn.h>

#include <random>

using namespace KXLib300;
using doctest::TestDoc;

namespace {

/// Appends a text to a document's list; each step can be made to fail.
class AppendText : public KXCommand
{
public:
    AppendText(TestDoc* document, std::wstring text, unsigned int description = 1000)
        : KXCommand(document, description), m_text(std::move(text))
    {
        ++alive;
    }
    ~AppendText() override { --alive; }

    KXBool canUndo() override { return undoable; }
    KXReturn setup() override { return failSetup ? KXRBadFormat : KXRNoError; }
    KXReturn execute() override
    {
        if (failExecute)
            return KXRMemoryFull;
        target().texts.push_back(m_text);
        return KXRNoError;
    }
    KXReturn undo() override
    {
        if (failUndo)
            return KXRProgrammingError;
        target().texts.pop_back();
        return KXRNoError;
    }
    KXReturn redo() override { return failRedo ? KXRNotImplemented : execute(); }
    void getDescription(KXString& text) override { text = m_text.c_str(); }

    static inline int alive = 0;
    bool undoable = true;
    bool failSetup = false;
    bool failExecute = false;
    bool failUndo = false;
    bool failRedo = false;

private:
    TestDoc& target() { return *static_cast<TestDoc*>(document); }
    std::wstring m_text;
};

std::vector<std::wstring> descriptions(KXStringArray& array)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < static_cast<int>(array.size()); ++i)
        texts.emplace_back(static_cast<const wchar_t*>(array[i]));
    return texts;
}

TEST(UndoStack, RandomRunsFollowTheModel)
{
    std::mt19937 random(20261229);
    for (int run = 0; run < 20; ++run) {
        TestDoc document;
        std::vector<std::wstring> done, undone; // the model: performed texts, and undone ones, next to redo last
        for (int step = 0; step < 200; ++step) {
            const int choice = static_cast<int>(random() % 3);
            if (choice == 0) {
                const std::wstring text = std::to_wstring(step);
                ASSERT_EQ(document.performCommand(new AppendText(&document, text)), KXRNoError);
                done.push_back(text);
                undone.clear();
            } else if (choice == 1 && !done.empty()) {
                ASSERT_EQ(document.performUndo(), KXRNoError);
                undone.push_back(done.back());
                done.pop_back();
            } else if (choice == 2 && !undone.empty()) {
                ASSERT_EQ(document.performRedo(), KXRNoError);
                done.push_back(undone.back());
                undone.pop_back();
            }
            ASSERT_EQ(document.texts, done);
            ASSERT_EQ(document.getUndoIndex(), static_cast<long>(done.size()) - 1);
            ASSERT_EQ(document.getStackSize(), static_cast<int>(done.size() + undone.size()));
            KXString next;
            ASSERT_EQ(document.canUndo(next) != FALSE, !done.empty());
            if (!done.empty())
                ASSERT_EQ(next, done.back().c_str());
            ASSERT_EQ(document.canRedo(next) != FALSE, !undone.empty());
            if (!undone.empty())
                ASSERT_EQ(next, undone.back().c_str());
        }
    }
    EXPECT_EQ(AppendText::alive, 0);
}

TEST(UndoStack, DescriptionsComeNextFirst)
{
    TestDoc document;
    for (const wchar_t* text : {L"a", L"b", L"c", L"d"})
        document.performCommand(new AppendText(&document, text));
    document.performUndo();
    KXStringArray array;
    array.add(L"stale");
    EXPECT_EQ(document.getallUndoDescriptions(array), 3);
    EXPECT_EQ(descriptions(array), (std::vector<std::wstring>{L"c", L"b", L"a"}));
    EXPECT_EQ(document.getallRedoDescriptions(array), 1);
    EXPECT_EQ(descriptions(array), std::vector<std::wstring>{L"d"});
}

TEST(UndoStack, FailedCommandsGoAndTheStackStays)
{
    TestDoc document;
    for (const wchar_t* text : {L"a", L"b", L"c"})
        document.performCommand(new AppendText(&document, text));
    document.performUndo();
    document.performUndo();

    // A failed execute: the command goes, the stack stays, the listeners hear of it.
    struct Counter : KXDoc::EventListener
    {
        int changes = 0;
        void commandStackChanged(KXDoc*) override { ++changes; }
        void documentDestroyed(KXDoc*) override {}
    } counter;
    document.addListener(&counter);
    auto* failing = new AppendText(&document, L"x");
    failing->failExecute = true;
    EXPECT_EQ(document.performCommand(failing), KXRMemoryFull);
    auto* refused = new AppendText(&document, L"y");
    refused->failSetup = true;
    EXPECT_EQ(document.performCommand(refused), KXRBadFormat);
    EXPECT_EQ(counter.changes, 2);
    EXPECT_EQ(AppendText::alive, 3);
    EXPECT_EQ(document.getUndoIndex(), 0);

    // The redo side survived both failures.
    KXStringArray array;
    EXPECT_EQ(document.getallRedoDescriptions(array), 2);
    EXPECT_EQ(descriptions(array), (std::vector<std::wstring>{L"b", L"c"}));
    document.removeListener(&counter);
}

TEST(UndoStack, RedoAndUndoFailuresPurge)
{
    TestDoc document;
    AppendText* commands[3];
    for (int i = 0; i < 3; ++i) {
        commands[i] = new AppendText(&document, std::wstring(1, L'a' + i));
        document.performCommand(commands[i]);
    }
    document.performUndo();
    document.performUndo();
    commands[1]->failRedo = true;
    EXPECT_EQ(document.performRedo(), KXRNotImplemented);
    EXPECT_EQ(document.getStackSize(), 1) << "the failed command and the one above it are gone";
    EXPECT_EQ(document.getUndoIndex(), 0);

    document.performCommand(new AppendText(&document, L"d"));
    auto* last = new AppendText(&document, L"e");
    document.performCommand(last);
    document.performUndo();
    commands[0]->failUndo = true;
    EXPECT_EQ(document.performUndo(), KXRNoError);
    EXPECT_EQ(document.performUndo(), KXRProgrammingError);
    EXPECT_EQ(document.getStackSize(), 0) << "redoable commands go too";
    EXPECT_EQ(document.getUndoIndex(), -1);
    EXPECT_EQ(AppendText::alive, 0);
}

TEST(UndoStack, IrreversibleCommandsClearTheHistory)
{
    TestDoc document;
    document.performCommand(new AppendText(&document, L"a"));
    document.performCommand(new AppendText(&document, L"b"));
    auto* irreversible = new AppendText(&document, L"c");
    irreversible->undoable = false;
    EXPECT_TRUE(irreversible->shouldConfirm());
    EXPECT_EQ(document.performCommand(irreversible), KXRNoError);
    EXPECT_EQ(document.texts, (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(document.getStackSize(), 0);
    EXPECT_EQ(document.getUndoIndex(), -1);
    EXPECT_EQ(AppendText::alive, 0);
    // Nothing to undo or redo: a programming error that changes nothing.
    EXPECT_EQ(document.performUndo(), KXRNoError);
    EXPECT_EQ(document.performRedo(), KXRNoError);
}

TEST(UndoStack, ChildrenShareTheMainDocumentsStack)
{
    TestDoc main;
    auto* child = new TestDoc(&main, 0);
    child->performCommand(new AppendText(child, L"in the child"));
    EXPECT_EQ(main.getStackSize(), 1);
    KXString description;
    EXPECT_TRUE(child->canUndo(description));
    EXPECT_TRUE(main.canUndo(description));
    EXPECT_EQ(description, L"in the child");
    main.performUndo();
    EXPECT_TRUE(child->texts.empty());
}

TEST(UndoStack, HistoryLongerThanSixteenBits)
{
    TestDoc document;
    constexpr int kCommands = 40000;
    for (int i = 0; i < kCommands; ++i)
        ASSERT_EQ(document.performCommand(new AppendText(&document, L"x")), KXRNoError);
    EXPECT_EQ(document.getUndoIndex(), kCommands - 1);
    KXString description;
    EXPECT_TRUE(document.canUndo(description));
    EXPECT_EQ(document.performUndo(), KXRNoError);
    EXPECT_EQ(document.getUndoIndex(), kCommands - 2);
    EXPECT_EQ(document.texts.size(), static_cast<size_t>(kCommands - 1));
}

TEST(UndoCommand, BaseDescriptionsComeFromTheResources)
{
    struct Plain : KXCommand
    {
        using KXCommand::KXCommand;
        KXReturn execute() override { return KXRNoError; }
    };
    TestDoc document;
    Plain general(&document, KXGeneralCommandDescription);
    KXString text;
    general.getDescription(text);
    KXString expected;
    expected.loadString(IDS_GENERAL_COMMAND);
    EXPECT_FALSE(expected.IsEmpty());
    EXPECT_EQ(text, expected);
    Plain missing(&document, 59999);
    missing.getDescription(text);
    EXPECT_EQ(text, L"Command");
    EXPECT_FALSE(general.canUndo());
    EXPECT_EQ(general.undo(), KXRNotImplemented);
    EXPECT_EQ(general.redo(), KXRNoError);
}

} // namespace

namespace {

TEST(UndoStack, AStackThatCannotGrowDropsTheCommandAndKeepsItsIndex)
{
    TestDoc document;
    document.performCommand(new AppendText(&document, L"first"));
    kxtest::forEachFailingAllocation(
        [&] {
            document.performCommand(new AppendText(&document, L"more"));
            document.performUndo();
            document.performRedo();
        },
        [&](bool) {
            EXPECT_EQ(document.getUndoIndex() + 1, document.getStackSize()) << "nothing is left to redo";
            EXPECT_EQ(AppendText::alive, document.getStackSize()) << "every command is on the stack or gone";
        });
}

} // namespace
