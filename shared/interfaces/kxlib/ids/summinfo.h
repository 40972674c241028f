// The resource ids of summary information.
#pragma once

/// The unit that follows the edit time in minutes.
#define IDS_EDIT_TIME_UNIT 4358
