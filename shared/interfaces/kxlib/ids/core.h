// The core's resource ids, besides the status codes.
#pragma once

/// What a language DLL of this release answers to GetResDllVersion.
#define KX_RESOURCE_VERSION 300

#define IDS_ERROR_DETAIL 4445
