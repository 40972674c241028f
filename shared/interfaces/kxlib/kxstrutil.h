// Free functions for zero-terminated wide text: character classes, bounded copies, conversions, comparison and search
// in a locale, numbers, string resources in a language, and file paths.
//
// Texts are arrays of UTF-16 units. Buffer sizes count units and include the terminator. Arrays that these functions
// return are allocated with new[], and the caller frees them with delete[]; they are null when memory runs out.
// Nothing here keeps state, so any thread may call these.
#pragma once

#include <kxlib/kxstring.h>

// The Windows headers spell these as macros for their own functions; the library's functions of the same names must
// keep their own spelling wherever this header is included.
#undef StrDup
#undef StrCmp
#undef StrCmpI
#undef StrToInt

namespace KXLib300 {

// Character classes, from the system's character-type table. The code-point forms are in <kxlib/kxsurrogate.h>.
KXLIB_API KXBool KXIsAlpha(wchar_t ch);
/// Only '0' to '9'.
KXLIB_API KXBool KXIsDigit(wchar_t ch);
KXLIB_API KXBool KXIsAlphaDigit(wchar_t ch);
/// The unit has a character type, and it is not a control character.
KXLIB_API KXBool KXIsPrintable(wchar_t ch);
/// Blank is the space and tab class; line breaks are not blank.
KXLIB_API KXBool IsWhite(const wchar_t* p);
KXLIB_API KXBool IsTab(wchar_t ch);
KXLIB_API KXBool IsNewLine(const wchar_t* p);
/// TRUE for an empty text.
KXLIB_API KXBool IsWhiteString(const wchar_t* p);
/// 2 for CR LF and LF CR, 1 for any other CR or LF, 0 when `p` is at neither.
KXLIB_API int GetNewLineLength(const wchar_t* p);
/// Unit `n`, which must lie before the terminator; 0 for an index beyond it.
KXLIB_API wchar_t GetNthChar(const wchar_t* text, unsigned long n);

// Lengths and copies. A null text counts as empty; a null buffer gives null.
KXLIB_API unsigned long __kx_ucs2len__(const wchar_t* text);
KXLIB_API unsigned long __kx_wcharlen__(const wchar_t* text);
/// At most `size` - 1 units and a terminator.
KXLIB_API wchar_t* LStrCpy(wchar_t* buffer, unsigned long size, const wchar_t* text);
/// At most `n` - 1 units, and never more than `size` - 1; null for n = 0.
KXLIB_API wchar_t* LStrCpyN(wchar_t* buffer, unsigned long size, const wchar_t* text, unsigned long n);
/// Appends as far as `size` - 1 units in all.
KXLIB_API wchar_t* LStrCat(wchar_t* buffer, unsigned long size, const wchar_t* text);
/// Null for a null text.
KXLIB_API wchar_t* StrDup(const wchar_t* text);
/// Copy `n` units, or with -1 up to and including the terminator. Null when either pointer is.
KXLIB_API wchar_t* CopyUCS2ToWCHAR(wchar_t* target, const wchar_t* source, long n);
KXLIB_API wchar_t* CopyWCHARToUCS2(wchar_t* target, const wchar_t* source, long n);
/// From the system's ANSI code page; null for null.
KXLIB_API wchar_t* MakeUnicode(const char* ansi);
/// UTF-8, whatever the name says; null for null.
KXLIB_API char* MakeMBCS(const wchar_t* text);
/// The system's ANSI code page, in 2 x length + 1 zero-filled bytes; null for null.
KXLIB_API char* MakeMBCSFromANSI(const wchar_t* text);

// Comparison and search in a locale.
/// The system's comparison (`flags` 0 or NORM_IGNORECASE; a count of -1 runs to the terminator): 1 less, 2 equal,
/// 3 greater. When the locale cannot compare, the system's default locale is tried; 0 when that fails too.
KXLIB_API long KXCompareString(DWORD flags, const wchar_t* text1, long count1, const wchar_t* text2, long count2,
                               LCID locale);
/// -1, 0 or 1, and -2 when the texts cannot be compared. Null texts count as empty.
KXLIB_API int StrCmp(const wchar_t* text1, const wchar_t* text2, LCID locale);
KXLIB_API int StrCmpI(const wchar_t* text1, const wchar_t* text2, LCID locale);
KXLIB_API KXBool StringStartsWith(const wchar_t* text, const wchar_t* prefix, LCID locale, KXBool caseSensitive);
KXLIB_API KXBool StringEndsWith(const wchar_t* text, const wchar_t* suffix, LCID locale, KXBool caseSensitive);
/// The first of the first `n` characters that is `ch`; a zero `ch` finds the terminator within them. Else null.
KXLIB_API const wchar_t* StrNChrW(const wchar_t* text, wchar_t ch, unsigned long n);
/// The first place where `sub` stands in `text`, compared in `locale`; with `wholeWord`, only where no letter is
/// beside it. Null when there is none.
KXLIB_API const wchar_t* KXStrStr(const wchar_t* text, const wchar_t* sub, LCID locale, KXBool caseSensitive,
                                  KXBool wholeWord);

/// Cuts the text after its first `n` units (n = 0: all of it; a count that includes the terminator is understood),
/// less the blanks at their end. It never reads or writes beyond the text's terminator.
KXLIB_API void KXTrimRight(wchar_t* text, unsigned long n);

// Numbers. A locale of 0 means the calling thread's (GetLocaleID in <kxlib/kxlocale.h>).
/// `_wtoi`, as a 16-bit value; 0 for a null text.
KXLIB_API short StrToInt(const wchar_t* text);
/// In 8 units, right-aligned in `width` characters, or left-aligned for a negative width. A width beyond 7 counts
/// as 7.
KXLIB_API wchar_t* IntToStr(short value, int width);
/// Reads leading blanks, one '-' before all else, digits, one '.' and, when allowed, ',' anywhere, which is ignored.
/// No exponent and no '+'. `*valid` (when given) is TRUE when a digit came and nothing else was wrong; the value read
/// so far is returned either way.
KXLIB_API double StrToFloat(const wchar_t* text, KXBool* valid, KXBool allowThousands);
/// The same with the separators of `locale`, each by its first unit.
KXLIB_API double StrToFloatLocalised(const wchar_t* text, KXBool* valid, KXBool allowThousands, LCID locale);
/// "%.*f" when `fixed`, else "%.*g", with '.' as the point, in at most 99 characters. A fixed text that would be
/// longer is written "%.*e", with a precision of at most 90.
KXLIB_API wchar_t* FloatToStr(double value, short precision, KXBool fixed);
/// The same with the locale's decimal point in place of the first '.'.
KXLIB_API wchar_t* FloatToStrLocalised(double value, short precision, KXBool fixed, LCID locale);
/// The double nearest to the value rounded to 15 significant digits, halves away from zero.
KXLIB_API double NormalizeNumber(double value);

// Resources and locales.
/// String `id` in `language`, from the current module's language DLLs. The result is the locale library's: non-zero
/// when found, and `text` then holds it, uncut. FALSE, with `text` unchanged, without a module object, its resource
/// manager or the memory to read the string.
KXLIB_API BOOL KXLoadResourceString(UINT id, LANGID language, CString& text);
/// "en_US": the ISO language and country names of a locale, two letters each. Either alone when the other is empty;
/// empty when both are, or when memory runs out.
KXLIB_API KXString GetLocaleString(LCID locale);
/// TRUE when no unit is above 127.
KXLIB_API KXBool IsBasicAsciiString(const KXString& text);

// File paths.
/// What FNSplit found.
enum KXFileNameParts : unsigned short
{
    KXFNWildcards = 1,
    KXFNExtension = 2,
    KXFNFileName = 4,
    KXFNDirectory = 8,
    KXFNDrive = 16,
};

/// Splits a path into its drive ("C:"), directory (with its final separator), file name and extension (with its
/// point). Each buffer may be null; each is emptied, then receives at most its size - 1 units, and no part is longer
/// than 255 units. Returns KXFileNameParts; 0 for a null path.
KXLIB_API unsigned short FNSplit(const wchar_t* path, wchar_t* drive, unsigned long driveSize, wchar_t* directory,
                                 unsigned long directorySize, wchar_t* name, unsigned long nameSize, wchar_t* extension,
                                 unsigned long extensionSize);
KXLIB_API unsigned short FNSplit(const wchar_t* path, KXString& drive, KXString& directory, KXString& name,
                                 KXString& extension);
/// Joins the parts as `_wmakepath` does: ':' after the drive letter, '\' after a directory that lacks one, '.' before
/// an extension that lacks one. Any part may be null. When the path does not fit in `size` units the buffer is left
/// empty and the result is FALSE.
KXLIB_API KXBool FNMerge(wchar_t* buffer, unsigned long size, const wchar_t* drive, const wchar_t* directory,
                         const wchar_t* name, const wchar_t* extension);
/// The same, of any length.
KXLIB_API void FNMerge(KXString& path, const wchar_t* drive, const wchar_t* directory, const wchar_t* name,
                       const wchar_t* extension);
/// TRUE when both name the same file once made absolute, lower-cased and spelt with '\'. FALSE when either cannot be
/// made absolute.
KXLIB_API KXBool EquivalentFilePaths(const wchar_t* path1, const wchar_t* path2);

} // namespace KXLib300
