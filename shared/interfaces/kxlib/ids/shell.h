// The resource ids of shell execution: why the shell refused a target.
#pragma once

#define IDS_URL_ACCESSDENIED 12291
#define IDS_URL_ASSOCINCOMPLETE 12292
#define IDS_URL_BAD_FORMAT 12293
#define IDS_URL_DDEBUSY 12294
#define IDS_URL_DDEFAIL 12295
#define IDS_URL_DDETIMEOUT 12296
#define IDS_URL_DLLNOTFOUND 12297
#define IDS_URL_FNF 12298
#define IDS_URL_NOASSOC 12299
/// The first line of every refusal, above the target and the reason.
#define IDS_URL_NOHYPER 12300
#define IDS_URL_NOMEMRES 12301
#define IDS_URL_OOM 12302
#define IDS_URL_PNF 12303
#define IDS_URL_SHARE 12304
/// %1l: the shell's own code.
#define IDS_URL_UNKNOWN 12305
