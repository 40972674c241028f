// A document's summary information: the standard summary property set, its typed properties, the counting of edit
// time, the document's life events, and the stream "\005SummaryInformation" of a compound file.
//
// An object belongs to one thread at a time. Failures are FALSE, null, -1 or an empty string; nothing is recorded in
// the error chain.
#pragma once

#include <kxlib/kxpropset.h>
#include <kxlib/kxstring.h>

#include <propidl.h>

namespace KXLib300 {

/// Owns its property set; not copyable. See the top of this header for threads and failures.
class KXLIB_API KXSummInfo
{
public:
    /// Holds the initial values of every property.
    KXSummInfo();
    KXSummInfo(const KXSummInfo&) = delete;
    KXSummInfo& operator=(const KXSummInfo&) = delete;

    /// Empties the set and gives it the summary section with every property at its initial value.
    BOOL initialize();

    BOOL SetTitle(const wchar_t* text) { return setStringProp(PIDSI_TITLE, text); }
    BOOL SetSubject(const wchar_t* text) { return setStringProp(PIDSI_SUBJECT, text); }
    BOOL SetAuthor(const wchar_t* text) { return setStringProp(PIDSI_AUTHOR, text); }
    BOOL SetKeywords(const wchar_t* text) { return setStringProp(PIDSI_KEYWORDS, text); }
    BOOL SetComments(const wchar_t* text) { return setStringProp(PIDSI_COMMENTS, text); }
    BOOL SetTemplate(const wchar_t* text) { return setStringProp(PIDSI_TEMPLATE, text); }
    BOOL SetLastAuthor(const wchar_t* text) { return setStringProp(PIDSI_LASTAUTHOR, text); }
    BOOL SetAppname(const wchar_t* text) { return setStringProp(PIDSI_APPNAME, text); }

    KXString GetTitle() const { return getStringProp(PIDSI_TITLE); }
    KXString GetSubject() const { return getStringProp(PIDSI_SUBJECT); }
    KXString GetAuthor() const { return getStringProp(PIDSI_AUTHOR); }
    KXString GetKeywords() const { return getStringProp(PIDSI_KEYWORDS); }
    KXString GetComments() const { return getStringProp(PIDSI_COMMENTS); }
    KXString GetTemplate() const { return getStringProp(PIDSI_TEMPLATE); }
    KXString GetLastAuthor() const { return getStringProp(PIDSI_LASTAUTHOR); }
    KXString GetRevNum() const { return getStringProp(PIDSI_REVNUMBER); }
    KXString GetAppname() const { return getStringProp(PIDSI_APPNAME); }

    BOOL SetNumPages(unsigned long count) { return setNumber(PIDSI_PAGECOUNT, count); }
    BOOL SetNumWords(unsigned long count) { return setNumber(PIDSI_WORDCOUNT, count); }
    BOOL SetNumChars(unsigned long count) { return setNumber(PIDSI_CHARCOUNT, count); }
    /// Decimal text; empty when the property is missing.
    KXString GetNumPages() const { return getNumber(PIDSI_PAGECOUNT); }
    KXString GetNumWords() const { return getNumber(PIDSI_WORDCOUNT); }
    KXString GetNumChars() const { return getNumber(PIDSI_CHARCOUNT); }

    /// Store the current time.
    BOOL RecordPrintDate() { return recordNow(PIDSI_LASTPRINTED); }
    BOOL RecordCreateDate() { return recordNow(PIDSI_CREATE_DTM); }
    BOOL RecordSaveDate() { return recordNow(PIDSI_LASTSAVE_DTM); }
    /// The user's short date and time in local time; empty for a date never recorded.
    KXString GetLastPrintDate() const { return getDate(PIDSI_LASTPRINTED); }
    KXString GetCreateDate() const { return getDate(PIDSI_CREATE_DTM); }
    KXString GetLastSaveDate() const { return getDate(PIDSI_LASTSAVE_DTM); }
    /// The local day of creation as a day number (<kxlib/kxdate.h>); -1 for none.
    long getCreateDate() const;

    /// Starts counting edit time now.
    void StartEditTimeCount();
    /// Adds the time since the start of the count to the stored edit time; a count never started adds nothing.
    BOOL AddCountToEditTime();
    /// The stored edit time and the running count, in whole minutes, a blank and the unit's name.
    KXString GetEditTime() const;
    /// Adds 1 to the revision number; a revision that does not begin with digits counts as 0.
    BOOL IncrRevNum();

    /// Stores clipboard data that begins with its 32-bit byte count; null removes the thumbnail.
    BOOL setThumbnail(unsigned char* clipData);
    /// The clipboard bytes after the count, which the object keeps; null when there are none.
    unsigned char* getThumbnail(unsigned long& size);

    /// Starts the count, records the creation, one page and the running application's name.
    void OnNewDocument();
    void OnOpenDocument();
    /// Records the save and the revision, hands the author on, and adds the edit time.
    void OnSaveDocument();
    void OnPrintReport();

    /// Writes the stream and commits the storage; FALSE when any of that fails.
    BOOL WriteToStorage(IStorage* storage);
    /// Reads the stream. On FALSE the object holds the initial values again.
    BOOL ReadFromStorage(IStorage* storage);

protected:
    BOOL setStringProp(DWORD propertyId, const wchar_t* text);
    KXString getStringProp(DWORD propertyId) const;

private:
    BOOL setNumber(DWORD propertyId, unsigned long count);
    KXString getNumber(DWORD propertyId) const;
    BOOL recordNow(DWORD propertyId);
    KXString getDate(DWORD propertyId) const;
    /// A stored FILETIME as a count, 0 when missing.
    ULONGLONG getTime(DWORD propertyId) const;
    ULONGLONG elapsed() const;

    KXPropertySet m_set;
    KXPropertySection* m_section = nullptr;
    FILETIME m_editStart{};
};

} // namespace KXLib300
