// The status codes. Each is also the id of its message, so resource scripts include this file too.
// Codes come in blocks of 64, and a block's first id is the caption of its messages.
#pragma once

#ifdef RC_INVOKED
#define KX_STATUS(code) code
#else
#define KX_STATUS(code) code##UL
#endif

// Files. FENone plus a CFileException's cause gives its code.
#define FECaption KX_STATUS(14528)
#define FENone KX_STATUS(14529)
#define FEGeneric KX_STATUS(14530)
#define FEFileNotFound KX_STATUS(14531)
#define FEBadPath KX_STATUS(14532)
#define FETooManyOpenFiles KX_STATUS(14533)
#define FEAccessDenied KX_STATUS(14534)
#define FEInvalidFile KX_STATUS(14535)
#define FERemoveCurrentDir KX_STATUS(14536)
#define FEDirectoryFull KX_STATUS(14537)
#define FEBadSeek KX_STATUS(14538)
#define FEHardIO KX_STATUS(14539)
#define FESharingViolation KX_STATUS(14540)
#define FELockViolation KX_STATUS(14541)
#define FEDiskFull KX_STATUS(14542)
#define FEEndOfFile KX_STATUS(14543)
#define FEFileExists KX_STATUS(14561)
#define FENoMoreFiles KX_STATUS(14562)
#define FEBadTLVRecord KX_STATUS(14563)
#define KXRNoMoreRecords KX_STATUS(14565)
#define KXRReadPastRecord KX_STATUS(14566)
#define KXRDownloadFailed KX_STATUS(14567)
#define KXRUploadFailed KX_STATUS(14568)

// General.
#define KXRGeneralCaption KX_STATUS(14592)
#define KXRNotImplemented KX_STATUS(14593)
#define KXRMemoryFull KX_STATUS(14594)
#define KXRLowSystemResources KX_STATUS(14595)
#define KXRProgrammingError KX_STATUS(14596)
#define KXRUserCancelled KX_STATUS(14597)
#define KXRBadFormat KX_STATUS(14598)

// Archives. AENone plus a CArchiveException's cause gives its code.
#define AECaption KX_STATUS(14656)
#define AENone KX_STATUS(14657)
#define AEGeneric KX_STATUS(14658)
#define AEReadOnly KX_STATUS(14659)
#define AEEndOfFile KX_STATUS(14660)
#define AEWriteOnly KX_STATUS(14661)
#define AEBadIndex KX_STATUS(14662)
#define AEBadClass KX_STATUS(14663)
#define AEBadSchema KX_STATUS(14664)
#define AEBufferFull KX_STATUS(14665)
#define KXROleError KX_STATUS(14667)

// DLLs.
#define KXRDLLCaption KX_STATUS(14720)
#define KXRDLLInitFailed KX_STATUS(14721)
#define KXRDLLLoadFailed KX_STATUS(14722)
#define KXRDLLFailedBefore KX_STATUS(14723)

// Images.
#define KXRImageCaption KX_STATUS(14848)
#define KXRImageLoadFailed KX_STATUS(14849)
