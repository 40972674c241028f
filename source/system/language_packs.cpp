// The table of installed language packs, "LanguagePacks.xml" in the suite's installation folder.
#include <kxlib/kxdom.h>
#include <kxlib/kxlocale.h>
#include <kxlib/kxstrutil.h>
#include <kxlib/regvaluebase.h>

#include "core/kxassert.h"

#include <kxsettings.h>
#include <mirtel.h>

namespace KXLib300 {
namespace {

constexpr wchar_t kInstallFolderValue[] = L"SuiteInstallDir";
constexpr wchar_t kTableFile[] = L"LanguagePacks.xml";
/// The products of the table whose packs this library serves, compared exactly.
constexpr const wchar_t* kProducts[] = {L"Velmora Reports Legacy", L"Velmora Reports Prime"};

/// The suite's installation folder, which ends in a backslash; empty when it is not set.
KXString installFolder()
{
    KXString folder;
    KXRegString(HKEY_LOCAL_MACHINE, settings::kSharedKey, kInstallFolderValue).get(&folder);
    return folder;
}

bool isAcceptedProduct(const KXString& name)
{
    return std::any_of(std::begin(kProducts), std::end(kProducts),
                       [&](const wchar_t* product) { return name == product; });
}

/// Moves the cursor onto the first accepted product; false when there is none.
bool findProduct(KXDom& table)
{
    wchar_t product[] = L"Product";
    wchar_t productName[] = L"ProductName";
    while (table.findElem(product)) {
        if (isAcceptedProduct(table.getAttributeData(productName)))
            return true;
    }
    return false;
}

bool isInstalled(const KXString& installed)
{
    constexpr long kEqual = 2;
    return KXCompareString(NORM_IGNORECASE, installed.GetString(), -1, L"No", -1, MirtelGetCompareLocale()) != kEqual;
}

/// Appends the installed packs of the table's first accepted product.
void readTable(KXDom& table, const KXString& path, CArray<DWORD>& locales)
{
    wchar_t root[] = L"LanguagePackTable";
    wchar_t pack[] = L"LanguagePack";
    wchar_t code[] = L"LangCode";
    wchar_t installed[] = L"Installed";
    if (!table.parseFile(path.GetString(), FALSE) || !table.findElem(root) || !table.intoElem() ||
        !findProduct(table) || !table.intoElem())
        return;
    while (table.findElem(pack)) {
        const LCID locale = MirtelGetLanguageLocale(table.getAttributeData(code).GetString());
        KX_ASSERT(locale != 0);
        if (locale != 0 && isInstalled(table.getAttributeData(installed)))
            locales.Add(locale);
    }
}

} // namespace

void GetInstalledLanguagePacks(CArray<DWORD>& locales)
{
    locales.RemoveAll();
    const KXString folder = installFolder();
    if (folder.IsEmpty())
        return;
    if (!KXDom::Init())
        return;
    try {
        KXDom table; // gone before the XML library ends
        readTable(table, folder + kTableFile, locales);
    } catch (CException* thrown) {
        thrown->Delete(); // memory ran out; the ids read so far stay
    } catch (...) {
        // Swallowed: a table that cannot be read adds no languages, and those read so far stay.
    }
    KXDom::Uninitialize();
}

} // namespace KXLib300
