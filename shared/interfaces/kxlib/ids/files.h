// The resource ids of the file layer, besides the status codes.
#pragma once

/// The prefix of temporary names: its first three characters are used.
#define IDS_TEMP_FILE_PREFIX 4357
