// A write-only appender that grows its file ahead of the data in large steps and cuts it back at the end, so that a
// file that grows by many small writes is not extended by the file system each time.
#pragma once

#include <kxlib/kxfile.h>

#include <memory>

namespace KXLib300 {

/// Appends at the end the file has when the first write comes; the file has its final length only once the object
/// is destroyed. The file stays the caller's and must outlive the object. Not safe for concurrent use.
/// The decompressing compressors are its callers.
class KXFastStreamOutput : public CObject
{
public:
    /// An increment that is not 0 but below 4096 becomes 4096; a largest increment below the increment becomes the
    /// increment. 0 as increment never extends ahead; `geometric` makes each step half as large again as the last.
    KXFastStreamOutput(KXFileBase* file, unsigned long bufferSize, unsigned long initialExtension,
                       unsigned long increment, short geometric, unsigned long largestIncrement);
    /// Writes what is buffered and cuts the file to the data written, as well as it can; it cannot report. A caller
    /// that must know compares the file's length afterwards with its start plus the bytes it handed in: they differ
    /// when a write or the cut failed.
    ~KXFastStreamOutput() override;

    /// The first failing status of the file, KXRMemoryFull, or FEDiskFull for data that would take the file to the
    /// largest length this layer can express (KXUnknownLength).
    KXReturn write(const void* data, unsigned long count);
    /// Hands bytes to the file, extending it ahead first when they would not fit.
    KXReturn writeToDisk(const void* data, unsigned long count);

protected:
    KXReturn initialise();
    /// Sets the file's length, keeping its position.
    KXReturn setStreamSize(unsigned long size);

    KXFileBase* m_file;
    unsigned long m_bufferSize;
    std::unique_ptr<BYTE[]> m_buffer;
    unsigned long m_bytesInBuffer = 0;
    unsigned long m_startOffset = 0;
    unsigned long m_currentStreamSize = 0;
    unsigned long m_bytesWritten = 0;
    unsigned long m_initialExtension;
    unsigned long m_increment;
    short m_geometric;
    unsigned long m_largestIncrement;
    short m_initialised = FALSE;
};

} // namespace KXLib300
