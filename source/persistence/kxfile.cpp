// The file interface, its implementation over framework files, and disk files.
#include <kxlib/kxfile.h>

#include "core/failure.h"
#include "core/kxassert.h"

#include <kxframe/scoped.h>

#include <limits>

namespace KXLib300 {

// Puts status codes in front of framework files that report trouble by throwing. KXFileBase
// supplies defaults that fail for what a kind of file cannot do, KXFileImpl carries out the
// operations on the framework file that getCFile() hands it, and KXFile adds a path and a test of
// the handle. Reading, writing, seeking and setting the length first pass checkValid and then run
// inside statusOf, which turns what is thrown into a KXReturn. Failures found here go through
// recordFailure; the table at the end maps storage HRESULTs to the same codes.
IMPLEMENT_DYNAMIC(KXFileBase, KXObject)
IMPLEMENT_DYNAMIC(KXFileImpl, KXFileBase)
IMPLEMENT_DYNAMIC(KXFile, KXFileImpl)

namespace {

/// Positions and lengths beyond the interface's 32 bits are unknown to it, not silently cut.
unsigned long narrowed(ULONGLONG value)
{
    return value >= KXUnknownLength ? KXUnknownLength : static_cast<unsigned long>(value);
}

/// The status of a failed open's cause.
FileError openFailure(int cause)
{
    // The cause serves as an offset from FENone, so the FE codes must keep the order of the
    // CFileException causes: fileNotFound is 2 and becomes FENone + 2. A cause of none (0) lies
    // outside the range and becomes FEGeneric.
    const bool known = cause >= CFileException::genericException && cause <= CFileException::endOfFile;
    KX_ASSERT(known);
    return recordFailure(known ? FENone + static_cast<KXReturn>(cause) : FEGeneric);
}

} // namespace

// Default for kinds that cannot be duplicated. The out pointer is cleared first, so a caller that
// ignores the status finds null and not an old pointer.
KXReturn KXFileBase::clone(KXFileBase*& copy, unsigned int)
{
    copy = nullptr;
    KX_ASSERT(!"a kind of file that can be cloned");
    return recordFailure(KXRNotImplemented);
}

CFile* KXFileBase::getCFilePtr()
{
    KX_ASSERT(!"a kind of file with a framework file");
    return nullptr;
}

// Default for files without a handle to test; KXFile replaces it, and with it the outcome of
// checkValid for the operations below.
KXBool KXFileImpl::isFileValid()
{
    return TRUE;
}

KXReturn KXFileImpl::checkValid()
{
    return isFileValid() ? KXRNoError : recordFailure(FEInvalidFile);
}

KXReturn KXFileImpl::read(void* buffer, unsigned long count, unsigned long& bytesRead)
{
    bytesRead = 0;
    KX_RETURN_IF_FAILED(checkValid());
    return statusOf([&]() -> KXReturn {
        bytesRead = getCFile()->Read(buffer, count);
        // A short read is a success: with 40 bytes left, asking for 100 gives 40 and KXRNoError,
        // and only the next call gives FEEndOfFile. Asking for 0 bytes never counts as the end.
        return count != 0 && bytesRead == 0 ? recordFailure(FEEndOfFile) : KXRNoError;
    });
}

KXReturn KXFileImpl::write(const void* buffer, unsigned long count)
{
    KX_RETURN_IF_FAILED(checkValid());
    return statusOf([&] { getCFile()->Write(buffer, count); });
}

KXReturn KXFileImpl::close()
{
    return statusOf([&] { getCFile()->Close(); });
}

void KXFileImpl::abort()
{
    // There is no status to return, so a failure is dropped here.
    afx::succeeds([&] { getCFile()->Abort(); });
}

// The new position is set only when the seek succeeds, so callers give their variable a value
// beforehand. An offset of 0xFFFFFFFF from the current position means 4294967295 bytes forward,
// not one back.
KXReturn KXFileImpl::seek(unsigned long offset, CFile::SeekPosition from, unsigned long& newPosition)
{
    KX_RETURN_IF_FAILED(checkValid());
    // Widened without sign: a relative seek never moves back.
    const auto distance = static_cast<LONGLONG>(static_cast<ULONGLONG>(offset));
    return statusOf([&] { newPosition = static_cast<unsigned long>(getCFile()->Seek(distance, from)); });
}

KXReturn KXFileImpl::seekToBegin()
{
    unsigned long position = 0;
    return seek(0, CFile::begin, position);
}

// The position at the end is the length. Unlike getLength this moves the file, so a caller that
// wants to read next has to seek back.
KXReturn KXFileImpl::seekToEnd(unsigned long& length)
{
    return seek(0, CFile::end, length);
}

unsigned long KXFileImpl::getPosition()
{
    // With no status to return, this one value stands for an invalid file, a failed query and a
    // position too large for 32 bits.
    unsigned long position = KXUnknownLength;
    if (isFileValid())
        afx::succeeds([&] { position = narrowed(getCFile()->GetPosition()); });
    return position;
}

unsigned long KXFileImpl::getLength()
{
    unsigned long length = KXUnknownLength;
    if (isFileValid())
        afx::succeeds([&] { length = narrowed(getCFile()->GetLength()); });
    return length;
}

KXReturn KXFileImpl::setLength(unsigned long length)
{
    KX_RETURN_IF_FAILED(checkValid());
    // On a disk file the framework leaves the position at the new end, so code that goes on at
    // another place must seek first.
    return statusOf([&] { getCFile()->SetLength(length); });
}

// Reading, writing and seeking do not take this lock themselves; it protects a sequence only among
// callers that hold it around the whole of it.
KXBool KXFileImpl::lock()
{
    return static_cast<KXBool>(m_lock.Lock());
}

KXBool KXFileImpl::unlock()
{
    return static_cast<KXBool>(m_lock.Unlock());
}

CFile* KXFileImpl::getCFilePtr()
{
    return getCFile();
}

// Reads from where the file stands, without seeking, so the position must be at the start: a file
// of 100 bytes standing at 40 yields 60 and ends in FEGeneric.
KXReturn KXFileImpl::createAndFillGlobalBufferWithFileData(HGLOBAL& block)
{
    block = nullptr;
    const unsigned long length = getLength();
    if (length == KXUnknownLength)
        return recordFailure(FEInvalidFile);
    afx::UniqueGlobal owner(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, length));
    if (!owner)
        return KXRMemoryFull;
    // A block of no bytes cannot be locked, and there is nothing to read into it.
    if (length != 0) {
        const afx::GlobalView<> view(owner.get());
        if (!view)
            return KXRProgrammingError;
        unsigned long got = 0;
        KX_RETURN_IF_FAILED(read(view.get(), length, got));
        if (got < length)
            return recordFailure(FEGeneric);
    }
    // Only a completely filled block passes to the caller. Until here the owner frees it on each
    // early return, and the view has already unlocked it.
    block = owner.release();
    return KXRNoError;
}

