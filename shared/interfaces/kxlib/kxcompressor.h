// The implode compressor: file to file through the outside implode library, and its work buffers.
#pragma once

#include <kxframe/sync.h>
#include <kxlib/kxdefs.h>
#include <kxlib/kxdll.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxobject.h>

#include <memory>

namespace KXLib300 {

/// The four buffers that one compression or expansion works in. They are large, so a group is made once for the
/// module, or once per thread in thread-safe mode, and reused. Each buffer is null until allocated.
class KXLIB_API KXCompressorBufferGroup
{
public:
    /// The sizes that the compressor asks for.
    static constexpr int kExplodeWorkSize = 12596;
    static constexpr int kImplodeWorkSize = 36312;
    static constexpr int kTransferSize = 0xFF00;

    KXCompressorBufferGroup() = default;
    KXCompressorBufferGroup(const KXCompressorBufferGroup&) = delete;
    KXCompressorBufferGroup& operator=(const KXCompressorBufferGroup&) = delete;
    virtual ~KXCompressorBufferGroup();

    /// Allocates the buffers that are missing, with those sizes; TRUE when all four exist afterwards. A buffer that
    /// exists keeps its size.
    int allocBuffer(int explodeSize, int implodeSize, int inputSize, int outputSize);
    void freeBuffer();

    BYTE* explodeBuffer() const { return m_explode.get(); }
    BYTE* implodeBuffer() const { return m_implode.get(); }
    BYTE* inputBuffer() const { return m_input.get(); }
    BYTE* outputBuffer() const { return m_output.get(); }

private:
    std::unique_ptr<BYTE[]> m_explode;
    std::unique_ptr<BYTE[]> m_implode;
    std::unique_ptr<BYTE[]> m_input;
    std::unique_ptr<BYTE[]> m_output;
};

/// The implode library's callbacks: a read fills `buffer` with up to `*size` bytes and returns the count, 0 at the
/// end; a write takes `*size` bytes. `parameter` is the one given to implode or explode.
using KXImplodeReadCallback = unsigned (*)(char* buffer, unsigned* size, void* parameter);
using KXImplodeWriteCallback = void (*)(char* buffer, unsigned* size, void* parameter);

class KXFastStreamOutput;

/// Compresses one file into another with the outside library's implode, and expands with its explode; both FALSE on
/// any failure, a read or write error on the way included. The library is found and loaded on first use (ImplodeDLL).
///
/// The work buffers are shared: one group for the module, or, in thread-safe mode, one per thread (a thread without a
/// state has none and fails). Outside thread-safe mode compressors must therefore not run at the same time. Neither
/// file is owned; the sink is not owned.
class KXLIB_API KXCompressor : public KXObject
{
    DECLARE_DYNAMIC(KXCompressor)

public:
    KXCompressor(KXFileBase* inFile = nullptr, KXFileBase* outFile = nullptr, KXStatusSink* sink = nullptr,
                 unsigned long totalRecords = 0);
    ~KXCompressor() override;

    /// Reads the input from its position to its end. A null argument keeps the stored file.
    virtual KXBool compress(KXFileBase* inFile, KXFileBase* outFile);
    /// Appends the expansion to the output, extended ahead from `sizeHint` bytes on in growing steps with
    /// `preExtend`, and cut to the data at the end. Input left over from the previous call is used first, unless the
    /// input file changes.
    virtual KXBool uncompress(KXFileBase* inFile, KXFileBase* outFile, short preExtend, unsigned long sizeHint);
    /// 0 without an input file.
    virtual unsigned long getInFileLength();

    KXStatusSink* getStatusSink() const { return m_pStatusSink; }
    void setStatusSink(KXStatusSink* sink) { m_pStatusSink = sink; }
    unsigned long getSavedInFileLength() const { return m_savedInFileLength; }
    unsigned long getCurrentInFilePos() const { return m_currentInFilePos; }
    unsigned long getSavedTotalRecords() const { return m_savedTotalRecords; }

    /// Counts `count` more input bytes; TRUE, once per 500 ms at most, when a report is due.
    KXBool updateStatus(unsigned long count);
    void UpdateStatusSink(unsigned long count);

