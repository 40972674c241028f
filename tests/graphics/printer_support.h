// Modes, printers and archives over memory, for the tests of printers and fonts.
#pragma once

#include <kxlib/kxarch.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxprinter.h>
#include <kxlib/kxrecarc.h>

#include "support/files.h"
#include "support/host.h"

#include <functional>
#include <memory>

namespace printtest {

using kxtest::Bytes;

using OwnedMode = std::unique_ptr<DEVMODEW, decltype(&KXLib300::deleteMode)>;
using OwnedPrinter = std::unique_ptr<KXLib300::Printer, decltype(&KXLib300::Printer::ReleasePrinter)>;

inline OwnedMode owned(DEVMODEW* mode)
{
    return {mode, &KXLib300::deleteMode};
}

inline OwnedPrinter owned(KXLib300::Printer* printer)
{
    return {printer, &KXLib300::Printer::ReleasePrinter};
}

// The kinds of printer are the library's own and not exported: the tests know them by their run-time classes, which
// the library registers under the kinds' names, and make them through Printer's factories as the library does.

/// The library's run-time class of that kind of printer; null when none is registered under the name.
CRuntimeClass* printerKind(const char* name);
/// Whether `printer` is of that kind exactly.
bool isExactly(const KXLib300::Printer& printer, const char* kind);
/// A SpecificPrinter with these names (`device` not empty) and a copy of `mode`.
OwnedPrinter specificPrinter(const wchar_t* driver, const wchar_t* device, const wchar_t* port,
                             const DEVMODEW* mode = nullptr);
/// An UnPrinter with a copy of `mode`, as its constructor takes it; none for null.
OwnedPrinter unPrinter(const DEVMODEW* mode = nullptr);
/// `printer` when it is a SpecificPrinter or a DefaultPrinter, else null.
KXLib300::SpecificPrinter* asSpecific(KXLib300::Printer* printer);

/// `second` after `first`.
inline Bytes operator+(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/// A zero-filled generic mode with `fields` set.
DEVMODEW genericMode(DWORD fields = 0);

/// The bytes of `archive`'s memory file, once `write` has stored through it.
Bytes archived(const std::function<void(KXLib300::KXArchive&)>& write);
/// What `read` returns from a typed archive over `bytes`; `left` receives the bytes it did not read.
KXLib300::KXReturn unarchived(const Bytes& bytes, const std::function<KXLib300::KXReturn(KXLib300::KXArchive&)>& read,
                              std::size_t* left = nullptr);

/// The bytes that `write` leaves in a record stream whose default schema is 0x0100, so that every record of schema
/// 0x0700 carries its schema word.
Bytes recorded(const std::function<void(KXLib300::KXRecordArchive&)>& write);
/// A record stream over `bytes`, with the default schema above.
std::unique_ptr<KXLib300::KXRecordArchive> recordReader(const Bytes& bytes);

} // namespace printtest
