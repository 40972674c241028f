// The framework's exceptions: their descriptions, the causes of Win32 and storage errors, and failed allocations.
#include <kxframe/exception.h>
#include <kxframe/resource_ids.h>

#include "support/ui.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

CString messageOf(const CException& exception)
{
    wchar_t buffer[256];
    return exception.GetErrorMessage(buffer, 256) ? CString(buffer) : CString(L"<none>");
}

TEST(Exception, DescriptionsComeFromTheFrameworkStrings)
{
    EXPECT_EQ(messageOf(CMemoryException()), L"Out of memory.");
    EXPECT_EQ(messageOf(CInvalidArgException()), L"An invalid argument was encountered.");
    EXPECT_EQ(messageOf(CNotSupportedException()), L"An unsupported operation was attempted.");
    EXPECT_EQ(messageOf(CResourceException()), L"A required resource was unavailable.");
    // A user exception carries no description of its own, so GetErrorMessage returns false here.
    EXPECT_EQ(messageOf(CUserException()), L"<none>");
    EXPECT_EQ(messageOf(CFileException(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, L"C:\\a.txt")),
              L"C:\\a.txt was not found.");
    // With no file name given, the text for an unnamed file takes its place in the message.
    EXPECT_EQ(messageOf(CFileException(CFileException::diskFull)), L"The disk is full while writing an unnamed file.");
    EXPECT_EQ(messageOf(CArchiveException(CArchiveException::badSchema, L"doc.kx")),
              L"doc.kx contains an object of an unsupported version.");
    // An unknown cause reads as the generic one.
    EXPECT_EQ(messageOf(CFileException(99, -1, L"x")), L"An unexpected error occurred while working with x.");
}

TEST(Exception, EveryCauseHasADescription)
{
    // The loop counts through the causes as integers, so a cause added after endOfFile is not
    // covered until the bound is moved. Find returns -1 when the text is absent.
    for (int cause = CFileException::none; cause <= CFileException::endOfFile; ++cause)
        EXPECT_NE(messageOf(CFileException(cause, -1, L"f")).Find(L"f"), -1) << cause;
    for (int cause = CArchiveException::none; cause <= CArchiveException::bufferFull; ++cause)
        EXPECT_NE(messageOf(CArchiveException(cause, L"f")).Find(L"f"), -1) << cause;
}

TEST(Exception, MessagesAreCutToTheBufferAndTerminated)
{
    // Filled with marks so that a missing terminator would show. Five characters leave room for
    // four of the text, "Out ", and the terminating null.
    wchar_t buffer[5] = {L'#', L'#', L'#', L'#', L'#'};
    // Starts at a value other than 0 to show that the call really writes the help context.
    UINT help = 99;
    EXPECT_TRUE(CMemoryException().GetErrorMessage(buffer, 5, &help));
    EXPECT_STREQ(buffer, L"Out ");
    EXPECT_EQ(help, 0u);
    // A buffer of size 0 cannot even take the terminator, so the call must report failure.
    EXPECT_FALSE(CMemoryException().GetErrorMessage(buffer, 0));
}

TEST(Exception, CausesFollowWin32ErrorsAndStorageStatuses)
{
    // The table mixes plain Win32 codes with HRESULTs, which are negative when held in a LONG. A
    // Win32 code wrapped by HRESULT_FROM_WIN32 must give the same cause as the bare code, and
    // unknown values fall to genericException.
    const std::pair<LONG, int> cases[] = {
        {ERROR_SUCCESS, CFileException::none},
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_INVALID_HANDLE, CFileException::invalidFile},
        {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
        {ERROR_CANNOT_MAKE, CFileException::directoryFull},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {ERROR_WRITE_FAULT, CFileException::hardIO},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_OUTOFMEMORY, CFileException::genericException},
        {-1, CFileException::genericException},
        {STG_E_FILENOTFOUND, CFileException::fileNotFound},
        {STG_E_PATHNOTFOUND, CFileException::badPath},
        {STG_E_ACCESSDENIED, CFileException::accessDenied},
        {STG_E_SHAREVIOLATION, CFileException::sharingViolation},
        {STG_E_LOCKVIOLATION, CFileException::lockViolation},
        {STG_E_MEDIUMFULL, CFileException::diskFull},
        {STG_E_SEEKERROR, CFileException::badSeek},
        {STG_E_READFAULT, CFileException::hardIO},
        {STG_E_INVALIDHEADER, CFileException::invalidFile},
        {STG_E_FILEALREADYEXISTS, CFileException::accessDenied},
        {static_cast<LONG>(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), CFileException::fileNotFound},
        {E_FAIL, CFileException::genericException},
    };
    for (const auto& [error, cause] : cases)
        EXPECT_EQ(CFileException::OsErrorToException(error), cause) << std::hex << error;
}