    /// Allocates the missing buffers of the current group; TRUE when all four exist, FALSE also without a group.
    static KXBool InitCompressionBuffer();
    static void FreeCompressionBuffer();

protected:
    // The buffer operations that the callbacks run on, in the slots after getInFileLength.
    virtual void clearBuffer();
    virtual void writeToBuffer(const BYTE* bytes, unsigned long count);
    /// Up to `count` unread input bytes; 0xFFFFFFFF without a buffer group.
    virtual unsigned long readFromBuffer(BYTE* buffer, unsigned long count);
    /// Writes the output buffer and empties it; TRUE when it was empty or written.
    virtual KXBool flushToDisk();
    /// When no input is left, reads up to a buffer of it; FALSE on a read error other than the end of the file.
    virtual KXBool readFromDisk();

public:
    virtual KXBool hasValidInFile();
    virtual KXBool hasValidOutFile();

protected:
    /// The module's group, or in thread-safe mode the calling thread's; null when the thread has no state.
    static KXCompressorBufferGroup* GetCompressorBufferGroup();
    static unsigned ReadBuffer(char* buffer, unsigned* size, void* compressor);
    static void WriteBuffer(char* buffer, unsigned* size, void* compressor);

    unsigned long read(BYTE* buffer, unsigned long count);
    unsigned long write(const BYTE* bytes, unsigned long count);

    KXFileBase* m_pInFile;
    KXFileBase* m_pOutFile;
    unsigned short m_inputOffset = 0;
    unsigned short m_outputOffset = 0;
    unsigned short m_inputCount = 0;
    unsigned short m_outputCount = 0;
    KXStatusSink* m_pStatusSink;
    unsigned long m_savedInFileLength = 0;
    unsigned long m_currentInFilePos = 0;
    unsigned long m_lastReportTick = 0;
    unsigned long m_currentTick = 0;
    unsigned long m_savedTotalRecords;
    KXFastStreamOutput* m_streamOutput = nullptr;

private:
    bool run(bool compressing, KXFileBase* inFile, KXFileBase* outFile, short preExtend, unsigned long sizeHint);

    /// A read or write of this run failed: the library cannot be told, so the run's result is.
    bool m_transferFailed = false;
    unsigned long m_bytesWritten = 0;
};

/// The outside implode library, found in the current module's folder, the Windows folders or the product's
/// "CommonFiles" folder, and shared by the process. Loading and unloading are serialised (in thread-safe mode, or
/// without a module object).
class KXLIB_API ImplodeDLL : public KXRefTrackingDLL
{
    DECLARE_DYNAMIC(ImplodeDLL)

public:
    explicit ImplodeDLL(const KXString& path);
    /// The module that loaded the library deletes it in its ExitInstance; the process's object is then gone, and the
    /// next load searches again.
    ~ImplodeDLL() override;
    KXReturn initializeDLL() override;
    /// Forgets the bound entry points, which the library's unloading invalidates.
    KXReturn uninitializeDLL() override;

    /// TRUE when the library is loaded, with a reference for the current application. A library that was found but
    /// failed to load is announced once (unless the module is silent) and not tried again.
    static KXBool loadImplodeDLL();
    /// Drops the current application's reference, and the library with the last one. Always TRUE.
    static KXBool unloadImplodeDLL();

    /// The library's entry points, bound on first use; null when it is not loaded or lacks them.
    static FARPROC implodeEntry();
    static FARPROC explodeEntry();

private:
    static FARPROC entry(FARPROC& bound, const char* name);

    /// The process's one object, from the first successful search to the unload that drops its last reference.
    static ImplodeDLL* theDLL;
    /// Guards theDLL and the bound entry points; taken in thread-safe mode or without a module object.
    static CCriticalSection m_csLock;
};

/// The library's explode with these arguments; -1 when it is not loaded (ImplodeDLL::loadImplodeDLL) or has none.
KXLIB_API int explode(KXImplodeReadCallback read, KXImplodeWriteCallback write, char* workBuffer, void* parameter);

} // namespace KXLib300