KXFile::KXFile(HANDLE file) : m_file(file) {}

KXFile::~KXFile() = default;

KXReturn KXFile::open(const wchar_t* path, unsigned int openFlags)
{
    return statusOf([&]() -> KXReturn {
        CFileException error;
        // The file held before is closed now, so its name must go too: a clone would open that file.
        if (!m_file.Open(path, openFlags, &error)) {
            m_fileName.Empty();
            return openFailure(error.m_cause);
        }
        // The file is open by now, but copying the name can run out of memory. Closing it again
        // keeps handle and name in step, and the rethrow lets statusOf make the status.
        try {
            m_fileName = path;
        } catch (CException*) {
            m_file.Abort();
            m_fileName.Empty();
            throw;
        }
        return KXRNoError;
    });
}

KXBool KXFile::hasValidFileHandle() const
{
    return m_file.m_hFile != CFile::hFileNull;
}

KXBool KXFile::isFileValid()
{
    return hasValidFileHandle();
}

KXReturn KXFile::clone(KXFileBase*& copy, unsigned int openFlags)
{
    copy = nullptr;
    // Opening with create would empty the file that this object still uses.
    if (!KX_VERIFY((openFlags & CFile::modeCreate) == 0))
        return recordFailure(KXRProgrammingError);
    KXFile* file = nullptr;
    if (!afx::succeeds([&] { file = new KXFile; }))
        return recordFailure(KXRMemoryFull);
    // Opened by name, so the clone has its own position, at the start. Flags of 0 choose read and
    // write with full sharing, since this object may still hold the file; CFile::modeRead alone is
    // also 0 and gets the same.
    const KXReturn status = file->open(m_fileName, openFlags ? openFlags : CFile::modeReadWrite | CFile::shareDenyNone);
    if (status != KXRNoError) {
        delete file;
        return status;
    }
    copy = file;
    return KXRNoError;
}

FileError FileErrorFromHRESULT(HRESULT status)
{
    struct Mapping
    {
        HRESULT status;
        FileError error;
    };
    static constexpr Mapping kMappings[] = {
        {S_OK, KXRNoError},
        {STG_S_CONVERTED, KXRNoError},
        {STG_E_FILENOTFOUND, FEFileNotFound},
        {STG_E_PATHNOTFOUND, FEBadPath},
        {HRESULT_FROM_WIN32(ERROR_INVALID_DRIVE), FEBadPath},
        {HRESULT_FROM_WIN32(ERROR_NOT_READY), FEBadPath},
        {STG_E_TOOMANYOPENFILES, FETooManyOpenFiles},
        {STG_E_ACCESSDENIED, FEAccessDenied},
        {STG_E_DISKISWRITEPROTECTED, FEAccessDenied},
        {STG_E_INUSE, FEAccessDenied},
        {STG_E_INVALIDHANDLE, FEInvalidFile},
        {STG_E_INVALIDPOINTER, FEInvalidFile},
        {STG_E_INVALIDHEADER, FEInvalidFile},
        {STG_E_INVALIDNAME, FEInvalidFile},
        {STG_E_INSUFFICIENTMEMORY, KXRMemoryFull},
        {STG_E_NOMOREFILES, FENoMoreFiles},
        {STG_E_SHAREVIOLATION, FESharingViolation},
        {STG_E_SHAREREQUIRED, FESharingViolation},
        {STG_E_LOCKVIOLATION, FELockViolation},
        {STG_E_FILEALREADYEXISTS, FEFileExists},
        {STG_E_MEDIUMFULL, FEDiskFull},
        {STG_E_UNIMPLEMENTEDFUNCTION, KXRNotImplemented},
    };
    for (const Mapping& each : kMappings)
        if (each.status == status)
            return each.error;
    // A status outside the table ends here, even a success such as S_FALSE. Nothing is recorded;
    // that is left to the caller.
    return FEGeneric;
}

} // namespace KXLib300
