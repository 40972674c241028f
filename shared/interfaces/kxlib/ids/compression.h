// The resource ids of the compressors.
#pragma once

/// The caption of the compressors' alerts.
#define IDS_COMPRESSION_CAPTION 12289
/// The implode library was found but could not be loaded; its argument is the library's file name.
#define IDS_IMPLODE_LOAD_FAILED 14850
