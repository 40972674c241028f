// Adding and removing the tests' printer through the spooler.
#include "support/printers.h"

#include "support/files.h"

#include <stdexcept>
#include <string>

namespace kxtest {
namespace {

/// A 600-dpi PostScript printer with letter and A4 paper and a quarter inch it cannot print on at each edge.
constexpr char kDescription[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KXTEST.PPD"
*Manufacturer: "KX"
*Product: "(KX Test)"
*ModelName: "KX Test PostScript"
*ShortNickName: "KX Test PostScript"
*NickName: "KX Test PostScript"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*DefaultResolution: 600dpi
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageSize A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: Letter
*PageRegion Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageRegion A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter: "18 18 594 774"
*ImageableArea A4: "18 18 577 824"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
*PaperDimension A4: "595 842"
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
*Font Helvetica: Standard "(001.006S)" Standard ROM
*Font Times-Roman: Standard "(001.007S)" Standard ROM
)ppd";

[[noreturn]] void refused(const char* what)
{
    throw std::runtime_error(std::string(what) + " failed with error " + std::to_string(GetLastError()));
}

// GetSystemDirectoryW leaves out the closing backslash, so one is added.
CString systemFile(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetSystemDirectoryW(folder, MAX_PATH);
    return CString(folder) + L"\\" + name;
}

// Any failure to open the printer counts as its absence. With no access rights named, opening asks
// for no more than ordinary use.
bool hasPrinter()
{
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(kTestPrinter), &printer, nullptr))
        return false;
    ClosePrinter(printer);
    return true;
}

/// The driver reads the description from its data file, which the spooler copies into its own folder.
void addDriver()
{
    // The folder must outlive the AddPrinterDriverExW call, which copies the description out of
    // it. It is removed on return.
    const TempFolder folder;
    const CString description = folder / L"kxtest.ppd";
    writeFile(description, std::string_view(kDescription));
    // One file serves as both the driver and its configuration part. The structure below only
    // points at these strings, so they have to stay alive and unchanged until the call.
    CString driverFile = systemFile(L"wineps.drv");
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<wchar_t*>(kTestPrinterDriver);
    driver.pDriverPath = driverFile.GetBuffer();
    driver.pDataFile = const_cast<wchar_t*>(static_cast<const wchar_t*>(description));
    driver.pConfigFile = driverFile.GetBuffer();
    // The 3 says that the structure is a DRIVER_INFO_3W and must change along with it.
    // APD_COPY_FROM_DIRECTORY makes the spooler take the files from the full paths given, which is
    // why the description may lie in a temporary folder.
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                             APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY))
        refused("AddPrinterDriverExW");
}

// The spooler looks the driver up by name, so addDriver must have run first. Fields not set here
// stay null or zero.
void addPrinter()
{
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<wchar_t*>(kTestPrinter);
    info.pPortName = const_cast<wchar_t*>(kTestPrinterPort);
    info.pDriverName = const_cast<wchar_t*>(kTestPrinterDriver);
    info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
    info.pDatatype = const_cast<wchar_t*>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (!printer)
        refused("AddPrinterW");
    // This gives up only the handle; the printer stays installed until removeTestPrinter.
    ClosePrinter(printer);
}

} // namespace

const wchar_t* installTestPrinter(bool makeDefault)
{
    // Repeated calls are harmless: a printer that is already there is kept, and only the default
    // may change.
    if (!hasPrinter()) {
        addDriver();
        addPrinter();
    }
    if (makeDefault && !SetDefaultPrinterW(kTestPrinter))
        refused("SetDefaultPrinterW");
    return kTestPrinter;
}

void removeTestPrinter()
{
    HANDLE printer = nullptr;
    // DeletePrinter needs a handle opened with administrative rights, which the default access
    // would not give.
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    // A printer that cannot be opened, such as one never installed, leaves nothing to do and is
    // not an error.
    if (!OpenPrinterW(const_cast<wchar_t*>(kTestPrinter), &printer, &access))
        return;
    const BOOL deleted = DeletePrinter(printer);
    // DeletePrinter does not close the handle, so it is closed whether or not the deletion worked,
    // and the result is checked afterwards. The driver stays registered.
    ClosePrinter(printer);
    if (!deleted)
        refused("DeletePrinter");
}

CString defaultPrinterName()
{
    wchar_t device[512] = {};
    // The entry has the form name,driver,port, so "Laser,winspool,LPT1:" gives "Laser". Without a
    // default printer the fallback is empty, and so is the result.
    GetProfileStringW(L"windows", L"device", L"", device, 512);
    CString value(device);
    const int comma = value.Find(L',');
    return comma < 0 ? value : value.Left(comma);
}

} // namespace kxtest