TEST(Exception, ThrowOsErrorThrowsOnlyForAnError)
{
    // Code 0 is ERROR_SUCCESS, so the call must simply return.
    EXPECT_TRUE(afx::succeeds([] { CFileException::ThrowOsError(0); }));
    try {
        CFileException::ThrowOsError(ERROR_ACCESS_DENIED, L"locked.txt");
        FAIL();
    } catch (CException* thrown) {
        // Holds the exception until the end of the handler, so the file pointer taken from it
        // below stays valid for all the checks.
        const afx::CaughtException exception(thrown);
        const auto* file = dynamic_cast<CFileException*>(exception.get());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->m_cause, CFileException::accessDenied);
        EXPECT_EQ(file->m_lOsError, ERROR_ACCESS_DENIED);
        EXPECT_EQ(file->m_strFileName, L"locked.txt");
    }
}

TEST(Exception, ComMethodsGetTheStatusThatStandsForTheException)
{
    // The lambdas that only throw spell out their return type, since without a return statement it
    // would be deduced as void.
    EXPECT_EQ(afx::comMethod([]() -> HRESULT { AfxThrowMemoryException(); }), E_OUTOFMEMORY);
    EXPECT_EQ(afx::comMethod([]() -> HRESULT { AfxThrowOleException(DISP_E_BADINDEX); }), DISP_E_BADINDEX);
    EXPECT_EQ(afx::comMethod([]() -> HRESULT { AfxThrowNotSupportedException(); }), E_NOTIMPL);
    EXPECT_EQ(afx::comMethod([]() -> HRESULT { AfxThrowInvalidArgException(); }), E_INVALIDARG);
    // The system error decides the status here: 5 is ERROR_ACCESS_DENIED, and it is wrapped as a
    // Win32 HRESULT.
    EXPECT_EQ(afx::comMethod([]() -> HRESULT { AfxThrowFileException(CFileException::accessDenied, 5); }),
              HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    EXPECT_EQ(afx::comMethod([]() -> HRESULT { AfxThrowUserException(); }), E_UNEXPECTED);
    // Even a thrown int must not leave a COM method, so anything foreign becomes E_UNEXPECTED.
    EXPECT_EQ(afx::comMethod([]() -> HRESULT { throw 1; }), E_UNEXPECTED);
    // A returned status passes through unchanged. S_FALSE must not be flattened to S_OK.
    EXPECT_EQ(afx::comMethod([] { return S_FALSE; }), S_FALSE);
}

TEST(Exception, OleExceptionsDescribeTheirStatusAsTheSystemDoes)
{
    EXPECT_EQ(messageOf(COleException(E_OUTOFMEMORY)), afx::systemMessage(static_cast<DWORD>(E_OUTOFMEMORY)));
    EXPECT_FALSE(afx::systemMessage(ERROR_FILE_NOT_FOUND).IsEmpty());
}

// The memory exception is one object that is never deleted, so throwing it needs no memory.
TEST(Exception, TheMemoryExceptionSurvivesItsDeletion)
{
    CException* first = nullptr;
    CException* second = nullptr;
    try {
        AfxThrowMemoryException();
    } catch (CException* thrown) {
        first = thrown;
        // For an ordinary exception this would end its life, but the shared memory exception has
        // to stay usable for the next throw.
        thrown->Delete();
    }
    try {
        AfxThrowMemoryException();
    } catch (CException* thrown) {
        second = thrown;
        thrown->Delete();
    }
    EXPECT_EQ(first, second);
    // Reads the object after two Delete calls, which is valid only because Delete leaves this one
    // alone.
    EXPECT_EQ(messageOf(*second), L"Out of memory.");
}

TEST(Exception, AFailedNewThrowsTheMemoryException)
{
    // A quarter of the address range can never be allocated, yet it is below the largest size a
    // vector of char accepts. The reserve below therefore reaches operator new and does not stop
    // earlier with std::length_error.
    const size_t tooMuch = std::numeric_limits<size_t>::max() / 4;
    const auto isMemoryException = [](CException* thrown) {
        return afx::CaughtException(thrown)->IsKindOf(RUNTIME_CLASS(CMemoryException));
    };
    try {
        ::operator delete(::operator new(tooMuch));
        ADD_FAILURE();
    } catch (CException* thrown) {
        EXPECT_TRUE(isMemoryException(thrown));
    }
    try {
        std::vector<char> vector;
        vector.reserve(tooMuch);
        ADD_FAILURE();
    } catch (CException* thrown) {
        EXPECT_TRUE(isMemoryException(thrown));
    }
    // The nothrow form must keep its standard contract and return null, not throw the framework's
    // exception.
    EXPECT_EQ(::operator new(tooMuch, std::nothrow), nullptr);
}

TEST(Exception, ReportErrorShowsTheDescriptionElseTheGivenMessage)
{
    // One prepared answer for each message box, used in order. ReportError must return the button
    // that was pressed.
    kxtest::ModalAnswers answers({kxtest::press(IDOK), kxtest::press(IDCANCEL)});
    EXPECT_EQ(CFileException(CFileException::badPath, -1, L"x:\\?").ReportError(), IDOK);
    // This exception has no description, so the text comes from the given string resource.
    EXPECT_EQ(CUserException().ReportError(MB_OKCANCEL, AFX_IDS_MEMORY_EXCEPTION), IDCANCEL);
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_NE(answers.seen()[0].text.Find(L"x:\\? contains an invalid path."), -1);
    EXPECT_NE(answers.seen()[1].text.Find(L"Out of memory."), -1);
}

} // namespace
