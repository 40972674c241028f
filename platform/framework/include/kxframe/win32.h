// The one place where the Windows headers come in. They rename LoadString, MessageBox, CopyFile and many more, so
// every class must be declared after them to be spelt alike in every source file.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <ocidl.h>
#include <ole2.h>
#include <olectl.h>
#include <richedit.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <uxtheme.h>
#include <winspool.h>
#include <wrl/client.h>

#ifdef KXFRAME_BUILD
#define KXFRAME_API __declspec(dllexport)
#else
#define KXFRAME_API __declspec(dllimport)
#endif

/// A place in a list or a map while walking it; null after the last element.
using POSITION = struct AfxPosition*;
